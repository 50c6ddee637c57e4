#include "win32/SystemWarmUp.h"

#include <mmsystem.h>
#include <wincodec.h>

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

DWORD WINAPI warmUp(void*)
{
    // Kept loaded for the process's life: the main thread's WIC factory comes from it.
    LoadLibraryW(L"windowscodecs.dll");
    warmUpPictureDecoding();
    midiOutGetNumDevs();
    waveOutGetNumDevs();
    return 0;
}

}

SystemWarmUp::SystemWarmUp()
    : m_thread(CreateThread(nullptr, 0, warmUp, nullptr, 0, nullptr))
{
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
