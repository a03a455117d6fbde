// A class of five that took a test and its shuffled variant, for the class overview's tests; the
// numbers the overview must give for it are worked out by hand below.
#pragma once

#include "format/Grid.h"
#include "format/TestLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace VariantClass {

struct TestQuestion
{
    QString text;
    QStringList answers;
    int keys = 0; // bit i: answer i + 1 is right
    bool freeText = false;
};

// A line typed into a free-text question and how the teacher marked it.
struct Line
{
    enum Mark { Unmarked, Right, Wrong };
    QString text;
    Mark mark = Unmarked;
};

struct Pupil
{
    QString name;
    bool variant = false;
    QList<int> ticks;  // per question of the original test, bit i: answer i + 1 ticked
    QList<Line> lines; // the free-text question's lines
};

// Questions 3 and 4 share their text and differ in their answers; question 5 is a free-text question.
inline QList<TestQuestion> test()
{
    return {{QStringLiteral("Hauptstadt von Frankreich?"), {"Paris", "Lyon", "Nizza"}, 0b001},
            {QStringLiteral("Welche Zahlen sind gerade?"), {"2", "3", "4", "5", "7"}, 0b00101},
            {QStringLiteral("Welche Farbe hat der Himmel?"), {"Blau", "Grün", "Rot", "Gelb"}, 0b0001},
            {QStringLiteral("Welche Farbe hat der Himmel?"), {"Grau", "Lila", "Orange"}, 0b001},
            {QStringLiteral("Nenne ein Tier."), {}, 0, true}};
}

// The variant's questions: its question k is the original's question variantOrder()[k - 1].
inline QList<int> variantOrder()
{
    return {4, 5, 2, 1, 3};
}

// The variant's first pupil comes first, so the overview must look past it for the original.
inline QList<Pupil> pupils()
{
    using L = Line;
    return {{QStringLiteral("Ben"), true, {0b010, 0b00001, 0b0001, 0b001, 0}, {{"Fisch", L::Wrong}, {"Vogel", L::Wrong}}},
            {QStringLiteral("Anna"), false, {0b001, 0b00101, 0b0011, 0b000, 0}, {{"Hund", L::Unmarked}, {"Katze", L::Right}}},
            {QStringLiteral("Cem"), false, {0b001, 0b00000, 0b0000, 0b010, 0}, {}},
            {QStringLiteral("Dana"), true, {0b001, 0b00101, 0b0001, 0b001, 0}, {{"Maus", L::Unmarked}}},
            {QStringLiteral("Emil"), true, {0b011, 0b00001, 0b1110, 0b110, 0}, {{"Baum", L::Wrong}, {"Stein", L::Wrong}}}};
}

// The decoded answer grid of a pupil, the questions in the order of the pupil's test.
inline Grid answerGrid(const Pupil &pupil)
{
    using namespace TestLayout;
    const QList<TestQuestion> questions = test();
    const QList<int> order = pupil.variant ? variantOrder() : QList<int>{1, 2, 3, 4, 5};
    Grid grid;
    for (int k = 1; k <= order.size(); ++k) {
        const int original = order.at(k - 1) - 1;
        const TestQuestion &q = questions.at(original);
        const int r = blockRow(k);
        grid.setCell(TextColumn, r, QStringLiteral("Aufgabe %1: %2").arg(k).arg(q.text));
        if (q.freeText)
            grid.setCell(PictureColumn, textMarkerRow(r), textMarker());
        for (int i = 0; i < 5; ++i) {
            const int row = r + 1 + i;
            if (q.freeText) {
                const Line line = i < pupil.lines.size() ? pupil.lines.at(i) : Line{};
                grid.setCell(TextColumn, row, line.text);
                grid.setCell(ChoiceColumn, row, truthWord(line.mark != Line::Unmarked));
                grid.setCell(KeyColumn, row, truthWord(line.mark == Line::Right));
            } else {
                grid.setCell(TextColumn, row, i < q.answers.size() ? q.answers.at(i) : QString());
                grid.setCell(ChoiceColumn, row, truthWord((pupil.ticks.at(original) >> i & 1) != 0));
                grid.setCell(KeyColumn, row, truthWord((q.keys >> i & 1) != 0));
            }
        }
    }
    grid.setCell(TextColumn, blockRow(static_cast<int>(order.size()) + 1), endMarker());
    // After the questions: the variant marker cell is also a cell of question 1's block.
    grid.setCell(VariantColumn, VariantRow, pupil.variant ? variantRed() : variantYellow());
    return grid;
}

// Worked out by hand with the design key (95, 84, 73, 62, 51, 34, 17, 0):
//   Ben  0+4+4+3+0 = 11 of 3+5+4+3+2 = 17, 64,71 % → Ü 4
//   Anna 3+5+3+2+2 = 15 of 17, 88,24 % → Ü 2
//   Cem  3+3+3+0+0 =  9 of 3+5+4+3+0 = 15, 60,00 % → Ü 5
//   Dana 3+5+4+3+1 = 16 of 16, 100,00 % → Ü 1
//   Emil 2+4+0+0+0 =  6 of 17, 35,29 % → Ü 6
// Grades 4, 2, 5, 1, 6: average 18 / 5 = 3,60. Percentages 64,7059 + 88,2353 + 60 + 100 + 35,2941
// = 348,2353, average 69,65.
// Per question (the original's numbers): points of possible, fully right, ticks per answer:
//   1: 0+3+3+3+2 = 11 of 15 (73,33 %), 3 fully right; Paris 4, Lyon 2, Nizza 0
//   2: 4+5+3+5+4 = 21 of 25 (84,00 %), 2; "2" 4, "3" 0, "4" 2, "5" 0, "7" 0
//   3: 4+3+3+4+0 = 14 of 20 (70,00 %), 2; Blau 3, Grün 2, Rot 1, Gelb 1
//   4: 3+2+0+3+0 =  8 of 15 (53,33 %), 2; Grau 2, Lila 2, Orange 1
//   5: 0+2+0+1+0 =  3 of  7 (42,86 %), 3 (Cem wrote nothing: no row counts, nothing wrong)

} // namespace VariantClass
