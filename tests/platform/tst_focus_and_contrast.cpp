// The focus frame a keyboard user sees, the contrast measure the designs' colours are checked with,
// and captions as a screen reader says them.
#include "platform/AccessibleNames.h"
#include "platform/Contrast.h"
#include "platform/CoveredControls.h"
#include "platform/FocusRing.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestFocusAndContrast : public QObject
{
    Q_OBJECT

private slots:
    void spokenCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("padding after") << "&weiter     " << "weiter";
        QTest::newRow("padding before") << "    &zurück" << "zurück";
        QTest::newRow("trailing blank") << "Gib deinen Nachnamen an! " << "Gib deinen Nachnamen an!";
        QTest::newRow("inner blanks kept single") << "Hilfe / Info" << "Hilfe / Info";
        QTest::newRow("doubled ampersand is one") << "Ton && Bild" << "Ton & Bild";
        QTest::newRow("mnemonic inside") << "Test&datei öffnen" << "Testdatei öffnen";
    }

    void spokenCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, spoken);
        QCOMPARE(AccessibleNames::spokenCaption(caption), spoken);
    }

    // Reference values of the WCAG measure: black on white is the largest ratio, #767676 is the
    // lightest grey that passes on white, #777777 just fails.
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("equal colours") << QColor(0x99, 0xB4, 0xD1) << QColor(0x99, 0xB4, 0xD1) << 1.0;
        QTest::newRow("same colour") << QColor(0x30, 0x8C, 0xC6) << QColor(0x30, 0x8C, 0xC6) << 1.0;
        QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
        QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
        QTest::newRow("white on the blue just under 4.5") << QColor(Qt::white) << QColor(0x00, 0x78, 0xD7) << 4.499;
        QTest::newRow("black on yellow") << QColor(Qt::black) << QColor(Qt::yellow) << 19.56;
    }

    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(Contrast::ratio(a, b) - ratio) < 0.01, qPrintable(QString::number(Contrast::ratio(a, b))));
    }

    void readableBackground_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("changed");
        QTest::newRow("white on the desktop's blue highlight") << QColor(0x30, 0x8C, 0xC6) << QColor(Qt::white) << true;
        QTest::newRow("white on dark blue passes") << QColor(0x00, 0x00, 0x80) << QColor(Qt::white) << false;
        QTest::newRow("black on grey is lightened") << QColor(0x60, 0x60, 0x60) << QColor(Qt::black) << true;
        QTest::newRow("black on yellow passes") << QColor(Qt::yellow) << QColor(Qt::black) << false;
    }

    // The background reaches 4.5 : 1, keeps its hue, and one step less of change would not do.
    void readableBackground()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        QFETCH(bool, changed);
        const QColor readable = Contrast::readableBackground(background, text);
        QVERIFY(Contrast::ratio(readable, text) >= Contrast::Readable);
        QCOMPARE(readable != background, changed);
        if (!changed)
            return;
        QCOMPARE(readable.toHsl().hslHue(), background.toHsl().hslHue());
        const int backStep = readable.lightness() < background.lightness() ? 1 : -1;
        const QColor oneStepLess = QColor::fromHsl(readable.toHsl().hslHue(), readable.toHsl().hslSaturation(),
                                                   readable.toHsl().lightness() + backStep);
        QVERIFY(Contrast::ratio(oneStepLess, text) < Contrast::Readable);
    }

    void focusedControlsShowTheFrame_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("background");
        QTest::newRow("button on white") << "button" << QColor(Qt::white);
        QTest::newRow("tick box on the button face") << "tick box" << QColor(0xEF, 0xEF, 0xEF);
        QTest::newRow("text field on the window blue-grey") << "text field" << QColor(0x99, 0xB4, 0xD1);
        QTest::newRow("button on the gradient's dark end") << "button" << QColor(0x8F, 0xB0, 0xD6);
        QTest::newRow("tick box on the grade key window") << "tick box" << QColor(0xE1, 0xEB, 0xFD);
        QTest::newRow("text field on the examinee's yellow") << "text field" << QColor(Qt::yellow);
        QTest::newRow("button on black") << "button" << QColor(Qt::black);
        QTest::newRow("button on mid grey") << "button" << QColor(0x80, 0x80, 0x80);
    }

    // Once a key is pressed, the control with the focus carries the frame all round, outside
    // itself, with a line that stands out 3:1 from the window's colour; the control is drawn as
    // without it. The frame moves with the focus and a mouse click puts it away.
    void focusedControlsShowTheFrame()
    {
        QFETCH(QString, kind);
        QFETCH(QColor, background);
        QWidget window;
        window.resize(300, 200);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, background);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        QWidget *control = nullptr;
        if (kind == QLatin1String("button"))
            control = new QPushButton(QStringLiteral("weiter"), &window);
        else if (kind == QLatin1String("tick box"))
            control = new QCheckBox(QStringLiteral("Single Choice"), &window);
        else
            control = new QLineEdit(QStringLiteral("Antwort"), &window);
        control->setGeometry(40, 30, 160, 40);
        auto *other = new QPushButton(QStringLiteral("zurück"), &window);
        other->setGeometry(40, 120, 160, 40);
        auto *ring = new FocusRing(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A click beside the controls: the mouse is in use, whatever an earlier case left.
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 5));
        control->setFocus();
        const QImage plain = control->grab().toImage();

        // Focus alone, set by the program or a click, shows nothing.
        QVERIFY(ring->isHidden());
        QTest::keyClick(control, Qt::Key_Shift);
        QVERIFY(ring->isVisible());
        QCOMPARE(ring->target(), control);

        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int ratio = qRound(shot.devicePixelRatio());
        const QRect c = control->geometry();
        const int w = FocusRing::LineWidth;
        // A point on each line (outer, inner) above, below, left and right of the control.
        const auto linePoints = [&](int line) {
            const int off = (2 - line) * w - w / 2; // distance outside the control's edge
            return QList<QPoint>{{c.center().x(), c.top() - off}, {c.center().x(), c.bottom() + off},
                                 {c.left() - off, c.center().y()}, {c.right() + off, c.center().y()}};
        };
        bool standsOut = false;
        for (int line = 0; line < 2 && !standsOut; ++line) {
            standsOut = true;
            for (const QPoint &p : linePoints(line))
                standsOut = standsOut && Contrast::ratio(QColor(shot.pixel(p * ratio)), background) >= 3.0;
        }
        QVERIFY2(standsOut, "no line of the frame stands out from the window's colour");
        // Nothing of the control itself is painted over.
        QCOMPARE(shot.copy(QRect(c.topLeft() * ratio, c.size() * ratio)), plain.convertToFormat(QImage::Format_RGB32));

        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(ring->target(), other);
        QVERIFY(ring->geometry().contains(other->geometry()));
        QTest::mouseClick(other, Qt::LeftButton);
        QVERIFY(ring->isHidden());
        control->setFocus();
        QVERIFY(ring->isHidden());
    }

    // The ring is no control a panel covers: once a panel over it goes, the watcher of covered
    // controls does not show it again where the focus was before; only the focus places it.
    void panelOverTheRingLeavesItToTheFocus()
    {
        QWidget window;
        window.resize(300, 200);
        auto *button = new QPushButton(QStringLiteral("neuen Projektordner erstellen"), &window);
        button->setGeometry(40, 30, 200, 40);
        auto *field = new QLineEdit(&window);
        field->setGeometry(40, 120, 200, 30);
        auto *ring = new FocusRing(&window);
        auto *panel = new QWidget(&window);
        panel->setAutoFillBackground(true);
        panel->setGeometry(window.rect());
        panel->hide();
        auto *covered = new CoveredControls(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Shift);
        QVERIFY(ring->isVisible());

        // A view over the button and its ring; the focus moves on to the field, then away from
        // every control, and the view goes again.
        panel->setGeometry(20, 10, 260, 80);
        panel->show();
        panel->raise();
        covered->update();
        QVERIFY(button->isHidden());
        QCOMPARE(ring->target(), field);
        // The focus leaves the window's controls (as for a box of its own).
        field->clearFocus();
        QVERIFY(ring->isHidden());
        panel->hide();
        covered->update();
        QVERIFY(ring->isHidden());
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Shift);
        QVERIFY(ring->isVisible());
        QVERIFY(ring->geometry().contains(button->geometry()));
    }

    // Every window gets its ring when a control in it takes the focus, and a screen reader does
    // not meet the ring: it is no control and has nothing to say.
    void everyWindowHasItsRingOutOfTheAccessibilityTree()
    {
        FocusRing::frameEveryWindow();
        QDialog dialog;
        auto *button = new QPushButton(QStringLiteral("OK"), &dialog);
        button->setGeometry(20, 20, 100, 30);
        dialog.resize(200, 100);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Shift);
        FocusRing *ring = FocusRing::of(&dialog);
        QVERIFY(ring);
        QVERIFY(ring->isVisible());
        QCOMPARE(ring->target(), button);
        QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(&dialog);
        QVERIFY(tree);
        for (int i = 0; i < tree->childCount(); ++i)
            QVERIFY(tree->child(i)->object() != ring);
        QVERIFY(tree->indexOfChild(QAccessible::queryAccessibleInterface(button)) >= 0);
    }
};

QTEST_MAIN(TestFocusAndContrast)
#include "tst_focus_and_contrast.moc"
