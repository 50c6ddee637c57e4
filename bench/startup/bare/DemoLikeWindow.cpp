/*
 * Builds two fixed widget trees inside a window the caller supplies, one from written-out
 * geometries and the other from a counter. Small helpers create a widget, style it and place it.
 * Passing the window as parent gives it ownership, so nothing here is deleted by hand. Siblings
 * stack in creation order, so shapes come before the text and buttons that lie on them. Both
 * builders expect a window not yet shown, because Qt leaves children added to a visible parent
 * hidden until they are shown themselves.
 */
#include "DemoLikeWindow.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace bench {

namespace {

// Menu colours are 0x00BBGGRR.
QColor menuColor(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

QFont verdana(int points, bool bold = false)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Paints one filled, outlined form and nothing else, so the parent's background stays visible
// outside a circle or beyond rounded corners.
class ShapeWidget : public QWidget {
public:
    enum class Form { Rectangle, RoundRectangle, Circle };

    ShapeWidget(QWidget* parent, Form form, int color, int penColor, int penWidth)
        : QWidget(parent), m_form(form), m_brush(menuColor(color)), m_pen(menuColor(penColor), penWidth)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setBrush(m_brush);
        painter.setPen(m_pen);
        // A pen straddles the outline, so the box shrinks by half its width, and by one more pixel
        // at right and bottom, where Qt draws the far edge. In the 110-pixel circle with pen 4 the
        // inset is 2: the outline runs from 2 to 107 and its stroke from 0 to 109, so nothing is
        // clipped.
        const int inset = m_pen.width() / 2;
        const QRect box = rect().adjusted(inset, inset, -inset - 1, -inset - 1);
        switch (m_form) {
        case Form::Rectangle: painter.drawRect(box); break;
        case Form::RoundRectangle: painter.drawRoundedRect(box, 8, 8); break;
        case Form::Circle: painter.drawEllipse(box); break;
        }
    }

private:
    Form m_form;
    QBrush m_brush;
    QPen m_pen;
};

void addShape(QWidget& window, QRect geometry, ShapeWidget::Form form, int color, int penColor, int penWidth = 1)
{
    (new ShapeWidget(&window, form, color, penColor, penWidth))->setGeometry(geometry);
}

QLabel* addLabel(QWidget& window, QPoint at, const QString& caption, const QFont& font, int color)
{
    auto* label = new QLabel(caption, &window);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, menuColor(color));
    label->setPalette(palette);
    label->move(at);
    // Sizes the label to its text, so it has to follow the font: measured earlier, a large caption
    // would be cut off.
    label->adjustSize();
    return label;
}

QLabel* addTextBlock(QWidget& window, QRect geometry, const QString& caption, const QFont& font, int color)
{
    QLabel* label = addLabel(window, geometry.topLeft(), caption, font, color);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Replaces the one-line size addLabel gave, so that the caption wraps within the given width.
    label->setGeometry(geometry);
    return label;
}

QPushButton* addButton(QWidget& window, QRect geometry, const QString& caption, const QFont& font)
{
    auto* button = new QPushButton(caption, &window);
    button->setFont(font);
    button->setGeometry(geometry);
    return button;
}

}

void buildDemoLikeWindow(QWidget& window)
{
    window.setFixedSize(580, 420);
    window.setWindowTitle(QStringLiteral("Summer Photos 2026"));
    window.setFont(verdana(9));
    QPalette palette = window.palette();
    // 3680283 is 0x38281B, which menuColor turns into red 27, green 40, blue 56.
    palette.setColor(QPalette::Window, menuColor(3680283));
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    using Form = ShapeWidget::Form;
    addShape(window, { 0, 0, 580, 92 }, Form::Rectangle, 2628626, 2628626);
    addShape(window, { 0, 92, 580, 3 }, Form::Rectangle, 9411882, 9411882);
    addLabel(window, { 28, 14 }, QStringLiteral("Summer Photos 2026"), verdana(22, true), 16777215);
    addLabel(window, { 30, 58 }, QStringLiteral("Pictures, films and the slideshow of our trip to the coast"), verdana(10),
        13153183);
    addShape(window, { 24, 116, 300, 250 }, Form::RoundRectangle, 4862754, 6965555);
    addButton(window, { 44, 136, 260, 42 }, QStringLiteral("Start the &slideshow"), verdana(11, true));
    addButton(window, { 44, 192, 260, 42 }, QStringLiteral("Open the photo folder"), verdana(11, true));
    addButton(window, { 44, 248, 260, 42 }, QStringLiteral("About this disc"), verdana(11, true));
    addButton(window, { 44, 304, 260, 42 }, QStringLiteral("Exit"), verdana(11))->setFlat(true);
    addTextBlock(window, { 348, 124, 210, 80 },
        QStringLiteral("Choose an item on the left. Everything runs straight from this stick."), verdana(10), 15261397);
    addShape(window, { 400, 250, 110, 110 }, Form::Circle, 6997225, 9411882, 4);
    QLabel* clock = addTextBlock(window, { 348, 366, 210, 22 }, QString(), verdana(11), 13153183);
    // Must come after addTextBlock, which aligns left.
    clock->setAlignment(Qt::AlignRight | Qt::AlignTop);
    (new QTimer(&window))->start(1000);
    addLabel(window, { 28, 386 }, QStringLiteral("\u00A9 2026 The Miller family \u00B7 made with AutoRun"), verdana(8), 9797484);
    addButton(window, { 348, 208, 110, 28 }, QStringLiteral("More tips \u203A"), verdana(9));
    // Shares its rectangle with the text block above. The explicit hide() outlasts the window's
    // show(), so this one is created and styled but not painted.
    addTextBlock(window, { 348, 124, 210, 80 },
        QStringLiteral("Tip: copy the folder \"photos\" to keep the pictures. The clock below is the time on your computer."),
        verdana(10), 15261397)
        ->hide();
    addButton(window, { 348, 208, 110, 28 }, QStringLiteral("\u2039 Back"), verdana(9))->hide();
}

// The position formulas and the odd/even choice must stay equal to objectsMenu's, or the two
// programs would paint different scenes. A count of zero or less leaves the window empty.
void buildObjectsWindow(QWidget& window, int count)
{
    window.setFixedSize(800, 600);
    const QFont font = verdana(10);
    for (int k = 1; k <= count; ++k) {
        const QString caption = QStringLiteral("Object %1").arg(k);
        if (k % 2 == 1) {
            auto* label = new QLabel(caption, &window);
            label->setFont(font);
            // The remainders keep each top left corner inside the 800x600 window: k = 113 gives
            // 791 % 780 = 11 and 1469 % 580 = 309. A widget near the right edge may still be
            // clipped.
            label->move(k * 7 % 780, k * 13 % 580);
            label->adjustSize();
        } else {
            auto* button = new QPushButton(caption, &window);
            button->setFont(font);
            button->setGeometry(k * 7 % 780, k * 13 % 580, 80, 20);
        }
    }
}

}
