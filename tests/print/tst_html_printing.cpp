// Printing an HTML page on paper: the result list through the print dialog, a PDF where no printer is.
#include "tests/print/PrintFixtures.h"
#include "print/HtmlPrinting.h"
#include "print/PrintingShell.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>

namespace {

QByteArray readAll(const QString &path)
{
    // An unreadable file gives the same empty array as an empty one, so a PDF that was never
    // written reaches the page count as no bytes instead of stopping the run here.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A result list as the evaluation writes it, in a fresh folder.
QString copyResultList(const TestHome &home, const QString &name)
{
    const QString list = home.filePath(name);
    // QFile::copy refuses to overwrite, so a name can be used once per home. qFatal ends the whole
    // run, because no test here means anything without its page.
    if (!QFile::copy(QStringLiteral(ANKRIX_TEST_DATA "/evaluation/resultlist_eight_grades.html"), list))
        qFatal("cannot copy the result list");
    return list;
}

// Splits the tests by machine: the PDF offer and the confirmed dialog need a machine without
// printers, the preselection needs one with at least one.
bool machineHasPrinters()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

} // namespace

class TestHtmlPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(HtmlPrinting::available());
    }

    void preparePrinter_withoutPrinter_offersAPdfBesideThePage()
    {
        if (machineHasPrinters())
            QSKIP("This machine has printers: the PDF offer is only made where none is installed.");
        TestHome home;
        const QString list = copyResultList(home, QStringLiteral("Ergebnisliste.html"));
        QPrinter printer;
        QVERIFY(HtmlPrinting::preparePrinter(printer, list));
        QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
        // The offered PDF takes the page's folder and base name with the suffix exchanged, while
        // the document name keeps the page's own suffix.
        QCOMPARE(printer.outputFileName(), home.filePath(QStringLiteral("Ergebnisliste.pdf")));
        QCOMPARE(printer.docName(), QStringLiteral("Ergebnisliste.html"));
    }

    void preparePrinter_defaultPrinterIsPreselected()
    {
        if (!machineHasPrinters())
            QSKIP("No printer is installed on this machine.");
        TestHome home;
        const QString list = copyResultList(home, QStringLiteral("Ergebnisliste.html"));
        QPrinter printer;
        QVERIFY(HtmlPrinting::preparePrinter(printer, list));
        QCOMPARE(printer.outputFormat(), QPrinter::NativeFormat);
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        // Printers can be installed without one being the default. The name is then not compared,
        // and the native format is all that is checked.
        if (!defaultPrinter.isNull())
            QCOMPARE(printer.printerName(), defaultPrinter.printerName());
    }

    void render_pageFromItsHtml()
    {
        TestHome home;
        // The HTML page is copied under a .doc name, so rendering has to go by the content and not
        // by the suffix.
        const QString list = copyResultList(home, QStringLiteral("Ergebnisliste.doc"));
        QByteArray pdf;
        {
            // The block ends the writer first and the buffer after it, so the PDF is complete in
            // the byte array before its pages are counted.
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            QVERIFY(HtmlPrinting::render(list, writer));
        }
        QCOMPARE(PrintFixtures::pdfPageCount(pdf), 1);

        QPdfWriter writer(home.filePath(QStringLiteral("fehlt.pdf")));
        QString error;
        QVERIFY(!HtmlPrinting::render(home.filePath(QStringLiteral("fehlt.html")), writer, &error));
        QVERIFY2(error.contains(QStringLiteral("fehlt.html")) && error.contains(QStringLiteral("kann nicht gedruckt werden")),
                 qPrintable(error));
    }

    void printingShell_printsTheResultListThroughTheDialog()
    {
        if (machineHasPrinters())
            QSKIP("This machine has printers: confirming the dialog would print on paper.");
        TestHome home;
        const QString list = copyResultList(home, QStringLiteral("Ergebnisliste.html"));
        QString title;
        // The dialog's own event loop blocks inside print(), so the answer is queued beforehand
        // and fires once that loop runs. If no print dialog is the active modal widget, the title
        // stays empty and the comparison below fails.
        QTimer::singleShot(0, this, [&title] {
            if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                dialog->accept();
            }
        });
        PrintingShell shell;
        QVERIFY(shell.print(list));
        QCOMPARE(title, QStringLiteral("Drucken – Ergebnisliste.html"));
        QCOMPARE(PrintFixtures::pdfPageCount(readAll(home.filePath(QStringLiteral("Ergebnisliste.pdf")))), 1);
    }

    void printingShell_cancelledDialogPrintsNothing()
    {
        // No skip is needed here: a rejected dialog prints nothing, whether or not the machine has
        // printers.
        TestHome home;
        const QString list = copyResultList(home, QStringLiteral("Ergebnisliste.html"));
        QTimer::singleShot(0, this, [] {
            if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        PrintingShell shell;
        QVERIFY(!shell.print(list));
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("Ergebnisliste.pdf"))));
    }
};

QTEST_MAIN(TestHtmlPrinting)
#include "tst_html_printing.moc"
