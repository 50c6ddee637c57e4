#pragma once

#include "objects/Component.h"
#include "pictures/TImage.h"

#include <functional>
#include <string>

namespace autorun {

// A picture object: the image control of the window with a name, a tag, a hint and a cursor.
class PictureComponent : public TImage, public Component {
    Q_OBJECT
public:
    explicit PictureComponent(QWidget* window);

    QObject& object() override { return *this; }
    QWidget* widget() override { return this; }
    std::span<const std::string_view> readOutSuffixes() const override;
    std::string readOut(size_t suffixIndex) const override;
    bool assign(std::string_view suffix, std::string_view value) override;
    bool callMethod(std::string_view method, ObjectMethodContext& context) override;

    int16_t cursorNumber() const { return m_cursor; }
    void setCursorNumber(int16_t number);
    const std::string& hint() const { return m_hint; }
    void setHint(std::string hint) { m_hint = std::move(hint); }

    // The mouse-button-pressed handler (karMouseDown), fired for any button.
    std::function<void(PictureComponent&)> onMouseDown;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int16_t m_cursor { 0 };
    std::string m_hint;
};

}
