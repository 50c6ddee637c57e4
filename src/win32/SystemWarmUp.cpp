#include "win32/SystemWarmUp.h"

#include <mmsystem.h>
#include <wincodec.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace autorun::win32 {

namespace {

// Releases a COM object at the end of a scope.
template<class Interface>
struct Released {
    Interface* object { nullptr };
    ~Released()
    {
        if (object)
            object->Release();
    }
};

// The first PNG decoder of the process loads what the codecs load on first need; the
// objects made here go with this thread's apartment, the libraries stay.
void warmUpPictureDecoding()
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return;
    {
        Released<IWICImagingFactory> factory;
        if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                reinterpret_cast<void**>(&factory.object)))) {
            Released<IWICBitmapDecoder> decoder;
            factory.object->CreateDecoder(GUID_ContainerFormatPng, nullptr, &decoder.object);
            Released<IWICFormatConverter> converter;
            factory.object->CreateFormatConverter(&converter.object);
        }
    }
    CoUninitialize();
}

DWORD WINAPI warmUp(void* parameter)
{
    const WarmUpNeeds& needs = *static_cast<const WarmUpNeeds*>(parameter);
    if (needs.pictures) {
        // Kept loaded for the process's life: the main thread's WIC factory comes from it.
        LoadLibraryW(L"windowscodecs.dll");
        warmUpPictureDecoding();
    }
    if (needs.sounds) {
        midiOutGetNumDevs();
        waveOutGetNumDevs();
    }
    return 0;
}

// The pictures the decoders read (the system's codecs, and the MNG frames through them).
constexpr std::array<std::string_view, 13> pictureExtensions = { "png", "jpg", "jpeg", "jpe", "jfif", "gif", "bmp", "dib",
    "ico", "tif", "tiff", "mng", "wmf" };
// What winmm's players open.
constexpr std::array<std::string_view, 8> soundExtensions = { "wav", "mid", "midi", "rmi", "mp3", "wma", "aif", "aiff" };

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

template<size_t Count>
bool namesExtension(std::string_view word, const std::array<std::string_view, Count>& extensions)
{
    return std::any_of(extensions.begin(), extensions.end(), [word](std::string_view extension) {
        return std::equal(word.begin(), word.end(), extension.begin(), extension.end(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    });
}

}

WarmUpNeeds warmUpNeedsOf(std::string_view menuText)
{
    WarmUpNeeds needs;
    for (size_t dot = menuText.find('.'); dot != std::string_view::npos && !(needs.pictures && needs.sounds);
         dot = menuText.find('.', dot + 1)) {
        size_t end = dot + 1;
        while (end < menuText.size() && isNameCharacter(menuText[end]))
            ++end;
        const std::string_view word = menuText.substr(dot + 1, end - dot - 1);
        needs.pictures = needs.pictures || namesExtension(word, pictureExtensions);
        needs.sounds = needs.sounds || namesExtension(word, soundExtensions);
    }
    return needs;
}

SystemWarmUp::SystemWarmUp(WarmUpNeeds needs) : m_needs(needs)
{
    if (m_needs.any())
        m_thread = CreateThread(nullptr, 0, warmUp, &m_needs, 0, nullptr);
}

SystemWarmUp::~SystemWarmUp()
{
    // A start that failed early waits the few milliseconds the loads have left.
    if (m_thread) {
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
}

}
