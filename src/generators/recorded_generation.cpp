// SPDX-License-Identifier: GPL-3.0-or-later
#include "generators/recorded_generation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "generators/driver.h"

namespace curvarium {

namespace {

// While it lives, the random source's clock is `clock`; the previous clock comes back after.
class ClockSwap {
 public:
  ClockSwap(RandomSource& random, TimeOfDayClock clock)
      : random_(random), previous_(random.clock()) {
    random_.set_clock(std::move(clock));
  }
  ~ClockSwap() { random_.set_clock(std::move(previous_)); }
  ClockSwap(const ClockSwap&) = delete;
  ClockSwap& operator=(const ClockSwap&) = delete;

 private:
  RandomSource& random_;
  TimeOfDayClock previous_;
};

// Whether a generator of this type writes its pixels into AreaPixels as it draws (PlotPoint),
// so that they are in the store even when an error skips the capture. The line pictures draw
// with the pen only.
bool PlotsIntoTheStore(std::int32_t picture_type) {
  return PictureTypeOf(picture_type).kind != PictureKind::kLines;
}

// How many first generations the pile and the stored pile have in common.
std::size_t SharedGenerations(const ProgramState& state) {
  return std::min({state.shared_pile_generations, state.pile.generations.size(),
                   state.stored_pile.generations.size()});
}

// The stored pile becomes the pile. Only the generations they do not share are copied, so that
// drawing a pile of n generations takes time linear in n.
void StoreThePile(ProgramState& state) {
  std::vector<GenerationRecord>& stored = state.stored_pile.generations;
  const std::vector<GenerationRecord>& pile = state.pile.generations;
  const std::size_t shared = SharedGenerations(state);
  stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(shared), stored.end());
  stored.insert(stored.end(), pile.begin() + static_cast<std::ptrdiff_t>(shared), pile.end());
  state.shared_pile_generations = pile.size();
}

}  // namespace

GenerateOutcome Generate(ProgramState& state, const GenerationChoice& choice) {
  try {
    const ReadOutcome read = ReadParameters(choice.texts, choice.picture_type, state.params);
    if (!read.accepted) return {GenerateOutcome::Result::kRejected, read.warning};
  } catch (const RunError& error) {
    return {GenerateOutcome::Result::kReadError, error.what()};
  }

  GenerationRecord record;
  record.picture_type = choice.picture_type;
  record.color_scheme = choice.color_scheme;
  record.texts = choice.texts;
  record.start_seed = state.random.seed();
  record.pen_x = std::int64_t{state.surface.pen_x()} - DrawingArea::kOffset;
  record.pen_y = std::int64_t{state.surface.pen_y()} - DrawingArea::kOffset;

  GenerateOutcome outcome;
  {
    const TimeOfDayClock clock = state.random.clock();
    ClockSwap logging(state.random, [&clock, &record] {
      const std::uint32_t value = clock();
      record.reseeds.push_back(value);
      return value;
    });
    try {
      RunGeneration(state, choice.picture_type, choice.color_scheme);
    } catch (const RunError& error) {
      outcome = {GenerateOutcome::Result::kGeneratorError, error.what()};
    }
  }

  if (IsPictureType(choice.picture_type)) {
    std::vector<GenerationRecord>& stored = state.stored_pile.generations;
    const bool piles_equal =
        SharedGenerations(state) == stored.size() && stored.size() == state.pile.generations.size();
    state.pile.generations.push_back(record);
    if (outcome.result == GenerateOutcome::Result::kDrawn) {
      StoreThePile(state);
    } else if (PlotsIntoTheStore(choice.picture_type)) {
      stored.push_back(std::move(record));
      if (piles_equal) state.shared_pile_generations = stored.size();
    }
  }
  return outcome;
}

GenerateOutcome ReplayGeneration(ProgramState& state, const GenerationRecord& generation,
                                 bool recorded_reseeds) {
  state.random.set_seed(generation.start_seed);
  // The area's pen, which the record of the generation reads, and the pen of the target.
  const AreaPoint pen{generation.pen_x, generation.pen_y, Extended(generation.pen_x),
                      Extended(generation.pen_y)};
  state.area.MovePen(pen);
  if (state.target != &state.area) state.target->MovePen(pen);
  const GenerationChoice choice{generation.picture_type, generation.color_scheme, generation.texts};
  if (!recorded_reseeds) return Generate(state, choice);

  std::size_t used = 0;
  GenerateOutcome outcome;
  {
    ClockSwap replaying(state.random, [&generation, &used]() -> std::uint32_t {
      if (used == generation.reseeds.size()) {
        throw RecordError("the record holds " + std::to_string(generation.reseeds.size()) +
                          " reseeds where the drawing takes more");
      }
      return generation.reseeds[used++];
    });
    outcome = Generate(state, choice);
  }
  if (outcome.drew() && used != generation.reseeds.size()) {
    throw RecordError("the record holds " + std::to_string(generation.reseeds.size()) +
                      " reseeds where the drawing takes " + std::to_string(used));
  }
  return outcome;
}

void ClearAreaAndPile(ProgramState& state) {
  state.target->Clear();
  state.pile.generations.clear();
  state.shared_pile_generations = 0;
}

void RestoreAreaAndPile(ProgramState& state) {
  const bool paints_back = !state.area.SkipRestoreOnce();
  state.area.RestoreArea();
  if (paints_back) {
    state.pile = state.stored_pile;
    state.shared_pile_generations = state.pile.generations.size();
  }
}

}  // namespace curvarium
