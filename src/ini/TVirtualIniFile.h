#pragma once

#include "ini/TLocateHashedStringList.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace autorun {

// The menu description held in memory: read once from a stream, then every section and key
// is looked up here. Sections keep the order in which they were read, duplicates included;
// section and key names compare without regard to case (Windows-1251), and of several equal
// names the last one counts. Reads never fail: whatever is missing or unreadable gives the
// caller's default. Callers get copies, never references into the store.
class TVirtualIniFile {
public:
    TVirtualIniFile();
    ~TVirtualIniFile();
    TVirtualIniFile(TVirtualIniFile&&) noexcept;
    TVirtualIniFile& operator=(TVirtualIniFile&&) noexcept;
    TVirtualIniFile(const TVirtualIniFile&) = delete;
    TVirtualIniFile& operator=(const TVirtualIniFile&) = delete;

    // The value after the first "=" of the key line; the default when the section or the key
    // is missing. An empty value is the empty string, not the default.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // Sets the line "key=value" (untrimmed), replacing the last line of that name, creating
    // the section at the end when it is missing.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Decimal or hexadecimal ("$", "x", "0x") text; the default when missing or not such an
    // integer.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    // ReadInteger with 1 or 0 as the default; true when the integer is not 0.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Each of these clears or replaces the output list first; nullptr: no effect.
    // The name part of every line of the section, "" for a line without "=".
    void ReadSection(std::string_view section, std::vector<std::string>* names) const;
    void ReadSections(std::vector<std::string>* names) const;
    // Every line of the section as stored, key lines and bare lines.
    void ReadSectionValues(std::string_view section, std::vector<std::string>* lines) const;

    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);
    // The store has no file; nothing to write.
    void UpdateFile();

    // Replaces the content with the INI text from the stream's position to its end (a zero
    // byte ends the text). Never throws: a failing stream or any other error leaves the store
    // empty. nullptr: Clear.
    void LoadFromStream(std::istream* stream);
    // LoadFromStream over these bytes.
    void LoadFromText(std::string_view bytes);
    // Writes the content as INI text, each line ended by CR LF, at the stream's position.
    // nullptr: no effect. Stream errors are the stream's to report.
    void SaveToStream(std::ostream* stream) const;
    std::string SaveToText() const;

    void Clear();
    // Appends a new, empty section named exactly `name` (even when one of that name exists)
    // and returns its key list, which the store owns.
    TLocateHashedStringList& AddSection(std::string_view name);
    // The parser: replaces the content from these lines.
    void SetStrings(const std::vector<std::string>& lines);
    // The writer: appends "[name]", the section's lines and an empty line for each section.
    void GetStrings(std::vector<std::string>& lines) const;

    // The section lines; each line's object is that section's key list.
    const TLocateHashedStringList& sections() const { return m_sections; }

    // Changes with every write, erasure, load or clearing through the store's own calls, and
    // is never the same for two stores, so a reader that kept copies of lines can tell
    // whether they still stand (a script run over a menu switch). Edits made later through
    // the key list AddSection returned are not seen.
    uint64_t generation() const { return m_generation; }

private:
    class Parser;

    const TLocateHashedStringList* findSection(std::string_view section) const;
    TLocateHashedStringList* findSection(std::string_view section);
    std::optional<std::string_view> findValue(std::string_view section, std::string_view key) const;
    void loadText(std::string_view text);
    void changed();

    TLocateHashedStringList m_sections;
    uint64_t m_generation { 0 };
};

}
