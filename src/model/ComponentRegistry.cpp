/*
 * Owns the window's components and keeps their creation order, their lookup by folded name and
 * their ownership in step. A component enters unnamed through adopt() and gets its name from
 * setName(). destroyLater() takes it out of the order and the names at once, while the object
 * itself moves from m_owned to m_retired only when no event of its own is running. A posted task
 * then empties m_retired, or deleteLater() does so directly when there is no poster.
 */
#include "model/ComponentRegistry.h"

#include "core/Exception.h"

#include <algorithm>

namespace autorun {

namespace {

bool isIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isIdentifierPart(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }

}

ComponentRegistry::ComponentRegistry(Poster postLater) : m_postLater(std::move(postLater)) { }

ComponentRegistry::~ComponentRegistry()
{
    // Every link back is cut before the first component is freed, so none can reach the
    // half-emptied registry through m_registry.
    for (Component* component : m_components)
        component->m_registry = nullptr;
    // The oldest first, as a window frees the controls made on it: a toolkit keeps a window's
    // controls in creation order and takes the first one out at no cost, while taking out
    // the last one searches all of them (100,000 labels would take seconds to close).
    for (Component* component : m_components)
        m_owned.erase(component);
    // Still holds components removed during their own event: they have left m_components but not
    // m_owned.
    m_owned.clear();
    m_retired.clear();
}

std::string ComponentRegistry::key(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

bool ComponentRegistry::isValidIdentifier(std::string_view name)
{
    if (name.empty() || !isIdentifierStart(name.front()))
        return false;
    // A single valid character passes, since the rest is empty; "_x1" passes and "1x" has already
    // failed above.
    return std::all_of(name.begin() + 1, name.end(), isIdentifierPart);
}

void ComponentRegistry::adopt(std::unique_ptr<Component> component)
{
    Component* added = component.get();
    added->m_registry = this;
    m_components.push_back(added);
    m_owned.emplace(added, std::move(component));
    ++m_generation;
}

void ComponentRegistry::setName(Component& component, std::string_view name)
{
    if (name == component.m_name)
        return;
    if (!name.empty()) {
        if (!isValidIdentifier(name))
            raise("''%s'' is not a valid component name", { name });
        // The lookup ignores case and may find the component itself, so "Play" can become "PLAY".
        // Both checks come before any change, so an error leaves the old name in force.
        if (Component* holder = find(name); holder && holder != &component)
            raise("A component named %s already exists", { name });
    }
    // The old key goes first: for "Play" to "PLAY" both keys are "play", and erasing afterwards
    // would drop the new entry.
    if (!component.m_name.empty())
        m_byName.erase(key(component.m_name));
    component.m_name = name;
    if (!component.m_name.empty())
        m_byName[key(component.m_name)] = &component;
    ++m_generation;
}

Component* ComponentRegistry::find(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    const auto found = m_byName.find(key(name));
    return found == m_byName.end() ? nullptr : found->second;
}

Component* ComponentRegistry::findReusable(std::string_view name, ComponentKind kind) const
{
    Component* found = find(name);
    return found && found->kind() == kind && !found->isAuxiliary() ? found : nullptr;
}

void ComponentRegistry::remove(Component& component)
{
    if (!component.m_name.empty()) {
        const auto found = m_byName.find(key(component.m_name));
        if (found != m_byName.end() && found->second == &component)
            m_byName.erase(found);
    }
    component.m_name.clear();
    std::erase(m_components, &component);
    component.m_registry = nullptr;
    ++m_generation;
}

void ComponentRegistry::destroyLater(Component& component)
{
    // Once handed to m_retired a component is no longer owned, so a repeated call ends here.
    if (!m_owned.contains(&component))
        return;
    remove(component);
    component.retire();
    if (component.m_eventDepth > 0)
        component.m_deleteWhenIdle = true;
    else
        deleteLater(component);
}

void ComponentRegistry::leaveEvent(Component& component)
{
    if (component.leaveEvent())
        deleteLater(component);
}

void ComponentRegistry::deleteLater(Component& component)
{
    component.m_deleteWhenIdle = false;
    if (const auto owned = m_owned.find(&component); owned != m_owned.end()) {
        m_retired.push_back(std::move(owned->second));
        m_owned.erase(owned);
    }
    // Without a poster the component is gone when this returns, and the caller's reference with
    // it.
    if (!m_postLater) {
        m_retired.clear();
        return;
    }
    // The first task to run frees everything retired so far; later ones may find the list empty.
    m_postLater([self = std::weak_ptr<ComponentRegistry*>(m_self)] {
        if (const auto registry = self.lock())
            (*registry)->m_retired.clear();
    });
}

ComponentEventScope::ComponentEventScope(ComponentRegistry& registry, Component& component)
    : m_registry(registry), m_component(component)
{
    m_component.enterEvent();
}

ComponentEventScope::~ComponentEventScope() { m_registry.leaveEvent(m_component); }

}
