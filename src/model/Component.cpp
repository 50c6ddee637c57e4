#include "model/Component.h"

#include "model/ComponentRegistry.h"

namespace autorun {

Component::~Component()
{
    if (m_registry)
        m_registry->remove(*this);
}

std::string Component::readOut(size_t) const { return {}; }
bool Component::assign(std::string_view, std::string_view) { return false; }
bool Component::callMethod(std::string_view, ObjectMethodContext&) { return false; }

void Component::rename(std::string_view name)
{
    // A component already taken out of the name space can no longer be addressed by name.
    if (m_registry)
        m_registry->setName(*this, name);
}

}
