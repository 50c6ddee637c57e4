#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace autorun {

class TForm1;

// The window's properties as scripts see them ("form.x" ... "form.transparent"), spelled in
// one table that both the read-outs and the assignments walk.

// The read-out of the property of that key ("form.caption"); nothing when the window has no
// such read-out.
std::optional<std::string> windowReadOut(const TForm1& window, std::string_view key);

// Returns false when `name` is no assignable property of the window; otherwise converts the
// value (raising its conversion or naming error before anything changes) and sets it.
bool setWindowProperty(TForm1& window, std::string_view name, std::string_view value);

// The names of the assignable properties, in the table's order.
std::span<const std::string_view> windowPropertyNames();

}
