#pragma once

class QWidget;

namespace autorun {

// Memos are windows of their own on the platform and so always lie above the graphic
// controls (labels, buttons, pictures, shapes), whatever the order of creation. A new graphic
// control goes to the top of the graphic controls, just under the lowest memo object.
void placeBelowMemos(QWidget& window, QWidget& control);

// "tofront" and "toback" within the control's layer: a memo moves among the memos, a graphic
// control among the graphic controls, so memos stay above.
void bringToFront(QWidget& control);
void sendToBack(QWidget& control);

}
