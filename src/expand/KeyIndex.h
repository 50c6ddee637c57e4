#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace autorun {

// A byte trie over a set of keys, each key carrying the ids of the entries it belongs to.
// It answers "which keys begin at which positions of this text" in one pass over the text,
// so a step that replaces many keys only has to look at the keys the line mentions.
class KeyIndex {
public:
    KeyIndex() { clear(); }

    void clear();

    // Empty keys are ignored: no replacement can find them. Ids of one key stay in the
    // order they were added.
    void add(std::string_view key, uint32_t id);

    bool empty() const { return m_keyCount == 0; }

    // Calls found(position, keyLength, ids) for every indexed key that occurs in `text`,
    // position by position from the left, shorter keys before longer ones at one position.
    template<typename Found>
    void forEachMatch(std::string_view text, Found&& found) const
    {
        if (m_keyCount == 0)
            return;
        for (size_t position = 0; position < text.size(); ++position) {
            const auto first = static_cast<unsigned char>(text[position]);
            if (!m_firstBytes[first])
                continue;
            uint32_t node = m_rootChildren[first];
            size_t length = 1;
            while (true) {
                const Node& here = m_nodes[node];
                if (!here.ids.empty())
                    found(position, length, std::span<const uint32_t>(here.ids));
                if (position + length >= text.size())
                    break;
                node = child(here, static_cast<unsigned char>(text[position + length]));
                if (node == noNode)
                    break;
                ++length;
            }
        }
    }

private:
    static constexpr uint32_t noNode = UINT32_MAX;

    struct Node {
        std::vector<std::pair<unsigned char, uint32_t>> children;
        std::vector<uint32_t> ids;
    };

    static uint32_t child(const Node& node, unsigned char byte)
    {
        for (const auto& [key, index] : node.children) {
            if (key == byte)
                return index;
        }
        return noNode;
    }

    std::vector<Node> m_nodes;
    std::array<uint32_t, 256> m_rootChildren {};
    std::bitset<256> m_firstBytes;
    size_t m_keyCount { 0 };
};

}
