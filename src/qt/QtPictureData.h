#pragma once

#include "pictures/Picture.h"
#include "toolkit/PictureData.h"

#include <QImage>

namespace autorun {

// A picture as the Qt toolkit decoded it: the still image, the animation if any, and what
// saving it in its own format takes (Picture.h). Every image that shows it shares it, with
// what is drawn of it and its animation.
class QtPictureData final : public PictureData {
public:
    explicit QtPictureData(Picture picture) : m_picture(std::move(picture)) { }

    Size size() const override { return { m_picture.image.width(), m_picture.image.height() }; }
    // The still image and the frames the animation keeps (all of them, or the one it shows).
    uint64_t pixelBytes() const override;
    std::string fileBytes() const override { return pictureFileBytes(m_picture); }

    const Picture& picture() const { return m_picture; }
    // The Qt picture of a PictureData this toolkit made.
    static const Picture& of(const PictureData& data) { return static_cast<const QtPictureData&>(data).m_picture; }
    static const QtPictureData& dataOf(const PictureData& data) { return static_cast<const QtPictureData&>(data); }

    // The frame showing now as an image draws it, with the see-through pixels of the
    // picture's format when `transparent`: made once for all the images that show the
    // picture, and anew when the animation moves on. An image, not a pixmap: where no pixel
    // changes it shares the decoded one's memory, where a pixmap would copy it.
    QImage drawable(bool transparent) const;

    // An image starts or stops showing the picture; its animation plays while one does.
    void startShowing() const;
    void stopShowing() const;

private:
    struct Drawn {
        QImage image;
        int frame { -2 };
    };

    Picture m_picture;
    // What is drawn is made on demand, by whichever image paints first.
    mutable Drawn m_drawn[2];
    mutable int m_showing { 0 };
};

}
