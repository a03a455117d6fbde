// `ankrix print [--solution] TEST OUT`: the printed test or solution sheet as PDF or as print HTML.
#include "tools/Commands.h"

#include "sheets/DocumentFormatter.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "sheets/PrintSheet.h"
#include "storage/SaveFile.h"
#include "format/Scrambler.h"
#include "sheets/SheetFormatting.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Turns a test file into a printable sheet. The file is read into one grid, decoded into a second,
// checked for being printable, rearranged into a sheet grid and turned into HTML bytes. Those
// bytes are the output for .html, .htm and .doc; for .pdf they pass through a temporary file and
// the document formatter first. The target is written in a single last step, so a failure before
// that does not touch it.
const char Usage[] = "Aufruf: ankrix print [--solution] TEST.test AUSGABE.pdf|AUSGABE.html|AUSGABE.doc\n";

enum class Output { Pdf, Html };

// Lays the sheet out as the teacher program's formatter does and returns its pages as PDF.
bool sheetPdf(const QByteArray &html, int lastRow, const QString &title, QByteArray &pdf, QString *error)
{
    // The formatter opens the sheet from a file, as the teacher program's does.
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("Blatt.html"));
    QString reason;
    // The write is tried only in a valid folder. Otherwise reason already holds the folder's own
    // error, which the second message below includes.
    if (!scratch.isValid())
        reason = scratch.errorString();
    if (scratch.isValid() && !SaveFile::write(file, html, &reason)) {
        if (error)
            *error = QStringLiteral("Der Ausdruck kann nicht vorbereitet werden: %1").arg(reason);
        return false;
    }
    if (!scratch.isValid()) {
        if (error)
            *error = QStringLiteral("Der Ausdruck kann nicht vorbereitet werden: kein temporärer Ordner (%1).").arg(reason);
        return false;
    }
    // Declared after scratch and so destroyed before it: the formatter is gone by the time the
    // temporary folder and the sheet in it are deleted.
    DocumentFormatter formatter;
    if (!formatter.start() || !SheetFormatting::format(formatter, file, lastRow, error))
        return false;
    pdf = formatter.pdf(title);
    // An empty result is the only sign of failure that pdf() gives here.
    if (pdf.isEmpty()) {
        if (error)
            *error = QStringLiteral("Das PDF konnte nicht erzeugt werden.");
        return false;
    }
    return true;
}

} // namespace

int runPrint(const QStringList &arguments, CommandStreams streams)
{
    PrintSheet::Kind kind = PrintSheet::Kind::Test;
    QStringList files;
    // Options and file names may come in any order. Only a leading double dash makes an option, so
    // a name such as -a.test counts as a file.
    for (const QString &argument : arguments) {
        if (argument == QStringLiteral("--solution")) {
            kind = PrintSheet::Kind::Solution;
        } else if (argument.startsWith(QStringLiteral("--"))) {
            streams.err << "ankrix: unbekannte Option „" << argument << "“\n" << Usage;
            return 1;
        } else {
            files << argument;
        }
    }
    if (files.size() != 2) {
        streams.err << Usage;
        return 1;
    }
    const QString source = files.at(0);
    const QString target = files.at(1);
    const QString suffix = QFileInfo(target).suffix().toLower();
    // Html is the starting value, so .html, .htm and .doc only have to get past the refusal below.
    // The suffix was put in lower case, so .PDF works too.
    Output output = Output::Html;
    if (suffix == QStringLiteral("pdf")) {
        output = Output::Pdf;
    } else if (suffix != QStringLiteral("html") && suffix != QStringLiteral("htm") && suffix != QStringLiteral("doc")) {
        streams.err << "ankrix: Die Ausgabe „" << target << "“ muss auf .pdf, .html oder .doc enden.\n";
        return 1;
    }

    // Checked before anything is read, because writing the sheet to its own source would replace
    // the test.
    if (SaveFile::sameFile(source, target)) {
        streams.err << "ankrix: " << SaveFile::sameFileText(source, target) << '\n';
        return 1;
    }

    Grid fileGrid;
    QString error;
    if (!GridFile::read(source, fileGrid, &error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    // As the teacher program holds an opened test: a grid of the usual size with the file's cells.
    Grid testGrid;
    Scrambler::decodeAll(fileGrid, testGrid);
    const QString unprintable = PrintSheet::unprintableReason(testGrid);
    if (!unprintable.isEmpty()) {
        streams.err << "ankrix: Die Datei „" << QDir::toNativeSeparators(source) << "“ wird nicht gedruckt: " << unprintable << '\n';
        return 1;
    }
    const Grid sheet = PrintSheet::sheetGrid(testGrid, kind);
    const QByteArray html = PrintSheet::fileBytes(PrintSheet::htmlLines(sheet));

    QByteArray bytes = html;
    // bytes starts as the HTML and is replaced by sheetPdf only for PDF output. The last row is
    // passed as an index, so a sheet of 40 rows gives 39. completeBaseName drops just the last
    // ending: Mathe.7b.pdf gets the title Mathe.7b.
    if (output == Output::Pdf && !sheetPdf(html, sheet.rowCount() - 1, QFileInfo(target).completeBaseName(), bytes, &error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    if (!SaveFile::write(target, bytes, &error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    return 0;
}
