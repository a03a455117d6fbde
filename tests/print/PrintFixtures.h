// Tests as the editor records them for the printing tests, and the page count of a printed PDF.
#pragma once

#include "format/Grid.h"
#include "format/TestLayout.h"

#include <QByteArray>
#include <QString>

namespace PrintFixtures {

// A B-version test of questions questions: question k reads "Aufgabe k: Frage k …" with answers
// "Antwort k.1" to "Antwort k.5"; answers k mod 5 + 1 and, for even k, 1 are correct. Question 2
// names a picture, question 3 is a free-text question, question 4 holds "<", "&" and quotes, answer
// 1.1 an umlaut and answer 1.2 a character Windows-1252 lacks; every block carries the variant
// marker "red", and row 8 an "x" left by hand.
inline Grid sampleTest(int questions)
{
    using namespace TestLayout;
    Grid grid;
    for (int k = 1; k <= questions; ++k) {
        const int r = blockRow(k);
        QString question = QStringLiteral("Aufgabe %1: Frage %1").arg(k);
        if (k == 4)
            question = QStringLiteral("Aufgabe 4: Ist 3 < 5 & \"2 > 1\"?");
        grid.setCell(TextColumn, r, question);
        if (k == 2)
            grid.setCell(PictureColumn, r, QStringLiteral("bild2.png"));
        if (k == 5)
            grid.setCell(MediaColumn, r, QStringLiteral("ton5.wav"));
        for (int i = 1; i <= 5; ++i) {
            QString answer = QStringLiteral("Antwort %1.%2").arg(k).arg(i);
            if (k == 1 && i == 1)
                answer = QStringLiteral("Äpfel und Birnen");
            if (k == 1 && i == 2)
                answer = QStringLiteral("Pfeil → rechts");
            if (k == 3)
                answer.clear();
            const bool correct = k != 3 && (i == k % 5 + 1 || (k % 2 == 0 && i == 1));
            grid.setCell(TextColumn, answerRow(r, i), answer);
            grid.setCell(ChoiceColumn, answerRow(r, i), falseWord());
            grid.setCell(KeyColumn, answerRow(r, i), truthWord(correct));
        }
        grid.setCell(PictureColumn, answerRow(r, 2), variantRed());
        if (k == 3)
            grid.setCell(PictureColumn, textMarkerRow(r), textMarker());
    }
    if (questions >= 2)
        grid.setCell(PictureColumn, 8, QStringLiteral("x"));
    grid.setCell(TextColumn, blockRow(questions + 1), endMarker());
    return grid;
}

// The sample test as a test file can hold it: every character in Windows-1252.
inline Grid sampleTestForFile(int questions)
{
    Grid grid = sampleTest(questions);
    grid.setCell(TestLayout::TextColumn, TestLayout::answerRow(1, 2), QStringLiteral("Pfeil » rechts"));
    return grid;
}

// The pages of a PDF file: its page objects (the page tree's nodes are "/Pages").
inline int pdfPageCount(const QByteArray &pdf)
{
    int pages = 0;
    const QByteArray page("/Type /Page");
    for (qsizetype at = pdf.indexOf(page); at >= 0; at = pdf.indexOf(page, at + page.size())) {
        if (pdf.mid(at + page.size(), 1) != "s")
            ++pages;
    }
    return pages;
}

} // namespace PrintFixtures
