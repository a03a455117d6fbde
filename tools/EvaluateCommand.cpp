// `ankrix evaluate`: scores a class's answer files as the teacher program's evaluation run does, without windows.
#include "tools/Commands.h"

#include "evaluation/ClassEvaluation.h"
#include "evaluation/EvaluationFolder.h"
#include "evaluation/EvaluationHtml.h"
#include "evaluation/GradeKey.h"
#include "evaluation/Scoring.h"
#include "storage/TeacherCopies.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <optional>

namespace {

// Turns the command line into a grade key and run options, then drives one ClassEvaluation through
// its steps in a fixed order. Checks come first, then the result folder, one result per answer
// file, the result list and the optional overview. Only after the commit and the printed lines do
// the answer files move. The error text is shared by the steps, and a failing step ends the run
// with exit code 1; a failed overview is the exception and is reported at the end.
const char Usage[] = "Aufruf: ankrix evaluate [--preset ID] [--threshold K=WERT]… [--no-feedback] [--no-overview] [--force] "
                     "[--strict] [--test TEST.test]… DATEI.done…\n";

// What the command line asked for. The order of files matters later: the first one decides where
// the result folder goes, and evaluate() addresses them by index.
struct EvaluateOptions
{
    // Starts as the design key, so a run without --preset or --threshold already has a full key.
    Evaluation::GradeKey key = Evaluation::designGradeKey();
    bool feedback = true;
    bool overview = true;
    bool force = false;
    bool strict = false;
    QStringList tests;
    QStringList files;
};

// Reads the arguments into options; on a bad argument returns false with a German message.
bool parseArguments(const QStringList &arguments, EvaluateOptions &options, QString &error)
{
    // Preset and thresholds are only collected in the loop and applied after it, so "--threshold
    // 3=80 --preset X" gives the same key as the reverse order.
    std::optional<Evaluation::GradePreset> preset;
    QList<std::pair<int, QString>> thresholds;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        // Only a leading "--" marks an option: "-" or "-x" counts as a file. After a bare "--"
        // everything is a file, which lets names that begin with "--" through.
        if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
            options.files << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--no-feedback")) {
            options.feedback = false;
        } else if (argument == QLatin1String("--no-overview")) {
            options.overview = false;
        } else if (argument == QLatin1String("--force")) {
            options.force = true;
        } else if (argument == QLatin1String("--strict")) {
            options.strict = true;
        } else if (argument == QLatin1String("--test")) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("Nach %1 fehlt ein Wert.").arg(argument);
                return false;
            }
            // The increment consumes the value, so the loop does not see it again as a file or
            // option, even if it begins with "--".
            options.tests << arguments.at(++i);
        } else if (argument == QLatin1String("--preset") || argument == QLatin1String("--threshold")) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("Nach %1 fehlt ein Wert.").arg(argument);
                return false;
            }
            const QString value = arguments.at(++i);
            if (argument == QLatin1String("--preset")) {
                preset = Evaluation::presetFromId(value);
                // "design" is accepted without a matching preset: the key then keeps its starting
                // values. As the last --preset wins, this also cancels an earlier one.
                if (!preset && value != QLatin1String("design")) {
                    error = QStringLiteral("Unbekannter Notenschlüssel „%1“. Möglich sind: design, %2.")
                                .arg(value, Evaluation::presetIds().join(QStringLiteral(", ")));
                    return false;
                }
            } else {
                // "3=80" has its equals sign at 1, giving row 3 and the text "80". "=80" or a
                // value without the sign leaves ok false, and "16=80" falls outside the rows; all
                // three are refused.
                const int equals = value.indexOf(QLatin1Char('='));
                bool ok = false;
                const int row = equals > 0 ? value.left(equals).toInt(&ok) : 0;
                if (!ok || row < 1 || row > Evaluation::GradeRows) {
                    error = QStringLiteral("--threshold erwartet K=WERT mit K von 1 bis 15, nicht „%1“.").arg(value);
                    return false;
                }
                // The text is kept as typed, even when empty; it is not parsed here but goes into
                // the key that GradeLadder::fromKey takes with the locale.
                thresholds << std::make_pair(row, value.mid(equals + 1));
            }
        } else {
            error = QStringLiteral("Unbekannte Option „%1“.").arg(argument);
            return false;
        }
    }
    if (options.files.isEmpty()) {
        error = QStringLiteral("Keine Antwortdatei angegeben.");
        return false;
    }
    // The preset goes in before the single thresholds, so that those override it.
    if (preset)
        Evaluation::applyPreset(options.key, *preset);
    // Rows count from 1 on the command line and from 0 in the key: K=3 sets thresholds[2]. If a
    // row is given twice, the later value stands.
    for (const auto &[row, text] : thresholds)
        options.key.thresholds[row - 1] = text;
    return true;
}

} // namespace

