// Printing an HTML page on paper: the page rendered from its HTML, through the German print dialog.
#pragma once

#include <QString>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace HtmlPrinting {

// True where the program can print through Qt Print Support.
bool available();

// The file the print dialog offers where no printer exists: the file's name with ".pdf" beside it.
QString pdfFileFor(const QString &htmlFile);

// Readies a printer for a page or sheet file: the default printer where one exists, otherwise a
// PDF file beside it. False without Qt Print Support.
bool preparePrinter(QPrinter &printer, const QString &htmlFile);

// Renders the page (Windows-1252 HTML) onto a paged device; false with a German reason when the
// file cannot be read.
bool render(const QString &htmlFile, QPagedPaintDevice &device, QString *error = nullptr);

// Shows the print dialog for the page and prints it when the teacher confirms. False when it was
// cancelled, could not be read, or Qt Print Support is missing.
bool printWithDialog(const QString &htmlFile, QWidget *parent = nullptr);

} // namespace HtmlPrinting
