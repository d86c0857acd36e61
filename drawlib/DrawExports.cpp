// The library's one export. Everything else stays hidden: the game reaches the library only
// through the interface object it returns.
#include "drawlib/DrawInterface.h"
#include "drawlib/DrawLibrary.h"

extern "C" __attribute__((visibility("default"))) draw::IDllDraw* DllDrawCreate(int version, void* host) {
    if (version != draw::kInterfaceVersion) return nullptr;
    return new draw::DrawLibrary(static_cast<const draw::HostServices*>(host));
}
