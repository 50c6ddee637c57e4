#include "qt/QtGlyph.h"

#include "pictures/Picture.h"
#include "qt/QtToolkit.h"

#include <QBitmap>

namespace autorun {

namespace {

// Whether some pixel is not wholly opaque: a format with an alpha channel may still have
// none, which makes it a glyph without transparency of its own.
bool hasSeeThroughPixel(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return true;
        }
    }
    return false;
}

// Glyphs without their own transparency take the colour of their lower-left pixel as
// see-through, as the button pack's glyph bitmaps do.
QPixmap maskedPixmap(const QImage& image)
{
    if (image.isNull())
        return {};
    if (hasSeeThroughPixel(image))
        return QPixmap::fromImage(image);
    QPixmap pixmap = QPixmap::fromImage(image);
    const QRgb key = image.pixel(0, image.height() - 1);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
    return pixmap;
}

}

const QPixmap& QtGlyph::pixmap() const
{
    if (m_pixmap.isNull())
        m_pixmap = maskedPixmap(m_image);
    return m_pixmap;
}

std::string QtGlyph::fileBytes() const
{
    Picture picture;
    picture.image = m_image;
    picture.format = PictureFormat::Bitmap;
    return pictureFileBytes(picture);
}

std::optional<std::shared_ptr<const PictureData>> QtToolkit::loadGlyph(std::string_view menuPath)
{
    std::optional<QImage> image = autorun::loadGlyph(menuPath);
    if (!image)
        return std::nullopt;
    // A null image (an extension the glyphs do not know) is no glyph.
    if (image->isNull())
        return std::shared_ptr<const PictureData>();
    return std::make_shared<QtGlyph>(*std::move(image));
}

}
