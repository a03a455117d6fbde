// Moodle quizzes in and out: the format of a file, the test built from a quiz's questions, and the
// writing of both sides through the atomic save layer.
#include "exchange/QuizExchange.h"

#include "storage/AttachmentName.h"
#include "format/Cp1252.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "exchange/QuizModel.h"
#include "storage/RegularFile.h"
#include "storage/SafePath.h"
#include "storage/SaveBatch.h"
#include "storage/SaveFile.h"
#include "format/Scrambler.h"
#include "format/SingleLineText.h"
#include "format/TestLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace QuizExchange {

using namespace TestLayout;

// Builds the test grid from the questions, refusing or leaving out what a test cannot hold.
ImportResult buildTest(QList<QuizQuestion> questions, bool skipUnsupported);

QString questionName(int position, const QString &label)
{
    if (label.isEmpty())
        return QStringLiteral("Frage %1").arg(position);
    return QStringLiteral("Frage %1 („%2“)").arg(position).arg(label);
}

QString tooManyQuestionsText()
{
    return QStringLiteral("Die Quizdatei enthält mehr als %1 Fragen; ein Test fasst höchstens %2 Aufgaben.")
        .arg(MaxQuizQuestions)
        .arg(MaxQuestions);
}

QString shortLabel(const QString &text)
{
    QString line = text.left(text.indexOf(QLatin1Char('\n')) < 0 ? text.size() : text.indexOf(QLatin1Char('\n')));
    line = line.simplified();
    if (line.size() > 40)
        line = line.left(39).trimmed() + QChar(0x2026);
    return line;
}

namespace {

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

// Tabs become blanks and other control characters go (they mean nothing in a line); a line break
// is kept for the check that refuses it.
QString cleanControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\t')
            out += QLatin1Char(' ');
        else if (isLineBreak(code))
            out += c;
        else if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            continue;
        else
            out += c;
    }
    return out;
}

// Why a text cannot stand in a cell; empty when it can. what names the text ("Der Fragetext").
QString cellProblem(const QString &text, const QString &what)
{
    for (QChar c : text) {
        if (isLineBreak(c.unicode()))
            return QStringLiteral("%1 enthält einen Zeilenumbruch; eine Zelle des Tests hält nur eine Zeile.").arg(what);
    }
    const int bad = Cp1252::firstUnencodable(text);
    if (bad >= 0)
        return QStringLiteral("%1 enthält das Zeichen %2, das eine Testdatei (Windows-1252) nicht speichern kann.")
            .arg(what, Cp1252::describeCharacter(text, bad));
    if (text.size() > MaxCellLength)
        return QStringLiteral("%1 ist länger als %2 Zeichen.").arg(what).arg(MaxCellLength);
    return QString();
}

// Why a picture of this name cannot lie beside a test; empty when it can.
QString pictureNameProblem(const QString &name)
{
    const QString problem = AttachmentName::problem(name);
    if (problem.isEmpty())
        return QString();
    // The editor's message asks to choose the file again; here only its reason fits.
    const QStringList parts = problem.split(QLatin1Char('\r'));
    return QStringLiteral("Der Bildname „%1“ taugt nicht für den Projektordner. %2")
        .arg(SingleLineText::cleaned(name), parts.size() >= 3 ? parts.at(1) : problem);
}

