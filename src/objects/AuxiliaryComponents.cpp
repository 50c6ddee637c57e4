/*
 * Makes the window's hidden helper controls; the window is their parent and owner, so callers must
 * not delete the returned pointers.
 */
#include "objects/AuxiliaryComponents.h"

#include "objects/MemoComponent.h"
#include "objects/PictureComponent.h"

namespace autorun {

PictureComponent* createAuxiliaryPicture(QWidget& window)
{
    auto* picture = new PictureComponent(&window);
    // Without an explicit hide(), Qt would show a child widget together with its window.
    picture->hide();
    return picture;
}

MemoComponent* createAuxiliaryMemo(QWidget& window, const MenuFont& windowFont, KeyPressFilter filter)
{
    auto* memo = new MemoComponent(&window, windowFont);
    memo->hide();
    memo->setKeyPressFilter(filter);
    return memo;
}

}
