// A question's sound in Pupitra, played through the real media layer into a sound server of the
// test's own and read back from its speakers: the first play, "Play again" after the end, after
// "Stop Media" and after "Zeig nochmal", and the next question's sound after a replay are each
// heard for the length of the file, soon after the click.
#include "tests/examinee/ExamineeFixture.h"

#include "examinee/ExamineeWindow.h"
#include "tests/support/FilmFixture.h"
#include "platform/Media.h"
#include "platform/MediaBar.h"
#include "tests/support/PrivatePulse.h"
#include "format/TestLayout.h"

#include <QImage>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ExamineeFixture;
using namespace TestLayout;

namespace {

constexpr int SoundMs = 600;
// How long a click may take to be heard here; a loaded test machine is slow, the goal on an idle
// one is far lower (bench_sound measures it).
constexpr qint64 HeardWithinMs = 1500;
// Replays in a row per case; ANKRIX_REPLAYS=10 runs ten, as checked by hand.
const int Replays = qEnvironmentVariableIntValue("ANKRIX_REPLAYS") > 0 ? qEnvironmentVariableIntValue("ANKRIX_REPLAYS") : 5;
// Plays through the player bar per case.
const int BarPlays = std::max(3, Replays / 2);

QString describe(const SpeakerTap::Sound &sound)
{
    return QStringLiteral("heard %1 ms after the click, for %2 ms, %3 % of the samples not zero")
        .arg(sound.startsAfter)
        .arg(sound.lasts)
        .arg(qRound(sound.filled * 100));
}

} // namespace

