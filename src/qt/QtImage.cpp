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

const QtPictureData* dataOf(const PictureData* picture) { return picture ? &QtPictureData::dataOf(*picture) : nullptr; }

}

TControl& QtImage::describedControl() const { return m_image; }

QtImage::QtImage(QWidget* window, TImage& image) : QtControl(window), m_image(image)
{
    // Qt does not fill the widget first, so what lies beneath shows through see-through pixels.
    setAttribute(Qt::WA_NoSystemBackground);
}

QtImage::~QtImage()
{
    if (const QtPictureData* playing = dataOf(m_playing.get())) {
        if (QMovie* movie = playing->picture().movie.get())
            movie->disconnect(this);
        playing->stopShowing();
    }
}

void QtImage::pictureChanged()
{
    if (m_image.picture() != m_playing)
        playNewPicture();
    m_scaled = QImage();
    update();
}

// The images that show one picture share its animation: it plays while one of them does.
void QtImage::playNewPicture()
{
    if (const QtPictureData* old = dataOf(m_playing.get())) {
        if (QMovie* movie = old->picture().movie.get())
            movie->disconnect(this);
        old->stopShowing();
    }
    m_playing = m_image.picture();
    if (const QtPictureData* now = dataOf(m_playing.get())) {
        if (QMovie* movie = now->picture().movie.get())
            connect(movie, &QMovie::frameChanged, this, [this] { update(); });
        now->startShowing();
    }
}

void QtImage::paintEvent(QPaintEvent*)
{
    if (!m_image.hasPicture() || QtPictureData::of(*m_image.picture()).image.isNull())
        return;
    const Rect destination = m_image.destinationRect();
    const QRect target(destination.x, destination.y, destination.width, destination.height);
    if (target.isEmpty())
        return;
    const QImage frame = QtPictureData::dataOf(*m_image.picture()).drawable(m_image.transparent());
    QPainter painter(this);
    if (target.size() == frame.size()) {
        painter.drawImage(target.topLeft(), frame);
        return;
    }
    if (m_scaled.size() != target.size() || m_scaledFrom != frame.cacheKey()) {
        m_scaled = frame.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        m_scaledFrom = frame.cacheKey();
    }
    painter.drawImage(target.topLeft(), m_scaled);
}

void QtImage::mousePressEvent(QMouseEvent*) { m_image.mouseDown(); }

// Accepting the event keeps Qt from passing the move on to the parent widget.
void QtImage::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

std::unique_ptr<ImagePeer> QtToolkit::createImage(WindowPeer& window, TImage& image)
{
    return std::make_unique<QtImage>(&windowOf(window), image);
}

}
