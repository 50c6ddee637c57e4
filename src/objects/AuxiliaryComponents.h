#pragma once

#include "rtf/InputFilters.h"

class QWidget;

namespace autorun {

class MemoComponent;
class PictureComponent;
struct MenuFont;

// The window's hidden prototypes of the picture and memo kinds, owned by `window`; the caller
// names them, marks them auxiliary and tags them. They take part in the read-outs like
// objects.

// `kar`, the image whose mouse-down handler picture objects take.
PictureComponent* createAuxiliaryPicture(QWidget& window);

// One of the editors `RichEdit1`, `memo_cif`, `memo_numb` and `memo_chars`, carrying the key
// filter `filter` (null for none).
MemoComponent* createAuxiliaryMemo(QWidget& window, const MenuFont& windowFont, KeyPressFilter filter);

}
