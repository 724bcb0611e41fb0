// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture behind the two listing windows: a window's first paint at a size draws it straight
// from the picture, later paints from the window's copy at that size; both, and a paint of part of
// the window, must give the same pixels.
#include "BrowseFixture.h"
#include "forms/grid/GridForm.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// The window's own paint, without the widgets on it, over region (all of it when empty).
QImage ownPaint(QWidget& w, const QRegion& region = {}) {
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    w.render(&image, region.boundingRect().topLeft(), region, QWidget::DrawWindowBackground);
    return image;
}

// The largest difference of a colour channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

} // namespace

class TestListingPaint : public QObject {
    Q_OBJECT
private slots:
    void firstAndLaterPaintsAgree_data();
    void firstAndLaterPaintsAgree();
};

void TestListingPaint::firstAndLaterPaintsAgree_data() {
    QTest::addColumn<GridWindow>("which");
    QTest::addColumn<QSize>("grow");
    QTest::newRow("browser, larger") << GridWindow::Browser << QSize(137, 93);
    QTest::newRow("search, larger") << GridWindow::Search << QSize(37, 23);
    QTest::newRow("search, smaller") << GridWindow::Search << QSize(-11, -7);
}

void TestListingPaint::firstAndLaterPaintsAgree() {
    QFETCH(GridWindow, which);
    QFETCH(QSize, grow);
    BrowseFixture f({{1, u"Η γάτα"_s, u"Ζώα"_s, u"Η γάτα του γείτονα νιαούριζε."_s, u"j1"_s}});
    const auto w = openGridWindow(which);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents();
    const QImage before = ownPaint(*w);

    // A size the window has no copy of the picture for yet: drawn from the picture itself.
    w->resize(w->size() + grow);
    const QRect part(w->width() / 3, w->height() / 4, w->width() / 2, w->height() / 3);
    const QImage first = ownPaint(*w);
    const QImage firstPart = ownPaint(*w, part);
    // Then from the copy made once the window is back in the event loop.
    QCoreApplication::processEvents();
    const QImage later = ownPaint(*w);

    QCOMPARE(first.size(), w->size());
    // The picture is stretched to the window: not the image of the size before.
    const QRect common(QPoint(), before.size().boundedTo(first.size()));
    QVERIFY(largestDifference(before.copy(common), first.copy(common)) > 16);
    // Drawing onto the window and onto the see-through copy round differently, and so does a paint
    // of part of the window: one level at most.
    QCOMPARE_LE(largestDifference(first, later), 1);
    QCOMPARE_LE(largestDifference(firstPart.copy(part), first.copy(part)), 1);
}

QTEST_MAIN(TestListingPaint)
#include "tst_listingpaint.moc"
