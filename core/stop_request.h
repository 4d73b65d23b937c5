#pragma once
// The stop request: F12, the STOP button and Ctrl+Break ask a running program to stop.
// The frame only raises the flag (it may do so inside a Qt handler, or from a signal); the
// evaluator sees it at its next poll, turns it into error 25 and clears it. Every wait of
// the console (a key, a timer) ends when it is raised, as an error would end it.

namespace tav {

bool StopRequested();
void RequestStop();
void ClearStopRequest();

}  // namespace tav
