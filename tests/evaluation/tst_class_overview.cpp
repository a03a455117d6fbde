// The class overview: questions matched across a test and its variant, grade distribution, averages,
// the overview page with its chart, and the result table read back as a spreadsheet reads it.
#include "tests/evaluation/AnswerFiles.h"
#include "evaluation/ClassOverview.h"
#include "evaluation/OverviewPage.h"
#include "evaluation/ResultTable.h"
#include "tests/evaluation/VariantClass.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

using namespace Evaluation;

namespace {

// Builds class summaries from answer grids and checks them in three forms: the numbers themselves,
// the HTML page with its chart, and the CSV table. summaryOf() takes each grid through answer
// sheet, evaluation and ClassOverview::add(), then asks for the summary; the page and the table
// are made from that summary alone. The output is read back by independent means: a strict CSV
// reader, an XML reader for the bars and an SVG renderer for the pixels. The helpers stop the
// program with qFatal on malformed output, since they cannot fail a test by returning. The small
// functions for grade numbers, stems, rounding and CSV fields have table-driven tests of their
// own.
const QLocale German(QLocale::German, QLocale::Germany);
const QString Date = QStringLiteral("13.12.26");

// Dereferences without a test, so the key must be valid. Changed keys, such as the one with "sehr
// gut", come through here too.
GradeLadder ladderOf(const GradeKey &key)
{
    return *GradeLadder::fromKey(key, German, nullptr);
}

// The preset is laid over a copy of the design key, so whatever it leaves alone keeps the design's
// value.
GradeKey keyOf(GradePreset preset)
{
    GradeKey key = designGradeKey();
    applyPreset(key, preset);
    return key;
}

// Evaluates the grids as the run does and hands each file to the overview.
ClassSummary summaryOf(const QList<std::pair<QString, Grid>> &pupils, const GradeKey &key)
{
    // The ladder gives each pupil a grade and the key below lists the grades to count, so both
    // must come from the same key.
    const GradeLadder ladder = ladderOf(key);
    ClassOverview overview;
    // The order of the pupils matters: question numbers may come from the first file, and the
    // table's lines are expected in this order.
    for (const auto &[name, grid] : pupils) {
        const AnswerSheet sheet = AnswerFiles::answerSheet(grid);
        overview.add(sheet, evaluateAnswers(sheet, name, ladder, German));
    }
    return overview.summary(key);
}

// With allVariants set, each pupil's file counts as a variant, which leaves the class without an
// original to take the question numbers from.
ClassSummary variantClassSummary(bool allVariants = false)
{
    QList<std::pair<QString, Grid>> pupils;
    // Takes each pupil by value, because the variant flag is changed before the grid is made.
    for (VariantClass::Pupil pupil : VariantClass::pupils()) {
        pupil.variant = pupil.variant || allVariants;
        pupils.append({pupil.name, VariantClass::answerGrid(pupil)});
    }
    return summaryOf(pupils, designGradeKey());
}

// A spreadsheet's reading of a CSV text by RFC 4180, with ";" between fields: quoted fields may hold
// separators, line breaks and doubled quotes; every record ends with CR LF.
QList<QStringList> readCsv(const QString &text, QString *problem)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    // Captures i by reference, so the message names the position reached at the time of the
    // failure. The empty list alone would not tell a failure from an empty text, so callers must
    // look at *problem.
    const auto fail = [&](const QString &why) {
        *problem = why + QStringLiteral(" at %1").arg(i);
        return QList<QStringList>();
    };
    // One turn reads one field and the separator or line end after it. An empty field costs no
    // characters: in "a;;b" the second turn starts on the second ";" and records an empty string.
    while (i < text.size()) {
        // A quote opens a quoted field only as the field's first character; further in, an
        // unquoted field may not contain one.
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= text.size())
                    return fail(QStringLiteral("unterminated quote"));
                // Two quotes in a row stand for one, a single one closes the field. In "Der
                // ""Kleine""" the last three quotes are therefore one literal quote and the
                // closing one.
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text.at(i++);
            }
        } else {
            // Stops at ";" or CR without consuming it; the code after the branches decides whether
            // what follows is a valid end.
            while (i < text.size() && text.at(i) != QLatin1Char(';') && text.at(i) != QLatin1Char('\r')) {
                if (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\n'))
                    return fail(QStringLiteral("quote or line feed in an unquoted field"));
                field += text.at(i++);
            }
        }
        // After a field there may be only ";" or CR LF. This also catches text behind a closing
        // quote, as in "a"b.
        if (i < text.size() && text.at(i) == QLatin1Char(';')) {
            record << field;
            // Both branches above append to field, so it must be emptied before the next one
            // starts.
            field.clear();
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("\r\n")) {
            record << field;
            records << record;
            record.clear();
            field.clear();
            i += 2;
        } else {
            return fail(QStringLiteral("field not ended by a separator or CR LF"));
        }
    }
    // Each complete record was moved to records at its CR LF, so anything left over here belongs
    // to an unfinished one. An empty text leaves nothing and counts as zero records.
    if (!record.isEmpty() || !field.isEmpty())
        return fail(QStringLiteral("last record without CR LF"));
    return records;
}

