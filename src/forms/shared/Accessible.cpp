// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/shared/Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace forms {

namespace {

// Qt's own interface of a text box with the text's language added to its attributes, so that a
// screen reader picks a Greek voice. Everything else is the built-in interface's.
class GreekTextAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    explicit GreekTextAccessible(QAccessibleInterface* inner)
        : m_inner(inner), m_innerId(QAccessible::uniqueId(inner)), m_text(inner->textInterface()) {}
    ~GreekTextAccessible() override { QAccessible::deleteAccessibleInterface(m_innerId); }
    GreekTextAccessible(const GreekTextAccessible&) = delete;
    GreekTextAccessible& operator=(const GreekTextAccessible&) = delete;

    bool isValid() const override { return m_inner->isValid(); }
    QObject* object() const override { return m_inner->object(); }
    QWindow* window() const override { return m_inner->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        return m_inner->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return m_inner->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return m_inner->childAt(x, y); }
    QAccessibleInterface* parent() const override { return m_inner->parent(); }
    QAccessibleInterface* child(int index) const override { return m_inner->child(index); }
    int childCount() const override { return m_inner->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return m_inner->indexOfChild(child);
    }
    QString text(QAccessible::Text t) const override { return m_inner->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { m_inner->setText(t, text); }
    QRect rect() const override { return m_inner->rect(); }
    QAccessible::Role role() const override { return m_inner->role(); }
    QAccessible::State state() const override { return m_inner->state(); }
    QColor foregroundColor() const override { return m_inner->foregroundColor(); }
    QColor backgroundColor() const override { return m_inner->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return m_text ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        return m_inner->interface_cast(type);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        m_text->selection(selectionIndex, startOffset, endOffset);
    }
    int selectionCount() const override { return m_text->selectionCount(); }
    void addSelection(int startOffset, int endOffset) override {
        m_text->addSelection(startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override { m_text->removeSelection(selectionIndex); }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        m_text->setSelection(selectionIndex, startOffset, endOffset);
    }
    int cursorPosition() const override { return m_text->cursorPosition(); }
    void setCursorPosition(int position) override { m_text->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        return m_text->text(startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override {
        return m_text->textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override {
        return m_text->textAfterOffset(offset, boundaryType, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override {
        return m_text->textAtOffset(offset, boundaryType, startOffset, endOffset);
    }
    int characterCount() const override { return m_text->characterCount(); }
    QRect characterRect(int offset) const override { return m_text->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return m_text->offsetAtPoint(point); }
    void scrollToSubstring(int startIndex, int endIndex) override {
        m_text->scrollToSubstring(startIndex, endIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        QString attributes = m_text->attributes(offset, startOffset, endOffset);
        // A box without formatting (a line edit) gives no run around the offset: the language covers
        // its text whole.
        if (*startOffset < 0 || *startOffset > offset || *endOffset <= offset) {
            *startOffset = 0;
            *endOffset = m_text->characterCount();
        }
        if (!attributes.isEmpty() && !attributes.endsWith(u';'))
            attributes += u';';
        return attributes + u"language:el;"_s; // every text of the program is Greek
    }

private:
    QAccessibleInterface* m_inner;
    QAccessible::Id m_innerId;
    QAccessibleTextInterface* m_text;
};

bool g_buildingInner = false;

QAccessibleInterface* greekTextFactory(const QString&, QObject* object) {
    // Only the text boxes; everything else keeps the interface Qt gives it.
    if (g_buildingInner || !object ||
        !(object->inherits("QLineEdit") || object->inherits("QPlainTextEdit") ||
          object->inherits("QTextEdit")))
        return nullptr;
    // Qt's own interface first (this factory steps aside while Qt builds it), then ours around it.
    g_buildingInner = true;
    QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(object);
    g_buildingInner = false;
    return inner ? new GreekTextAccessible(inner) : nullptr;
}

// A window that tells of a problem: announced by a screen reader as it appears, its title and its
// description (the problem) spoken without a key.
const char* const kAlertProperty = "velmoraAlert";

QAccessibleInterface* alertFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow() || !widget->property(kAlertProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::AlertMessage);
}

class AlertOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            QAccessibleEvent alert(watched, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
        return QObject::eventFilter(watched, event);
    }
};

// The announcer of a window: a notification without size (nothing to see), shown anew with each
// message. Orca 43 speaks a notification as it is shown, with its name; Qt 6.4's bridge sends a changed
// name or text without the text itself, which Orca cannot speak.
const char* const kAnnouncerProperty = "velmoraAnnouncer";

QAccessibleInterface* announcerFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->property(kAnnouncerProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Notification);
}

// Hidden again with its window, so that the window shown again does not show, and a screen reader
// speak, old news.
class HideWithWindow : public QObject {
public:
    explicit HideWithWindow(QWidget* announcer) : QObject(announcer), m_announcer(announcer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == m_announcer->window())
            m_announcer->hide();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_announcer;
};

QWidget* announcerOf(QWidget* window) {
    for (QObject* child : window->children()) {
        if (child->isWidgetType() && child->property(kAnnouncerProperty).toBool())
            return static_cast<QWidget*>(child);
    }
    auto* announcer = new QWidget(window);
    announcer->setProperty(kAnnouncerProperty, true);
    announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
    announcer->setFocusPolicy(Qt::NoFocus);
    announcer->setGeometry(0, 0, 0, 0);
    announcer->hide();
    window->installEventFilter(new HideWithWindow(announcer));
    return announcer;
}

} // namespace

void announce(QWidget* widget, const QString& text) {
    static const bool installed = [] {
        QAccessible::installFactory(announcerFactory);
        return true;
    }();
    Q_UNUSED(installed);
    QWidget* announcer = announcerOf(widget->window());
    // Hidden first, so that each message is a new showing, even the same one twice.
    announcer->hide();
    announcer->setAccessibleName(text);
    announcer->show();
}

void announceAsAlert(QWidget* window) {
    static const bool installed = [] {
        QAccessible::installFactory(alertFactory);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(kAlertProperty, true);
    // An interface Qt made for the window before (Qt 6.8 makes one as the title is set) is a plain
    // dialog's: made again, by the factory above.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(window);
        made && made->role() != QAccessible::AlertMessage)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    window->installEventFilter(new AlertOnShow(window));
}

void tagTextsGreek() {
    static const bool installed = [] {
        QAccessible::installFactory(greekTextFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void describe(QWidget* widget, const QString& name, const QString& description) {
    tagTextsGreek();
    widget->setAccessibleName(name);
    if (!description.isEmpty())
        widget->setAccessibleDescription(description);
}

QString spokenCaption(const QString& caption) {
    QString name;
    name.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" stands for one ampersand; a single one marks the access key.
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        name += caption.at(i);
    }
    name = name.trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

} // namespace forms
