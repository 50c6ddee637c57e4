#include "rtf/AnsiText.h"

#include "core/CodePages.h"
#include "core/Cp1251.h"

#include <algorithm>
#include <array>

namespace autorun {

namespace {

// Unicode to the menu's code page for the upper half of the page, indexed by UTF-16 unit via
// a sorted table, built again only when the page is another than the one it was built for.
struct ReverseTable {
    std::array<std::pair<char16_t, unsigned char>, 128> entries {};
    const AnsiCodePage* builtFor { nullptr };
};

const ReverseTable& reverseTable()
{
    static ReverseTable table;
    if (table.builtFor != &menuCodePage()) {
        for (int byte = 0x80; byte < 0x100; ++byte)
            table.entries[static_cast<size_t>(byte - 0x80)] = { static_cast<char16_t>(unicodeOf1251(static_cast<unsigned char>(byte))), static_cast<unsigned char>(byte) };
        std::sort(table.entries.begin(), table.entries.end());
        table.builtFor = &menuCodePage();
    }
    return table;
}

}

QString fromAnsi(std::string_view text)
{
    QString result;
    result.resize(static_cast<qsizetype>(text.size()));
    QChar* out = result.data();
    for (const char byte : text)
        *out++ = QChar(static_cast<char16_t>(unicodeOf1251(static_cast<unsigned char>(byte))));
    return result;
}

std::optional<char> ansiByteOf(QChar ch)
{
    const char16_t unit = ch.unicode();
    if (unit < 0x80)
        return static_cast<char>(unit);
    // U+FFFD marks an undecodable character, so it has no byte even if the table holds an entry
    // for it.
    if (unit == 0xFFFD)
        return std::nullopt;
    const auto& entries = reverseTable().entries;
    // Byte 0 sorts below the stored bytes, which start at 0x80, so the search lands on the unit's
    // first entry.
    const auto found = std::lower_bound(entries.begin(), entries.end(), std::pair<char16_t, unsigned char> { unit, 0 });
    if (found != entries.end() && found->first == unit)
        return static_cast<char>(found->second);
    return std::nullopt;
}

std::string toAnsi(QStringView text, char replacement)
{
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    for (const QChar ch : text)
        result.push_back(ansiByteOf(ch).value_or(replacement));
    return result;
}

}
