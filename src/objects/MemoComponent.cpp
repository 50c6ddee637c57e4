#include "objects/MemoComponent.h"

#include "objects/Colors.h"
#include "objects/MenuText.h"
#include "objects/PropertyTable.h"

namespace autorun {

namespace {

constexpr Property<MemoComponent> memoRows[] = {
    { ".x", [](const MemoComponent& m) { return menuInteger(m.x()); } },
    { ".length", [](const MemoComponent& m) { return menuInteger(static_cast<int64_t>(m.menuText().size())); } },
    { ".y", [](const MemoComponent& m) { return menuInteger(m.y()); } },
    { ".wordwrap", [](const MemoComponent& m) { return menuBoolean(m.wordWrap()); } },
    { ".w", [](const MemoComponent& m) { return menuInteger(m.width()); } },
    { ".h", [](const MemoComponent& m) { return menuInteger(m.height()); } },
    { ".font.size", [](const MemoComponent& m) { return menuInteger(m.menuFont().size); } },
    { ".font.color", [](const MemoComponent& m) { return menuInteger(m.menuFont().color); } },
    { ".font.name", [](const MemoComponent& m) { return m.menuFont().name; } },
    { ".text", [](const MemoComponent& m) { return m.menuText(); } },
    { ".group", [](const MemoComponent& m) { return m.hint(); } },
    { ".name", [](const MemoComponent& m) { return m.name(); } },
    { ".readonly", [](const MemoComponent& m) { return menuBoolean(m.isReadOnly()); } },
    { ".enabled", [](const MemoComponent& m) { return menuBoolean(m.isEnabled()); } },
    { ".visible", [](const MemoComponent& m) { return menuBoolean(!m.isHidden()); } },
};
constexpr auto memoProperties = makePropertyTable(memoRows);

}

MemoComponent::MemoComponent(QWidget* window, const MenuFont& font)
    : TRichEdit(window), Component(ComponentKind::Memo), m_color(clWhite)
{
    setMenuFont(font);
}

std::span<const std::string_view> MemoComponent::readOutSuffixes() const { return memoProperties.suffixes; }

std::string MemoComponent::readOut(size_t suffixIndex) const
{
    return suffixIndex < memoProperties.rows.size() ? memoProperties.rows[suffixIndex].get(*this) : std::string();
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
    QPalette colours = palette();
    colours.setColor(QPalette::Text, colorFromMenu(m_font.color));
    setPalette(colours);
}

}