// Whether a file of this name would take the place of the examinee program the teacher program
// copies into a project folder ("Pupitra", "Pupitra.exe" on Windows; a folder may serve both systems),
// compared as Windows compares names. Standing there, it would keep the program from being copied.
bool isExamineeProgramName(const QString &name)
{
    return name.compare(QLatin1String("Pupitra"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Pupitra.exe"), Qt::CaseInsensitive) == 0;
}

// The name a picture of the quiz takes in the project folder: its own, but never the examinee
// program's. Such a picture is renamed as the teacher program renames a picture whose name is taken
// ("Pupitra_2.exe"), to the first such name no other picture of the quiz has.
QString pictureNameInFolder(const QString &name, const QList<QuizQuestion> &questions)
{
    if (!isExamineeProgramName(name))
        return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ending = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = stem + QLatin1Char('_') + QString::number(n) + ending;
        if (std::none_of(questions.cbegin(), questions.cend(), [&candidate](const QuizQuestion &question) {
                return question.pictureName.compare(candidate, Qt::CaseInsensitive) == 0;
            }))
            return candidate;
    }
}

// Why a test cannot hold the question; empty when it can. Cleans its texts on the way.
QString questionProblem(QuizQuestion &question, const QHash<QString, QByteArray> &pictures)
{
    if (!question.unsupported.isEmpty())
        return question.unsupported;
    question.text = cleanControls(question.text).trimmed();
    if (QString problem = cellProblem(question.text, QStringLiteral("Der Fragetext")); !problem.isEmpty())
        return problem;
    if (question.kind == QuizQuestion::Kind::FreeText) {
        while (!question.answers.isEmpty() && question.answers.constLast().text.trimmed().isEmpty())
            question.answers.removeLast();
    }
    if (question.answers.size() > 5) {
        if (question.kind == QuizQuestion::Kind::FreeText)
            return QStringLiteral("Die Vorgabe für die Textantwort hat %1 Zeilen; eine Aufgabe hat höchstens 5.")
                .arg(question.answers.size());
        return QStringLiteral("Sie hat %1 Antworten; eine Aufgabe hat höchstens 5.").arg(question.answers.size());
    }
    for (int i = 0; i < question.answers.size(); ++i) {
        QuizAnswer &answer = question.answers[i];
        answer.text = cleanControls(answer.text).trimmed();
        if (QString problem = cellProblem(answer.text, QStringLiteral("Antwort %1").arg(i + 1)); !problem.isEmpty())
            return problem;
        if (question.kind != QuizQuestion::Kind::FreeText && answer.text.isEmpty())
            return QStringLiteral("Antwort %1 ist leer.").arg(i + 1);
    }
    if (question.kind != QuizQuestion::Kind::FreeText && question.answers.isEmpty())
        return QStringLiteral("Sie hat keine Antworten.");
    if (!question.pictureName.isEmpty()) {
        if (QString problem = pictureNameProblem(question.pictureName); !problem.isEmpty())
            return problem;
        if (question.pictureData.size() > MaxPictureBytes)
            return QStringLiteral("Das Bild „%1“ ist größer als %2 MB.")
                .arg(question.pictureName)
                .arg(MaxPictureBytes / (1024 * 1024));
        // Names are compared as Windows compares them: two pictures must not share one file.
        const auto known = pictures.constFind(question.pictureName.toLower());
        if (known != pictures.constEnd() && *known != question.pictureData)
            return QStringLiteral("Ein anderes Bild derselben Quizdatei heißt ebenfalls „%1“.").arg(question.pictureName);
    }
    const QString prefixed = QStringLiteral("Aufgabe 199: ") + question.text;
    if (prefixed.size() > MaxCellLength)
        return QStringLiteral("Der Fragetext ist länger als %1 Zeichen.").arg(MaxCellLength - 13);
    return QString();
}

void writeBlock(Grid &grid, int number, const QuizQuestion &question)
{
    const int r = blockRow(number);
    grid.setCell(TextColumn, r, QStringLiteral("Aufgabe %1: ").arg(number) + question.text);
    if (!question.pictureName.isEmpty())
        grid.setCell(PictureColumn, r, question.pictureName);
    const bool freeText = question.kind == QuizQuestion::Kind::FreeText;
    for (int i = 1; i <= 5; ++i) {
        const QuizAnswer answer = i <= question.answers.size() ? question.answers.at(i - 1) : QuizAnswer();
        grid.setCell(TextColumn, answerRow(r, i), answer.text);
        grid.setCell(ChoiceColumn, answerRow(r, i), falseWord());
        grid.setCell(KeyColumn, answerRow(r, i), truthWord(!freeText && answer.right));
    }
    if (freeText)
        grid.setCell(PictureColumn, textMarkerRow(r), textMarker());
}

QString readFailed(const QString &path, const QString &cause)
{
    return QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. %2").arg(QDir::toNativeSeparators(path), cause);
}

// The bytes of a regular file of at most limit bytes.
bool readBounded(const QString &path, qint64 limit, QByteArray &bytes, QString &error)
{
    QFile file;
    QString cause;
    if (!RegularFile::open(file, path, &cause)) {
        error = readFailed(path, cause);
        return false;
    }
    if (file.size() > limit) {
        error = readFailed(path, QStringLiteral("Sie ist größer als %1 MB.").arg(limit / (1024 * 1024)));
        return false;
    }
    bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        error = readFailed(path, file.errorString());
        return false;
    }
    if (bytes.size() > limit) {
        error = readFailed(path, QStringLiteral("Sie ist größer als %1 MB.").arg(limit / (1024 * 1024)));
        return false;
    }
    return true;
}

