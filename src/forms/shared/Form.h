// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QAbstractButton;

namespace forms {

// Base of every window but the main one. Load runs Form_Load once; Unload ends the window for
// good (whoever showed it then destroys it); closing from the frame unloads it as well.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    void Load();
    // Showing places the window on the screen's available area, over the window it belongs to.
    void setVisible(bool visible) override;
    void Unload();
    bool isUnloaded() const { return m_unloaded; }

signals:
    void unloaded();

protected:
    virtual void Form_Load() {}
    // The button that Esc presses; without one Esc does nothing.
    void setCancelButton(QAbstractButton* button) { m_cancelButton = button; }

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    bool m_loaded = false;
    bool m_unloaded = false;
    QAbstractButton* m_cancelButton = nullptr;
};

} // namespace forms
