#include "support/TestSeams.h"

#include "app/AppState.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>

void FakeModal::showModal(Form& form) {
    shown << form.objectName();
    if (form.isUnloaded())
        return;
    form.show();
    if (!m_handlers.empty()) {
        Handler handler = std::move(m_handlers.front());
        m_handlers.pop_front();
        handler(form);
    }
    if (!form.isUnloaded())
        form.close();
    if (!form.isUnloaded())
        form.Unload();
}

void FakeMessageBoxes::show(const QString& text, const QString& title, platform::MsgIcon icon) {
    shown.push_back({text, title, icon});
    if (onShow)
        onShow(shown.back());
}

QString FakeDrives::driveRoot(QChar letter) const {
    const auto it = roots.find(letter.toUpper());
    return it == roots.end() ? QString() : it->second;
}

TestSeams::TestSeams() {
    resetAppState();
    platform::setModal(&modal);
    platform::setMessageBoxes(&messages);
    platform::setScreen(&screen);
    platform::setUser(&user);
    platform::setHelp(&help);
    platform::setDrives(&drives);
    platform::setProgramEnd(&programEnd);
    platform::setErrorWindow(&errorWindow);
    platform::setMailTransport(&mail);
}

TestSeams::~TestSeams() {
    platform::setModal(nullptr);
    platform::setMessageBoxes(nullptr);
    platform::setScreen(nullptr);
    platform::setUser(nullptr);
    platform::setHelp(nullptr);
    platform::setDrives(nullptr);
    platform::setProgramEnd(nullptr);
    platform::setErrorWindow(nullptr);
    platform::setMailTransport(nullptr);
}
