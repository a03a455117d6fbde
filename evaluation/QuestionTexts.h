// The question and answer texts of answer files and tests, each kept once and known by a number.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <vector>

namespace Evaluation {

class AnswerSheet;

// The files of a class mostly hold the same questions at the same places (two orders for a test and
// its variant): the texts last seen at a question's place are compared first, so most questions are
// known without hashing their texts. Question texts are compared without their prefix ("Aufgabe 3:"),
// which renumbering replaces; answer texts as the five cells of the block, each as it stands.
class QuestionTexts
{
public:
    static constexpr int Unknown = -1;

    // The question cell without its prefix: everything up to and including the first ":" goes, then
    // the blanks around the rest.
    static QByteArrayView stemOf(QByteArrayView cell);
    // The five answer texts of the block, each preceded by its length.
    static void joinAnswers(const AnswerSheet &sheet, int block, QByteArray &joined);
    static QList<QByteArray> splitAnswers(const QByteArray &joined);

    // The number of the text of question (from 1) of the sheet; Unknown when it is not kept.
    int findStem(const AnswerSheet &sheet, int question);
    // The number of stem, kept from now on when it is new.
    int internStem(QByteArrayView stem);
    // The number of the answer texts of question; when they are new, kept if add, Unknown otherwise.
    int findAnswers(const AnswerSheet &sheet, int question, bool add);

    const QByteArray &stem(int id) const { return m_stems.at(id); }
    const QByteArray &answers(int id) const { return m_answerTexts.at(id); }

private:
    // The texts last seen at one place of a file, most recent first (-1: none).
    struct Recent
    {
        int stems[2] = {-1, -1};
        int answers[2] = {-1, -1};
    };
    Recent &recentAt(int question);

    QHash<QByteArray, int> m_stemIds;
    QList<QByteArray> m_stems;
    QHash<QByteArray, int> m_answerIds;
    QList<QByteArray> m_answerTexts;
    QByteArray m_scratch;
    std::vector<Recent> m_recent; // by question number
};

} // namespace Evaluation
