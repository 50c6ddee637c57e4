#pragma once

#include "model/AssignedValue.h"
#include "model/Cursors.h"
#include "model/MenuText.h"
#include "model/MethodTable.h"
#include "model/ObjectMethodContext.h"
#include "model/PropertyTable.h"

#include <string>
#include <string_view>

namespace autorun {

// The rows of the kinds that show a caption (labels and buttons): the caption, its word
// wrap ("bigtext"), and the methods that set it or the pointing hand.
namespace rows {

template<class T>
constexpr Property<T> caption()
{
    return { ".caption", [](const T& c) { return c.caption(); }, [](T& c, std::string_view v) { c.setCaption(std::string(v)); } };
}

template<class T>
constexpr Property<T> bigText()
{
    return { ".bigtext", [](const T& c) { return menuBoolean(c.wordWrap()); },
        [](T& c, std::string_view v) { c.setWordWrap(assignedBoolean(v)); } };
}

}

namespace captionMethods {

template<class T>
constexpr Method<T> clear() { return { "clear", [](T& c, ObjectMethodContext&) { c.setCaption({}); } }; }

template<class T>
constexpr Method<T> setTime()
{
    return { "set.time", [](T& c, ObjectMethodContext& context) { c.setCaption(context.currentTime()); } };
}

template<class T>
constexpr Method<T> setDate()
{
    return { "set.date", [](T& c, ObjectMethodContext& context) { c.setCaption(context.currentDate()); } };
}

template<class T>
constexpr Method<T> cursorHand() { return { "cursor.hand", [](T& c, ObjectMethodContext&) { c.setCursorNumber(crHandPoint); } }; }

}

}
