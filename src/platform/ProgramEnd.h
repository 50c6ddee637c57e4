#pragma once

namespace autorun::platform {

// Whether the application's event loop has ended for good: the program is on its way out,
// and what is left of the sound (a soundfont still loading, the audio device's teardown)
// need not hold up its end; the process's end releases it. Only the real program's event
// loop ends this way; tests that never run it keep the full teardown.
bool isProgramEnding();

// Starts watching for the end of the event loop; from the GUI thread, once an application
// object exists. Later calls do nothing.
void watchForProgramEnd();

// Keeps `object` reachable, never freed, for the process's end to release: what the program
// no longer needs once it is ending but would take milliseconds to free (a synthesizer with
// its soundfont locked in memory). From any thread.
void leaveToProcessEnd(const void* object);

// Marks that sound has been in play in this process: SDL and its sound server's client may
// be loading on a thread of their own or running their audio thread until the end.
void noteSoundInPlay();

// The end of the process, for main once every object of its own has gone (the window, the
// menu's files, the scratch folder): returns `exitCode` for main to return when no sound was
// in play. Otherwise the process leaves here with that code, by quick_exit(): glibc's exit
// would wait for a library that another thread is still mapping (the loader's lock) and then
// run the sound libraries' finalisers, while nothing of this program is left to tear down.
// What must still happen at the end does: the standard streams are flushed, exit work
// registered with at_quick_exit runs (the scratch folder's removal), and a leak-checking
// build checks for leaks as its exit would.
int endOfProcess(int exitCode);

}
