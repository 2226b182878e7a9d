// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "params/parameter_set.h"

namespace curvarium {

// The six edit-box texts, as the boxes hold them; the window's initial texts by default.
struct EditTexts {
  std::string a = "1.0";
  std::string b = "1.0";
  std::string c = "1.0";
  std::string d = "1.0";
  std::string m = "1.0";
  std::string n = "2000";

  bool operator==(const EditTexts&) const = default;
};

// The six parameter fields, one per box, in the window's order.
enum class ParameterField { kA, kB, kC, kD, kM, kN };

struct BoxField {
  ParameterField field;
  // The letter beside the box, which also names it in records, sweeps and options.
  std::string_view name;
  // Where the reading stores the box's value; nothing for N, stored as the 32-bit ParamN.
  Real6 ParameterSet::*real;
  // Only whole numbers, whatever the picture type.
  bool integer;
};

inline constexpr std::array<BoxField, 6> kBoxFields = {{
    {ParameterField::kA, "a", &ParameterSet::ParamA, false},
    {ParameterField::kB, "b", &ParameterSet::ParamB, false},
    {ParameterField::kC, "c", &ParameterSet::ParamC, false},
    {ParameterField::kD, "d", &ParameterSet::ParamD, false},
    {ParameterField::kM, "M", &ParameterSet::ParamM, false},
    {ParameterField::kN, "N", nullptr, true},
}};

// The box members of EditTexts, or of any struct naming one member per box alike, in the
// order of kBoxFields.
template <typename Texts>
inline constexpr std::array kBoxMembers = {&Texts::a, &Texts::b, &Texts::c,
                                           &Texts::d, &Texts::m, &Texts::n};

constexpr std::size_t BoxIndex(ParameterField field) {
  return static_cast<std::size_t>(field);
}

constexpr const BoxField& FieldOf(ParameterField field) {
  return kBoxFields[BoxIndex(field)];
}

template <typename Texts>
constexpr auto& BoxText(Texts& texts, ParameterField field) {
  return texts.*kBoxMembers<std::remove_const_t<Texts>>[BoxIndex(field)];
}

// The field whose box carries the name, case-sensitive as the window shows it.
constexpr std::optional<ParameterField> FindBoxField(std::string_view name) {
  for (const BoxField& box : kBoxFields) {
    if (box.name == name) return box.field;
  }
  return std::nullopt;
}

}  // namespace curvarium
