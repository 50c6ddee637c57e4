#include "ini/TVirtualIniFile.h"

#include "core/IntegerText.h"

#include <atomic>
#include <cstring>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace autorun {

namespace {

// The cast matters where char is signed: a Windows-1251 letter such as 0xC0 would be negative
// there and count as blank.
bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// Control characters and the space go from both ends, as the menu files were always read.
std::string_view trimBlanks(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    // On text of blanks alone, begin runs up to end, the second loop has nothing left and the
    // result is empty.
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Everything from the stream's position up to its end or its first zero byte. Reads through
// the buffer so the stream's own exception mask cannot turn the normal end into an error;
// stopping at the zero byte also keeps an endless stream of zeros from filling memory.
std::string readUntilZero(std::istream& stream)
{
    std::streambuf* buffer = stream.rdbuf();
    if (buffer == nullptr || stream.fail())
        throw std::runtime_error("unreadable stream");
    constexpr size_t chunk = 64 * 1024;
    std::string text;
    // Each round grows the string by 64 KiB, reads into the new tail and cuts it back to what
    // arrived, so only fresh bytes are searched for a zero. A short read marks the end: 100000
    // bytes come as 65536 and then 34464.
    for (;;) {
        const size_t old = text.size();
        text.resize(old + chunk);
        const std::streamsize got = buffer->sgetn(text.data() + old, static_cast<std::streamsize>(chunk));
        const size_t received = got > 0 ? static_cast<size_t>(got) : 0;
        text.resize(old + received);
        if (const void* zero = std::memchr(text.data() + old, 0, received)) {
            text.resize(static_cast<size_t>(static_cast<const char*>(zero) - text.data()));
            break;
        }
        if (received < chunk)
            break;
    }
    return text;
}

// A section "a" holding "x=1" is emitted as "[a]", "x=1" and an empty line. The header buffer is
// reused, so emit must copy a view it wants to keep beyond the call.
template <typename Emit>
void forEachTextLine(const TLocateHashedStringList& sections, Emit&& emit)
{
    std::string header;
    for (int s = 0; s < sections.count(); ++s) {
        header.clear();
        header.push_back('[');
        header.append(sections.line(s));
        header.push_back(']');
        emit(std::string_view(header));
        // Relies on every section line having a list attached; AddSection, the one place here that
        // appends sections, sees to that.
        const TLocateHashedStringList& keys = *sections.object(s);
        for (int k = 0; k < keys.count(); ++k)
            emit(std::string_view(keys.line(k)));
        emit(std::string_view());
    }
}

}

// Turns lines into sections; holds the section that the last header opened.
class TVirtualIniFile::Parser {
public:
    explicit Parser(TVirtualIniFile& store)
        : m_store(store)
    {
    }

    void parseLine(std::string_view raw)
    {
        const std::string_view line = trimBlanks(raw);
        if (line.empty() || line.front() == ';')
            return;
        // A lone "[" fails the second test, so at least two characters are present and size() - 2
        // cannot wrap. "[]" opens a section with an empty name.
        if (line.front() == '[' && line.back() == ']') {
            m_open = &m_store.AddSection(trimBlanks(line.substr(1, line.size() - 2)));
            return;
        }
        // Lines ahead of the first header belong to no section and are dropped.
        if (m_open == nullptr)
            return;
        const size_t equals = line.find('=');
        // A bare line is stored whole, so it survives saving although no key lookup finds it.
        if (equals == std::string_view::npos) {
            m_open->add(line);
            return;
        }
        const std::string_view name = trimBlanks(line.substr(0, equals));
        const std::string_view value = trimBlanks(line.substr(equals + 1));
        // The line's outer blanks are already gone, so only those beside "=" remain to be checked.
        // For "a = 1" the name has length 1 but "=" stands at 2, so the line is rebuilt as "a=1".
        if (name.size() == equals && value.data() == line.data() + equals + 1) {
            // Nothing to trim around "=": the line already is its own canonical form.
            m_open->add(line);
            return;
        }
        m_scratch.assign(name).append("=").append(value);
        m_open->add(m_scratch);
    }

private:
    TVirtualIniFile& m_store;
    // Null until the first header. The list lives on the heap under its section line, so the
    // pointer survives growth of the section list.
    TLocateHashedStringList* m_open { nullptr };
    std::string m_scratch;
};

namespace {

uint64_t nextGeneration()
{
    static std::atomic<uint64_t> last { 0 };
    return ++last;
}

}

TVirtualIniFile::TVirtualIniFile() : m_generation(nextGeneration()) { }
TVirtualIniFile::~TVirtualIniFile() = default;

// The content moves with its generation; the store left empty gets a new one.
TVirtualIniFile::TVirtualIniFile(TVirtualIniFile&& other) noexcept
    : m_sections(std::move(other.m_sections)), m_generation(other.m_generation)
{
    other.changed();
}

TVirtualIniFile& TVirtualIniFile::operator=(TVirtualIniFile&& other) noexcept
{
    if (this != &other) {
        m_sections = std::move(other.m_sections);
        m_generation = other.m_generation;
        other.changed();
    }
    return *this;
}

void TVirtualIniFile::changed() { m_generation = nextGeneration(); }

const TLocateHashedStringList* TVirtualIniFile::findSection(std::string_view section) const
{
    const int index = m_sections.IndexOf(section);
    return index < 0 ? nullptr : m_sections.object(index);
}

TLocateHashedStringList* TVirtualIniFile::findSection(std::string_view section)
{
    const int index = m_sections.IndexOf(section);
    return index < 0 ? nullptr : m_sections.object(index);
}

// Nullopt means a missing section or key, while "key=" gives an empty view; ReadString needs that
// difference to apply its default. The view is good only until the store changes.
std::optional<std::string_view> TVirtualIniFile::findValue(std::string_view section, std::string_view key) const
{
    const TLocateHashedStringList* keys = findSection(section);
    if (keys == nullptr)
        return std::nullopt;
    const int index = keys->IndexOfName(key);
    if (index < 0)
        return std::nullopt;
    return keys->value(index);
}

std::string TVirtualIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    return std::string(findValue(section, key).value_or(defaultValue));
}

void TVirtualIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    TLocateHashedStringList* keys = findSection(section);
    if (keys == nullptr)
        keys = &AddSection(section);
    std::string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append("=").append(value);
    changed();
    const int index = keys->IndexOfName(key);
    if (index >= 0)
        keys->setLine(index, line);
    else
        keys->add(line);
}

int32_t TVirtualIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const
{
    return parseMenuInteger(findValue(section, key).value_or(std::string_view {})).value_or(defaultValue);
}

void TVirtualIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

bool TVirtualIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    // The text "true" is not an integer and so yields the default, while "2" reads as true.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TVirtualIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TVirtualIniFile::ReadSection(std::string_view section, std::vector<std::string>* names) const
{
    if (names == nullptr)
        return;
    names->clear();
    const TLocateHashedStringList* keys = findSection(section);
    if (keys == nullptr)
        return;
    names->reserve(static_cast<size_t>(keys->count()));
    // Entry i belongs to line i, duplicates and bare lines included, so the result runs parallel
    // to that of ReadSectionValues.
    for (int i = 0; i < keys->count(); ++i)
        names->emplace_back(keys->name(i));
}

void TVirtualIniFile::ReadSections(std::vector<std::string>* names) const
{
    if (names == nullptr)
        return;
    names->clear();
    names->reserve(static_cast<size_t>(m_sections.count()));
    for (int i = 0; i < m_sections.count(); ++i)
        names->push_back(m_sections.line(i));
}

void TVirtualIniFile::ReadSectionValues(std::string_view section, std::vector<std::string>* lines) const
{
    if (lines == nullptr)
        return;
    lines->clear();
    const TLocateHashedStringList* keys = findSection(section);
    if (keys == nullptr)
        return;
    lines->reserve(static_cast<size_t>(keys->count()));
    for (int i = 0; i < keys->count(); ++i)
        lines->push_back(keys->line(i));
}

void TVirtualIniFile::EraseSection(std::string_view section)
{
    const int index = m_sections.IndexOf(section);
    if (index >= 0)
        m_sections.remove(index);
    changed();
}

void TVirtualIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    TLocateHashedStringList* keys = findSection(section);
    if (keys == nullptr)
        return;
    const int index = keys->IndexOfName(key);
    if (index >= 0)
        keys->remove(index);
    changed();
}

void TVirtualIniFile::UpdateFile()
{
}

void TVirtualIniFile::LoadFromStream(std::istream* stream)
{
    if (stream == nullptr) {
        Clear();
        return;
    }
    // The menu comes from a scratch file or a user's disk; whatever goes wrong reading it, the
    // caller gets an empty menu rather than an error.
    try {
        loadText(readUntilZero(*stream));
    } catch (...) {
        Clear();
    }
}

void TVirtualIniFile::LoadFromText(std::string_view bytes)
{
    try {
        // Without a zero byte find returns npos, and substr then takes the whole text.
        loadText(bytes.substr(0, bytes.find('\0')));
    } catch (...) {
        Clear();
    }
}

// A line ends at CR, at LF or at the pair CR LF; a last line without an end still counts.
void TVirtualIniFile::loadText(std::string_view text)
{
    // Exceptions pass through to the two loaders, whose handlers discard a half-parsed store.
    Clear();
    Parser parser(*this);
    const char* const end = text.data() + text.size();
    const char* start = text.data();
    while (start < end) {
        const char* stop = start;
        while (stop < end && *stop != '\r' && *stop != '\n')
            ++stop;
        parser.parseLine(std::string_view(start, static_cast<size_t>(stop - start)));
        if (stop == end)
            break;
        // CR LF is stepped over as one end: in "a\r\nb" stop is at 1 and the next line starts at
        // 3. The bound is tested first so that a CR as the last byte reads nothing beyond the
        // text.
        start = stop + ((*stop == '\r' && stop + 1 < end && stop[1] == '\n') ? 2 : 1);
    }
}

void TVirtualIniFile::SaveToStream(std::ostream* stream) const
{
    if (stream == nullptr)
        return;
    forEachTextLine(m_sections, [stream](std::string_view line) {
        stream->write(line.data(), static_cast<std::streamsize>(line.size()));
        stream->write("\r\n", 2);
    });
}

std::string TVirtualIniFile::SaveToText() const
{
    std::string text;
    forEachTextLine(m_sections, [&text](std::string_view line) { text.append(line).append("\r\n"); });
    return text;
}

void TVirtualIniFile::Clear()
{
    m_sections.clear();
    changed();
}

TLocateHashedStringList& TVirtualIniFile::AddSection(std::string_view name)
{
    auto keys = std::make_unique<TLocateHashedStringList>();
    TLocateHashedStringList& result = *keys;
    m_sections.addObject(name, std::move(keys));
    changed();
    return result;
}

void TVirtualIniFile::SetStrings(const std::vector<std::string>& lines)
{
    Clear();
    Parser parser(*this);
    // Each element counts as one line: a CR or LF inside it does not split it.
    for (const std::string& line : lines)
        parser.parseLine(line);
}

void TVirtualIniFile::GetStrings(std::vector<std::string>& lines) const
{
    forEachTextLine(m_sections, [&lines](std::string_view line) { lines.emplace_back(line); });
}

}
