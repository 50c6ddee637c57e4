#pragma once

namespace autorun::win32 {

// A COM interface released at the end of its scope.
template<class T>
struct ComPointer {
    T* p { nullptr };
    ComPointer() = default;
    explicit ComPointer(T* taken) : p(taken) { }
    ~ComPointer()
    {
        if (p)
            p->Release();
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    T** out() { return &p; }
    T* operator->() const { return p; }
};

}
