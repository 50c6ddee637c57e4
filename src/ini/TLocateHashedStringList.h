#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace autorun {

// An ordered list of byte strings, each with an optionally owned child list attached (the
// INI store hangs a section's key list on the section's line). Lines keep their insertion
// order and may repeat. Lookups ignore case by the Windows-1251 table and find the LAST
// matching line, so a later duplicate shadows an earlier one; they answer -1 on a miss.
//
// Lookups are hashed. The tables are built for all lines at once at the first lookup after a
// change and thrown away by any change other than an append (an appended line is the newest,
// so adding it to built tables gives exactly what a rebuild would). Const lookups build them
// through mutable members; the list is for one thread.
class TLocateHashedStringList {
public:
    TLocateHashedStringList();
    ~TLocateHashedStringList();
    TLocateHashedStringList(TLocateHashedStringList&&) noexcept;
    TLocateHashedStringList& operator=(TLocateHashedStringList&&) noexcept;
    TLocateHashedStringList(const TLocateHashedStringList&) = delete;
    TLocateHashedStringList& operator=(const TLocateHashedStringList&) = delete;

    int count() const { return static_cast<int>(m_items.size()); }
    bool empty() const { return m_items.empty(); }

    // Index arguments must lie in 0 to count() - 1.
    const std::string& line(int index) const { return m_items[static_cast<size_t>(index)].text; }
    // The text before the first "="; empty for a line without "=" (see hasName).
    std::string_view name(int index) const;
    // The text after the first "="; empty for a line without "=".
    std::string_view value(int index) const;
    bool hasName(int index) const;
    // The attached list, or nullptr.
    TLocateHashedStringList* object(int index) const { return m_items[static_cast<size_t>(index)].object.get(); }

    // Append a line and return its index.
    int add(std::string_view text);
    int addObject(std::string_view text, std::unique_ptr<TLocateHashedStringList> object);
    void setLine(int index, std::string_view text);
    // Removes the line and releases its attached list.
    void remove(int index);
    void clear();
    void reserve(size_t lines) { m_items.reserve(lines); }

    // The last line equal to `text` ignoring case, or -1.
    int IndexOf(std::string_view text) const;
    // The last line whose name (text before its first "=") equals `name` ignoring case, or
    // -1. Lines without "=" have no name and are never found.
    int IndexOfName(std::string_view name) const;

private:
    struct Item {
        std::string text;
        std::unique_ptr<TLocateHashedStringList> object;
    };

    // Open addressing over line indexes; `length` is the length of the hashed text, so a probe
    // rejects most strangers before comparing bytes.
    struct Slot {
        uint32_t hash { 0 };
        uint32_t length { 0 };
        int32_t index { -1 };
    };

    enum class Key { WholeLine, Name };

    struct HashIndex {
        std::vector<Slot> buckets;
        size_t used { 0 };
        bool built { false };
    };

    std::string_view keyOf(Key key, const std::string& text) const;
    void ensureBuilt(Key key, HashIndex& index) const;
    void insert(Key key, HashIndex& index, int32_t lineIndex) const;
    int find(Key key, const HashIndex& index, std::string_view text) const;
    void afterAppend();
    void invalidate();

    std::vector<Item> m_items;
    mutable HashIndex m_lineIndex;
    mutable HashIndex m_nameIndex;
};

}
