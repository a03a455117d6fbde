// Printing the test as a question sheet or a solution sheet ("Test ausdrucken", "Lösung drucken").
#include "teacher/editor/SheetPrinter.h"

#include "platform/Dialogs.h"
#include "print/PreviewFormatter.h"
#include "storage/SaveFile.h"
#include "sheets/SheetFormatting.h"
#include "platform/Shell.h"
#include "teacher/main/TeacherState.h"
#include "teacher/files/TestDocument.h"

#include <QDir>
#include <QFileInfo>

// Turns the test grid into an HTML file on disk, then hands that file to a word processor or,
// where none starts, to the desktop. The steps of print() run in a fixed order: refuse, ask for a
// name, compare it with the test's own files, write, show. Up to and including the write, a
// failure returns false; after it the result is true, since trouble with showing is only told to
// the teacher. Document and state are held by reference, so both must outlive the printer, and
// each print reads their current content.
SheetPrinter::SheetPrinter(const TestDocument &document, const TeacherState &state)
    : m_document(document)
    , m_state(state)
    , m_factory([](const QString &title) { return std::make_shared<PreviewFormatter>(title); })
{
}

QString SheetPrinter::formatterMissingText()
{
    return QStringLiteral("WORD konnte nicht gestartet werden, ich benutze den Browser!");
}

bool SheetPrinter::print(PrintSheet::Kind kind)
{
    Dialogs &dialogs = Dialogs::instance();
    // Refused before a file name is asked for: nothing would come of it.
    const QString unprintable = PrintSheet::unprintableReason(m_document.testGrid);
    if (!unprintable.isEmpty()) {
        dialogs.message(QStringLiteral("Der Test wird nicht gedruckt: ") + unprintable);
        return false;
    }
    FileDialogRequest request;
    request.title = kind == PrintSheet::Kind::Solution ? QStringLiteral("Lösung drucken") : QStringLiteral("Test ausdrucken");
    request.initialFolder = m_state.currentFolder;
    request.fileName = dialogFileName;
    request.defaultExtension = QStringLiteral(".doc");
    request.filter = QStringLiteral("Ankrix-Test als .doc| *.doc|Ankrix-Test als .html| *.html");
    request.confirmOverwrite = true;
    const QString chosen = dialogs.saveFile(request);
    if (chosen.isEmpty())
        return false;
    // Kept before the checks below, so even a refused name is proposed next time; a cancelled
    // dialog leaves the earlier proposal.
    dialogFileName = chosen;
    // The print file must not replace the test it is printed from.
    for (const QString &test : {m_document.openDialogFileName, m_document.saveDialogFileName}) {
        // Refuses the name even if the teacher has just confirmed overwriting. A test without an
        // open or save name has nothing to compare.
        if (!test.isEmpty() && SaveFile::sameFile(test, chosen)) {
            dialogs.error(SaveFile::sameFileText(test, chosen));
            return false;
        }
    }

    const Grid sheet = PrintSheet::sheetGrid(m_document.testGrid, kind);
    QString error;
    if (!SaveFile::write(chosen, PrintSheet::fileBytes(PrintSheet::htmlLines(sheet)), &error)) {
        dialogs.error(error);
        return false;
    }

    const std::shared_ptr<WordProcessor> formatter = m_factory(QFileInfo(chosen).fileName());
    // The factory can be replaced and may yield null, which counts like a formatter that does not
    // start.
    if (!formatter || !formatter->start()) {
        dialogs.message(formatterMissingText());
        if (!Shell::instance().open(chosen))
            dialogs.message(QStringLiteral("Die Datei „%1“ konnte nicht geöffnet werden.").arg(QDir::toNativeSeparators(chosen)));
        return true;
    }
    // Passes one less than the sheet's row count: 20 for a grid of 21 rows.
    if (!SheetFormatting::format(*formatter, chosen, sheet.rowCount() - 1, &error))
        dialogs.error(error);
    return true;
}
