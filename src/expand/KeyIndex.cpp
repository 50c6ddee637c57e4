/*
 * Builds the byte trie that forEachMatch walks: nodes live in one vector and refer to each other
 * by index, with first bytes resolved through a 256-entry table instead of a root node.
 */
#include "expand/KeyIndex.h"

namespace autorun {

void KeyIndex::clear()
{
    m_nodes.clear();
    m_rootChildren.fill(noNode);
    m_firstBytes.reset();
    m_keyCount = 0;
}

void KeyIndex::add(std::string_view key, uint32_t id)
{
    if (key.empty())
        return;
    const auto first = static_cast<unsigned char>(key[0]);
    uint32_t node = m_rootChildren[first];
    if (node == noNode) {
        node = static_cast<uint32_t>(m_nodes.size());
        m_nodes.emplace_back();
        m_rootChildren[first] = node;
        m_firstBytes.set(first);
    }
    for (size_t i = 1; i < key.size(); ++i) {
        const auto byte = static_cast<unsigned char>(key[i]);
        uint32_t next = child(m_nodes[node], byte);
        if (next == noNode) {
            next = static_cast<uint32_t>(m_nodes.size());
            m_nodes.emplace_back();
            // The parent is indexed afresh because the emplace_back before it may have moved every
            // node.
            m_nodes[node].children.emplace_back(byte, next);
        }
        node = next;
    }
    m_nodes[node].ids.push_back(id);
    ++m_keyCount;
}

}
