#include "platform/LogCaught.h"

#include <QtGlobal>

#include <exception>

namespace platform {

void logCaught(const char* where) {
    try {
        throw;
    } catch (const std::exception& e) {
        qCritical("velmora: %s: %s", where, e.what());
    } catch (...) {
        qCritical("velmora: %s: an exception of unknown type", where);
    }
}

} // namespace platform
