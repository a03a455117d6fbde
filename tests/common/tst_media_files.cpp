// Plain rules around attached files: the picture loader's fitted decode and its limits against
// hostile pictures, the wave file bytes.
#include "HostilePictures.h"
#include "PeakMemory.h"
#include "PictureLoader.h"
#include "WaveFile.h"

#include <QBuffer>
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

// Checks the results of loadFittedPicture and waveFile without looking inside them. The picture
// tests put a file into a temporary folder of their own, load it by path and compare the error
// text, the natural size and the fitted image. Qt Test pairs a function ending in _data with the
// test of the same name and runs that test once per row. The folders vanish with their
// QTemporaryDir, so nothing on disk passes from one test to the next; the default locale is set
// once and stays for the whole run.
class TestMediaFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test calls initTestCase before the first test, so numbers formatted through the
        // default QLocale come out the same whatever locale the machine uses.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void loadFittedPicture_decodesAtTheShownSize_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("shown");
        // Fitting scales to a width of 500: 500 / 4000 is 1/8, and 3000 / 8 gives 375.
        QTest::newRow("JPEG photo 4000 x 3000") << "jpg" << QSize(4000, 3000) << QSize(500, 375);
        // Half of 333 is 166.5; the expected 166 pins the fraction being dropped, not rounded up.
        QTest::newRow("PNG 1000 x 333") << "png" << QSize(1000, 333) << QSize(500, 166);
        QTest::newRow("BMP 640 x 480") << "bmp" << QSize(640, 480) << QSize(500, 375);
        // Pictures narrower than 500 keep their natural size; they are not enlarged.
        QTest::newRow("ICO 48 x 48") << "ico" << QSize(48, 48) << QSize(48, 48);
        QTest::newRow("ICO 256 x 256") << "ico" << QSize(256, 256) << QSize(256, 256);
    }

    void loadFittedPicture_decodesAtTheShownSize()
    {
        QFETCH(QString, format);
        QFETCH(QSize, natural);
        QFETCH(QSize, shown);
        QTemporaryDir dir;
        // The suffix matters here: save() below is given no format and picks the writer from the
        // file name.
        const QString path = dir.filePath(QStringLiteral("bild.") + format);
        QImage picture(natural, QImage::Format_RGB32);
        picture.fill(QColor(0x40, 0x80, 0xC0));
        QVERIFY2(picture.save(path), qPrintable(format));
        const LoadedPicture loaded = loadFittedPicture(path);
        // The error is checked before the sizes, so a failed load reports the loader's own message
        // instead of a bare size mismatch.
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
        // The array holds zero bytes, so its length has to come from sizeof; a string length would
        // end at the first zero, after 7 bytes. The 1 taken off is the terminator the compiler
        // adds.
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
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(writer.write(stored));
        const LoadedPicture loaded = loadFittedPicture(path);
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
        if (loaded.natural == QSize(1200, 800))
            QSKIP("This Qt writes no EXIF orientation into JPEG files");
        // The natural size is the one after the turn: stored 1200 x 800, reported 800 x 1200.
        QCOMPARE(loaded.natural, QSize(800, 1200));
        // The width after the turn decides the scale: 500 / 800 is 0.625, and 1200 * 0.625 gives
        // 750. The height may therefore exceed 500.
        QCOMPARE(loaded.image.size(), QSize(500, 750));
    }

    void loadFittedPicture_shownAgain_readsAFileReplacedMeanwhile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("baum.png"));
        QImage first(100, 50, QImage::Format_RGB32);
        first.fill(Qt::red);
        QVERIFY(first.save(path));
        QCOMPARE(loadFittedPicture(path).image.pixelColor(0, 0), QColor(Qt::red));
        // Loading the unchanged file a second time gives a remembered result the chance to be used
        // before the file is replaced.
        QCOMPARE(loadFittedPicture(path).image.size(), QSize(100, 50));
        // The teacher copies another picture of the same name over it ("Ja" to the overwrite question).
        QImage second(100, 60, QImage::Format_RGB32);
        // The second picture differs in colour and in height (60 against 50), so a stale pixel and
        // a stale size would both show.
        second.fill(Qt::blue);
        // The format is named because the suffix .neu tells save() nothing.
        QVERIFY(second.save(path + QStringLiteral(".neu"), "PNG"));
        // QFile::rename does not overwrite an existing file, so the old picture has to go first.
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
        // An empty name stands for a file that is not created. The reason is a fragment the
        // message must contain, not the whole message.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // The length is passed because the bytes contain zeros; without it QByteArray would stop
        // after the first byte.
        QTest::newRow("EMF") << "plan.emf" << QByteArray("\x01\x00\x00\x00", 4) << "Grafiken vom Typ EMF können auf diesem Computer nicht angezeigt werden";
        QTest::newRow("WMF, upper case") << "PLAN.WMF" << QByteArray("\xD7\xCD\xC6\x9A", 4) << "Grafiken vom Typ WMF";
        QTest::newRow("damaged JPEG") << "kaputt.jpg" << QByteArray("\xFF\xD8\xFF\xE0\x00\x10", 6) << "beschädigt";
        QTest::newRow("text named PNG") << "text.png" << QByteArray("Hallo") << "beschädigt";
        QTest::newRow("empty file") << "leer.bmp" << QByteArray() << "beschädigt";
        // Qt could draw it, at any size it declares, but it is no picture format this program reads.
        QTest::newRow("SVG named PNG") << "zeichnung.png"
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><rect width=\"40\" height=\"40\"/></svg>")
            << "beschädigt";
        QTest::newRow("missing file") << "" << QByteArray() << "gibt es nicht";
    }

    void loadFittedPicture_refusesWhatItCannotShow()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath(name.isEmpty() ? QStringLiteral("fehlt.png") : name);
        if (!name.isEmpty()) {
            // The file object lives in this block alone, so its destructor has flushed and closed
            // the file before the load below.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const LoadedPicture loaded = loadFittedPicture(path);
        QVERIFY(loaded.isNull());
        // The message must name the file exactly as it is spelled on disk, upper case included, as
        // with PLAN.WMF.
        QVERIFY2(loaded.error.contains(QFileInfo(path).fileName()), qPrintable(loaded.error));
        QVERIFY2(loaded.error.contains(reason), qPrintable(loaded.error));
    }

    void loadFittedPicture_pipeNamedLikeAPicture_refusedWithoutWaiting()
    {
        // Opening a pipe for reading waits for a writer: a pupil's pipe must not stop the loader.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bild.png"));
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            QSKIP("This file system cannot hold a pipe");
        QElapsedTimer timer;
        timer.start();
        const LoadedPicture loaded = loadFittedPicture(path);
        // Nothing here opens the pipe for writing, so a blocking open would not even return to
        // this check; the limit covers a loader that waits for a while and then gives up.
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(loaded.isNull());
        QVERIFY2(loaded.error.contains(QStringLiteral("bild.png")), qPrintable(loaded.error));
    }

    void loadFittedPicture_hostilePicture_refusedBeforeDecoding_data()
    {
        using namespace HostilePictures;
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // Qt Test wants the streamed value to have the column's exact type, hence the qint64 casts
        // in the rows.
        QTest::addColumn<qint64>("fileSize"); // the bytes padded to this size; 0 leaves them
        QTest::addColumn<QString>("declared"); // how large the message says the picture is
        const QSize bombJpeg(40000, 40000);
        const QSize bombPng(60000, 60000);
        QTest::newRow("progressive JPEG of 500 bytes declaring 40000 x 40000")
            << "bild.jpg" << jpegDeclaring(bombJpeg, true) << qint64(0) << "40000 × 40000";
        QTest::newRow("baseline JPEG declaring 40000 x 40000")
            << "bild.jpg" << jpegDeclaring(bombJpeg, false) << qint64(0) << "40000 × 40000";
        QTest::newRow("PNG of 300 bytes declaring 60000 x 60000")
            << "bild.png" << png(bombPng, 1) << qint64(0) << "60000 × 60000";
        QTest::newRow("interlaced PNG declaring 60000 x 60000")
            << "bild.png" << png(bombPng, 1, PngKind::Interlaced) << qint64(0) << "60000 × 60000";
        // With 20001 pixels in total, this row can fail on the side limit but not on the pixel
        // count.
        QTest::newRow("one pixel wider than 20000")
            << "zeile.png" << png(QSize(20001, 1), 1) << qint64(0) << "20001 × 1";
        QTest::newRow("one pixel higher than 20000")
            << "spalte.png" << png(QSize(1, 20001), 20001) << qint64(0) << "1 × 20001";
        // Both sides are below 20000, but 10001 * 10000 is 100,010,000 pixels, just past the
        // limit.
        QTest::newRow("above 100 megapixels")
            << "bild.png" << png(QSize(10001, 10000), 1) << qint64(0) << "10001 × 10000";
        // Within the size limits, but held whole by the decoder: more than 256 MB.
        QTest::newRow("progressive JPEG 12000 x 8000: 288 MB of coefficients")
            << "bild.jpg" << jpegDeclaring(QSize(12000, 8000), true) << qint64(0) << "12000 × 8000";
        // 81 million pixels pass the pixel limit; at 4 bytes each they make 324 MB.
        QTest::newRow("interlaced PNG 9000 x 9000: 324 MB decoded whole")
            << "bild.png" << png(QSize(9000, 9000), 1, PngKind::Interlaced) << qint64(0) << "9000 × 9000";
        // 36 million pixels at 8 bytes each make 288 MB, so the cost per pixel counts and not just
        // the dimensions.
        QTest::newRow("16-bit grey PNG 6000 x 6000: 288 MB decoded whole")
            << "bild.png" << png(QSize(6000, 6000), 1, PngKind::Grey16) << qint64(0) << "6000 × 6000";
        // The picture itself is a small 100 x 100, so the padded file size is the reason for
        // refusal. 51 MB here means 51 * 1024 * 1024 bytes.
        QTest::newRow("file of 51 MB")
            << "gross.png" << png(QSize(100, 100), 100) << qint64(51) * 1024 * 1024 << "51 MB";
    }

    void loadFittedPicture_hostilePicture_refusedBeforeDecoding()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, fileSize);
        QFETCH(QString, declared);
        if (!PeakMemory::available())
            QSKIP("This system does not tell a process's memory (/proc/self/statm)");
        // An empty file would be refused as damaged, which would say nothing about the limits.
        QVERIFY(!bytes.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        if (fileSize > 0)
            QVERIFY(file.resize(fileSize));
        file.close();

        // Measuring starts after the test file is written, so its bytes and buffers do not count
        // towards the loader's growth.
        PeakMemory memory;
        QElapsedTimer timer;
        timer.start();
        const LoadedPicture loaded = loadFittedPicture(path);
        const qint64 milliseconds = timer.elapsed();
        // Time and memory are read before any message text is built, so that the checks do not add
        // to the figures.
        const qint64 megabytes = memory.growthMegabytes();
        QVERIFY2(milliseconds < 2000, qPrintable(QStringLiteral("%1 ms").arg(milliseconds)));
        QVERIFY2(megabytes < 300, qPrintable(QStringLiteral("%1 MB").arg(megabytes)));
        QVERIFY(loaded.isNull());
        // The first line of the message gives the full path and ends in a carriage return; the
        // reason and the declared size follow.
        QVERIFY2(loaded.error.startsWith(QStringLiteral("Die Grafik „%1“ kann nicht geladen werden.\r").arg(path)),
                 qPrintable(loaded.error));
        QVERIFY2(loaded.error.contains(QStringLiteral("zu groß")), qPrintable(loaded.error));
        QVERIFY2(loaded.error.contains(declared), qPrintable(loaded.error));
    }

    void loadFittedPicture_withinTheLimits_loads_data()
    {
        using namespace HostilePictures;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("shown");
        // Scaled exactly, the height would be 1 * 500 / 20000 = 0.025; it must be held at 1, as a
        // height of 0 would leave no image.
        QTest::newRow("a line 20000 x 1, at the side limit, stays a line")
            << png(QSize(20000, 1), 1) << QSize(20000, 1) << QSize(500, 1);
        QTest::newRow("progressive JPEG 1600 x 1200")
            << jpeg(QSize(1600, 1200), true) << QSize(1600, 1200) << QSize(500, 375);
        // The same kind of PNG as the refused 6000 x 6000 one, but 3 million pixels at 8 bytes
        // need just 24 MB.
        QTest::newRow("16-bit grey PNG 2000 x 1500, decoded whole")
            << png(QSize(2000, 1500), 1500, PngKind::Grey16) << QSize(2000, 1500) << QSize(500, 375);
    }

    void loadFittedPicture_withinTheLimits_loads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, natural);
        QFETCH(QSize, shown);
        QTemporaryDir dir;
        // The name has no suffix, so the loader must recognise the format from the content.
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

    void waveFile_headerDescribesTheSamples_data()
    {
        QTest::addColumn<int>("pcmBytes");
        QTest::addColumn<int>("dataBytes");
        QTest::newRow("one second") << 32000 << 32000;
        QTest::newRow("no sound") << 0 << 0;
        // A frame is 2 channels of 2 bytes, so 32003 bytes hold 8000 whole frames and 3 bytes of
        // another.
        QTest::newRow("a partly delivered frame is dropped") << 32003 << 32000;
    }

    void waveFile_headerDescribesTheSamples()
    {
        QFETCH(int, pcmBytes);
        QFETCH(int, dataBytes);
        const QByteArray wave = waveFile(QByteArray(pcmBytes, '\x11'), WaveFormat{8000, 2, 16});
        // The header takes 44 bytes; with no sound it is the whole file.
        QCOMPARE(wave.size(), 44 + dataBytes);
        const char *b = wave.constData();
        QCOMPARE(wave.left(4), QByteArray("RIFF"));
        // The RIFF size leaves out the first 8 bytes: 44 - 8 = 36, plus the samples. Reading
        // through qFromLittleEndian keeps the check independent of the host's byte order.
        QCOMPARE(qFromLittleEndian<quint32>(b + 4), quint32(36 + dataBytes));
        QCOMPARE(wave.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint32>(b + 16), quint32(16));
        // Format tag 1 means uncompressed PCM.
        QCOMPARE(qFromLittleEndian<quint16>(b + 20), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(b + 22), quint16(2));
        QCOMPARE(qFromLittleEndian<quint32>(b + 24), quint32(8000));
        // Bytes per second: 8000 frames * 4 bytes = 32000.
        QCOMPARE(qFromLittleEndian<quint32>(b + 28), quint32(32000));
        QCOMPARE(qFromLittleEndian<quint16>(b + 32), quint16(4));
        QCOMPARE(qFromLittleEndian<quint16>(b + 34), quint16(16));
        QCOMPARE(wave.mid(36, 4), QByteArray("data"));
        // The data size counts the kept bytes, 32000 and not 32003 in the last row.
        QCOMPARE(qFromLittleEndian<quint32>(b + 40), quint32(dataBytes));
    }
};

QTEST_MAIN(TestMediaFiles)
#include "tst_media_files.moc"
