#include "qt/QtText.h"

#include "core/CodePages.h"
#include "core/Cp1251.h"

#include <array>

namespace autorun {

namespace {

// Built again only when the menu's code page is another than the one it was built for (the
// start sets the page once).
const std::array<char16_t, 256>& unicodeTable()
{
    static const AnsiCodePage* builtFor = nullptr;
    static std::array<char16_t, 256> table {};
    if (builtFor != &menuCodePage()) {
        for (int byte = 0; byte < 256; ++byte)
            table[byte] = static_cast<char16_t>(unicodeOf1251(static_cast<unsigned char>(byte)));
        builtFor = &menuCodePage();
    }
    return table;
}

}

QString toQString(std::string_view menuText)
{
    const auto& table = unicodeTable();
    QString result(static_cast<qsizetype>(menuText.size()), Qt::Uninitialized);
    QChar* out = result.data();
    // The string starts uninitialized, so this loop must write each position. The cast keeps bytes
    // from 0x80 up from becoming negative indexes: 0xC0 is 192, not -64.
    for (const char c : menuText)
        *out++ = QChar(table[static_cast<unsigned char>(c)]);
    return result;
}

std::string fromQString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const std::string_view view(utf8.constData(), static_cast<size_t>(utf8.size()));
    if (auto bytes = utf8ToCp1251(view))
        return *std::move(bytes);
    // A character outside the code page: keep what can be kept, as the platform's "?" would.
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    // This walks UTF-16 units, so a character stored as a surrogate pair is converted as two
    // separate halves.
    for (const QChar ch : text) {
        const QByteArray one = QString(ch).toUtf8();
        auto converted = utf8ToCp1251(std::string_view(one.constData(), static_cast<size_t>(one.size())));
        result += converted ? *converted : std::string("?");
    }
    return result;
}

}
