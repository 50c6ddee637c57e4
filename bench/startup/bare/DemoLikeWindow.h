#pragma once

class QWidget;

namespace bench {

// Fills `window` with plain Qt widgets standing for the demo menu's objects, one for one: the
// same geometry, captions and colours, and the same fonts (Verdana, substituted the same way,
// in the demo's sizes and weights), so that a bare program loads as many font engines and
// paints as much as the player does for that menu.
void buildDemoLikeWindow(QWidget& window);

// Fills `window` with `count` widgets, labels and buttons in turn, as the player's menu of as
// many objects has them (objectsMenu in the start-up bench): captions "Object N", Verdana 10.
void buildObjectsWindow(QWidget& window, int count);

}
