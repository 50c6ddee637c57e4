#pragma once

namespace autorun {

// A medium starts the player through its bundled loader, as "ld-linux-x86-64.so.2 PLAYER".
// Qt then takes the loader's folder for the program's and finds neither the qt.conf beside
// the player nor the plugins it names; this points Qt at the plugins beside the player's own
// file, and at no others. Nothing happens for a player started as itself. Call before the
// application object.
void findPluginsBesidePlayer();

}
