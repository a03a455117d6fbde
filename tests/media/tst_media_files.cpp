// Plain rules around attached files: the picture loader's fitted decode and its limits against
// hostile pictures, the wave file bytes and the recording that streams them into a temporary
// file, the names a test can hold.
#include "storage/AttachmentName.h"
#include "tests/support/FullDisk.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/PeakMemory.h"
#include "media/PictureLoader.h"
#include "media/WaveFile.h"
#include "media/WaveRecording.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

namespace {

// Points the system's temporary folder (TMPDIR) somewhere else for as long as it lives.
class TemporaryFolder
{
public:
    // The old value and whether it existed are stored before the body overwrites the variable. The
    // change holds for the whole process, so a recording meant to use the folder has to begin
    // while this object lives.
    explicit TemporaryFolder(const QString &path)
        : m_old(qgetenv("TMPDIR"))
        , m_had(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    // Runs on an early return from a failed QVERIFY too, so the next test finds the environment as
    // it was.
    ~TemporaryFolder()
    {
        // Putting back an empty value is not the same as having no variable, hence the separate
        // branch.
        if (m_had)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray m_old;
    // qgetenv returns an empty array both for an unset and for an empty variable; this flag keeps
    // the two apart.
    bool m_had;
};

// A file that cannot be opened reads as empty. Comparing that with a wave file fails as it should,
// since even a silent one has 44 header bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Samples that tell every byte from its neighbours, so a lost or repeated block shows.
QByteArray samples(int bytes, int seed)
{
    // The bytes may start uninitialised because the loop below writes each of them.
    QByteArray out(bytes, Qt::Uninitialized);
    // Each byte is 7 further on than the last, modulo 251, so the pattern repeats only after 251
    // bytes. The seed shifts it: seed 0 starts 0, 7, 14 and seed 1 starts 1, 8, 15, so blocks with
    // neighbouring seeds differ as well.
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<char>((i * 7 + seed) % 251);
    return out;
}

} // namespace

// The slots share no data: each builds its files in a QTemporaryDir of its own, so rows and tests
// can run alone or in another order. A failed check returns from the slot at once, and the local
// objects then remove the folder and restore TMPDIR.
class TestMediaFiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test.
    void initTestCase()
    {
        // From here on a QLocale built without arguments is German, whatever the machine is set
        // to, which suits the German messages expected below.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void loadFittedPicture_decodesAtTheShownSize_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("shown");
        // The height follows the width: 3000 × 500 / 4000 = 375.
        QTest::newRow("JPEG photo 4000 x 3000") << "jpg" << QSize(4000, 3000) << QSize(500, 375);
        // 333 × 500 / 1000 = 166.5, a tie, which goes to the even 166 and not to 167.
        QTest::newRow("PNG 1000 x 333") << "png" << QSize(1000, 333) << QSize(500, 166);
        QTest::newRow("BMP 640 x 480") << "bmp" << QSize(640, 480) << QSize(500, 375);
        // Both icons are narrower than 500, so they keep their size: nothing is enlarged.
        QTest::newRow("ICO 48 x 48") << "ico" << QSize(48, 48) << QSize(48, 48);
        QTest::newRow("ICO 256 x 256") << "ico" << QSize(256, 256) << QSize(256, 256);
    }

    // Writes a picture of the natural size with Qt itself, loads it back, and expects both sizes:
    // the original one in natural, the fitted one in the image.
    void loadFittedPicture_decodesAtTheShownSize()
    {
        QFETCH(QString, format);
        QFETCH(QSize, natural);
        QFETCH(QSize, shown);
        QTemporaryDir dir;
        // The format column doubles as the file ending, from which save() picks the encoder.
        const QString path = dir.filePath(QStringLiteral("bild.") + format);
        QImage picture(natural, QImage::Format_RGB32);
        picture.fill(QColor(0x40, 0x80, 0xC0));
        // Fails with the format's name if this Qt has no writer for it, so a missing plugin is not
        // mistaken for a loader error.
        QVERIFY2(picture.save(path), qPrintable(format));
        const LoadedPicture loaded = loadFittedPicture(path);
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
        QCOMPARE(loaded.natural, natural);
        QCOMPARE(loaded.image.size(), shown);
    }

    void loadFittedPicture_readsGif()
    {
        // Qt writes no GIF: a one-pixel GIF by hand.
        static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00"
                                  "\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("punkt.gif")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // sizeof counts the closing zero of the literal, so one is taken off. strlen would not do:
        // the data holds zero bytes and it would stop at the first.
        file.write(gif, sizeof gif - 1);
        // Closing flushes the buffered bytes; the loader opens the file by name and would
        // otherwise find it empty.
        file.close();
        const LoadedPicture loaded = loadFittedPicture(file.fileName());
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
        QCOMPARE(loaded.image.size(), QSize(1, 1));
    }

