// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/help/HelpWindow.h"

#include "forms/shared/ScreenFit.h"
#include "platform/RegularFile.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace forms {

namespace {
QPointer<HelpWindow> g_window;

// A help page or picture is a few hundred KB at most; more is not a help file.
constexpr qint64 kMaxHelpFileBytes = 8 * 1024 * 1024;

// Reads the pages and what they show only when they are regular files, and with a bound: a FIFO
// or a device where a page or a picture is expected never holds the window, and is said so in
// place of a page.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (!url.isLocalFile())
            return QTextBrowser::loadResource(type, name);
        const QString path = url.toLocalFile();
        const platform::RegularFileBytes file = platform::readRegularFile(path, kMaxHelpFileBytes);
        if (file.status == platform::FileRead::Read && !file.cut)
            return file.bytes;
        // Never an empty answer: the document would then open the file itself, as it is.
        if (type != QTextDocument::HtmlResource)
            return QByteArray();
        return u"<h2>Βοήθεια</h2><p>Η σελίδα <tt>%1</tt> δεν μπορεί να εμφανιστεί: %2</p>"_s.arg(
            path.toHtmlEscaped(), whyNot(file).toHtmlEscaped());
    }

private:
    static QString whyNot(const platform::RegularFileBytes& file) {
        switch (file.status) {
        case platform::FileRead::Missing:
            return u"δεν υπάρχει."_s;
        case platform::FileRead::NotRegular:
            return u"δεν είναι αρχείο (είναι φάκελος, συσκευή ή σωλήνωση)."_s;
        case platform::FileRead::Failed:
            return u"δεν διαβάζεται (%1)."_s.arg(file.error);
        case platform::FileRead::Read:
            break;
        }
        return u"είναι μεγαλύτερη από %1 MB."_s.arg(kMaxHelpFileBytes / (1024 * 1024));
    }
};
} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(u"HelpWindow"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Βοήθεια"_s);
    setWindowIcon(QIcon(u":/velmora/icons/toolbar/help.svg"_s));

    m_tools = new QToolBar(this);
    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(u"helpBrowser"_s);
    m_browser->setOpenExternalLinks(true);
    // The pages bring their own colours (style.css): a light page whatever the desktop's scheme, so
    // the text and the links are drawn on it in colours chosen for it, not in a dark scheme's.
    QPalette page = m_browser->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        page.setColor(group, QPalette::Base, QColor(0xff, 0xfd, 0xf6));
        page.setColor(group, QPalette::Text, QColor(0x1b, 0x1b, 0x1b));
        page.setColor(group, QPalette::Link, QColor(0x0b, 0x4f, 0x8a));
        page.setColor(group, QPalette::LinkVisited, QColor(0x5c, 0x2d, 0x82));
    }
    m_browser->setPalette(page);

    QAction* back = m_tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack), u"Πίσω"_s);
    QAction* forward = m_tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward), u"Εμπρός"_s);
    QAction* home = m_tools->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), u"Περιεχόμενα"_s);
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, [this] { showPage(m_contents); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? u"Βοήθεια"_s : u"Βοήθεια - "_s + title);
    });

    // Esc closes the help, as it leaves every window but the main one.
    auto* closing = new QAction(u"Κλείσιμο"_s, this);
    closing->setShortcut(Qt::Key_Escape);
    addAction(closing);
    connect(closing, &QAction::triggered, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tools);
    layout->addWidget(m_browser, 1);
    resize(680, 560);
}

void HelpWindow::showPage(const QString& page) {
    const QFileInfo file(page);
    m_contents = file.absolutePath() + u"/index.html"_s;
    // The pages' <link> to style.css is not followed by the browser: the sheet is given to the
    // document as its default, which every page parsed after it wears.
    // Read as the pages are: only a regular file, within the help's bound.
    const platform::RegularFileBytes css =
        platform::readRegularFile(file.absolutePath() + u"/style.css"_s, kMaxHelpFileBytes);
    m_browser->document()->setDefaultStyleSheet(
        css.status == platform::FileRead::Read && !css.cut ? QString::fromUtf8(css.bytes) : QString());
    m_browser->setSearchPaths({file.absolutePath()});
    if (file.isFile()) {
        m_browser->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    } else if (QFileInfo(m_contents).isFile()) {
        m_browser->setSource(QUrl::fromLocalFile(m_contents));
    } else {
        // The folder they were looked for in: beside the program when portable, the installed data
        // folder otherwise.
        m_browser->setHtml(
            u"<h2>Βοήθεια</h2><p>Οι σελίδες της βοήθειας δεν βρέθηκαν στον φάκελο <tt>%1</tt>. "
            "Εγκαταστήστε ξανά το πρόγραμμα.</p>"_s.arg(file.absolutePath().toHtmlEscaped()));
    }
}

HelpWindow* HelpWindow::open(const QString& page) {
    QWidget* owner = QApplication::activeModalWidget();
    if (g_window && g_window->parentWidget() != owner) {
        g_window->close();
        g_window.clear();
    }
    if (!g_window) {
        g_window = new HelpWindow(owner);
        QWidget* over = owner ? owner : QApplication::activeWindow();
        placeOnScreen(g_window, over);
    }
    g_window->showPage(page);
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return g_window;
}

} // namespace forms
