// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/print/ReportPreview.h"

#include "report/JokeReport.h"
#include "report/ReportPages.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>

namespace forms {

namespace {
// The first page is laid out at once; the rest in slices short enough to keep the window live.
constexpr int kSliceMs = 40;
constexpr int kFirstCountMs = 150;
constexpr int kFrame = 12; // grey around the page, in pixels
} // namespace

ReportPreview::ReportPreview(QPrinter* printer, QWidget* parent)
    : QAbstractScrollArea(parent), m_printer(printer) {
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    m_counter.setInterval(0);
    connect(&m_counter, &QTimer::timeout, this, &ReportPreview::countMore);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setReport(report::JokeSource* jokes) {
    m_jokes = jokes;
    updatePreview();
}

void ReportPreview::updatePreview() {
    m_counter.stop();
    m_pages.reset();
    m_image = QImage();
    if (m_jokes) {
        emit paintRequested(m_printer);
        m_pages = std::make_unique<report::ReportPages>(*m_jokes, *m_printer);
        // The page on screen at once, and as many more as a moment allows: a short report is
        // counted whole before the window shows.
        m_pages->paginate(std::max(m_current - 1, 0));
        m_pages->paginate(-1, kFirstCountMs);
        if (!m_pages->complete())
            m_counter.start();
    }
    m_current = std::clamp(m_current, 1, std::max(pageCount(), 1));
    layoutChanged();
    emit previewChanged();
}

void ReportPreview::countMore() {
    if (!m_pages || m_pages->paginate(-1, kSliceMs))
        m_counter.stop();
    // Once the count is known every page shows "of N": the page on screen is drawn again.
    if (m_pages && m_pages->complete())
        viewport()->update();
    emit previewChanged();
}

void ReportPreview::countAll() {
    if (!m_pages || m_pages->complete())
        return;
    m_pages->paginate();
    m_counter.stop();
    viewport()->update();
    emit previewChanged();
}

int ReportPreview::print(QPagedPaintDevice& device) {
    if (!m_jokes)
        return 0;
    if (!m_pages || !m_pages->fits(device)) {
        const int pages = report::PrintJokeReport(*m_jokes, device);
        // The printer's paper or orientation changed in the print dialog: the preview shows the
        // pages as they printed.
        if (&device == static_cast<QPagedPaintDevice*>(m_printer))
            updatePreview();
        return pages;
    }
    const bool counted = m_pages->complete();
    const int pages = m_pages->print(device);
    if (!counted && m_pages->complete()) {
        m_counter.stop();
        viewport()->update();
        emit previewChanged();
    }
    return pages;
}

int ReportPreview::pageCount() const {
    return m_pages ? m_pages->knownPages() : 0;
}

bool ReportPreview::pageCountKnown() const {
    return m_pages && m_pages->complete();
}

void ReportPreview::setCurrentPage(int page) {
    if (!m_pages || page < 1)
        return;
    // A page not counted yet is laid out now.
    if (page > m_pages->knownPages())
        m_pages->paginate(page - 1);
    page = std::min(page, m_pages->knownPages());
    if (page == m_current)
        return;
    m_current = page;
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit previewChanged();
}

void ReportPreview::zoomIn(qreal factor) {
    m_zoom = scale() * factor;
    m_zoomMode = Zoom::Custom;
    layoutChanged();
}

void ReportPreview::zoomOut(qreal factor) {
    m_zoom = scale() / factor;
    m_zoomMode = Zoom::Custom;
    layoutChanged();
}

void ReportPreview::fitToWidth() {
    m_zoomMode = Zoom::FitWidth;
    layoutChanged();
}

void ReportPreview::fitInView() {
    m_zoomMode = Zoom::FitPage;
    layoutChanged();
}

void ReportPreview::setPortraitOrientation() {
    m_printer->setPageOrientation(QPageLayout::Portrait);
    updatePreview();
}

void ReportPreview::setLandscapeOrientation() {
    m_printer->setPageOrientation(QPageLayout::Landscape);
    updatePreview();
}

qreal ReportPreview::scale() const {
    const QSizeF page = m_printer->paperRect(QPrinter::DevicePixel).size();
    const QSizeF room(std::max(viewport()->width() - 2 * kFrame, 50),
                      std::max(viewport()->height() - 2 * kFrame, 50));
    switch (m_zoomMode) {
    case Zoom::FitWidth:
        return room.width() / page.width();
    case Zoom::FitPage:
        return std::min(room.width() / page.width(), room.height() / page.height());
    case Zoom::Custom:
        break;
    }
    return m_zoom;
}

QSize ReportPreview::pageSizeOnScreen() const {
    const QSizeF paper = m_printer->paperRect(QPrinter::DevicePixel).size() * scale();
    return QSize(qRound(paper.width()), qRound(paper.height()));
}

void ReportPreview::layoutChanged() {
    const QSize page = pageSizeOnScreen();
    const QSize room = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * kFrame - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setRange(0, std::max(0, page.height() + 2 * kFrame - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    m_image = QImage();
    viewport()->update();
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    layoutChanged();
}

// The printable area of the page on screen, drawn once at the screen's size as the printer would
// print it.
const QImage& ReportPreview::pageImage() {
    const qreal s = scale();
    const QSize size(qRound(m_printer->width() * s), qRound(m_printer->height() * s));
    if (!m_image.isNull() && m_image.size() == size && m_imagePage == m_current &&
        m_imageFinal == pageCountKnown())
        return m_image;
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    // The image's resolution makes the printer's printable area fill it exactly.
    m_image.setDotsPerMeterX(qRound(m_printer->logicalDpiX() / 0.0254 * s));
    m_image.setDotsPerMeterY(qRound(m_printer->logicalDpiY() / 0.0254 * s));
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_pages->drawPage(painter, m_image, m_current - 1);
    painter.end();
    m_imagePage = m_current;
    m_imageFinal = pageCountKnown();
    return m_image;
}

void ReportPreview::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (!m_pages || m_pages->knownPages() < 1)
        return;
    const QSize paper = pageSizeOnScreen();
    const int x =
        std::max(kFrame, (viewport()->width() - paper.width()) / 2) - horizontalScrollBar()->value();
    const int y = kFrame - verticalScrollBar()->value();
    painter.fillRect(QRect(QPoint(x + 4, y + 4), paper), QColor(0, 0, 0, 60));
    painter.fillRect(QRect(QPoint(x, y), paper), Qt::white);
    // The printable area sits inside the paper's margins.
    const QPointF inside = (m_printer->pageRect(QPrinter::DevicePixel).topLeft() -
                            m_printer->paperRect(QPrinter::DevicePixel).topLeft()) *
                           scale();
    painter.drawImage(QPointF(x, y) + inside, pageImage());
}

} // namespace forms
