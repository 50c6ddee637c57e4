/*
 * Writes a zero-length _NET_WM_NAME straight to the X server, using xcb functions looked up at run
 * time. The checks run from cheap to costly: title and platform, native window, connection and
 * symbols, then the two atoms, and a failed one leaves the title as it was. Without the xcb
 * headers at build time the function is empty.
 */
#include "platform/WindowTitle.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(__linux__) && __has_include(<xcb/xcb.h>) && __has_include(<dlfcn.h>)
#define AUTORUN_XCB_TITLE 1
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <dlfcn.h>
#include <xcb/xcb.h>
#endif

namespace autorun::platform {

#ifdef AUTORUN_XCB_TITLE

namespace {

// The xcb calls come from the libxcb that Qt's xcb platform has already loaded: the player
// does not link it, and on another platform there is nothing to find.
struct XcbCalls {
    decltype(&xcb_intern_atom) internAtom { nullptr };
    decltype(&xcb_intern_atom_reply) internAtomReply { nullptr };
    decltype(&xcb_change_property) changeProperty { nullptr };
    decltype(&xcb_flush) flush { nullptr };

    bool complete() const { return internAtom && internAtomReply && changeProperty && flush; }
};

XcbCalls loadedXcb()
{
    XcbCalls calls;
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so a null here
    // means Qt brought no libxcb.
    void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return calls;
    calls.internAtom = reinterpret_cast<decltype(&xcb_intern_atom)>(::dlsym(library, "xcb_intern_atom"));
    calls.internAtomReply = reinterpret_cast<decltype(&xcb_intern_atom_reply)>(::dlsym(library, "xcb_intern_atom_reply"));
    calls.changeProperty = reinterpret_cast<decltype(&xcb_change_property)>(::dlsym(library, "xcb_change_property"));
    calls.flush = reinterpret_cast<decltype(&xcb_flush)>(::dlsym(library, "xcb_flush"));
    // The library stays loaded by Qt; this handle only counts one more user of it.
    return calls;
}

xcb_atom_t atomNamed(const XcbCalls& xcb, xcb_connection_t* connection, const char* name, unsigned length)
{
    // The 0 asks the server to create a missing atom. Waiting for the reply is a round trip, and
    // the caller must free the reply.
    xcb_intern_atom_reply_t* reply = xcb.internAtomReply(connection, xcb.internAtom(connection, 0, length, name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}

void showEmptyTitleAsEmpty(QWidget& window)
{
    if (!window.windowTitle().isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const QWindow* handle = window.windowHandle();
    // Checked before winId() below, which would otherwise create the native window itself.
    if (!handle || !handle->handle())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // Looked up once per process; an incomplete result is kept too.
    static const XcbCalls xcb = loadedXcb();
    if (!connection || !xcb.complete())
        return;
    static constexpr char netWmName[] = "_NET_WM_NAME";
    static constexpr char utf8String[] = "UTF8_STRING";
    // The length excludes the terminating null: 13 bytes of array give 12 characters.
    const xcb_atom_t property = atomNamed(xcb, connection, netWmName, sizeof netWmName - 1);
    const xcb_atom_t type = atomNamed(xcb, connection, utf8String, sizeof utf8String - 1);
    if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE)
        return;
    // Zero elements of 8 bits leave the property present but empty, rather than deleted.
    xcb.changeProperty(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(handle->winId()), property, type, 8, 0, "");
    // xcb buffers requests, so without a flush the change could wait unsent.
    xcb.flush(connection);
}

#else

void showEmptyTitleAsEmpty(QWidget&) {}

#endif

}
