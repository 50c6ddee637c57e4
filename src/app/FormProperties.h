#pragma once

#include <string_view>

namespace autorun {

class TForm1;

// The window's fourteen assignable properties ("form.x" ... "form.transparent"). Returns
// false when `name` is none of them; otherwise converts the value (raising its conversion
// or naming error before anything changes) and sets the property.
bool setFormProperty(TForm1& window, std::string_view name, std::string_view value);

}
