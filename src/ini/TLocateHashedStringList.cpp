#include "ini/TLocateHashedStringList.h"

#include "core/CodePages.h"
#include "core/Cp1251.h"

#include <array>
#include <cstring>

namespace autorun {

namespace {

// The capitals of the menu's code page as a table, so hashing and comparing fold a byte with
// one load instead of a call per byte.
struct FoldTable {
    const std::array<unsigned char, 256>& upper;
};

FoldTable foldTable()
{
    return { menuCodePage().upper };
}

// FNV-1a over the folded bytes, with a final mix so the low bits (which pick the slot) depend
// on every byte.
uint32_t foldedHash(std::string_view text, const FoldTable& fold)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
        hash ^= fold.upper[static_cast<unsigned char>(c)];
        hash *= 0x100000001b3ull;
    }
    hash ^= hash >> 32;
    hash *= 0x9e3779b97f4a7c15ull;
    return static_cast<uint32_t>(hash >> 32);
}

bool foldedEqual(std::string_view a, std::string_view b, const FoldTable& fold)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]
            && fold.upper[static_cast<unsigned char>(a[i])] != fold.upper[static_cast<unsigned char>(b[i])])
            return false;
    }
    return true;
}

// Without "=" the whole text counts as the name, so a caller that needs a real name must test for
// "=" itself.
size_t nameLength(std::string_view text)
{
    const size_t pos = text.find('=');
    return pos == std::string_view::npos ? text.size() : pos;
}

constexpr size_t minimumSlots = 16;

}

TLocateHashedStringList::TLocateHashedStringList() = default;
TLocateHashedStringList::~TLocateHashedStringList() = default;
TLocateHashedStringList::TLocateHashedStringList(TLocateHashedStringList&&) noexcept = default;
TLocateHashedStringList& TLocateHashedStringList::operator=(TLocateHashedStringList&&) noexcept = default;

std::string_view TLocateHashedStringList::name(int index) const
{
    const std::string_view text = line(index);
    const size_t pos = text.find('=');
    return pos == std::string_view::npos ? std::string_view {} : text.substr(0, pos);
}

// Only the first "=" splits the line: "a=b=c" has the value "b=c". A line without "=" gives an
// empty view, just as "a=" does.
std::string_view TLocateHashedStringList::value(int index) const
{
    const std::string_view text = line(index);
    const size_t pos = text.find('=');
    return pos == std::string_view::npos ? std::string_view {} : text.substr(pos + 1);
}

bool TLocateHashedStringList::hasName(int index) const
{
    return line(index).find('=') != std::string::npos;
}

int TLocateHashedStringList::add(std::string_view text)
{
    m_items.push_back({ std::string(text), nullptr });
    afterAppend();
    return count() - 1;
}

// The line takes ownership of the object, which goes when the line is removed or the list cleared.
int TLocateHashedStringList::addObject(std::string_view text, std::unique_ptr<TLocateHashedStringList> object)
{
    m_items.push_back({ std::string(text), std::move(object) });
    afterAppend();
    return count() - 1;
}

void TLocateHashedStringList::setLine(int index, std::string_view text)
{
    m_items[static_cast<size_t>(index)].text.assign(text);
    invalidate();
}

// Every later line moves up by one, so the positions stored in the tables go stale.
void TLocateHashedStringList::remove(int index)
{
    m_items.erase(m_items.begin() + index);
    invalidate();
}

void TLocateHashedStringList::clear()
{
    m_items.clear();
    invalidate();
}

int TLocateHashedStringList::IndexOf(std::string_view text) const
{
    ensureBuilt(Key::WholeLine, m_lineIndex);
    return find(Key::WholeLine, m_lineIndex, text);
}

int TLocateHashedStringList::IndexOfName(std::string_view name) const
{
    ensureBuilt(Key::Name, m_nameIndex);
    return find(Key::Name, m_nameIndex, name);
}

std::string_view TLocateHashedStringList::keyOf(Key key, const std::string& text) const
{
    const std::string_view view = text;
    return key == Key::WholeLine ? view : view.substr(0, nameLength(view));
}

