// Printing the test as a question sheet or a solution sheet ("Test ausdrucken", "Lösung drucken").
#pragma once

#include "sheets/PrintSheet.h"

#include <QString>

#include <functional>
#include <memory>

struct TeacherState;
class TestDocument;
class WordProcessor;

// Writes the sheet as a print file that the teacher names (HTML, also under ".doc") and lays it
// out in the document formatter, which shows the print preview; where the formatter cannot start,
// the file is opened by the desktop instead. The sheet is made from a copy of the test grid: the
// test itself never changes by printing.
class SheetPrinter
{
public:
    // Makes the word processor for a sheet; the title names the print file.
    using FormatterFactory = std::function<std::shared_ptr<WordProcessor>(const QString &title)>;

    // Prints the document's test grid; the save dialog starts in the state's current folder.
    SheetPrinter(const TestDocument &document, const TeacherState &state);

    // The whole operation from the save dialog on. True when the print file was written; a
    // cancelled dialog writes nothing and changes nothing.
    bool print(PrintSheet::Kind kind);

    // Tests put a recording word processor here; the program uses the print preview's formatter.
    void setFormatterFactory(FormatterFactory factory) { m_factory = std::move(factory); }

    // The save dialog proposes the file name of its previous use.
    QString dialogFileName;

    static QString formatterMissingText();

private:
    const TestDocument &m_document;
    const TeacherState &m_state;
    FormatterFactory m_factory;
};
