#include "model/ComponentRegistry.h"
#include "model/Creators.h"
#include "model/MenuText.h"
#include "model/TRichEdit.h"

#include "ini/TVirtualIniFile.h"

#include <array>
#include <utility>

namespace autorun {

namespace {

// The "scroll_bars" key's values; any other keeps the bars the memo has.
constexpr std::array<std::pair<int32_t, TRichEdit::ScrollBars>, 4> scrollBarKeys = { {
    { 0, TRichEdit::ScrollBars::Both },
    { 1, TRichEdit::ScrollBars::Horizontal },
    { 2, TRichEdit::ScrollBars::None },
    { 3, TRichEdit::ScrollBars::Vertical },
} };

}

void richedit_create(const CreatorContext& context, int32_t k)
{
    const TVirtualIniFile& menu = context.menu;
    const std::string section = objectSection(k);
    const std::string name = menu.ReadString(section, "name", "");

    // A new memo is created on top of the window's controls, above every graphic control; a
    // reused one keeps its place among the memos. It is never hidden meanwhile. The flat
    // frame is the editor's own from its construction.
    auto* memo = static_cast<TRichEdit*>(context.components.findReusable(name, ComponentKind::Memo));
    const bool reused = memo != nullptr;
    if (!memo)
        memo = &context.components.add(std::make_unique<TRichEdit>(context.site, context.windowFont));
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
    memo->setColor(menu.ReadInteger(section, "color", 16777215));
    const int32_t bars = menu.ReadInteger(section, "scroll_bars", 2);
    for (const auto& [value, setting] : scrollBarKeys) {
        if (bars == value)
            memo->setScrollBars(setting);
    }
}

}
