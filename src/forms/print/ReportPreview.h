// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>

#include <memory>

class QPagedPaintDevice;
class QPrinter;

namespace report {
class JokeSource;
class ReportPages;
} // namespace report

namespace forms {

// The print preview of a report, one page at a time. Pages are laid out as they are needed: the
// first one shows at once whatever the length of the report, and the rest are counted in the
// background; pageCount() grows until pageCountKnown(). Only the page on screen is drawn.
class ReportPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    ReportPreview(QPrinter* printer, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // The jokes to show (not owned; nullptr shows nothing). Lays out the pages for the printer's
    // current page settings.
    void setReport(report::JokeSource* jokes);
    void updatePreview();

    // Prints the report on the device: with the pages counted here when the device's pages are
    // the preview's, so that they are not counted twice; else afresh, and the preview follows when
    // the device is its own printer. Returns the number of pages, 0 when the device could not be
    // painted on.
    int print(QPagedPaintDevice& device);

    int pageCount() const;
    bool pageCountKnown() const;
    // Counts every page now.
    void countAll();
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);

    void zoomIn(qreal factor);
    void zoomOut(qreal factor);
    void fitToWidth();
    void fitInView();
    void setPortraitOrientation();
    void setLandscapeOrientation();

signals:
    // The pages are about to be laid out for the printer (every updatePreview()).
    void paintRequested(QPrinter* printer);
    // The page count or the current page changed.
    void previewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Zoom { FitWidth, FitPage, Custom };
    void countMore();
    qreal scale() const; // screen pixels per printer dot
    QSize pageSizeOnScreen() const;
    void layoutChanged();
    const QImage& pageImage();

    QPrinter* m_printer;
    report::JokeSource* m_jokes = nullptr;
    std::unique_ptr<report::ReportPages> m_pages;
    int m_current = 1;
    Zoom m_zoomMode = Zoom::FitWidth;
    qreal m_zoom = 1.0; // for Zoom::Custom, in screen pixels per printer dot
    QTimer m_counter;
    QImage m_image; // the page on screen as drawn last
    int m_imagePage = 0;
    bool m_imageFinal = false;
};

} // namespace forms
