// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/ReportJokes.h"
#include "forms/shared/Form.h"

#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QToolBar;
namespace forms {
class ReportPreview;
} // namespace forms

// Print preview of the jokes that the statement in gReportSQL returns: the reader prints them or
// saves them as a PDF file. The caller sets gReportSQL and opens the window modally.
class frmEktiposiX : public forms::Form {
    Q_OBJECT
public:
    explicit frmEktiposiX(QWidget* parent = nullptr);
    ~frmEktiposiX() override;

    // The original's rptJoke, rsReport and dbReport: held while the window is loaded, released at
    // unload; the jokes are read from the records as the pages that show them are counted or drawn.
    app::ReportJokes report;

    void actPrint_Triggered();
    void actPdf_Triggered();
    // Writes the report as a PDF file with the preview's page settings; false if it cannot be written.
    bool ExportPdf(const QString& path);

protected:
    void Form_Load() override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    // The report viewer: its toolbar over the preview; it always fills the client area.
    QWidget* CRViewer1;
    QToolBar* tbViewer;
    forms::ReportPreview* pvReport;
    QLabel* lblPage;
    QAction* actPrint;
    QAction* actPdf;
    QAction* actZoomIn;
    QAction* actZoomOut;
    QAction* actFitWidth;
    QAction* actFitPage;
    QAction* actPortrait;
    QAction* actLandscape;
    QAction* actFirst;
    QAction* actPrevious;
    QAction* actNext;
    QAction* actLast;

    void Form_Unload();
    void ShowPageNumber();
    // The toolbar's icons, for the toolbar's present palette.
    void ShowToolbarIcons();
    void GoToPage(int page);
    void ShowLoadError(int code, const QString& message, const QString& description);
    // A joke that could not be read once the window showed: the error window, then the window goes.
    void CheckReportRead();

    std::unique_ptr<QPrinter> m_printer;
    bool m_readFailureShown = false;
};
