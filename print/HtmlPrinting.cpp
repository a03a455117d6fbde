// Printing an HTML page on paper: the page rendered from its HTML, through the German print dialog.
#include "print/HtmlPrinting.h"

#include "format/Cp1252.h"
#include "storage/RegularFile.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QTextDocument>

#if ANKRIX_PRINT_SUPPORT
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#endif

namespace {
// A page written by the program is small; a larger file is not read whole.
constexpr qint64 MaxPageBytes = 64 * 1024 * 1024;
}

namespace HtmlPrinting {

bool available()
{
    return ANKRIX_PRINT_SUPPORT != 0;
}

QString pdfFileFor(const QString &htmlFile)
{
    const QFileInfo info(htmlFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

bool preparePrinter(QPrinter &printer, const QString &htmlFile)
{
#if ANKRIX_PRINT_SUPPORT
    printer.setDocName(QFileInfo(htmlFile).fileName());
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (!defaultPrinter.isNull()) {
        printer.setPrinterName(defaultPrinter.printerName());
        printer.setOutputFormat(QPrinter::NativeFormat);
    } else if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer.setPrinterName(QPrinterInfo::availablePrinterNames().first());
        printer.setOutputFormat(QPrinter::NativeFormat);
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFileFor(htmlFile));
    }
    return true;
#else
    Q_UNUSED(printer);
    Q_UNUSED(htmlFile);
    return false;
#endif
}

bool render(const QString &htmlFile, QPagedPaintDevice &device, QString *error)
{
    // A page lies in a folder pupils can write to: a FIFO put in its place must not hang the printing.
    QFile file;
    QString cause;
    QByteArray bytes;
    if (RegularFile::open(file, htmlFile, &cause) && file.size() <= MaxPageBytes)
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError || file.size() > MaxPageBytes) {
        if (error)
            *error = QStringLiteral("Die Datei „%1“ kann nicht gedruckt werden: %2")
                         .arg(htmlFile, cause.isEmpty() ? file.errorString() : cause);
        return false;
    }
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setHtml(Cp1252::decode(bytes));
    document.print(&device);
    return true;
}

bool printWithDialog(const QString &htmlFile, QWidget *parent)
{
#if ANKRIX_PRINT_SUPPORT
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, htmlFile);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printDialog"));
    dialog.setWindowTitle(QStringLiteral("Drucken – %1").arg(QFileInfo(htmlFile).fileName()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return render(htmlFile, printer);
#else
    Q_UNUSED(htmlFile);
    Q_UNUSED(parent);
    return false;
#endif
}

} // namespace HtmlPrinting
