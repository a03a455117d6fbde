// `ankrix evaluate`: scores a class's answer files as the teacher program's evaluation run does, without windows.
#include "Commands.h"

#include "EvaluationFolder.h"
#include "EvaluationHtml.h"
#include "GradeKey.h"
#include "Grid.h"
#include "GridFile.h"
#include "SafePath.h"
#include "SaveFile.h"
#include "Scoring.h"
#include "Scrambler.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace {

const char Usage[] = "Aufruf: ankrix evaluate [--preset ID] [--threshold K=WERT]… [--no-feedback] [--force] DATEI.done…\n";

struct EvaluateOptions
{
    Evaluation::GradeKey key = Evaluation::designGradeKey();
    bool feedback = true;
    bool force = false;
    QStringList files;
};

// Reads the arguments into options; on a bad argument returns false with a German message.
bool parseArguments(const QStringList &arguments, EvaluateOptions &options, QString &error)
{
    std::optional<Evaluation::GradePreset> preset;
    QList<std::pair<int, QString>> thresholds;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
            options.files << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--no-feedback")) {
            options.feedback = false;
        } else if (argument == QLatin1String("--force")) {
            options.force = true;
        } else if (argument == QLatin1String("--preset") || argument == QLatin1String("--threshold")) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("Nach %1 fehlt ein Wert.").arg(argument);
                return false;
            }
            const QString value = arguments.at(++i);
            if (argument == QLatin1String("--preset")) {
                preset = Evaluation::presetFromId(value);
                if (!preset && value != QLatin1String("design")) {
                    error = QStringLiteral("Unbekannter Notenschlüssel „%1“. Möglich sind: design, %2.")
                                .arg(value, Evaluation::presetIds().join(QStringLiteral(", ")));
                    return false;
                }
            } else {
                const int equals = value.indexOf(QLatin1Char('='));
                bool ok = false;
                const int row = equals > 0 ? value.left(equals).toInt(&ok) : 0;
                if (!ok || row < 1 || row > Evaluation::GradeRows) {
                    error = QStringLiteral("--threshold erwartet K=WERT mit K von 1 bis 15, nicht „%1“.").arg(value);
                    return false;
                }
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
    if (preset)
        Evaluation::applyPreset(options.key, *preset);
    for (const auto &[row, text] : thresholds)
        options.key.thresholds[row - 1] = text;
    return true;
}

struct CheckedFile
{
    QString path;
    QByteArray bytes; // read once; parsed again from memory after the move
};

} // namespace

int runEvaluate(const QStringList &arguments, CommandStreams streams)
{
    EvaluateOptions options;
    QString error;
    if (!parseArguments(arguments, options, error)) {
        streams.err << "ankrix: " << error << '\n' << Usage;
        return 1;
    }
    const QLocale locale = QLocale::system();
    const std::optional<Evaluation::GradeLadder> ladder = Evaluation::GradeLadder::fromKey(options.key, locale, &error);
    if (!ladder) {
        streams.err << "ankrix: " << error.replace(QLatin1Char('\r'), QLatin1Char('\n')) << '\n';
        return 1;
    }

    // Every file is read and scored before anything is created or moved.
    QList<CheckedFile> checked;
    checked.reserve(options.files.size());
    Grid fileGrid;
    Grid testGrid;
    QSet<QString> seen;
    for (const QString &path : options.files) {
        // A file named twice would be scored twice but can be moved only once.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty() && seen.contains(canonical)) {
            streams.err << "ankrix: Die Datei „" << QDir::toNativeSeparators(path)
                        << "“ ist mehrfach angegeben. Es wurde nichts ausgewertet und keine Datei verschoben.\n";
            return 1;
        }
        seen.insert(canonical);
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            streams.err << "ankrix: Die Datei „" << QDir::toNativeSeparators(path)
                        << "“ kann nicht gelesen werden. Es wurde nichts ausgewertet und keine Datei verschoben.\n";
            return 1;
        }
        CheckedFile entry;
        entry.path = path;
        entry.bytes = file.readAll();
        fileGrid = Grid();
        if (!GridFile::parse(entry.bytes, fileGrid, &error)) {
            streams.err << "ankrix: " << QDir::toNativeSeparators(path) << ": " << error
                        << " Es wurde nichts ausgewertet und keine Datei verschoben.\n";
            return 1;
        }
        checked << entry;
    }

    if (!options.force) {
        QStringList folders;
        for (const QString &path : options.files) {
            const QString folder = QFileInfo(path).absolutePath();
            if (folders.contains(folder))
                continue;
            folders << folder;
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
    const QString folder = Evaluation::chooseEvaluationFolder(QFileInfo(options.files.first()).absolutePath(), dateText);
    if (!QDir().mkpath(folder)) {
        streams.err << "ankrix: Der Ordner „" << QDir::toNativeSeparators(folder) << "“ konnte nicht angelegt werden.\n";
        return 1;
    }

    QList<Evaluation::ResultRow> rows;
    rows.reserve(checked.size());
    for (CheckedFile &entry : checked) {
        const QFileInfo info(entry.path);
        // A file of that name already in the evaluation folder keeps this one where it is.
        QFile::rename(entry.path, SafePath::join(folder, info.fileName()));
        fileGrid = Grid();
        GridFile::parse(entry.bytes, fileGrid);
        entry.bytes = QByteArray();
        testGrid.clear();
        Scrambler::decodeAll(fileGrid, testGrid);
        const Evaluation::FileResult result =
            Evaluation::evaluateAnswers(testGrid, fileGrid.rowCount(), info.completeBaseName(), *ladder, locale);
        if (options.feedback) {
            const QString page = SafePath::join(folder, Evaluation::feedbackFileName(result.name));
            if (!SaveFile::write(page, Evaluation::pageBytes(Evaluation::feedbackPageLines(testGrid, result)), &error)) {
                streams.err << "ankrix: " << error << '\n';
                return 1;
            }
        }
        rows << Evaluation::resultRowOf(result);
        streams.out << result.name << '\t' << result.resultText << '\t' << result.grade << '\n';
    }

    const QString list = SafePath::join(folder, Evaluation::resultListName());
    if (!SaveFile::write(list, Evaluation::pageBytes(Evaluation::resultListLines(rows, options.key, dateText)), &error)) {
        streams.err << "ankrix: " << error << '\n';
        return 1;
    }
    return 0;
}
