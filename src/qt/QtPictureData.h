#pragma once

#include "pictures/Picture.h"
#include "toolkit/PictureData.h"

namespace autorun {

// A picture as the Qt toolkit decoded it: the still image, the animation if any, and the
// file's bytes for saving it in its own format.
class QtPictureData final : public PictureData {
public:
    explicit QtPictureData(Picture picture) : m_picture(std::move(picture)) { }

    Size size() const override { return { m_picture.image.width(), m_picture.image.height() }; }
    std::string fileBytes() const override { return pictureFileBytes(m_picture); }

    const Picture& picture() const { return m_picture; }
    // The Qt picture of a PictureData this toolkit made.
    static const Picture& of(const PictureData& data) { return static_cast<const QtPictureData&>(data).m_picture; }

private:
    Picture m_picture;
};

}
