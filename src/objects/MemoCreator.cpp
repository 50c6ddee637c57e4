#include "objects/ComponentRegistry.h"
#include "objects/Creators.h"
#include "objects/MemoComponent.h"
#include "objects/MenuText.h"

#include "ini/TVirtualIniFile.h"

namespace autorun {

void richedit_create(const CreatorContext& context, int32_t k)
{
    const TVirtualIniFile& menu = context.menu;
    const std::string section = objectSection(k);
    const std::string name = menu.ReadString(section, "name", "");

    // A new memo is created on top of the window's children, above every graphic control;
    // a reused one keeps its place among the memos. It is never hidden meanwhile. The flat
    // frame is the editor's own from its construction.
    auto* memo = static_cast<MemoComponent*>(context.components.findReusable(name, ComponentKind::Memo));
    const bool reused = memo != nullptr;
    if (!memo) {
        memo = new MemoComponent(&context.window, context.windowFont);
        context.components.add(*memo);
        if (context.window.isVisible())
            memo->show();
    }
    memo->setTag(k);
    if (!reused)
        context.components.setName(*memo, name);

    // A missing file (or none named) empties the text, on a reused memo too.
    memo->loadFromFile(context.programDir + menu.ReadString(section, "file_name", ""), TRichEdit::MissingFile::Clear);

    memo->move(menu.ReadInteger(section, "x", 0), memo->y());
    memo->move(memo->x(), menu.ReadInteger(section, "y", 0));
    memo->resize(menu.ReadInteger(section, "w", 0), memo->height());
    memo->resize(memo->width(), menu.ReadInteger(section, "h", 0));
    memo->setWordWrap(menu.ReadBool(section, "auto_enter", true));
    memo->setVisible(menu.ReadBool(section, "visible", true));
    memo->setReadOnly(menu.ReadBool(section, "read_only", false));
    memo->setEnabled(menu.ReadBool(section, "enabled", true));
    memo->setMenuColor(menu.ReadInteger(section, "color", 16777215));
    switch (menu.ReadInteger(section, "scroll_bars", 2)) {
    case 0: memo->setScrollBars(TRichEdit::ScrollBars::Both); break;
    case 1: memo->setScrollBars(TRichEdit::ScrollBars::Horizontal); break;
    case 2: memo->setScrollBars(TRichEdit::ScrollBars::None); break;
    case 3: memo->setScrollBars(TRichEdit::ScrollBars::Vertical); break;
    default: break;
    }
}

}
