// Moodle quizzes in and out: GIFT and Moodle XML read into a test grid and written from one.
#pragma once

#include "format/Grid.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace QuizExchange {

enum class Format { Gift, MoodleXml };

// The largest quiz file read (Moodle XML carries its pictures inside, as base64). A larger file is
// refused before it is read.
constexpr qint64 MaxSourceBytes = 64 * 1024 * 1024;
// The largest picture taken from a quiz or put into one (the programs refuse larger pictures anyway).
constexpr qint64 MaxPictureBytes = 50 * 1024 * 1024;

// The format of a quiz file: ".gift" is GIFT, ".xml" Moodle XML; any other name (".txt", none) is
// judged by its first bytes, "<?xml" or "<quiz" meaning Moodle XML and "{" in the text GIFT. Empty
// when the file is none of the two or cannot be read (never waits on a FIFO).
std::optional<Format> formatOfFile(const QString &path);
// The format a file of this name would be written in: ".gift" or ".txt" GIFT, ".xml" Moodle XML.
std::optional<Format> formatOfName(const QString &path);

// A file named in a picture cell, with its bytes.
struct Picture
{
    QString fileName;
    QByteArray data;
};

struct ImportResult
{
    bool ok = false;
    QString error;           // German, names the question, when !ok
    Grid grid;               // the test exactly as the editor records it (no variant marker yet)
    QList<Picture> pictures; // to be written beside the test, each named in a picture cell
    QStringList skipped;     // German, one line per question left out (skipUnsupported)
    int questionCount = 0;   // questions in the grid
    int refusedQuestion = 0; // when a question refused the quiz: its position in the quiz (from 1)
};

// Reads a quiz into a test grid. Nothing is written. What a test cannot hold (more than 199
// questions, more than five answers, a character Windows-1252 lacks, a line break in a text, a
// question type without a place in a test) refuses the whole quiz with a message naming the
// question, or, with skipUnsupported, leaves that question out and lists it in skipped.
ImportResult importQuiz(const QByteArray &data, Format format, bool skipUnsupported);
// The same for a file: regular files only, at most MaxSourceBytes; the format by formatOfFile().
ImportResult importQuizFile(const QString &path, bool skipUnsupported);

// Writes an imported test to testPath as the teacher program's first save writes it (the normal
// test's variant marker included), and its pictures beside it. A picture never replaces a
// different file of its name. Either everything is written or nothing: on failure no picture and
// no test is left behind and an earlier test stays whole. error is German and names the file.
bool writeImport(const ImportResult &result, const QString &testPath, QString *error);

struct ExportResult
{
    bool ok = false;
    QString error;            // German, when !ok
    QByteArray data;          // the quiz file, UTF-8
    QList<Picture> pictures;  // GIFT: to be written beside the quiz (Moodle XML carries them inside)
    QStringList notCarried;   // German, one line per sound or film (or missing picture) left out
};

// A test grid as a quiz. Pictures are read from testFolder (the folder of the test), each checked
// as the programs check files named in a test; nothing is written.
ExportResult exportQuiz(const Grid &testGrid, Format format, const QString &testFolder);
// Reads the test file at testPath (a .test file, scrambled) and exports it.
ExportResult exportTestFile(const QString &testPath, Format format);
// Writes the quiz and (for GIFT) its pictures beside it, all or nothing, as writeImport().
bool writeExport(const ExportResult &result, const QString &quizPath, QString *error);

} // namespace QuizExchange
