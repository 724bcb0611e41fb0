// SPDX-FileCopyrightText: 2026 The velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BrowseFixture.h"
#include "app/AppState.h"
#include "app/genSQL.h"
#include "forms/browser/frmLexis.h"
#include "forms/credits/frmPeri.h"
#include "forms/email/frmEmail.h"
#include "forms/error/frmError.h"
#include "forms/help/HelpWindow.h"
#include "forms/login/frmLogin.h"
#include "forms/main/frmMain.h"
#include "forms/print/PreviewIcons.h"
#include "forms/print/frmEktiposiX.h"
#include "forms/search/frmSearch.h"
#include "forms/viewer/frmResults.h"
#include "forms/warning/frmErrorRes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// WCAG 2 relative luminance and contrast ratio.
double luminance(QColor c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark palette as a "darker" Fusion colour scheme sets it, and the light one Fusion brings.
QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, QColor(238, 238, 238));
    p.setColor(QPalette::Base, QColor(35, 35, 35));
    p.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    p.setColor(QPalette::Text, QColor(238, 238, 238));
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, QColor(238, 238, 238));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, QColor(35, 35, 35));
    p.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
    p.setColor(QPalette::ToolTipText, QColor(238, 238, 238));
    p.setColor(QPalette::Light, QColor(90, 90, 90));
    p.setColor(QPalette::Midlight, QColor(70, 70, 70));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    p.setColor(QPalette::Shadow, QColor(10, 10, 10));
    return p;
}

// The contrast of colour against the ground the window paints in rect, met by 95 of every 100 pixels
// (a rounded corner or a picture's outline may fall short).
double groundContrast(const QImage& ground, const QRect& rect, QColor colour) {
    std::vector<double> ratios;
    const QRect area = rect.intersected(ground.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ratios.push_back(contrast(colour, ground.pixelColor(x, y)));
    if (ratios.empty())
        return 21.0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 20];
}

// Every label and button of the window that shows text, each checked against the ground behind its
// text: the window is painted again with the text taken away, so what lies behind is what the
// window itself paints there (its picture, a frame's colour, the button's face).
QStringList lowContrastTexts(QWidget& window) {
    QStringList failures;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {u"the window was never shown"_s};
    QCoreApplication::processEvents();
    const auto check = [&](QWidget* widget, const QString& text, QPalette::ColorRole role,
                           const std::function<void(const QString&)>& setText) {
        if (!widget->isVisible() || text.trimmed().isEmpty())
            return;
        const QSize size = widget->size();
        widget->setFixedSize(size);
        setText(QString());
        const QImage ground = window.grab().toImage();
        setText(text);
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QRect rect(widget->mapTo(&window, QPoint(0, 0)) * window.devicePixelRatioF(),
                         size * window.devicePixelRatioF());
        const QColor colour = widget->palette().color(role);
        const double ratio = groundContrast(ground, rect.adjusted(2, 2, -2, -2), colour);
        if (ratio < 4.5)
            failures << u"%1 \"%2\": %3 on its ground, %4:1"_s
                            .arg(widget->objectName(), text.simplified().left(30), colour.name())
                            .arg(ratio, 0, 'f', 2);
    };
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            continue; // coloured by its own markup
        check(label, label->text(), label->foregroundRole(),
              [label](const QString& t) { label->setText(t); });
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (qobject_cast<QToolButton*>(button))
            continue; // the toolbars show pictures only
        // The caption's ground is the button's face: its picture goes with the caption.
        const QIcon icon = button->icon();
        check(button, button->text(),
              qobject_cast<QPushButton*>(button) ? QPalette::ButtonText : QPalette::WindowText,
              [button, icon](const QString& t) {
                  button->setText(t);
                  button->setIcon(t.isEmpty() ? QIcon() : icon);
              });
    }
    window.hide();
    return failures;
}

} // namespace

// Every window under a dark and a light palette: each text stands out from what lies behind it by
// at least 4.5:1, and the print preview's toolbar icons keep their outline on either ground.
class TestContrast : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void textsReadable_data();
    void textsReadable();
    void helpLinksReadable_data();
    void helpLinksReadable();
    void previewIconsKeepTheirOutline_data();
    void previewIconsKeepTheirOutline();
};

void TestContrast::initTestCase() {
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
}

void TestContrast::textsReadable_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("window");
    for (const bool dark : {false, true})
        for (const QString& window : windowNames())
            QTest::addRow("%s %s", dark ? "dark" : "light", qPrintable(window)) << dark << window;
}

