// Writing a test's questions as a GIFT or a Moodle XML quiz.
#include "exchange/PlainText.h"
#include "exchange/QuizModel.h"

#include <QXmlStreamWriter>

namespace QuizExchange {

namespace {

// Puts a backslash before each character GIFT uses as syntax, so "a=b" becomes "a\=b". "[", "%"
// and ";" are not in the set; a leading "[" or "%" is handled by writeGift itself.
QString giftEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        // The backslash belongs to the set too, otherwise one in the text would be read as
        // escaping the character after it.
        if (QStringLiteral("=~{}#:\\").contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// A right answer takes this share of the points in Moodle; the shares of the right answers of a
// question add up to 100 (Moodle accepts only these values).
QString shareOf(int rightAnswers)
{
    // Callers ask only when at least one answer is right, so the default stands for five: 5 × 20 =
    // 100.
    switch (rightAnswers) {
    case 1: return QStringLiteral("100");
    case 2: return QStringLiteral("50");
    case 3: return QStringLiteral("33.33333");
    case 4: return QStringLiteral("25");
    default: return QStringLiteral("20");
    }
}

// Both writers choose the answer marks from this count: one right answer gives a single choice,
// more give weights.
int rightCount(const QuizQuestion &question)
{
    int right = 0;
    for (const QuizAnswer &answer : question.answers)
        right += answer.right ? 1 : 0;
    return right;
}

// The question text as HTML, with its picture.
QString htmlText(const QuizQuestion &question, const QString &pictureSource)
{
    QString html = QStringLiteral("<p>") + PlainText::toHtml(question.text) + QStringLiteral("</p>");
    // The test is on pictureName, not on pictureSource: writeMoodleXml passes a source for each
    // question, and without a picture that is the bare prefix "@@PLUGINFILE@@/".
    if (!question.pictureName.isEmpty())
        html += QStringLiteral("<p><img src=\"%1\" alt=\"\"></p>").arg(PlainText::toHtml(pictureSource));
    return html;
}

} // namespace

// Writes per question the title between "::", the text with an optional format mark, then the
// answer block in braces. Escaping for GIFT comes last, after the conversion to HTML, because a
// reader undoes the two in the opposite order.
QByteArray writeGift(const QList<QuizQuestion> &questions)
{
    QString out = QStringLiteral("// Ein Test von Ankrix als GIFT-Quiz. Bilder liegen als Dateien neben dieser Datei.\n\n");
    for (const QuizQuestion &question : questions) {
        out += QStringLiteral("::") + giftEscaped(question.label) + QStringLiteral("::");
        // Decides the format of the answers as well: Moodle reads an answer without a mark of its
        // own in the format of the question text.
        const bool html = !question.pictureName.isEmpty();
        if (html) {
            // The picture is named in the text; the GIFT file itself cannot carry it.
            out += QStringLiteral("[html]") + giftEscaped(htmlText(question, question.pictureName));
        } else {
            // Moodle's own format would take "<b>" or "&amp;" in a text for markup; plain shows them as they are.
            bool markup = question.text.startsWith(QLatin1Char('['));
            // The answers are searched along with the text because they take over its format: a
            // "<" in one answer is enough to mark the whole question plain.
            for (const QString &text : [&question] {
                     QStringList texts{question.text};
                     for (const QuizAnswer &answer : question.answers)
                         texts.append(answer.text);
                     return texts;
                 }())
                markup = markup || text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('&'));
            if (markup)
                out += QStringLiteral("[plain]");
            out += giftEscaped(question.text);
        }
        // What the reader takes off an answer's start, a weight "%50%" or a format mark "[html]", must stay
        // text when the answer begins with it: in HTML the character is written as an entity, otherwise
        // the answer is marked plain, and a mark is taken off only once.
        auto answerText = [html](const QString &text) {
            // Only the first character counts, since a weight or a format mark is recognised
            // nowhere else in an answer.
            const bool markLike = text.startsWith(QLatin1Char('%')) || text.startsWith(QLatin1Char('['));
            if (html) {
                QString escaped = PlainText::toHtml(text);
                // Replaces exactly one character, which relies on toHtml leaving a leading "%" or
                // "[" as it is.
                if (markLike)
                    escaped.replace(0, 1, text.startsWith(QLatin1Char('%')) ? QStringLiteral("&#37;") : QStringLiteral("&#91;"));
                // "%5 mehr" has become "&#37;5 mehr" and is written as "&\#37;5 mehr"; the "#" of
                // the entity needs the backslash like any other.
                return giftEscaped(escaped);
            }
            return markLike ? QStringLiteral("[plain]") + giftEscaped(text) : giftEscaped(text);
        };
        // The two kinds with a fixed block go on to the next question from inside the switch; only
        // Choice breaks out of it and reaches the answer list below.
        switch (question.kind) {
        case QuizQuestion::Kind::FreeText:
            // Empty braces are an essay in GIFT. They have no place for the lines given to the
            // examinee, which writeMoodleXml puts into its responsetemplate.
            out += QStringLiteral(" {}\n\n");
            continue;
        case QuizQuestion::Kind::TrueFalse:
            // The first answer stands for "wahr" and must exist: first() on an empty list is
            // undefined.
            out += question.answers.first().right ? QStringLiteral(" {TRUE}\n\n") : QStringLiteral(" {FALSE}\n\n");
            continue;
        case QuizQuestion::Kind::Choice:
            break;
        }
        const int right = rightCount(question);
        // A block of "=" answers alone would be a short answer (or, with "->" in a text, a matching
        // question); a "~" keeps it a choice.
        const bool allRight = right == question.answers.size();
        out += QStringLiteral(" {\n");
        for (const QuizAnswer &answer : question.answers) {
            // Must be tested first: a lone right answer would otherwise get "=" and turn into a
            // short answer; here it becomes "~%100%". With two right and two wrong answers the
            // later branches write "~%50%" and "~%-50%", so ticking everything earns 100 - 100 =
            // 0.
            if (allRight)
                out += QStringLiteral("\t~%") + shareOf(right) + QStringLiteral("%");
            else if (right == 1 && answer.right)
                out += QStringLiteral("\t=");
            else if (right > 1 && answer.right)
                out += QStringLiteral("\t~%") + shareOf(right) + QStringLiteral("%");
            else if (right > 1)
                out += QStringLiteral("\t~%-") + shareOf(right) + QStringLiteral("%");
            else
                out += QStringLiteral("\t~");
            out += answerText(answer.text) + QLatin1Char('\n');
        }
        // The blank line is what separates questions in GIFT.
        out += QStringLiteral("}\n\n");
    }
    return out.toUtf8();
}

// Builds the quiz as one XML document in memory. The stream writer escapes what it is given, so
// the HTML from htmlText is passed as it is and must not be escaped for XML beforehand.
QByteArray writeMoodleXml(const QList<QuizQuestion> &questions)
{
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeComment(QStringLiteral(" Ein Test von Ankrix als Moodle-XML-Quiz "));
    xml.writeStartElement(QStringLiteral("quiz"));
    // Moodle wraps most texts in a "text" element inside the named one. An empty format leaves the
    // attribute out, as for the question name.
    auto textElement = [&xml](const QString &element, const QString &format, const QString &text) {
        xml.writeStartElement(element);
        if (!format.isEmpty())
            xml.writeAttribute(QStringLiteral("format"), format);
        xml.writeTextElement(QStringLiteral("text"), text);
        xml.writeEndElement();
    };
    for (const QuizQuestion &question : questions) {
        const char *type = question.kind == QuizQuestion::Kind::FreeText    ? "essay"
                         : question.kind == QuizQuestion::Kind::TrueFalse ? "truefalse"
                                                                           : "multichoice";
        xml.writeStartElement(QStringLiteral("question"));
        xml.writeAttribute(QStringLiteral("type"), QString::fromLatin1(type));
        textElement(QStringLiteral("name"), QString(), question.label);
        // Written by hand instead of through textElement because the picture's "file" element has
        // to stand inside questiontext, after the text.
        xml.writeStartElement(QStringLiteral("questiontext"));
        xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
        xml.writeTextElement(QStringLiteral("text"), htmlText(question, QStringLiteral("@@PLUGINFILE@@/") + question.pictureName));
        if (!question.pictureName.isEmpty()) {
            xml.writeStartElement(QStringLiteral("file"));
            xml.writeAttribute(QStringLiteral("name"), question.pictureName);
            xml.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
            xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
            xml.writeCharacters(QString::fromLatin1(question.pictureData.toBase64()));
            xml.writeEndElement();
        }
        xml.writeEndElement();
        textElement(QStringLiteral("generalfeedback"), QStringLiteral("html"), QString());
        xml.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
        xml.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0"));
        xml.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
        switch (question.kind) {
        case QuizQuestion::Kind::FreeText: {
            xml.writeTextElement(QStringLiteral("responseformat"), QStringLiteral("plain"));
            xml.writeTextElement(QStringLiteral("responserequired"), QStringLiteral("1"));
            xml.writeTextElement(QStringLiteral("responsefieldlines"), QStringLiteral("5"));
            xml.writeTextElement(QStringLiteral("attachments"), QStringLiteral("0"));
            // The lines a free-text question gives the examinee to start from.
            QStringList lines;
            for (const QuizAnswer &answer : question.answers)
                lines.append(answer.text);
            // The answers become one text, a line each: "a" and "b" give "a\nb", and no answers
            // give an empty template.
            textElement(QStringLiteral("responsetemplate"), QStringLiteral("plain_text"), lines.join(QLatin1Char('\n')));
            break;
        }
        case QuizQuestion::Kind::TrueFalse: {
            // Only the first answer is read, and the list must not be empty. The second fraction
            // is its opposite, so exactly one of the two gets 100.
            const bool isTrue = question.answers.first().right;
            xml.writeStartElement(QStringLiteral("answer"));
            xml.writeAttribute(QStringLiteral("fraction"), isTrue ? QStringLiteral("100") : QStringLiteral("0"));
            xml.writeAttribute(QStringLiteral("format"), QStringLiteral("moodle_auto_format"));
            // Moodle expects the English words here, whatever the answers in the test are called.
            xml.writeTextElement(QStringLiteral("text"), QStringLiteral("true"));
            xml.writeEndElement();
            xml.writeStartElement(QStringLiteral("answer"));
            xml.writeAttribute(QStringLiteral("fraction"), isTrue ? QStringLiteral("0") : QStringLiteral("100"));
            xml.writeAttribute(QStringLiteral("format"), QStringLiteral("moodle_auto_format"));
            xml.writeTextElement(QStringLiteral("text"), QStringLiteral("false"));
            xml.writeEndElement();
            break;
        }
        case QuizQuestion::Kind::Choice: {
            const int right = rightCount(question);
            // No right answer at all also counts as single choice; each fraction is then 0.
            xml.writeTextElement(QStringLiteral("single"), right <= 1 ? QStringLiteral("true") : QStringLiteral("false"));
            xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
            xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("abc"));
            for (const QuizAnswer &answer : question.answers) {
                // Same weights as in writeGift: two right answers out of three give 50, 50 and
                // -50, one right gives 100, 0 and 0. With a single right answer the wrong ones
                // cost nothing.
                QString fraction = QStringLiteral("0");
                if (answer.right)
                    fraction = shareOf(right);
                else if (right > 1)
                    fraction = QStringLiteral("-") + shareOf(right);
                xml.writeStartElement(QStringLiteral("answer"));
                xml.writeAttribute(QStringLiteral("fraction"), fraction);
                xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
                // Needs no guard for a leading "%" or "[", because weight and format are
                // attributes here and not part of the text.
                xml.writeTextElement(QStringLiteral("text"), QStringLiteral("<p>") + PlainText::toHtml(answer.text) + QStringLiteral("</p>"));
                xml.writeEndElement();
            }
            break;
        }
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return data;
}

} // namespace QuizExchange