// The text of a quiz file. A byte-order mark says the encoding: UTF-8, or UTF-16 as Windows Notepad
// saves "Unicode" (little-endian) and "Unicode big endian". Without one the file is UTF-8, or, where
// it is no valid UTF-8, Windows-1252.
QString decodeText(const QByteArray &data)
{
    struct Mark
    {
        const char *bytes;
        QStringDecoder::Encoding encoding;
    };
    static const Mark marks[] = {
        {"\xEF\xBB\xBF", QStringDecoder::Utf8},
        {"\xFF\xFE", QStringDecoder::Utf16LE},
        {"\xFE\xFF", QStringDecoder::Utf16BE},
    };
    for (const Mark &mark : marks) {
        if (data.startsWith(mark.bytes)) {
            QStringDecoder decoder(mark.encoding, QStringDecoder::Flag::Stateless);
            return decoder.decode(QByteArrayView(data).sliced(qstrlen(mark.bytes)));
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    // Older quiz files from Windows are often in its code page rather than in UTF-8.
    if (utf8.hasError())
        text = Cp1252::decode(data);
    return text;
}

ImportResult importWith(const QByteArray &data, Format format, bool skipUnsupported, const PictureSource &pictures)
{
    ImportResult result;
    if (data.size() > MaxSourceBytes) {
        result.error = QStringLiteral("Die Quizdatei ist größer als %1 MB.").arg(MaxSourceBytes / (1024 * 1024));
        return result;
    }
    QList<QuizQuestion> questions;
    const bool read = format == Format::Gift ? readGift(decodeText(data), pictures, questions, result.error)
                                             : readMoodleXml(data, questions, result.error);
    if (!read)
        return result;
    return buildTest(std::move(questions), skipUnsupported);
}

// Strips the question prefix the editor wrote ("Aufgabe 3: "); a text without it stays whole.
QString withoutPrefix(const QString &cell)
{
    const int colon = cell.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return cell;
    const QString head = cell.left(colon).trimmed();
    if (!head.startsWith(QLatin1String("Aufgabe")))
        return cell;
    bool number = false;
    head.mid(7).trimmed().toInt(&number);
    if (!number && head != QLatin1String("Aufgabe"))
        return cell;
    QString rest = cell.mid(colon + 1);
    if (rest.startsWith(QLatin1Char(' ')))
        rest.remove(0, 1);
    return rest;
}

QString writeFailed(const QString &path, const QString &cause)
{
    return QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden. %2").arg(QDir::toNativeSeparators(path), cause);
}

// Writes the pictures beside a file and then the file itself; all or nothing. A picture whose name
// already holds the same bytes is left as it is; one holding other bytes refuses the whole write.
bool writeWithPictures(const QString &mainPath, const QByteArray &mainBytes, const QList<Picture> &pictures,
                       QString *error)
{
    QString message;
    const QString folder = QFileInfo(mainPath).absolutePath();
    SaveBatch batch;
    for (const Picture &picture : pictures) {
        if (const QString problem = pictureNameProblem(picture.fileName); !problem.isEmpty()) {
            message = problem;
            break;
        }
        if (picture.fileName.compare(QFileInfo(mainPath).fileName(), Qt::CaseInsensitive) == 0) {
            message = QStringLiteral("Ein Bild heißt wie die Datei „%1“ selbst. Bitte einen anderen Namen wählen.")
                          .arg(QDir::toNativeSeparators(mainPath));
            break;
        }
        const QString path = SafePath::join(folder, picture.fileName);
        const QFileInfo existing(path);
        if (existing.exists() || existing.isSymLink()) {
            QByteArray present;
            QString readError;
            if (existing.isFile() && !existing.isSymLink() && existing.size() == picture.data.size()
                && readBounded(path, MaxPictureBytes, present, readError) && present == picture.data)
                continue;
            message = QStringLiteral("Neben „%1“ liegt schon eine andere Datei „%2“. Bitte umbenennen oder einen anderen Ordner wählen.")
                          .arg(QDir::toNativeSeparators(mainPath), picture.fileName);
            break;
        }
        if (!batch.write(path, picture.data, &message))
            break;
    }
    if (message.isEmpty())
        batch.commit(&message);
    if (message.isEmpty())
        SaveFile::write(mainPath, mainBytes, &message);
    if (!message.isEmpty()) {
        batch.discard();
        if (error)
            *error = message;
        return false;
    }
    batch.keep();
    return true;
}

std::optional<Format> formatOfContent(const QByteArray &head)
{
    // The text decoded as a quiz is (a file of UTF-16 with its mark too); only its first characters count.
    QByteArray start = decodeText(head).toUtf8().trimmed();
    if (start.startsWith("<?xml") || start.startsWith("<quiz"))
        return Format::MoodleXml;
    if (start.contains('{'))
        return Format::Gift;
    return std::nullopt;
}

} // namespace

ImportResult buildTest(QList<QuizQuestion> questions, bool skipUnsupported)
{
    ImportResult result;
    Grid grid;
    QHash<QString, QByteArray> pictures;
    QList<Picture> pictureList;
    int number = 0;
    bool single = true;
    // Named from the quiz as it came, so that one picture used by several questions keeps one name.
    QHash<QString, QString> renamed;
    for (const QuizQuestion &question : std::as_const(questions)) {
        if (isExamineeProgramName(question.pictureName) && !renamed.contains(question.pictureName.toLower()))
            renamed.insert(question.pictureName.toLower(), pictureNameInFolder(question.pictureName, questions));
    }
    for (QuizQuestion &question : questions)
        question.pictureName = renamed.value(question.pictureName.toLower(), question.pictureName);
    for (int position = 1; position <= questions.size(); ++position) {
        QuizQuestion &question = questions[position - 1];
        QString problem = questionProblem(question, pictures);
        if (problem.isEmpty() && number == MaxQuestions)
            problem = QStringLiteral("Ein Test fasst höchstens %1 Aufgaben.").arg(MaxQuestions);
        if (!problem.isEmpty()) {
            const QString line = questionName(position, question.label) + QStringLiteral(": ") + problem;
            if (!skipUnsupported) {
                result.error = line;
                result.refusedQuestion = position;
                return result;
            }
            result.skipped.append(line);
            continue;
        }
        ++number;
        writeBlock(grid, number, question);
        int right = 0;
        for (const QuizAnswer &answer : question.answers)
            right += answer.right && question.kind != QuizQuestion::Kind::FreeText ? 1 : 0;
        single = single && right == 1;
        if (!question.pictureName.isEmpty() && !pictures.contains(question.pictureName.toLower())) {
            pictures.insert(question.pictureName.toLower(), question.pictureData);
            pictureList.append({question.pictureName, question.pictureData});
        }
    }
    if (number == 0) {
        result.error = questions.isEmpty() ? QStringLiteral("Die Quizdatei enthält keine Frage.")
                                           : QStringLiteral("Keine Frage der Quizdatei passt in einen Test.");
        return result;
    }
    grid.setCell(TextColumn, blockRow(number + 1), endMarker());
    grid.setCell(SingleChoiceColumn, SingleChoiceRow, single ? singleChoiceMarker() : QString());
    result.ok = true;
    result.grid = grid;
    result.pictures = pictureList;
    result.questionCount = number;
    return result;
}

std::optional<Format> formatOfName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gift") || suffix == QLatin1String("txt"))
        return Format::Gift;
    if (suffix == QLatin1String("xml"))
        return Format::MoodleXml;
    return std::nullopt;
}

