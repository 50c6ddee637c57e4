#include "model/KeyTable.h"

#include "ini/TVirtualIniFile.h"

namespace autorun {

int32_t KeyRead::integer(int32_t fallback) const { return m_menu.ReadInteger(m_section, m_key, fallback); }

bool KeyRead::boolean(bool fallback) const { return m_menu.ReadBool(m_section, m_key, fallback); }

std::string KeyRead::text(std::string_view fallback) const { return m_menu.ReadString(m_section, m_key, fallback); }

}
