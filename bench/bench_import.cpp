// Importing a full quiz of 199 questions, in both formats; each must take well under 100 ms. And a
// question whose text is one long run of what the text cleaning looks at twice (a '&' that starts no
// entity, a '<' that starts no tag): its time must grow with the text, not with its square.
#include "exchange/QuizExchange.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace {

constexpr int Questions = 199;

QByteArray giftQuiz()
{
    QByteArray quiz = "// 199 Fragen\n$CATEGORY: $course$/Biologie\n\n";
    for (int q = 1; q <= Questions; ++q) {
        const QByteArray n = QByteArray::number(q);
        if (q % 4 == 0) {
            quiz += "::F" + n + "::[html]<p>Welche Aussagen &uuml;ber die <b>Fotosynthese</b> sind richtig (" + n + ")?</p> {\n"
                    "~%50%Sie wandelt Lichtenergie in chemische Energie um.#Richtig\n"
                    "~%50%Sie findet in den Chloroplasten statt.\n"
                    "~%-50%Sie verbraucht Sauerstoff.\n"
                    "~%-50%Sie l\xC3\xA4uft nur nachts ab.\n"
                    "####Siehe Kapitel 3.\n}\n\n";
        } else if (q % 4 == 1) {
            quiz += "::F" + n + ":: Die Gr\xC3\xB6\xC3\x9F" "e der Zelle " + n + " ist \\{konstant\\}. {T#Ja#Nein}\n\n";
        } else if (q % 4 == 2) {
            quiz += "::F" + n + ":: Welches Organell enth\xC3\xA4lt die Erbinformation (" + n + ")? {\n"
                    "=Der Zellkern\n~Das Mitochondrium\n~Der Golgi-Apparat\n~Das Ribosom\n~Die Vakuole\n}\n\n";
        } else {
            quiz += "::F" + n + "::[markdown]Beschreibe **kurz** den Ablauf der Zellteilung (" + n + "). {}\n\n";
        }
    }
    return quiz;
}

QByteArray xmlQuiz()
{
    const QByteArray picture = QByteArray(20 * 1024, 'x').toBase64(); // a 20 KB picture every tenth question
    QByteArray quiz = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
                      "<question type=\"category\"><category><text>$course$/Biologie</text></category></question>\n";
    for (int q = 1; q <= Questions; ++q) {
        const QByteArray n = QByteArray::number(q);
        quiz += "<question type=\"multichoice\"><name><text>F" + n + "</text></name>"
                "<questiontext format=\"html\"><text><![CDATA[<p>Welche Aussagen &uuml;ber die <b>Fotosynthese</b> sind richtig ("
              + n + ")?</p>]]></text>";
        if (q % 10 == 0)
            quiz += "<file name=\"bild" + n + ".png\" path=\"/\" encoding=\"base64\">" + picture + "</file>";
        quiz += "</questiontext><generalfeedback format=\"html\"><text>Siehe Kapitel 3.</text></generalfeedback>"
                "<defaultgrade>1</defaultgrade><penalty>0.3333333</penalty><hidden>0</hidden><single>false</single>";
        for (int a = 1; a <= 5; ++a)
            quiz += "<answer fraction=\"" + QByteArray(a <= 2 ? "50" : "-50") + "\" format=\"html\"><text>&lt;p&gt;Antwort "
                  + QByteArray::number(a) + " zu Frage " + n + " &amp;amp; mehr&lt;/p&gt;</text>"
                  "<feedback format=\"html\"><text>Gut</text></feedback></answer>";
        quiz += "</question>\n";
    }
    return quiz + "</quiz>\n";
}

void importQuiz(benchmark::State &state, QuizExchange::Format format)
{
    const QByteArray quiz = format == QuizExchange::Format::Gift ? giftQuiz() : xmlQuiz();
    for (auto _ : state) {
        const QuizExchange::ImportResult result = QuizExchange::importQuiz(quiz, format, false);
        if (!result.ok || result.questionCount != Questions) {
            state.SkipWithError("the quiz was not imported whole");
            return;
        }
        benchmark::DoNotOptimize(result.grid);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * quiz.size());
}

void BM_ImportGift(benchmark::State &state)
{
    importQuiz(state, QuizExchange::Format::Gift);
}

void BM_ImportMoodleXml(benchmark::State &state)
{
    importQuiz(state, QuizExchange::Format::MoodleXml);
}

// 800 KB of one character the cleaning must look at, in the question text of a GIFT [html] question or
// of a Moodle XML question (there written as an entity). The text is far too long for a cell, so the
// quiz is refused; what counts is how long the reader takes to find out.
constexpr int LongTextCharacters = 800 * 1000;

QByteArray longTextQuiz(QuizExchange::Format format, const QByteArray &character, int count)
{
    QByteArray text;
    text.reserve(count * character.size());
    for (int i = 0; i < count; ++i)
        text += character;
    if (format == QuizExchange::Format::Gift)
        return "::Lang::[html]" + text + " {=a ~b}\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz><question type=\"multichoice\"><questiontext format=\"html\">"
           "<text>" + text + "</text></questiontext><answer fraction=\"100\"><text>a</text></answer></question></quiz>\n";
}

void importLongText(benchmark::State &state, QuizExchange::Format format, const QByteArray &character)
{
    const int count = static_cast<int>(state.range(0));
    const QByteArray quiz = longTextQuiz(format, character, count);
    for (auto _ : state) {
        const QuizExchange::ImportResult result = QuizExchange::importQuiz(quiz, format, false);
        if (result.ok) {
            state.SkipWithError("a text longer than a cell was taken");
            return;
        }
        benchmark::DoNotOptimize(result.error);
    }
    state.SetComplexityN(count);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * quiz.size());
}

void BM_ImportGiftHtmlAmpersands(benchmark::State &state)
{
    importLongText(state, QuizExchange::Format::Gift, "&");
}

void BM_ImportGiftHtmlLessThans(benchmark::State &state)
{
    importLongText(state, QuizExchange::Format::Gift, "<");
}

void BM_ImportMoodleXmlAmpersands(benchmark::State &state)
{
    importLongText(state, QuizExchange::Format::MoodleXml, "&amp;");
}

} // namespace

BENCHMARK(BM_ImportGift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportMoodleXml)->Unit(benchmark::kMillisecond);
// From a tenth of the text to all of it: linear time keeps the tenfold text at about tenfold time.
BENCHMARK(BM_ImportGiftHtmlAmpersands)->Arg(LongTextCharacters / 10)->Arg(LongTextCharacters)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGiftHtmlLessThans)->Arg(LongTextCharacters / 10)->Arg(LongTextCharacters)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportMoodleXmlAmpersands)->Arg(LongTextCharacters / 10)->Arg(LongTextCharacters)->Complexity()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
