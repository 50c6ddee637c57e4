#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace autorun::platform {

SharedLibrary::SharedLibrary(std::string_view soname)
{
    const std::string name(soname);
    // The libraries are never closed (see the header), so dlclose is never called and
    // their symbols stay to themselves: nothing else resolves against them by accident.
    m_handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* reason = ::dlerror();
        m_error = reason ? reason : name + ": cannot be loaded";
    }
}

void* SharedLibrary::symbol(const char* name)
{
    if (!m_handle)
        return nullptr;
    ::dlerror();
    void* address = ::dlsym(m_handle, name);
    if (!address && m_error.empty()) {
        const char* reason = ::dlerror();
        m_error = reason ? reason : std::string(name) + ": undefined symbol";
    }
    return address;
}

}
