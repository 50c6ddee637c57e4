#pragma once

namespace autorun::win32 {

// How the menu window first shows, from the show command its starter gave (a shortcut's
// "Run: Minimised" or "Maximised"): minimised and maximised are kept; any other command,
// a hidden start too, shows a normal window, since a menu that never shows could not be
// used or closed.
int firstShowCommand(int startersCommand);

}
