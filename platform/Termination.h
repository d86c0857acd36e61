// SIGTERM and SIGINT (logout, shutdown, Ctrl+C in a terminal) as the end of the session: the
// signal only raises a flag, and the message queue hands the main window WM_ENDSESSION at its
// next look (within one wait slice, at most about 100 ms), so the game ends the normal way from
// its own thread. A second signal before the game has ended ends the program at once.
#pragma once

namespace plat {

// Installs the handlers (once). Call before the video layer starts, which then keeps its own.
void InstallTerminationSignals();

// As a first signal does (tests).
void RequestTermination();

// Called by the message queue at every look: turns a raised flag into WM_ENDSESSION for the
// main window (WM_QUIT when there is none). True when it did.
bool DeliverTermination();

}  // namespace plat
