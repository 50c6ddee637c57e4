#pragma once

#include "pictures/Picture.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace autorun {

// The image control of picture objects: shows one picture, placed by the AutoSize, Center,
// Stretch and Proportional rules, with the picture's transparent parts see-through when
// Transparent is on. Like a graphic control it paints no background of its own.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    ~TImage() override;

    // With AutoSize on the control takes the picture's size now and whenever a picture is set.
    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }
    void setTransparent(bool on);
    bool transparent() const { return m_transparent; }
    void setCenter(bool on);
    bool center() const { return m_center; }
    void setStretch(bool on);
    bool stretch() const { return m_stretch; }
    void setProportional(bool on);
    bool proportional() const { return m_proportional; }

    // Replaces the picture; an animated one starts playing.
    void setPicture(Picture picture);
    // Loads through the picture loader (errors as loadPicture); the picture is replaced only
    // when the file was decoded.
    void loadFromFile(std::string_view menuPath);
    const std::optional<Picture>& picture() const { return m_picture; }
    bool hasPicture() const { return m_picture.has_value(); }

    // Where the picture lands in the client area (empty without a picture).
    QRect destinationRect() const;

signals:
    // Any mouse button pressed on the control.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pictureChanged();
    void frameChanged();
    void fitToPicture();
    QSize pictureSize() const;
    const QPixmap& drawable();

    std::optional<Picture> m_picture;
    // The frame as it is drawn (transparency applied), and its copy scaled to the
    // destination, both made when first painted and kept until something changes them.
    QPixmap m_frame;
    QPixmap m_scaled;
    bool m_frameValid { false };
    bool m_autoSize { false };
    bool m_transparent { false };
    bool m_center { false };
    bool m_stretch { false };
    bool m_proportional { false };
};

}
