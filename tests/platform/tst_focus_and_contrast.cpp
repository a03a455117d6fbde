// The focus frame a keyboard user sees, and the contrast measure the designs' colours are checked with.
#include "Contrast.h"
#include "FocusFrameStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class TestFocusAndContrast : public QObject
{
    Q_OBJECT

private slots:
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // Reference values of the WCAG measure.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("equal colours") << QColor(0x99, 0xB4, 0xD1) << QColor(0x99, 0xB4, 0xD1) << 1.0;
        QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("mid grey on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
        QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
        QTest::newRow("white on the blue just under 4.5") << QColor(Qt::white) << QColor(0x00, 0x78, 0xD7) << 4.499;
    }

    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(Contrast::ratio(a, b) - ratio) < 0.01, qPrintable(QString::number(Contrast::ratio(a, b))));
    }

    void focusFrameStandsOut_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::newRow("white field") << QColor(Qt::white);
        QTest::newRow("button face") << QColor(0xEF, 0xEF, 0xEF);
        QTest::newRow("window blue-grey") << QColor(0x99, 0xB4, 0xD1);
        QTest::newRow("background gradient, dark end") << QColor(0x8F, 0xB0, 0xD6);
        QTest::newRow("grade key window") << QColor(0xE1, 0xEB, 0xFD);
    }

    // The frame is a control's edge: at least 3:1 against every face and background it lies on.
    void focusFrameStandsOut()
    {
        QFETCH(QColor, background);
        QVERIFY(Contrast::ratio(FocusFrameStyle::frameColour(), background) >= 3.0);
    }

    void focusedControlsShowTheFrame_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("button") << "button";
        QTest::newRow("tick box") << "tick box";
        QTest::newRow("text field") << "text field";
    }

    // The control with the focus carries the frame all round; the same control without it does not.
    void focusedControlsShowTheFrame()
    {
        QFETCH(QString, kind);
        FocusFrameStyle style;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QWidget *control = nullptr;
        if (kind == QLatin1String("button"))
            control = new QPushButton(QStringLiteral("weiter"));
        else if (kind == QLatin1String("tick box"))
            control = new QCheckBox(QStringLiteral("Single Choice"));
        else
            control = new QLineEdit(QStringLiteral("Antwort"));
        auto *other = new QPushButton(QStringLiteral("zurück"));
        layout->addWidget(control);
        layout->addWidget(other);
        for (QWidget *w : {control, static_cast<QWidget *>(other)})
            w->setStyle(&style);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        const auto frameAllRound = [](QWidget *w) {
            const QImage image = w->grab().toImage();
            const QColor frame = FocusFrameStyle::frameColour();
            const int ratio = qRound(image.devicePixelRatio());
            const int right = image.width() - 1 - ratio / 2;
            const int bottom = image.height() - 1 - ratio / 2;
            const QPoint points[] = {{ratio / 2, image.height() / 2}, {right, image.height() / 2},
                                     {image.width() / 2, ratio / 2}, {image.width() / 2, bottom}};
            for (const QPoint &p : points) {
                if (QColor(image.pixel(p)) != frame)
                    return false;
            }
            return true;
        };
        other->setFocus();
        QVERIFY(!frameAllRound(control));
        control->setFocus();
        QVERIFY(control->hasFocus());
        QVERIFY(frameAllRound(control));
        QVERIFY(!frameAllRound(other));
    }
};

QTEST_MAIN(TestFocusAndContrast)
#include "tst_focus_and_contrast.moc"
