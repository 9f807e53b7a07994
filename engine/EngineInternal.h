#pragma once
// Engine-private helpers shared between the engine's implementation files.
// Not for game code.

#include <cstdint>

namespace engine::detail {

// Tolerance for comparing accumulated step time with a duration: far below a
// frame, far above the rounding of summing float steps in double.
inline constexpr double kTimeEpsilon = 1e-6;

// Each Director::step has a serial number. Actions and timers remember the
// serial current when they were added; a step advances only those added
// before it began, so work started during a step first advances on the next.
uint64_t currentStepSerial();
bool insideDirectorStep();
void beginDirectorStep();
void endDirectorStep();

}  // namespace engine::detail
