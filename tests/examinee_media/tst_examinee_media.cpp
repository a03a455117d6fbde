// Pupitra's pictures and media: the picture viewer, the missing-file messages of each step,
// "Zeig nochmal", "Stop Media", "Play again", and real playback of a sound and a film.
#include "tests/examinee/ExamineeFixture.h"

#include "examinee/ExamineeWindow.h"
#include "tests/support/FilmFixture.h"
#include "tests/support/HostilePictures.h"
#include "platform/Media.h"
#include "tests/support/PeakMemory.h"
#include "examinee/PictureViewer.h"
#include "tests/support/PicturesComeLater.h"
#include "tests/support/RecordingMedia.h"
#include "format/TestLayout.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <chrono>

using namespace ExamineeFixture;
using namespace TestLayout;

namespace {

// Drives the examinee window through small tests whose picture and media cells name files, then
// checks the viewer, the buttons and the messages after the step. The helpers write pictures,
// build the grid and walk to the wanted question. RecordingMedia takes the player's place in the
// window tests, while the last group plays generated sounds and films through QtMedia. Files that
// a case wants found are written before the step that shows them. Cases that need optional
// decoders or tools are skipped where the machine lacks them.
enum class Caller { Opening, Forward, Backward };

// Creates the parent folders first, because QImage::save does not. The picture format follows from
// the ending of the path, so the path needs an ending Qt can write. A folder that could not be
// made shows up as a failed save, hence callers check the result.
bool savePicture(const QString &path, QSize size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(0x33, 0x99, 0x66));
    return picture.save(path);
}

// A test of three questions whose question `question` names picture and media.
Grid testWith(int question, const QString &picture, const QString &media)
{
    // Three questions give question 2 a neighbour on both sides, so it can be left forward as well
    // as backward. An empty picture or media string leaves the question without one.
    Grid test = makeTest(3);
    test.setCell(PictureColumn, blockRow(question), picture);
    test.setCell(MediaColumn, blockRow(question), media);
    return test;
}

// Opens the test and shows question 1 (opening), 2 (forward step) or 1 again (backward step),
// with the messages of the steps before forgotten.
void reach(Run &run, const Grid &test, Caller caller)
{
    run.open(test);
    Examinee::ExamineeWindow &form = run.examineeWindow();
    if (caller == Caller::Forward) {
        run.dialogs.clearShown();
        form.nextButton->click();
    } else if (caller == Caller::Backward) {
        form.nextButton->click();
        // Question 1 carries the tested file here, so opening has already reported it once.
        // Clearing after the forward step leaves just the message of the way back.
        run.dialogs.clearShown();
        form.backButton->click();
    }
}

// Names the question that must carry the file so that the step made by reach() lands on it:
// Forward ends on 2, while Opening and Backward end on 1.
int questionFor(Caller caller)
{
    return caller == Caller::Forward ? 2 : 1;
}

