#include "model/TImage.h"

#include "model/ChangedValue.h"
#include "model/CommonRows.h"
#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "model/ControlMethods.h"
#include "model/PictureLibrary.h"
#include "toolkit/Toolkit.h"

#include <vector>

namespace autorun {

namespace {

using P = TImage;

// An auto-sized picture keeps its picture's size whatever width and height it is given.
void keepPictureSize(P& picture)
{
    if (picture.autoSize())
        picture.setAutoSize(true);
}

template<void (P::*set)(bool)>
void setSwitch(P& p, std::string_view value)
{
    (p.*set)(assignedBoolean(value));
}

constexpr Property<P> pictureRows[] = {
    rows::x<P>(),
    rows::y<P>(),
    { ".w", rows::w<P>().get, [](P& p, std::string_view v) { rows::w<P>().set(p, v); keepPictureSize(p); } },
    { ".h", rows::h<P>().get, [](P& p, std::string_view v) { rows::h<P>().set(p, v); keepPictureSize(p); } },
    rows::group<P>(),
    rows::name<P>(),
    { ".transparent", [](const P& p) { return menuBoolean(p.transparent()); }, setSwitch<&P::setTransparent> },
    { ".center", [](const P& p) { return menuBoolean(p.center()); }, setSwitch<&P::setCenter> },
    { ".proportional", [](const P& p) { return menuBoolean(p.proportional()); }, setSwitch<&P::setProportional> },
    { ".autosize", [](const P& p) { return menuBoolean(p.autoSize()); }, setSwitch<&P::setAutoSize> },
    { ".stretch", [](const P& p) { return menuBoolean(p.stretch()); }, setSwitch<&P::setStretch> },
    rows::enabled<P>(),
    rows::visible<P>(),
    // Assigned only. The name is used as written, so a relative one is taken from the
    // current directory, which a script's file command may have moved away from ProgramDir.
    { ".filename", nullptr, [](P& p, std::string_view v) { p.loadFromFile(v); } },
};
constexpr auto pictureProperties = makePropertyTable(pictureRows);

// Written in the format the picture holds, whatever ".bmp" says; a picture object that
// holds no picture has nothing to write and leaves any file of that name alone.
void savePictureToProgramDir(P& p, ObjectMethodContext& context)
{
    if (!p.hasPicture())
        return;
    // Replaced only by a complete file: a full medium leaves the old one whole.
    const std::string path = context.programDir() + p.name() + ".bmp";
    replaceWholeFile(toNativePath(path), p.picture()->fileBytes(), path);
}

constexpr Method<P> pictureMethods[] = {
    controlMethods::repaint<P>("repaint"),
    controlMethods::repaint<P>("refresh"),
    controlMethods::toFront<P>(),
    controlMethods::toBack<P>(),
    controlMethods::show<P>(),
    controlMethods::hide<P>(),
    // Out of sight by size; the picture stays loaded for ".w" and ".h" to bring it back.
    { "clear", [](P& p, ObjectMethodContext&) { p.resize(0, 0); keepPictureSize(p); } },
    controlMethods::jump<P>(),
    { "picture.save", savePictureToProgramDir },
};

}

TImage::TImage(const ControlSite& site) : TabledKind(ComponentKind::Picture, site)
{
    attachPeer(site.toolkit.createImage(site.window, *this));
}

const KindTables<TImage>& TImage::tables()
{
    static const KindTables<TImage> bound = bindTables<pictureProperties, pictureMethods>();
    return bound;
}

void TImage::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToPicture();
}

void TImage::setTransparent(bool on)
{
    if (assignChanged(m_transparent, on))
        imagePeer().pictureChanged();
}

void TImage::setCenter(bool on) { if (assignChanged(m_center, on)) update(); }
void TImage::setStretch(bool on) { if (assignChanged(m_stretch, on)) update(); }
void TImage::setProportional(bool on) { if (assignChanged(m_proportional, on)) update(); }

void TImage::setPicture(std::shared_ptr<const PictureData> picture)
{
    m_picture = std::move(picture);
    fitToPicture();
    imagePeer().pictureChanged();
}

void TImage::loadFromFile(std::string_view menuPath) { setPicture(site().pictures.load(menuPath, m_picture.get())); }

void TImage::fitToPicture()
{
    if (m_autoSize && m_picture) {
        const Size size = m_picture->size();
        resize(size.width, size.height);
    }
}

Rect TImage::destinationRect() const
{
    if (!m_picture)
        return {};
    const Size own = m_picture->size();
    int w = own.width;
    int h = own.height;
    const int cw = width();
    const int ch = height();
    if (m_stretch || (m_proportional && (w > cw || h > ch))) {
        if (m_proportional && w > 0 && h > 0) {
            const double aspect = static_cast<double>(w) / h;
            if (w > h) {
                w = cw;
                h = static_cast<int>(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = static_cast<int>(ch * aspect);
                }
            } else {
                h = ch;
                w = static_cast<int>(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = static_cast<int>(cw / aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    // Integer division truncates toward zero, so a larger picture shifts left and up by
    // half its excess rounded toward zero.
    if (m_center)
        return { (cw - w) / 2, (ch - h) / 2, w, h };
    return { 0, 0, w, h };
}

void TImage::mouseDown()
{
    if (m_onMouseDown)
        m_onMouseDown(*this);
}

}
