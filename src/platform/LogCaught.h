#pragma once

namespace platform {
// Called inside a catch (...) that goes on: logs with qCritical what was caught, and where.
void logCaught(const char* where);
} // namespace platform
