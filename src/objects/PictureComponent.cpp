#include "objects/PictureComponent.h"

#include "objects/Cursors.h"
#include "objects/MenuText.h"
#include "objects/PropertyTable.h"

#include <QMouseEvent>

namespace autorun {

namespace {

constexpr Property<PictureComponent> pictureRows[] = {
    { ".x", [](const PictureComponent& p) { return menuInteger(p.x()); } },
    { ".y", [](const PictureComponent& p) { return menuInteger(p.y()); } },
    { ".w", [](const PictureComponent& p) { return menuInteger(p.width()); } },
    { ".h", [](const PictureComponent& p) { return menuInteger(p.height()); } },
    { ".group", [](const PictureComponent& p) { return p.hint(); } },
    { ".name", [](const PictureComponent& p) { return p.name(); } },
    { ".transparent", [](const PictureComponent& p) { return menuBoolean(p.transparent()); } },
    { ".center", [](const PictureComponent& p) { return menuBoolean(p.center()); } },
    { ".proportional", [](const PictureComponent& p) { return menuBoolean(p.proportional()); } },
    { ".autosize", [](const PictureComponent& p) { return menuBoolean(p.autoSize()); } },
    { ".stretch", [](const PictureComponent& p) { return menuBoolean(p.stretch()); } },
    { ".enabled", [](const PictureComponent& p) { return menuBoolean(p.isEnabled()); } },
    { ".visible", [](const PictureComponent& p) { return menuBoolean(!p.isHidden()); } },
};
constexpr auto pictureProperties = makePropertyTable(pictureRows);

}

PictureComponent::PictureComponent(QWidget* window) : TImage(window), Component(ComponentKind::Picture)
{
    setMouseTracking(true);
    connect(this, &TImage::mousePressed, this, [this] {
        if (onMouseDown)
            onMouseDown(*this);
    });
}

std::span<const std::string_view> PictureComponent::readOutSuffixes() const { return pictureProperties.suffixes; }

std::string PictureComponent::readOut(size_t suffixIndex) const
{
    return suffixIndex < pictureProperties.rows.size() ? pictureProperties.rows[suffixIndex].get(*this) : std::string();
}

void PictureComponent::setCursorNumber(int16_t number)
{
    m_cursor = number;
    applyCursor(*this, number);
}

// Over a picture the window's own mouse-move handler does not see the pointer.
void PictureComponent::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

}
