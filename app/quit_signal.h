#pragma once
// SIGTERM and SIGINT end a run the way Esc does: the loop sees the request at
// its next frame and leaves normally, so the report and the preference file
// are written. The handler only sets a flag (anything more is unsafe there).

// Installs the handlers; calling it again is harmless.
void installQuitSignals();
// True once SIGTERM or SIGINT arrived.
bool quitSignalled();
// Forgets an earlier signal (tests run several loops in one process).
void clearQuitSignal();
