/*
 * Declares a widget that is a QWidget and a Component at once: object() and widget() both hand out
 * this same instance, so Qt and the component code act on one object. Its figure, colours, pen
 * width, cursor number and hint are plain fields with typed getters and setters, next to the
 * text-based access of readOut, assign and callMethod.
 */
#pragma once

#include "objects/Component.h"

#include <QWidget>

namespace autorun {

// A filled figure drawn within the control's rectangle; it takes no mouse clicks of its own.
class TShape : public QWidget, public Component {
    Q_OBJECT
public:
    enum class Figure { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };

    explicit TShape(QWidget* window);

    QObject& object() override { return *this; }
    QWidget* widget() override { return this; }
    std::span<const std::string_view> readOutSuffixes() const override;
    std::string readOut(size_t suffixIndex) const override;
    bool assign(std::string_view suffix, std::string_view value) override;
    bool callMethod(std::string_view method, ObjectMethodContext& context) override;

    Figure figure() const { return m_figure; }
    void setFigure(Figure figure);
    int32_t brushColor() const { return m_brushColor; }
    void setBrushColor(int32_t color);
    int32_t penColor() const { return m_penColor; }
    void setPenColor(int32_t color);
    int32_t penWidth() const { return m_penWidth; }
    void setPenWidth(int32_t width);
    int16_t cursorNumber() const { return m_cursor; }
    void setCursorNumber(int16_t number);
    const std::string& hint() const { return m_hint; }
    void setHint(std::string hint) { m_hint = std::move(hint); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Figure m_figure { Figure::Rectangle };
    // Has no default here, unlike the pen fields, so the constructor has to set it before
    // brushColor() is called.
    int32_t m_brushColor;
    int32_t m_penColor { 0 };
    int32_t m_penWidth { 1 };
    int16_t m_cursor { 0 };
    std::string m_hint;
};

}
