// The GIFT reader, written by hand: the format is a few rules on plain text (questions separated by
// empty lines, one answer block in braces, backslash escapes), which a small scanner follows more
// plainly than any general parser would.
#include "exchange/PlainText.h"
#include "exchange/QuizModel.h"

#include <QRegularExpression>

namespace QuizExchange {

namespace {

// Escaped characters stand in the private use area while the question is taken apart, so that
// "\{" or "\=" never counts as a mark; they become themselves again in the texts.
constexpr char16_t EscapeBase = 0xF600;

enum class TextFormat { Moodle, Plain, Html, Markdown };

QString protectEscapes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (QStringLiteral("=~{}#:\\").contains(next)) {
                out += QChar(EscapeBase + next.unicode());
                ++i;
                continue;
            }
            if (next == QLatin1Char('n')) {
                out += QChar(EscapeBase + u'\n');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString restoreEscapes(const QString &text, TextFormat format)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() == EscapeBase + u'\n' && format == TextFormat::Html)
            out += QLatin1String("<br>"); // in HTML a line end in the source is only a blank
        else if (c.unicode() >= EscapeBase && c.unicode() < EscapeBase + 0x80)
            out += QChar(c.unicode() - EscapeBase);
        else
            out += c;
    }
    return out;
}

// The format a mark "[html]", "[markdown]", "[plain]" or "[moodle]" at the start of text names; the
// mark is taken off text. Without a mark text stays and the format is fallback.
TextFormat takeFormatMark(QString &text, TextFormat fallback)
{
    static const QRegularExpression formatMark(QStringLiteral("^\\s*\\[(html|markdown|plain|moodle)\\]"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = formatMark.match(text);
    if (!match.hasMatch())
        return fallback;
    const QString word = match.captured(1).toLower();
    text = text.mid(match.capturedEnd());
    return word == QLatin1String("html")       ? TextFormat::Html
         : word == QLatin1String("markdown")   ? TextFormat::Markdown
         : word == QLatin1String("plain")      ? TextFormat::Plain
                                               : TextFormat::Moodle;
}

// The lines of a question wrapped over several lines of the file, joined by one blank as Moodle joins
// them. Escaped line breaks ("\n") are no line ends of the file and stay.
QString joinedLines(const QString &text)
{
    if (!text.contains(QLatin1Char('\n')))
        return text;
    QString out;
    out.reserve(text.size());
    // readGift() has put '\n' between the lines, whatever line ends the file has.
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += trimmed;
    }
    return out;
}

enum class LineEnds { Join, Keep };

// A text of the question in its format, as plain text; pictures are collected. A text in Moodle's own
// or the plain format keeps the line ends of the file unless they are joined (HTML and Markdown take a
// single line end for a blank anyway).
QString plainText(const QString &raw, TextFormat format, QStringList *images, LineEnds lineEnds = LineEnds::Keep)
{
    const bool join = lineEnds == LineEnds::Join && (format == TextFormat::Moodle || format == TextFormat::Plain);
    const QString text = restoreEscapes(join ? joinedLines(raw.trimmed()) : raw.trimmed(), format);
    switch (format) {
    case TextFormat::Html:
        return PlainText::fromHtml(text, images);
    case TextFormat::Markdown:
        return PlainText::fromMarkdown(text, images);
    case TextFormat::Moodle:
    case TextFormat::Plain:
        break;
    }
    QString plain = text.trimmed();
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain;
}

struct RawAnswer
{
    QChar mark;      // '=' or '~'
    QString text;    // weight and feedback removed, escapes still protected
    double weight = 0;
};

// Splits an answer block's inside into its answers; false when something other than answers stands
// in it.
bool splitAnswers(const QString &block, QList<RawAnswer> &answers)
{
    // General feedback "####…" closes the block.
    QString inside = block;
    const int general = inside.indexOf(QLatin1String("####"));
    if (general >= 0)
        inside.truncate(general);
    int i = 0;
    while (i < inside.size() && inside.at(i).isSpace())
        ++i;
    while (i < inside.size()) {
        const QChar mark = inside.at(i);
        if (mark != QLatin1Char('=') && mark != QLatin1Char('~'))
            return false;
        int end = i + 1;
        while (end < inside.size() && inside.at(end) != QLatin1Char('=') && inside.at(end) != QLatin1Char('~'))
            ++end;
        // "=a -> b" in a matching question holds no answer mark, so one answer runs to the next mark.
        QString text = inside.mid(i + 1, end - i - 1);
        const int feedback = text.indexOf(QLatin1Char('#'));
        if (feedback >= 0)
            text.truncate(feedback);
        RawAnswer answer;
        answer.mark = mark;
        answer.weight = mark == QLatin1Char('=') ? 100 : 0;
        static const QRegularExpression weight(QStringLiteral("^\\s*%(-?\\d+(?:[.,]\\d+)?)%"));
        const QRegularExpressionMatch match = weight.match(text);
        if (match.hasMatch()) {
            answer.weight = match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            text = text.mid(match.capturedEnd());
        }
        answer.text = text;
        answers.append(answer);
        i = end;
    }
    return true;
}

QString pictureOf(QuizQuestion &question, const QStringList &images, const PictureSource &pictures)
{
    if (images.isEmpty())
        return QString();
    if (images.size() > 1)
        return QStringLiteral("Die Frage zeigt mehr als ein Bild; eine Aufgabe nimmt nur eines auf.");
    QString name = images.first();
    name.remove(QRegularExpression(QStringLiteral("^@@PLUGINFILE@@/")));
    if (!pictures)
        return QStringLiteral("Das Bild „%1“ liegt nicht bei der Frage.").arg(name);
    QString cause;
    if (!pictures(name, question.pictureData, cause))
        return QStringLiteral("Das Bild „%1“ kann nicht gelesen werden. %2").arg(name, cause);
    question.pictureName = name;
    return QString();
}

QuizQuestion readQuestion(const QString &source, const PictureSource &pictures)
{
    QuizQuestion question;
    QString rest = protectEscapes(source).trimmed();
    QString name;
    if (rest.startsWith(QLatin1String("::"))) {
        const int end = rest.indexOf(QLatin1String("::"), 2);
        if (end >= 0) {
            name = restoreEscapes(rest.mid(2, end - 2), TextFormat::Plain).simplified();
            rest = rest.mid(end + 2).trimmed();
        }
    }
    const TextFormat format = takeFormatMark(rest, TextFormat::Moodle);
    const int open = rest.indexOf(QLatin1Char('{'));
    const int close = open < 0 ? -1 : rest.indexOf(QLatin1Char('}'), open + 1);
    QString textSource = open < 0 ? rest : rest.left(open);
    const QString after = close < 0 ? QString() : rest.mid(close + 1);
    if (!after.trimmed().isEmpty())
        textSource = textSource.trimmed() + QLatin1String(" _____ ") + after.trimmed();
    QStringList images;
    // A question may be wrapped over several lines of the file; its answers may not.
    question.text = plainText(textSource, format, &images, LineEnds::Join);
    question.label = name.isEmpty() ? shortLabel(question.text) : name;
    if (open < 0) {
        question.unsupported = QStringLiteral("Sie hat keinen Antwortblock „{…}“ (ein reiner Beschreibungstext).");
        return question;
    }
    if (close < 0) {
        question.unsupported = QStringLiteral("Ihr Antwortblock „{“ wird nicht mit „}“ geschlossen.");
        return question;
    }
    if (after.contains(QLatin1Char('{'))) {
        question.unsupported = QStringLiteral("Sie hat mehr als einen Antwortblock „{…}“.");
        return question;
    }
    if (after.contains(QLatin1Char('}')) || rest.left(open).contains(QLatin1Char('}'))) {
        question.unsupported = QStringLiteral("Sie enthält ein „}“ ohne „{“ (als Text muss es „\\}“ heißen).");
        return question;
    }
    const QString block = rest.mid(open + 1, close - open - 1).trimmed();
    if (const QString problem = pictureOf(question, images, pictures); !problem.isEmpty()) {
        question.unsupported = problem;
        return question;
    }
    if (block.isEmpty()) {
        question.kind = QuizQuestion::Kind::FreeText;
        return question;
    }
    if (block.startsWith(QLatin1Char('#'))) {
        question.unsupported = QStringLiteral("Eine Zahlenfrage (numerical) hat in einem Test keinen Platz.");
        return question;
    }
    QString truth = block;
    if (const int feedback = truth.indexOf(QLatin1Char('#')); feedback >= 0)
        truth.truncate(feedback);
    truth = truth.trimmed().toUpper();
    if (truth == QLatin1String("T") || truth == QLatin1String("TRUE") || truth == QLatin1String("F")
        || truth == QLatin1String("FALSE")) {
        const bool isTrue = truth.startsWith(QLatin1Char('T'));
        question.kind = QuizQuestion::Kind::TrueFalse;
        question.answers = {{QStringLiteral("wahr"), isTrue}, {QStringLiteral("falsch"), !isTrue}};
        return question;
    }
    QList<RawAnswer> raw;
    if (!splitAnswers(block, raw) || raw.isEmpty()) {
        question.unsupported = QStringLiteral("Ihr Antwortblock ist nicht zu verstehen: Jede Antwort beginnt mit „=“ oder „~“.");
        return question;
    }
    // As Moodle tells them apart: a block with a "~" answer is a choice whatever its texts hold; one
    // of "=" answers only is a matching question when an answer pairs with "->".
    bool onlyRight = true;
    for (const RawAnswer &answer : raw)
        onlyRight = onlyRight && answer.mark == QLatin1Char('=');
    for (const RawAnswer &answer : raw) {
        if (onlyRight && answer.text.contains(QLatin1String("->"))) {
            question.unsupported = QStringLiteral("Eine Zuordnungsfrage (matching) hat in einem Test keinen Platz.");
            return question;
        }
    }
    if (onlyRight) {
        // Short answer: the examinee types; the accepted answers would show in the answer lines.
        question.kind = QuizQuestion::Kind::FreeText;
        return question;
    }
    question.kind = QuizQuestion::Kind::Choice;
    for (const RawAnswer &answer : raw) {
        // Each answer may name a format of its own after its weight, as the question text does.
        QString answerSource = answer.text;
        const TextFormat answerFormat = takeFormatMark(answerSource, format);
        QStringList answerImages;
        QuizAnswer converted{plainText(answerSource, answerFormat, &answerImages), answer.weight > 0};
        if (!answerImages.isEmpty()) {
            question.unsupported = QStringLiteral("Eine Antwort zeigt ein Bild; Antworten sind in einem Test nur Text.");
            return question;
        }
        question.answers.append(converted);
    }
    return question;
}

} // namespace

