// The questions of a quiz between a reader and the test grid: what both formats have in common.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace QuizExchange {

struct QuizAnswer
{
    QString text;
    bool right = false;
};

struct QuizQuestion
{
    enum class Kind {
        Choice,    // tick question: one or several right answers
        TrueFalse, // tick question with the answers "wahr" and "falsch"
        FreeText,  // the examinee types: short answer and essay
    };
    Kind kind = Kind::Choice;
    QString label;               // how messages name the question: its name or the start of its text
    QString text;                // plain text; '\n' for a line break the source holds
    QList<QuizAnswer> answers;   // Choice and TrueFalse; FreeText: lines given to the examinee
    QString pictureName;         // empty when none
    QByteArray pictureData;
    QString unsupported;         // German: why a test cannot hold this question; empty when it can
};

// The file that a picture name in a quiz leads to (GIFT names pictures beside the quiz). Returns
// false, with a German cause, when there is none or it cannot be read.
using PictureSource = std::function<bool(const QString &name, QByteArray &data, QString &cause)>;

// More questions than this in one quiz are not even read: a test takes 199, and a hostile file of
// countless tiny questions must not fill the memory with them.
constexpr int MaxQuizQuestions = 2000;
QString tooManyQuestionsText();

// The readers: every question of the quiz in order, or false with a German error for a quiz that
// cannot be read at all (not the format, broken beyond one question).
bool readGift(const QString &text, const PictureSource &pictures, QList<QuizQuestion> &questions, QString &error);
bool readMoodleXml(const QByteArray &data, QList<QuizQuestion> &questions, QString &error);

// The writers.
QByteArray writeGift(const QList<QuizQuestion> &questions);
QByteArray writeMoodleXml(const QList<QuizQuestion> &questions);

// "Frage 3 („Hauptstadt“)": a question of a quiz as messages name it (position counted from 1).
QString questionName(int position, const QString &label);
// The first words of a text, for a label.
QString shortLabel(const QString &text);

} // namespace QuizExchange
