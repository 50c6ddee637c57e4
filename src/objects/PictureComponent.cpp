#include "objects/PictureComponent.h"

#include "objects/ControlMethods.h"
#include "objects/Cursors.h"
#include "objects/MenuText.h"
#include "objects/PropertySetters.h"
#include "objects/PropertyTable.h"

#include <QMouseEvent>

namespace autorun {

namespace {

using P = PictureComponent;

// An auto-sized image keeps its picture's size whatever width and height it is given.
void keepPictureSize(P& picture)
{
    if (picture.autoSize())
        picture.setAutoSize(true);
}

constexpr Property<P> pictureRows[] = {
    { ".x", [](const P& p) { return menuInteger(p.x()); }, setters::left<P> },
    { ".y", [](const P& p) { return menuInteger(p.y()); }, setters::top<P> },
    { ".w", [](const P& p) { return menuInteger(p.width()); },
        [](P& p, std::string_view v) { setters::width(p, v); keepPictureSize(p); } },
    { ".h", [](const P& p) { return menuInteger(p.height()); },
        [](P& p, std::string_view v) { setters::height(p, v); keepPictureSize(p); } },
    { ".group", [](const P& p) { return p.hint(); }, setters::hint<P> },
    { ".name", [](const P& p) { return p.name(); }, setters::name<P> },
    { ".transparent", [](const P& p) { return menuBoolean(p.transparent()); },
        [](P& p, std::string_view v) { p.setTransparent(assignedBoolean(v)); } },
    { ".center", [](const P& p) { return menuBoolean(p.center()); },
        [](P& p, std::string_view v) { p.setCenter(assignedBoolean(v)); } },
    { ".proportional", [](const P& p) { return menuBoolean(p.proportional()); },
        [](P& p, std::string_view v) { p.setProportional(assignedBoolean(v)); } },
    { ".autosize", [](const P& p) { return menuBoolean(p.autoSize()); },
        [](P& p, std::string_view v) { p.setAutoSize(assignedBoolean(v)); } },
    { ".stretch", [](const P& p) { return menuBoolean(p.stretch()); },
        [](P& p, std::string_view v) { p.setStretch(assignedBoolean(v)); } },
    { ".enabled", [](const P& p) { return menuBoolean(p.isEnabled()); }, setters::enabled<P> },
    { ".visible", [](const P& p) { return menuBoolean(!p.isHidden()); }, setters::visible<P> },
    // Assigned only. The name is used as written, so a relative one is taken from the
    // current directory, which a script's file command may have moved away from ProgramDir.
    { ".filename", nullptr, [](P& p, std::string_view v) { p.loadFromFile(v); } },
};
constexpr auto pictureProperties = makePropertyTable(pictureRows);

// Written in the format the picture holds, whatever ".bmp" says; a picture object that
// holds no picture has nothing to write and leaves any file of that name alone.
void savePictureToProgramDir(P& p, ObjectMethodContext& context)
{
    if (p.hasPicture())
        savePicture(*p.picture(), context.programDir() + p.name() + ".bmp");
}

constexpr Method<P> pictureMethods[] = {
    { "repaint", controlMethods::repaint<P> },
    { "refresh", controlMethods::repaint<P> },
    { "tofront", controlMethods::toFront<P> },
    { "toback", controlMethods::toBack<P> },
    { "show", controlMethods::show<P> },
    { "hide", controlMethods::hide<P> },
    // Out of sight by size; the picture stays loaded for ".w" and ".h" to bring it back.
    { "clear", [](P& p, ObjectMethodContext&) { p.resize(0, 0); keepPictureSize(p); } },
    { "jump", controlMethods::jump<P> },
    { "picture.save", savePictureToProgramDir },
};

}

PictureComponent::PictureComponent(QWidget* window) : TImage(window), Component(ComponentKind::Picture)
{
    setMouseTracking(true);
    connect(this, &TImage::mousePressed, this, [this] {
        if (onMouseDown)
            onMouseDown(*this);
    });
}

std::span<const std::string_view> PictureComponent::readOutSuffixes() const
{
    return pictureProperties.readOutSuffixes();
}

std::string PictureComponent::readOut(size_t suffixIndex) const { return pictureProperties.readOut(*this, suffixIndex); }

bool PictureComponent::assign(std::string_view suffix, std::string_view value)
{
    return pictureProperties.assign(*this, suffix, value);
}

bool PictureComponent::callMethod(std::string_view method, ObjectMethodContext& context)
{
    return autorun::callMethod(pictureMethods, *this, method, context);
}

void PictureComponent::setCursorNumber(int16_t number)
{
    m_cursor = number;
    applyCursor(*this, number);
}

// Over a picture the window's own mouse-move handler does not see the pointer.
void PictureComponent::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

}