// Runs the GStreamer command-line tool `tool` with arguments; an empty result means it ran cleanly,
// otherwise the result says what went wrong.
QString runGstTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // waitForFinished also returns false when the tool could not be started, so that case reads
    // "did not finish" too. After kill() the second wait lets the process end before the QProcess
    // object is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return tool + QStringLiteral(" did not finish");
    }
    // The exit code means something only after a normal exit, so a crash has to be tested for
    // separately.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
    return QString();
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. The tests build their Run or player inside the function, so rows do not influence one
// another.
class TestExamineeMedia : public QObject
{
    Q_OBJECT

private slots:
    // Sets the default locale once before the other slots, so that texts and numbers formatted
    // through it do not depend on the machine's settings.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // A picture wider than 500 gets the height height * 500 / width: 600 * 500 / 800 = 375. Halves
    // go to the even neighbour, so 166.5 becomes 166 and 167.5 becomes 168. For 1200 x 1 the
    // result of about 0.42 is raised to 1.
    void picture_fittedAndShownAboveTheTest_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("800 x 600 is shown 500 x 375") << QSize(800, 600) << QSize(500, 375);
        QTest::newRow("400 x 300 at its natural size") << QSize(400, 300) << QSize(400, 300);
        QTest::newRow("1000 x 333: 166.5 rounds to the even 166") << QSize(1000, 333) << QSize(500, 166);
        QTest::newRow("1000 x 335: 167.5 rounds to the even 168") << QSize(1000, 335) << QSize(500, 168);
        QTest::newRow("exactly 500 wide at its natural size") << QSize(500, 20) << QSize(500, 20);
        QTest::newRow("1200 x 1: a line 500 wide, not 0 high") << QSize(1200, 1) << QSize(500, 1);
    }

    void picture_fittedAndShownAboveTheTest()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, shown);
        Run run;
        // Nothing hands this object to the program: constructing it is enough for plays and stops
        // to be recorded in it. It therefore has to exist before the test is opened.
        RecordingMedia media;
        QVERIFY(savePicture(run.projectFolder + QStringLiteral("bild.png"), natural));
        run.open(testWith(1, QStringLiteral("bild.png"), QString()));

        Examinee::PictureViewer *viewer = run.app->pictureViewer();
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->picture->size(), shown);
        // The limit is inclusive: a picture exactly 500 wide still counts as shown at its natural
        // size.
        QCOMPARE(viewer->autoSize(), natural.width() <= 500);
        // The viewer follows its picture: the strip with the button above it.
        QCOMPARE(viewer->height(), viewer->picture->y() + shown.height());
        // The width has just lower bounds, because for a narrow picture the close button needs
        // more room than the picture does.
        QVERIFY(viewer->width() >= shown.width());
        QVERIFY(viewer->width() >= viewer->closeButton->geometry().right());
        QVERIFY(!form.showAgainButton->isHidden());
        QVERIFY(run.dialogs.messages().isEmpty());
        if (natural.width() > 500) {
            const QScreen *screen = QGuiApplication::primaryScreen();
            // Centres of odd and even sizes differ by rounding, so two pixels, summed over both
            // axes, are allowed.
            const QPoint offset = viewer->frameGeometry().center() - screen->availableGeometry().center();
            QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
        }
    }

    void viewer_windowOfItsOwn_aboveEverything_withoutTitleButtons()
    {
        Run run;
        RecordingMedia media;
        QVERIFY(savePicture(run.projectFolder + QStringLiteral("bild.png"), QSize(300, 200)));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        // The window is shown before the test is opened, because the viewer's first place is
        // measured against this window's frame below.
        form.showAtStart();
        run.open(testWith(1, QStringLiteral("bild.png"), QString()));
        Examinee::PictureViewer *viewer = run.app->pictureViewer();

        QCOMPARE(viewer->windowTitle(), QStringLiteral("Ankrix-Grafik        Zum Verschieben greif mich (((hier)))."));
        QVERIFY(viewer->isWindow());
        const Qt::WindowFlags flags = viewer->windowFlags();
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::CustomizeWindowHint);
        // The masks are joined, so a single one of these flags is enough to make the check fail.
        QVERIFY(!(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
        // The attribute keeps the keyboard focus in the test window when the viewer appears, so
        // typing is not interrupted by a picture.
        QVERIFY(viewer->testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(viewer->closeButton->text(), QStringLiteral("genug gesehen, schließen"));
        // The first time the viewer opens it stands in the middle of the test window.
        const QPoint offset = viewer->frameGeometry().center() - form.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));

        // Later it opens where the pupil put it.
        viewer->move(40, 30);
        // Question 2 has no picture, so this step hides the viewer and the step back shows it
        // afresh. The moved position has to survive that hiding.
        form.nextButton->click();
        QVERIFY(!viewer->isVisible());
        form.backButton->click();
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->pos(), QPoint(40, 30));

        viewer->closeButton->click();
        QVERIFY(!viewer->isVisible());
        // Closing with the button empties the viewer as well as hiding it: no pixmap stays behind,
        // and auto-sizing is on for the next picture.
        QVERIFY(viewer->picture->pixmap().isNull());
        QVERIFY(viewer->autoSize());
    }

    // No test is opened, so the button must have its scaled place as soon as the viewer exists,
    // before a picture has given the viewer a size. The expected rectangle belongs to a Run made
    // with 720 and has to change along with that number.
    void viewer_scaledByScreenHeight()
    {
        Run run(720);
        QCOMPARE(run.app->pictureViewer()->closeButton->geometry(), QRect(110, 1, 155, 22));
    }

    void viewer_staysAboveThePacingCover()
    {
        Run run;
        RecordingMedia media;
        QVERIFY(savePicture(run.projectFolder + QStringLiteral("bild.png"), QSize(300, 200)));
        // Each of the eight questions names the picture, so the viewer has one to show at whatever
        // question the clicks below end.
        Grid test = makeTest(8);
        for (int k = 1; k <= 8; ++k)
            test.setCell(PictureColumn, blockRow(k), QStringLiteral("bild.png"));
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        form.onPacingTick();
        // Five steps without a pacing tick between them are enough to bring up the cover.
        for (int i = 0; i < 5; ++i)
            form.nextButton->click();
        QVERIFY(!form.pacingCover->isHidden());
        // The cover lies in the test window; the viewer is a window of its own above every window.
        Examinee::PictureViewer *viewer = run.app->pictureViewer();
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->isWindow());
        QVERIFY(viewer->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(viewer->picture->size(), QSize(300, 200));
        // The cover's window being the form itself shows that it is a child widget, and so cannot
        // lie above another top-level window that stays on top.
        QVERIFY(form.pacingCover->window() == &form);
    }

    // Caller travels through the table as an int and is cast back in the test, so the enum needs
    // no declaration as a metatype.
    void missingFile_eachStepSaysItsOwnMessage_data()
    {
        QTest::addColumn<int>("caller");
        QTest::addColumn<bool>("isPicture");
        QTest::addColumn<QString>("message");
        const auto opening = static_cast<int>(Caller::Opening);
        const auto forward = static_cast<int>(Caller::Forward);
        const auto backward = static_cast<int>(Caller::Backward);
        // The full texts are compared, including the \r that breaks the line. Their wording
        // differs from step to step, and of the six only the picture message of the forward step
        // names the file.
        QTest::newRow("picture at opening") << opening << true
            << QStringLiteral("Oh, finde die angegebene Grafik nicht.\rGrafiken müssen mit diesem Programm im selben Ordner sein!");
        QTest::newRow("picture on the forward step, named") << forward << true
            << QStringLiteral("Oh, ich finde die angegebene Grafik: [fehlt.png] nicht.\rDie Grafik muss mit diesem Programm im selben Ordner sein!");
        QTest::newRow("picture on the backward step") << backward << true
            << QStringLiteral("Oh, ich finde die angegebene Grafik nicht.\rGrafiken müssen mit diesem Programm im selben Projektordner sein!");
        QTest::newRow("media at opening") << opening << false
            << QStringLiteral("Oh, finde die angegebene Datei nicht.\rSounddateien müssen mit diesem Programm im selben Ordner sein!");
        QTest::newRow("media on the forward step") << forward << false
            << QStringLiteral("Oh, ich finde die angegebene Datei nicht.\rSounddateien müssen mit diesem Programm im selben Ordner sein!");
        QTest::newRow("media on the backward step") << backward << false
            << QStringLiteral("Oh, ich finde die angegebene Datei nicht.\rDie Medien müssen mit diesem Programm im selben Ordner sein!");
    }

    void missingFile_eachStepSaysItsOwnMessage()
    {
        QFETCH(int, caller);
        QFETCH(bool, isPicture);
        QFETCH(QString, message);
        Run run;
        RecordingMedia media;
        const Caller step = static_cast<Caller>(caller);
        const int question = questionFor(step);
        // Exactly one of the two cells is filled, so the single message expected below can come
        // from no other file.
        reach(run, testWith(question, isPicture ? QStringLiteral("fehlt.png") : QString(),
                            isPicture ? QString() : QStringLiteral("fehlt.mp3")),
              step);
        QCOMPARE(run.dialogs.messages(), QStringList{message});
        // The step goes on without the file.
        QCOMPARE(run.examineeWindow().questionEdit->text(), QStringLiteral("Aufgabe %1: Frage %1").arg(question));
        QVERIFY(!run.app->pictureViewer()->isVisible());
        QVERIFY(run.examineeWindow().showAgainButton->isHidden());
        QVERIFY(media.played.isEmpty());
    }

    void fileNames_onlyInsideTheTestsFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("in a sub-folder") << "bilder/baum.png" << true;
        // Where a backslash is an ordinary character in file names, this row passes only if the
        // name is translated to the system's separator.
        QTest::newRow("in a sub-folder, Windows separator") << "bilder\\baum.png" << true;
        QTest::newRow("climbing out with ..") << "../draussen.png" << false;
        // The real absolute path depends on the folder of the Run, which does not exist yet when
        // the table is filled. The test function replaces this word by it.
        QTest::newRow("absolute") << "ABSOLUTE" << false;
    }

    void fileNames_onlyInsideTheTestsFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        Run run;
        RecordingMedia media;
        QVERIFY(savePicture(run.projectFolder + QStringLiteral("bilder/baum.png"), QSize(120, 90)));
        // Both pictures exist in each row, so a name that is refused is refused for where it leads
        // and not because the file is missing.
        QVERIFY(savePicture(run.projectFolder + QStringLiteral("../draussen.png"), QSize(120, 90)));
        if (name == QLatin1String("ABSOLUTE"))
            name = QDir::cleanPath(run.projectFolder + QStringLiteral("../draussen.png"));
        run.open(testWith(1, name, QString()));
        QCOMPARE(run.app->pictureViewer()->isVisible(), found);
        // A refused name costs exactly one message, a found one costs none.
        QCOMPARE(run.dialogs.messages().size(), found ? 0 : 1);
        if (found)
            QCOMPARE(run.app->pictureViewer()->picture->size(), QSize(120, 90));
    }

    void damagedPicture_isReportedAndTheStepGoesOn()
    {
        Run run;
        RecordingMedia media;
        QFile damaged(run.projectFolder + QStringLiteral("kaputt.jpg"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The file exists but holds no decodable picture, which separates this case from the
        // messages for a missing file.
        damaged.write("\xFF\xD8\xFF kein Bild");
        // Closing writes the buffered bytes out, so the program reads the whole content when the
        // step comes.
        damaged.close();
        writeToneWave(run.projectFolder + QStringLiteral("ton.wav"), 100);
        Grid test = testWith(2, QStringLiteral("kaputt.jpg"), QStringLiteral("ton.wav"));
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        form.nextButton->click();
        QCOMPARE(run.dialogs.messages().size(), 1);
        // Question 2 names a sound as well, so the file name in the message shows which of the two
        // was at fault.
        QVERIFY(run.dialogs.messages().first().contains(QStringLiteral("kaputt.jpg")));
        QVERIFY(!run.app->pictureViewer()->isVisible());
        QVERIFY(form.showAgainButton->isHidden());
        // The rest of the step is done: the question, its sound, and the buttons of a shown question.
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Aufgabe 2: Frage 2"));
        QCOMPARE(media.played, QStringList{run.projectFolder + QStringLiteral("ton.wav")});
        QVERIFY(!form.saveButton->isHidden());
    }

    // The files are tiny, but decoding them as declared would be huge: 40000 x 40000 is 1.6
    // billion pixels, about 6.4 GB at four bytes each, and 60000 x 60000 comes to about 14.4 GB.
    // The third column is the size as the message has to spell it.
    void hostilePicture_refusedAtOnce_theStepGoesOn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("declared");
        QTest::newRow("progressive JPEG of 500 bytes declaring 40000 x 40000")
            << "bild.jpg" << HostilePictures::jpegDeclaring(QSize(40000, 40000), true) << "40000 × 40000";
        QTest::newRow("PNG of 300 bytes declaring 60000 x 60000")
            << "bild.png" << HostilePictures::png(QSize(60000, 60000), 1) << "60000 × 60000";
    }

    void hostilePicture_refusedAtOnce_theStepGoesOn()
    {
        // A pupil swapped a question's picture for a few hundred bytes that declare billions of
        // pixels: the classmates' tests must neither freeze nor die at that question.
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, declared);
        // Without a reading of the process's memory the limit below could not be checked, so the
        // test is skipped before anything is set up.
        if (!PeakMemory::available())
            QSKIP("This system does not tell a process's memory (/proc/self/statm)");
        Run run;
        RecordingMedia media;
        QFile bomb(run.projectFolder + name);
        QVERIFY(bomb.open(QIODevice::WriteOnly));
        // A file cut short might be refused as damaged instead of too large, so the full length is
        // checked.
        QCOMPARE(bomb.write(bytes), bytes.size());
        bomb.close();
        writeToneWave(run.projectFolder + QStringLiteral("ton.wav"), 100);
        run.open(testWith(2, name, QStringLiteral("ton.wav")));
        Examinee::ExamineeWindow &form = run.examineeWindow();

        // Created right before the step, so the memory used by starting the program and opening
        // the test is not counted.
        PeakMemory memory;
        QElapsedTimer timer;
        timer.start();
        form.nextButton->click();
        // Read before the wait below, so it measures how long the click itself held up the window.
        // The message may still arrive later through the event loop.
        const qint64 milliseconds = timer.elapsed();
        QTRY_COMPARE(run.dialogs.messages().size(), 1);
        // Taken after the message has arrived, so memory used by checking the picture counts even
        // if that happened after the click.
        const qint64 megabytes = memory.growthMegabytes();
        QVERIFY2(milliseconds < 2000, qPrintable(QStringLiteral("%1 ms").arg(milliseconds)));
        QVERIFY2(megabytes < 300, qPrintable(QStringLiteral("%1 MB").arg(megabytes)));
        const QString message = run.dialogs.messages().first();
        QVERIFY2(message.contains(name) && message.contains(QStringLiteral("zu groß")) && message.contains(declared),
                 qPrintable(message));
        // The step went on as for a damaged picture: the question, its sound, no picture.
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Aufgabe 2: Frage 2"));
        QCOMPARE(media.played, QStringList{run.projectFolder + QStringLiteral("ton.wav")});
        QVERIFY(!run.app->pictureViewer()->isVisible());
        QVERIFY(form.showAgainButton->isHidden());
        // A further step shows that the window still responds after the refusal.
        form.nextButton->click();
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Aufgabe 3: Frage 3"));
    }

    void slowPicture_comesAfterTheStep_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("picture: shown when it is ready") << false;
        QTest::newRow("damaged picture: reported when that is known") << true;
    }

    void slowPicture_comesAfterTheStep()
    {
        QFETCH(bool, damaged);
        // Declared before the Run, so it is in force before the window and its viewer are made,
        // and it outlasts them.
        PicturesComeLater later;
        Run run;
        RecordingMedia media;
        const QString path = run.projectFolder + QStringLiteral("bild.png");
        if (damaged) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\x89PNG kaputt");
        } else {
            QVERIFY(savePicture(path, QSize(300, 200)));
        }
        writeToneWave(run.projectFolder + QStringLiteral("ton.wav"), 100);
        run.open(testWith(2, QStringLiteral("bild.png"), QStringLiteral("ton.wav")));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        Examinee::PictureViewer *viewer = run.app->pictureViewer();

        form.nextButton->click();
        // The step is done before the picture: the question and its sound, nothing of the picture yet.
        QVERIFY(viewer->isLoadingPicture());
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Aufgabe 2: Frage 2"));
        QCOMPARE(media.played, QStringList{run.projectFolder + QStringLiteral("ton.wav")});
        QVERIFY(!viewer->isVisible());
        QVERIFY(form.showAgainButton->isHidden());
        // Silence matters for the damaged row as well: its message may not come before the loading
        // has ended.
        QVERIFY(run.dialogs.messages().isEmpty());

        // The macro runs the event loop while it waits, which gives the finished picture or its
        // error a chance to be delivered to the window.
        QTRY_VERIFY(!viewer->isLoadingPicture());
        if (damaged) {
            QCOMPARE(run.dialogs.messages().size(), 1);
            QVERIFY2(run.dialogs.messages().first().contains(QStringLiteral("bild.png")), qPrintable(run.dialogs.messages().first()));
            QVERIFY(!viewer->isVisible());
            QVERIFY(form.showAgainButton->isHidden());
        } else {
            QVERIFY(run.dialogs.messages().isEmpty());
            QVERIFY(viewer->isVisible());
            QCOMPARE(viewer->picture->size(), QSize(300, 200));
            // The button comes together with the picture, not with the step: it was still hidden
            // above while the loading went on.
            QVERIFY(!form.showAgainButton->isHidden());
        }
    }

    // The walk begins at question 1, which has no picture: "ff" passes question 2 and ends on 3,
    // "fb" returns to 1. What counts at the end is the picture of the last question, whatever was
    // requested on the way.
    void slowPicture_steppedPast_neverComes_data()
    {
        QTest::addColumn<QString>("q2Picture");  // empty: none; "kaputt": a damaged one
        QTest::addColumn<QString>("q3Picture");
        QTest::addColumn<QString>("steps");      // f forward, b back
        QTest::addColumn<QSize>("shown");        // the picture shown at the end; empty: none
        QTest::newRow("forward past a picture to a question without") << "a.png" << "" << "ff" << QSize();
        QTest::newRow("forward past a damaged picture") << "kaputt" << "" << "ff" << QSize();
        QTest::newRow("back past a picture") << "a.png" << "" << "fb" << QSize();
        QTest::newRow("forward past a picture to another one") << "a.png" << "b.png" << "ff" << QSize(120, 80);
    }

    void slowPicture_steppedPast_neverComes()
    {
        QFETCH(QString, q2Picture);
        QFETCH(QString, q3Picture);
        QFETCH(QString, steps);
        QFETCH(QSize, shown);
        PicturesComeLater later;
        Run run;
        RecordingMedia media;
        QVERIFY(savePicture(run.projectFolder + QStringLiteral("a.png"), QSize(300, 200)));
        QVERIFY(savePicture(run.projectFolder + QStringLiteral("b.png"), QSize(120, 80)));
        QFile damaged(run.projectFolder + QStringLiteral("kaputt"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // This file is written for each row, but just the row whose cell names it ever reads it.
        damaged.write("\xFF\xD8\xFF kein Bild");
        damaged.close();
        Grid test = testWith(2, q2Picture, QString());
        test.setCell(PictureColumn, blockRow(3), q3Picture);
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        Examinee::PictureViewer *viewer = run.app->pictureViewer();

        // The clicks follow one another without running the event loop here, so the picture of
        // question 2 is still on its way when that question is left.
        for (const QChar step : steps)
            (step == QLatin1Char('f') ? form.nextButton : form.backButton)->click();
        // To show that something does not come, the loader must first be idle, and then
        // processEvents() delivers what it may have queued. Without both, a late picture or
        // message would go unnoticed.
        QVERIFY(viewer->pictureLoader().waitUntilIdle(std::chrono::seconds(10)));
        QCoreApplication::processEvents();
        QVERIFY2(run.dialogs.messages().isEmpty(), qPrintable(run.dialogs.messages().join(QLatin1Char('\n'))));
        // A default QSize is -1 by -1 and so not valid, which is how a row says that no picture is
        // expected.
        QCOMPARE(viewer->isVisible(), shown.isValid());
        QCOMPARE(form.showAgainButton->isHidden(), !shown.isValid());
        if (shown.isValid())
            QCOMPARE(viewer->picture->size(), shown);
    }

    void zeigNochmal_showsThePictureAgain_countsTwoSteps()
    {
        Run run;
        RecordingMedia media;
        QVERIFY(savePicture(run.projectFolder + QStringLiteral("bild.png"), QSize(800, 600)));
        writeToneWave(run.projectFolder + QStringLiteral("ton.wav"), 100);
        run.open(testWith(1, QStringLiteral("bild.png"), QStringLiteral("ton.wav")));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        Examinee::PictureViewer *viewer = run.app->pictureViewer();
        QVERIFY(!form.showAgainButton->isHidden());
        // The viewer is closed first, so that finding it visible later proves the button brought
        // it back.
        viewer->closeButton->click();
        QVERIFY(!viewer->isVisible());

        // With a tick right before the click, the counter afterwards holds what this one click
        // added, which is 2.
        form.onPacingTick();
        // Opening the test may have closed the player already, so the later count is compared with
        // this one and not with zero.
        const int closes = media.closes;
        QTest::mouseClick(form.showAgainButton, Qt::LeftButton);
        QCOMPARE(run.app->state.clickCounter, 2);
        QCOMPARE(form.questionEdit->text(), QStringLiteral("Aufgabe 1: Frage 1"));
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->picture->size(), QSize(500, 375));
        QVERIFY(!form.showAgainButton->isHidden());
        // Its media start again from the beginning.
        QVERIFY(media.closes > closes);
        // One playback comes from opening the test and the second from the button.
        QCOMPARE(media.played.size(), 2);
        QVERIFY(media.playing);
    }

    void media_playsAtOnce_stoppedByTheNextStep_buttonsStay()
    {
        Run run;
        RecordingMedia media;
        writeToneWave(run.projectFolder + QStringLiteral("ton.wav"), 100);
        run.open(testWith(1, QString(), QStringLiteral("ton.wav")));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        const QString sound = run.projectFolder + QStringLiteral("ton.wav");
        QCOMPARE(media.played, QStringList{sound});
        QVERIFY(media.playing);
        QVERIFY(!form.stopMediaButton->isHidden());
        QVERIFY(!form.playAgainButton->isHidden());

        // RecordingMedia keeps its own playing flag, so the state after each click can be checked
        // at once, without waiting for real sound.
        QTest::mouseClick(form.stopMediaButton, Qt::LeftButton);
        QCOMPARE(media.stops, 1);
        QVERIFY(!media.playing);
        QTest::mouseClick(form.playAgainButton, Qt::LeftButton);
        QVERIFY(media.playing);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro's arguments at the comma inside the braces.
        QCOMPARE(media.played, (QStringList{sound, sound}));

        // A question without media: the sound stops, the buttons stay, "Play again" plays the last sound.
        form.nextButton->click();
        QVERIFY(!media.playing);
        QCOMPARE(media.played.size(), 2);
        QVERIFY(!form.stopMediaButton->isHidden());
        QVERIFY(!form.playAgainButton->isHidden());
        QTest::mouseClick(form.playAgainButton, Qt::LeftButton);
        QCOMPARE(media.played.last(), sound);
        QVERIFY(run.dialogs.messages().isEmpty());
    }

    void closingTheProgram_endsThePlayback()
    {
        Run run;
        RecordingMedia media;
        writeToneWave(run.projectFolder + QStringLiteral("ton.wav"), 100);
        run.open(testWith(1, QString(), QStringLiteral("ton.wav")));
        QVERIFY(media.playing);
        // Marked as saved beforehand, so that unsaved answers play no part in the closing.
        run.app->state.saved = true;
        run.examineeWindow().close();
        QVERIFY(!media.playing);
    }

    // --- real playback ---

    void qtMedia_stopWithNothingOpen_doesNothing()
    {
        // The dialogs are declared before the player and so outlast it, which lets them catch a
        // message shown as late as the player's destruction.
        ScriptedDialogs dialogs;
        QtMedia media;
        // The order covers two states: the first stop() meets a player that has not played
        // anything, the second one a player already closed.
        media.stop();
        media.close();
        media.stop();
        QVERIFY(!media.isPlaying());
        QVERIFY(dialogs.shown().isEmpty());
    }

    void qtMedia_playsAFilmInItsOwnWindow()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("film.avi"));
        QVERIFY(writeMotionJpegFilm(path, QSize(160, 120), 40, 10));
        ScriptedDialogs dialogs;
        QtMedia media;
        media.play(path);
        // Waits for either outcome, so a machine that cannot decode the film ends in the skip
        // below and not in a timeout.
        QTRY_VERIFY_WITH_TIMEOUT(media.hasFilm() || !media.lastError().isEmpty(), 10000);
        if (!media.lastError().isEmpty() && !media.hasFilm())
            QSKIP(qPrintable(QStringLiteral("This machine's multimedia service cannot play a Motion-JPEG film: ")
                             + media.lastError()));
        QTRY_VERIFY_WITH_TIMEOUT(media.isPlaying(), 10000);
        QWidget *film = nullptr;
        // The film window is looked up by its object name among the top-level windows. Being found
        // in that list also shows that it is a window of its own.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("MediaFilmWindow"))
                film = window;
        }
        QVERIFY(film);
        QTRY_VERIFY(film->isVisible());
        media.close();
        QVERIFY(!media.isPlaying());
        // The pointer is used after close(), so closing has to hide the window and leave it alive
        // for as long as the player exists.
        QVERIFY(!film->isVisible());
        QVERIFY(dialogs.shown().isEmpty());
    }

    // A film the installed decoders take without a word but cannot show: one German message
    // naming the file, in time, however the playback fails besides.
    void qtMedia_filmWithoutPictures_isReportedOnce_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");  // empty: a Motion-JPEG film whose picture type is renamed
        QTest::addColumn<bool>("withSound");

        QTest::newRow("made-up container") << QStringLiteral("film.wmv") << QByteArray("ANKRIXFILM\0\1\2\3").repeated(4000) << false;
        QTest::newRow("unknown picture type in an AVI") << QStringLiteral("Film.AVI") << QByteArray() << false;
        // The sound plays, so the player sees nothing wrong.
        QTest::newRow("unknown picture type beside a sound") << QStringLiteral("film.avi") << QByteArray() << true;
    }

    void qtMedia_filmWithoutPictures_isReportedOnce()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(bool, withSound);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        // For the rows without content a working film is written first and then changed, so that
        // nothing but its picture type is unknown.
        if (content.isEmpty()) {
            QVERIFY(writeMotionJpegFilm(path, QSize(160, 120), 80, 10, withSound));
            QFile film(path);
            QVERIFY(film.open(QIODevice::ReadOnly));
            content = film.readAll();
            film.close();
            // The type name must occur just these two times, since a chance match inside the
            // picture data would be replaced as well. The new name has four characters too, so the
            // sizes and offsets stored in the file stay right.
            QVERIFY(content.count("MJPG") == 2);
            content.replace("MJPG", "QQQQ");
        }
        QFile film(path);
        QVERIFY(film.open(QIODevice::WriteOnly));
        QCOMPARE(film.write(content), content.size());
        film.close();

        ScriptedDialogs dialogs;
        QtMedia media;
        QElapsedTimer clock;
        clock.start();
        media.play(path);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs.messages().isEmpty(), 5000);
        // The waiting macro may run past its timeout when the event loop is held up, so the clock
        // checks the limit once more.
        QVERIFY2(clock.elapsed() <= 5000, qPrintable(QString::number(clock.elapsed())));
        const QString message = dialogs.messages().constFirst();
        // Just the beginning, with the path in native form, is compared. The text after the \r is
        // left open.
        QVERIFY2(message.startsWith(QStringLiteral("Die Datei „%1“ kann nicht abgespielt werden.\r").arg(QDir::toNativeSeparators(path))),
                 qPrintable(message));
        // Neither the check for pictures nor the player's own error says it a second time.
        QTest::qWait(5000 - int(std::min<qint64>(clock.elapsed(), 4000)) + 500);
        // A message after 1200 ms makes the wait above 5000 - 1200 + 500 = 4300 ms, so it ends
        // about 5.5 seconds after play(). For a message later than 4000 ms the cap still leaves
        // 1500 ms in which a second one could turn up.
        QCOMPARE(dialogs.messages().size(), 1);
        media.close();
    }

    // A film that plays is not taken for one without pictures, however long it runs, and a sound
    // is never expected to show any.
    void qtMedia_filmThatPlays_isNotReported()
    {
        QTemporaryDir dir;
        const QString film = dir.filePath(QStringLiteral("film.avi"));
        QVERIFY(writeMotionJpegFilm(film, QSize(160, 120), 60, 10));
        const QString sound = dir.filePath(QStringLiteral("ton.wav"));
        QVERIFY(writeToneWave(sound, 6000));
        ScriptedDialogs dialogs;
        QtMedia media;
        media.play(film);
        QTRY_VERIFY_WITH_TIMEOUT(media.hasFilm() || !media.lastError().isEmpty(), 10000);
        if (!media.lastError().isEmpty() && !media.hasFilm())
            QSKIP(qPrintable(QStringLiteral("This machine's multimedia service cannot play a Motion-JPEG film: ")
                             + media.lastError()));
        // Waits as long as the time in which a film without pictures has to be reported, so a
        // false report would have come by now. The film has to be long enough to be still playing
        // at the end of it.
        QTest::qWait(5000);
        QVERIFY(media.isPlaying());
        QCOMPARE(dialogs.messages(), QStringList());
        // The sound starts in the same player without a close() in between, so what was expected
        // of the film must not be carried over to it.
        media.play(sound);
        QTest::qWait(5000);
        QCOMPARE(dialogs.messages(), QStringList());
        media.close();
    }

    // The sound and film types the teacher's media dialog offers, made here with GStreamer's own
    // tools: a WMV film needs the ASF demuxer, an MP3 sound an MPEG audio decoder.
    void qtMedia_playsTheOfferedTypes_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("elements");  // to make the file and to play it
        QTest::addColumn<QList<QStringList>>("pipelines");  // %1: a scratch file, %2: the file
        QTest::addColumn<bool>("film");

        QTest::newRow("mp3")
            << QStringLiteral("ton.mp3")
            << QStringList{QStringLiteral("audiotestsrc"), QStringLiteral("lamemp3enc"), QStringLiteral("mpegaudioparse"),
                           QStringLiteral("mpg123audiodec")}
            << QList<QStringList>{QStringList{
                   QStringLiteral("audiotestsrc num-buffers=40 samplesperbuffer=1600 ! audio/x-raw,rate=16000,channels=1 ! "
                                  "audioconvert ! lamemp3enc ! filesink location=%2")}}
            << false;
        // The video encoder shifts its time stamps by a large offset that the ASF muxer would fill
        // with an index of megabytes; a round trip through Matroska starts them at zero again.
        QTest::newRow("wmv")
            << QStringLiteral("film.wmv")
            << QStringList{QStringLiteral("videotestsrc"), QStringLiteral("avenc_wmv2"), QStringLiteral("matroskamux"),
                           QStringLiteral("matroskademux"), QStringLiteral("avmux_asf"), QStringLiteral("asfdemux"),
                           QStringLiteral("avdec_wmv2")}
            << QList<QStringList>{
                   QStringList{QStringLiteral("videotestsrc num-buffers=40 ! video/x-raw,width=160,height=120,framerate=10/1 ! "
                                              "videoconvert ! avenc_wmv2 ! matroskamux ! filesink location=%1")},
                   QStringList{QStringLiteral("filesrc location=%1 ! matroskademux ! video/x-wmv ! avmux_asf ! filesink location=%2")}}
            << true;
    }

    // Makes the file with the GStreamer tools and then plays it. Missing tools or elements skip
    // the row, but once they have been found, a failing pipeline or an error of the player counts
    // as a failure.
    void qtMedia_playsTheOfferedTypes()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, elements);
        QFETCH(QList<QStringList>, pipelines);
        QFETCH(bool, film);

        const QString launch = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        const QString inspect = QStandardPaths::findExecutable(QStringLiteral("gst-inspect-1.0"));
        if (launch.isEmpty() || inspect.isEmpty())
            QSKIP("gst-launch-1.0 and gst-inspect-1.0 (gstreamer1.0-tools) are needed to make the file");
        // The list covers making and playing the file, so a decoder missing on this machine leads
        // to a skip here and not to an error from the player later.
        for (const QString &element : elements) {
            if (!runGstTool(inspect, {QStringLiteral("--exists"), element}).isEmpty())
                QSKIP(qPrintable(QStringLiteral("The GStreamer element %1 is missing on this machine").arg(element)));
        }

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(fileName);
        const QString scratch = dir.filePath(QStringLiteral("zwischen.mkv"));
        // The order of the pipelines matters: for "wmv" the first one writes the scratch file that
        // the second one reads. The "mp3" row has a single pipeline and does not use the scratch
        // file.
        for (const QStringList &pipeline : pipelines) {
            QStringList arguments{QStringLiteral("-q")};
            // The tool is started without a shell, so splitCommand has to break the pipeline text
            // into single arguments once the placeholders are filled in.
            for (const QString &part : pipeline)
                arguments += QProcess::splitCommand(QString(part).replace(QLatin1String("%1"), scratch).replace(QLatin1String("%2"), path));
            const QString failure = runGstTool(launch, arguments);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        // A tool can end without an error and still leave an empty file, which would later look
        // like a fault of the player.
        QVERIFY(QFileInfo(path).size() > 0);

        ScriptedDialogs dialogs;
        QtMedia media;
        media.play(path);
        QTRY_VERIFY_WITH_TIMEOUT(media.isPlaying() || !media.lastError().isEmpty(), 10000);
        QVERIFY2(media.lastError().isEmpty(), qPrintable(media.lastError()));
        // Playback can begin before the first picture is there, so a film gets time to show one.
        // For a sound the expected false already holds at the first look.
        QTRY_COMPARE_WITH_TIMEOUT(media.hasFilm(), film, 10000);
        QVERIFY(media.isPlaying());
        // Looked at again because an error may have come up after playback began, while the test
        // was waiting for the picture.
        QVERIFY(media.lastError().isEmpty());
        media.close();
        QVERIFY(!media.isPlaying());
        QVERIFY(dialogs.shown().isEmpty());
    }

    void pupitra_playsARealSound()
    {
        Run run;
        writeToneWave(run.projectFolder + QStringLiteral("ton.wav"), 1500);
        QtMedia media;
        // Has to come before the test is opened, because opening shows question 1 and starts its
        // sound at once.
        Media::install(&media);
        // Declared after the player, so it runs first when the function ends, also when a check
        // returns early. The program thus lets go of the player before the player is destroyed.
        const auto uninstall = qScopeGuard([] { Media::install(nullptr); });
        run.open(testWith(1, QString(), QStringLiteral("ton.wav")));
        QTRY_VERIFY_WITH_TIMEOUT(media.isPlaying() || !media.lastError().isEmpty(), 10000);
        QVERIFY2(media.lastError().isEmpty(), qPrintable(media.lastError()));
        QVERIFY(!media.hasFilm());
        run.examineeWindow().nextButton->click();
        QVERIFY(!media.isPlaying());
    }
};

QTEST_MAIN(TestExamineeMedia)
#include "tst_examinee_media.moc"
