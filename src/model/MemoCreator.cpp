#include "model/ComponentRegistry.h"
#include "model/Creators.h"
#include "model/KeyTable.h"
#include "model/MenuText.h"
#include "model/TRichEdit.h"

#include "ini/TVirtualIniFile.h"

#include <array>
#include <utility>
#include <vector>

namespace autorun {

namespace {

// The "scroll_bars" key's values; any other keeps the bars the memo has.
constexpr std::array<std::pair<int32_t, TRichEdit::ScrollBars>, 4> scrollBarKeys = { {
    { 0, TRichEdit::ScrollBars::Both },
    { 1, TRichEdit::ScrollBars::Horizontal },
    { 2, TRichEdit::ScrollBars::None },
    { 3, TRichEdit::ScrollBars::Vertical },
} };

using menukeys::Value;
using Step = KeyStep<TRichEdit>;

constexpr Step memoSteps[] = {
    // A missing file (or none named) empties the text, on a reused memo too.
    { { "file_name", Value::File },
        [](TRichEdit& m, const KeyRead& r, const KeyContext& c) {
            m.loadFromFile(c.creator.programDir + r.text(""), TRichEdit::MissingFile::Clear);
        } },
    { { "x", Value::Integer }, [](TRichEdit& m, const KeyRead& r, const KeyContext&) { m.move(r.integer(0), m.y()); } },
    { { "y", Value::Integer }, [](TRichEdit& m, const KeyRead& r, const KeyContext&) { m.move(m.x(), r.integer(0)); } },
    { { "w", Value::Integer }, [](TRichEdit& m, const KeyRead& r, const KeyContext&) { m.resize(r.integer(0), m.height()); } },
    { { "h", Value::Integer }, [](TRichEdit& m, const KeyRead& r, const KeyContext&) { m.resize(m.width(), r.integer(0)); } },
    { { "auto_enter", Value::Boolean },
        [](TRichEdit& m, const KeyRead& r, const KeyContext&) { m.setWordWrap(r.boolean(true)); } },
    { { "visible", Value::Boolean }, [](TRichEdit& m, const KeyRead& r, const KeyContext&) { m.setVisible(r.boolean(true)); } },
    { { "read_only", Value::Boolean },
        [](TRichEdit& m, const KeyRead& r, const KeyContext&) { m.setReadOnly(r.boolean(false)); } },
    { { "enabled", Value::Boolean }, [](TRichEdit& m, const KeyRead& r, const KeyContext&) { m.setEnabled(r.boolean(true)); } },
    { { "color", Value::Integer }, [](TRichEdit& m, const KeyRead& r, const KeyContext&) { m.setColor(r.integer(16777215)); } },
    { { "scroll_bars", Value::Integer },
        [](TRichEdit& m, const KeyRead& r, const KeyContext&) {
            const int32_t bars = r.integer(2);
            for (const auto& [value, setting] : scrollBarKeys) {
                if (bars == value)
                    m.setScrollBars(setting);
            }
        } },
};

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

    applyKeys(memoSteps, *memo, { context, section, k });
}

std::span<const menukeys::Key> memoKeys()
{
    static const std::vector<menukeys::Key> keys = keysOf(memoSteps);
    return keys;
}

}
