#pragma once
// Process-wide memory settings, made once at start-up.

namespace platform {

// Large blocks (pictures, scaled copies, drawing surfaces) go straight back to
// the system when freed. By default the C library raises its threshold for
// such blocks after the first ones are freed and then serves them from its
// heap, which a software renderer's churn of screen-sized copies fragments
// into tens of megabytes that are never returned.
void returnLargeBlocksToTheSystem();

}  // namespace platform
