#pragma once

#include "objects/Component.h"
#include "objects/MenuFont.h"
#include "rtf/TRichEdit.h"

#include <cstdint>
#include <string>

namespace autorun {

// A memo object: the rich-text editor of the window with a name, a tag, a hint, a background
// colour and a font as the menu sets them.
class MemoComponent : public TRichEdit, public Component {
    Q_OBJECT
public:
    // `font` is the window's: memos have no font keys and type in the window's font.
    MemoComponent(QWidget* window, const MenuFont& font);

    QObject& object() override { return *this; }
    QWidget* widget() override { return this; }
    std::span<const std::string_view> readOutSuffixes() const override;
    std::string readOut(size_t suffixIndex) const override;
    bool assign(std::string_view suffix, std::string_view value) override;
    bool callMethod(std::string_view method, ObjectMethodContext& context) override;

    int32_t menuColor() const { return m_color; }
    void setMenuColor(int32_t color);
    const MenuFont& menuFont() const { return m_font; }
    void setMenuFont(const MenuFont& font);
    const std::string& hint() const { return m_hint; }
    void setHint(std::string hint) { m_hint = std::move(hint); }
    // From now on the selection is not marked while the memo lacks the input focus.
    void hideInactiveSelection();

private:
    void applyTextColours();

    int32_t m_color;
    MenuFont m_font;
    std::string m_hint;
    bool m_hideInactiveSelection { false };
};

}
