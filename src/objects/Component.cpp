/*
 * Default behaviour of components: destruction leaves the registry, if there is one, and retiring
 * hides the widget.
 */
#include "objects/Component.h"

#include "objects/ComponentRegistry.h"

#include <QWidget>

namespace autorun {

Component::~Component()
{
    if (m_registry)
        m_registry->remove(*this);
}

std::string Component::readOut(size_t) const { return {}; }

void Component::retire()
{
    // Components without a widget have nothing to hide.
    if (QWidget* control = widget())
        control->hide();
}

}
