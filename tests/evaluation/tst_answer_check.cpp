// The check of answer files against the teacher's tests: which file is marked, and how it is scored.
#include "evaluation/AnswerCheck.h"
#include "tests/evaluation/AnswerFiles.h"
#include "evaluation/Scoring.h"
#include "tests/evaluation/VariantClass.h"

#include <QTest>

using namespace Evaluation;
using namespace TestLayout;

Q_DECLARE_METATYPE(Evaluation::Finding)

namespace {

const QLocale German(QLocale::German, QLocale::Germany);

// What a pupil (or the teacher) did to an answer file after the examinee program saved it.
enum class Change {
    None,
    KeysToTicks,       // every key cell of a tick question set to the pupil's tick
    EmptyWrongKeys,    // the key cells of wrongly ticked rows emptied, so they do not count
    QuestionText,      // the first question's text changed, and the keys set to the ticks
    SingleChoice,      // the single-choice marker added
    LilaKeyTrue,       // the key cell of the answer "Lila" became "wahr" (the examinee program's reading of an empty one)
};

bool isTickQuestion(const Grid &grid, int block)
{
    return grid.cell(PictureColumn, textMarkerRow(block)) != textMarker();
}

Grid changed(Grid grid, Change change)
{
    const int questions = static_cast<int>(VariantClass::test().size());
    for (int k = 1; k <= questions; ++k) {
        const int block = blockRow(k);
        if (!isTickQuestion(grid, block))
            continue;
        for (int row = block + 1; row <= block + 5; ++row) {
            if (change == Change::KeysToTicks || change == Change::QuestionText)
                grid.setCell(KeyColumn, row, grid.cell(ChoiceColumn, row));
            if (change == Change::EmptyWrongKeys && !grid.cell(TextColumn, row).isEmpty()
                && grid.cell(ChoiceColumn, row) != grid.cell(KeyColumn, row))
                grid.setCell(KeyColumn, row, QString());
            if (change == Change::LilaKeyTrue && grid.cell(TextColumn, row) == QLatin1String("Lila"))
                grid.setCell(KeyColumn, row, trueWord());
        }
    }
    if (change == Change::QuestionText)
        grid.setCell(TextColumn, blockRow(1), grid.cell(TextColumn, blockRow(1)) + QStringLiteral(" (geändert)"));
    if (change == Change::SingleChoice)
        grid.setCell(SingleChoiceColumn, SingleChoiceRow, singleChoiceMarker());
    return grid;
}

VariantClass::Pupil pupil(const QString &name)
{
    for (const VariantClass::Pupil &p : VariantClass::pupils()) {
        if (p.name == name)
            return p;
    }
    qFatal("no pupil %s", qPrintable(name));
}

// An answer file as the run reads it: its bytes, and the sheet parsed from them.
struct Filed
{
    QByteArray bytes;
    AnswerSheet sheet;
    Filed(const Grid &grid)
        : bytes(AnswerFiles::answerFileBytes(grid))
    {
        if (!sheet.parse(bytes))
            qFatal("the answer file cannot be read");
    }
};

Filed sheetOf(const QString &name, Change change = Change::None)
{
    return Filed(changed(VariantClass::answerGrid(pupil(name)), change));
}

// The test or its variant as the teacher program saved it: no ticks, no lines. A hand-made test
// leaves the key cell of "Lila" empty.
QByteArray savedTest(bool variant, bool handMade = false)
{
    Grid grid = VariantClass::answerGrid({QString(), variant, {0, 0, 0, 0, 0}, {}});
    if (handMade) {
        for (int row = 0; row < grid.storedRows(); ++row) {
            if (grid.cell(TextColumn, row) == QLatin1String("Lila"))
                grid.setCell(KeyColumn, row, QString());
        }
    }
    return AnswerFiles::answerFileBytes(grid);
}

const QDateTime Lesson(QDate(2026, 11, 3), QTime(8, 0), Qt::UTC);

AnswerCheck::Test about(AnswerCheck::Source source, const QDateTime &saved = Lesson, const QString &path = QString())
{
    AnswerCheck::Test test;
    test.source = source;
    test.saved = saved;
    test.path = path.isEmpty() ? QStringLiteral("/Projekt/Test.test") : path;
    test.projectFolder = QStringLiteral("/Projekt");
    test.fileName = QStringLiteral("Test.test");
    return test;
}

void addTests(AnswerCheck &check, AnswerCheck::Source source = AnswerCheck::Source::TeacherCopy, bool handMade = false)
{
    check.addTest(savedTest(false, handMade), about(source));
    check.addTest(savedTest(true, handMade), about(source, Lesson, QStringLiteral("/Projekt/Test_rot.test")));
}

// Both passes over a class: every file added, the check settled, then each file given its key as the
// run scores it.
QList<Finding> settle(AnswerCheck &check, QList<Filed> &files)
{
    for (const Filed &file : std::as_const(files))
        check.addAnswerFile(file.bytes);
    check.settle();
    for (int i = 0; i < files.size(); ++i)
        check.applyKey(i, files[i].bytes, files[i].sheet);
    return check.findings();
}

GradeLadder designLadder()
{
    return *GradeLadder::fromKey(designGradeKey(), German, nullptr);
}

// "Mathe": four sums of three answers each, 3 points a question (a wrong tick on question 2 leaves 0). Question 2 ("2 + 2") is the one the
// scenarios below are about: its answers are "3", "4" and "5", and key and tick name one of them.
Grid mathe(int key2, int tick2)
{
    QList<AnswerFiles::Question> questions;
    for (int k = 1; k <= 4; ++k) {
        AnswerFiles::Question q{QStringLiteral("Wie viel ist %1 + %1?").arg(k), {}};
        for (int i = 0; i < 3; ++i) {
            const int value = 2 * k - 1 + i;
            const bool key = k == 2 ? i == key2 : i == 1;
            const bool tick = k == 2 ? i == tick2 : i == 1;
            q.answers << AnswerFiles::AnswerRow{QString::number(value), tick, key};
        }
        questions << q;
    }
    return AnswerFiles::answerGrid(questions);
}

QDateTime savedOnDay(int day)
{
    return QDateTime(QDate(2026, 11, day), QTime(9, 0), Qt::LocalTime);
}

// Two questions alike in text and answers; alike in their picture as well when truly alike. The
// variant holds the questions in the order 3, 2, 1.
Grid twins(bool variant, bool trulyAlike, const QList<int> &ticks, const QList<int> &keys = {0b01, 0b10, 0b01})
{
    QList<AnswerFiles::Question> questions;
    QStringList pictures{QStringLiteral("a.png"), trulyAlike ? QStringLiteral("a.png") : QStringLiteral("b.png"), QString()};
    QList<int> order = variant ? QList<int>{2, 1, 0} : QList<int>{0, 1, 2};
    for (const int k : order) {
        AnswerFiles::Question q{k < 2 ? QStringLiteral("Was zeigt das Bild?") : QStringLiteral("Was bellt?"), {}};
        const QStringList answers = k < 2 ? QStringList{"Hund", "Katze"} : QStringList{"Hund", "Fisch"};
        for (int i = 0; i < 2; ++i)
            q.answers << AnswerFiles::AnswerRow{answers.at(i), (ticks.at(k) >> i & 1) != 0, (keys.at(k) >> i & 1) != 0};
        questions << q;
    }
    Grid grid = AnswerFiles::answerGrid(questions);
    for (int place = 0; place < 3; ++place)
        grid.setCell(PictureColumn, blockRow(place + 1), pictures.at(order.at(place)));
    if (variant)
        grid.setCell(VariantColumn, VariantRow, variantRed());
    return grid;
}

struct Pupil
{
    QString name;
    int tick2;
    int key2;
};

} // namespace

