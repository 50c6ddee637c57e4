/*
 * Plays one sound file by a route chosen when it is opened: PlaySoundW from memory for wave
 * clicks, MCI commands for other sounds, or silence when no device fits. Opening, playing,
 * stopping and closing all branch on that route. Loops are made by asking MCI for a notification
 * at the end of a play and starting again from 0 when it arrives at a hidden window. That window's
 * thread must therefore dispatch messages.
 */
#include "win32/WinmmSoundPlayer.h"

#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "core/SoundSignature.h"
#include "win32/WideText.h"

#include <windows.h>
#include <mmsystem.h>

#include <atomic>

namespace autorun::win32 {

namespace {

// The system's text without its trailing line break and spaces, or "error 5" style text when it
// has none for the code. FormatMessageW allocates the buffer, so it is released with LocalFree.
std::wstring systemMessage(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message;
}

// The whole file; raises the open error naming the menu's file name.
std::string readSoundFile(const std::wstring& path, const std::string& menuName)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        raiseCannotOpen(menuName, menuTextFromWide(systemMessage(GetLastError())));
    std::string bytes;
    LARGE_INTEGER size {};
    // Files of 2147483648 bytes or more are refused, so the size fits the DWORD that ReadFile
    // takes.
    bool read = GetFileSizeEx(file, &size) && size.QuadPart < (1LL << 31);
    if (read) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        // An empty file counts as read without calling ReadFile; a short read counts as a failure.
        read = bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size());
    }
    // Kept before CloseHandle, which may overwrite the thread's last error.
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!read)
        raiseCannotOpen(menuName, menuTextFromWide(systemMessage(error)));
    return bytes;
}

bool isWave(std::string_view header)
{
    // Bytes 0 to 3 hold "RIFF", 4 to 7 a size that is ignored here, and 8 to 11 "WAVE", hence the
    // minimum of 12.
    return header.size() >= 12 && header.substr(0, 4) == "RIFF" && header.substr(8, 4) == "WAVE";
}

// MCI's device type for what the file holds.
const wchar_t* mciTypeOf(SoundContent content, std::string_view header)
{
    if (content == SoundContent::Midi)
        return L"sequencer";
    return isWave(header) ? L"waveaudio" : L"mpegvideo";
}

constexpr wchar_t NotificationClass[] = L"autorun.MciNotification";

std::wstring nextAlias()
{
    // MCI aliases must differ while open, so each player gets its own: "autorun_sound_1", then
    // "autorun_sound_2".
    static std::atomic<unsigned> count { 0 };
    return L"autorun_sound_" + std::to_wstring(++count);
}

}

WinmmSoundPlayer::WinmmSoundPlayer(SoundRole role, MciDevices& mci)
    : m_role(role)
    , m_mci(mci)
    , m_alias(nextAlias())
{
}

WinmmSoundPlayer::~WinmmSoundPlayer()
{
    close();
    if (m_notify)
        DestroyWindow(m_notify);
}

unsigned long WinmmSoundPlayer::command(const std::wstring& text, std::wstring* result, HWND notify) const
{
    return m_mci.send(text, result, notify);
}

void WinmmSoundPlayer::close()
{
    // An asynchronous PlaySoundW reads straight from m_wave, so playback is stopped before the
    // bytes are cleared.
    if (m_route == Route::Wave)
        PlaySoundW(nullptr, nullptr, 0);
    if (m_route == Route::Mci)
        command(L"close " + m_alias);
    m_wave.clear();
    m_route = Route::Closed;
    m_loopPlaying = false;
    // With the device and the loop flag reset, a notification still in the queue is ignored by
    // ended.
    m_device = 0;
}

