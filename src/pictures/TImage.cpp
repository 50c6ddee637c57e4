/*
 * Draws one picture in a widget through two cached pixmaps. A setter, a new picture or a movie's
 * frame signal marks what is out of date and asks for a repaint; paintEvent then rebuilds only
 * that. m_frame holds the current frame with transparency applied and is governed by m_frameValid,
 * while m_scaled is derived from it and is dropped whenever m_frame is rebuilt. destinationRect
 * works out the placement afresh at each call, so moving the picture costs no pixmap.
 */
#include "pictures/TImage.h"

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
    // Alpha is forced to 255 here and in the comparison, so only the colour decides: 0x00FF00FF
    // and 0xFFFF00FF both match the key 0xFFFF00FF. The key is a copy, as the loop clears the very
    // pixel it came from.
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

// Whether the image's Transparent property asks for transparency.
enum class TransparentAsked { No, Yes };

// Applies the format's transparency rule to one frame. Converting to RGB32 is what drops the alpha
// channel, so the frame covers its whole rectangle.
QImage prepared(const QImage& frame, PictureTransparency rule, TransparentAsked asked)
{
    switch (rule) {
    case PictureTransparency::BottomLeftColour:
        return asked == TransparentAsked::Yes ? withBottomLeftKey(frame) : frame.convertToFormat(QImage::Format_RGB32);
    case PictureTransparency::AlphaWhenAsked:
        return asked == TransparentAsked::Yes ? frame : frame.convertToFormat(QImage::Format_RGB32);
    case PictureTransparency::AlphaAlways:
        return frame;
    case PictureTransparency::Opaque:
        return frame.convertToFormat(QImage::Format_RGB32);
    }
    return frame;
}

}

TImage::TImage(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

// The movie is shared and may outlive the control, and QObject's own disconnection comes only
// after the members are destroyed, so the signal is cut here first.
TImage::~TImage()
{
    if (m_picture && m_picture->movie)
        m_picture->movie->disconnect(this);
}

void TImage::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToPicture();
}

void TImage::setTransparent(bool on)
{
    if (m_transparent == on)
        return;
    m_transparent = on;
    // Transparency is baked into m_frame, so it must be made again.
    m_frameValid = false;
    update();
}

// Centring only moves the target rectangle, so both pixmaps stay valid.
void TImage::setCenter(bool on)
{
    m_center = on;
    update();
}

void TImage::setStretch(bool on)
{
    m_stretch = on;
    m_scaled = QPixmap();
    update();
}

void TImage::setProportional(bool on)
{
    m_proportional = on;
    m_scaled = QPixmap();
    update();
}

void TImage::setPicture(Picture picture)
{
    // The old movie is cut off and stopped while m_picture still holds it; afterwards a copy held
    // elsewhere could keep it playing into this control.
    if (m_picture && m_picture->movie) {
        m_picture->movie->disconnect(this);
        m_picture->movie->stop();
    }
    m_picture = std::move(picture);
    if (m_picture->movie) {
        // Connected before start, so that the first frame's signal is not missed.
        connect(m_picture->movie.get(), &QMovie::frameChanged, this, &TImage::frameChanged);
        m_picture->movie->start();
    }
    pictureChanged();
}

void TImage::loadFromFile(std::string_view menuPath)
{
    setPicture(loadPicture(menuPath));
}

void TImage::pictureChanged()
{
    m_frameValid = false;
    m_scaled = QPixmap();
    fitToPicture();
    update();
}

// m_scaled need not be cleared here, because drawable drops it when it rebuilds the frame.
void TImage::frameChanged()
{
    m_frameValid = false;
    update();
}

void TImage::fitToPicture()
{
    if (m_autoSize && m_picture)
        resize(pictureSize());
}

QSize TImage::pictureSize() const
{
    return m_picture ? m_picture->image.size() : QSize();
}

QRect TImage::destinationRect() const
{
    if (!m_picture)
        return {};
    int w = pictureSize().width();
    int h = pictureSize().height();
    const int cw = width();
    const int ch = height();
    // Proportional alone only shrinks a picture that does not fit; with Stretch it enlarges too.
    if (m_stretch || (m_proportional && (w > cw || h > ch))) {
        if (m_proportional && w > 0 && h > 0) {
            const double aspect = static_cast<double>(w) / h;
            // The longer side is fitted first, and the other side takes over if the result still
            // overflows. A 200x150 picture in a 100x50 control first becomes 100x75, then 66x50.
            if (w > h) {
                w = cw;
                h = static_cast<int>(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = static_cast<int>(ch * aspect);
                }
            } else {
                h = ch;
                w = static_cast<int>(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = static_cast<int>(cw / aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    QRect rect(0, 0, w, h);
    // Integer division truncates toward zero, so a larger picture shifts left and up by
    // half its excess rounded toward zero.
    if (m_center)
        rect.translate((cw - w) / 2, (ch - h) / 2);
    return rect;
}

// Needs a picture to be set, which paintEvent checks. A movie with no current image yet falls back
// to the still picture.
const QPixmap& TImage::drawable()
{
    if (!m_frameValid) {
        const QImage frame = m_picture->movie ? m_picture->movie->currentImage() : m_picture->image;
        m_frame = QPixmap::fromImage(prepared(frame.isNull() ? m_picture->image : frame, m_picture->transparency(),
            m_transparent ? TransparentAsked::Yes : TransparentAsked::No));
        m_scaled = QPixmap();
        m_frameValid = true;
    }
    return m_frame;
}

void TImage::paintEvent(QPaintEvent*)
{
    if (!m_picture || m_picture->image.isNull())
        return;
    const QRect target = destinationRect();
    // Proportional rounding can leave nothing to draw: 1000x1 fitted into 100x100 gets a height of
    // 0.
    if (target.isEmpty())
        return;
    // Must come before the m_scaled check below, since it empties m_scaled when the frame has
    // changed.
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

void TImage::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TImage::resizeEvent(QResizeEvent*)
{
    m_scaled = QPixmap();
}

}