bool readGift(const QString &source, const PictureSource &pictures, QList<QuizQuestion> &questions, QString &error)
{
    QString paragraph;
    bool sawBrace = false;
    auto finish = [&] {
        if (!paragraph.trimmed().isEmpty())
            questions.append(readQuestion(paragraph, pictures));
        paragraph.clear();
    };
    // Line by line without splitting the whole text first: a file of empty lines costs no list.
    const QStringView text(source);
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
            ++end;
        const QStringView line = text.mid(start, end - start);
        start = end + (end + 1 < text.size() && text.at(end) == QLatin1Char('\r') && text.at(end + 1) == QLatin1Char('\n') ? 2 : 1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("//")))
            continue;
        if (trimmed.startsWith(QLatin1String("$CATEGORY:"), Qt::CaseInsensitive))
            continue;
        if (trimmed.isEmpty()) {
            finish();
            if (questions.size() > MaxQuizQuestions) {
                error = tooManyQuestionsText();
                return false;
            }
            continue;
        }
        sawBrace = sawBrace || line.contains(QLatin1Char('{'));
        if (!paragraph.isEmpty())
            paragraph += QLatin1Char('\n');
        paragraph += line;
    }
    finish();
    if (questions.size() > MaxQuizQuestions) {
        error = tooManyQuestionsText();
        return false;
    }
    if (!sawBrace && !questions.isEmpty()) {
        error = QStringLiteral("Die Datei ist keine GIFT-Datei: Keine Frage darin hat einen Antwortblock „{…}“.");
        return false;
    }
    return true;
}

} // namespace QuizExchange
