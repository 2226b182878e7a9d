#include "generators/driver.h"
#include "generators/generators.h"

namespace curvarium {

// Not drawn yet: the driver's idle look comes back at once.
void DrawMandelbrot(ProgramState& state) { FinishGeneration(state); }

}  // namespace curvarium
