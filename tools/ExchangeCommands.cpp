// `ankrix import QUIZ TEST.test [--skip]` and `ankrix export TEST.test QUIZ`: Moodle quizzes (GIFT,
// Moodle XML) into a test and back.
#include "tools/Commands.h"

#include "exchange/QuizExchange.h"
#include "storage/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Turns Moodle quizzes into tests and tests into quizzes, through two commands of the same shape:
// check the arguments, refuse a target that is the source itself, convert, then write. The
// conversion result carries an ok flag, an error text, the pictures and a list of what was left
// out, and the write step is reached only when ok is set. The closing report goes to streams.out,
// refusals and left-out items go to streams.err, and the return value is 0 or 1.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

int runImport(const QStringList &arguments, CommandStreams streams)
{
    QStringList paths = arguments;
    // removeAll takes out --skip wherever it stands and however often, so the count below covers
    // the paths only. A mistyped option such as --skp stays in the list and fails the count or the
    // prefix check.
    const bool skip = paths.removeAll(QStringLiteral("--skip")) > 0;
    if (paths.size() != 2 || paths.at(0).startsWith(QLatin1String("--")) || paths.at(1).startsWith(QLatin1String("--"))) {
        streams.err << "Aufruf: ankrix import QUELLE.gift|QUELLE.xml ZIEL.test [--skip]\n";
        return 1;
    }
    const QString source = paths.at(0);
    const QString target = paths.at(1);
    if (QFileInfo(target).suffix().compare(QLatin1String("test"), Qt::CaseInsensitive) != 0) {
        streams.err << "ankrix: Das Ziel „" << shown(target) << "“ muss eine Testdatei sein (Endung .test).\n";
        return 1;
    }
    if (SaveFile::sameFile(source, target)) {
        streams.err << "ankrix: " << SaveFile::sameFileText(source, target) << '\n';
        return 1;
    }
    const QuizExchange::ImportResult result = QuizExchange::importQuizFile(source, skip);
    // Printed before ok is looked at, so the left-out questions are listed even when the import
    // fails afterwards.
    for (const QString &line : result.skipped)
        streams.err << "Ausgelassen: " << line << '\n';
    if (!result.ok) {
        streams.err << "ankrix: " << result.error << '\n';
        if (result.refusedQuestion > 0)
            streams.err << "Es wurde nichts geschrieben. Mit --skip werden Fragen, die ein Test nicht aufnehmen kann, "
                           "ausgelassen und aufgelistet.\n";
        return 1;
    }
    QString error;
    if (!QuizExchange::writeImport(result, target, &error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    // A non-empty cell in column 4 of row 0 marks the test as single choice; here it only picks
    // the wording of the report.
    const bool single = !result.grid.cell(4, 0).isEmpty();
    streams.out << result.questionCount << (result.questionCount == 1 ? " Aufgabe" : " Aufgaben") << " nach „"
                << shown(target) << "“ geschrieben (" << (single ? "Single Choice" : "Multiple Choice");
    if (!result.pictures.isEmpty())
        streams.out << ", " << result.pictures.size() << (result.pictures.size() == 1 ? " Bild" : " Bilder") << " daneben";
    streams.out << ").\n";
    // The test file is already written at this point. A failed flush returns 1 because the report
    // was lost, but it does not undo the file.
    if (!flushOutput(streams.out)) {
        streams.err << "ankrix: " << outputFailedText() << '\n';
        return 1;
    }
    return 0;
}

int runExport(const QStringList &arguments, CommandStreams streams)
{
    if (arguments.size() != 2) {
        streams.err << "Aufruf: ankrix export TEST.test ZIEL.gift|ZIEL.xml\n";
        return 1;
    }
    const QString source = arguments.at(0);
    const QString target = arguments.at(1);
    // The name of the target alone picks the format. The optional is empty for other endings, so
    // it has to be checked before *format is used below.
    const std::optional<QuizExchange::Format> format = QuizExchange::formatOfName(target);
    if (!format) {
        streams.err << "ankrix: Das Ziel „" << shown(target)
                    << "“ braucht die Endung .gift (GIFT) oder .xml (Moodle XML).\n";
        return 1;
    }
    if (SaveFile::sameFile(source, target)) {
        streams.err << "ankrix: " << SaveFile::sameFileText(source, target) << '\n';
        return 1;
    }
    const QuizExchange::ExportResult result = QuizExchange::exportTestFile(source, *format);
    if (!result.ok) {
        streams.err << "ankrix: " << result.error << '\n';
        return 1;
    }
    // Unlike the list in runImport, this one is printed only after ok has been checked, but still
    // before the write, so it appears even if writing fails.
    for (const QString &line : result.notCarried)
        streams.err << "Nicht übernommen: " << line << '\n';
    QString error;
    if (!QuizExchange::writeExport(result, target, &error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    streams.out << "Quiz „" << shown(target) << "“ geschrieben";
    if (!result.pictures.isEmpty())
        streams.out << ", " << result.pictures.size() << (result.pictures.size() == 1 ? " Bild" : " Bilder") << " daneben";
    streams.out << ".\n";
    if (!flushOutput(streams.out)) {
        streams.err << "ankrix: " << outputFailedText() << '\n';
        return 1;
    }
    return 0;
}
