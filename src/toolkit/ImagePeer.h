#pragma once

#include "toolkit/ControlPeer.h"

namespace autorun {

// The control of a picture object. It draws the model's picture into the model's
// destination rectangle.
class ImagePeer : public ControlPeer {
public:
    // The picture or the way it is drawn (transparency) changed; a new picture's animation
    // starts, the one it replaces stops.
    virtual void pictureChanged() = 0;
};

}
