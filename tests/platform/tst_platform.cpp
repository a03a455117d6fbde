// The widget helpers both programs share: one-line fields, the real input box, how the recorder
// tells that its microphone stopped, the memory of the large pictures drawn at start.
#include "platform/MediaModule.h"
#include "platform/multimedia/MultimediaRecorder.h"
#include "platform/PictureMemory.h"
#include "platform/QtDialogs.h"
#include "platform/Recorder.h"
#include "tests/support/ScriptedDialogs.h"
#include "platform/SingleLineFields.h"
#include "platform/DesignLayout.h"
#include "platform/WindowScaling.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    // A text box whose lines are too wide for it shows every line whole once it shows, whether it
    // was hidden when its fitting was asked for (it is then fitted on its first showing) or not.
    void textBoxFont_fitsWhenShown_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("hidden, shown later") << false;
        QTest::newRow("shown already") << true;
    }

    void textBoxFont_fitsWhenShown()
    {
        QFETCH(bool, shownFirst);
        QWidget window;
        window.resize(400, 200);
        auto *box = new QPlainTextEdit(&window);
        box->setGeometry(0, 0, 240, 120);
        box->setFont(pixelFont(16));
        box->setPlainText(QStringLiteral("Eine Zeile, die bei sechzehn Pixeln zu breit ist\nund eine zweite"));
        box->setVisible(shownFirst);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        fitTextBoxFontWhenShown(box);
        box->show();
        QCoreApplication::processEvents();

        QVERIFY(box->font().pixelSize() < 16);
        const QFontMetricsF metrics(box->font());
        const qreal margins = 2 * box->document()->documentMargin();
        for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next())
            QVERIFY2(metrics.horizontalAdvance(block.text()) + margins <= box->contentsRect().width(), qPrintable(block.text()));
    }

    // A word-wrapping label at the size found shows its text whole: QLabel's own measure of the
    // height at its width, and every line the text breaks into (where a line may break, as the
    // label breaks it) within the width.
    void wrappedPixelSize_showsTheLabelTextWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<bool>("atLargest");
        QTest::addColumn<bool>("fits");
        const QString sentence = QStringLiteral("Eine Sicherungskopie kann gerade nicht angelegt werden. ");
        QTest::newRow("fits as designed") << sentence << QSize(600, 60) << true << true;
        QTest::newRow("too many lines") << sentence.repeated(6) << QSize(600, 60) << false << true;
        QTest::newRow("a long word") << QStringLiteral("Ordner „/home/Schuelerverzeichnis_Jahrgang2026_Klasse7a_Gruppe3“")
                                     << QSize(300, 60) << false << true;
        QTest::newRow("nothing fits") << sentence.repeated(40) << QSize(200, 20) << false << false;
    }

    void wrappedPixelSize_showsTheLabelTextWhole()
    {
        QFETCH(QString, text);
        QFETCH(QSize, area);
        QFETCH(bool, atLargest);
        QFETCH(bool, fits);
        QLabel label;
        label.setWordWrap(true);
        label.setTextFormat(Qt::PlainText);
        label.setText(text);
        const int pixels = largestWrappedPixelSize(pixelFont(16), text, area, int(label.alignment()), 16, 6);
        QCOMPARE(pixels == 16, atLargest);
        if (!fits) {
            QCOMPARE(pixels, 6);
            return;
        }
        label.setFont(pixelFont(pixels));
        QVERIFY2(label.heightForWidth(area.width()) <= area.height(), qPrintable(QString::number(label.heightForWidth(area.width()))));
        QTextLayout layout(text, label.font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            QVERIFY2(line.naturalTextWidth() <= area.width(), qPrintable(text.mid(line.textStart(), line.textLength())));
        }
        layout.endLayout();
        if (pixels < 16) {
            // One pixel larger it would not fit: the largest size that does.
            QFont larger = pixelFont(pixels + 1);
            const QRect needed = QFontMetrics(larger).boundingRect(QRect(0, 0, area.width(), 1 << 20),
                                                                   int(label.alignment()) | Qt::TextWordWrap, text);
            QVERIFY(needed.width() > area.width() || needed.height() > area.height());
        }
    }

    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // The memory a large picture is drawn into at start differs with its size (ordinary, taken at
    // once, huge pages with a short or a long tail of ordinary pages); what is drawn into it must be what a
    // painter draws on a pixmap, to the pixel, and the picture must start blank.
    void opaqueImage_drawsWhatAPixmapShows_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("icon") << QSize(24, 24);
        QTest::newRow("start picture") << QSize(800, 337);
        QTest::newRow("odd width and height") << QSize(641, 1001);
        QTest::newRow("teacher window, long tail") << QSize(1354, 733);
        QTest::newRow("examinee window, short tail") << QSize(1332, 790);
        QTest::newRow("two huge pages and more") << QSize(1920, 1200);
    }

    void opaqueImage_drawsWhatAPixmapShows()
    {
        QFETCH(QSize, size);
        const auto draw = [size](QPaintDevice *device) {
            QPainter painter(device);
            painter.setRenderHint(QPainter::Antialiasing);
            QLinearGradient fill(0, 0, size.width() * 0.3, size.height());
            fill.setColorAt(0.0, QColor(0xE3, 0xEE, 0xFA));
            fill.setColorAt(1.0, QColor(0x1D, 0x4E, 0x89));
            painter.fillRect(QRect(QPoint(0, 0), size), fill);
            painter.setBrush(Qt::white);
            painter.drawEllipse(QRectF(size.width() / 4.0, size.height() / 4.0, size.width() / 2.0, size.height() / 2.0));
            QFont font;
            font.setPixelSize(std::max(6, size.height() / 5));
            painter.setFont(font);
            painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("Ankrix"));
        };

        QImage image = PictureMemory::opaqueImage(size);
        QCOMPARE(image.size(), size);
        QCOMPARE(image.format(), QPixmap(1, 1).toImage().format());
        QImage blank(size, image.format());
        blank.fill(0);
        QVERIFY(image == blank);

        draw(&image);
        QPixmap expected(size);
        draw(&expected);
        const QImage copy = image; // a copy keeps the picture when the original is drawn on again
        const QPixmap shown = QPixmap::fromImage(std::move(image));
        QVERIFY(shown.toImage() == expected.toImage());
        image = PictureMemory::opaqueImage(size);
        image.fill(Qt::red);
        QVERIFY(copy == expected.toImage());
        QVERIFY(shown.toImage() == expected.toImage());
    }

    void singleLineField_cleansWhatTheUserPutsIn_notWhatTheProgramSets()
    {
        QLineEdit field;
        SingleLineFields::keep(&field);
        field.setText(QStringLiteral("aus\nDatei"));
        QCOMPARE(field.text(), QStringLiteral("aus\nDatei"));
        field.clear();
        QString announced;
        connect(&field, &QLineEdit::textChanged, this, [&announced](const QString &text) { announced = text; });
        QTest::keyClicks(&field, QStringLiteral("Rom"));
        field.insert(QStringLiteral("\r\nParis\x02"));
        QCOMPARE(field.text(), QStringLiteral("Rom Paris"));
        QCOMPARE(announced, QStringLiteral("Rom Paris"));
        QTest::keyClicks(&field, QStringLiteral("!"));
        QCOMPARE(field.text(), QStringLiteral("Rom Paris!"));
        // Also after the user's edits, what the program shows stays as it is.
        field.setText(QStringLiteral("aus\tDatei"));
        QCOMPARE(field.text(), QStringLiteral("aus\tDatei"));
    }

    // The surname box and the folder name box are real input boxes: a pasted line break
    // becomes a blank there too, before the answer is judged.
    void inputBox_keepsOneLine()
    {
        QString seen;
        QTimer::singleShot(0, this, [&seen] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *field = dialog->findChild<QLineEdit *>();
            if (field) {
                field->selectAll();
                field->insert(QStringLiteral("Hu\r\nber\x01"));
                seen = field->text();
            }
            dialog->accept();
        });
        QtDialogs dialogs;
        const QString answer = dialogs.input(QStringLiteral("Gib deinen Nachnamen an! "), QStringLiteral("Name?"),
                                             QStringLiteral("Bitte den NACHnamen"));
        QCOMPARE(seen, QStringLiteral("Hu ber"));
        QCOMPARE(answer, QStringLiteral("Hu ber"));
    }

    void inputBox_cancelledGivesThePresetText()
    {
        QTimer::singleShot(0, this, [] {
            if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        QtDialogs dialogs;
        QCOMPARE(dialogs.input(QStringLiteral("Eingabedialog"), QStringLiteral("Wie soll der Projektordner heißen?"),
                               QStringLiteral("Test_1")),
                 QStringLiteral("Test_1"));
    }

    // A media module that cannot be loaded: every sound played is refused with one German message
    // naming the file and why, a recording does not start and says so, and stopping, closing and
    // playing again are harmless. Runs before anything here loads the module.
    void mediaModule_thatCannotBeLoaded_isReportedWhenASoundIsPlayed_data()
    {
        QTest::addColumn<QByteArray>("fileInFolder"); // contents of a file under the module's name; null: none
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("wurde nicht gefunden in");
        QTest::newRow("no library") << QByteArray("not a library\n") << QStringLiteral("passt nicht zu diesem Programm oder ist beschädigt");
    }

    void mediaModule_thatCannotBeLoaded_isReportedWhenASoundIsPlayed()
    {
        QFETCH(QByteArray, fileInFolder);
        QFETCH(QString, why);
        if (MediaModule::isLoaded())
            QSKIP("the media module is already loaded in this process");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (!fileInFolder.isNull()) {
            QFile damaged(folder.filePath(MediaModule::fileName()));
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(fileInFolder);
        }
        MediaModule::setSearchFolders({folder.path()});
        const auto restore = qScopeGuard([] { MediaModule::setSearchFolders({}); });
        ScriptedDialogs dialogs;

        QtMedia media;
        media.stop();
        media.close();
        QVERIFY(dialogs.messages().isEmpty());
        const QString sound = folder.filePath(QStringLiteral("ton.wav"));
        media.play(sound);
        QCOMPARE(dialogs.messages().size(), 1);
        const QString message = dialogs.messages().first();
        QVERIFY2(message.startsWith(QStringLiteral("Die Datei „%1“ kann nicht abgespielt werden.\rDer Programmteil für Ton, "
                                                   "Film und Aufnahme fehlt oder kann nicht geladen werden: ")
                                        .arg(QDir::toNativeSeparators(sound))),
                 qPrintable(message));
        QVERIFY2(message.contains(why), qPrintable(message));
        QVERIFY(message.endsWith(QStringLiteral(".\rBitte Ankrix neu installieren.")));
        QVERIFY(!media.isPlaying());
        QVERIFY(!media.hasFilm());
        QVERIFY(media.lastError().contains(why));
        QCOMPARE(media.currentFile(), sound);
        media.prepare();
        media.pause();
        media.resume();
        media.rewind();
        media.close();
        QCOMPARE(dialogs.messages().size(), 1);
        media.playAgain();
        QCOMPARE(dialogs.messages().size(), 2);

        QtRecorder recorder;
        QString error;
        QVERIFY(!recorder.start(&error));
        QVERIFY2(error.startsWith(QStringLiteral("Die Aufnahme über das Mikrofon ist nicht möglich.\rDer Programmteil")),
                 qPrintable(error));
        QVERIFY(!recorder.isRecording());
        QString note = QStringLiteral("old");
        QVERIFY(!recorder.stop(&error, &note));
        QVERIFY(note.isEmpty());
        QVERIFY(!recorder.save(folder.filePath(QStringLiteral("aufnahme.wav")), &error));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("aufnahme.wav"))));
        recorder.discard();
        QCOMPARE(recorder.recordedBytes(), 0);
        QCOMPARE(dialogs.messages().size(), 2);
        QVERIFY(!MediaModule::isLoaded());
    }

    // The module built beside this test is found there, in the program's own folder, and is the
    // version the program was built with.
    void mediaModule_isFoundBesideTheProgram()
    {
        QCOMPARE(MediaModule::searchFolders().first(), QCoreApplication::applicationDirPath());
        QString error;
        const MediaModuleEntry *entry = MediaModule::load(&error);
        QVERIFY2(entry, qPrintable(error));
        QCOMPARE(entry->version, MediaModule::Version);
        QVERIFY(MediaModule::isLoaded());
        QCOMPARE(MediaModule::load(nullptr), entry);
    }

    // The teacher program copies Pupitra into every new project folder; the copy, far from any
    // module, still finds one, whether the program was installed or only built.
    void mediaModule_isFoundByACopyInAProjectFolder()
    {
        QTemporaryDir projectFolder;
        QVERIFY(projectFolder.isValid());
        bool found = false;
        for (const QString &folder : MediaModule::searchFoldersFor(projectFolder.path()))
            found = found || QFileInfo(folder + QLatin1Char('/') + MediaModule::fileName()).isFile();
        QVERIFY2(found, qPrintable(MediaModule::searchFoldersFor(projectFolder.path()).join(QLatin1String(", "))));
    }

    void audioSource_anyStateButActive_endsTheRecording_data()
    {
        QTest::addColumn<QAudio::State>("state");
        QTest::addColumn<QAudio::Error>("error");
        QTest::addColumn<QString>("cause");
        QTest::newRow("delivering") << QAudio::ActiveState << QAudio::NoError << QString();
        QTest::newRow("idle: no more sound") << QAudio::IdleState << QAudio::NoError << QStringLiteral("keinen Ton mehr");
        QTest::newRow("stopped without an error") << QAudio::StoppedState << QAudio::NoError << QStringLiteral("keinen Ton mehr");
        QTest::newRow("suspended by the system") << QAudio::SuspendedState << QAudio::NoError << QStringLiteral("keinen Ton mehr");
        QTest::newRow("input error") << QAudio::StoppedState << QAudio::IOError << QStringLiteral("einen Fehler gemeldet");
        QTest::newRow("sound server gone") << QAudio::StoppedState << QAudio::FatalError << QStringLiteral("Tonsystem");
    }

    void audioSource_anyStateButActive_endsTheRecording()
    {
        QFETCH(QAudio::State, state);
        QFETCH(QAudio::Error, error);
        QFETCH(QString, cause);
        const QString said = audioSourceEndCause(state, error);
        if (cause.isEmpty())
            QCOMPARE(said, QString());
        else
            QVERIFY2(said.contains(cause), qPrintable(said));
    }

    void recordingWatch_endsOnAMissingMicrophoneOrALongSilence_data()
    {
        QTest::addColumn<QList<qint64>>("bytesPerTick");
        QTest::addColumn<int>("goneAtTick"); // -1: the microphone stays
        QTest::addColumn<int>("endsAtTick"); // -1: the recording goes on
        QTest::addColumn<QString>("cause");
        // Recorded bytes seen at each tick (twice a second) of a minute.
        const auto ticks = [](int firstSound, int soundEvery, int lastSound) {
            QList<qint64> bytes;
            qint64 total = 0;
            for (int i = 0; i < 120; ++i) {
                if (i >= firstSound && i <= lastSound && (i - firstSound) % soundEvery == 0)
                    total += 1600;
                bytes << total;
            }
            return bytes;
        };
        QTest::newRow("sound every tick") << ticks(0, 1, 1000) << -1 << -1 << QString();
        QTest::newRow("sound in blocks every 2 s") << ticks(0, 4, 1000) << -1 << -1 << QString();
        QTest::newRow("first sound after 9.5 s") << ticks(19, 1, 1000) << -1 << -1 << QString();
        QTest::newRow("no sound at all: after 10 s") << ticks(1000, 1, 1000) << -1 << 19 << QStringLiteral("keinen Ton mehr");
        QTest::newRow("sound stops after 5 s") << ticks(0, 1, 9) << -1 << 29 << QStringLiteral("keinen Ton mehr");
        QTest::newRow("microphone pulled out: at once") << ticks(0, 1, 1000) << 7 << 7 << QStringLiteral("nicht mehr angeschlossen");
    }

    void recordingWatch_endsOnAMissingMicrophoneOrALongSilence()
    {
        QFETCH(QList<qint64>, bytesPerTick);
        QFETCH(int, goneAtTick);
        QFETCH(int, endsAtTick);
        QFETCH(QString, cause);
        RecordingWatch watch;
        for (int i = 0; i < bytesPerTick.size(); ++i) {
            const QString said = watch.tick(bytesPerTick.at(i), goneAtTick < 0 || i < goneAtTick);
            if (i == endsAtTick) {
                QVERIFY2(said.contains(cause), qPrintable(QStringLiteral("tick %1: %2").arg(i).arg(said)));
                return;
            }
            QVERIFY2(said.isEmpty(), qPrintable(QStringLiteral("tick %1: %2").arg(i).arg(said)));
        }
        QCOMPARE(endsAtTick, -1);
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
