// Rules of the media room that need no file: the main window's scaling, rounding, a picture's fitted size.
#include "media/PictureFit.h"
#include "media/Scaling.h"

#include <QSize>
#include <QTest>

// Checks plain arithmetic with no window or file. Qt Test calls a _data slot first and then the
// slot of the same name once per row, so column names and types must match the QFETCH lines. The
// rows carry expected results worked out beforehand, and the slots compare them with what the
// media functions return.
class TestMedia : public QObject
{
    Q_OBJECT

private slots:
    void scaling_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("maximise");
        QTest::newRow("1920 at 96") << 1920 << 96.0 << 129 << false;
        QTest::newRow("1920 at 120") << 1920 << 120.0 << 158 << false;
        QTest::newRow("1280 at 96") << 1280 << 96.0 << 94 << false;
        QTest::newRow("1366 at 120") << 1366 << 120.0 << 76 << false;
        QTest::newRow("1366 at 96") << 1366 << 96.0 << 100 << false;
        QTest::newRow("1024 at 96") << 1024 << 96.0 << 75 << false;
        QTest::newRow("1280 at 120 maximised") << 1280 << 120.0 << 100 << true;
    }

    void scaling()
    {
        QFETCH(int, width);
        QFETCH(double, dpi);
        QFETCH(int, percent);
        QFETCH(bool, maximise);
        const MainWindowScaling s = mainWindowScaling(width, dpi);
        QCOMPARE(s.percent, percent);
        QCOMPARE(s.maximise, maximise);
    }

    void roundHalfEven()
    {
        // The :: is needed: inside the class the bare name means this slot. Ties go to the even
        // neighbour, so 2.5 gives 2 but 3.5 gives 4.
        QCOMPARE(::roundHalfEven(2.5L), 2LL);
        QCOMPARE(::roundHalfEven(3.5L), 4LL);
        QCOMPARE(::roundHalfEven(2.4999L), 2LL);
        QCOMPARE(::roundHalfEven(-0.5L), 0LL);
    }

    void pictureFit_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("narrow stays") << QSize(400, 300) << QSize(400, 300);
        // Width alone decides: 900 high stays as it is because 500 wide is not above the limit.
        QTest::newRow("exactly 500 stays") << QSize(500, 900) << QSize(500, 900);
        QTest::newRow("1000x750") << QSize(1000, 750) << QSize(500, 375);
        QTest::newRow("half rounds to even") << QSize(1000, 5) << QSize(500, 2); // 2.5 → 2
        QTest::newRow("800x601") << QSize(800, 601) << QSize(500, 376);          // 375.625
        // A very wide picture is still shown, at least one pixel high.
        QTest::newRow("2001x1 is a line, not 0 high") << QSize(2001, 1) << QSize(500, 1); // 0.2499…
        QTest::newRow("1000x1: the half rounds to 0, shown 1 high") << QSize(1000, 1) << QSize(500, 1);
        QTest::newRow("20000x3") << QSize(20000, 3) << QSize(500, 1); // 0.075
    }

    void pictureFit()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, shown);
        QCOMPARE(fittedPictureSize(natural), shown);
    }
};

// Starts with a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(TestMedia)
#include "tst_media.moc"
