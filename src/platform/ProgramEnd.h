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

}
