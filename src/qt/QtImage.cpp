#include "qt/QtImage.h"

#include "model/TImage.h"
#include "qt/QtPictureData.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"

#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

namespace autorun {

namespace {

// The bottom-left pixel's colour becomes see-through, as bitmaps are drawn transparently.
QImage withBottomLeftKey(const QImage& source)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull() || image.height() == 0 || image.width() == 0)
        return image;
    const QRgb key = image.pixel(0, image.height() - 1) | 0xFF000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
        }
    }
    return image;
}

QImage prepared(const QImage& frame, PictureTransparency rule, bool transparent)
{
    switch (rule) {
    case PictureTransparency::BottomLeftColor:
        return transparent ? withBottomLeftKey(frame) : frame.convertToFormat(QImage::Format_RGB32);
    case PictureTransparency::AlphaWhenAsked:
        return transparent ? frame : frame.convertToFormat(QImage::Format_RGB32);
    case PictureTransparency::AlphaAlways:
        return frame;
    case PictureTransparency::Opaque:
        return frame.convertToFormat(QImage::Format_RGB32);
    }
    return frame;
}

QMovie* movieOf(const PictureData* picture) { return picture ? QtPictureData::of(*picture).movie.get() : nullptr; }

}

QtImage::QtImage(QWidget* window, TImage& image) : QtControl(window), m_image(image)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

QtImage::~QtImage()
{
    if (QMovie* movie = movieOf(m_playing.get()))
        movie->disconnect(this);
}

void QtImage::pictureChanged()
{
    if (m_image.picture() != m_playing)
        playNewPicture();
    m_frameValid = false;
    m_scaled = QPixmap();
    update();
}

void QtImage::playNewPicture()
{
    if (QMovie* old = movieOf(m_playing.get())) {
        old->disconnect(this);
        old->stop();
    }
    m_playing = m_image.picture();
    if (QMovie* movie = movieOf(m_playing.get())) {
        connect(movie, &QMovie::frameChanged, this, [this] {
            m_frameValid = false;
            update();
        });
        movie->start();
    }
}

const QPixmap& QtImage::drawable()
{
    if (!m_frameValid) {
        const Picture& picture = QtPictureData::of(*m_image.picture());
        const QImage frame = picture.movie ? picture.movie->currentImage() : picture.image;
        m_frame = QPixmap::fromImage(prepared(frame.isNull() ? picture.image : frame, picture.transparency(), m_image.transparent()));
        m_scaled = QPixmap();
        m_frameValid = true;
    }
    return m_frame;
}

void QtImage::paintEvent(QPaintEvent*)
{
    if (!m_image.hasPicture() || QtPictureData::of(*m_image.picture()).image.isNull())
        return;
    const Rect destination = m_image.destinationRect();
    const QRect target(destination.x, destination.y, destination.width, destination.height);
    if (target.isEmpty())
        return;
    const QPixmap& frame = drawable();
    QPainter painter(this);
    if (target.size() == frame.size()) {
        painter.drawPixmap(target.topLeft(), frame);
        return;
    }
    if (m_scaled.size() != target.size())
        m_scaled = frame.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter.drawPixmap(target.topLeft(), m_scaled);
}

void QtImage::mousePressEvent(QMouseEvent*) { m_image.mouseDown(); }

void QtImage::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

std::unique_ptr<ImagePeer> QtToolkit::createImage(WindowPeer& window, TImage& image)
{
    return std::make_unique<QtImage>(&windowOf(window), image);
}

}
