#include "platform/ProgramEnd.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
ProgramEnd* g_end = nullptr;
}

ProgramEnd& programEnd() {
    if (!g_end) {
        // A missing implementation is a wiring mistake; ending silently would hide it.
        std::fprintf(stderr, "velmora: no program end installed\n");
        std::abort();
    }
    return *g_end;
}

void setProgramEnd(ProgramEnd* end) {
    g_end = end;
}

void endProgram() {
    programEnd().endNow();
}

void ProcessEnd::endNow() {
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace platform
