#include "qt/QtGlyph.h"

#include "pictures/Picture.h"
#include "qt/QtToolkit.h"

namespace autorun {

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
