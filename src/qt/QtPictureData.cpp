/*
 * Turns a decoded picture into images ready to paint and plays its animation while something shows
 * it. The load functions wrap the decoded picture in a shared object; drawable then takes the
 * current frame through the picture's transparency rule and a format conversion, and keeps the
 * result. The kept images and the count of showers are mutable, so const calls from several images
 * work on the same state.
 */
#include "qt/QtPictureData.h"

#include "qt/QtToolkit.h"

#include "pictures/IsolatedDecode.h"

#include <QMovie>

namespace autorun {

namespace {

// The bottom-left pixel's colour becomes see-through, as bitmaps are drawn transparently.
QImage withBottomLeftKey(const QImage& source)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull() || image.height() == 0 || image.width() == 0)
        return image;
    // QImage counts rows from the top, so the last row is the bottom one. Forcing alpha to 0xFF
    // here and in the comparison matches by colour alone: 0x00FF00FF and 0xFFFF00FF are the same
    // key.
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

// In a format the painter draws as it is, not converted at each paint.
QImage forPainting(const QImage& image)
{
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

}

uint64_t QtPictureData::pixelBytes() const
{
    const uint64_t still = PictureData::pixelBytes();
    const QMovie* movie = m_picture.movie.get();
    if (!movie)
        return still;
    // A movie reports 0 frames when its format cannot tell the count, hence the floor of 1. A
    // still of 20,000 bytes with 10 cached frames comes to 220,000.
    const uint64_t frames = movie->cacheMode() == QMovie::CacheAll ? static_cast<uint64_t>(std::max(movie->frameCount(), 1)) : 1;
    return still + frames * still;
}

QImage QtPictureData::drawable(bool transparent) const
{
    QMovie* movie = m_picture.movie.get();
    // -1: the still image (no animation, or one that has not shown a frame yet).
    const int frame = movie ? movie->currentFrameNumber() : -1;
    Drawn& drawn = m_drawn[transparent ? 1 : 0];
    // A fresh slot holds frame -2, which equals neither the still's -1 nor a real frame number, so
    // the first call builds the image.
    if (drawn.frame == frame && !drawn.image.isNull())
        return drawn.image;
    QImage shown = frame >= 0 ? movie->currentImage() : QImage();
    if (shown.isNull())
        shown = m_picture.image;
    drawn.image = forPainting(prepared(shown, m_picture.transparency(), transparent));
    drawn.frame = frame;
    return drawn.image;
}

void QtPictureData::startShowing() const
{
    // The count moves from 0 to 1 on the first start, which alone plays the movie. Stops must pair
    // with starts: an extra one would leave -1, and the next start would not play.
    if (m_picture.movie && m_showing++ == 0)
        m_picture.movie->start();
}

void QtPictureData::stopShowing() const
{
    if (m_picture.movie && --m_showing == 0)
        m_picture.movie->stop();
}

std::shared_ptr<const PictureData> QtToolkit::loadPicture(std::string_view menuPath)
{
    return std::make_shared<QtPictureData>(autorun::loadPicture(menuPath));
}

std::shared_ptr<const PictureData> QtToolkit::loadPictureIfExists(std::string_view menuPath)
{
    std::optional<Picture> loaded = autorun::loadPictureIfExists(menuPath);
    if (!loaded)
        return nullptr;
    return std::make_shared<QtPictureData>(*std::move(loaded));
}

void QtToolkit::setIsolatedDecodeAllowance(std::optional<std::chrono::milliseconds> allowance)
{
    autorun::setIsolatedDecodeAllowance(allowance);
}

}
