// Scoring, percentages, the grade key presets and ladder, the evaluation folder and both HTML pages.
#include "evaluation/AnswerFileHead.h"
#include "tests/evaluation/AnswerFiles.h"
#include "format/Cp1252.h"
#include "evaluation/EvaluationFolder.h"
#include "evaluation/EvaluationHtml.h"
#include "evaluation/GradeKey.h"
#include "evaluation/Scoring.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Evaluation;
using AnswerFiles::answerGrid;
using AnswerFiles::question;

namespace {

const QLocale German(QLocale::German, QLocale::Germany);
const QLocale English(QLocale::English, QLocale::UnitedStates);

GradeKey keyOf(GradePreset preset)
{
    GradeKey key = designGradeKey();
    applyPreset(key, preset);
    return key;
}

GradeLadder ladderOf(const GradeKey &key)
{
    QString error;
    const std::optional<GradeLadder> ladder = GradeLadder::fromKey(key, German, &error);
    if (!ladder)
        qFatal("%s", qPrintable(error));
    return *ladder;
}

QStringList goldenLines(const QString &name)
{
    const QByteArray bytes = AnswerFiles::readAll(QStringLiteral(ANKRIX_TEST_DATA "/evaluation/") + name);
    if (bytes.isEmpty())
        qFatal("golden file %s missing", qPrintable(name));
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast(); // every line ends with CR LF, the last one too
    return lines;
}

QStringList linesOf(const QByteArray &page)
{
    QStringList lines = QString::fromLatin1(page).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// Compares line by line so a failure names the first line that differs.
void compareLines(const QStringList &actual, const QStringList &expected)
{
    for (int i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        if (actual.at(i) != expected.at(i))
            QFAIL(qPrintable(QStringLiteral("line %1 differs:\n actual:   %2\n expected: %3").arg(i + 1).arg(actual.at(i), expected.at(i))));
    }
    QCOMPARE(actual.size(), expected.size());
}

} // namespace

class TestEvaluationCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Messages that give sizes use the locale's decimal separator.
        QLocale::setDefault(German);
    }

    // --- scoring ---
    void scoreQuestion_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("fullyRight");
        // Two right answers (1 and 2) and three wrong ones.
        QTest::newRow("exactly the two right answers") << 0b00011 << 0b00011 << 5 << 5 << 5 << true;
        QTest::newRow("one right and one wrong") << 0b00011 << 0b00101 << 5 << 3 << 5 << false;
        QTest::newRow("no tick") << 0b00011 << 0 << 5 << 3 << 5 << false;
        QTest::newRow("all five") << 0b00011 << 0b11111 << 5 << 0 << 5 << false;
        QTest::newRow("the three wrong ones, never negative") << 0b00011 << 0b11100 << 5 << 0 << 5 << false;
        QTest::newRow("three answer texts") << 0b011 << 0b011 << 3 << 3 << 3 << true;
        QTest::newRow("three answer texts, one error") << 0b011 << 0b001 << 3 << 2 << 3 << false;
        QTest::newRow("as many errors as right rows") << 0b0011 << 0b1100 << 4 << 0 << 4 << false;
    }

    void scoreQuestion()
    {
        QFETCH(int, keys);
        QFETCH(int, ticks);
        QFETCH(int, answers);
        QFETCH(int, points);
        QFETCH(int, maximum);
        QFETCH(bool, fullyRight);
        const Score score = scoreAnswers(answerGrid({question(keys, ticks, answers)}), 1201);
        QCOMPARE(score.questions, 1);
        QCOMPARE(score.points, points);
        QCOMPARE(score.maximum, maximum);
        QCOMPARE(score.fullyRight, fullyRight ? 1 : 0);
    }

    void score_nineOfFifteen_isSixtyPercent()
    {
        const Grid grid = answerGrid({question(0b00011, 0), question(0b10100, 0), question(0b01001, 0)});
        const FileResult result = evaluateAnswers(grid, 1201, QStringLiteral("Ben"), ladderOf(designGradeKey()), German);
        QCOMPARE(result.score.points, 9);
        QCOMPARE(result.score.maximum, 15);
        QCOMPARE(result.resultText, QStringLiteral("9 von 15 Pkt.  => 60,00%"));
        QCOMPARE(result.grade, QStringLiteral("  Ü 5"));
    }

    void score_countedRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("points");
        QTest::newRow("one blank does not count") << QStringLiteral(" ") << QStringLiteral("wahr") << QStringLiteral("falsch") << 0 << 0;
        QTest::newRow("two blanks count") << QStringLiteral("  ") << QStringLiteral("wahr") << QStringLiteral("falsch") << 1 << 0;
        QTest::newRow("empty choice cell does not count") << QStringLiteral("A") << QString() << QStringLiteral("wahr") << 0 << 0;
        QTest::newRow("empty key cell does not count") << QStringLiteral("A") << QStringLiteral("wahr") << QString() << 0 << 0;
        QTest::newRow("typed line, unmarked, is right") << QStringLiteral("Paris") << QStringLiteral("falsch") << QStringLiteral("falsch") << 1 << 1;
        QTest::newRow("line marked right") << QStringLiteral("Paris") << QStringLiteral("wahr") << QStringLiteral("wahr") << 1 << 1;
        QTest::newRow("line marked wrong") << QStringLiteral("Lyon") << QStringLiteral("wahr") << QStringLiteral("falsch") << 1 << 0;
        QTest::newRow("comparison is case-sensitive") << QStringLiteral("A") << QStringLiteral("Wahr") << QStringLiteral("wahr") << 1 << 0;
    }

    void score_countedRows()
    {
        QFETCH(QString, text);
        QFETCH(QString, choice);
        QFETCH(QString, key);
        QFETCH(int, maximum);
        QFETCH(int, points);
        Grid grid = answerGrid({AnswerFiles::Question{QStringLiteral("Frage"), {}}});
        grid.setCell(1, 2, text);
        grid.setCell(2, 2, choice);
        grid.setCell(3, 2, key);
        const Score score = scoreAnswers(grid, 1201);
        QCOMPARE(score.maximum, maximum);
        QCOMPARE(score.points, points);
    }

    void score_singleChoice_pointPerFullyRightQuestion()
    {
        const QList<AnswerFiles::Question> questions = {question(0b00010, 0b00010), question(0b00001, 0b00010),
                                                        question(0b00100, 0b00100)};
        const Score single = scoreAnswers(answerGrid(questions, true), 1201);
        QVERIFY(single.singleChoice);
        QCOMPARE(single.points, 2);
        QCOMPARE(single.maximum, 3);
        QCOMPARE(resultText(single, Evaluation::percentage(single.points, single.maximum), German),
                 QStringLiteral("2 von 3 Aufgaben => 66,67%"));
        // The same answers without the marker are scored row by row.
        const Score multiple = scoreAnswers(answerGrid(questions, false), 1201);
        QVERIFY(!multiple.singleChoice);
        QCOMPARE(multiple.points, 13);
        QCOMPARE(multiple.maximum, 15);
    }

    void score_withoutEndMarkerOrMaximum_isZeroPercentAndLowestGrade_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<int>("rowLimit");
        QTest::addColumn<QString>("text");
        Grid empty;
        QTest::newRow("empty grid") << empty << 1201 << QStringLiteral("0 von 0 Pkt.  => 0,00%");
        Grid noMarker = answerGrid({question(1, 1)});
        noMarker.setCell(1, 7, QString());
        QTest::newRow("no end marker") << noMarker << 1201 << QStringLiteral("0 von 0 Pkt.  => 0,00%");
        QTest::newRow("end marker beyond the file's rows") << answerGrid({question(1, 1)}) << 7
                                                            << QStringLiteral("0 von 0 Pkt.  => 0,00%");
        QTest::newRow("no question in single choice") << answerGrid({}, true) << 1201
                                                      << QStringLiteral("0 von 0 Aufgaben => 0,00%");
        QTest::newRow("questions without answer texts") << answerGrid({question(0, 0, 0)}) << 1201
                                                        << QStringLiteral("0 von 0 Pkt.  => 0,00%");
    }

    void score_withoutEndMarkerOrMaximum_isZeroPercentAndLowestGrade()
    {
        QFETCH(Grid, grid);
        QFETCH(int, rowLimit);
        QFETCH(QString, text);
        const FileResult result = evaluateAnswers(grid, rowLimit, QStringLiteral("X"), ladderOf(designGradeKey()), German);
        QCOMPARE(result.resultText, text);
        QCOMPARE(result.percent, Fixed4(0));
        QCOMPARE(result.grade, QStringLiteral(" Ü 8"));
        QCOMPARE(ladderOf(keyOf(GradePreset::SekII)).grade(result.percent), QStringLiteral("0 Pkt."));
    }

    void percentage_andTwoPlaces_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<qint64>("fixed");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        QTest::newRow("17 of 20") << 17 << 20 << qint64(850000) << QStringLiteral("85,00") << QStringLiteral("85.00");
        QTest::newRow("one third") << 1 << 3 << qint64(333333) << QStringLiteral("33,33") << QStringLiteral("33.33");
        QTest::newRow("two thirds") << 2 << 3 << qint64(666667) << QStringLiteral("66,67") << QStringLiteral("66.67");
        QTest::newRow("7 of 13") << 7 << 13 << qint64(538462) << QStringLiteral("53,85") << QStringLiteral("53.85");
        QTest::newRow("tie to even, down") << 1 << 3200 << qint64(312) << QStringLiteral("0,03") << QStringLiteral("0.03");
        QTest::newRow("tie to even, up") << 3 << 3200 << qint64(938) << QStringLiteral("0,09") << QStringLiteral("0.09");
        QTest::newRow("all") << 20 << 20 << qint64(1000000) << QStringLiteral("100,00") << QStringLiteral("100.00");
        QTest::newRow("half a hundredth rounds up") << 1 << 8 << qint64(125000) << QStringLiteral("12,50") << QStringLiteral("12.50");
    }

    void percentage_andTwoPlaces()
    {
        QFETCH(int, points);
        QFETCH(int, maximum);
        QFETCH(qint64, fixed);
        QFETCH(QString, german);
        QFETCH(QString, english);
        QCOMPARE(Evaluation::percentage(points, maximum), fixed);
        QCOMPARE(formatPercent(fixed, German), german);
        QCOMPARE(formatPercent(fixed, English), english);
        QCOMPARE(formatPercent(850050, German), QStringLiteral("85,01"));
    }

    // --- grade key ---
    void presets_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("thresholds");
        const auto row = [](const char *name, GradePreset preset, const char16_t *names, const char16_t *thresholds) {
            QTest::newRow(name) << static_cast<int>(preset) << QString::fromUtf16(names) << QString::fromUtf16(thresholds);
        };
        row("Ü 8", GradePreset::Ue8, u" Ü 1| Ü 2| Ü 3| Ü 4| Ü 5| Ü 6| Ü 7| Ü 8", u"95|84|73|62|51|34|17| 0");
        row("1 bis 6", GradePreset::OneToSix, u"   1|   2|   3|   4|   5|   6||", u"85|70|55|40|19| 0||");
        row("Förderschule", GradePreset::Foerderschule, u"Fö 1|Fö 2|Fö 3|Fö 4|Fö 5|Fö 6||", u"90|70|55|40|20| 0||");
        row("ESA", GradePreset::Esa, u" Ü 3| Ü 4| Ü 5| Ü 6| Ü 7| Ü 8||", u"93|84|67|50|34| 0||");
        row("MSA", GradePreset::Msa, u" Ü 2| Ü 3| Ü 4| Ü 5| Ü 6| Ü 7||", u"93|84|67|50|34| 0||");
        row("AHR", GradePreset::Ahr, u" Ü 1| Ü 2| Ü 3| Ü 4| Ü 5| Ü 6||", u"93|84|67|50|34| 0||");
        row("Ü 1 - Ü 7", GradePreset::Ue1To7, u" Ü 1| Ü 2| Ü 3| Ü 4| Ü 5| Ü 6| Ü 7|", u"95|84|73|62|51|26| 0|");
        row("Ü 2 - Ü 8", GradePreset::Ue2To8, u" Ü 2| Ü 3| Ü 4| Ü 5| Ü 6| Ü 7| Ü 8|", u"95|84|73|62|51|26| 0|");
        row("Sek. II", GradePreset::SekII, u"15 Pkt.|14 Pkt.|13 Pkt.|12 Pkt.|11 Pkt.|10 Pkt.|9 Pkt.|8 Pkt.",
            u"95|90|85|80|75|70|65|60");
    }

    void presets()
    {
        QFETCH(int, preset);
        QFETCH(QString, names);
        QFETCH(QString, thresholds);
        const QStringList texts = presetTexts(static_cast<GradePreset>(preset));
        QCOMPARE(texts.size(), 16);
        QCOMPARE(texts.mid(0, 8).join(QLatin1Char('|')), names);
        QCOMPARE(texts.mid(8, 8).join(QLatin1Char('|')), thresholds);
        // The points panel keeps what it held.
        GradeKey key = designGradeKey();
        key.thresholds[11] = QStringLiteral("41");
        applyPreset(key, static_cast<GradePreset>(preset));
        QCOMPARE(key.thresholds[11], QStringLiteral("41"));
        QCOMPARE(key.names[14], QStringLiteral("1 Pkt."));
        QCOMPARE(key.thresholds[14], QStringLiteral("19"));
    }

    void designKey_hasUnevenBlanks()
    {
        const GradeKey key = designGradeKey();
        const QStringList names(key.names.begin(), key.names.end());
        QCOMPARE(names.join(QLatin1Char('|')),
                 QStringLiteral("  Ü  1| Ü  2| Ü  3| Ü  4|  Ü 5|  Ü 6| Ü 7| Ü 8| 7 Pkt.| 6 Pkt.|5 Pkt.|4 Pkt.| 3 Pkt.|2 Pkt.|1 Pkt."));
        const QStringList thresholds(key.thresholds.begin(), key.thresholds.end());
        QCOMPARE(thresholds.join(QLatin1Char('|')), QStringLiteral("95|84|73|62|51|34|17| 0|55|50|45|40|35|30|19"));
        QVERIFY(!key.sekII);
    }

    void gradeLadder_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<QString>("grade");
        const auto row = [](const char *name, GradePreset preset, double percent, const char16_t *grade) {
            QTest::newRow(name) << static_cast<int>(preset) << qint64(qRound64(percent * 10000)) << QString::fromUtf16(grade);
        };
        row("Ü 8 at 100", GradePreset::Ue8, 100, u" Ü 1");
        row("Ü 8 at 95", GradePreset::Ue8, 95, u" Ü 1");
        row("Ü 8 just below 95", GradePreset::Ue8, 94.9999, u" Ü 2");
        row("Ü 8 at 84", GradePreset::Ue8, 84, u" Ü 2");
        row("Ü 8 at 51", GradePreset::Ue8, 51, u" Ü 5");
        row("Ü 8 at 17", GradePreset::Ue8, 17, u" Ü 7");
        row("Ü 8 just below 17", GradePreset::Ue8, 16.9999, u" Ü 8");
        row("Ü 8 at 0", GradePreset::Ue8, 0, u" Ü 8");
        row("1 bis 6 at 19", GradePreset::OneToSix, 19, u"   5");
        row("1 bis 6 just below 19", GradePreset::OneToSix, 18.9999, u"   6");
        row("1 bis 6 at 0", GradePreset::OneToSix, 0, u"   6");
        row("Förderschule at 20", GradePreset::Foerderschule, 20, u"Fö 5");
        row("Förderschule at 19", GradePreset::Foerderschule, 19, u"Fö 6");
        row("ESA at 93", GradePreset::Esa, 93, u" Ü 3");
        row("MSA at 50", GradePreset::Msa, 50, u" Ü 5");
        row("AHR at 49.9999", GradePreset::Ahr, 49.9999, u" Ü 5");
        row("Ü 1 - Ü 7 at 26", GradePreset::Ue1To7, 26, u" Ü 6");
        row("Ü 1 - Ü 7 at 0", GradePreset::Ue1To7, 0, u" Ü 7");
        row("Ü 2 - Ü 8 at 25", GradePreset::Ue2To8, 25, u" Ü 8");
        row("Sek. II at 95", GradePreset::SekII, 95, u"15 Pkt.");
        row("Sek. II at 60", GradePreset::SekII, 60, u"8 Pkt.");
        row("Sek. II just below 60", GradePreset::SekII, 59.9999, u" 7 Pkt.");
        row("Sek. II at 45", GradePreset::SekII, 45, u"5 Pkt.");
        row("Sek. II at 19", GradePreset::SekII, 19, u"1 Pkt.");
        row("Sek. II just below 19", GradePreset::SekII, 18.9999, u"0 Pkt.");
        row("Sek. II at 0", GradePreset::SekII, 0, u"0 Pkt.");
    }

    void gradeLadder()
    {
        QFETCH(int, preset);
        QFETCH(qint64, percent);
        QFETCH(QString, grade);
        QCOMPARE(ladderOf(keyOf(static_cast<GradePreset>(preset))).grade(percent), grade);
    }

    void parseThreshold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("german");
        QTest::addColumn<qint64>("value"); // -1: not a number
        QTest::newRow("blank and zero") << QStringLiteral(" 0") << true << qint64(0);
        QTest::newRow("blanks around") << QStringLiteral(" 7 ") << true << qint64(70000);
        QTest::newRow("German decimal comma") << QStringLiteral("50,5") << true << qint64(505000);
        QTest::newRow("point under German") << QStringLiteral("50.5") << true << qint64(-1);
        QTest::newRow("English decimal point") << QStringLiteral("50.5") << false << qint64(505000);
        QTest::newRow("comma under English") << QStringLiteral("50,5") << false << qint64(-1);
        QTest::newRow("four places") << QStringLiteral("12,3456") << true << qint64(123456);
        QTest::newRow("fifth place, tie to even") << QStringLiteral("12,34565") << true << qint64(123456);
        QTest::newRow("fifth place, tie to even up") << QStringLiteral("12,34575") << true << qint64(123458);
        QTest::newRow("fifth place above half") << QStringLiteral("12,345651") << true << qint64(123457);
        QTest::newRow("negative") << QStringLiteral("-5") << true << qint64(-50000);
        QTest::newRow("empty") << QString() << true << qint64(-1);
        QTest::newRow("letters") << QStringLiteral("abc") << true << qint64(-1);
        QTest::newRow("number with letters") << QStringLiteral("5x") << true << qint64(-1);
        QTest::newRow("exponent") << QStringLiteral("1e2") << true << qint64(-1);
        QTest::newRow("huge") << QStringLiteral("123456789012345") << true << qint64(-1);
    }

    void parseThreshold()
    {
        QFETCH(QString, text);
        QFETCH(bool, german);
        QFETCH(qint64, value);
        const std::optional<Fixed4> parsed = Evaluation::parseThreshold(text, german ? German : English);
        if (value == -1 && text != QStringLiteral("-5"))
            QVERIFY(!parsed);
        else
            QCOMPARE(parsed.value_or(-999), value);
    }

    void gradeLadder_refusesKeysThatAreNotNumbers_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // part of the message; empty when the key is accepted
        QTest::newRow("letters in field 3") << int(GradePreset::Ue8) << 3 << QStringLiteral("abc")
                                            << QStringLiteral("Prozentwert 3 (Note „Ü 3“) keine Zahl, sondern „abc“");
        QTest::newRow("field 2 empty") << int(GradePreset::Ue8) << 2 << QString()
                                       << QStringLiteral("Feld Prozentwert 2 (Note „Ü 2“) leer");
        QTest::newRow("field 7 wrong while used") << int(GradePreset::Ue8) << 7 << QStringLiteral("1,2,3")
                                                  << QStringLiteral("Prozentwert 7");
        QTest::newRow("field 8 is never compared") << int(GradePreset::Ue8) << 8 << QStringLiteral("x") << QString();
        QTest::newRow("field 7 empty means six grades") << int(GradePreset::OneToSix) << 7 << QString() << QString();
        QTest::newRow("points panel unused outside Sek. II") << int(GradePreset::Ue8) << 12 << QStringLiteral("x") << QString();
        QTest::newRow("points panel used in Sek. II") << int(GradePreset::SekII) << 12 << QStringLiteral("x")
                                                      << QStringLiteral("Prozentwert 12 (Note „4 Pkt.“)");
    }

    void gradeLadder_refusesKeysThatAreNotNumbers()
    {
        QFETCH(int, preset);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        GradeKey key = keyOf(static_cast<GradePreset>(preset));
        key.thresholds[row - 1] = text;
        QString error;
        const bool accepted = GradeLadder::fromKey(key, German, &error).has_value();
        QCOMPARE(accepted, expected.isEmpty());
        if (!accepted) {
            QVERIFY2(error.contains(expected), qPrintable(error));
            QVERIFY(error.contains(QStringLiteral("keine Datei verschoben")));
        }
    }

    // --- evaluation folder ---
    void folderSafeDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("safe");
        QTest::newRow("German") << QStringLiteral("13.12.26") << QStringLiteral("13.12.26");
        QTest::newRow("slashes") << QStringLiteral("12/13/26") << QStringLiteral("12-13-26");
        QTest::newRow("backslash and colon") << QStringLiteral("13\\12:26") << QStringLiteral("13-12-26");
    }

    void folderSafeDate()
    {
        QFETCH(QString, date);
        QFETCH(QString, safe);
        QCOMPARE(Evaluation::folderSafeDate(date), safe);
        QCOMPARE(evaluationFolderName(2, date), QStringLiteral("Auswertung 2 vom ") + safe);
    }

    void chooseEvaluationFolder_firstFreeNumber_neverAnEarlierOne()
    {
        QTemporaryDir dir;
        const QString date = shortDate(QDate(2026, 12, 13), German);
        QCOMPARE(date, QStringLiteral("13.12.26"));
        for (int existing = 0; existing <= 6; ++existing) {
            const QString chosen = chooseEvaluationFolder(dir.path(), date);
            QCOMPARE(QFileInfo(chosen).fileName(), evaluationFolderName(existing + 1, date));
            QDir().mkdir(chosen);
        }
        // A gap left by a removed folder is filled first.
        QDir().rmdir(dir.filePath(evaluationFolderName(3, date)));
        QCOMPARE(QFileInfo(chooseEvaluationFolder(dir.path(), date)).fileName(), evaluationFolderName(3, date));
        // A date with slashes stays one folder beside the answer files.
        const QString english = chooseEvaluationFolder(dir.path(), shortDate(QDate(2026, 12, 13), English));
        QCOMPARE(QFileInfo(english).absolutePath(), QDir(dir.path()).absolutePath());
        QCOMPARE(QFileInfo(english).fileName(), QStringLiteral("Auswertung 1 vom 12-13-26"));
    }

    // --- pages ---
    void escapeHtml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain text stays") << QStringLiteral("  Müller, Jörg-Ö 1") << QStringLiteral("  Müller, Jörg-Ö 1");
        QTest::newRow("markup") << QStringLiteral("<script>alert(1)</script>") << QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;");
        QTest::newRow("ampersand and quote") << QStringLiteral("A & \"B\"") << QStringLiteral("A &amp; &quot;B&quot;");
        QTest::newRow("outside Windows-1252") << QStringLiteral("→ 𝄞") << QStringLiteral("&#8594; &#119070;");
        QTest::newRow("control characters") << QStringLiteral("A\u0001B\nC\tD\u007F\u0081")
                                            << QStringLiteral("AB C\tD");
    }

    void escapeHtml()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(Evaluation::escapeHtml(text), escaped);
    }

    void resultList_data()
    {
        QTest::addColumn<int>("preset"); // -1: the design key
        QTest::addColumn<QList<ResultRow>>("rows");
        QTest::addColumn<QString>("golden");
        const QList<ResultRow> two = {{QStringLiteral("Anna"), QStringLiteral("17 von 20 Pkt.  => 85,00%"), QStringLiteral("   1")},
                                      {QStringLiteral("Ben & <Co>"), QStringLiteral("9 von 15 Pkt.  => 60,00%"), QStringLiteral("   3")}};
        QTest::newRow("six grades") << int(GradePreset::OneToSix) << two << QStringLiteral("resultlist_six_grades.html");
        QTest::newRow("seven grades") << int(GradePreset::Ue1To7)
                                      << QList<ResultRow>{{QStringLiteral("Cem"), QStringLiteral("3 von 4 Aufgaben => 75,00%"), QStringLiteral(" Ü 3")}}
                                      << QStringLiteral("resultlist_seven_grades.html");
        QTest::newRow("Sek. II") << int(GradePreset::SekII)
                                 << QList<ResultRow>{{QStringLiteral("Dana"), QStringLiteral("12 von 20 Pkt.  => 60,00%"), QStringLiteral("8 Pkt.")}}
                                 << QStringLiteral("resultlist_sek2.html");
        QTest::newRow("eight grades, design names") << -1 << two << QStringLiteral("resultlist_eight_grades.html");
        QTest::newRow("no file evaluated") << -1 << QList<ResultRow>() << QStringLiteral("resultlist_empty.html");
    }

    void resultList()
    {
        QFETCH(int, preset);
        QFETCH(QList<ResultRow>, rows);
        QFETCH(QString, golden);
        const GradeKey key = preset < 0 ? designGradeKey() : keyOf(static_cast<GradePreset>(preset));
        const QByteArray bytes = resultListBytes(rows, key, shortDate(QDate(2026, 12, 13), German));
        compareLines(linesOf(bytes), goldenLines(golden));
        QCOMPARE(bytes, AnswerFiles::readAll(QStringLiteral(ANKRIX_TEST_DATA "/evaluation/") + golden));
    }

    void pages_decimalSeparatorOutsideTheCodePage_becomesTheSameReference()
    {
        // Arabic and Persian locales write "٫" (U+066B), which Windows-1252 cannot hold.
        const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
        const Grid grid = answerGrid({question(0b00011, 0b00011), question(0b10100, 0)});
        const AnswerSheet sheet = AnswerFiles::answerSheet(grid);
        const FileResult result = evaluateAnswers(sheet, QStringLiteral("Anna"), ladderOf(designGradeKey()), arabic);
        QCOMPARE(result.resultText, QStringLiteral("8 von 10 Pkt.  => 80") + QChar(0x066B) + QStringLiteral("00%"));
        const QByteArray list = resultListBytes({resultRowOf(result)}, designGradeKey(), QStringLiteral("13.12.26"));
        QVERIFY2(list.contains("\">8 von 10 Pkt.  => 80&#1643;00%</font>"), list.constData());
        const QByteArray page = feedbackPageBytes(sheet, result);
        QVERIFY(page.contains("<b> Anna hat 8 von 10 Punkten ==> 80&#1643;00%.</b>"));
        QVERIFY(!list.contains('?'));
    }

    void feedbackPage_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("golden");
        const auto answer = [](const char *text, bool tick, bool key) {
            return AnswerFiles::AnswerRow{QString::fromUtf8(text), tick, key};
        };
        const Grid multiple = answerGrid(
            {{QStringLiteral("Welche Zahlen sind gerade?"),
              {answer("2", true, true), answer("4", false, true), answer("5", true, false), answer("x < y & \"z\"", false, false),
               answer("7", false, false)}},
             {QStringLiteral("Hauptstadt von Frankreich?"), {answer("Paris", true, true), answer("Lyon", false, false), answer("Nizza", false, false)}}});
        QTest::newRow("multiple choice with bold rows") << multiple << QStringLiteral("Anna") << QStringLiteral("feedback_multiple.html");
        const Grid single = answerGrid({{QStringLiteral("Eins?"), {answer("ja", true, true), answer("nein", false, false)}},
                                        {QStringLiteral("Zwei?"), {answer("ja", false, true), answer("nein", true, false)}}},
                                       true);
        QTest::newRow("single choice") << single << QStringLiteral("Ben") << QStringLiteral("feedback_single.html");
    }

    void feedbackPage()
    {
        QFETCH(Grid, grid);
        QFETCH(QString, name);
        QFETCH(QString, golden);
        const AnswerSheet sheet = AnswerFiles::answerSheet(grid);
        const FileResult result = evaluateAnswers(sheet, name, ladderOf(designGradeKey()), German);
        const QByteArray page = feedbackPageBytes(sheet, result);
        compareLines(linesOf(page), goldenLines(golden));
        QCOMPARE(page, AnswerFiles::readAll(QStringLiteral(ANKRIX_TEST_DATA "/evaluation/") + golden));
    }

    // Control characters in an answer file's cells and in a name reach the pages as every page has
    // them: a line break as a blank, a tab as it is, the others not at all.
    void pages_controlCharacters_leftOutOrBlank()
    {
        const Grid grid = answerGrid({{QStringLiteral("Frage\u0001eins\nzwei\tdrei"),
                                       {AnswerFiles::AnswerRow{QStringLiteral("A\u001BB\u0081"), true, true},
                                        AnswerFiles::AnswerRow{QStringLiteral("\u0002"), true, false}}}});
        const AnswerSheet sheet = AnswerFiles::answerSheet(grid);
        const FileResult result = evaluateAnswers(sheet, QStringLiteral("An\u0007na\nB."), ladderOf(designGradeKey()), German);
        const QByteArray page = feedbackPageBytes(sheet, result);
        QVERIFY2(page.contains(" face=\"MS Sans Serif\">Aufgabe 1: Frageeins zwei\tdrei</font>"), page.constData());
        QVERIFY(page.contains(" face=\"MS Sans Serif\">AB</font>"));
        QVERIFY(page.contains(" face=\"MS Sans Serif\"><b> </b></font>")); // the answer of a control character alone
        QVERIFY(page.contains("<b> Anna B. hat "));
        const QByteArray list = resultListBytes({resultRowOf(result)}, designGradeKey(), QStringLiteral("13.12.26"));
        QVERIFY(list.contains(" face=\"MS Sans Serif\">Anna B.</font>"));
        for (const QByteArray &bytes : {page, list}) {
            for (const char c : bytes) {
                const auto byte = static_cast<unsigned char>(c);
                QVERIFY2(!AnswerSheet::isControlByte(byte) || byte == '\t' || byte == '\r' || byte == '\n', qPrintable(QString::number(byte)));
            }
            QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        }
    }

    void feedbackPage_rowsEndAtTheLastFilledRowBelow1200()
    {
        using AnswerFiles::answerSheet;
        Grid grid = answerGrid({question(1, 1)});
        QCOMPARE(feedbackLastRow(answerSheet(grid)), 7);
        // Ticks on the end page reach the page; cells at row 1200 and beyond do not.
        grid.setCell(2, 9, QStringLiteral("wahr"));
        QCOMPARE(feedbackLastRow(answerSheet(grid)), 9);
        grid.setCell(1, 1200, QStringLiteral("unten"));
        QCOMPARE(feedbackLastRow(answerSheet(grid)), 9);
        QCOMPARE(feedbackLastRow(answerSheet(Grid())), 0);
    }

    // --- pages of odd answer files, as the evaluation wrote them before it read files straight ---
    void answerFiles_pagesAsBefore_data()
    {
        QTest::addColumn<QString>("name");
        const QDir answers(QStringLiteral(ANKRIX_TEST_DATA "/evaluation/answers"));
        const QStringList files = answers.entryList({QStringLiteral("*.done")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 10);
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << QFileInfo(file).completeBaseName();
    }

    void answerFiles_pagesAsBefore()
    {
        QFETCH(QString, name);
        const QString folder = QStringLiteral(ANKRIX_TEST_DATA "/evaluation/answers/");
        AnswerSheet sheet;
        sheet.parse(AnswerFiles::readAll(folder + name + ".done")); // an unreadable file gives the empty sheet
        const FileResult result = evaluateAnswers(sheet, name, ladderOf(designGradeKey()), German);
        const QByteArray page = feedbackPageBytes(sheet, result);
        const QByteArray golden = AnswerFiles::readAll(folder + "feedback_" + name + ".html");
        compareLines(linesOf(page), linesOf(golden));
        QCOMPARE(page, golden);
    }

    void answerFiles_resultListAsBefore()
    {
        const QDir answers(QStringLiteral(ANKRIX_TEST_DATA "/evaluation/answers"));
        QList<ResultRow> rows;
        for (const QString &file : answers.entryList({QStringLiteral("*.done")}, QDir::Files, QDir::Name)) {
            AnswerSheet sheet;
            sheet.parse(AnswerFiles::readAll(answers.filePath(file)));
            rows << resultRowOf(evaluateAnswers(sheet, QFileInfo(file).completeBaseName(), ladderOf(designGradeKey()), German));
        }
        rows << ResultRow{QStringLiteral("Zoë ") + QString::fromUcs4(U"\U0001D11E"), QString(), QString()};
        GradeKey key = keyOf(GradePreset::SekII);
        key.names[10] = QStringLiteral("<5 Pkt.>");
        const QByteArray list = resultListBytes(rows, key, QStringLiteral("13.12.26"));
        const QByteArray golden = AnswerFiles::readAll(QStringLiteral(ANKRIX_TEST_DATA "/evaluation/resultlist_answers.html"));
        compareLines(linesOf(list), linesOf(golden));
        QCOMPARE(list, golden);
    }

    // The cells read straight from a file are those the grid file reader and the scrambler give, on
    // any bytes: kept files, files cut or garbled, and random bytes.
    void answerSheet_readsWhatTheGridReaderReads()
    {
        QRandomGenerator random(2024);
        QList<QByteArray> inputs;
        const QDir answers(QStringLiteral(ANKRIX_TEST_DATA "/evaluation/answers"));
        for (const QString &file : answers.entryList({QStringLiteral("*.done")}, QDir::Files, QDir::Name))
            inputs << AnswerFiles::readAll(answers.filePath(file));
        for (const AnswerFiles::Pupil &pupil : AnswerFiles::sampleClass())
            inputs << AnswerFiles::answerFileBytes(pupil.grid);
        const QList<QByteArray> kept = inputs;
        const char alphabet[] = "\r\n\r\n \t0123456789-+wahrfalschTestende!Single\x1a\x80\x81\xe4&<>\"";
        for (int round = 0; round < 400; ++round) {
            QByteArray bytes = kept.at(random.bounded(kept.size()));
            const int edits = 1 + random.bounded(8);
            for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
                const int at = random.bounded(bytes.size());
                switch (random.bounded(3)) {
                case 0: bytes[at] = alphabet[random.bounded(int(sizeof alphabet) - 1)]; break;
                case 1: bytes.remove(at, 1 + random.bounded(20)); break;
                default: bytes.insert(at, alphabet[random.bounded(int(sizeof alphabet) - 1)]); break;
                }
            }
            inputs << bytes;
        }
        for (int round = 0; round < 200; ++round) {
            QByteArray bytes = QByteArray::number(random.bounded(8)) + "\r\n" + QByteArray::number(random.bounded(40)) + "\r\n";
            const int length = random.bounded(600);
            for (int i = 0; i < length; ++i)
                bytes += alphabet[random.bounded(int(sizeof alphabet) - 1)];
            inputs << bytes;
        }

        for (const QByteArray &bytes : std::as_const(inputs)) {
            Grid fileGrid;
            const bool read = GridFile::parse(bytes, fileGrid);
            Grid testGrid;
            Scrambler::decodeAll(fileGrid, testGrid);
            // Counts beyond the largest are refused as the grid file reader refuses them.
            AnswerFileHead head;
            const bool fits = readAnswerFileHead(bytes, head);
            AnswerSheet sheet;
            QCOMPARE(sheet.parse(bytes), read && fits);
            if (!fits) {
                QCOMPARE(sheet.rows(), 0);
                continue;
            }
            QCOMPARE(sheet.singleChoice(), testGrid.cell(4, 0) == QStringLiteral("Single"));
            const int rows = std::max(sheet.rows(), testGrid.storedRows()) + 6;
            for (int row = 0; row < rows; ++row) {
                for (int column = 0; column <= 3; ++column) {
                    const QByteArray expected = Cp1252::encode(testGrid.cell(column, row));
                    if (sheet.cell(column, row) != expected) {
                        QFAIL(qPrintable(QStringLiteral("cell (%1, %2) of %3: %4 instead of %5")
                                             .arg(column).arg(row)
                                             .arg(QString::fromLatin1(bytes.toHex().left(80)),
                                                  QString::fromLatin1(sheet.cell(column, row).toByteArray().toHex()),
                                                  QString::fromLatin1(expected.toHex()))));
                    }
                    QCOMPARE(sheet.escapedSize(column, row), Evaluation::escapeHtml(testGrid.cell(column, row)).size());
                }
            }
            const Score fromGrid = scoreAnswers(testGrid, fileGrid.rowCount());
            const Score fromSheet = scoreAnswers(sheet);
            QCOMPARE(fromSheet.points, fromGrid.points);
            QCOMPARE(fromSheet.maximum, fromGrid.maximum);
            QCOMPARE(fromSheet.questions, fromGrid.questions);
            QCOMPARE(fromSheet.fullyRight, fromGrid.fullyRight);
            QCOMPARE(fromSheet.endMarkerFound, fromGrid.endMarkerFound);
        }
    }

    // --- the checking pass reads only the size and the count lines ---
    void answerFileHead_data()
    {
        QTest::addColumn<QByteArray>("start");   // the file's first bytes
        QTest::addColumn<qint64>("size");        // its size; beyond the start the file is sparse (zero bytes)
        QTest::addColumn<int>("check");          // HeadCheck
        QTest::addColumn<QString>("reason");
        const qint64 small = 200;
        QTest::newRow("answer file") << QByteArray("5\r\n1201\r\n") << small << int(HeadCheck::Fits) << QString();
        QTest::newRow("counts only") << QByteArray("5\r\n1") << qint64(6) << int(HeadCheck::Fits) << QString();
        QTest::newRow("empty file") << QByteArray() << qint64(0) << int(HeadCheck::Fits) << QString();
        QTest::newRow("not a number") << QByteArray("abc\r\n") << small << int(HeadCheck::CountsNotNumbers)
                                      << "Die Spaltenzahl in Zeile 1 ist keine ganze Zahl.";
        QTest::newRow("rows not a number") << QByteArray("5\r\nviele\r\n") << small << int(HeadCheck::CountsNotNumbers)
                                           << "Die Zeilenzahl in Zeile 2 ist keine ganze Zahl.";
        QTest::newRow("999 999 999 rows") << QByteArray("5\r\n999999999\r\n") << qint64(14) << int(HeadCheck::CountsTooLarge)
                                          << "Sie kündigt 5 Spalten und 999999999 Zeilen an";
        QTest::newRow("six columns") << QByteArray("6\r\n7\r\n") << small << int(HeadCheck::CountsTooLarge)
                                     << "6 Spalten und 7 Zeilen an, mehr als eine Antwortdatei haben kann (höchstens 5 Spalten und 12010 Zeilen)";
        QTest::newRow("12011 rows") << QByteArray("5\r\n12011\r\n") << small << int(HeadCheck::CountsTooLarge) << "12011 Zeilen";
        QTest::newRow("the largest counts") << QByteArray("5\r\n12010\r\n") << small << int(HeadCheck::Fits) << QString();
        QTest::newRow("counts below 1") << QByteArray("-4\r\n0\r\n") << small << int(HeadCheck::Fits) << QString();
        QTest::newRow("100 MB") << QByteArray("5\r\n1201\r\n") << qint64(100) * 1024 * 1024 << int(HeadCheck::TooLarge)
                                << "zu groß für eine Antwortdatei (höchstens 16 MB)";
        QTest::newRow("one byte over 16 MB") << QByteArray("5\r\n1201\r\n") << MaxAnswerFileBytes + 1
                                             << int(HeadCheck::TooLarge) << "16,0 MB";
        QTest::newRow("16 MB") << QByteArray("5\r\n1201\r\n") << MaxAnswerFileBytes << int(HeadCheck::Fits) << QString();
        // Count lines that go on past the first bytes read: the whole file decides.
        const QByteArray blanks(4094, ' ');
        QTest::newRow("rows after 4 KiB of blanks") << QByteArray("5\r\n" + blanks + "999999999\r\n") << qint64(-1)
                                                    << int(HeadCheck::CountsTooLarge) << "999999999 Zeilen";
        QTest::newRow("sign at the end of the first 4 KiB") << QByteArray("5\r\n" + QByteArray(4092, ' ') + "-3\r\n")
                                                            << qint64(-1) << int(HeadCheck::Fits) << QString();
    }

    void answerFileHead()
    {
        QFETCH(QByteArray, start);
        QFETCH(qint64, size);
        QFETCH(int, check);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Anna.done"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(start);
        if (size >= 0)
            QVERIFY(file.resize(size));
        file.close();
        QString found;
        QCOMPARE(int(checkAnswerFileHead(path, &found)), check);
        if (!reason.isEmpty())
            QVERIFY2(found.contains(reason), qPrintable(found));
        if (size < 0) {
            // The same verdict as the grid file reader on the whole file.
            Grid grid;
            QCOMPARE(GridFile::parse(start, grid), check == int(HeadCheck::Fits));
        }
    }

    void answerFileHead_missingFileCannotBeRead()
    {
        QString reason;
        QCOMPARE(checkAnswerFileHead(QStringLiteral("/nicht/da.done"), &reason), HeadCheck::CannotRead);
        QVERIFY(!reason.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEvaluationCore)
#include "tst_evaluation_core.moc"
