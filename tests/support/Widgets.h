// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QAnyStringView>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <QtGlobal>

#include <cstdlib>
#include <source_location>

// Tests reach a window's widgets and actions as the reader and the screen reader do: by object name,
// never through the window's members.
namespace widgets {

// True when obj belongs to window itself: a window opened over it (a child dialog, say) holds its
// own widgets, often with the same names. Menus are popups of the window that owns them.
inline bool belongsTo(const QObject* obj, const QObject& window) {
    for (const QObject* o = obj->parent(); o && o != &window; o = o->parent()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            return false;
    }
    return true;
}

template <class T> QList<T*> named(const QObject& window, const QString& name) {
    QList<T*> found;
    for (T* obj : window.findChildren<T*>(name))
        if (belongsTo(obj, window))
            found.append(obj);
    return found;
}

[[noreturn]] inline void missing(const char* what, const QObject& window, const QString& name,
                                 qsizetype count, const std::source_location& where) {
    // Fatal rather than a null pointer: the test stops at once, with the name and the caller's line.
    qFatal("%s:%u: %s named \"%s\" in %s \"%s\": %s", where.file_name(), unsigned(where.line()), what,
           qPrintable(name), window.metaObject()->className(), qPrintable(window.objectName()),
           count == 0 ? "none" : "more than one");
    std::abort();
}

} // namespace widgets

// The one T named name that belongs to window (not to a window opened over it); the test stops with
// a message when there is none or more than one. Never null.
template <class T>
T* child(const QObject& window, QAnyStringView name,
         const std::source_location& where = std::source_location::current()) {
    const QString wanted = name.toString();
    const QList<T*> found = widgets::named<T>(window, wanted);
    if (found.size() != 1)
        widgets::missing(T::staticMetaObject.className(), window, wanted, found.size(), where);
    return found.first();
}

// The one T named name whose "Index" property is index: a member of a control array, as the login
// window's two captions lblLabels are.
template <class T>
T* child(const QObject& window, QAnyStringView name, int index,
         const std::source_location& where = std::source_location::current()) {
    const QString wanted = name.toString();
    QList<T*> found;
    for (T* obj : widgets::named<T>(window, wanted))
        if (obj->property("Index") == QVariant(index))
            found.append(obj);
    if (found.size() != 1)
        widgets::missing(T::staticMetaObject.className(), window,
                         wanted + u'(' + QString::number(index) + u')', found.size(), where);
    return found.first();
}

// Every T named name that belongs to window; empty for a window that has none (only the grid
// windows have a grid, say).
template <class T> QList<T*> namedChildren(const QObject& window, QAnyStringView name) {
    return widgets::named<T>(window, name.toString());
}

// What the reader's click does: triggers the action named name, or clicks the button of that name
// when the window has no such action (a toolbar's button carries its action's name).
inline void trigger(const QObject& window, QAnyStringView name,
                    const std::source_location& where = std::source_location::current()) {
    const QString wanted = name.toString();
    const QList<QAction*> actions = widgets::named<QAction>(window, wanted);
    if (actions.size() == 1) {
        actions.first()->trigger();
        return;
    }
    const QList<QAbstractButton*> buttons = widgets::named<QAbstractButton>(window, wanted);
    if (actions.isEmpty() && buttons.size() == 1) {
        buttons.first()->click();
        return;
    }
    widgets::missing("QAction or QAbstractButton", window, wanted, actions.size() + buttons.size(), where);
}
