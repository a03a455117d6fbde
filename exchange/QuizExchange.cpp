// Moodle quizzes in and out: the parts shared by both formats.
#include "QuizExchange.h"

namespace QuizExchange {

std::optional<Format> formatOfFile(const QString &) { return std::nullopt; }
std::optional<Format> formatOfName(const QString &) { return std::nullopt; }

ImportResult importQuiz(const QByteArray &, Format, bool)
{
    ImportResult result;
    result.error = QStringLiteral("Noch nicht verfügbar.");
    return result;
}

ImportResult importQuizFile(const QString &, bool)
{
    ImportResult result;
    result.error = QStringLiteral("Noch nicht verfügbar.");
    return result;
}

bool writeImport(const ImportResult &, const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("Noch nicht verfügbar.");
    return false;
}

ExportResult exportQuiz(const Grid &, Format, const QString &)
{
    ExportResult result;
    result.error = QStringLiteral("Noch nicht verfügbar.");
    return result;
}

ExportResult exportTestFile(const QString &, Format)
{
    ExportResult result;
    result.error = QStringLiteral("Noch nicht verfügbar.");
    return result;
}

bool writeExport(const ExportResult &, const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("Noch nicht verfügbar.");
    return false;
}

} // namespace QuizExchange
