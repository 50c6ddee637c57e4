#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace autorun::pack {

// A file written beside its final path and renamed over it only when complete, so readers
// never see a half-written file and a failure leaves an existing file as it was. Removed
// unless committed. Every failure raises "Cannot create file" naming the final path and the
// system's reason.
class TemporaryBeside {
public:
    explicit TemporaryBeside(std::string finalPath);
    ~TemporaryBeside();
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    void write(std::string_view bytes);
    // For what the caller sets on the file before it goes into place (mode, sync).
    int fd() const { return m_fd; }
    uint64_t size() const { return m_size; }
    // Closes the file and renames it over the final path.
    void commit();

    [[noreturn]] void raiseCreateError(int error) const;

private:
    std::string m_finalPath;
    std::string m_path;
    int m_fd { -1 };
    bool m_renamed { false };
    uint64_t m_size { 0 };
};

}
