#pragma once

#include "toolkit/PictureData.h"

#include <QImage>
#include <QPixmap>

namespace autorun {

// A button's glyph: the still picture of its file, shared by the buttons that show it.
class QtGlyph final : public PictureData {
public:
    explicit QtGlyph(QImage image) : m_image(std::move(image)) { }

    const QImage& image() const { return m_image; }
    // The glyph as a button draws it, made once for all of them.
    const QPixmap& pixmap() const;
    Size size() const override { return { m_image.width(), m_image.height() }; }
    // Only the pixels are kept, so the glyph is written as a bitmap.
    std::string fileBytes() const override;

private:
    QImage m_image;
    mutable QPixmap m_pixmap;
};

}
