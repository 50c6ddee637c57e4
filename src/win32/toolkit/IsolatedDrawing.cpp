/*
 * Draws a metafile in a second run of the same program, so that a drawing that loops or faults
 * ends that process and not the caller. The caller starts the helper suspended under a job object,
 * writes the size and bytes to its input pipe, then reads dimensions and pixels back while
 * checking clock and memory. In the helper, a static initializer finds the argument on the command
 * line, serves the one request and exits before main. Both sides must keep the same order and
 * sizes on the pipes, since nothing else marks where one part ends. The time taken is charged to
 * an allowance shared by later drawings.
 */
#include "win32/toolkit/IsolatedDrawing.h"

#include "pictures/formats/DecodeAllowance.h"
#include "pictures/formats/DecodeBudget.h"

#include <objbase.h>
#include <psapi.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace autorun::win32 {

namespace {

// What crosses the pipes: the request is its size and the metafile's bytes; the answer is
// the picture's size and its pixels, or a size of 0 x 0 for a file the helper could not draw.
struct Dimensions {
    int32_t width;
    int32_t height;
};

// Closes a handle at the end of a scope.
class Handle {
public:
    Handle() = default;
    // CreateFile-style failures come as INVALID_HANDLE_VALUE, others as null; folding both into
    // null lets one test cover them.
    explicit Handle(HANDLE handle) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) { }
    ~Handle()
    {
        if (m_handle)
            CloseHandle(m_handle);
    }
    Handle(Handle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) { }
    Handle& operator=(Handle&&) = delete;
    HANDLE get() const { return m_handle; }
    // For calls that fill in a handle. The old value is overwritten without being closed, so use
    // it only on an empty Handle.
    HANDLE* out() { return &m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    HANDLE m_handle { nullptr };
};

// A pipe may hand over fewer bytes than asked, so the loop goes on until all have come. One call
// asks for at most 1 MiB, which also keeps the size within a DWORD: 2.5 MiB takes at least three
// reads. A read of zero bytes or a closed pipe fails the whole, with part of the buffer already
// filled.
bool readExactly(HANDLE from, void* into, size_t size)
{
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        DWORD count = 0;
        if (!ReadFile(from, at, static_cast<DWORD>(std::min<size_t>(size, 1u << 20)), &count, nullptr) || count == 0)
            return false;
        at += count;
        size -= count;
    }
    return true;
}

bool writeAll(HANDLE to, const void* data, size_t size)
{
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        DWORD count = 0;
        if (!WriteFile(to, at, static_cast<DWORD>(std::min<size_t>(size, 1u << 20)), &count, nullptr) || count == 0)
            return false;
        at += count;
        size -= count;
    }
    return true;
}

// A fault in the helper ends it at once, without the system's crash report or debugger.
LONG WINAPI endOnFault(EXCEPTION_POINTERS*)
{
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The helper's whole life. It runs during static initialization, so statics of other source files
// may not be constructed yet and nothing called from here may count on them. It ends in
// ExitProcess on every path, with 0 once the answer is written, even when that answer is 0 x 0.
[[noreturn]] void serveOneDrawing()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(endOnFault);
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    uint64_t size = 0;
    // The size is checked before the string is allocated from it.
    if (!readExactly(in, &size, sizeof size) || size > decodeBudget::maximumFileBytes)
        ExitProcess(1);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!readExactly(in, bytes.data(), bytes.size()))
        ExitProcess(1);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::optional<DecodedPixels> drawn = decodeWithOle(bytes);
    const Dimensions dimensions { drawn ? drawn->width : 0, drawn ? drawn->height : 0 };
    const bool sent = writeAll(out, &dimensions, sizeof dimensions)
        && (!drawn || writeAll(out, drawn->pixels.data(), drawn->pixels.size() * sizeof(uint32_t)));
    ExitProcess(sent ? 0 : 1);
}

bool askedToDraw()
{
    // The command line is taken from the system because main has not yet received its arguments.
    // The text counts wherever it stands in the line.
    const wchar_t* line = GetCommandLineW();
    return line && std::wcsstr(line, drawingHelperArgument) != nullptr;
}

// Every program that links the drawing can be its own helper: the check runs while the
// program's statics are made, before its main.
const bool servesAsHelper = [] {
    if (askedToDraw())
        serveOneDrawing();
    return false;
}();

std::wstring ownProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A full buffer means the path was cut off, as the length returned on success leaves out
        // the NUL. The buffer then doubles, from 260 to 520 characters and so on, until the path
        // fits with room to spare.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The helper's limits, where the system enforces them; the watch below holds them anyway.
