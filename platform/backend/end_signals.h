// The signals that end a program from outside: SIGTERM (a session manager,
// systemd), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal went
// away). Each is taken as the end of the session, so the program saves and
// quits: the handler only notes the signal and makes a descriptor
// readable, the backend's wait wakes on that descriptor, and USER ends the
// session from its message loop. A second signal while the program is
// ending ends it at once.
#pragma once

namespace zt {

// Catches the three signals where their disposition is the default (one
// that whoever started the program ignores stays ignored). Once per
// process; later calls do nothing.
void CatchEndSignals();
// Readable once a signal came and until it is taken; -1 before
// CatchEndSignals.
int EndSignalFd();
// Whether a signal came that is not taken yet; takes it. Cheap when none
// came: one atomic read.
bool TakeEndSignal();
// The session did not end (a window refused): the next signal asks again
// instead of ending the program at once.
void EndSignalRefused();
// At the program's end: when a signal ended it, the program dies of that
// signal, so whoever started it sees why it ended.
void DieOfEndSignal();

}  // namespace zt
