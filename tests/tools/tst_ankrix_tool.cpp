// The command-line companion: decode and encode through the real program.
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "format/Scrambler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// What one finished run of the tool left behind. Standard output stays raw bytes because the tests
// hand it to the JSON parser or check that it is empty; standard error is decoded from UTF-8
// because it is searched for German messages with umlauts.
struct Result
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs the installed binary to its end and collects both streams. ANKRIX_BIN_DIR has to be a
// string literal, since it is joined to "/ankrix" at compile time. The input reaches the child
// through its standard input, which the round trip test uses with "-" as the input name.
Result runAnkrix(const QStringList &arguments, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(QStringLiteral(ANKRIX_BIN_DIR "/ankrix"), arguments);
    if (!input.isEmpty())
        process.write(input);
    // Signals the end of the input once the pending bytes are written. A child that reads standard
    // input to its end would wait here until the timeout without it.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened gives the same empty array as an empty file, so callers compare
    // with content that is not empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because QVERIFY leaves its function with a plain return. The file is closed when it
// goes out of scope, so the bytes are on disk before the caller starts the tool.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestAnkrixTool : public QObject
{
    Q_OBJECT

private slots:
    void help_explainsBothCommands()
    {
        const Result r = runAnkrix({QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("ankrix decode"));
        QVERIFY(r.out.contains("ankrix encode"));
    }

    // Output that standard output cannot take is an error, not a success: exit 1 and a German message.
    void output_thatCannotBeWritten_isAnError_data()
    {
        QTest::addColumn<QStringList>("arguments"); // FILE stands for an answer file
        QTest::newRow("help") << QStringList{"--help"};
        QTest::newRow("version") << QStringList{"--version"};
        QTest::newRow("decode") << QStringList{"decode", "FILE"};
        QTest::newRow("evaluate") << QStringList{"evaluate", "FILE"};
    }

    // Each row runs one command with standard output on /dev/full, a device that can be opened but
    // answers writes with "no space left". Exit code 1 and the message must follow for short texts
    // such as --version as well as for real results.
    void output_thatCannotBeWritten_isAnError()
    {
        QFETCH(QStringList, arguments);
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("this system has no /dev/full");
        QTemporaryDir dir;
        Grid test(5, 8);
        test.setCell(1, 1, QStringLiteral("Aufgabe 1"));
        test.setCell(1, 7, QStringLiteral("Testende!"));
        Grid file(5, 8);
        // The plain grid is the source and the second grid receives the scrambled cells; that
        // second one is what goes into the file, as the tool expects to decode it.
        Scrambler::encodeAll(test, file);
        const QString path = dir.filePath(QStringLiteral("Anna.done"));
        QVERIFY(GridFile::write(file, path));
        // The path exists only once the temporary folder does, so the data rows carry a
        // placeholder. Rows without it, such as --help, pass through unchanged.
        arguments.replaceInStrings(QStringLiteral("FILE"), path);

        QProcess process;
        // Has to come before start(). Standard error is left on its pipe, so the message can still
        // be read.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(ANKRIX_BIN_DIR "/ankrix"), arguments);
        QVERIFY(process.waitForFinished(30000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("Die Ausgabe konnte nicht geschrieben werden")), qPrintable(err));
        // An evaluation whose lines could not be written is undone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Anna.done"});
    }

    void decode_printsEveryCellAsJson()
    {
        QTemporaryDir dir;
        Grid test(5, 8);
        test.setCell(4, 0, QStringLiteral("Single"));
        // Umlauts and double quotes in one cell: the quotes must be escaped in the JSON and come
        // back unescaped from the parser.
        test.setCell(1, 1, QStringLiteral("Aufgabe 1: Größe \"in\" cm?"));
        test.setCell(2, 2, QStringLiteral("falsch"));
        test.setCell(3, 2, QStringLiteral("wahr"));
        test.setCell(1, 7, QStringLiteral("Testende!"));
        Grid file(5, 8);
        Scrambler::encodeAll(test, file);
        const QString path = dir.filePath(QStringLiteral("Test.test"));
        QVERIFY(GridFile::write(file, path));

        const Result r = runAnkrix({QStringLiteral("decode"), path});
        QCOMPARE(r.exitCode, 0);
        QJsonParseError error;
        const QJsonObject json = QJsonDocument::fromJson(r.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // Exactly columns, rows and cells: a further key in the output fails here.
        QCOMPARE(json.keys().size(), 3);
        QCOMPARE(json.value(QStringLiteral("columns")).toInt(), 5);
        QCOMPARE(json.value(QStringLiteral("rows")).toInt(), 8);
        const QJsonArray cells = json.value(QStringLiteral("cells")).toArray();
        // The outer array holds the rows, while setCell() takes the column first. Cell (4, 0)
        // therefore appears as cells[0][4], and "Testende!" at (1, 7) as cells[7][1]; a mix-up of
        // the two directions would show in the sizes 8 and 5.
        QCOMPARE(cells.size(), 8);
        QCOMPARE(cells.at(0).toArray().size(), 5);
        QCOMPARE(cells.at(1).toArray().at(1).toString(), QStringLiteral("Aufgabe 1: Größe \"in\" cm?"));
        QCOMPARE(cells.at(0).toArray().at(4).toString(), QStringLiteral("Single"));
        QCOMPARE(cells.at(7).toArray().at(1).toString(), QStringLiteral("Testende!"));
    }

    void decode_unreadableFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("named");
        // With create set to false no file is written, and the bytes column is ignored.
        QTest::newRow("missing file") << QByteArray() << false << QStringLiteral("existiert nicht");
        QTest::newRow("bad count") << QByteArray("abc\r\n3\r\n") << true << QStringLiteral("keine ganze Zahl");
        // 14 bytes that once asked for about 24 GB.
        QTest::newRow("announces 999 999 999 rows") << QByteArray("5\r\n999999999\r\n") << true
                                                     << QStringLiteral("999999999 Zeilen");
        // The two counts take 6 bytes, so with 16 * 1024 * 1024 bytes behind them the file has
        // 16,777,222 bytes, just 6 over the limit.
        QByteArray large("1\r\n1\r\n");
        large += QByteArray(16 * 1024 * 1024, 'x');
        QTest::newRow("larger than 16 MB") << large << true << QStringLiteral("höchstens 16 MB");
    }

    void decode_unreadableFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, create);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kaputt.test"));
        if (create)
            writeAll(path, bytes);
        const Result r = runAnkrix({QStringLiteral("decode"), path});
        QCOMPARE(r.exitCode, 1);
        // Nothing may reach standard output on failure, so that a script reading it does not take
        // part of a grid for the whole.
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(QStringLiteral("kaputt.test")), qPrintable(r.err));
        QVERIFY2(r.err.contains(named), qPrintable(r.err));
    }

    void encode_thenDecode_roundTripsByteExact()
    {
        QTemporaryDir dir;
        const QByteArray json = R"({"columns": 2, "rows": 3, "cells": [["", "Aufgabe 1: ä"], ["x", " lead "], ["", "Testende!"]]})";
        const QString out = dir.filePath(QStringLiteral("neu.test"));
        const Result enc = runAnkrix({QStringLiteral("encode"), QStringLiteral("-"), out}, json);
        QCOMPARE(enc.exitCode, 0);
        QVERIFY2(enc.err.isEmpty(), qPrintable(enc.err));

        const QByteArray bytes = readAll(out);
        // The file holds the column count, the row count and then the cells column by column, each
        // line ended by CR LF, although the JSON lists them row by row. Column 0 is empty, "x",
        // empty, and an empty cell is an empty line; column 1 follows in the loop. The blanks
        // around "lead" have to survive.
        QByteArray expected = "2\r\n3\r\n\r\n" + Scrambler::encode(QStringLiteral("x")).toLatin1() + "\r\n\r\n";
        for (const QString &cell : {QStringLiteral("Aufgabe 1: ä"), QStringLiteral(" lead "), QStringLiteral("Testende!")})
            expected += Scrambler::encode(cell).toLatin1() + "\r\n";
        QCOMPARE(bytes, expected);

        const Result dec = runAnkrix({QStringLiteral("decode"), out});
        QCOMPARE(dec.exitCode, 0);
        // Compares parsed documents, so key order and white space in the tool's JSON do not
        // matter.
        QCOMPARE(QJsonDocument::fromJson(dec.out), QJsonDocument::fromJson(json));
    }

    void encode_refusesBadInputWithoutTouchingOut_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("mentioned");
        QTest::newRow("invalid json") << QByteArray("{\"columns\": 1,") << QString();
        // Two rows announced, one given. The messages for single cells below count rows and
        // columns from 0.
        QTest::newRow("rows mismatch") << QByteArray(R"({"columns": 1, "rows": 2, "cells": [["a"]]})") << QStringLiteral("rows");
        QTest::newRow("short row") << QByteArray(R"({"columns": 2, "rows": 1, "cells": [["a"]]})") << QStringLiteral("Zeile 0");
        QTest::newRow("not a string") << QByteArray(R"({"columns": 1, "rows": 1, "cells": [[5]]})") << QStringLiteral("Zeile 0, Spalte 0");
        QTest::newRow("arrow") << QByteArray(R"({"columns": 2, "rows": 2, "cells": [["", ""], ["", "a → b"]]})")
                               << QStringLiteral("Zeile 1, Spalte 1");
        QTest::newRow("emoji") << QByteArray("{\"columns\": 1, \"rows\": 1, \"cells\": [[\"\xf0\x9f\x98\x80\"]]}")
                               << QStringLiteral("Zeile 0, Spalte 0");
        // In a raw string the backslash reaches the JSON parser, which turns \r into a real
        // carriage return. Lines in the grid file end with CR LF, so that character cannot be part
        // of a cell.
        QTest::newRow("carriage return") << QByteArray(R"({"columns": 1, "rows": 1, "cells": [["a\rb"]]})")
                                         << QStringLiteral("Zeile 0, Spalte 0");
        QTest::newRow("end-of-file character") << QByteArray(R"({"columns": 2, "rows": 1, "cells": [["", "a\u001ab"]]})")
                                               << QStringLiteral("Zeile 0, Spalte 1");
        QTest::newRow("zero columns") << QByteArray(R"({"columns": 0, "rows": 1, "cells": [[]]})") << QStringLiteral("columns");
    }

    // Runs the same bad input against two targets: a name that does not exist yet must stay
    // absent, and an existing file must keep its bytes. Opening the output before the input is
    // checked would break one or the other.
    void encode_refusesBadInputWithoutTouchingOut()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, mentioned);
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.json"));
        writeAll(in, json);

        const QString fresh = dir.filePath(QStringLiteral("fresh.test"));
        Result r = runAnkrix({QStringLiteral("encode"), in, fresh});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!QFile::exists(fresh));
        QVERIFY2(r.err.contains(mentioned), qPrintable(r.err));

        const QString existing = dir.filePath(QStringLiteral("old.test"));
        writeAll(existing, "1\r\n1\r\nalt\r\n");
        r = runAnkrix({QStringLiteral("encode"), in, existing});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(readAll(existing), QByteArray("1\r\n1\r\nalt\r\n"));
    }

    void encode_refusesToReplaceAFifoOrDevice_data()
    {
        QTest::addColumn<bool>("device");
        QTest::newRow("FIFO") << false;
        QTest::newRow("device node") << true;
    }

    void encode_refusesToReplaceAFifoOrDevice()
    {
        QFETCH(bool, device);
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.json"));
        writeAll(in, R"({"columns": 1, "rows": 1, "cells": [["a"]]})");
        const QString target = dir.filePath(QStringLiteral("ziel"));
        // mknod, mkfifo and lstat take the path as bytes in the file system's encoding, not as a
        // QString.
        const QByteArray encoded = QFile::encodeName(target);
        if (device) {
            // A copy of /dev/null: the real one must never be put at risk by a test.
            if (::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("creating a device node needs root");
        } else {
            QCOMPARE(::mkfifo(encoded.constData(), 0644), 0);
        }
        // Nobody reads from the FIFO, so a plain open for writing would block; the refusal has to
        // come without waiting for a reader.
        const Result r = runAnkrix({QStringLiteral("encode"), in, target});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("keine gewöhnliche Datei")), qPrintable(r.err));
        struct stat status {};
        // lstat looks at the name itself and does not follow a link, so a target replaced by
        // something else is noticed.
        QCOMPARE(::lstat(encoded.constData(), &status), 0);
        QVERIFY(device ? S_ISCHR(status.st_mode) : S_ISFIFO(status.st_mode));
        // QDir::System is needed to list FIFOs and device nodes at all, and QDir::Hidden would
        // show a temporary file left under a dotted name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("in.json"), QStringLiteral("ziel")}));
    }

    void unknownCommand_fails()
    {
        const Result r = runAnkrix({QStringLiteral("zaubern")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QStringLiteral("zaubern")));
    }
};

// Needs no display: the tests here start a separate process and open no window.
QTEST_GUILESS_MAIN(TestAnkrixTool)
#include "tst_ankrix_tool.moc"