// The table as a spreadsheet opens it: UTF-8 announced by its byte-order mark.
QList<QStringList> readResultTable(const QByteArray &bytes)
{
    // The mark is three bytes long and is cut off before decoding; left in, it would become part
    // of the first header, "Name".
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        qFatal("the result table has no byte-order mark");
    QString problem;
    const QList<QStringList> records = readCsv(QString::fromUtf8(bytes.mid(3)), &problem);
    if (!problem.isEmpty())
        qFatal("the result table is no RFC 4180 text: %s", qPrintable(problem));
    return records;
}

// Cuts out the first chart with both its tags; the 6 is the length of the closing tag. A missing
// tag, or a closing one before the opening one, gives an empty string.
QString svgOf(const QByteArray &page)
{
    const QString html = QString::fromUtf8(page);
    const qsizetype start = html.indexOf(QLatin1String("<svg"));
    const qsizetype end = html.indexOf(QLatin1String("</svg>"));
    return start >= 0 && end > start ? html.mid(start, end + 6 - start) : QString();
}

// The bars of a chart ("rect" elements with ids bar-1, bar-2, … in this order), read as XML; the
// reading fails the test when the chart is no well-formed XML.
QList<QRectF> barsOf(const QString &svg)
{
    QList<QRectF> bars;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        // readNext() stands first in the condition, so the reader moves on in each turn, also when
        // the element is skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("rect"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // Each rect in the chart must be the next bar: after two bars the id has to be bar-3. A
        // rect for a background or frame would stop the test here.
        if (a.value(QLatin1String("id")) != QStringLiteral("bar-%1").arg(bars.size() + 1))
            qFatal("bar %d has the id %s", int(bars.size() + 1), qPrintable(a.value(QLatin1String("id")).toString()));
        bars << QRectF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble(),
                       a.value(QLatin1String("width")).toDouble(), a.value(QLatin1String("height")).toDouble());
    }
    // atEnd() also becomes true on an error, so only this check tells a finished chart from one
    // that broke off.
    if (xml.hasError())
        qFatal("the chart is no well-formed XML: %s", qPrintable(xml.errorString()));
    return bars;
}

// Pupils per grade, in the summary's own order, so one comparison covers the whole distribution
// including the zeros.
QList<int> countsOf(const ClassSummary &summary)
{
    QList<int> counts;
    for (const GradeCount &grade : summary.grades)
        counts << grade.pupils;
    return counts;
}

QStringList namesOf(const ClassSummary &summary)
{
    QStringList names;
    for (const GradeCount &grade : summary.grades)
        names << grade.name;
    return names;
}

} // namespace

