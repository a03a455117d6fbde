// The Moodle XML reader, on QXmlStreamReader: <quiz> holds <question type="…"> elements; texts
// carry their format and pictures come along as base64 <file> elements.
#include "exchange/PlainText.h"
#include "exchange/QuizExchange.h"
#include "exchange/QuizModel.h"

#include <QRegularExpression>
#include <QHash>
#include <QXmlStreamReader>

namespace QuizExchange {

namespace {

// Turns a Moodle XML document into quiz questions in one forward pass. readMoodleXml() creates a
// Reader, whose read() walks the root's children and has readQuestion() take each question apart,
// with Text carrying a content, its format and its pictures between the methods. What a test
// cannot hold is noted in that question's unsupported text and reading goes on; malformed XML, a
// wrong root or too many questions end it with false and an error.
struct Text
{
    QString text;
    // The format attribute as written, empty when the element has none.
    QString format;
    QStringList images;
    QList<Picture> files;
    // The first problem met with a file. Once it is set, addPicture() adds nothing more, and for
    // the question text readQuestion() makes it the reason the question is unsupported.
    QString fileProblem;
};

// The plain text of a text in the given format.
QString plainOf(const QString &text, const QString &format, QStringList *images)
{
    // A missing format counts as HTML. A name other than html and markdown, such as "plain_text",
    // ends in the plain branch below.
    const QString f = format.toLower();
    if (f == QLatin1String("html") || f.isEmpty())
        return PlainText::fromHtml(text, images);
    if (f == QLatin1String("markdown"))
        return PlainText::fromMarkdown(text, images);
    QString plain = text.trimmed();
    // Pairs are replaced before single "\r" characters; the other way round, "\r\n" would become
    // two line ends.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain;
}

// All reading methods share and advance the one stream m_xml. Those that read an element are
// entered on its start tag and leave the stream on its end tag; one that stopped short would make
// the caller's readNextStartElement() loop take inner elements for siblings.
class Reader
{
public:
    explicit Reader(const QByteArray &data) : m_xml(data) {}

    // Questions are appended as they are read, so after a false return the list still holds those
    // read before the error. Entries already in the list count towards the limit.
    bool read(QList<QuizQuestion> &questions, QString &error)
    {
        // Malformed input and a well-formed file with another root both end here; hasError()
        // decides which message fits.
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("quiz")) {
            error = m_xml.hasError() ? xmlError() : QStringLiteral("Die Datei ist keine Moodle-XML-Datei: Ihr Wurzelelement ist nicht <quiz>.");
            return false;
        }
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("question")) {
                m_xml.skipCurrentElement();
                continue;
            }
            const QString type = m_xml.attributes().value(QLatin1String("type")).toString();
            if (type == QLatin1String("category")) {
                m_xml.skipCurrentElement();
                continue;
            }
            QuizQuestion question = readQuestion(type);
            // Checked before appending, because readQuestion() returns an incomplete question
            // after an XML error. The check after the loop reports it.
            if (m_xml.hasError())
                break;
            questions.append(question);
            // Exactly MaxQuizQuestions entries still pass; the next one ends the reading.
            if (questions.size() > MaxQuizQuestions) {
                error = tooManyQuestionsText();
                return false;
            }
        }
        if (m_xml.hasError()) {
            error = xmlError();
            return false;
        }
        return true;
    }