// Runs the whole evaluation and returns 0 only if nothing failed and nothing was left over. Steps
// up to the commit must keep their order, because each relies on what the earlier ones checked or
// created.
int runEvaluate(const QStringList &arguments, CommandStreams streams)
{
    EvaluateOptions options;
    QString error;
    if (!parseArguments(arguments, options, error)) {
        streams.err << "ankrix: " << error << '\n' << Usage;
        return 1;
    }
    // One locale serves the thresholds, the date and the evaluation, so numbers are read and
    // written by the same conventions.
    const QLocale locale = QLocale::system();
    const std::optional<Evaluation::GradeLadder> ladder = Evaluation::GradeLadder::fromKey(options.key, locale, &error);
    if (!ladder) {
        // The message may hold carriage returns as separators; on a terminal these would make the
        // parts overwrite each other, so they become line feeds.
        streams.err << "ankrix: " << error.replace(QLatin1Char('\r'), QLatin1Char('\n')) << '\n';
        return 1;
    }

    Evaluation::ClassEvaluation::Options runOptions;
    runOptions.feedbackPages = options.feedback;
    runOptions.overview = options.overview;
    runOptions.refuseUnreadable = true;
    runOptions.teacherCopies = TeacherCopies::standardFolder();
    runOptions.tests = options.tests;
    Evaluation::ClassEvaluation run(options.files, runOptions);
    if (!run.check(&error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    // With --strict every file is read and checked before anything is created.
    if (options.strict) {
        QList<Evaluation::ClassEvaluation::CheckLine> suspicious;
        if (!run.inspect(suspicious, &error)) {
            streams.err << "ankrix: " << error << '\n';
            return 1;
        }
        if (!suspicious.isEmpty()) {
            for (const Evaluation::ClassEvaluation::CheckLine &line : std::as_const(suspicious))
                streams.err << "ankrix: " << line.text() << '\n';
            streams.err << "ankrix: Mit --strict wird eine Klasse mit auffälligen Dateien nicht ausgewertet. "
                        << Evaluation::ClassEvaluation::nothingDoneText() << '\n';
            return 1;
        }
    }
    // The strict branch has already gone through inspect(), so this comparison is for the other
    // runs only. It too comes before anything is created.
    if (!options.strict && !run.compareAnswerFiles(&error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }

    // Looks for earlier result lists before a new folder exists, so this run's own list cannot be
    // mistaken for one.
    if (!options.force) {
        QSet<QString> folders;
        for (const QString &path : options.files) {
            const QString folder = QFileInfo(path).absolutePath();
            // A class usually shares a folder: 25 files from one place lead to a single lookup.
            if (folders.contains(folder))
                continue;
            folders.insert(folder);
            const QStringList lists = Evaluation::existingResultLists(folder);
            if (!lists.isEmpty()) {
                streams.err << "ankrix: In „" << QDir::toNativeSeparators(folder) << "“ liegt schon „" << lists.first()
                            << "“: Diese Dateien scheinen schon ausgewertet zu sein. Mit --force wird trotzdem "
                               "ausgewertet, in einen neuen Auswertungsordner.\n";
                return 1;
            }
        }
    }

    const QString dateText = Evaluation::shortDate(QDate::currentDate(), locale);
    // The first file's folder is the base for the results, even when other answer files lie
    // elsewhere.
    if (!run.createFolder(QFileInfo(options.files.first()).absolutePath(), dateText, &error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }

    // Every page and the result list are written and on the disk before any answer file moves.
    QList<Evaluation::ResultRow> rows;
    rows.reserve(options.files.size());
    for (int i = 0; i < options.files.size(); ++i) {
        Evaluation::FileResult result;
        // The index refers to the same list that was given to the constructor, so options.files
        // must not change in between. Rows therefore follow the order of the command line.
        if (!run.evaluate(i, *ladder, locale, result, &error)) {
            streams.err << "ankrix: " << error << '\n';
            return 1;
        }
        rows << Evaluation::resultRowOf(result);
    }
    if (!run.writeResultList(Evaluation::resultListBytes(rows, options.key, dateText), &error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    // An overview that cannot be written is told at the end; the evaluation itself goes on.
    QString overviewError;
    // The return value is not needed: a non-empty overviewError is what later reports the failure
    // and sets the exit code. It has its own string so that later steps cannot overwrite it.
    run.writeOverview(options.key, locale, dateText, &overviewError);
    if (!run.commit(&error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }

    // The lines go out before the files move: output that cannot be written undoes the run.
    for (const Evaluation::ResultRow &row : std::as_const(rows))
        streams.out << outputField(row.name) << '\t' << outputField(row.result) << '\t' << outputField(row.grade) << '\n';
    if (!flushOutput(streams.out)) {
        // abandon() takes the reason for giving up and returns the text to show, so its result is
        // printed instead of the bare reason.
        streams.err << "ankrix: " << run.abandon(outputFailedText()) << '\n';
        return 1;
    }
    if (!run.moveAnswerFiles(&error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    // What the check found does not make the evaluation fail: it stands, scored by the teacher's key.
    for (const Evaluation::ClassEvaluation::CheckLine &line : run.suspicious())
        streams.err << "ankrix: " << line.text() << '\n';
    for (const QString &note : run.checkNotes())
        streams.err << "ankrix: " << note << '\n';
    // From here on the answer files have moved, so problems no longer stop the run. Suspicious
    // files and check notes leave the code at 0, while leftovers or a failed overview turn it to 1
    // although the results were printed.
    int exitCode = 0;
    if (!run.leftovers().isEmpty()) {
        streams.err << "ankrix: " << run.leftovers() << '\n';
        exitCode = 1;
    }
    if (!overviewError.isEmpty()) {
        streams.err << "ankrix: " << overviewError << '\n';
        exitCode = 1;
    }
    return exitCode;
}