void TLocateHashedStringList::ensureBuilt(Key key, HashIndex& index) const
{
    if (index.built)
        return;
    // The table gets at least two slots per line and a power of two in size, so that a mask can
    // pick the slot: 20 lines need 40 slots and get 64.
    size_t capacity = minimumSlots;
    while (capacity < m_items.size() * 2)
        capacity *= 2;
    index.buckets.assign(capacity, Slot {});
    index.used = 0;
    for (size_t i = 0; i < m_items.size(); ++i)
        insert(key, index, static_cast<int32_t>(i));
    // Set last, so a build cut short by an exception starts over at the next search.
    index.built = true;
}

// Lines are inserted in index order, so an equal key already present is an earlier line and
// gives way: the last duplicate is the one found.
void TLocateHashedStringList::insert(Key key, HashIndex& index, int32_t lineIndex) const
{
    const std::string& text = m_items[static_cast<size_t>(lineIndex)].text;
    if (key == Key::Name && text.find('=') == std::string::npos)
        return;
    // At least half the slots stay free, which keeps probe runs short and lets each probe loop end
    // at a free slot. With 16 slots the ninth entry would need 18, so the table doubles first.
    if ((index.used + 1) * 2 > index.buckets.size()) {
        std::vector<Slot> grown(index.buckets.size() * 2);
        const size_t mask = grown.size() - 1;
        for (const Slot& slot : index.buckets) {
            if (slot.index < 0)
                continue;
            // The stored hash places the entry again without reading its text, and no comparison
            // is needed because the keys in a table are already distinct.
            size_t pos = slot.hash & mask;
            while (grown[pos].index >= 0)
                pos = (pos + 1) & mask;
            grown[pos] = slot;
        }
        index.buckets = std::move(grown);
    }
    const FoldTable& fold = foldTable();
    const std::string_view hashedText = keyOf(key, text);
    const uint32_t hash = foldedHash(hashedText, fold);
    const auto length = static_cast<uint32_t>(hashedText.size());
    const size_t mask = index.buckets.size() - 1;
    for (size_t pos = hash & mask;; pos = (pos + 1) & mask) {
        Slot& slot = index.buckets[pos];
        if (slot.index < 0) {
            // The slot holds a position rather than a view of the text, so the strings may move
            // when m_items grows.
            slot = { hash, length, lineIndex };
            ++index.used;
            return;
        }
        if (slot.hash == hash && slot.length == length
            && foldedEqual(keyOf(key, m_items[static_cast<size_t>(slot.index)].text), hashedText, fold)) {
            slot.index = lineIndex;
            return;
        }
    }
}

// Needs a table from ensureBuilt, since an empty one has no usable mask. The first free slot
// proves the key absent, because single entries are never taken out of a table.
int TLocateHashedStringList::find(Key key, const HashIndex& index, std::string_view text) const
{
    const FoldTable& fold = foldTable();
    const uint32_t hash = foldedHash(text, fold);
    const size_t mask = index.buckets.size() - 1;
    for (size_t pos = hash & mask;; pos = (pos + 1) & mask) {
        const Slot& slot = index.buckets[pos];
        if (slot.index < 0)
            return -1;
        if (slot.hash == hash && slot.length == text.size()
            && foldedEqual(keyOf(key, m_items[static_cast<size_t>(slot.index)].text), text, fold))
            return slot.index;
    }
}

void TLocateHashedStringList::afterAppend()
{
    const auto lineIndex = static_cast<int32_t>(m_items.size() - 1);
    try {
        if (m_lineIndex.built)
            insert(Key::WholeLine, m_lineIndex, lineIndex);
        if (m_nameIndex.built)
            insert(Key::Name, m_nameIndex, lineIndex);
    } catch (...) {
        // A table that missed the new line would answer wrongly; rebuild it next time.
        invalidate();
        throw;
    }
}

// Only drops the tables, so a run of edits costs no rebuild until the next search.
void TLocateHashedStringList::invalidate()
{
    for (HashIndex* index : { &m_lineIndex, &m_nameIndex }) {
        index->buckets = {};
        index->used = 0;
        index->built = false;
    }
}

}
