#pragma once

#include "qt/QtAccessible.h"
#include "qt/QtControl.h"
#include "toolkit/ImagePeer.h"
#include "toolkit/PictureData.h"

#include <QImage>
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
    // Stops showing the picture shown so far and starts showing the new one.
    void playNewPicture();

    TImage& m_image;
    // The picture shown here, held so its movie outlives the connection.
    std::shared_ptr<const PictureData> m_playing;
    // The shared frame (QtPictureData::drawable) scaled to the destination, kept until the
    // frame or the destination changes.
    QImage m_scaled;
    qint64 m_scaledFrom { 0 };
};

}
