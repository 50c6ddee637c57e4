#pragma once

#include <string>
#include <string_view>

namespace autorun::platform {

// A shared library opened at run time by its soname. The dynamic loader looks for it the
// way it looks for the program's own libraries, through the program's run path first, so a
// player bundled with its libraries finds the bundled copy.
//
// A library once opened stays mapped until the process ends: the sound and picture
// libraries keep threads and atexit handlers that must not lose their code.
class SharedLibrary {
public:
    // Opens the library; on failure the object is not loaded and error() says why.
    explicit SharedLibrary(std::string_view soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isLoaded() const { return m_handle != nullptr; }
    // The loader's own text: which file is missing or which symbol it lacks.
    const std::string& error() const { return m_error; }

    // Points `function` at the library's symbol `name` (searched in the library and in the
    // libraries it needs). A missing symbol leaves it null, sets error() and unloads nothing;
    // isComplete() then turns false.
    template<typename Function>
    void bind(Function*& function, const char* name)
    {
        function = reinterpret_cast<Function*>(symbol(name));
    }

    // Loaded, and every bind() so far found its symbol.
    bool isComplete() const { return m_handle && m_error.empty(); }

private:
    void* symbol(const char* name);

    void* m_handle { nullptr };
    std::string m_error;
};

}