void WinmmSoundPlayer::open()
{
    // Closing first leaves the route Closed if anything below raises, so a later play does nothing
    // instead of playing the previous file.
    close();
    const std::wstring path = wideFromNative(toNativePath(m_fileName));
    std::string bytes = readSoundFile(path, m_fileName);
    const std::string_view header = std::string_view(bytes).substr(0, soundHeaderSize);
    const SoundContent content = soundContentOf(header);
    // The synthesizer would take any bytes of a file named as MIDI and play nothing. Any
    // other file of no sound format fails here too, before a missing device would let it
    // open silently: the menu learns of a bad file on every machine.
    if (content == SoundContent::Unknown)
        raiseCannotOpen(m_fileName, hasMidiExtension(m_fileName) ? std::string_view("Not a MIDI file") : unrecognizedSoundReason);

    if (m_role == SoundRole::Clicks && isWave(header)) {
        m_wave = std::move(bytes);
        m_route = Route::Wave;
        return;
    }
    // A missing device is no error: the file has been checked, and play simply returns.
    if (!m_mci.hasDeviceFor(content)) {
        m_route = Route::Silent;
        return;
    }
    // A MIDI file gives, for example: open "D:\a b.mid" type sequencer alias autorun_sound_1. The
    // quotes keep a path with spaces in one piece.
    const std::wstring open = L"open \"" + path + L"\" type " + mciTypeOf(content, header) + L" alias " + m_alias;
    if (const MCIERROR error = command(open))
        raiseCannotOpen(m_fileName, menuTextFromWide(m_mci.errorText(error)));
    command(L"set " + m_alias + L" time format milliseconds");
    m_device = m_mci.deviceOf(m_alias);
    // Set only after MCI has accepted the file, so close sends no command for an alias that was
    // not opened.
    m_route = Route::Mci;
}

void WinmmSoundPlayer::play()
{
    switch (m_route) {
    case Route::Closed:
    case Route::Silent:
        return;
    case Route::Wave:
        // A failure means there is no device to play on: silence, as promised.
        PlaySoundW(reinterpret_cast<const wchar_t*>(m_wave.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
        return;
    case Route::Mci: {
        std::wstring position;
        std::wstring length;
        command(L"status " + m_alias + L" position", &position);
        command(L"status " + m_alias + L" length", &length);
        // Both answers are texts in the same time format, so "5000" against "5000" means the end
        // is reached. An empty length, as from a failed query, does not count as the end.
        const bool atEnd = !length.empty() && position == length;
        if (m_looping)
            playLooping(atEnd && m_autoRewind);
        else
            command(L"play " + m_alias + (atEnd && m_autoRewind ? L" from 0" : L""));
        return;
    }
    }
}

void WinmmSoundPlayer::playLooping(bool fromStart)
{
    // The message-only window is made at the first looping play and reused until the player is
    // destroyed; plays without a loop need none.
    if (!m_notify) {
        static const ATOM registered = [] {
            WNDCLASSEXW windowClass {};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = notificationProcedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = NotificationClass;
            return RegisterClassExW(&windowClass);
        }();
        (void)registered;
        m_notify = CreateWindowExW(0, NotificationClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(m_notify, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // Without the window the music plays once: better than not at all.
    m_loopPlaying = command(L"play " + m_alias + (fromStart ? L" from 0" : L"") + L" notify", nullptr, m_notify) == 0;
}

LRESULT CALLBACK WinmmSoundPlayer::notificationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages sent during creation arrive before the player is attached and take the default
    // handling.
    auto* self = reinterpret_cast<WinmmSoundPlayer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message != MM_MCINOTIFY || !self)
        return DefWindowProcW(window, message, wParam, lParam);
    self->ended(wParam, lParam);
    return 0;
}

void WinmmSoundPlayer::ended(WPARAM how, LPARAM device)
{
    // A device this player has closed since, or a play that is no longer its loop.
    if (static_cast<unsigned>(device) != m_device || !m_loopPlaying)
        return;
    // Only a play that ran to its end comes round again: a stopped, closed or replaced play
    // reports "aborted" or "superseded".
    if (how != MCI_NOTIFY_SUCCESSFUL)
        return;
    // Cleared first because playLooping sets it again only if MCI accepts the new play. If looping
    // was switched off meanwhile, the music ends with this round.
    m_loopPlaying = false;
    if (m_looping)
        playLooping(true);
}

void WinmmSoundPlayer::stop()
{
    // Cleared before the stop command, so a notification of the ended play cannot start the loop
    // again. The route and the file stay as they are, ready for another play.
    m_loopPlaying = false;
    if (m_route == Route::Wave)
        PlaySoundW(nullptr, nullptr, 0);
    if (m_route == Route::Mci)
        command(L"stop " + m_alias);
}

}
