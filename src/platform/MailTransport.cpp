#include "platform/MailTransport.h"

#include "platform/Seam.h"

namespace platform {
namespace {
MailTransport* g_mail = nullptr;
}

MailTransport& mailTransport() {
    return installed(g_mail, "mail transport");
}

void setMailTransport(MailTransport* transport) {
    g_mail = transport;
}

} // namespace platform
