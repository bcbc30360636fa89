/*
 * Reads the lock indicators through two Xlib functions looked up at run time. QueryLockKeys calls
 * Load, which does the lookup once and keeps it for the life of the process, then asks Indicator
 * about each lock by its atom. A null display in the shared Xkb stands for every kind of failure.
 */
#include "platform/KeyboardLocks.h"

#include <QtGui/qguiapplication_platform.h>
#include <dlfcn.h>

#include <QGuiApplication>

namespace {

// Xlib is loaded at run time: the program needs no X11 headers to build, and on any other
// windowing system nothing of it is touched.
using XInternAtomFn = unsigned long (*)(void* display, const char* name, int onlyIfExists);
using XkbGetNamedIndicatorFn = int (*)(void* display, unsigned long name, int* index, int* state,
                                       void* map, int* real);

// After Load, a non-null display means both function pointers are set and the atoms have been
// requested.
struct Xkb {
    bool loaded = false;
    XInternAtomFn internAtom = nullptr;
    XkbGetNamedIndicatorFn namedIndicator = nullptr;
    unsigned long caps = 0, num = 0, scroll = 0;
    void* display = nullptr;
};

void* X11Display() {
#if QT_CONFIG(xcb)
    // The connection belongs to Qt and is only borrowed here.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? static_cast<void*>(x11->display()) : nullptr;
#else
    return nullptr;
#endif
}

Xkb& Load() {
    static Xkb xkb;
    if (xkb.loaded) return xkb;
    // Set before the attempt, so a failure is not retried. The first query must therefore come
    // after the QGuiApplication exists.
    xkb.loaded = true;
    xkb.display = X11Display();
    if (!xkb.display) return xkb;
    // RTLD_NOLOAD picks up a copy already in the process; only without one is the library loaded.
    // The handle is kept open because the function pointers depend on it.
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) lib = dlopen("libX11.so.6", RTLD_LAZY);
    if (!lib) {
        xkb.display = nullptr;
        return xkb;
    }
    xkb.internAtom = reinterpret_cast<XInternAtomFn>(dlsym(lib, "XInternAtom"));
    xkb.namedIndicator =
        reinterpret_cast<XkbGetNamedIndicatorFn>(dlsym(lib, "XkbGetNamedIndicator"));
    if (!xkb.internAtom || !xkb.namedIndicator) {
        xkb.display = nullptr;
        return xkb;
    }
    xkb.caps = xkb.internAtom(xkb.display, "Caps Lock", 0);
    xkb.num = xkb.internAtom(xkb.display, "Num Lock", 0);
    xkb.scroll = xkb.internAtom(xkb.display, "Scroll Lock", 0);
    return xkb;
}

bool Indicator(const Xkb& xkb, unsigned long name, bool& on) {
    int state = 0;
    // The null arguments are outputs not wanted here: index, map and whether the indicator is
    // real.
    if (!xkb.namedIndicator(xkb.display, name, nullptr, &state, nullptr, nullptr)) return false;
    on = state != 0;
    return true;
}

}  // namespace

bool QueryLockKeys(LockKeys& keys) {
    const Xkb& xkb = Load();
    if (!xkb.display) return false;
    // Filled apart from keys, so the caller's states stay untouched when the query fails.
    LockKeys result;
    if (!Indicator(xkb, xkb.caps, result.caps) || !Indicator(xkb, xkb.num, result.num))
        return false;
    // Many keyboards have no scroll-lock light; it then counts as off.
    if (!Indicator(xkb, xkb.scroll, result.scroll)) result.scroll = false;
    keys = result;
    return true;
}
