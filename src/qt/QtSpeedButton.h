#pragma once

#include "qt/QtCaptionControl.h"
#include "toolkit/PictureData.h"

#include <QAbstractButton>
#include <QPixmap>

#include <memory>

namespace autorun {

class TLbSpeedButton;

// Draws a button object from its model and hands a click to it. Being under the pointer
// ("hot") and being pressed are this widget's own state.
class QtSpeedButton final : public QtCaptionControl<QAbstractButton, TLbSpeedButton> {
public:
    QtSpeedButton(QWidget* window, TLbSpeedButton& button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Space and Return go to the window, whose keyboard rules are the model's.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    struct Content;

    // The model's glyph as drawn, its see-through colour masked; null for none.
    const QPixmap& glyphPixmap();
    void paintFace(QPainter& painter, bool down, bool hot) const;
    Content layOut(const QSize& glyphSize, bool down) const;

    bool m_hot { false };
    // The model's glyph that m_glyph was made from.
    std::shared_ptr<const PictureData> m_glyphSource;
    QPixmap m_glyph;
};

}
