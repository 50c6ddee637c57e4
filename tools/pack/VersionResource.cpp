/*
 * Reads and rewrites the version texts of a Windows program held in memory. versionResourceOf
 * walks the headers, section table and resource directories to a ResourcePlace, and rootOf parses
 * the bytes there into a tree of Nodes. versionTextsOf lists the strings of that tree;
 * withVersionTexts changes them, serializes the tree and writes it back over the same bytes, so
 * the result must fit the old size.
 */
#include "VersionResource.h"

#include "AutorunInf.h"

#include "core/Exception.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace autorun::pack {

namespace {

// Reads a little-endian number of up to four bytes: 0B 02 gives 0x20B. Offsets come from the
// program itself, so each read is checked against the end.
uint32_t readUint(std::string_view bytes, size_t offset, size_t width)
{
    // Subtracting from the size, rather than adding to the offset, keeps a huge offset from
    // wrapping past the check.
    if (offset > bytes.size() || bytes.size() - offset < width)
        raise("autorun.exe: its headers run past its end");
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= uint32_t(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

// The caller must make sure that the bytes exist: unlike readUint, this checks no range. Bits
// above `width` bytes are dropped.
void writeUint(std::string& bytes, size_t offset, size_t width, uint32_t value)
{
    for (size_t i = 0; i < width; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void appendUint(std::string& bytes, size_t width, uint32_t value)
{
    bytes.append(width, '\0');
    writeUint(bytes, bytes.size() - width, width, value);
}

constexpr uint32_t ResourceTypeVersion = 16;
// Set in a directory entry's offset when it leads to another directory, clear when it leads to a
// data entry.
constexpr uint32_t SubdirectoryBit = 0x80000000u;

// Where the version resource's bytes lie in the file, and the size field that tells them.
struct ResourcePlace {
    size_t data { 0 };
    size_t size { 0 };
    // Kept so that withVersionTexts can store the new length without walking the directories
    // again.
    size_t sizeField { 0 };
};

// The file offset of the relative virtual address `rva`, through the section table.
size_t fileOffsetOf(std::string_view program, size_t sections, size_t count, uint32_t rva)
{
    for (size_t i = 0; i < count; ++i) {
        // Section headers follow one another, 40 bytes each.
        const size_t section = sections + 40 * i;
        const uint32_t address = readUint(program, section + 12, 4);
        const uint32_t rawSize = readUint(program, section + 16, 4);
        const uint32_t rawStart = readUint(program, section + 20, 4);
        // With a section at address 0x3000 stored from 0x1800, address 0x3010 lies at 0x1810 in
        // the file. Testing rva >= address first keeps the unsigned difference from wrapping.
        if (rva >= address && rva - address < rawSize)
            return rawStart + (rva - address);
    }
    raise("autorun.exe: a resource lies outside its sections");
}

// The first entry of a resource directory at `directory` (an offset into the resource
// section at `base`) whose id is `id`, or its first entry when `id` is empty.
uint32_t directoryEntry(std::string_view program, size_t base, size_t directory, std::optional<uint32_t> id)
{
    // Named entries come before numbered ones in the same array, so both counts together give its
    // length.
    const size_t named = readUint(program, base + directory + 12, 2);
    const size_t ids = readUint(program, base + directory + 14, 2);
    for (size_t i = 0; i < named + ids; ++i) {
        // The directory header takes 16 bytes and each entry 8: the name or id, then the offset of
        // what it leads to.
        const size_t entry = base + directory + 16 + 8 * i;
        if (!id || readUint(program, entry, 4) == *id)
            return readUint(program, entry + 4, 4);
    }
    raise("autorun.exe has no version resource; pack onto the autorun.exe of this build");
}

ResourcePlace versionResourceOf(std::string_view program)
{
    if (program.substr(0, 2) != "MZ")
        raise("the player is no Windows program; --product, --company and --version-info go with --windows");
    // The DOS header stores at 0x3C where the PE signature begins; the other header offsets below
    // are counted from there.
    const size_t pe = readUint(program, 0x3C, 4);
    if (program.substr(pe, 4) != std::string_view("PE\0\0", 4))
        raise("the player is no Windows program; --product, --company and --version-info go with --windows");
    const size_t sectionCount = readUint(program, pe + 6, 2);
    const size_t optional = pe + 24;
    const size_t sections = optional + readUint(program, pe + 20, 2);
    // 0x20B marks a 64-bit optional header, whose data directories start at 112 bytes; in a 32-bit
    // one they start at 96.
    const size_t directories = optional + (readUint(program, optional, 2) == 0x20B ? 112 : 96);
    // A data directory is 8 bytes, address then size, and the resource table has index 2, so its
    // address lies 16 bytes in.
    const uint32_t resourceRva = readUint(program, directories + 2 * 8, 4);
    if (resourceRva == 0)
        raise("autorun.exe has no resources; pack onto the autorun.exe of this build");
    const size_t base = fileOffsetOf(program, sections, sectionCount, resourceRva);

    // Type, name, language: three levels of directories down to the data entry.
    uint32_t offset = directoryEntry(program, base, 0, ResourceTypeVersion);
    // The type is found already; the first name and then the first language under it are taken,
    // whatever their ids.
    for (int level = 0; level < 2; ++level) {
        if (!(offset & SubdirectoryBit))
            raise("autorun.exe: its version resource is not where resources lie");
        offset = directoryEntry(program, base, offset & ~SubdirectoryBit, std::nullopt);
    }
    const size_t dataEntry = base + offset;
    // Directory offsets count from `base`, but the data entry holds a virtual address, which must
    // go through the section table again.
    const size_t data = fileOffsetOf(program, sections, sectionCount, readUint(program, dataEntry, 4));
    const size_t size = readUint(program, dataEntry + 4, 4);
    if (data > program.size() || program.size() - data < size)
        raise("autorun.exe: its version resource runs past its end");
    return { data, size, dataEntry + 4 };
}

// One node of the resource's tree: a key, a value (text in UTF-16 when `text`), children.
struct Node {
    std::u16string key;
    bool text { false };
    // The raw bytes as stored; for text they include the terminating zero unit when the stored
    // length counts it.
    std::string value;
    std::vector<Node> children;
};

// Rounds up to a multiple of four, where values and children begin: 30 gives 32, and 32 stays 32.
size_t aligned(size_t offset)
{
    return (offset + 3) & ~size_t(3);
}

// Reads the node at `start` and, by recursion, its children. `end` receives the node's end by its
// own length field, without the padding that follows, so the caller must align it to reach the
// next sibling.
Node parseNode(std::string_view bytes, size_t start, size_t& end)
{
    const size_t length = readUint(bytes, start, 2);
    const size_t valueLength = readUint(bytes, start + 2, 2);
    Node node;
    node.text = readUint(bytes, start + 4, 2) == 1;
    end = start + length;
    // The three 2-byte fields alone take 6 bytes. A length of zero would also keep the child loop
    // below on the same offset for ever.
    if (length < 6 || end > bytes.size())
        raise("autorun.exe: its version resource is damaged");
    size_t at = start + 6;
    while (at + 2 <= end && readUint(bytes, at, 2) != 0)
        node.key.push_back(static_cast<char16_t>(readUint(bytes, at, 2))), at += 2;
    // Steps over the key's terminating zero and the padding. For "ProductName" at offset 0 that is
    // 6 + 22 + 2 = 30, so the value begins at 32.
    at = aligned(at + 2);
    // Text lengths count UTF-16 units, others bytes. The value is cut at the node's end, and the
    // inner min keeps the subtraction from wrapping when alignment has moved `at` beyond it.
    const size_t valueBytes = std::min(end - std::min(end, at), node.text ? valueLength * 2 : valueLength);
    node.value = std::string(bytes.substr(std::min(at, end), valueBytes));
    at = aligned(at + valueBytes);
    while (at < end) {
        size_t childEnd = 0;
        node.children.push_back(parseNode(bytes, at, childEnd));
        at = aligned(childEnd);
    }
    return node;
}

// The reverse of parseNode. Offsets are aligned from the node's own start, which holds in the
// finished resource because each child is appended at a multiple of four.
std::string serialized(const Node& node)
{
    std::string bytes;
    appendUint(bytes, 2, 0); // the length, set below
    appendUint(bytes, 2, static_cast<uint32_t>(node.text ? node.value.size() / 2 : node.value.size()));
    appendUint(bytes, 2, node.text ? 1 : 0);
    for (const char16_t unit : node.key)
        appendUint(bytes, 2, unit);
    appendUint(bytes, 2, 0);
    bytes.resize(aligned(bytes.size()), '\0');
    bytes += node.value;
    for (const Node& child : node.children) {
        bytes.resize(aligned(bytes.size()), '\0');
        bytes += serialized(child);
    }
    // The length field has 16 bits, so a longer node could not record its size.
    if (bytes.size() > 0xFFFF)
        raise("the version information is too long");
    // The length covers the children but no padding after the node; the parent adds that before
    // the next child.
    writeUint(bytes, 0, 2, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

std::u16string keyOf(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

std::string utf8Of(std::string_view utf16)
{
    std::string text;
    for (size_t i = 0; i + 1 < utf16.size(); i += 2) {
        uint32_t point = readUint(utf16, i, 2);
        if (point == 0)
            break;
        // A surrogate pair makes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. The extra step skips its second half.
        if (point >= 0xD800 && point < 0xDC00 && i + 3 < utf16.size()) {
            point = 0x10000 + ((point - 0xD800) << 10) + (readUint(utf16, i + 2, 2) - 0xDC00);
            i += 2;
        }
        // The code point's size decides the number of UTF-8 bytes: 0x416 takes two, D0 96.
        if (point < 0x80) {
            text += static_cast<char>(point);
        } else if (point < 0x800) {
            text += static_cast<char>(0xC0 | point >> 6);
            text += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            text += static_cast<char>(0xE0 | point >> 12);
            text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | point >> 18);
            text += static_cast<char>(0x80 | (point >> 12 & 0x3F));
            text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    // The resource's texts are padded with spaces to reserve room, which is no part of the text.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The terminating zero belongs to the value, so "ab" makes 6 bytes and serialized records a length
// of 3 units.
std::string textValueOf(std::string_view utf8)
{
    return utf16leOf(utf8) + std::string(2, '\0');
}

// The strings of every string table of the resource (one per language).
std::vector<Node*> stringsOf(Node& root)
{
    // The pointers lead into `root`, which must outlive them and keep its child vectors unchanged;
    // setting a string's value through them is fine.
    std::vector<Node*> strings;
    for (Node& block : root.children) {
        if (block.key != keyOf("StringFileInfo"))
            continue;
        for (Node& table : block.children) {
            for (Node& string : table.children)
                strings.push_back(&string);
        }
    }
    return strings;
}

// "2.1.0" as the two 32-bit halves of a numeric version; nothing for any other text.
std::optional<std::pair<uint32_t, uint32_t>> numericVersion(std::string_view text)
{
    // Missing numbers stay zero: "2.1.0" gives 0x00020001 and 0.
    uint32_t parts[4] {};
    size_t count = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (count < 4) {
        const auto [next, error] = std::from_chars(at, end, parts[count]);
        // Each number must fit 16 bits, half of a 32-bit field. An empty part, as at the end of
        // "2.1.", fails here too.
        if (error != std::errc {} || parts[count] > 0xFFFF)
            return std::nullopt;
        ++count;
        at = next;
        if (at == end)
            return std::pair { parts[0] << 16 | parts[1], parts[2] << 16 | parts[3] };
        if (*at++ != '.')
            return std::nullopt;
    }
    // Four numbers were read and text still follows, as in "1.2.3.4.5".
    return std::nullopt;
}

constexpr size_t ProductVersionOffset = 16; // in VS_FIXEDFILEINFO: signature, version, file version

Node rootOf(std::string_view program, const ResourcePlace& place)
{
    size_t end = 0;
    Node root = parseNode(program.substr(place.data, place.size), 0, end);
    if (root.key != keyOf("VS_VERSION_INFO"))
        raise("autorun.exe: its version resource is damaged");
    return root;
}

}

std::vector<VersionText> versionTextsOf(std::string_view program)
{
    Node root = rootOf(program, versionResourceOf(program));
    std::vector<VersionText> texts;
    for (const Node* string : stringsOf(root))
        texts.push_back({ std::string(string->key.begin(), string->key.end()), utf8Of(string->value) });
    return texts;
}

std::string withVersionTexts(std::string program, const std::vector<VersionText>& texts)
{
    const ResourcePlace place = versionResourceOf(program);
    Node root = rootOf(program, place);
    // An unknown key is refused before any string changes, rather than being passed over in the
    // loop below.
    for (const VersionText& text : texts) {
        if (std::find(std::begin(VersionTextKeys), std::end(VersionTextKeys), text.first) == std::end(VersionTextKeys))
            raise("the version information has no key %s (the keys are CompanyName, FileDescription, ProductName, "
                  "ProductVersion and LegalCopyright)", { text.first });
    }
    for (Node* string : stringsOf(root)) {
        const std::string key(string->key.begin(), string->key.end());
        const auto given = std::find_if(texts.begin(), texts.end(), [&](const VersionText& text) { return text.first == key; });
        // Strings that were not given are rewritten as well: utf8Of drops their padding, which
        // frees room for longer texts elsewhere. Each language's table gets the same given text.
        string->value = textValueOf(given != texts.end() ? given->second : utf8Of(string->value));
    }
    const auto productVersion = std::find_if(texts.begin(), texts.end(), [](const VersionText& text) { return text.first == "ProductVersion"; });
    if (productVersion != texts.end() && root.value.size() >= ProductVersionOffset + 8) {
        // A text such as "2.1 beta" is still shown as the string, while the numeric version keeps
        // its old value.
        if (const auto numbers = numericVersion(productVersion->second)) {
            writeUint(root.value, ProductVersionOffset, 4, numbers->first);
            writeUint(root.value, ProductVersionOffset + 4, 4, numbers->second);
        }
    }

    const std::string bytes = serialized(root);
    if (bytes.size() > place.size)
        raise("the version information takes %s bytes, more than the %s that autorun.exe keeps for it; give shorter texts",
            { std::to_string(bytes.size()), std::to_string(place.size) });
    // Zeros fill the rest of the old space, so the program keeps its length and everything after
    // the resource stays at its offset.
    program.replace(place.data, place.size, bytes + std::string(place.size - bytes.size(), '\0'));
    // The recorded size is now the used one, so a later call on this result has only that much
    // room.
    writeUint(program, place.sizeField, 4, static_cast<uint32_t>(bytes.size()));
    return program;
}

}
