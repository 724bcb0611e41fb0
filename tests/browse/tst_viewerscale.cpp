// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrowseFixture.h"
#include "app/AppState.h"
#include "app/genSQL.h"
#include "forms/viewer/frmResults.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The viewer on a screen scaled by 1.5, as QT_SCREEN_SCALE_FACTORS=1.5 gives it: the frame around
// the button panel keeps all four edges.
class TestViewerScale : public QObject {
    Q_OBJECT
private slots:
    void buttonPanelKeepsItsFrame();
};

void TestViewerScale::buttonPanelKeepsItsFrame() {
    QCOMPARE(qApp->devicePixelRatio(), 1.5);
    BrowseFixture f({{1, u"Ο γάτος"_s, u"Ζώα"_s, u"Ένας γάτος."_s, u"j1"_s}});
    app::appState().gCurrentId = 1;
    genSQL::SqlLoadRecord(u"tblMain"_s, u" WHERE id=1"_s);
    frmResults w;
    auto* Frame1 = child<QFrame>(w, "Frame1");
    w.Load();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage panel = Frame1->grab().toImage();
    const QColor ground = Frame1->palette().color(QPalette::Window);
    // The share of an edge's outermost device pixels that stand out from the panel's ground.
    const auto drawn = [&](bool row, int at) {
        const int length = row ? panel.width() : panel.height();
        int marked = 0;
        for (int i = 0; i < length; ++i) {
            const QColor c = row ? panel.pixelColor(i, at) : panel.pixelColor(at, i);
            if (std::abs(c.lightness() - ground.lightness()) > 24)
                ++marked;
        }
        return double(marked) / length;
    };
    QVERIFY2(drawn(true, 0) > 0.9, "top edge");
    QVERIFY2(drawn(false, 0) > 0.9, "left edge");
    QVERIFY2(drawn(true, panel.height() - 1) > 0.9, "bottom edge");
    QVERIFY2(drawn(false, panel.width() - 1) > 0.9, "right edge");
}

int main(int argc, char** argv) {
    // As the desktop sets it for a screen at 150 %; it must be in place before the application starts.
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestViewerScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewerscale.moc"
