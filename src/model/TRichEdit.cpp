#include "model/TRichEdit.h"

#include "model/ChangedValue.h"
#include "model/Colors.h"
#include "model/CommonRows.h"
#include "model/ControlMethods.h"
#include "model/InputFilters.h"
#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "toolkit/Toolkit.h"

#include <cerrno>
#include <vector>

namespace autorun {

namespace {

using M = TRichEdit;

// A memo's text is read whole into the editor; a link to an endless device or a file of
// gigabytes would hold the window, so a text past this size is refused.
constexpr size_t maximumTextFileBytes = 16u << 20;

// The four editor switches share the one key-press handler: "true" puts the switch's filter
// in place of whatever the memo had, anything else leaves the memo without a filter.
template<KeyPressFilter filter>
void setEditorFilter(M& m, std::string_view value)
{
    m.setKeyPressFilter(isWordTrue(value) ? filter : nullptr);
}

constexpr Property<M> memoRows[] = {
    rows::x<M>(),
    { ".length", [](const M& m) { return menuInteger(static_cast<int64_t>(m.text().size())); } },
    rows::y<M>(),
    { ".wordwrap", [](const M& m) { return menuBoolean(m.wordWrap()); },
        [](M& m, std::string_view v) { m.setWordWrap(assignedBoolean(v)); } },
    rows::w<M>(),
    rows::h<M>(),
    rows::fontSize<M>(),
    rows::fontColor<M>(),
    rows::fontName<M>(),
    { ".text", [](const M& m) { return m.text(); }, [](M& m, std::string_view v) { m.setText(v); } },
    rows::group<M>(),
    rows::name<M>(),
    { ".readonly", [](const M& m) { return menuBoolean(m.isReadOnly()); },
        [](M& m, std::string_view v) { m.setReadOnly(assignedBoolean(v)); } },
    rows::enabled<M>(),
    rows::visible<M>(),
    // Assigned only.
    { ".color", nullptr, [](M& m, std::string_view v) { m.setColor(assignedInteger(v)); } },
    // As written: a relative name is taken from the current directory. Unlike a menu's
    // file_name, a missing file is an error here.
    { ".filename", nullptr, [](M& m, std::string_view v) { m.loadFromFile(v, M::MissingFile::Raise); } },
    { ".autoscroll", nullptr,
        [](M& m, std::string_view v) { m.setScrollBars(isWordTrue(v) ? M::ScrollBars::Both : M::ScrollBars::None); } },
    { ".editor", nullptr, setEditorFilter<RichEdit1KeyPress> },
    { ".editor.function", nullptr, setEditorFilter<memo_cifKeyPress> },
    // The letter filter, not the number filter, whatever the name suggests.
    { ".editor.digits", nullptr, setEditorFilter<memo_numbKeyPress> },
    { ".editor.chars", nullptr, setEditorFilter<memo_numbKeyPress> },
};
constexpr auto memoProperties = makePropertyTable(memoRows);

template<void (MemoPeer::*action)()>
constexpr Method<M> editorMethod(std::string_view name)
{
    return { name, [](M& m, ObjectMethodContext&) { (m.editor().*action)(); } };
}

// The clipboard methods and "selectall" act as the editor's keyboard shortcuts do, through
// the system clipboard; a read-only memo neither cuts nor pastes.
constexpr Method<M> memoMethods[] = {
    controlMethods::repaint<M>("repaint"),
    controlMethods::repaint<M>("refresh"),
    controlMethods::toFront<M>(),
    controlMethods::toBack<M>(),
    controlMethods::show<M>(),
    controlMethods::hide<M>(),
    editorMethod<&MemoPeer::clear>("clear"),
    controlMethods::jump<M>(),
    editorMethod<&MemoPeer::appendEmptyLine>("lines.add"),
    // The editor already shows a permitted scroll bar only while the text needs it.
    { "hide.scrollbar", [](M&, ObjectMethodContext&) { } },
    { "hide.selection", [](M& m, ObjectMethodContext&) { m.hideInactiveSelection(); } },
    editorMethod<&MemoPeer::selectAll>("selectall"),
    editorMethod<&MemoPeer::copy>("buff.copy"),
    editorMethod<&MemoPeer::cut>("buff.cut"),
    editorMethod<&MemoPeer::paste>("buff.paste"),
    { "readonly", [](M& m, ObjectMethodContext&) { m.setReadOnly(true); } },
    { "text.save", [](M& m, ObjectMethodContext& c) { m.saveToFile(c.programDir() + m.name() + ".rtf"); } },
};

}

TRichEdit::TRichEdit(const ControlSite& site, const MenuFont& windowFont)
    : TabledKind(ComponentKind::Memo, site), m_color(clWhite), m_font(windowFont)
{
    std::unique_ptr<MemoPeer> editor = site.toolkit.createMemo(site.window, *this);
    editor->setWordWrap(m_wordWrap);
    editor->setReadOnly(m_readOnly);
    editor->setScrollBars(m_scrollBars);
    editor->setColor(m_color);
    editor->setTextFont(m_font, m_hideInactiveSelection);
    editor->setKeyPressFilter(m_filter);
    attachPeer(std::move(editor));
}

const KindTables<TRichEdit>& TRichEdit::tables()
{
    static const KindTables<TRichEdit> bound = bindTables<memoProperties, memoMethods>();
    return bound;
}

void TRichEdit::loadFromFile(std::string_view menuPath, MissingFile missing)
{
    const std::string native = toNativePath(menuPath);
    if (missing == MissingFile::Clear && !isExistingFile(native)) {
        editor().clear();
        return;
    }
    // A FIFO or a device is refused before it is opened, so that neither holds the window.
    BoundedFile file = readNativeFileBounded(native, maximumTextFileBytes, menuPath);
    if (file.tooLarge)
        raiseCannotOpen(menuPath, systemReason(EFBIG));
    editor().loadDocument(file.bytes);
}

void TRichEdit::saveToFile(std::string_view menuPath) const
{
    replaceWholeFile(toNativePath(menuPath), editor().rtf(), menuPath);
}

void TRichEdit::setColor(int32_t color)
{
    if (assignChanged(m_color, color))
        editor().setColor(color);
}

void TRichEdit::setMenuFont(const MenuFont& font)
{
    if (assignChanged(m_font, font))
        applyTextFont();
}

void TRichEdit::setWordWrap(bool on)
{
    if (assignChanged(m_wordWrap, on))
        editor().setWordWrap(on);
}

void TRichEdit::setReadOnly(bool on)
{
    if (assignChanged(m_readOnly, on))
        editor().setReadOnly(on);
}

void TRichEdit::setScrollBars(ScrollBars bars)
{
    if (assignChanged(m_scrollBars, bars))
        editor().setScrollBars(bars);
}

void TRichEdit::setKeyPressFilter(KeyPressFilter filter)
{
    m_filter = filter;
    editor().setKeyPressFilter(filter);
}

void TRichEdit::hideInactiveSelection()
{
    if (assignChanged(m_hideInactiveSelection, true))
        applyTextFont();
}

void TRichEdit::applyTextFont() { editor().setTextFont(m_font, m_hideInactiveSelection); }

}