class TestSoundPlayback : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivatePulse> m_server;
    std::unique_ptr<SpeakerTap> m_speakers;
    QString m_whyNot;

    // What is wrong with the sound the click at `clicked` started: empty when it was heard in
    // full and in time.
    QString notHeardInFull(qint64 clicked, const QString &what)
    {
        const SpeakerTap::Sound sound = m_speakers->soundAfter(clicked, 8000);
        if (sound.startsAfter < 0)
            return what + QStringLiteral(": nothing but silence reached the speakers");
        // A silent replay fills nothing; a loaded machine's sound server drops a few blocks (seen: 85 %
        // of the samples on two cores busy compiling), which a pupil hears as a crackle, not silence.
        if (sound.startsAfter > HeardWithinMs || sound.lasts < SoundMs * 8 / 10 || sound.lasts > SoundMs + 300
            || sound.filled < 0.6)
            return what + QStringLiteral(": ") + describe(sound);
        return QString();
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_server = std::make_unique<PrivatePulse>();
        m_speakers = std::make_unique<SpeakerTap>(*m_server);
        m_whyNot = m_speakers->start();
    }

    void cleanupTestCase()
    {
        m_speakers.reset();
        m_server.reset();
    }

    void init()
    {
        if (!m_whyNot.isEmpty())
            QSKIP(qPrintable(m_whyNot));
        QVERIFY(m_speakers->waitForSilence(300, 10000));
    }

    void playAgain_isHeardEachTime_data()
    {
        QTest::addColumn<bool>("stopFirst");        // "Stop Media" midway through each play
        QTest::addColumn<bool>("showAgainFirst");   // "Zeig nochmal" before each replay
        QTest::newRow("after the end") << false << false;
        QTest::newRow("after Stop Media") << true << false;
        QTest::newRow("after Zeig nochmal") << false << true;
    }

    void playAgain_isHeardEachTime()
    {
        QFETCH(bool, stopFirst);
        QFETCH(bool, showAgainFirst);
        Run run;
        QVERIFY(writeToneWave(run.projectFolder + QStringLiteral("ton1.wav"), SoundMs));
        QVERIFY(writeToneWave(run.projectFolder + QStringLiteral("ton2.wav"), SoundMs));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(run.projectFolder + QStringLiteral("bild.png")));
        Grid test = makeTest(3);
        test.setCell(PictureColumn, blockRow(2), QStringLiteral("bild.png"));
        test.setCell(MediaColumn, blockRow(2), QStringLiteral("ton1.wav"));
        test.setCell(MediaColumn, blockRow(3), QStringLiteral("ton2.wav"));
        QtMedia media;
        Media::install(&media);
        const auto uninstall = qScopeGuard([] { Media::install(nullptr); });
        // As Pupitra's start does.
        media.prepare();

        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        qint64 clicked = m_speakers->now();
        form.nextButton->click();
        const QString firstPlay = notHeardInFull(clicked, QStringLiteral("the first play"));
        QVERIFY2(firstPlay.isEmpty(), qPrintable(firstPlay));

        for (int i = 0; i < Replays; ++i) {
            if (showAgainFirst) {
                QVERIFY(!form.showAgainButton->isHidden());
                // The pacing guard counts "Zeig nochmal" as two steps; here the pupil is not rushing.
                form.onPacingTick();
                clicked = m_speakers->now();
                form.showAgainButton->click();
                // Showing the question again plays its sound again; it ends before the replay.
                const QString shownAgain = notHeardInFull(clicked, QStringLiteral("Zeig nochmal %1").arg(i + 1));
                QVERIFY2(shownAgain.isEmpty(), qPrintable(shownAgain));
            }
            clicked = m_speakers->now();
            form.playAgainButton->click();
            if (stopFirst) {
                const SpeakerTap::Sound before = m_speakers->soundAfter(clicked, 3000, 0);
                QVERIFY2(before.startsAfter >= 0, "nothing was heard before Stop Media");
                QTest::qWait(SoundMs / 3);
                form.stopMediaButton->click();
                const SpeakerTap::Sound stopped = m_speakers->soundAfter(clicked, 8000);
                QVERIFY2(stopped.lasts < SoundMs - 100, qPrintable(QStringLiteral("Stop Media did not stop: ") + describe(stopped)));
                clicked = m_speakers->now();
                form.playAgainButton->click();
            }
            const QString replay = notHeardInFull(clicked, QStringLiteral("replay %1").arg(i + 1));
            QVERIFY2(replay.isEmpty(), qPrintable(replay));
        }

        clicked = m_speakers->now();
        form.nextButton->click();
        const QString nextQuestion = notHeardInFull(clicked, QStringLiteral("the next question's sound"));
        QVERIFY2(nextQuestion.isEmpty(), qPrintable(nextQuestion));
        QVERIFY(run.dialogs.messages().isEmpty());
    }

    // The player bar's "Abspielen" goes on where "Pause" held the sound, and plays it from the
    // beginning after a stop or its end.
    void playerBar_playIsHeard_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("after the end") << QStringLiteral("end");
        QTest::newRow("after a stop") << QStringLiteral("stop");
        QTest::newRow("after a pause") << QStringLiteral("pause");
    }

    void playerBar_playIsHeard()
    {
        QFETCH(QString, before);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ton.wav"));
        QVERIFY(writeToneWave(path, SoundMs));
        ScriptedDialogs dialogs;
        QtMedia media;
        media.prepare();
        MediaBar bar;
        Media::install(&media);
        const auto uninstall = qScopeGuard([] { Media::install(nullptr); });

        for (int i = 0; i < BarPlays; ++i) {
            qint64 clicked = m_speakers->now();
            if (i == 0)
                media.play(path);
            else
                bar.playButton->click();
            if (before == QLatin1String("end")) {
                const QString played = notHeardInFull(clicked, QStringLiteral("play %1").arg(i + 1));
                QVERIFY2(played.isEmpty(), qPrintable(played));
                continue;
            }
            const SpeakerTap::Sound started = m_speakers->soundAfter(clicked, 3000, 0);
            QVERIFY2(started.startsAfter >= 0 && started.startsAfter <= HeardWithinMs, qPrintable(describe(started)));
            QTest::qWait(SoundMs / 3);
            (before == QLatin1String("stop") ? bar.stopButton : bar.pauseButton)->click();
            const SpeakerTap::Sound held = m_speakers->soundAfter(clicked, 8000);
            QVERIFY2(held.lasts < SoundMs - 100, qPrintable(QStringLiteral("not held: ") + describe(held)));
            clicked = m_speakers->now();
            bar.playButton->click();
            const SpeakerTap::Sound rest = m_speakers->soundAfter(clicked, 8000);
            QVERIFY2(rest.startsAfter >= 0 && rest.startsAfter <= HeardWithinMs, qPrintable(describe(rest)));
            // A pause leaves the rest of the sound, a stop all of it.
            if (before == QLatin1String("pause"))
                QVERIFY2(rest.lasts < SoundMs - 100 && rest.lasts + held.lasts > SoundMs * 8 / 10, qPrintable(describe(rest)));
            else
                QVERIFY2(rest.lasts >= SoundMs * 8 / 10 && rest.lasts <= SoundMs + 300, qPrintable(describe(rest)));
            m_speakers->waitForSilence(300, 8000);
        }
        QVERIFY(dialogs.messages().isEmpty());
    }
};

QTEST_MAIN(TestSoundPlayback)
#include "tst_sound_playback.moc"