std::optional<Format> formatOfFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gift"))
        return Format::Gift;
    if (suffix == QLatin1String("xml"))
        return Format::MoodleXml;
    QFile file;
    QString cause;
    if (!RegularFile::open(file, path, &cause))
        return std::nullopt;
    return formatOfContent(file.read(4096));
}

ImportResult importQuiz(const QByteArray &data, Format format, bool skipUnsupported)
{
    return importWith(data, format, skipUnsupported, PictureSource());
}

ImportResult importQuizFile(const QString &path, bool skipUnsupported)
{
    ImportResult result;
    const std::optional<Format> format = formatOfFile(path);
    QByteArray data;
    if (!readBounded(path, MaxSourceBytes, data, result.error))
        return result;
    if (!format) {
        result.error = QStringLiteral("Die Datei „%1“ ist weder eine GIFT- noch eine Moodle-XML-Datei.")
                           .arg(QDir::toNativeSeparators(path));
        return result;
    }
    // GIFT names its pictures; they lie beside the quiz file.
    const QString folder = QFileInfo(path).absolutePath();
    const PictureSource pictures = [folder](const QString &name, QByteArray &bytes, QString &cause) {
        if (const QString problem = pictureNameProblem(name); !problem.isEmpty()) {
            cause = problem;
            return false;
        }
        const QString picturePath = SafePath::resolveInFolder(folder, name);
        if (picturePath.isEmpty() || !QFileInfo::exists(picturePath)) {
            cause = QStringLiteral("Es liegt nicht neben der Quizdatei.");
            return false;
        }
        QString error;
        if (!readBounded(picturePath, MaxPictureBytes, bytes, error)) {
            cause = error;
            return false;
        }
        return true;
    };
    return importWith(data, *format, skipUnsupported, pictures);
}

