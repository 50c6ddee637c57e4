#include "MenuSource.h"

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "InputFile.h"
#include "package/NativeFile.h"

#include <cstdio>
#include <filesystem>

namespace autorun::pack {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t NameCapacity = 128;

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

char32_t codePointAt(std::string_view text, size_t offset)
{
    const auto lead = static_cast<unsigned char>(text[offset]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length && offset + i < text.size(); ++i)
        value = value << 6 | (static_cast<unsigned char>(text[offset + i]) & 0x3F);
    return value;
}

// A name from the command line, as menu text: converted like a menu file's text.
std::string entryNameOf(std::string_view name, std::string_view argument)
{
    if (name.empty())
        raise("menu \"%s\": the menu name is empty", { argument });
    std::string converted(name);
    if (isValidUtf8(name)) {
        auto ansi = utf8ToCp1251(name);
        if (!ansi)
            raise("menu name \"%s\" holds a character that Windows-1251 cannot hold", { name });
        converted = std::move(*ansi);
    }
    if (converted.size() > NameCapacity)
        raise("menu name \"%s\" is longer than 128 characters", { name });
    return converted;
}

}

std::string menuTextOf(std::string_view text, std::string_view fileName)
{
    if (!isValidUtf8(text))
        return std::string(text);
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    size_t failedAt = 0;
    if (auto ansi = utf8ToCp1251(text, &failedAt))
        return std::move(*ansi);

    size_t line = 1;
    size_t columnStart = 0;
    for (size_t i = 0; i < failedAt; ++i) {
        if (text[i] == '\n') {
            ++line;
            columnStart = i + 1;
        }
    }
    size_t column = 1;
    for (size_t i = columnStart; i < failedAt; ++i)
        column += !isContinuationByte(text[i]);
    char codePoint[16];
    std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(codePointAt(text, failedAt)));
    raise("%s:%s:%s: the character %s cannot be written in Windows-1251 (--raw packs the bytes unchanged)",
        { fileName, std::to_string(line), std::to_string(column), codePoint });
}

MenuArgument splitMenuArgument(std::string_view argument)
{
    const size_t equals = argument.find('=');
    MenuArgument parts;
    parts.file = std::string(equals == std::string_view::npos ? argument : argument.substr(equals + 1));
    parts.name = equals == std::string_view::npos ? filesystemPath(parts.file).stem().string()
                                                  : std::string(argument.substr(0, equals));
    return parts;
}

MenuEntry readMenu(std::string_view argument, Conversion conversion)
{
    const MenuArgument parts = splitMenuArgument(argument);
    const std::string& file = parts.file;
    if (file.empty())
        raise("menu \"%s\": no file given", { argument });

    MenuEntry entry;
    entry.file = file;
    entry.name = entryNameOf(parts.name, argument);
    std::error_code error;
    if (std::filesystem::is_directory(filesystemPath(file), error))
        raise("Cannot open file \"%s\". %s", { file, "Is a directory" });
    const std::string bytes = readInputFile(file);
    entry.text = conversion == Conversion::Raw ? bytes : menuTextOf(bytes, file);
    return entry;
}

}
