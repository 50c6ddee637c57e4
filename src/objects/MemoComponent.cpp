#include "objects/MemoComponent.h"

#include "objects/Colors.h"
#include "objects/ControlMethods.h"
#include "objects/MenuText.h"
#include "objects/PropertySetters.h"
#include "objects/PropertyTable.h"

#include <QTextCursor>

namespace autorun {

namespace {

using M = MemoComponent;

// The four editor switches share the one key-press handler: "true" puts the switch's filter
// in place of whatever the memo had, anything else leaves the memo without a filter.
template<KeyPressFilter filter>
void setEditorFilter(M& m, std::string_view value)
{
    m.setKeyPressFilter(isWordTrue(value) ? filter : nullptr);
}

constexpr Property<M> memoRows[] = {
    { ".x", [](const M& m) { return menuInteger(m.x()); }, setters::left<M> },
    { ".length", [](const M& m) { return menuInteger(static_cast<int64_t>(m.menuText().size())); } },
    { ".y", [](const M& m) { return menuInteger(m.y()); }, setters::top<M> },
    { ".wordwrap", [](const M& m) { return menuBoolean(m.wordWrap()); },
        [](M& m, std::string_view v) { m.setWordWrap(assignedBoolean(v)); } },
    { ".w", [](const M& m) { return menuInteger(m.width()); }, setters::width<M> },
    { ".h", [](const M& m) { return menuInteger(m.height()); }, setters::height<M> },
    { ".font.size", [](const M& m) { return menuInteger(m.menuFont().size); }, setters::fontSize<M> },
    { ".font.color", [](const M& m) { return menuInteger(m.menuFont().color); }, setters::fontColor<M> },
    { ".font.name", [](const M& m) { return m.menuFont().name; }, setters::fontName<M> },
    { ".text", [](const M& m) { return m.menuText(); }, [](M& m, std::string_view v) { m.setMenuText(v); } },
    { ".group", [](const M& m) { return m.hint(); }, setters::hint<M> },
    { ".name", [](const M& m) { return m.name(); }, setters::name<M> },
    { ".readonly", [](const M& m) { return menuBoolean(m.isReadOnly()); },
        [](M& m, std::string_view v) { m.setReadOnly(assignedBoolean(v)); } },
    { ".enabled", [](const M& m) { return menuBoolean(m.isEnabled()); }, setters::enabled<M> },
    { ".visible", [](const M& m) { return menuBoolean(!m.isHidden()); }, setters::visible<M> },
    // Assigned only.
    { ".color", nullptr, [](M& m, std::string_view v) { m.setMenuColor(assignedInteger(v)); } },
    // As written: a relative name is taken from the current directory. Unlike a menu's
    // file_name, a missing file is an error here.
    { ".filename", nullptr, [](M& m, std::string_view v) { m.loadFromFile(v, TRichEdit::MissingFile::Raise); } },
    { ".autoscroll", nullptr,
        [](M& m, std::string_view v) { m.setScrollBars(isWordTrue(v) ? M::ScrollBars::Both : M::ScrollBars::None); } },
    { ".editor", nullptr, setEditorFilter<RichEdit1KeyPress> },
    { ".editor.function", nullptr, setEditorFilter<memo_cifKeyPress> },
    // The letter filter, not the number filter, whatever the name suggests.
    { ".editor.digits", nullptr, setEditorFilter<memo_numbKeyPress> },
    { ".editor.chars", nullptr, setEditorFilter<memo_numbKeyPress> },
};
constexpr auto memoProperties = makePropertyTable(memoRows);

void appendEmptyLine(M& m)
{
    QTextCursor end(m.document());
    end.movePosition(QTextCursor::End);
    end.insertBlock();
}

// The clipboard methods and "selectall" act as the editor's keyboard shortcuts do, through
// the system clipboard; a read-only memo neither cuts nor pastes.
constexpr Method<M> memoMethods[] = {
    { "repaint", controlMethods::repaint<M> },
    { "refresh", controlMethods::repaint<M> },
    { "tofront", controlMethods::toFront<M> },
    { "toback", controlMethods::toBack<M> },
    { "show", controlMethods::show<M> },
    { "hide", controlMethods::hide<M> },
    { "clear", [](M& m, ObjectMethodContext&) { m.clear(); } },
    { "jump", controlMethods::jump<M> },
    { "lines.add", [](M& m, ObjectMethodContext&) { appendEmptyLine(m); } },
    // The editor already shows a permitted scroll bar only while the text needs it.
    { "hide.scrollbar", [](M&, ObjectMethodContext&) { } },
    { "hide.selection", [](M& m, ObjectMethodContext&) { m.hideInactiveSelection(); } },
    { "selectall", [](M& m, ObjectMethodContext&) { m.selectAll(); } },
    { "buff.copy", [](M& m, ObjectMethodContext&) { m.copy(); } },
    { "buff.cut", [](M& m, ObjectMethodContext&) { m.cut(); } },
    { "buff.paste", [](M& m, ObjectMethodContext&) { m.paste(); } },
    { "readonly", [](M& m, ObjectMethodContext&) { m.setReadOnly(true); } },
    { "text.save", [](M& m, ObjectMethodContext& c) { m.saveToFile(c.programDir() + m.name() + ".rtf"); } },
};

}

MemoComponent::MemoComponent(QWidget* window, const MenuFont& font)
    : TRichEdit(window), Component(ComponentKind::Memo), m_color(clWhite)
{
    setMenuFont(font);
}

std::span<const std::string_view> MemoComponent::readOutSuffixes() const { return memoProperties.readOutSuffixes(); }
std::string MemoComponent::readOut(size_t suffixIndex) const { return memoProperties.readOut(*this, suffixIndex); }

bool MemoComponent::assign(std::string_view suffix, std::string_view value)
{
    return memoProperties.assign(*this, suffix, value);
}

bool MemoComponent::callMethod(std::string_view method, ObjectMethodContext& context)
{
    return autorun::callMethod(memoMethods, *this, method, context);
}

void MemoComponent::setMenuColor(int32_t color)
{
    m_color = color;
    setColor(colorFromMenu(color));
}

void MemoComponent::setMenuFont(const MenuFont& font)
{
    m_font = font;
    // The document takes the editor's font as its default, also a document loaded later.
    setFont(m_font.toQFont(parentWidget() ? parentWidget()->font() : QWidget::font()));
    applyTextColours();
}

void MemoComponent::hideInactiveSelection()
{
    m_hideInactiveSelection = true;
    applyTextColours();
}

void MemoComponent::applyTextColours()
{
    QPalette colours = palette();
    const QColor text = colorFromMenu(m_font.color);
    colours.setColor(QPalette::Text, text);
    // Without the focus the selection is drawn with the inactive highlight: a clear one and
    // the plain text colour leave it unmarked.
    if (m_hideInactiveSelection) {
        colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
        colours.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    }
    setPalette(colours);
}

}
