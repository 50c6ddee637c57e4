#pragma once

class QWidget;

namespace autorun::platform {

// On X11 Qt never leaves a window's title empty: an empty title goes to the window manager
// (_NET_WM_NAME) as the application's name. A window whose title is empty gets an empty
// _NET_WM_NAME here, so that its title bar shows nothing. To be called whenever the title
// changes and whenever the native window is made again; does nothing for a non-empty title,
// for a window not yet on the display, and on other platforms.
void showEmptyTitleAsEmpty(QWidget& window);

}
