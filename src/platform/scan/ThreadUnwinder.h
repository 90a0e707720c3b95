// The thread unwinder loaded before a scanner backend starts a reader thread of its own.
#pragma once

namespace tw::scan {

// SANE backends run their reader as a thread set to be cancelled at any instruction, and cancel
// it when a scan ends. The C library loads its unwinder the first time a thread of the process
// ends by pthread_exit or a cancel, holding the dynamic loader's lock meanwhile; a reader cancelled
// just then dies with that lock held, and the next dlclose or dlopen of the process (sane_exit's,
// a Qt plugin's) waits for ever. One thread of ours ended that way first has the unwinder loaded
// for good, so no reader ever ends while it is being loaded. Safe to call more than once.
void loadThreadUnwinder();

} // namespace tw::scan
