#pragma once

#include "model/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace autorun {

// The main window's name space and the owner of its components: the components in creation
// order and the lookup by name ignoring ASCII case.
class ComponentRegistry {
public:
    // Runs a task from the event loop, after the event being handled.
    using Poster = std::function<void(std::function<void()>)>;

    explicit ComponentRegistry(Poster postLater);
    ~ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Appends a new, unnamed component and keeps it.
    template<class T>
    T& add(std::unique_ptr<T> component)
    {
        T& added = *component;
        adopt(std::move(component));
        return added;
    }
    // Raises "''%s'' is not a valid component name" when the name is neither empty nor an
    // identifier, and "A component named %s already exists" when another component bears it.
    void setName(Component& component, std::string_view name);

    // The component of that name ignoring ASCII case; null for none and for an empty name.
    Component* find(std::string_view name) const;
    // The component of that name when it is a menu object of `kind` (auxiliary components
    // are never reused as objects).
    Component* findReusable(std::string_view name, ComponentKind kind) const;

    // Takes the component out of the name space and the order at once, hides or stops it and
    // deletes it from the event loop once no event of its own is running.
    void destroyLater(Component& component);
    // Ends a component's own event (see ComponentEventScope).
    void leaveEvent(Component& component);

    const std::vector<Component*>& components() const { return m_components; }
    size_t count() const { return m_components.size(); }
    Component& at(size_t index) const { return *m_components[index]; }
    // Changes whenever a component is added, removed or renamed.
    uint64_t generation() const { return m_generation; }

    static bool isValidIdentifier(std::string_view name);

private:
    friend class Component;
    void adopt(std::unique_ptr<Component> component);
    void remove(Component& component);
    void deleteLater(Component& component);
    static std::string key(std::string_view name);

    Poster m_postLater;
    std::vector<Component*> m_components;
    std::unordered_map<std::string, Component*> m_byName;
    std::unordered_map<Component*, std::unique_ptr<Component>> m_owned;
    // Out of use and waiting for the event loop to delete them.
    std::vector<std::unique_ptr<Component>> m_retired;
    uint64_t m_generation { 0 };
    // What a posted deletion holds: it finds nothing once the registry is gone.
    std::shared_ptr<ComponentRegistry*> m_self { std::make_shared<ComponentRegistry*>(this) };
};

// Marks a component's own event as running for the lifetime of the scope, so a script that
// destroys the component (a menu switch giving its name to a button) defers the deletion.
class ComponentEventScope {
public:
    ComponentEventScope(ComponentRegistry& registry, Component& component);
    ~ComponentEventScope();
    ComponentEventScope(const ComponentEventScope&) = delete;
    ComponentEventScope& operator=(const ComponentEventScope&) = delete;

private:
    ComponentRegistry& m_registry;
    Component& m_component;
};

}
