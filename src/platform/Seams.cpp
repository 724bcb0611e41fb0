#include "platform/ErrorWindow.h"
#include "platform/HelpOpener.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalDisplay.h"
#include "platform/ScreenInfo.h"
#include "platform/UserInfo.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
ModalDisplay* g_modal = nullptr;
MessageBoxes* g_boxes = nullptr;
ScreenInfo* g_screen = nullptr;
UserInfo* g_user = nullptr;
HelpOpener* g_help = nullptr;
ErrorWindow* g_error = nullptr;

template <class T> T& installed(T* seam, const char* what) {
    if (!seam) {
        // A seam left empty is a wiring mistake of the program or of a test, never a user's.
        std::fprintf(stderr, "velmora: no %s installed\n", what);
        std::abort();
    }
    return *seam;
}
} // namespace

ModalDisplay& modal() { return installed(g_modal, "modal display"); }
void setModal(ModalDisplay* display) { g_modal = display; }

MessageBoxes& messageBoxes() { return installed(g_boxes, "message boxes"); }
void setMessageBoxes(MessageBoxes* boxes) { g_boxes = boxes; }
void msgBox(const QString& text, const QString& title, MsgIcon icon) { messageBoxes().show(text, title, icon); }

ScreenInfo& screen() { return installed(g_screen, "screen information"); }
void setScreen(ScreenInfo* info) { g_screen = info; }

UserInfo& user() { return installed(g_user, "user information"); }
void setUser(UserInfo* info) { g_user = info; }

HelpOpener& help() { return installed(g_help, "help opener"); }
void setHelp(HelpOpener* opener) { g_help = opener; }

ErrorWindow& errorWindow() { return installed(g_error, "error window"); }
void setErrorWindow(ErrorWindow* window) { g_error = window; }
void showErrorWindow() { errorWindow().show(); }

} // namespace platform
