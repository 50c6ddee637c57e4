#pragma once

#include "model/KindTables.h"
#include "model/TControl.h"
#include "toolkit/Geometry.h"
#include "toolkit/ImagePeer.h"
#include "toolkit/PictureData.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace autorun {

// A picture object: shows one picture, placed by the AutoSize, Center, Stretch and
// Proportional rules, its transparent parts see-through while Transparent is on. Like a
// graphic control it paints no background of its own.
class TImage : public TabledKind<TImage, TControl> {
public:
    explicit TImage(const ControlSite& site);

    static const KindTables<TImage>& tables();


    // With AutoSize on the control takes the picture's size now and whenever a picture is
    // set; switching it on again fits the control anew.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);
    bool center() const { return m_center; }
    void setCenter(bool on);
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);
    bool proportional() const { return m_proportional; }
    void setProportional(bool on);

    // Replaces the picture; an animated one starts playing.
    void setPicture(std::shared_ptr<const PictureData> picture);
    // Loads through the toolkit's picture loader (its errors); the picture is replaced only
    // when the file was decoded.
    void loadFromFile(std::string_view menuPath);
    const std::shared_ptr<const PictureData>& picture() const { return m_picture; }
    // What a screen reader names the picture by (the menu's "alt").
    const std::string& altText() const { return m_altText; }
    void setAltText(std::string text) { m_altText = std::move(text); }
    bool hasPicture() const { return m_picture != nullptr; }

    // Where the picture lands in the control's client area (empty without a picture).
    Rect destinationRect() const;

    // The mouse-button-pressed handler (karMouseDown); the peer reports every button.
    void setOnMouseDown(std::function<void(TImage&)> handler) { m_onMouseDown = std::move(handler); }
    void mouseDown();

private:
    ImagePeer& imagePeer() const { return static_cast<ImagePeer&>(peer()); }
    void fitToPicture();

    std::shared_ptr<const PictureData> m_picture;
    std::string m_altText;
    bool m_autoSize { false };
    bool m_transparent { false };
    bool m_center { false };
    bool m_stretch { false };
    bool m_proportional { false };
    std::function<void(TImage&)> m_onMouseDown;
};

}
