// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/print/frmEktiposiX.h"

#include "app/AppState.h"
#include "app/ReportJokes.h"
#include "app/ShowError.h"
#include "db/Engine.h"
#include "forms/print/PreviewIcons.h"
#include "forms/print/ReportPreview.h"
#include "platform/MessageBoxes.h"
#include "platform/ScreenInfo.h"
#include "report/JokeReport.h"
#include "report/ReportRows.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// The dynamic property of a toolbar action that names its icon.
constexpr char kIconProperty[] = "previewIcon";
} // namespace

frmEktiposiX::frmEktiposiX(QWidget* parent) : forms::Form(parent) {
    setObjectName(u"frmEktiposiX"_s);
    setWindowTitle(u"Εκτύπωση λέξεων - Morvek"_s);
    setWindowIcon(QIcon(u":/velmora/icons/print-preview.svg"_s));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    m_printer->setDocName(report::ReportTitle().trimmed());

    CRViewer1 = new QWidget(this);
    CRViewer1->setObjectName(u"CRViewer1"_s);
    tbViewer = new QToolBar(CRViewer1);
    tbViewer->setObjectName(u"tbViewer"_s);
    tbViewer->setIconSize(QSize(24, 24));
    pvReport = new forms::ReportPreview(m_printer.get(), CRViewer1);
    pvReport->setObjectName(u"pvReport"_s);

    const auto addAction = [this](const QString& name, const QString& icon, const QString& text,
                                  const QKeySequence& key = {}) {
        auto* action = tbViewer->addAction(text);
        action->setObjectName(name);
        action->setProperty(kIconProperty, icon);
        action->setToolTip(key.isEmpty() ? text
                                         : text + u" ("_s + key.toString(QKeySequence::NativeText) + u")"_s);
        action->setShortcut(key);
        return action;
    };
    actPrint = addAction(u"actPrint"_s, u"print"_s, u"Εκτύπωση"_s, QKeySequence::Print);
    actPdf = addAction(u"actPdf"_s, u"pdf"_s, u"Αποθήκευση ως PDF"_s, QKeySequence::Save);
    tbViewer->addSeparator();
    actZoomIn = addAction(u"actZoomIn"_s, u"zoom-in"_s, u"Μεγέθυνση"_s, QKeySequence::ZoomIn);
    actZoomOut = addAction(u"actZoomOut"_s, u"zoom-out"_s, u"Σμίκρυνση"_s, QKeySequence::ZoomOut);
    actFitWidth = addAction(u"actFitWidth"_s, u"fit-width"_s, u"Προσαρμογή στο πλάτος"_s);
    actFitPage = addAction(u"actFitPage"_s, u"fit-page"_s, u"Ολόκληρη η σελίδα"_s);
    tbViewer->addSeparator();
    actPortrait = addAction(u"actPortrait"_s, u"portrait"_s, u"Κατακόρυφη σελίδα"_s);
    actLandscape = addAction(u"actLandscape"_s, u"landscape"_s, u"Οριζόντια σελίδα"_s);
    tbViewer->addSeparator();
    actFirst = addAction(u"actFirst"_s, u"first"_s, u"Πρώτη σελίδα"_s, Qt::CTRL | Qt::Key_Home);
    actPrevious = addAction(u"actPrevious"_s, u"previous"_s, u"Προηγούμενη σελίδα"_s, Qt::Key_PageUp);
    lblPage = new QLabel(tbViewer);
    lblPage->setObjectName(u"lblPage"_s);
    lblPage->setContentsMargins(8, 0, 8, 0);
    tbViewer->addWidget(lblPage);
    actNext = addAction(u"actNext"_s, u"next"_s, u"Επόμενη σελίδα"_s, Qt::Key_PageDown);
    actLast = addAction(u"actLast"_s, u"last"_s, u"Τελευταία σελίδα"_s, Qt::CTRL | Qt::Key_End);

    ShowToolbarIcons();

    // No margins anywhere: the viewer covers the client area exactly, the preview all of it below
    // the toolbar.
    auto* viewerLayout = new QVBoxLayout(CRViewer1);
    viewerLayout->setContentsMargins(0, 0, 0, 0);
    viewerLayout->setSpacing(0);
    viewerLayout->addWidget(tbViewer);
    viewerLayout->addWidget(pvReport, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CRViewer1);

    const QSize screen = platform::screen().pixelSize();
    resize(QSize(860, 1000).boundedTo(QSize(screen.width() * 9 / 10, screen.height() * 9 / 10)));

    connect(pvReport, &forms::ReportPreview::previewChanged, this, &frmEktiposiX::ShowPageNumber);
    connect(actPrint, &QAction::triggered, this, &frmEktiposiX::actPrint_Triggered);
    connect(actPdf, &QAction::triggered, this, &frmEktiposiX::actPdf_Triggered);
    connect(actZoomIn, &QAction::triggered, pvReport, [this] { pvReport->zoomIn(1.25); });
    connect(actZoomOut, &QAction::triggered, pvReport, [this] { pvReport->zoomOut(1.25); });
    connect(actFitWidth, &QAction::triggered, pvReport, &forms::ReportPreview::fitToWidth);
    connect(actFitPage, &QAction::triggered, pvReport, &forms::ReportPreview::fitInView);
    connect(actPortrait, &QAction::triggered, pvReport, &forms::ReportPreview::setPortraitOrientation);
    connect(actLandscape, &QAction::triggered, pvReport, &forms::ReportPreview::setLandscapeOrientation);
    connect(actFirst, &QAction::triggered, this, [this] { GoToPage(1); });
    connect(actPrevious, &QAction::triggered, this, [this] { GoToPage(pvReport->currentPage() - 1); });
    connect(actNext, &QAction::triggered, this, [this] { GoToPage(pvReport->currentPage() + 1); });
    connect(actLast, &QAction::triggered, this, [this] {
        // The last page is known only once every page has been counted.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        pvReport->countAll();
        QGuiApplication::restoreOverrideCursor();
        GoToPage(pvReport->pageCount());
    });
    connect(this, &forms::Form::unloaded, this, &frmEktiposiX::Form_Unload);
}

