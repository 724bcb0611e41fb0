// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/shared/Form.h"

#include "app/AppState.h"
#include "forms/shared/HelpPages.h"
#include "forms/shared/ScreenFit.h"
#include "platform/HelpOpener.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace forms {

Form::Form(QWidget* parent) : QDialog(parent) {}

void Form::Load() {
    // A second call returns here, so Form_Load runs at most once for each window.
    if (m_loaded)
        return;
    m_loaded = true;
    Form_Load();
}

void Form::Unload() {
    // A repeated Unload neither hides the window again nor emits unloaded a second time.
    if (m_unloaded)
        return;
    m_unloaded = true;
    hide();
    emit unloaded();
}

void Form::setVisible(bool visible) {
    // The window is placed only when it goes from hidden to shown, so hiding it or showing it
    // again leaves its position alone.
    if (visible && !isVisible()) {
        // With no parent, the active window stands in; when that is this window itself, over is
        // null and the window is centred on the screen.
        const QWidget* over = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
        placeOnScreen(this, over == this ? nullptr : over);
    }
    QDialog::setVisible(visible);
}

void Form::closeEvent(QCloseEvent* event) {
    // Closing from the frame unloads the window and presses no button (QDialog would reject()).
    event->accept();
    Unload();
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        platform::help().openHelp(app::appState().gHelpFile, helpPageOf(objectName()));
        // F1 is handled here and never reaches QDialog.
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::reject() {
    if (m_cancelButton)
        m_cancelButton->click();
}

} // namespace forms
