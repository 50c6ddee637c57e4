#pragma once

#include "toolkit/PictureData.h"

#include <QImage>

namespace autorun {

// A button's glyph: the still picture of its file.
class QtGlyph final : public PictureData {
public:
    explicit QtGlyph(QImage image) : m_image(std::move(image)) { }

    const QImage& image() const { return m_image; }
    Size size() const override { return { m_image.width(), m_image.height() }; }
    // Only the pixels are kept, so the glyph is written as a bitmap.
    std::string fileBytes() const override;

private:
    QImage m_image;
};

}