private:
    QString xmlError() const
    {
        return QStringLiteral("Die Moodle-XML-Datei ist fehlerhaft (Zeile %1, Spalte %2): %3")
            .arg(m_xml.lineNumber())
            .arg(m_xml.columnNumber())
            .arg(m_xml.errorString());
    }

    // A <text> element's content, or a whole element that holds <text> and <file> elements.
    Text readText()
    {
        Text result;
        // Attributes belong to the current start tag, so they are taken before the stream moves
        // on.
        result.format = m_xml.attributes().value(QLatin1String("format")).toString();
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("text")) {
                // A second text element would replace the first, whereas pictures from several
                // file elements add up.
                result.text = readTextContent();
            } else if (m_xml.name() == QLatin1String("file")) {
                readFile(result);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return result;
    }

    // The characters of the current element and of all elements inside it, in order; the inner
    // elements' tags are left out. Read in one loop, not element by element (QXmlStreamReader's
    // readElementText does that by calling itself), so that any depth of nesting costs no stack.
    QString readTextContent()
    {
        QString content;
        // Counts the open elements, starting with the current one. For "<text>a<b>c</b>d</text>"
        // it goes 1, 2, 1, 0 and the content is "acd". atEnd() also turns true on an XML error,
        // which ends the loop when the closing tag never comes.
        qint64 depth = 1;
        while (depth > 0 && !m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                content += m_xml.text();
                break;
            case QXmlStreamReader::StartElement:
                ++depth;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            default:
                break;
            }
        }
        return content;
    }

    void readFile(Text &text)
    {
        // Name and encoding must be fetched before readElementText(), which moves the stream to
        // the end tag.
        const QString name = m_xml.attributes().value(QLatin1String("name")).toString();
        const QString encoding = m_xml.attributes().value(QLatin1String("encoding")).toString();
        const QString content = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (encoding.compare(QLatin1String("base64"), Qt::CaseInsensitive) != 0) {
            // An earlier problem is kept, so the message names the first file that failed.
            if (text.fileProblem.isEmpty())
                text.fileProblem = QStringLiteral("Die Datei „%1“ ist nicht base64-kodiert.").arg(name);
            return;
        }
        addPicture(text, name, content);
    }

    // A picture given as base64 (a <file> element, or Moodle 1.9's <image_base64>), added to text's files.
    static void addPicture(Text &text, const QString &name, const QString &content)
    {
        if (!text.fileProblem.isEmpty())
            return;
        // Checked before decoding, so an oversized picture costs no further copies. Four base64
        // characters carry three bytes; padding can make the estimate up to two bytes too high, as
        // 8 characters count as 6 bytes when "==" leaves only 4, and the added 3 allows for that.
        if (content.size() / 4 * 3 > MaxPictureBytes + 3) {
            text.fileProblem = QStringLiteral("Das Bild „%1“ ist größer als %2 MB.").arg(name).arg(MaxPictureBytes / (1024 * 1024));
            return;
        }
        QByteArray base64 = content.toLatin1();
        // Base64 in XML is often wrapped or indented, and the strict decoding below would refuse
        // those blanks and line ends.
        base64.replace(' ', QByteArray()).replace('\n', QByteArray()).replace('\r', QByteArray()).replace('\t', QByteArray());
        auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            text.fileProblem = QStringLiteral("Das Bild „%1“ ist nicht lesbar (fehlerhaftes base64).").arg(name);
            return;
        }
        text.files.append({name, *decoded});
    }

    // Works in two stages: the loop gathers the child elements in whatever order they come, then
    // the code after it judges type, pictures and answers. The result is usable as a question only
    // when unsupported is empty.
    QuizQuestion readQuestion(const QString &type)
    {
        QuizQuestion question;
        QString name;
        Text questionText;
        Text template_;
        bool haveTemplate = false;
        struct XmlAnswer
        {
            Text text;
            double fraction = 0;
        };
        QList<XmlAnswer> answers;
        bool answerPicture = false;
        bool subquestions = false;
        // Moodle 1.9 gave a question one picture of its own: its name in <image>, its bytes in <image_base64>.
        QString oldPictureName;
        QString oldPictureData;
        bool oldPictureCarried = false;
        while (m_xml.readNextStartElement()) {
            const auto element = m_xml.name();
            if (element == QLatin1String("name")) {
                name = readText().text.simplified();
            } else if (element == QLatin1String("questiontext")) {
                questionText = readText();
            } else if (element == QLatin1String("answer")) {
                XmlAnswer answer;
                // A missing or unreadable fraction becomes 0, which makes the answer a wrong one.
                answer.fraction = m_xml.attributes().value(QLatin1String("fraction")).toString().toDouble();
                answer.text = readText();
                answerPicture = answerPicture || !answer.text.files.isEmpty();
                answers.append(answer);
            } else if (element == QLatin1String("responsetemplate")) {
                template_ = readText();
                haveTemplate = true;
            } else if (element == QLatin1String("image")) {
                oldPictureName = m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            } else if (element == QLatin1String("image_base64")) {
                oldPictureData = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
                oldPictureCarried = true;
            } else if (element == QLatin1String("subquestion")) {
                subquestions = true;
                m_xml.skipCurrentElement();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // The half-read question is returned as it is; read() sees the same error and drops it.
        if (m_xml.hasError())
            return question;
        // Done after the loop, because a questiontext element following the image would replace
        // questionText and lose the picture. The path is cut after its last slash, "pics/cat.png"
        // giving "cat.png"; without a slash lastIndexOf() gives -1 and the whole name stays.
        if (!oldPictureName.isEmpty()) {
            // The name was a path among the course's files; the picture lies in the project folder by its
            // name alone.
            const QString name = oldPictureName.mid(oldPictureName.lastIndexOf(QLatin1Char('/')) + 1);
            // A name without data is a problem of its own, but does not displace one already
            // noted.
            if (oldPictureCarried)
                addPicture(questionText, name, oldPictureData);
            else if (questionText.fileProblem.isEmpty())
                questionText.fileProblem = QStringLiteral("Das Bild „%1“ liegt nicht in der Quizdatei.").arg(oldPictureName);
        }
        QStringList images;
        question.text = plainOf(questionText.text, questionText.format, &images);
        // Text and label are set before the type is judged, so an unsupported question can still
        // be named to the user.
        question.label = name.isEmpty() ? shortLabel(question.text) : name;

        if (type == QLatin1String("multichoice")) {
            question.kind = QuizQuestion::Kind::Choice;
        } else if (type == QLatin1String("truefalse")) {
            question.kind = QuizQuestion::Kind::TrueFalse;
        } else if (type == QLatin1String("shortanswer") || type == QLatin1String("essay")) {
            question.kind = QuizQuestion::Kind::FreeText;
        } else {
            // When the type attribute is missing, subquestion elements are what shows a matching
            // question.
            question.unsupported = unsupportedType(subquestions && type.isEmpty() ? QStringLiteral("matching") : type);
            return question;
        }
        // From here on the first reason found wins. Once these checks are passed, the question
        // text has at most one picture.
        if (!questionText.fileProblem.isEmpty()) {
            question.unsupported = questionText.fileProblem;
            return question;
        }
        if (questionText.files.size() > 1) {
            question.unsupported = QStringLiteral("Die Frage bringt mehr als ein Bild mit; eine Aufgabe nimmt nur eines auf.");
            return question;
        }
        if (answerPicture) {
            question.unsupported = QStringLiteral("Eine Antwort zeigt ein Bild; Antworten sind in einem Test nur Text.");
            return question;
        }
        if (questionText.files.size() == 1) {
            question.pictureName = questionText.files.first().fileName;
            question.pictureData = questionText.files.first().data;
        }
        switch (question.kind) {
        case QuizQuestion::Kind::Choice:
            for (const XmlAnswer &answer : answers) {
                QStringList answerImages;
                // Any positive fraction makes an answer right: 100 and 50 do, 0 and -50 do not.
                question.answers.append({plainOf(answer.text.text, answer.text.format, &answerImages), answer.fraction > 0});
                // Catches pictures named in the answer's markup; answerPicture above covers those
                // brought along as file elements.
                if (!answerImages.isEmpty()) {
                    question.unsupported = QStringLiteral("Eine Antwort zeigt ein Bild; Antworten sind in einem Test nur Text.");
                    return question;
                }
            }
            break;
        case QuizQuestion::Kind::TrueFalse: {
            // The file may list the two answers in either order, but the result is always "wahr"
            // before "falsch". A fraction of 0 for true and 100 for false marks only "falsch" as
            // right; a word that does not occur stays wrong.
            bool isTrue = false;
            bool isFalse = false;
            for (const XmlAnswer &answer : answers) {
                const QString word = answer.text.text.trimmed().toLower();
                if (word == QLatin1String("true"))
                    isTrue = answer.fraction > 0;
                else if (word == QLatin1String("false"))
                    isFalse = answer.fraction > 0;
            }
            question.answers = {{QStringLiteral("wahr"), isTrue}, {QStringLiteral("falsch"), isFalse}};
            break;
        }
        case QuizQuestion::Kind::FreeText:
            // The lines of an essay's response template are given to the examinee; the accepted answers
            // of a short answer question are not, since the examinee would see them.
            if (type == QLatin1String("essay") && haveTemplate) {
                // Unlike in plainOf(), a missing format counts as plain text here, so the
                // template's line structure is kept.
                const QString f = template_.format.toLower();
                QString lines = f == QLatin1String("html") || f == QLatin1String("markdown")
                                    ? plainOf(template_.text, template_.format, nullptr)
                                    : template_.text; // plain lines keep their places, empty ones too
                lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                // Splitting an empty string would still give one empty line, and so one empty
                // answer.
                if (!lines.isEmpty()) {
                    // Empty lines become empty answers: "a", an empty line and "b" give three,
                    // none of them marked right.
                    for (const QString &line : lines.split(QLatin1Char('\n')))
                        question.answers.append({line.trimmed(), false});
                }
            }
            break;
        }
        return question;
    }

    static QString unsupportedType(const QString &type)
    {
        // Built on the first call and kept. A type not listed is called just "Frage".
        static const QHash<QString, QString> names = {
            {QStringLiteral("matching"), QStringLiteral("Zuordnungsfrage")},
            {QStringLiteral("numerical"), QStringLiteral("Zahlenfrage")},
            {QStringLiteral("calculated"), QStringLiteral("Berechnungsfrage")},
            {QStringLiteral("calculatedsimple"), QStringLiteral("Berechnungsfrage")},
            {QStringLiteral("calculatedmulti"), QStringLiteral("Berechnungsfrage")},
            {QStringLiteral("cloze"), QStringLiteral("Lückentextfrage")},
            {QStringLiteral("multianswer"), QStringLiteral("Lückentextfrage")},
            {QStringLiteral("description"), QStringLiteral("Beschreibung ohne Antworten")},
            {QStringLiteral("ddwtos"), QStringLiteral("Drag-and-Drop-Frage")},
            {QStringLiteral("ddimageortext"), QStringLiteral("Drag-and-Drop-Frage")},
            {QStringLiteral("ddmarker"), QStringLiteral("Drag-and-Drop-Frage")},
            {QStringLiteral("gapselect"), QStringLiteral("Lückentextfrage")},
            {QStringLiteral("randomsamatch"), QStringLiteral("Zuordnungsfrage")},
        };
        const QString kind = names.value(type, QStringLiteral("Frage"));
        // Both values go in with one arg() call, so a "%1" inside the type from the file is not
        // filled in turn. "numerical" gives "Eine Zahlenfrage (Typ „numerical“) …".
        return QStringLiteral("Eine %1 (Typ „%2“) hat in einem Test keinen Platz.").arg(kind, type);
    }

    QXmlStreamReader m_xml;
};

} // namespace

bool readMoodleXml(const QByteArray &data, QList<QuizQuestion> &questions, QString &error)
{
    // A Reader is good for one pass, since its stream does not go back, so each call makes its
    // own.
    Reader reader(data);
    return reader.read(questions, error);
}

} // namespace QuizExchange