Handle limitedJob()
{
    Handle job(CreateJobObjectW(nullptr, nullptr));
    if (!job)
        return job;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_PROCESS_TIME
        | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    // The limit counts in units of 100 nanoseconds, ten million to the second: 3 seconds would be
    // 30,000,000.
    limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = int64_t { decodeBudget::helperCpuSeconds } * 10'000'000;
    limits.ProcessMemoryLimit = static_cast<SIZE_T>(decodeBudget::helperMemoryBytes);
    SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

// The helper with its standard input and output on pipes whose other ends are ours.
struct Helper {
    PROCESS_INFORMATION process {};
    Handle request;
    Handle answer;
    ~Helper()
    {
        // Terminating a helper that has already ended does no harm, so success and failure share
        // this path. The pipe handles close after this body, once the process has been told to
        // stop.
        if (process.hProcess) {
            TerminateProcess(process.hProcess, 1);
            CloseHandle(process.hProcess);
        }
        if (process.hThread)
            CloseHandle(process.hThread);
    }
};

bool start(Helper& helper, HANDLE job, size_t requestBytes)
{
    const std::wstring program = ownProgram();
    if (program.empty())
        return false;
    // Both ends of each pipe are created inheritable; the two that stay here lose that below, so
    // that the helper gets only its own. Were it to inherit the write end of its own input,
    // closing ours would no longer end that input.
    SECURITY_ATTRIBUTES inherited { sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE };
    // Our copies of the helper's ends close when this function returns. With no writer left here,
    // the answer pipe breaks when the helper ends, instead of staying open.
    Handle childIn, childOut;
    // The request fits the pipe, so that writing it never waits on the helper.
    if (!CreatePipe(childIn.out(), helper.request.out(), &inherited, static_cast<DWORD>(std::min<size_t>(requestBytes, 1u << 30)))
        || !CreatePipe(helper.answer.out(), childOut.out(), &inherited, 0))
        return false;
    SetHandleInformation(helper.request.get(), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(helper.answer.get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn.get();
    startup.hStdOutput = childOut.get();
    startup.hStdError = nullptr;
    // The program is quoted because its path may hold spaces. CreateProcessW may write into the
    // command line, so it gets a string of its own.
    std::wstring line = L"\"" + program + L"\" " + drawingHelperArgument;
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr,
            nullptr, &startup, &helper.process))
        return false;
    // The helper is still suspended, so the job's limits apply before its first instruction runs.
    if (job)
        AssignProcessToJobObject(job, helper.process.hProcess);
    ResumeThread(helper.process.hThread);
    return true;
}

// Watches the helper while the answer comes: past the clock, or past its memory, it is
// stopped and the answer is nothing.
class Watch {
public:
    Watch(HANDLE process, std::chrono::milliseconds clock)
        : m_process(process)
        , m_deadline(std::chrono::steady_clock::now() + clock)
    {
    }

    bool exceeded() const
    {
        if (std::chrono::steady_clock::now() > m_deadline)
            return true;
        PROCESS_MEMORY_COUNTERS counters {};
        counters.cb = sizeof counters;
        // The larger of committed memory and working set counts. A failed query counts as within
        // the limit, which leaves the deadline to stop the helper.
        return K32GetProcessMemoryInfo(m_process, &counters, sizeof counters)
            && std::max<uint64_t>(counters.PagefileUsage, counters.WorkingSetSize) > decodeBudget::helperMemoryBytes;
    }

    // Reads exactly `size` bytes of the answer, waiting a few milliseconds at a time.
    bool read(HANDLE from, void* into, size_t size) const
    {
        auto* at = static_cast<char*>(into);
        while (size > 0) {
            DWORD available = 0;
            // Peeking never blocks, whereas ReadFile on an empty pipe would wait past the
            // deadline. The read further down asks for no more than is already there.
            if (!PeekNamedPipe(from, nullptr, 0, nullptr, &available, nullptr))
                return false;
            if (available == 0) {
                if (exceeded())
                    return false;
                // An ended helper leaves nothing more to come once its pipe is empty.
                if (WaitForSingleObject(m_process, 2) == WAIT_OBJECT_0) {
                    // The helper may have written its last bytes and ended between the first peek
                    // and the wait, so the pipe is looked at once more before giving up.
                    if (!PeekNamedPipe(from, nullptr, 0, nullptr, &available, nullptr) || available == 0)
                        return false;
                }
                continue;
            }
            DWORD count = 0;
            if (!ReadFile(from, at, static_cast<DWORD>(std::min<size_t>(size, available)), &count, nullptr) || count == 0)
                return false;
            at += count;
            size -= count;
        }
        return true;
    }

private:
    HANDLE m_process;
    std::chrono::steady_clock::time_point m_deadline;
};

DecodeAllowance allowance;

std::optional<DecodedPixels> drawWithin(std::string_view bytes, std::chrono::milliseconds clock)
{
    // Declared before the helper, so the job is closed after it; closing the job also kills
    // whatever still runs in it.
    const Handle job = limitedJob();
    Helper helper;
    const uint64_t size = bytes.size();
    // The pipe must hold the eight bytes of the size as well: a metafile of 1000 bytes asks for
    // 1008.
    if (!start(helper, job.get(), sizeof size + bytes.size()))
        return std::nullopt;
    if (!writeAll(helper.request.get(), &size, sizeof size) || !writeAll(helper.request.get(), bytes.data(), bytes.size()))
        return std::nullopt;
    const Watch watch(helper.process.hProcess, clock);
    Dimensions dimensions {};
    // The dimensions come from the helper, so they are checked before the pixel buffer is sized
    // from them. The 0 x 0 of a failed drawing stops here too.
    if (!watch.read(helper.answer.get(), &dimensions, sizeof dimensions) || dimensions.width <= 0 || dimensions.height <= 0
        || !decodeBudget::fits(static_cast<uint64_t>(dimensions.width), static_cast<uint64_t>(dimensions.height)))
        return std::nullopt;
    DecodedPixels drawn { dimensions.width, dimensions.height,
        std::vector<uint32_t>(static_cast<size_t>(dimensions.width) * static_cast<size_t>(dimensions.height)) };
    if (!watch.read(helper.answer.get(), drawn.pixels.data(), drawn.pixels.size() * sizeof(uint32_t)))
        return std::nullopt;
    return drawn;
}

}

void setMetafileDrawingAllowance(std::optional<std::chrono::milliseconds> left) { allowance.set(left); }

std::optional<DecodedPixels> drawMetafileIsolated(std::string_view bytes)
{
    (void)servesAsHelper;
    if (allowance.isSpent())
        return std::nullopt;
    const auto started = std::chrono::steady_clock::now();
    std::optional<DecodedPixels> drawn = drawWithin(bytes, allowance.nextClock());
    // Failed drawings are charged as well, and starting the helper is part of the time.
    allowance.spend(std::chrono::steady_clock::now() - started);
    return drawn;
}

}