void TestContrast::textsReadable() {
    QFETCH(bool, dark);
    QFETCH(QString, window);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    BrowseFixture f({{1, u"Ο γάτος"_s, u"Ζώα"_s, u"Ένας γάτος και μια γάτα."_s, u"j1"_s},
                     {2, u"Η θάλασσα"_s, u"Νερά"_s, u"Κύματα και ένας γάτος."_s, u"j2"_s}});
    const std::unique_ptr<QWidget> w = newWindow(window);
    // For a person to look at: VELMORA_CONTRAST_SHOTS=<folder> keeps a picture of each window.
    if (const QString shots = qEnvironmentVariable("VELMORA_CONTRAST_SHOTS"); !shots.isEmpty()) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->grab().save(shots + u'/' + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') +
                       u".png"_s);
    }
    const QStringList failures = lowContrastTexts(*w);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u"\n"_s)));
}

void TestContrast::helpLinksReadable_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("page");
    for (const bool dark : {false, true})
        for (const char* page : {"index.html", "email.html", "sound.html"})
            QTest::addRow("%s %s", dark ? "dark" : "light", page) << dark << QString::fromLatin1(page);
}

// Every link of a help page stands out from the page's ground by 4.5:1, as text must, in the
// desktop's light and dark schemes; so does the page's text.
void TestContrast::helpLinksReadable() {
    QFETCH(bool, dark);
    QFETCH(QString, page);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QPointer<forms::HelpWindow> w =
        forms::HelpWindow::open(QStringLiteral(VELMORA_SOURCE_DIR "/data/help/") + page);
    const auto closing = qScopeGuard([&] {
        if (w)
            w->close();
    });
    const QTextBrowser* browser = w->browser();
    const QTextDocument* doc = browser->document();
    const QPalette palette = browser->viewport()->palette();
    const QBrush pageGround = doc->rootFrame()->frameFormat().background();
    const QColor ground =
        pageGround.style() == Qt::NoBrush ? palette.color(QPalette::Base) : pageGround.color();
    int links = 0;
    QStringList failures;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat chars = fragment.charFormat();
            const QColor fallback = palette.color(chars.isAnchor() ? QPalette::Link : QPalette::Text);
            const QColor ink =
                chars.foreground().style() == Qt::NoBrush ? fallback : chars.foreground().color();
            links += chars.isAnchor() ? 1 : 0;
            if (contrast(ink, ground) < 4.5)
                failures << u"%1 \"%2\": %3 on %4, %5:1"_s
                                .arg(chars.isAnchor() ? u"link"_s : u"text"_s, fragment.text(), ink.name(),
                                     ground.name())
                                .arg(contrast(ink, ground), 0, 'f', 2);
        }
    QVERIFY(links > 0);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u"\n"_s)));
}

void TestContrast::previewIconsKeepTheirOutline_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("icon");
    for (const bool dark : {false, true})
        for (const char* icon : {"print", "pdf", "zoom-in", "zoom-out", "fit-width", "fit-page", "portrait",
                                 "landscape", "first", "previous", "next", "last"})
            QTest::addRow("%s %s", dark ? "dark" : "light", icon) << dark << QString::fromLatin1(icon);
}

// The outline of an icon (its opaque pixels next to transparent ones) drawn on the toolbar's ground
// must stand out from it by 3:1, as a control's picture should; a white page or a dark lens ring
// on a ground of its own colour does not.
void TestContrast::previewIconsKeepTheirOutline() {
    QFETCH(bool, dark);
    QFETCH(QString, icon);
    const QPalette palette = dark ? darkPalette() : QApplication::style()->standardPalette();
    const QColor ground = palette.color(QPalette::Window);
    const QImage image = forms::shippedPreviewIcon(icon, palette)
                             .pixmap(24, 24)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    int outline = 0;
    int visible = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) < 128)
                continue;
            bool edge = x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                if (!edge && qAlpha(image.pixel(x + d.x(), y + d.y())) < 128)
                    edge = true;
            if (!edge)
                continue;
            ++outline;
            const QColor c = image.pixelColor(x, y);
            const double a = c.alphaF();
            const QColor onGround = QColor::fromRgbF(c.redF() * a + ground.redF() * (1 - a),
                                                     c.greenF() * a + ground.greenF() * (1 - a),
                                                     c.blueF() * a + ground.blueF() * (1 - a));
            if (contrast(onGround, ground) >= 3.0)
                ++visible;
        }
    QVERIFY(outline > 0);
    QVERIFY2(visible * 10 >= outline * 8,
             qPrintable(u"%1 of %2 outline pixels stand out"_s.arg(visible).arg(outline)));
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