// Slots named after a function, such as gradeNumber(), hide that function inside the class; this
// is why the calls are written with Evaluation:: in front. Without it a slot would name itself.
class TestClassOverview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set for the whole process before the first test, so code that asks for the default
        // locale gets the same one the tests pass explicitly.
        QLocale::setDefault(German);
    }

    void gradeNumber_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number"); // -1: none
        QTest::newRow("Ü 3") << QString::fromUtf8("Ü 3") << 3;
        QTest::newRow("three blanks") << "   2" << 2;
        QTest::newRow("Fö 4") << QString::fromUtf8("Fö 4") << 4;
        // The whole number counts, not its first digit: 12 and not 1.
        QTest::newRow("12 Pkt.") << "12 Pkt." << 12;
        // 0 is a real grade number here and must stay distinct from "no number", which the test
        // shows as -1.
        QTest::newRow("0 Pkt.") << "0 Pkt." << 0;
        QTest::newRow("design name") << QString::fromUtf8("  Ü  1") << 1;
        QTest::newRow("no digit") << "sehr gut" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void gradeNumber()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        // An absent number turns into -1, a value that no row uses as a real grade.
        QCOMPARE(Evaluation::gradeNumber(name).value_or(-1), number);
    }

    void questionStem_data()
    {
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<QByteArray>("stem");
        // The number in front changes between a test and its variant, so it has to go before texts
        // can be compared.
        QTest::newRow("as the editor stores it") << QByteArray("Aufgabe 7: Wie heißt du?") << QByteArray("Wie heißt du?");
        QTest::newRow("renumbered") << QByteArray("Aufgabe 3: Wie heißt du?") << QByteArray("Wie heißt du?");
        // Only the colon of the prefix is cut at; the one after "Rechne" belongs to the question.
        QTest::newRow("later colons stay") << QByteArray("Aufgabe 2: Rechne: 2 + 2") << QByteArray("Rechne: 2 + 2");
        QTest::newRow("without colon") << QByteArray("Wie heißt du?") << QByteArray("Wie heißt du?");
        // The blank after the colon may be missing and the stem is still the same.
        QTest::newRow("renumbered without colon") << QByteArray("Aufgabe 4:Wie heißt du?") << QByteArray("Wie heißt du?");
        QTest::newRow("prefix alone") << QByteArray("Aufgabe 5:") << QByteArray();
    }

    void questionStem()
    {
        QFETCH(QByteArray, cell);
        QFETCH(QByteArray, stem);
        QCOMPARE(Evaluation::questionStem(cell), stem);
    }

    void formatHundredths_data()
    {
        QTest::addColumn<qint64>("numerator");
        QTest::addColumn<qint64>("denominator");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("18 / 5") << qint64(18) << qint64(5) << German << "3,60";
        // 1/8 is 0,125, exactly half-way between two hundredths, and goes up to 0,13.
        QTest::newRow("half up") << qint64(1) << qint64(8) << German << "0,13";
        // 1/201 is about 0,004975 and must go down. Rounding first to 0,005 and then again would
        // wrongly give 0,01.
        QTest::newRow("just below a half") << qint64(1) << qint64(201) << German << "0,00";
        QTest::newRow("two thirds") << qint64(2) << qint64(3) << German << "0,67";
        QTest::newRow("English") << qint64(35) << qint64(4) << QLocale(QLocale::English) << "8.75";
        // German would normally write 123.456,00; the grouping point is left out.
        QTest::newRow("thousands without grouping") << qint64(123456) << qint64(1) << German << "123456,00";
        // With nobody to average over there is no division, and a dash takes the number's place.
        QTest::newRow("nobody") << qint64(0) << qint64(0) << German << QString::fromUtf8("–");
    }

    void formatHundredths()
    {
        QFETCH(qint64, numerator);
        QFETCH(qint64, denominator);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(Evaluation::formatHundredths(numerator, denominator, locale), text);
    }

    void csvTextField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Anna" << "Anna";
        QTest::newRow("umlaut") << QString::fromUtf8("Jörg") << QString::fromUtf8("Jörg");
        QTest::newRow("separator") << "Meier;Schulz" << "\"Meier;Schulz\"";
        QTest::newRow("quote") << "Der \"Kleine\"" << "\"Der \"\"Kleine\"\"\"";
        QTest::newRow("line break") << "a\nb" << "\"a\nb\"";
        // A leading blank alone is enough for quotes, so that the blank stays part of the value.
        QTest::newRow("leading blank") << " Ü 1" << "\" Ü 1\"";
        // A spreadsheet may run a cell beginning with =, +, - or @ as a formula. The apostrophe in
        // front makes it text, and the field is quoted as well.
        QTest::newRow("formula =") << "=SUM(A1)" << "\"'=SUM(A1)\"";
        QTest::newRow("formula +") << "+49 123" << "\"'+49 123\"";
        QTest::newRow("formula -") << "-Meier" << "\"'-Meier\"";
        QTest::newRow("formula @") << "@Anna" << "\"'@Anna\"";
        // The test for a formula looks past leading blanks, while the apostrophe goes in front of
        // them, so the blanks are kept.
        QTest::newRow("formula after blanks") << "  =1+1" << "\"'  =1+1\"";
        QTest::newRow("tab first") << "\t=1" << "\"'\t=1\"";
        // An equals sign further in starts no formula, so the text stays as it is.
        QTest::newRow("inner equals") << "a=b" << "a=b";
    }

    void csvTextField()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(Evaluation::csvTextField(text), field);
    }

    // A class that took a test and its variant: every number worked out by hand in VariantClass.h.
    void variantClass_gradesAndAverages()
    {
        const ClassSummary summary = variantClassSummary();
        QCOMPARE(summary.pupils, 5);
        QCOMPARE(namesOf(summary), QStringList({"Ü  1", "Ü  2", "Ü  3", "Ü  4", "Ü 5", "Ü 6", "Ü 7", "Ü 8"}));
        // The five pupils have the grades 4, 2, 5, 1 and 6; grades nobody got are listed with 0.
        QCOMPARE(countsOf(summary), QList<int>({1, 1, 0, 1, 1, 1, 0, 0}));
        QCOMPARE(summary.withGradeNumber, 5);
        // (4 + 2 + 5 + 1 + 6) / 5 = 18 / 5 = 3,60.
        QCOMPARE(Evaluation::formatHundredths(summary.gradeNumberSum, summary.withGradeNumber, German), QStringLiteral("3,60"));
        // percentSum carries each percentage times 10000, hence the second factor in the divisor.
        // The five shares add up to about 348,24, and a fifth of that is 69,65.
        QCOMPARE(Evaluation::formatHundredths(summary.percentSum, 5 * 10000, German), QStringLiteral("69,65"));
    }

    void variantClass_questionsMatchedAcrossTheVariant_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        // Both points and maximum are sums over the five pupils: question 1 is worth 3 points,
        // which makes 15.
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("fullyRight");
        QTest::addColumn<QStringList>("answers"); // "text ticks" with a "✓" after a right answer
        QTest::newRow("1") << 1 << "Hauptstadt von Frankreich?" << 11 << 15 << 3 << QStringList{"Paris 4 ✓", "Lyon 2", "Nizza 0"};
        QTest::newRow("2") << 2 << "Welche Zahlen sind gerade?" << 21 << 25 << 2
                           << QStringList{"2 4 ✓", "3 0", "4 2 ✓", "5 0", "7 0"};
        // Questions 3 and 4 have the same wording, so text alone cannot tell them apart; their
        // answers differ, and the tallies must not run together.
        QTest::newRow("3, text shared with 4") << 3 << "Welche Farbe hat der Himmel?" << 14 << 20 << 2
                                               << QStringList{"Blau 3 ✓", "Grün 2", "Rot 1", "Gelb 1"};
        QTest::newRow("4, text shared with 3") << 4 << "Welche Farbe hat der Himmel?" << 8 << 15 << 2
                                               << QStringList{"Grau 2 ✓", "Lila 2", "Orange 1"};
        // The maximum is 7 because free text is worth a different amount per pupil: 2, 2, 0, 1 and
        // 2. Three count as fully right: Anna with 2 of 2, Dana with 1 of 1, and Cem with 0 of 0.
        QTest::newRow("5, free text") << 5 << "Nenne ein Tier." << 3 << 7 << 3 << QStringList();
    }

    void variantClass_questionsMatchedAcrossTheVariant()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(int, points);
        QFETCH(int, maximum);
        QFETCH(int, fullyRight);
        QFETCH(QStringList, answers);
        const ClassSummary summary = variantClassSummary();
        QCOMPARE(summary.questions.size(), 5);
        // Questions stand in the order of their numbers, starting at 1, so number - 1 is the
        // index.
        const QuestionTally &q = summary.questions.at(number - 1);
        QCOMPARE(q.number, number);
        QCOMPARE(q.text, text);
        QCOMPARE(q.pupils, 5);
        QCOMPARE(q.points, points);
        QCOMPARE(q.maximum, maximum);
        QCOMPARE(q.fullyRight, fullyRight);
        // A row without answers stands for a free-text question, so the empty list also gives the
        // expected flag.
        QCOMPARE(q.freeText, answers.isEmpty());
        QStringList tallied;
        // Joins text, ticks and mark into one string in the form of the data rows, so a single
        // comparison also checks the order of the answers.
        for (const AnswerTally &answer : q.answers)
            tallied << answer.text + QLatin1Char(' ') + QString::number(answer.ticks) + (answer.correct ? QStringLiteral(" ✓") : QString());
        QCOMPARE(tallied, answers);
    }

    // Without any original, the first file gives the numbers: here the variant's order.
    void allVariants_numberedByTheFirstFile()
    {
        const ClassSummary summary = variantClassSummary(true);
        // Number, text and points are checked together: the points are those of the earlier test
        // under new numbers. Question 4 with 8/15, for example, is now number 1.
        QStringList questions;
        for (const QuestionTally &q : summary.questions)
            questions << QString::number(q.number) + QLatin1Char(' ') + q.text + QLatin1Char(' ')
                    + QString::number(q.points) + QLatin1Char('/') + QString::number(q.maximum);
        QCOMPARE(questions, QStringList({"1 Welche Farbe hat der Himmel? 8/15", "2 Nenne ein Tier. 3/7",
                                         "3 Welche Zahlen sind gerade? 21/25", "4 Hauptstadt von Frankreich? 11/15",
                                         "5 Welche Farbe hat der Himmel? 14/20"}));
    }

    void variantClass_resultTableReadBack()
    {
        const ClassSummary summary = variantClassSummary();
        const QList<QStringList> table = readResultTable(resultTableBytes(summary));
        // The header and one line for each of the five pupils.
        QCOMPARE(table.size(), 6);
        // Six fixed columns come first, then one per question. The number in the header tells the
        // two questions with the same wording apart.
        QCOMPARE(table.at(0), QStringList({"Name", "Punkte", "Maximum", "Prozent", "Note", "Prüfung", "Aufgabe 1: Hauptstadt von Frankreich?",
                                           "Aufgabe 2: Welche Zahlen sind gerade?", "Aufgabe 3: Welche Farbe hat der Himmel?",
                                           "Aufgabe 4: Welche Farbe hat der Himmel?", "Aufgabe 5: Nenne ein Tier."}));
        // In the order of the result list; points per question under the original's numbers.
        QCOMPARE(table.at(1), QStringList({"Ben", "11", "17", "64,71", "Ü  4", "", "0", "4", "4", "3", "0"}));
        // The questions add up to the total: 3 + 5 + 3 + 2 + 2 = 15, and 15 of 17 is 88,24 %.
        QCOMPARE(table.at(2), QStringList({"Anna", "15", "17", "88,24", "Ü  2", "", "3", "5", "3", "2", "2"}));
        // Cem's maximum is 15 and not 17, since his free-text question counts for nothing; it is
        // still shown as 0 and not left empty.
        QCOMPARE(table.at(3), QStringList({"Cem", "9", "15", "60,00", "Ü 5", "", "3", "3", "3", "0", "0"}));
        QCOMPARE(table.at(4), QStringList({"Dana", "16", "16", "100,00", "Ü  1", "", "3", "5", "4", "3", "1"}));
        QCOMPARE(table.at(5), QStringList({"Emil", "6", "17", "35,29", "Ü 6", "", "2", "4", "0", "0", "0"}));
    }

    void variantClass_page()
    {
        const QByteArray page = overviewPageBytes(variantClassSummary(), German, Date);
        const QString html = QString::fromUtf8(page);
        QVERIFY(page.startsWith("<!DOCTYPE html>"));
        QVERIFY(html.contains(QLatin1String("<meta charset=\"utf-8\">")));
        QVERIFY(html.contains(QStringLiteral("Auswertung vom 13.12.26 &middot; 5 Prüflinge")));
        QVERIFY(html.contains(QLatin1String("<b>Notendurchschnitt: 3,60</b> &middot; durchschnittlich erreicht: 69,65 %")));
        // The three lowest shares, lowest first: 3/7, 8/15 and 14/20. Question 1 with 73,33 % and
        // question 2 with 84 % are not named.
        QVERIFY(html.contains(QLatin1String("<b>Am schwersten:</b> Aufgabe 5 (42,86 %), Aufgabe 4 (53,33 %), Aufgabe 3 (70,00 %).")));
        // Only question 5 stays below half the points.
        QCOMPARE(html.count(QLatin1String("<tr class=\"hard\">")), 1);
        QVERIFY(html.contains(QLatin1String("<tr class=\"hard\"><td class=\"n\">5</td>")));
        // Question 1: 11 / 15 = 73,33 %, and three of the five pupils have its full 3 points.
        QVERIFY(html.contains(QLatin1String("<td class=\"n\">11 von 15</td><td class=\"n\">73,33 %</td><td class=\"n\">3 von 5</td>")));
        // The line shows letters and tick counts, the title attribute the full answer text. The
        // right answer has its own class and a check mark, so it does not depend on colour alone.
        QVERIFY(html.contains(QLatin1String("<span class=\"right\" title=\"a) Paris\">a) 4 &#10003;</span> <span title=\"b) Lyon\">b) 2</span>")));
        // Nothing the page needs lies outside it.
        QVERIFY(!html.contains(QLatin1String("<script")));
        QVERIFY(!html.contains(QLatin1String("src=")));
        QVERIFY(!html.contains(QLatin1String("href=")));
        QVERIFY(!html.contains(QLatin1String("url(")));
    }

    void sekII_class()
    {
        using AnswerFiles::question;
        // 100 %, 60 %, 0 % and 80 % of one question with five answers, two of them right.
        const QList<std::pair<QString, Grid>> pupils = {{"Anna", AnswerFiles::answerGrid({question(0b00011, 0b00011)})},
                                                        {"Ben", AnswerFiles::answerGrid({question(0b00011, 0)})},
                                                        {"Cem", AnswerFiles::answerGrid({question(0b00011, 0b11111)})},
                                                        {"Dana", AnswerFiles::answerGrid({question(0b00011, 0b00001)})}};
        const ClassSummary summary = summaryOf(pupils, keyOf(GradePreset::SekII));
        QCOMPARE(namesOf(summary), QStringList({"15 Pkt.", "14 Pkt.", "13 Pkt.", "12 Pkt.", "11 Pkt.", "10 Pkt.", "9 Pkt.", "8 Pkt.",
                                                "7 Pkt.", "6 Pkt.", "5 Pkt.", "4 Pkt.", "3 Pkt.", "2 Pkt.", "1 Pkt.", "0 Pkt."}));
        // The list runs from 15 down to 0, so index i stands for 15 - i points: 100 % is at index
        // 0, 80 % at 3 (12 points), 60 % at 7 (8 points) and 0 % at 15.
        QCOMPARE(countsOf(summary), QList<int>({1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}));
        const QString html = QString::fromUtf8(overviewPageBytes(summary, German, Date));
        // (15 + 8 + 0 + 12) / 4 and (100 + 60 + 0 + 80) / 4
        QVERIFY(html.contains(QLatin1String("<b>Notendurchschnitt: 8,75</b> &middot; durchschnittlich erreicht: 60,00 %")));
        // Grades with no pupil have a bar as well, so there are 16 for four pupils.
        QCOMPARE(html.count(QLatin1String("<rect id=\"bar-")), 16);
    }

    void classOfOne()
    {
        VariantClass::Pupil anna = VariantClass::pupils().at(1);
        const ClassSummary summary = summaryOf({{anna.name, VariantClass::answerGrid(anna)}}, designGradeKey());
        QCOMPARE(countsOf(summary), QList<int>({0, 1, 0, 0, 0, 0, 0, 0}));
        const QString html = QString::fromUtf8(overviewPageBytes(summary, German, Date));
        // The closing tag is part of the search; without it the plural "Prüflinge" would match
        // too.
        QVERIFY(html.contains(QStringLiteral("&middot; 1 Prüfling</p>")));
        // One pupil is her own average: grade 2, and 15 / 17 = 88,24 %.
        QVERIFY(html.contains(QLatin1String("<b>Notendurchschnitt: 2,00</b> &middot; durchschnittlich erreicht: 88,24 %")));
        const QList<QStringList> table = readResultTable(resultTableBytes(summary));
        QCOMPARE(table.size(), 2);
        QCOMPARE(table.at(1), QStringList({"Anna", "15", "17", "88,24", "Ü  2", "", "3", "5", "3", "2", "2"}));
    }

    // No file chosen: the overview still says so plainly, and its table has the header alone.
    void noFiles()
    {
        const ClassSummary summary = ClassOverview().summary(designGradeKey());
        // The grades come from the key and not from the pupils, so all eight are listed even
        // without a file.
        QCOMPARE(countsOf(summary), QList<int>(8, 0));
        const QString html = QString::fromUtf8(overviewPageBytes(summary, German, Date));
        QVERIFY(html.contains(QStringLiteral("<b>Notendurchschnitt: –</b> &middot; durchschnittlich erreicht: – %")));
        QVERIFY(html.contains(QLatin1String("Keine Aufgaben ausgewertet.")));
        // The literal is split before "fung" because a hex escape takes in as many hex digits as
        // follow, and f is one: unsplit, it would be read as \xBCf.
        QCOMPARE(resultTableBytes(summary), QByteArray("\xEF\xBB\xBFName;Punkte;Maximum;Prozent;Note;Pr\xC3\xBC" "fung\r\n"));
        const QString svg = svgOf(overviewPageBytes(summary, German, Date));
        QVERIFY(QSvgRenderer(svg.toUtf8()).isValid());
        const QList<QRectF> bars = barsOf(svg);
        QCOMPARE(bars.size(), 8);
        // The highest count is 0 here, so scaling the bars must not divide by it; each height
        // comes out as plain 0.
        for (const QRectF &bar : bars)
            QCOMPARE(bar.height(), 0.0);
    }

    // A grade name without a number is counted beside the average, not in it.
    void gradeWithoutNumber_countedBeside()
    {
        // The changed name goes into the ladder and the summary through the one key, so Anna's
        // grade really reads "sehr gut".
        GradeKey key = keyOf(GradePreset::OneToSix);
        key.names[0] = QStringLiteral("sehr gut");
        const QList<std::pair<QString, Grid>> pupils = {
            {"Anna", AnswerFiles::answerGrid({AnswerFiles::question(0b00011, 0b00011)})}, // 100 %: "sehr gut"
            {"Ben", AnswerFiles::answerGrid({AnswerFiles::question(0b00011, 0)})}};      // 60 %: "   3"
        const ClassSummary summary = summaryOf(pupils, key);
        // The average is divided by this count and not by the number of pupils: 3 / 1 = 3,00.
        QCOMPARE(summary.withGradeNumber, 1);
        const QString html = QString::fromUtf8(overviewPageBytes(summary, German, Date));
        QVERIFY2(html.contains(QStringLiteral("<b>Notendurchschnitt: 3,00</b> (ohne 1 Prüfling, deren Note keine Zahl enthält)")),
                 qPrintable(html));
    }

    // Made-up answer files, each with 199 question texts of its own: the overview follows the tests of
    // the first files only, so what it keeps and the result table's columns stay within MaxTests
    // tests however many files come; every other file is listed, and its grade still counts.
    void filesOfManyTests_overviewKeepsItsTests()
    {
        constexpr int Files = 40;
        constexpr int Questions = 199;
        const GradeLadder ladder = ladderOf(designGradeKey());
        ClassOverview overview;
        QStringList names;
        // File and question number are part of each text, so no two files share a question and
        // each is a test of its own.
        for (int f = 0; f < Files; ++f) {
            QList<AnswerFiles::Question> questions;
            for (int k = 0; k < Questions; ++k) {
                AnswerFiles::Question q = AnswerFiles::question(0b00001, 0b00001);
                q.text = QStringLiteral("Datei %1, Frage %2").arg(f).arg(k);
                questions << q;
            }
            names << QStringLiteral("Prüfling %1").arg(f);
            const AnswerSheet sheet = AnswerFiles::answerSheet(AnswerFiles::answerGrid(questions));
            overview.add(sheet, evaluateAnswers(sheet, names.last(), ladder, German));
        }
        const ClassSummary summary = overview.summary(designGradeKey());
        // Files past the limit add no questions, so the number depends on MaxTests and not on the
        // 40 files.
        const int kept = ClassOverview::MaxTests * Questions;
        QCOMPARE(summary.questions.size(), kept);
        // Files count from 0, so the last one followed is MaxTests - 1, and its last question is
        // 198.
        QCOMPARE(summary.questions.last().text, QStringLiteral("Datei %1, Frage %2").arg(ClassOverview::MaxTests - 1).arg(Questions - 1));
        QCOMPARE(summary.unmatched, names.mid(ClassOverview::MaxTests));
        QCOMPARE(summary.pupils, Files);
        // Each pupil ticks just the right answer, so all 40 get the best grade, including those
        // whose test is not followed.
        QCOMPARE(countsOf(summary).first(), Files);
        QCOMPARE(summary.lines.size(), Files);
        // The first 199 places belong to file 0. In the second pupil's line they hold -1, which
        // means the question was not in that file, as opposed to 0 points for a wrong answer.
        QCOMPARE(summary.lines.at(1).questionPoints.mid(0, Questions), QList<int>(Questions, -1));
        QVERIFY(!summary.lines.at(1).questionPoints.mid(Questions, Questions).contains(-1));
        QCOMPARE(summary.lines.last().questionPoints, QList<int>(kept, -1));

        const QList<QStringList> table = readResultTable(resultTableBytes(summary));
        QCOMPARE(table.size(), Files + 1);
        // The six fixed columns and one for each question kept.
        QCOMPARE(table.first().size(), 6 + kept);
        // Its result stands as every other file's: the same answers, the same points and grade.
        QCOMPARE(table.last().first(), names.last());
        // Points, maximum, percentage and grade: these four come from the pupil's own file and
        // need no matching.
        QCOMPARE(table.last().mid(1, 4), table.at(1).mid(1, 4));
        // The -1 of the summary is written as an empty cell; a 0 would claim that the pupil had
        // the question and failed it.
        QCOMPARE(table.last().mid(6), QStringList(kept, QString()));
        const QString html = QString::fromUtf8(overviewPageBytes(summary, German, Date));
        const int unmatched = Files - ClassOverview::MaxTests;
        QVERIFY2(html.contains(QStringLiteral("<b>Zu keinem Test der Klasse passend:</b> Prüfling %1, Prüfling %2, ")
                                   .arg(ClassOverview::MaxTests)
                                   .arg(ClassOverview::MaxTests + 1)),
                 qPrintable(html.left(4000)));
        // The page names the first UnmatchedNamed pupils and counts the others. The first of them
        // is Prüfling MaxTests, which puts the last one named at MaxTests + UnmatchedNamed - 1.
        QVERIFY(html.contains(QStringLiteral("Prüfling %1 und %2 weitere.").arg(ClassOverview::MaxTests + UnmatchedNamed - 1)
                                  .arg(unmatched - UnmatchedNamed)));
    }

    // The tests a class really took are all followed: a variant and a corrected copy of a test match
    // its questions by text, a test of its own adds its questions. Only a test beyond the limit is
    // listed, and the numbers still come from the first file that is no variant, even when a file
    // that matches none stands before it.
    void testsOfAClass_followedUpToTheLimit()
    {
        using namespace TestLayout;
        // Makes a grid from question texts. The colour of one cell decides whether it counts as a
        // variant: red for a variant, yellow for an original.
        const auto file = [](const QStringList &texts, bool variant) {
            QList<AnswerFiles::Question> questions;
            for (const QString &text : texts) {
                AnswerFiles::Question q = AnswerFiles::question(0b00011, 0b00001);
                q.text = text;
                questions << q;
            }
            Grid grid = AnswerFiles::answerGrid(questions);
            grid.setCell(VariantColumn, VariantRow, variant ? variantRed() : variantYellow());
            return grid;
        };
        QList<std::pair<QString, Grid>> pupils;
        pupils.append({QStringLiteral("Variante"), file({"Drei?", "Eins?", "Zwei?"}, true)});
        // Two texts match the first file and one is new, so this file takes a place among the
        // followed tests and adds one question.
        pupils.append({QStringLiteral("Verbessert"), file({"Drei?", "Eins?", "Zwei, verbessert?"}, true)});
        // Together with the two files above, tests 3 to MaxTests use up the places exactly.
        for (int test = 3; test <= ClassOverview::MaxTests; ++test)
            pupils.append({QStringLiteral("Test %1").arg(test), file({QStringLiteral("Test %1?").arg(test)}, true)});
        // Comes after the limit is reached and shares no text, so it is the one file listed as
        // unmatched. Though no variant and ahead of Original, it must not provide the numbers.
        pupils.append({QStringLiteral("Fremd"), file({"Fremd?"}, false)});
        pupils.append({QStringLiteral("Original"), file({"Eins?", "Zwei?", "Drei?"}, false)});
        // A file without questions has nothing that could fail to match, so it is not listed.
        pupils.append({QStringLiteral("Ohne Aufgaben"), file({}, false)});
        const ClassSummary summary = summaryOf(pupils, designGradeKey());

        QCOMPARE(summary.unmatched, QStringList({"Fremd"}));
        QStringList questions;
        for (const QuestionTally &q : summary.questions)
            questions << QStringLiteral("%1 %2 (%3)").arg(q.number).arg(q.text).arg(q.pupils);
        // Original gives the first three numbers. "Eins?" and "Drei?" are in three files, "Zwei?"
        // in two, since the corrected copy has its own wording, which follows as number 4.
        QStringList expected = {"1 Eins? (3)", "2 Zwei? (2)", "3 Drei? (3)", "4 Zwei, verbessert? (1)"};
        // Four questions come before these, so test 3 gets the number 5.
        for (int test = 3; test <= ClassOverview::MaxTests; ++test)
            expected << QStringLiteral("%1 Test %2? (1)").arg(test + 2).arg(test);
        QCOMPARE(questions, expected);
    }

    // Names and texts from the files reach the page only as text and the table only as values.
    void hostileNamesAndTexts()
    {
        const QString script = QStringLiteral("<script>alert(\"x\")</script>");
        const QString formula = QStringLiteral("=SUM(A1)");
        const QString quoted = QStringLiteral("Mei\"er; Sohn");
        AnswerFiles::Question question = AnswerFiles::question(0b01, 0b01, 2);
        // The %1 and %2 would be replaced if the text were passed on as a pattern to
        // QString::arg(); they must come out unchanged.
        question.text = QStringLiteral("<img src=x onerror=alert(1)> & %1 %2");
        question.answers[0].text = QStringLiteral("=1+1 %1");
        question.answers[1].text = QStringLiteral("</span><b>");
        const Grid grid = AnswerFiles::answerGrid({question});
        const ClassSummary summary = summaryOf({{script, grid}, {formula, grid}, {quoted, grid}}, designGradeKey());

        const QByteArray page = overviewPageBytes(summary, German, Date);
        const QString html = QString::fromUtf8(page);
        QVERIFY(!html.contains(QLatin1String("<script>")));
        QVERIFY(!html.contains(QLatin1String("<img")));
        QVERIFY(!html.contains(QLatin1String("</span><b>")));
        QVERIFY(html.contains(QLatin1String("&lt;img src=x onerror=alert(1)&gt; &amp; %1 %2")));
        // The formula stays as it is on the page, where it means nothing; the three pupils share
        // one grid, hence 3 ticks.
        QVERIFY(html.contains(QLatin1String("title=\"a) =1+1 %1\">a) 3 &#10003;</span>")));
        QVERIFY(html.contains(QLatin1String("title=\"b) &lt;/span&gt;&lt;b&gt;\">b) 0</span>")));
        QVERIFY(!svgOf(page).isEmpty());

        const QList<QStringList> table = readResultTable(resultTableBytes(summary));
        QCOMPARE(table.size(), 4);
        // The cell begins with "Aufgabe 1:", so it needs no apostrophe, and HTML characters are
        // not escaped in the table.
        QCOMPARE(table.at(0).last(), QStringLiteral("Aufgabe 1: <img src=x onerror=alert(1)> & %1 %2"));
        QCOMPARE(table.at(1).first(), script);
        QCOMPARE(table.at(2).first(), QStringLiteral("'") + formula);
        // The name contains both a quote and the separator, and the reader gets it back unchanged.
        QCOMPARE(table.at(3).first(), quoted);
        // Six fixed columns and one question; a separator that slipped out of its quotes would
        // give a record more fields.
        for (const QStringList &record : table)
            QCOMPARE(record.size(), 7);
    }

    // The chart is XML on its own and renders with one bar per grade, as high as its count gives (a
    // grade nobody got has a bar of height 0, which paints nothing).
    void chart_rendersOneBarPerGrade()
    {
        // Filled by hand with the grades alone, which is what the chart is drawn from; no answers
        // need evaluating.
        ClassSummary summary;
        const QList<int> counts = {3, 0, 5, 1, 2, 0};
        // The names contain & and <, so the chart is well-formed XML only if they are escaped.
        for (int i = 0; i < counts.size(); ++i)
            summary.grades << GradeCount{i, QStringLiteral("Note %1 & <%1>").arg(i + 1), i + 1, counts.at(i)};
        const QString svg = gradeChartSvg(summary);
        const QList<QRectF> bars = barsOf(svg);
        QCOMPARE(bars.size(), counts.size());

        QSvgRenderer renderer(svg.toUtf8());
        QVERIFY(renderer.isValid());
        // One pixel per chart unit, so bar heights can be compared directly with pixel counts.
        QImage image(int(GradeChart::Width), int(GradeChart::Height), QImage::Format_RGB32);
        // A new QImage has undefined contents; without the fill, stray pixels could pass for a
        // bar.
        image.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are read.
            QPainter painter(&image);
            renderer.render(&painter, QRectF(0, 0, GradeChart::Width, GradeChart::Height));
        }
        const QColor barColour(0x3f, 0x6f, 0xae);
        for (int i = 0; i < counts.size(); ++i) {
            const QString id = QStringLiteral("bar-%1").arg(i + 1);
            // The highest count, 5, takes the full BarSpan and the others their share: a count of
            // 3 gives 3/5 of it.
            const double expected = GradeChart::BarSpan * counts.at(i) / 5;
            QCOMPARE(bars.at(i).height(), expected);
            QCOMPARE(bars.at(i).bottom(), GradeChart::BaseLine);
            // A bar of height 0 paints nothing, so its rendered bounds are not compared.
            if (counts.at(i) > 0)
                QCOMPARE(renderer.boundsOnElement(id), bars.at(i));
            // Painted: the bar's colour from the base line up, as many pixels as its height.
            const int x = int(bars.at(i).center().x());
            // Counts upwards from the pixel just above the base line, in the middle of the bar,
            // until the colour changes. A gap or a bar that does not reach the base line gives too
            // small a number.
            int painted = 0;
            for (int y = int(GradeChart::BaseLine) - 1; y >= 0 && image.pixelColor(x, y) == barColour; --y)
                ++painted;
            // One pixel of tolerance, because a height that is not a whole number ends inside a
            // pixel.
            QVERIFY2(qAbs(painted - expected) <= 1.0, qPrintable(QStringLiteral("%1: %2 pixels for %3").arg(id).arg(painted).arg(expected)));
        }
    }

    // The chart inside the page is the same valid XML.
    void page_chartParsesAndRenders()
    {
        const QString svg = svgOf(overviewPageBytes(variantClassSummary(), German, Date));
        const QList<QRectF> bars = barsOf(svg);
        QSvgRenderer renderer(svg.toUtf8());
        QVERIFY(renderer.isValid());
        const QList<int> counts = {1, 1, 0, 1, 1, 1, 0, 0};
        QCOMPARE(bars.size(), counts.size());
        // The highest count is 1 here, so each grade that was given has a bar of the full BarSpan
        // and the others 0.
        for (int i = 0; i < counts.size(); ++i)
            QCOMPARE(bars.at(i).height(), GradeChart::BarSpan * counts.at(i));
    }
};

// Starts a GUI application, unlike a guiless test, because rendering the chart's text needs fonts.
// The moc include below belongs to the Q_OBJECT class defined above.
QTEST_MAIN(TestClassOverview)
#include "tst_class_overview.moc"