frmEktiposiX::~frmEktiposiX() {
    Form_Unload();
    // The preview paints on m_printer: it must go before the printer does.
    delete CRViewer1;
}

void frmEktiposiX::Form_Load() {
    auto& s = app::appState();
    // The busy cursor covers opening, reading and laying out the whole report.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto busy = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });

    try {
        report = app::openReportJokes(s.gDBPath, s.gReportSQL);
    } catch (const app::ReportOpenError& e) {
        busy.dismiss();
        QGuiApplication::restoreOverrideCursor();
        ShowLoadError(e.number(), e.message(), e.description());
        return;
    }

    // The first page is laid out now, under the busy cursor; the others are counted afterwards.
    pvReport->setReport(report.jokes.get());
    ShowPageNumber();
}

void frmEktiposiX::ShowToolbarIcons() {
    for (QAction* action : tbViewer->actions()) {
        const QString icon = action->property(kIconProperty).toString();
        if (!icon.isEmpty())
            action->setIcon(forms::previewIcon(icon, tbViewer->palette()));
    }
}

void frmEktiposiX::changeEvent(QEvent* event) {
    // A new theme or palette: icons drawn for the old one could vanish into the new ground.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        ShowToolbarIcons();
    forms::Form::changeEvent(event);
}

void frmEktiposiX::reject() {
    // Esc, as "Επιστροφή" does in the other windows: the preview has no button of its own for it.
    Unload();
}

void frmEktiposiX::Form_Unload() {
    // The pages read the jokes, the jokes read the recordset: they go in that order.
    pvReport->setReport(nullptr);
    report.close();
}

void frmEktiposiX::ShowLoadError(int code, const QString& message, const QString& description) {
    app::showError(QString::number(code), message, description);
    Unload();
}

void frmEktiposiX::CheckReportRead() {
    if (!report.jokes || !report.jokes->failed() || m_readFailureShown)
        return;
    m_readFailureShown = true;
    const int code = report.jokes->failureNumber();
    const QString description = report.jokes->failureDescription() + u"\r\n"_s + app::appState().gReportSQL;
    // Not from inside the preview's own handlers, which go on using their pages.
    QTimer::singleShot(0, this, [this, code, description] {
        ShowLoadError(code, u"Τα ανέκδοτα για την εκτύπωση δεν διαβάστηκαν από τη βάση δεδομένων"_s,
                      description);
    });
}

void frmEktiposiX::ShowPageNumber() {
    CheckReportRead();
    const int count = pvReport->pageCount();
    const int page = pvReport->currentPage();
    // While the pages are still being counted the label says so.
    const bool known = pvReport->pageCountKnown() || !report.jokes;
    lblPage->setText(known ? u"Σελίδα %1 από %2"_s.arg(count > 0 ? page : 0).arg(count)
                           : u"Σελίδα %1 από …"_s.arg(page));
    actFirst->setEnabled(page > 1);
    actPrevious->setEnabled(page > 1);
    actNext->setEnabled(page < count || !known);
    actLast->setEnabled(page < count || !known);
}

void frmEktiposiX::GoToPage(int page) {
    // The preview reports page changes only when its view scrolls; in single-page view it does not.
    pvReport->setCurrentPage(page);
    ShowPageNumber();
}

void frmEktiposiX::actPrint_Triggered() {
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setWindowTitle(u"Εκτύπωση ανεκδότων"_s);
    if (dialog.exec() != QDialog::Accepted || !report.jokes)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    pvReport->print(*m_printer);
    QGuiApplication::restoreOverrideCursor();
    CheckReportRead();
}

void frmEktiposiX::actPdf_Triggered() {
    QString path = QFileDialog::getSaveFileName(this, u"Αποθήκευση ως PDF"_s,
                                                QDir::home().filePath(u"anekdota.pdf"_s), u"PDF (*.pdf)"_s);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += u".pdf"_s;
    if (!ExportPdf(path))
        platform::msgBox(u"Το αρχείο PDF δεν γράφτηκε:\n"_s + QDir::toNativeSeparators(path), u"Πρόβλημα"_s,
                         platform::MsgIcon::Critical);
}

bool frmEktiposiX::ExportPdf(const QString& path) {
    if (!report.jokes)
        return false;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setPageLayout(m_printer->pageLayout());
    pdf.setDocName(m_printer->docName());
    // The preview keeps its pages: both hold only a few jokes at a time.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = pvReport->print(pdf) > 0 && !report.jokes->failed();
    QGuiApplication::restoreOverrideCursor();
    if (report.jokes->failed())
        QFile::remove(path); // a report cut short is not the report
    CheckReportRead();
    return written;
}
