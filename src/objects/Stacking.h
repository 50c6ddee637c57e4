#pragma once

class QWidget;

namespace autorun {

// Memos are windows of their own on the platform and so always lie above the graphic
// controls (labels, buttons, pictures, shapes), whatever the order of creation. A new graphic
// control goes to the top of the graphic controls, just under the lowest memo object.
void placeBelowMemos(QWidget& window, QWidget& control);

}