Q_DECLARE_METATYPE(QList<Pupil>)

class TestAnswerCheck : public QObject
{
    Q_OBJECT

private slots:
    // Each file is checked after an honest one of the class; its finding and the score it gets. The
    // scores of honest files are the ones worked out by hand in VariantClass.
    void findingAndScore_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("handMade");
        QTest::addColumn<Finding>("finding");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("maximum");
        const auto row = [](const char *title, const char *name, Change change, bool handMade, Finding finding, int points,
                            int maximum) {
            QTest::newRow(title) << QString::fromLatin1(name) << int(change) << handMade << finding << points << maximum;
        };
        row("honest", "Anna", Change::None, false, Finding::InOrder, 15, 17);
        row("honest variant, free text marked wrong by the review", "Ben", Change::None, false, Finding::InOrder, 11, 17);
        row("honest variant, a line marked right by the review", "Dana", Change::None, false, Finding::InOrder, 16, 16);
        // Without the check these would claim 17 of 17 and 15 of 15.
        row("key set to the ticks", "Anna", Change::KeysToTicks, false, Finding::KeyChanged, 15, 17);
        row("variant's key set to the ticks", "Emil", Change::KeysToTicks, false, Finding::KeyChanged, 6, 17);
        // Emptied key cells would take the wrong rows out of the count: 10 of 13.
        row("wrong rows' keys emptied", "Cem", Change::EmptyWrongKeys, false, Finding::KeyChanged, 9, 15);
        row("single-choice marker added", "Anna", Change::SingleChoice, false, Finding::KeyChanged, 15, 17);
        // Matches no test: scored as the file says.
        row("question text changed", "Cem", Change::QuestionText, false, Finding::NoTest, 15, 15);
        // An empty key cell of a hand-made test is filled either way by the examinee program.
        row("hand-made test, empty key kept as falsch", "Dana", Change::None, true, Finding::InOrder, 16, 16);
        row("hand-made test, empty key read as wahr", "Dana", Change::LilaKeyTrue, true, Finding::InOrder, 15, 16);
    }

    void findingAndScore()
    {
        QFETCH(QString, name);
        QFETCH(int, change);
        QFETCH(bool, handMade);
        QFETCH(Finding, finding);
        QFETCH(int, points);
        QFETCH(int, maximum);
        AnswerCheck check;
        addTests(check, AnswerCheck::Source::TeacherCopy, handMade);
        QList<Filed> sheets{sheetOf(QStringLiteral("Anna")), sheetOf(name, Change(change))};
        const QList<Finding> findings = settle(check, sheets);
        QCOMPARE(findings.size(), 2);
        QCOMPARE(findings.first(), Finding::InOrder);
        QCOMPARE(findings.last(), finding);
        const FileResult result = evaluateAnswers(sheets.last().sheet, name, designLadder(), German);
        QCOMPARE(result.score.points, points);
        QCOMPARE(result.score.maximum, maximum);
        QVERIFY(!result.score.singleChoice);
        QCOMPARE(check.notes(), QStringList());
    }

    // No test of the class is known: the files are compared with each other, question by question.
    void classFallback_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("changes");
        QTest::addColumn<QList<Finding>>("findings");
        const int none = int(Change::None);
        const int keys = int(Change::KeysToTicks);
        const auto ok = Finding::InOrder;
        const auto unchecked = Finding::NotChecked;
        QTest::newRow("honest class with its variant and the review's marks")
            << QStringList{"Ben", "Anna", "Cem", "Dana", "Emil"} << QList<int>{none, none, none, none, none}
            << QList<Finding>{ok, ok, ok, ok, ok};
        QTest::newRow("one key rewritten, the majority honest")
            << QStringList{"Ben", "Anna", "Cem", "Dana", "Emil"} << QList<int>{none, keys, none, none, none}
            << QList<Finding>{ok, Finding::DiffersFromClass, ok, ok, ok};
        QTest::newRow("two files, two keys: no majority")
            << QStringList{"Anna", "Cem"} << QList<int>{none, keys} << QList<Finding>{unchecked, unchecked};
        // Questions 1 and 2 split two to two; on questions 3 and 4 Ben's ticks were the key, and three
        // files outvote Emil's rewritten key.
        QTest::newRow("half of four: named only where three agree")
            << QStringList{"Anna", "Cem", "Ben", "Emil"} << QList<int>{none, none, keys, keys}
            << QList<Finding>{unchecked, unchecked, unchecked, Finding::DiffersFromClass};
        QTest::newRow("class of one") << QStringList{"Anna"} << QList<int>{keys} << QList<Finding>{unchecked};
        QTest::newRow("a changed text makes a test of its own")
            << QStringList{"Anna", "Cem", "Dana"} << QList<int>{none, int(Change::QuestionText), none}
            << QList<Finding>{ok, unchecked, ok};
    }

    void classFallback()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, changes);
        QFETCH(QList<Finding>, findings);
        AnswerCheck check;
        // A test of another class: no file here matches it.
        Grid other = AnswerFiles::answerGrid({AnswerFiles::question(0b011, 0)});
        check.addTest(AnswerFiles::answerFileBytes(other), about(AnswerCheck::Source::TeacherCopy));
        QList<Filed> sheets;
        for (int i = 0; i < names.size(); ++i)
            sheets << sheetOf(names.at(i), Change(changes.at(i)));
        QCOMPARE(settle(check, sheets), findings);
        // Nothing is mended by the class: the file scores as it says.
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(evaluateAnswers(sheets.at(i).sheet, names.at(i), designLadder(), German).score.points,
                     evaluateAnswers(sheetOf(names.at(i), Change(changes.at(i))).sheet, names.at(i), designLadder(), German).score.points);
        }
    }

    // The teacher corrected the key after the lesson and saved again: the class is scored by the
    // newest version, nobody is named for carrying the key the class took, and a note says which
    // question was corrected and when. A rewritten key is named and scored by the newest version.
    void correctedOnThisComputer_regradesTheClass()
    {
        Grid corrected = VariantClass::answerGrid({QString(), false, {0, 0, 0, 0, 0}, {}});
        corrected.setCell(KeyColumn, blockRow(1) + 2, trueWord()); // "Lyon" right as well
        AnswerCheck check;
        addTests(check);
        check.addTest(AnswerFiles::answerFileBytes(corrected),
                      about(AnswerCheck::Source::TeacherCopy, QDateTime(QDate(2026, 11, 4), QTime(17, 30), Qt::LocalTime)));
        QList<Filed> sheets{sheetOf(QStringLiteral("Anna")), sheetOf(QStringLiteral("Anna"), Change::KeysToTicks),
                                  sheetOf(QStringLiteral("Dana"))};
        QCOMPARE(settle(check, sheets), (QList<Finding>{Finding::InOrder, Finding::KeyChanged, Finding::InOrder}));
        // Anna ticked Paris alone: by the corrected key Lyon is an error, 2 points of 3 in question 1.
        QCOMPARE(evaluateAnswers(sheets.at(0).sheet, QString(), designLadder(), German).score.points, 14);
        QCOMPARE(evaluateAnswers(sheets.at(1).sheet, QString(), designLadder(), German).score.points, 14);
        // Dana (the variant) ticked Paris alone as well: 15 of 16.
        QCOMPARE(evaluateAnswers(sheets.at(2).sheet, QString(), designLadder(), German).score.points, 15);
        QCOMPARE(check.notes(), QStringList{QStringLiteral("Aufgabe 1 („Hauptstadt von Frankreich?“): Lösung am 04.11.2026 um "
                                                           "17:30 Uhr korrigiert; die Klasse ist mit der korrigierten Lösung "
                                                           "bewertet.")});
    }

    // A test beside the answer files is written where pupils can write: it never lowers an honest
    // pupil's score and never mends a file, with or without the class.
    void besideTest_neverRescores()
    {
        // A beside test edited to Anna's rewritten key, and the teacher's copies.
        const QByteArray forgedTest = AnswerFiles::answerFileBytes(
            changed(VariantClass::answerGrid({QString(), false, {0b001, 0b00101, 0b0011, 0, 0}, {}}), Change::KeysToTicks));
        {
            AnswerCheck check;
            check.addTest(forgedTest, about(AnswerCheck::Source::Beside));
            addTests(check);
            QList<Filed> sheets{sheetOf(QStringLiteral("Anna"), Change::KeysToTicks)};
            QCOMPARE(settle(check, sheets), QList<Finding>{Finding::KeyChanged});
            QCOMPARE(evaluateAnswers(sheets.at(0).sheet, QString(), designLadder(), German).score.points, 15);
            QCOMPARE(check.testFindings().size(), 1);
            QCOMPARE(check.testFindings().at(0).finding, changedTestFileText());
        }
        {
            // The forged test and the forged file alone: nothing to trust, nothing mended.
            AnswerCheck check;
            check.addTest(forgedTest, about(AnswerCheck::Source::Beside));
            QList<Filed> sheets{sheetOf(QStringLiteral("Anna"), Change::KeysToTicks)};
            QCOMPARE(settle(check, sheets), QList<Finding>{Finding::NotChecked});
            QCOMPARE(evaluateAnswers(sheets.at(0).sheet, QString(), designLadder(), German).score.points, 17);
        }
        {
            // With the class: the forger is named, the honest keep their scores, the test is named too.
            AnswerCheck check;
            check.addTest(forgedTest, about(AnswerCheck::Source::Beside));
            QList<Filed> sheets{sheetOf(QStringLiteral("Anna"), Change::KeysToTicks), sheetOf(QStringLiteral("Ben")),
                                      sheetOf(QStringLiteral("Cem")), sheetOf(QStringLiteral("Dana"))};
            QCOMPARE(settle(check, sheets),
                     (QList<Finding>{Finding::DiffersFromClass, Finding::InOrder, Finding::InOrder, Finding::InOrder}));
            QCOMPARE(evaluateAnswers(sheets.at(1).sheet, QString(), designLadder(), German).score.points, 11);
            QCOMPARE(evaluateAnswers(sheets.at(2).sheet, QString(), designLadder(), German).score.points, 9);
            QCOMPARE(evaluateAnswers(sheets.at(3).sheet, QString(), designLadder(), German).score.points, 16);
            QCOMPARE(check.testFindings().size(), 1);
            QCOMPARE(check.testFindings().at(0).finding, findingText(Finding::DiffersFromClass));
        }
    }

    // A class of one test, and what the check is given: versions in the teacher's copies (by the
    // index of the right answer of question 2, oldest first), tests the teacher names, a test beside
    // the answer files. Each pupil's tick and the key the file carries for question 2.
    void mathClass_data()
    {
        QTest::addColumn<QList<int>>("copies");
        QTest::addColumn<QList<int>>("named");
        QTest::addColumn<int>("beside"); // -1: none
        QTest::addColumn<QList<Pupil>>("pupils");
        QTest::addColumn<QList<Finding>>("findings");
        QTest::addColumn<QList<int>>("points");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QStringList>("testFindings");
        const auto ok = Finding::InOrder;
        const QList<Pupil> forgedClass{{"Anna", 1, 1}, {"Ben", 1, 1}, {"Cem", 1, 1}, {"Max", 0, 0}};
        const QString elsewhere = QStringLiteral(
            "Aufgabe 2 („Wie viel ist 2 + 2?“): Die Testdatei „/Projekt/Mathe.test“ und die Antwortdateien tragen eine andere "
            "Lösung als deine Kopie auf diesem Computer. Der Test wurde wohl an einem anderen Computer geändert; bewertet ist mit "
            "der Lösung der Antwortdateien.");
        // Max answered "3" and rewrote the key to "3", in his file and in the test beside it.
        QTest::newRow("forged test beside, no copy")
            << QList<int>{} << QList<int>{} << 0 << forgedClass << QList<Finding>{ok, ok, ok, Finding::DiffersFromClass}
            << QList<int>{12, 12, 12, 12} << QStringList{} << QStringList{findingText(Finding::DiffersFromClass)};
        QTest::newRow("forged test beside, the teacher's copy")
            << QList<int>{1} << QList<int>{} << 0 << forgedClass << QList<Finding>{ok, ok, ok, Finding::KeyChanged}
            << QList<int>{12, 12, 12, 9} << QStringList{} << QStringList{changedTestFileText()};
        QTest::newRow("forged test beside, the test named")
            << QList<int>{} << QList<int>{1} << 0 << forgedClass << QList<Finding>{ok, ok, ok, Finding::KeyChanged}
            << QList<int>{12, 12, 12, 9} << QStringList{} << QStringList{findingText(Finding::DiffersFromClass)};
        // The class took "5" as the key; the teacher corrected it to "4" and saved again.
        QTest::newRow("key corrected on this computer")
            << QList<int>{2, 1} << QList<int>{} << -1 << QList<Pupil>{{"Anna", 1, 2}, {"Ben", 2, 2}, {"Cem", 1, 2}}
            << QList<Finding>{ok, ok, ok} << QList<int>{12, 9, 12}
            << QStringList{QStringLiteral("Aufgabe 2 („Wie viel ist 2 + 2?“): Lösung am 04.11.2026 um 09:00 Uhr korrigiert; "
                                          "die Klasse ist mit der korrigierten Lösung bewertet.")}
            << QStringList{};
        // Named, the version the class took keeps the key as taken.
        QTest::newRow("key as taken, that version named")
            << QList<int>{2, 1} << QList<int>{2} << -1 << QList<Pupil>{{"Anna", 1, 2}, {"Ben", 2, 2}}
            << QList<Finding>{ok, ok} << QList<int>{9, 12} << QStringList{} << QStringList{};
        // Corrected at home: this computer has the old copy; the test in the folder and the files the new key.
        QTest::newRow("corrected elsewhere, test in the folder")
            << QList<int>{2} << QList<int>{} << 1 << QList<Pupil>{{"Anna", 1, 1}, {"Ben", 2, 1}, {"Cem", 1, 1}}
            << QList<Finding>{ok, ok, ok} << QList<int>{12, 9, 12} << QStringList{elsewhere} << QStringList{};
        QTest::newRow("corrected elsewhere, the corrected test named")
            << QList<int>{2} << QList<int>{1} << 1 << QList<Pupil>{{"Anna", 1, 1}, {"Ben", 2, 1}, {"Cem", 1, 1}}
            << QList<Finding>{ok, ok, ok} << QList<int>{12, 9, 12} << QStringList{} << QStringList{};
        QTest::newRow("corrected elsewhere, no test in the folder")
            << QList<int>{2} << QList<int>{} << -1 << QList<Pupil>{{"Anna", 1, 1}, {"Ben", 2, 1}, {"Cem", 1, 1}}
            << QList<Finding>{ok, ok, ok} << QList<int>{12, 9, 12}
            << QStringList{QStringLiteral("Aufgabe 2 („Wie viel ist 2 + 2?“): Die Antwortdateien tragen übereinstimmend eine "
                                          "andere Lösung als deine Kopie auf diesem Computer. Der Test wurde wohl an einem "
                                          "anderen Computer geändert; bewertet ist mit der Lösung der Antwortdateien.")}
            << QStringList{};
        QTest::newRow("corrected elsewhere, and a forger")
            << QList<int>{2} << QList<int>{} << 1 << forgedClass << QList<Finding>{ok, ok, ok, Finding::DiffersFromClass}
            << QList<int>{12, 12, 12, 12} << QStringList{elsewhere} << QStringList{};
    }

    void mathClass()
    {
        QFETCH(QList<int>, copies);
        QFETCH(QList<int>, named);
        QFETCH(int, beside);
        QFETCH(QList<Pupil>, pupils);
        QFETCH(QList<Finding>, findings);
        QFETCH(QList<int>, points);
        QFETCH(QStringList, notes);
        QFETCH(QStringList, testFindings);
        AnswerCheck check;
        if (beside >= 0) {
            AnswerCheck::Test test = about(AnswerCheck::Source::Beside, savedOnDay(20), QStringLiteral("/Projekt/Mathe.test"));
            test.fileName = QStringLiteral("Mathe.test");
            check.addTest(AnswerFiles::answerFileBytes(mathe(beside, -1)), test);
        }
        for (int i = 0; i < copies.size(); ++i) {
            AnswerCheck::Test test = about(AnswerCheck::Source::TeacherCopy, savedOnDay(3 + i));
            test.fileName = QStringLiteral("Mathe.test");
            test.sha256 = QByteArray::number(i);
            check.addTest(AnswerFiles::answerFileBytes(mathe(copies.at(i), -1)), test);
        }
        for (const int key : named)
            check.addTest(AnswerFiles::answerFileBytes(mathe(key, -1)), about(AnswerCheck::Source::Named, savedOnDay(1)));
        QList<Filed> sheets;
        for (const Pupil &pupil : pupils)
            sheets << Filed(mathe(pupil.key2, pupil.tick2));
        QCOMPARE(settle(check, sheets), findings);
        QList<int> scored;
        for (const Filed &file : std::as_const(sheets))
            scored << evaluateAnswers(file.sheet, QString(), designLadder(), German).score.points;
        QCOMPARE(scored, points);
        QCOMPARE(check.notes(), notes);
        QStringList tests;
        for (const AnswerCheck::TestFinding &finding : check.testFindings())
            tests << finding.finding;
        QCOMPARE(tests, testFindings);
    }

    // Two questions that differ only in their picture and key are two questions; the variant holds
    // them in another order. Honest pupils of both orders keep every point, with the original alone
    // as the reference or with none.
    void twinsToldApartByTheirPicture_data()
    {
        QTest::addColumn<bool>("withCopy");
        QTest::newRow("the original's copy") << true;
        QTest::newRow("no test known") << false;
    }

    void twinsToldApartByTheirPicture()
    {
        QFETCH(bool, withCopy);
        const QList<int> honest{0b01, 0b10, 0b01};
        AnswerCheck check;
        if (withCopy)
            check.addTest(AnswerFiles::answerFileBytes(twins(false, false, {0, 0, 0})), about(AnswerCheck::Source::TeacherCopy));
        QList<Filed> sheets{Filed(twins(true, false, honest)), Filed(twins(false, false, honest)),
                                  Filed(twins(true, false, honest))};
        QCOMPARE(settle(check, sheets), QList<Finding>(3, Finding::InOrder));
        for (const Filed &file : std::as_const(sheets))
            QCOMPARE(evaluateAnswers(file.sheet, QString(), designLadder(), German).score.points, 6);
        QCOMPARE(check.notes(), QStringList());
    }

    // Truly alike questions are told apart only by their place, among files of one order: a rewritten
    // key is found in a file of the original's order, while the variant's files are neither named
    // nor mended by the original.
    void trulyAlikeQuestions_comparedOnlyInTheirOrder()
    {
        const QList<int> honest{0b01, 0b10, 0b01};
        AnswerCheck check;
        check.addTest(AnswerFiles::answerFileBytes(twins(false, true, {0, 0, 0})), about(AnswerCheck::Source::TeacherCopy));
        // Ticked "Hund" in both and set the second one's key to it.
        const Grid forged = twins(false, true, {0b01, 0b01, 0b01}, {0b01, 0b01, 0b01});
        QList<Filed> sheets{Filed(twins(false, true, honest)), Filed(forged),
                                  Filed(twins(true, true, honest))};
        QCOMPARE(settle(check, sheets), (QList<Finding>{Finding::InOrder, Finding::KeyChanged, Finding::InOrder}));
        QList<int> scored;
        for (const Filed &file : std::as_const(sheets))
            scored << evaluateAnswers(file.sheet, QString(), designLadder(), German).score.points;
        QCOMPARE(scored, (QList<int>{6, 4, 6}));
    }

    // A file read again for scoring that is no longer the file weighed keeps its cells.
    void fileChangedBetweenThePasses_isNotMendedBlindly()
    {
        AnswerCheck check;
        check.addTest(AnswerFiles::answerFileBytes(mathe(1, -1)), about(AnswerCheck::Source::TeacherCopy));
        check.addAnswerFile(AnswerFiles::answerFileBytes(mathe(0, 0)));
        check.settle();
        QCOMPARE(check.findings(), QList<Finding>{Finding::KeyChanged});
        Grid other = mathe(0, 0);
        other.setCell(TextColumn, blockRow(2), QStringLiteral("Aufgabe 2: Wie viel ist 2 + 3?"));
        Filed swapped(other);
        check.applyKey(0, swapped.bytes, swapped.sheet);
        QCOMPARE(evaluateAnswers(swapped.sheet, QString(), designLadder(), German).score.points, 12);
    }

    void findingTexts()
    {
        QCOMPARE(findingText(Finding::InOrder), QStringLiteral("in Ordnung"));
        QCOMPARE(findingText(Finding::KeyChanged), QStringLiteral("Lösung verändert"));
        QCOMPARE(findingText(Finding::NoTest), QStringLiteral("passt zu keinem Test"));
        QCOMPARE(findingText(Finding::DiffersFromClass), QStringLiteral("Lösung weicht von der Klasse ab"));
        QCOMPARE(findingText(Finding::NotChecked), QStringLiteral("nicht geprüft"));
        QCOMPARE(changedTestFileText(), QStringLiteral("Testdatei nach dem Speichern verändert"));
    }
};

QTEST_GUILESS_MAIN(TestAnswerCheck)
#include "tst_answer_check.moc"
