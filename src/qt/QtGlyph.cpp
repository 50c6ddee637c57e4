#include "qt/QtGlyph.h"

#include "pictures/Picture.h"
#include "qt/QtToolkit.h"

#include <QBitmap>

namespace autorun {

namespace {

// Glyphs without their own transparency take the colour of their lower-left pixel as
// see-through, as the platform's glyph bitmaps do.
QPixmap maskedPixmap(const QImage& image)
{
    if (image.isNull())
        return {};
    if (image.hasAlphaChannel())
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

void QtGlyph::save(std::string_view menuPath) const
{
    Picture picture;
    picture.image = m_image;
    picture.format = PictureFormat::Bitmap;
    savePicture(picture, menuPath);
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