    void loadFittedPicture_photoTakenUpright_isFittedTurned()
    {
        // A phone stores an upright photo sideways and notes the turn in its EXIF orientation.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hoch.jpg"));
        QImage stored(1200, 800, QImage::Format_RGB32);
        stored.fill(Qt::darkCyan);
        QImageWriter writer(path, "jpg");
        // The pixels stay 1200 x 800 in the file; the writer only notes the quarter turn beside
        // them.
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(writer.write(stored));
        const LoadedPicture loaded = loadFittedPicture(path);
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
        // The stored size coming back unturned is taken as a sign that no orientation was written,
        // and there is then nothing to test.
        if (loaded.natural == QSize(1200, 800))
            QSKIP("This Qt writes no EXIF orientation into JPEG files");
        // The natural size is the one seen after the turn, with width and height swapped.
        QCOMPARE(loaded.natural, QSize(800, 1200));
        // Fitting has to follow the turned width: 1200 × 500 / 800 = 750. Fitting the stored 1200
        // x 800 first would give 500 x 333, and after the turn 333 x 500.
        QCOMPARE(loaded.image.size(), QSize(500, 750));
    }

    // Loads the same path several times while the file behind it changes, so a result remembered
    // by name alone would show up.
    void loadFittedPicture_shownAgain_readsAFileReplacedMeanwhile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("baum.png"));
        QImage first(100, 50, QImage::Format_RGB32);
        first.fill(Qt::red);
        QVERIFY(first.save(path));
        // PNG loses no colour, so the pixel can be compared exactly.
        QCOMPARE(loadFittedPicture(path).image.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(loadFittedPicture(path).image.size(), QSize(100, 50));
        // The teacher copies another picture of the same name over it ("Ja" to the overwrite question).
        QImage second(100, 60, QImage::Format_RGB32);
        // The second picture differs in colour and in height, so an old result shows in either
        // check.
        second.fill(Qt::blue);
        // The ending .neu tells Qt no format, so PNG is named outright.
        QVERIFY(second.save(path + QStringLiteral(".neu"), "PNG"));
        // QFile::rename does not overwrite an existing file, so the old one has to go first.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(path + QStringLiteral(".neu"), path));
        QCOMPARE(loadFittedPicture(path).image.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(loadFittedPicture(path).image.size(), QSize(100, 60));
        // A picture removed meanwhile is missing, not shown from memory.
        QVERIFY(QFile::remove(path));
        QVERIFY(loadFittedPicture(path).isNull());
    }

    void loadFittedPicture_refusesWhatItCannotShow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // The length is given because the bytes contain zeros; without it QByteArray would end at
        // the first one.
        QTest::newRow("EMF") << "plan.emf" << QByteArray("\x01\x00\x00\x00", 4) << "Grafiken vom Typ EMF können auf diesem Computer nicht angezeigt werden";
        // The ending is matched whatever its case, and the message names the type in capitals.
        QTest::newRow("WMF, upper case") << "PLAN.WMF" << QByteArray("\xD7\xCD\xC6\x9A", 4) << "Grafiken vom Typ WMF";
        QTest::newRow("damaged JPEG") << "kaputt.jpg" << QByteArray("\xFF\xD8\xFF\xE0\x00\x10", 6) << "beschädigt";
        // The ending alone does not make a picture: the content has to be one too.
        QTest::newRow("text named PNG") << "text.png" << QByteArray("Hallo") << "beschädigt";
        QTest::newRow("empty file") << "leer.bmp" << QByteArray() << "beschädigt";
        // Qt could draw it, at any size it declares, but it is no picture format this program reads.
        QTest::newRow("SVG named PNG") << "zeichnung.png"
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><rect width=\"40\" height=\"40\"/></svg>")
            << "beschädigt";
        // An empty name tells the test to create no file at all.
        QTest::newRow("missing file") << "" << QByteArray() << "gibt es nicht";
    }

    // Each refusal must give a null picture together with a message that names the file and the
    // reason.
    void loadFittedPicture_refusesWhatItCannotShow()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // The missing file still needs a path, since the message is expected to name it.
        QString path = dir.filePath(name.isEmpty() ? QStringLiteral("fehlt.png") : name);
        if (!name.isEmpty()) {
            // The file object lives only inside this block, so it is closed and flushed before the
            // loader reads the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const LoadedPicture loaded = loadFittedPicture(path);
        QVERIFY(loaded.isNull());
        // Only the last part of the path is looked for, so the row holds wherever the temporary
        // folder lies.
        QVERIFY2(loaded.error.contains(QFileInfo(path).fileName()), qPrintable(loaded.error));
        QVERIFY2(loaded.error.contains(reason), qPrintable(loaded.error));
    }

    void loadFittedPicture_pipeNamedLikeAPicture_refusedWithoutWaiting()
    {
        // Opening a pipe for reading waits for a writer: a pupil's pipe must not stop the loader.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bild.png"));
        // mkfifo returns 0 on success. Anything else, such as a file system without pipes, skips
        // the test instead of failing it.
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            QSKIP("This file system cannot hold a pipe");
        QElapsedTimer timer;
        timer.start();
        const LoadedPicture loaded = loadFittedPicture(path);
        // No writer ever opens the pipe, so a loader that simply opened it would hang and not even
        // reach this line. The bound also catches one that waits for a while and then gives up.
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(loaded.isNull());
        QVERIFY2(loaded.error.contains(QStringLiteral("bild.png")), qPrintable(loaded.error));
    }

    // The rows approach each limit separately: length of a side, number of pixels, memory for
    // decoding, size of the file. Where possible the other values stay low, so that one limit has
    // to do the refusing.
    void loadFittedPicture_hostilePicture_refusedBeforeDecoding_data()
    {
        using namespace HostilePictures;
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("fileSize"); // the bytes padded to this size; 0 leaves them
        QTest::addColumn<QString>("declared"); // how large the message says the picture is
        // 1600 megapixels, about 6400 MB at 4 bytes a pixel.
        const QSize bombJpeg(40000, 40000);
        // 3 600 000 000 pixels are more than a signed 32-bit number holds (2 147 483 647), so a
        // product computed in int would overflow and could slip under the limit.
        const QSize bombPng(60000, 60000);
        QTest::newRow("progressive JPEG of 500 bytes declaring 40000 x 40000")
            << "bild.jpg" << jpegDeclaring(bombJpeg, true) << qint64(0) << "40000 × 40000";
        QTest::newRow("baseline JPEG declaring 40000 x 40000")
            << "bild.jpg" << jpegDeclaring(bombJpeg, false) << qint64(0) << "40000 × 40000";
        QTest::newRow("PNG of 300 bytes declaring 60000 x 60000")
            << "bild.png" << png(bombPng, 1) << qint64(0) << "60000 × 60000";
        QTest::newRow("interlaced PNG declaring 60000 x 60000")
            << "bild.png" << png(bombPng, 1, PngKind::Interlaced) << qint64(0) << "60000 × 60000";
        // Only 20001 pixels in total, so the pixel count cannot be what refuses it.
        QTest::newRow("one pixel wider than 20000")
            << "zeile.png" << png(QSize(20001, 1), 1) << qint64(0) << "20001 × 1";
        // The same for the height: the side limit applies in both directions.
        QTest::newRow("one pixel higher than 20000")
            << "spalte.png" << png(QSize(1, 20001), 20001) << qint64(0) << "1 × 20001";
        // 10001 × 10000 = 100 010 000 pixels, just above the limit, while both sides are well
        // under 20000.
        QTest::newRow("above 100 megapixels")
            << "bild.png" << png(QSize(10001, 10000), 1) << qint64(0) << "10001 × 10000";
        // Within the size limits, but held whole by the decoder: more than 256 MB.
        QTest::newRow("progressive JPEG 12000 x 8000: 288 MB of coefficients")
            << "bild.jpg" << jpegDeclaring(QSize(12000, 8000), true) << qint64(0) << "12000 × 8000";
        // 81 megapixels pass the pixel limit, but at 4 bytes each they make 324 MB.
        QTest::newRow("interlaced PNG 9000 x 9000: 324 MB decoded whole")
            << "bild.png" << png(QSize(9000, 9000), 1, PngKind::Interlaced) << qint64(0) << "9000 × 9000";
        // The row counts 8 bytes a pixel, 36 000 000 × 8 = 288 MB, though a grey pixel of 16 bits
        // takes only 2 bytes in the file.
        QTest::newRow("16-bit grey PNG 6000 x 6000: 288 MB decoded whole")
            << "bild.png" << png(QSize(6000, 6000), 1, PngKind::Grey16) << qint64(0) << "6000 × 6000";
        // The picture is a harmless 100 x 100, so only the length of the file can refuse it. The
        // message then has to give the file's size instead of the picture's.
        QTest::newRow("file of 51 MB")
            << "gross.png" << png(QSize(100, 100), 100) << qint64(51) * 1024 * 1024 << "51 MB";
    }

    // Measures time and memory around one single load. A refusal alone is not enough: it must come
    // before the pixels are unpacked.
    void loadFittedPicture_hostilePicture_refusedBeforeDecoding()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, fileSize);
        QFETCH(QString, declared);
        // Without a memory reading the main check would say nothing, so the row is skipped and not
        // passed.
        if (!PeakMemory::available())
            QSKIP("This system does not tell a process's memory (/proc/self/statm)");
        // An empty array would also be refused, but as a damaged file, and the row would test
        // something else.
        QVERIFY(!bytes.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // Growing the file appends zero bytes behind the picture, so the large file need not be
        // built in memory, where it would blur the measurement.
        if (fileSize > 0)
            QVERIFY(file.resize(fileSize));
        file.close();

        // Created right before the load, so that preparing the file does not count as growth.
        PeakMemory memory;
        QElapsedTimer timer;
        timer.start();
        const LoadedPicture loaded = loadFittedPicture(path);
        const qint64 milliseconds = timer.elapsed();
        // Both readings are taken before the checks, whose strings would otherwise be measured
        // too.
        const qint64 megabytes = memory.growthMegabytes();
        QVERIFY2(milliseconds < 2000, qPrintable(QStringLiteral("%1 ms").arg(milliseconds)));
        // The bound leaves room for the decoder's own needs, yet unpacking 40000 x 40000 would
        // exceed it about twentyfold.
        QVERIFY2(megabytes < 300, qPrintable(QStringLiteral("%1 MB").arg(megabytes)));
        QVERIFY(loaded.isNull());
        // The first line names the file with its whole path and ends in \r, the line break these
        // messages use.
        QVERIFY2(loaded.error.startsWith(QStringLiteral("Die Grafik „%1“ kann nicht geladen werden.\r").arg(path)),
                 qPrintable(loaded.error));
        QVERIFY2(loaded.error.contains(QStringLiteral("zu groß")), qPrintable(loaded.error));
        QVERIFY2(loaded.error.contains(declared), qPrintable(loaded.error));
    }

    // The counterpart of the refusals: pictures at or below the limits have to load, so that
    // tightening a limit by mistake is noticed.
    void loadFittedPicture_withinTheLimits_loads_data()
    {
        using namespace HostilePictures;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("shown");
        // The limit is inclusive: 20000 loads, 20001 is refused. 1 × 500 / 20000 = 0.025 would
        // round to 0, and the height is kept at 1.
        QTest::newRow("a line 20000 x 1, at the side limit, stays a line")
            << png(QSize(20000, 1), 1) << QSize(20000, 1) << QSize(500, 1);
        QTest::newRow("progressive JPEG 1600 x 1200")
            << jpeg(QSize(1600, 1200), true) << QSize(1600, 1200) << QSize(500, 375);
        // At 8 bytes a pixel the 3 megapixels take 24 MB, far below the 256 MB at which the 6000 x
        // 6000 picture of the same kind is refused.
        QTest::newRow("16-bit grey PNG 2000 x 1500, decoded whole")
            << png(QSize(2000, 1500), 1500, PngKind::Grey16) << QSize(2000, 1500) << QSize(500, 375);
    }

    void loadFittedPicture_withinTheLimits_loads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, natural);
        QFETCH(QSize, shown);
        QTemporaryDir dir;
        // The name has no ending, so the loader has to recognise the format from the content.
        const QString path = dir.filePath(QStringLiteral("bild"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        const LoadedPicture loaded = loadFittedPicture(path);
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
        QCOMPARE(loaded.natural, natural);
        QCOMPARE(loaded.image.size(), shown);
    }

    // Each row lists pieces of the message and not its full text, so the wording around them may
    // change.
    void attachmentName_thatATestCannotHoldOrFind_isRefusedNamingTheCharacter_data()
    {
        QTest::addColumn<QString>("name");
        // Fragments the message must hold; none: the name is accepted.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain") << "Katze.png" << QStringList();
        QTest::newRow("umlauts and sharp s") << QStringLiteral("Mädchen größer Straße.jpg") << QStringList();
        // These three characters lie outside Latin-1 and must still be accepted.
        QTest::newRow("euro sign, dash and ligature of the code page") << QStringLiteral("Œuvre € – 1.wav") << QStringList();
        QTest::newRow("several dots, capitals") << "a.b.c.WMV" << QStringList();
        // The message has to give the whole name, the offending character with its code point, the
        // consequence and the way out.
        QTest::newRow("Cyrillic") << QStringLiteral("Фото.png")
                                  << QStringList{QStringLiteral("„Фото.png“"), QStringLiteral("„Ф“ (U+0424)"), QStringLiteral("Testdatei nicht gespeichert"),
                                                 QStringLiteral("benenne die Datei um")};
        // The emoji takes two UTF-16 units in a QString. The message must join them to U+1F431 and
        // not report one half.
        QTest::newRow("emoji after Latin letters") << QStringLiteral("Katze\U0001F431.png")
                                                   << QStringList{QStringLiteral("(U+1F431)"), QStringLiteral("Testdatei nicht gespeichert")};
        // The C++ escape stands for a single backslash in the name.
        QTest::newRow("backslash") << QStringLiteral("Bild\\1.png")
                                   << QStringList{QStringLiteral("„Bild\\1.png“"), QStringLiteral("„\\“"), QStringLiteral("nicht gefunden")};
        QTest::newRow("colon") << "Foto:1.png" << QStringList{QStringLiteral("„Foto:1.png“"), QStringLiteral("„:“")};
        QTest::newRow("question mark") << "Was?.png" << QStringList{QStringLiteral("„?“")};
        // A control character cannot be shown, so the message gives its number and puts U+FFFD in
        // its place within the name.
        QTest::newRow("tab") << QStringLiteral("Bild\t1.png") << QStringList{QStringLiteral("Steuerzeichen U+0009"), QStringLiteral("„Bild\uFFFD1.png“")};
        QTest::newRow("C1 control") << QStringLiteral("Bild\u00851.png") << QStringList{QStringLiteral("Steuerzeichen U+0085")};
        // U+202E makes the text after it run right to left: gnp.exe would read as exe.png on
        // screen and hide the real ending.
        QTest::newRow("writing direction turned") << QStringLiteral("Bild\u202Egnp.exe")
                                                  << QStringList{QStringLiteral("Schreibrichtung"), QStringLiteral("„Bild\uFFFDgnp.exe“")};
        // The device name counts even with an ending behind it.
        QTest::newRow("Windows device name") << "CON.png" << QStringList{QStringLiteral("„CON.png“"), QStringLiteral("Name eines Geräts")};
        QTest::newRow("ends in a blank") << "Bild.png " << QStringList{QStringLiteral("Leerzeichen enden")};
        QTest::newRow("two dots in a row") << "Bild..png" << QStringList{QStringLiteral("zwei Punkte")};
    }

    void attachmentName_thatATestCannotHoldOrFind_isRefusedNamingTheCharacter()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        const QString message = AttachmentName::problem(name);
        // An accepted name must give no message at all; the checks of the message text below do
        // not apply to it.
        if (expected.isEmpty()) {
            QVERIFY2(message.isEmpty(), qPrintable(message));
            return;
        }
        for (const QString &fragment : expected)
            QVERIFY2(message.contains(fragment), qPrintable(message + QStringLiteral("\nfehlt: ") + fragment));
        // The message box shows one line per "\r": no control character of the name breaks it,
        // and no writing-direction character turns it.
        for (const QChar ch : message) {
            // \r is the one control character allowed; even \n would fail here.
            QVERIFY(ch == QLatin1Char('\r') || ch.unicode() >= 0x20);
            // U+202A to U+202E are the characters that embed or override the writing direction.
            QVERIFY(ch.unicode() < 0x202A || ch.unicode() > 0x202E);
        }
    }

    // Which attached files the media layer expects pictures from.
    void attachmentName_filmOrSound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("film");
        QTest::newRow("WMV as the dialog offers it") << QStringLiteral("Film.WMV") << true;
        QTest::newRow("wmv") << QStringLiteral("film.wmv") << true;
        QTest::newRow("avi in mixed case") << QStringLiteral("Urlaub.Avi") << true;
        // A folder in front of the name does not matter, only the ending does.
        QTest::newRow("mp4 in a sub-folder") << QStringLiteral("filme/tanz.mp4") << true;
        QTest::newRow("mp3") << QStringLiteral("Lied.MP3") << false;
        QTest::newRow("wav") << QStringLiteral("aufnahme.wav") << false;
        // The letters before the dot must not count, which a plain search for wmv would get wrong.
        QTest::newRow("wmv only inside the name") << QStringLiteral("wmv.wav") << false;
        // Without a dot the whole name is not an ending.
        QTest::newRow("no ending") << QStringLiteral("wmv") << false;
    }

    void attachmentName_filmOrSound()
    {
        QFETCH(QString, name);
        QFETCH(bool, film);
        QCOMPARE(AttachmentName::isFilm(name), film);
    }

    void waveFile_headerDescribesTheSamples_data()
    {
        QTest::addColumn<int>("pcmBytes");
        QTest::addColumn<int>("dataBytes");
        // 8000 frames of 4 bytes make one second.
        QTest::newRow("one second") << 32000 << 32000;
        QTest::newRow("no sound") << 0 << 0;
        // 32003 = 8000 × 4 + 3: the 3 left over do not fill a frame, and the header must count the
        // shortened data.
        QTest::newRow("a partly delivered frame is dropped") << 32003 << 32000;
    }

    // Reads the header field by field at its fixed offset, as a player would. qFromLittleEndian
    // makes the result independent of the machine's byte order.
    void waveFile_headerDescribesTheSamples()
    {
        QFETCH(int, pcmBytes);
        QFETCH(int, dataBytes);
        // 8000 frames a second, 2 channels, 16 bits a sample.
        const QByteArray wave = waveFile(QByteArray(pcmBytes, '\x11'), WaveFormat{8000, 2, 16});
        QCOMPARE(wave.size(), 44 + dataBytes);
        const char *b = wave.constData();
        QCOMPARE(wave.left(4), QByteArray("RIFF"));
        // The RIFF size leaves out its own first 8 bytes: 44 − 8 = 36, plus the samples. With no
        // sound it is 36.
        QCOMPARE(qFromLittleEndian<quint32>(b + 4), quint32(36 + dataBytes));
        QCOMPARE(wave.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint32>(b + 16), quint32(16));
        // 1 stands for uncompressed PCM.
        QCOMPARE(qFromLittleEndian<quint16>(b + 20), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(b + 22), quint16(2));
        QCOMPARE(qFromLittleEndian<quint32>(b + 24), quint32(8000));
        // Bytes a second: 8000 × 2 channels × 2 bytes = 32000.
        QCOMPARE(qFromLittleEndian<quint32>(b + 28), quint32(32000));
        // Bytes a frame: 2 channels × 2 bytes.
        QCOMPARE(qFromLittleEndian<quint16>(b + 32), quint16(4));
        QCOMPARE(qFromLittleEndian<quint16>(b + 34), quint16(16));
        QCOMPARE(wave.mid(36, 4), QByteArray("data"));
        QCOMPARE(qFromLittleEndian<quint32>(b + 40), quint32(dataBytes));
    }

    void waveDataLimit_isTheLargestSizeTheHeaderCanCount()
    {
        // 4 294 967 295 (the largest 32-bit number) less the 36 header bytes the RIFF size counts,
        // rounded down to whole frames of 4 bytes.
        QCOMPARE(waveDataLimit(WaveFormat{8000, 2, 16}), Q_INT64_C(4294967256));
        // Mono with 8 bits has frames of one byte, so nothing is rounded off: 4 294 967 295 − 36 =
        // 4 294 967 259.
        QCOMPARE(waveDataLimit(WaveFormat{8000, 1, 8}), Q_INT64_C(4294967259));
        const QByteArray header = waveHeader(waveDataLimit(WaveFormat{}), WaveFormat{});
        // 4 294 967 256 + 36 still fits into 32 bits; one more frame would not.
        QCOMPARE(qFromLittleEndian<quint32>(header.constData() + 4), quint32(4294967292u));
        QCOMPARE(qFromLittleEndian<quint32>(header.constData() + 40), quint32(4294967256u));
        // Beyond the limit the header does not wrap round to a small size.
        const QByteArray beyond = waveHeader(Q_INT64_C(5000000000), WaveFormat{});
        // Cut to 32 bits, 5 000 000 000 would become 705 032 704 and a player would drop most of
        // the sound. The header holds the limit instead.
        QCOMPARE(qFromLittleEndian<quint32>(beyond.constData() + 40), quint32(4294967256u));
    }

    void bytesWithinLimit_takesUpToTheLimitAndNothingBeyond_data()
    {
        QTest::addColumn<qint64>("recorded");
        QTest::addColumn<qint64>("incoming");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("taken");
        const qint64 limit = Q_INT64_C(4294967256);
        QTest::newRow("first block") << qint64(0) << qint64(1600) << limit << qint64(1600);
        // One hour is 3600 × 32000 = 115 200 000 bytes.
        QTest::newRow("an hour in, far below") << qint64(115200000) << qint64(1600) << limit << qint64(1600);
        QTest::newRow("ends exactly at the limit") << limit - 1600 << qint64(1600) << limit << qint64(1600);
        // 1000 bytes are left below the limit, so the block is taken in part instead of being
        // refused whole.
        QTest::newRow("crosses the limit: the part up to it") << limit - 1000 << qint64(1600) << limit << qint64(1000);
        QTest::newRow("at the limit: nothing") << limit << qint64(1600) << limit << qint64(0);
        // 4 294 967 296 is 0 in 32 bits. A count kept that narrow would look like a fresh
        // recording and take the 4 bytes.
        QTest::newRow("past 32 bits, never wrapped round") << Q_INT64_C(4294967296) << qint64(4) << limit << qint64(0);
        QTest::newRow("empty block") << qint64(100) << qint64(0) << limit << qint64(0);
    }

    void bytesWithinLimit_takesUpToTheLimitAndNothingBeyond()
    {
        QFETCH(qint64, recorded);
        QFETCH(qint64, incoming);
        QFETCH(qint64, limit);
        QFETCH(qint64, taken);
        QCOMPARE(bytesWithinLimit(recorded, incoming, limit), taken);
    }

    // Follows a recording through its whole life: begin, write, finish, saveAs, discard. A second
    // one is then destroyed halfway. Both folders are listed afterwards to show that nothing is
    // left over.
    void waveRecording_streamsIntoATemporaryFile_savedWithTheRightSizes_removedAfterwards()
    {
        QTemporaryDir temp;
        QTemporaryDir project;
        // Declared after temp and so destroyed before it: TMPDIR is restored while the folder
        // still exists. It has to be in place before begin() chooses where to write.
        TemporaryFolder tmp(temp.path());
        const QString target = project.filePath(QStringLiteral("Ansage.wav"));
        QByteArray all;
        {
            WaveRecording recording(WaveFormat{}, waveDataLimit(WaveFormat{}));
            int stops = 0;
            recording.setStoppedHandler([&] { ++stops; });
            QString error;
            QVERIFY2(recording.begin(&error), qPrintable(error));
            const QString temporary = recording.temporaryPath();
            QCOMPARE(QFileInfo(temporary).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
            // Each block is on disk as soon as it was written, not held back in memory.
            for (int block = 0; block < 20; ++block) {
                const QByteArray bytes = samples(1600, block);
                QCOMPARE(recording.write(bytes), qint64(bytes.size()));
                all += bytes;
                // The file already holds the 44 header bytes while recording, so its size is the
                // header plus all samples written so far.
                QCOMPARE(QFileInfo(temporary).size(), 44 + all.size());
            }
            // Half a frame at the end is not part of the file.
            QCOMPARE(recording.write("xy", 2), qint64(2));
            QCOMPARE(recording.dataBytes(), qint64(all.size() + 2));
            QVERIFY2(recording.finish(&error), qPrintable(error));
            QVERIFY2(recording.saveAs(target, &error), qPrintable(error));
            // dataBytes() stands at 32002, yet the saved file must equal one built in memory from
            // the 32000 whole-frame bytes, header sizes included.
            QCOMPARE(readAll(target), waveFile(all, WaveFormat{}));
            // The handler reports a stop the recording made by itself; an ordinary finish must not
            // call it.
            QCOMPARE(stops, 0);
            // Kept until discarded: a second name may be tried after a failed save.
            QVERIFY(QFile::exists(temporary));
            recording.discard();
            QVERIFY(!QFile::exists(temporary));
        }
        // Hidden entries are listed too, so that a leftover whose name starts with a dot is
        // noticed.
        QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(QDir(project.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("Ansage.wav")});
        // Destroyed without discard (cancelled, or the program ends): the temporary file goes too.
        QString temporary;
        {
            WaveRecording recording(WaveFormat{}, waveDataLimit(WaveFormat{}));
            // The error text is optional: a caller that does not want it passes nullptr.
            QVERIFY(recording.begin(nullptr));
            recording.write(samples(400, 1));
            // The path is copied out because the recording is gone when it is checked.
            temporary = recording.temporaryPath();
            QVERIFY(QFile::exists(temporary));
        }
        QVERIFY(!QFile::exists(temporary));
        QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void waveRecording_atItsLimit_keepsWhatFitsAndStops()
    {
        QTemporaryDir temp;
        TemporaryFolder tmp(temp.path());
        // A limit of 4000 bytes lets the test reach in two blocks what would otherwise take 4 GB.
        WaveRecording recording(WaveFormat{}, 4000);
        int stops = 0;
        recording.setStoppedHandler([&] { ++stops; });
        QVERIFY(recording.begin(nullptr));
        const QByteArray first = samples(3000, 1);
        const QByteArray second = samples(3000, 2);
        QCOMPARE(recording.write(first), qint64(3000));
        QCOMPARE(stops, 0);
        // 3000 + 3000 exceeds 4000, so only the first 1000 bytes of the second block are taken.
        QCOMPARE(recording.write(second), qint64(1000));
        QVERIFY(recording.isFull());
        // The handler is called during the write that fills the recording, not at the next one.
        QCOMPARE(stops, 1);
        // Either 0 or a negative result counts as refused.
        QVERIFY(recording.write(samples(100, 3)) <= 0);
        // Further sound after the stop must not call the handler again.
        QCOMPARE(stops, 1);
        QCOMPARE(recording.dataBytes(), qint64(4000));
        QString error;
        QVERIFY2(recording.finish(&error), qPrintable(error));
        const QString target = temp.filePath(QStringLiteral("lang.wav"));
        QVERIFY2(recording.saveAs(target, &error), qPrintable(error));
        QCOMPARE(readAll(target), waveFile(first + second.left(1000), WaveFormat{}));
    }

    void waveRecording_keepFirst_dropsTheSoundAfterTheEnd_data()
    {
        QTest::addColumn<qint64>("keep");
        QTest::addColumn<int>("expected");
        // Taken: 4800 bytes in three blocks.
        QTest::newRow("within the last block") << qint64(4000) << 4000;
        // Drops the two later blocks whole and cuts into the first.
        QTest::newRow("within the first block") << qint64(1000) << 1000;
        // 2002 = 500 × 4 + 2: the half frame goes as well.
        QTest::newRow("half a frame: rounded down") << qint64(2002) << 2000;
        QTest::newRow("nothing") << qint64(0) << 0;
        QTest::newRow("exactly what was taken") << qint64(4800) << 4800;
        // Asking for more than there is must not lengthen the file.
        QTest::newRow("more than was taken: all stays") << qint64(9600) << 4800;
    }

    void waveRecording_keepFirst_dropsTheSoundAfterTheEnd()
    {
        QFETCH(qint64, keep);
        QFETCH(int, expected);
        QTemporaryDir temp;
        TemporaryFolder tmp(temp.path());
        WaveRecording recording(WaveFormat{}, waveDataLimit(WaveFormat{}));
        QVERIFY(recording.begin(nullptr));
        QByteArray all;
        for (int block = 0; block < 3; ++block) {
            const QByteArray bytes = samples(1600, block);
            QCOMPARE(recording.write(bytes), qint64(bytes.size()));
            all += bytes;
        }
        // Has to come before finish(), while the recording is still open.
        recording.keepFirst(keep);
        QCOMPARE(recording.dataBytes(), qint64(expected));
        // The temporary file itself is shortened at once, not just the count, so no dropped sound
        // stays behind in it.
        QCOMPARE(QFileInfo(recording.temporaryPath()).size(), 44 + expected);
        QString error;
        QVERIFY2(recording.finish(&error), qPrintable(error));
        // Finished: nothing more is dropped.
        recording.keepFirst(0);
        // The call after finish() must change nothing, or a late one would empty a recording about
        // to be saved.
        QCOMPARE(recording.dataBytes(), qint64(expected));
        const QString target = temp.filePath(QStringLiteral("gekuerzt.wav"));
        QVERIFY2(recording.saveAs(target, &error), qPrintable(error));
        QCOMPARE(readAll(target), waveFile(all.left(expected), WaveFormat{}));
    }

    void waveRecording_temporaryFolderFull_keepsWhatWasWritten()
    {
        QTemporaryDir temp;
        TemporaryFolder tmp(temp.path());
        WaveRecording recording(WaveFormat{}, waveDataLimit(WaveFormat{}));
        int stops = 0;
        recording.setStoppedHandler([&] { ++stops; });
        QVERIFY(recording.begin(nullptr));
        const QByteArray first = samples(1600, 1);
        QCOMPARE(recording.write(first), qint64(1600));
        {
            // Room for 400 more bytes of samples, then the disk is full.
            FileSizeLimit full(44 + 2000);
            // 1600 of the 2000 bytes are used, so 400 of this block still reach the disk before
            // writing fails.
            recording.write(samples(1600, 2));
            QCOMPARE(stops, 1);
        }
        // isFull() means the recording's own limit. A full disk is reported by failure() instead,
        // so the two stops can be told apart.
        QVERIFY(!recording.isFull());
        // Evaluated while TMPDIR still points to the test's folder, so tempPath() names the same
        // place as the message.
        QVERIFY2(recording.failure().contains(QDir::toNativeSeparators(QDir::tempPath())), qPrintable(recording.failure()));
        QVERIFY2(recording.failure().contains(QStringLiteral("nicht weiter zwischengespeichert")), qPrintable(recording.failure()));
        // 1600 + 400: the part of the failed block that was written counts.
        QCOMPARE(recording.dataBytes(), qint64(2000));
        QVERIFY(recording.write(samples(1600, 3)) <= 0);
        QString error;
        // A failed write does not lose the recording: it can still be finished and saved with what
        // it holds.
        QVERIFY2(recording.finish(&error), qPrintable(error));
        const QString target = temp.filePath(QStringLiteral("kurz.wav"));
        QVERIFY2(recording.saveAs(target, &error), qPrintable(error));
        QCOMPARE(readAll(target), waveFile(first + samples(1600, 2).left(400), WaveFormat{}));
    }

    void waveRecording_noTemporaryFolder_cannotBegin()
    {
        QTemporaryDir temp;
        // The folder is only named, never created.
        const QString missing = temp.filePath(QStringLiteral("fehlt"));
        TemporaryFolder tmp(missing);
        WaveRecording recording(WaveFormat{}, waveDataLimit(WaveFormat{}));
        QString error;
        // The missing folder has to be noticed here and not at the first block of sound.
        QVERIFY(!recording.begin(&error));
        QVERIFY2(error.contains(QStringLiteral("„%1“").arg(QDir::toNativeSeparators(missing))), qPrintable(error));
        QVERIFY(recording.temporaryPath().isEmpty());
        // finish() and saveAs() may be called even though begin() failed. They return false, and
        // no empty wave file appears at the target.
        QVERIFY(!recording.finish(&error));
        QVERIFY(!recording.saveAs(temp.filePath(QStringLiteral("x.wav")), &error));
        QVERIFY(!QFile::exists(temp.filePath(QStringLiteral("x.wav"))));
    }
};

// The generated main builds the application object and runs the slots. The .moc file comes after
// the class because moc's code needs its full declaration, which exists only in this source file.
QTEST_MAIN(TestMediaFiles)
#include "tst_media_files.moc"
