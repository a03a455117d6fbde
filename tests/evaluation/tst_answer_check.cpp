// The check of answer files against the teacher's tests: which file is marked, and how it is scored.
#include "AnswerCheck.h"
#include "AnswerFiles.h"
#include "Scoring.h"
#include "VariantClass.h"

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

AnswerSheet sheetOf(const QString &name, Change change = Change::None)
{
    return AnswerFiles::answerSheet(changed(VariantClass::answerGrid(pupil(name)), change));
}

// The test or its variant as the teacher program saved it: no ticks, no lines. A hand-made test
// leaves the key cell of "Lila" empty.
AnswerSheet savedTest(bool variant, bool handMade = false)
{
    Grid grid = VariantClass::answerGrid({QString(), variant, {0, 0, 0, 0, 0}, {}});
    if (handMade) {
        for (int row = 0; row < grid.storedRows(); ++row) {
            if (grid.cell(TextColumn, row) == QLatin1String("Lila"))
                grid.setCell(KeyColumn, row, QString());
        }
    }
    return AnswerFiles::answerSheet(grid);
}

void addTests(AnswerCheck &check, AnswerCheck::Trust trust = AnswerCheck::Trust::TeacherCopy, bool handMade = false)
{
    check.addReference(savedTest(false, handMade), trust);
    check.addReference(savedTest(true, handMade), trust);
}

GradeLadder designLadder()
{
    return *GradeLadder::fromKey(designGradeKey(), German, nullptr);
}

} // namespace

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
        addTests(check, AnswerCheck::Trust::TeacherCopy, handMade);
        AnswerSheet honest = sheetOf(QStringLiteral("Anna"));
        QCOMPARE(check.check(honest), Finding::InOrder);

        AnswerSheet sheet = sheetOf(name, Change(change));
        check.check(sheet);
        QCOMPARE(check.findings().size(), 2);
        QCOMPARE(check.findings().last(), finding);
        const FileResult result = evaluateAnswers(sheet, name, designLadder(), German);
        QCOMPARE(result.score.points, points);
        QCOMPARE(result.score.maximum, maximum);
        QVERIFY(!result.score.singleChoice);
    }

    // No test of the class is known: the files are compared with each other.
    void classFallback_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("changes");
        QTest::addColumn<QList<Finding>>("findings");
        const int none = int(Change::None);
        const int keys = int(Change::KeysToTicks);
        const auto ok = Finding::InOrder;
        QTest::newRow("honest class with its variant and the review's marks")
            << QStringList{"Ben", "Anna", "Cem", "Dana", "Emil"} << QList<int>{none, none, none, none, none}
            << QList<Finding>{ok, ok, ok, ok, ok};
        QTest::newRow("one key rewritten, the majority honest")
            << QStringList{"Ben", "Anna", "Cem", "Dana", "Emil"} << QList<int>{none, keys, none, none, none}
            << QList<Finding>{ok, Finding::DiffersFromClass, ok, ok, ok};
        QTest::newRow("two files, two keys: no majority")
            << QStringList{"Anna", "Cem"} << QList<int>{none, keys} << QList<Finding>{Finding::NotChecked, Finding::NotChecked};
        QTest::newRow("half of four: no majority")
            << QStringList{"Anna", "Cem", "Ben", "Emil"} << QList<int>{none, none, keys, keys}
            << QList<Finding>(4, Finding::NotChecked);
        QTest::newRow("class of one") << QStringList{"Anna"} << QList<int>{keys} << QList<Finding>{Finding::NotChecked};
        QTest::newRow("a changed text makes a test of its own")
            << QStringList{"Anna", "Cem", "Dana"} << QList<int>{none, int(Change::QuestionText), none}
            << QList<Finding>{ok, Finding::NotChecked, ok};
    }

    void classFallback()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, changes);
        QFETCH(QList<Finding>, findings);
        AnswerCheck check;
        // A test of another class: no file here matches it.
        Grid other = AnswerFiles::answerGrid({AnswerFiles::question(0b011, 0)});
        check.addReference(AnswerFiles::answerSheet(other), AnswerCheck::Trust::TeacherCopy);
        for (int i = 0; i < names.size(); ++i) {
            AnswerSheet sheet = sheetOf(names.at(i), Change(changes.at(i)));
            QCOMPARE(check.check(sheet), Finding::NotChecked);
            // Nothing is mended by the class: the file scores as it says.
            QCOMPARE(evaluateAnswers(sheet, names.at(i), designLadder(), German).score.points,
                     evaluateAnswers(AnswerFiles::answerSheet(changed(VariantClass::answerGrid(pupil(names.at(i))), Change(changes.at(i)))),
                                     names.at(i), designLadder(), German)
                         .score.points);
        }
        QCOMPARE(check.findings(), findings);
    }

    // The teacher corrected the key after the lesson and saved again: a file with the key of the
    // version the class took is in order; a rewritten one is scored by the newest version.
    void olderVersionOfTheTest_isTheTeachersToo()
    {
        Grid corrected = VariantClass::answerGrid({QString(), false, {0, 0, 0, 0, 0}, {}});
        corrected.setCell(KeyColumn, blockRow(1) + 2, trueWord()); // "Lyon" right as well
        AnswerCheck check;
        check.addReference(AnswerFiles::answerSheet(corrected), AnswerCheck::Trust::TeacherCopy); // newest first
        addTests(check);
        AnswerSheet anna = sheetOf(QStringLiteral("Anna"));
        QCOMPARE(check.check(anna), Finding::InOrder);
        QCOMPARE(evaluateAnswers(anna, QString(), designLadder(), German).score.points, 15);
        AnswerSheet rewritten = sheetOf(QStringLiteral("Anna"), Change::KeysToTicks);
        QCOMPARE(check.check(rewritten), Finding::KeyChanged);
        // Anna ticked Paris alone: by the newest key Lyon is an error, 2 points of 3 in question 1.
        QCOMPARE(evaluateAnswers(rewritten, QString(), designLadder(), German).score.points, 14);
    }

    // A test beside the answer files that a pupil edited to the file's key does not vouch for it
    // when the teacher's copy matches; it serves only where no copy does.
    void teachersCopy_goesBeforeOtherTests()
    {
        AnswerCheck check;
        check.addReference(AnswerFiles::answerSheet(changed(VariantClass::answerGrid({QString(), false, {0b001, 0b00101, 0b0011, 0, 0}, {}}),
                                                            Change::KeysToTicks)),
                           AnswerCheck::Trust::Other);
        addTests(check);
        AnswerSheet rewritten = sheetOf(QStringLiteral("Anna"), Change::KeysToTicks);
        QCOMPARE(check.check(rewritten), Finding::KeyChanged);

        AnswerCheck besideOnly;
        addTests(besideOnly, AnswerCheck::Trust::Other);
        AnswerSheet again = sheetOf(QStringLiteral("Anna"), Change::KeysToTicks);
        QCOMPARE(besideOnly.check(again), Finding::KeyChanged);
        QCOMPARE(evaluateAnswers(again, QString(), designLadder(), German).score.points, 15);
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
