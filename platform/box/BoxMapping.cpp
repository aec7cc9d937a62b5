// BoxMapping: the box program's own XMapWindow and XMapRaised, which the executable exports so
// that SDL's calls, in the box process that SDL forks, come here: each window is placed
// (BoxPlacement) before the X library's own call maps it, and so is shown where it stands, never
// moved in sight.
#include "platform/box/BoxPlacement.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

using MapCall = int (*)(::Display*, Window);

// The next definition after the executable's: the X library's.
MapCall Next(const char* name) {
    return reinterpret_cast<MapCall>(::dlsym(RTLD_NEXT, name));
}

int PlaceAndMap(MapCall map, ::Display* display, Window window) {
    if (map == nullptr) {
        return 0;
    }
    BoxPlacement::PlaceBeforeMapping(display, window);
    return map(display, window);
}

} // namespace

extern "C" int XMapWindow(::Display* display, Window window) {
    static const MapCall next = Next("XMapWindow");
    return PlaceAndMap(next, display, window);
}

extern "C" int XMapRaised(::Display* display, Window window) {
    static const MapCall next = Next("XMapRaised");
    return PlaceAndMap(next, display, window);
}
