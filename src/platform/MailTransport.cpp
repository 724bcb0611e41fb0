#include "platform/MailTransport.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
MailTransport* g_mail = nullptr;
}

MailTransport& mailTransport() {
    if (!g_mail) {
        // A wiring mistake of the program or of a test, never a user's.
        std::fprintf(stderr, "velmora: no mail transport installed\n");
        std::abort();
    }
    return *g_mail;
}

void setMailTransport(MailTransport* transport) {
    g_mail = transport;
}

} // namespace platform
