// Where an evaluation puts its results: the dated evaluation folder and the names of the pages.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace Evaluation {

// The result list's name on this platform (no word processor is asked for).
QString resultListName();
// The names a result list may have; one of them beside answer files means they were evaluated before.
QStringList resultListNames();
// "feedback_" + name + ".html"
QString feedbackFileName(const QString &examineeName);
// The class overview: "Notenspiegel.html" and the result table "Ergebnisliste.csv".
QString overviewPageName();
QString resultTableName();

// The date in the locale's short format, as the result list shows it.
QString shortDate(const QDate &date, const QLocale &locale);

// The date made fit for a folder name: characters a folder name cannot hold (such as "/" in some
// locales' dates) become "-", so the evaluation folder stays one folder.
QString folderSafeDate(const QString &dateText);

// "Auswertung N vom " + date, the date made folder-safe.
QString evaluationFolderName(int number, const QString &dateText);

// The evaluation folder inside parent: the first number from 1 on whose folder does not exist yet.
// An earlier evaluation is never reused, so its result list and pages stay. Nothing is created here.
QString chooseEvaluationFolder(const QString &parent, const QString &dateText);

// The result list names that already lie in folder, in the order they are asked about.
QStringList existingResultLists(const QString &folder);

} // namespace Evaluation
