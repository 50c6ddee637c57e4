#pragma once

#include "model/ComponentKind.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace autorun {

class ComponentRegistry;
class ObjectMethodContext;

// What every component of the main window is: a name in the window's name space, a tag (the
// section number of a menu object) and a kind. The registry owns the components.
class Component {
public:
    explicit Component(ComponentKind kind) : m_kind(kind) { }
    virtual ~Component();

    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    ComponentKind kind() const { return m_kind; }
    const std::string& name() const { return m_name; }
    int32_t tag() const { return m_tag; }
    void setTag(int32_t tag) { m_tag = tag; }
    bool isAuxiliary() const { return m_auxiliary; }
    void setAuxiliary(bool auxiliary) { m_auxiliary = auxiliary; }

    // The read-outs of the kind, in the kind's order; empty for kinds that have none.
    virtual std::span<const std::string_view> readOutSuffixes() const { return {}; }
    virtual std::string readOut(size_t suffixIndex) const;
    // Assigns the kind's property of that suffix ("caption" for "button_1.caption"); false
    // when the kind has no such property to assign. Raises the value's conversion error
    // before anything changes.
    virtual bool assign(std::string_view suffix, std::string_view value);
    // Performs the kind's method of that name (lower case); false when the kind has none.
    virtual bool callMethod(std::string_view method, ObjectMethodContext& context);

    // A new name in the window's name space; raises the name space's errors.
    void rename(std::string_view name);

    // Takes the component out of use at once (hidden, stopped); deletion comes later.
    virtual void retire() { }

    // The component's own event is being handled: it must not be deleted under it.
    void enterEvent() { ++m_eventDepth; }
    // Returns true when a deletion was asked for meanwhile and may happen now.
    bool leaveEvent() { return --m_eventDepth == 0 && m_deleteWhenIdle; }

private:
    friend class ComponentRegistry;

    ComponentKind m_kind;
    std::string m_name;
    int32_t m_tag { 0 };
    bool m_auxiliary { false };
    int m_eventDepth { 0 };
    bool m_deleteWhenIdle { false };
    ComponentRegistry* m_registry { nullptr };
};

}