bool writeImport(const ImportResult &result, const QString &testPath, QString *error)
{
    if (!result.ok) {
        if (error)
            *error = result.error;
        return false;
    }
    // As the teacher program's first save writes it: scrambled, the normal test's marker in the file.
    Grid fileGrid(result.grid.columnCount(), result.grid.rowCount());
    Scrambler::encodeAll(result.grid, fileGrid);
    fileGrid.setCell(VariantColumn, VariantRow, Scrambler::encode(variantYellow()));
    QByteArray bytes;
    QString message;
    if (!GridFile::serialize(fileGrid, bytes, &message)) {
        if (error)
            *error = writeFailed(testPath, message);
        return false;
    }
    return writeWithPictures(testPath, bytes, result.pictures, error);
}

ExportResult exportQuiz(const Grid &testGrid, Format format, const QString &testFolder)
{
    ExportResult result;
    QList<QuizQuestion> questions;
    QSet<QString> pictureNames;
    for (int number = 1; number <= MaxQuestions; ++number) {
        const int r = blockRow(number);
        const QString text = testGrid.cell(TextColumn, r);
        if (text == endMarker())
            break;
        // A block without a question text and without answers is where a test without end marker ends.
        bool empty = text.isEmpty();
        for (int i = 1; i <= 5 && empty; ++i)
            empty = testGrid.cell(TextColumn, answerRow(r, i)).isEmpty() && testGrid.cell(ChoiceColumn, answerRow(r, i)).isEmpty();
        if (empty)
            break;
        QuizQuestion question;
        // A cell read from a file may hold what no editor field keeps: line breaks, control characters.
        question.text = SingleLineText::cleaned(withoutPrefix(text)).trimmed();
        question.label = QStringLiteral("Aufgabe %1").arg(number);
        const bool freeText = testGrid.cell(PictureColumn, textMarkerRow(r)) == textMarker();
        question.kind = freeText ? QuizQuestion::Kind::FreeText : QuizQuestion::Kind::Choice;
        int last = 0;
        for (int i = 1; i <= 5; ++i) {
            if (!SingleLineText::cleaned(testGrid.cell(TextColumn, answerRow(r, i))).trimmed().isEmpty())
                last = i;
        }
        for (int i = 1; i <= 5; ++i) {
            const QString answer = SingleLineText::cleaned(testGrid.cell(TextColumn, answerRow(r, i))).trimmed();
            const bool right = testGrid.cell(KeyColumn, answerRow(r, i)) == trueWord();
            if (!freeText && answer.isEmpty()) {
                if (right)
                    result.notCarried.append(QStringLiteral("Aufgabe %1: Die richtige Antwort %2 ist leer und fehlt im Quiz.").arg(number).arg(i));
                continue;
            }
            if (i > last)
                break;
            question.answers.append({answer, right && !freeText});
        }
        if (!freeText && question.answers.size() == 2 && question.answers.at(0).text == trueWord()
            && question.answers.at(1).text == falseWord()
            && question.answers.at(0).right != question.answers.at(1).right)
            question.kind = QuizQuestion::Kind::TrueFalse;
        if (question.kind == QuizQuestion::Kind::Choice && !question.answers.isEmpty()
            && std::none_of(question.answers.cbegin(), question.answers.cend(), [](const QuizAnswer &a) { return a.right; }))
            result.notCarried.append(QStringLiteral("Aufgabe %1 hat keine richtige Antwort; Moodle nimmt sie so nicht an.").arg(number));
        if (!freeText && question.answers.isEmpty()) {
            question.kind = QuizQuestion::Kind::FreeText;
            result.notCarried.append(QStringLiteral("Aufgabe %1 hat keine Antworten; sie steht im Quiz als Textfrage.").arg(number));
        }
        if (freeText && format == Format::Gift && !question.answers.isEmpty()) {
            result.notCarried.append(QStringLiteral("Aufgabe %1: Die vorgegebenen Zeilen der Textantwort kann GIFT nicht tragen.").arg(number));
            question.answers.clear();
        }
        const QString picture = testGrid.cell(PictureColumn, r);
        if (!picture.isEmpty()) {
            const QString path = SafePath::resolveInFolder(testFolder, picture);
            QString cause;
            if (path.isEmpty() || !AttachmentName::problem(picture).isEmpty()) {
                cause = QStringLiteral("Der Name taugt nicht als Dateiname im Projektordner.");
            } else if (!QFileInfo::exists(path)) {
                cause = QStringLiteral("Die Datei liegt nicht neben dem Test.");
            } else if (!readBounded(path, MaxPictureBytes, question.pictureData, cause)) {
                // cause says why
            }
            if (cause.isEmpty()) {
                question.pictureName = picture;
                if (format == Format::Gift && !pictureNames.contains(picture.toLower())) {
                    pictureNames.insert(picture.toLower());
                    result.pictures.append({picture, question.pictureData});
                }
            } else {
                result.notCarried.append(QStringLiteral("Aufgabe %1: Das Bild „%2“ fehlt im Quiz. %3").arg(number).arg(picture, cause));
            }
        }
        const QString media = testGrid.cell(MediaColumn, r);
        if (!media.isEmpty())
            result.notCarried.append(QStringLiteral("Aufgabe %1: %2 „%3“ kann ein Moodle-Quiz nicht tragen; er fehlt im Quiz.")
                                         .arg(number)
                                         .arg(AttachmentName::isFilm(media) ? QStringLiteral("Der Film") : QStringLiteral("Der Ton"), media));
        questions.append(question);
    }
    result.data = format == Format::Gift ? writeGift(questions) : writeMoodleXml(questions);
    result.ok = true;
    return result;
}

ExportResult exportTestFile(const QString &testPath, Format format)
{
    ExportResult result;
    Grid fileGrid;
    if (!GridFile::read(testPath, fileGrid, &result.error))
        return result;
    Grid testGrid;
    Scrambler::decodeAll(fileGrid, testGrid);
    return exportQuiz(testGrid, format, QFileInfo(testPath).absolutePath());
}

bool writeExport(const ExportResult &result, const QString &quizPath, QString *error)
{
    if (!result.ok) {
        if (error)
            *error = result.error;
        return false;
    }
    return writeWithPictures(quizPath, result.data, result.pictures, error);
}

} // namespace QuizExchange
