#include "ini/ObjectSections.h"

#include "core/Cp1251.h"
#include "ini/TVirtualIniFile.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace autorun {

namespace {

constexpr std::string_view Prefix = "obj_";
constexpr size_t MostDigits = 10; // 2147483647

// K when the name is "obj_" and K in decimal as the visit spells it: no sign, no leading zero.
std::optional<int64_t> objectNumberOf(std::string_view name)
{
    if (name.size() <= Prefix.size() || !equalsIgnoreCaseAnsi(name.substr(0, Prefix.size()), Prefix))
        return std::nullopt;
    const std::string_view digits = name.substr(Prefix.size());
    if (digits.size() > MostDigits || digits.front() == '0')
        return std::nullopt;
    int64_t number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

}

std::vector<int32_t> objectSectionNumbers(const TVirtualIniFile& menu, int32_t objectCount)
{
    std::vector<int32_t> numbers;
    const auto& sections = menu.sections();
    for (int i = 0; i < sections.count(); ++i) {
        if (const auto number = objectNumberOf(sections.line(i)); number && *number <= objectCount)
            numbers.push_back(static_cast<int32_t>(*number));
    }
    // Names that differ only in case are one section to the store.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

}
