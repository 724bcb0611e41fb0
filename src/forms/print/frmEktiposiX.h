#pragma once

#include "forms/shared/Form.h"

#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QTextDocument;
class QToolBar;
class ReportPreview;

namespace db {
class Database;
class Recordset;
} // namespace db

// Print preview of the jokes that the statement in gReportSQL returns: the reader prints them or
// saves them as a PDF file. The caller sets gReportSQL and opens the window modally.
class frmEktiposiX : public Form {
    Q_OBJECT
public:
    explicit frmEktiposiX(QWidget* parent = nullptr);
    ~frmEktiposiX() override;

    // The report viewer: its toolbar over the preview; it always fills the client area.
    QWidget* CRViewer1;
    QToolBar* tbViewer;
    ReportPreview* pvReport;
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

    // Held while the window is loaded, released at unload.
    std::unique_ptr<QTextDocument> rptJoke;
    std::unique_ptr<db::Database> dbReport;
    std::unique_ptr<db::Recordset> rsReport;

    void actPrint_Triggered();
    void actPdf_Triggered();
    // Writes the report as a PDF file with the preview's page settings; false if it cannot be written.
    bool ExportPdf(const QString& path);

protected:
    void Form_Load() override;

private:
    void Form_Unload();
    void ShowPageNumber();
    void GoToPage(int page);
    void ShowLoadError(int code, const QString& message, const QString& description);

    std::unique_ptr<QPrinter> m_printer;
};
