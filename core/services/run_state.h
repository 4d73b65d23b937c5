#pragma once
// The run state: starting until the first prompt, idle while a line is awaited, running
// while the evaluator works, run-time mode while a project runs by itself. The top-level
// loop switches it; the frame reads it (a stop request counts only while running) and
// gives the main window its idle or running look.

#include <cstdint>

namespace tav {

inline constexpr uint8_t kRunStarting = 0;
inline constexpr uint8_t kRunIdle = 1;
inline constexpr uint8_t kRunRunning = 2;
inline constexpr uint8_t kRunTimeMode = 3;

// The state in force, which this unit keeps. The top-level loop and the environment's
// SetRunState (environment_services.h) note each change.
uint8_t CurrentRunState();
void NoteRunState(uint8_t state);

}  // namespace tav
