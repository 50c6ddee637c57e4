#pragma once

#include "qt/QtAccessible.h"
#include "qt/QtControl.h"
#include "toolkit/ImagePeer.h"
#include "toolkit/PictureData.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

class QMovie;

namespace autorun {

class TImage;

// Draws a picture object's picture into the object's destination rectangle, with the
// picture's see-through pixels as its format and the object's Transparent switch decide,
// and plays an animated picture.
class QtImage final : public QtControl<QWidget, ImagePeer>, public QtDescribedControl {
public:
    QtImage(QWidget* window, TImage& image);
    ~QtImage() override;

    void pictureChanged() override;
    TControl& describedControl() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Over a picture the window's own mouse-move handler does not see the pointer.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Stops the animation of the picture shown so far and starts the new picture's.
    void playNewPicture();
    const QPixmap& drawable();

    TImage& m_image;
    // The picture whose animation plays here, held so its movie outlives the connection.
    std::shared_ptr<const PictureData> m_playing;
    // The frame as it is drawn (transparency applied), and its copy scaled to the
    // destination, both made when first painted and kept until something changes them.
    QPixmap m_frame;
    QPixmap m_scaled;
    bool m_frameValid { false };
};

}
