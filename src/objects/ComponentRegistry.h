#pragma once

#include "objects/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace autorun {

// The main window's name space: its components in creation order (which Qt's child list does
// not keep: raising a control reorders it) and the lookup by name ignoring ASCII case.
class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ~ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Appends a new, unnamed component.
    void add(Component& component);
    // Raises "''%s'' is not a valid component name" when the name is neither empty nor an
    // identifier, and "A component named %s already exists" when another component bears it.
    void setName(Component& component, std::string_view name);

    // The component of that name ignoring ASCII case; null for none and for an empty name.
    Component* find(std::string_view name) const;
    // The component of that name when it is a menu object of `kind` (auxiliary components
    // are never reused as objects).
    Component* findReusable(std::string_view name, ComponentKind kind) const;

    // Takes the component out of the name space and the order at once, hides or stops it and
    // deletes it once no event of its own is running.
    void destroyLater(Component& component);

    const std::vector<Component*>& components() const { return m_components; }
    size_t count() const { return m_components.size(); }
    Component& at(size_t index) const { return *m_components[index]; }
    // Changes whenever a component is added, removed or renamed.
    uint64_t generation() const { return m_generation; }

    static bool isValidIdentifier(std::string_view name);

private:
    friend class Component;
    void remove(Component& component);
    static std::string key(std::string_view name);

    std::vector<Component*> m_components;
    std::unordered_map<std::string, Component*> m_byName;
    uint64_t m_generation { 0 };
};

// Marks a component's own event as running for the lifetime of the scope, so a script that
// destroys the component (a menu switch giving its name to a button) defers the deletion.
class ComponentEventScope {
public:
    explicit ComponentEventScope(Component& component);
    ~ComponentEventScope();
    ComponentEventScope(const ComponentEventScope&) = delete;
    ComponentEventScope& operator=(const ComponentEventScope&) = delete;

private:
    Component& m_component;
};

}
