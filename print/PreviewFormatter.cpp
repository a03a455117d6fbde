// The document formatter of the teacher program: "visible" opens the sheet's print preview.
#include "print/PreviewFormatter.h"

#include "print/HtmlPrinting.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>

#if ANKRIX_PRINT_SUPPORT
#include <QPrintPreviewDialog>
#include <QPrinter>
#endif

namespace {
// A QPointer turns null when its window is deleted, so closing the preview needs no reset here.
QPointer<QWidget> g_lastPreview;
}

PreviewFormatter::PreviewFormatter(const QString &title)
    : m_title(title)
{
}

bool PreviewFormatter::start()
{
#if ANKRIX_PRINT_SUPPORT
    // Widgets need a QApplication; a plain QCoreApplication, or none at all, makes the cast null
    // and the start fail.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
#else
    return false;
#endif
}

QWidget *PreviewFormatter::lastPreview()
{
    return g_lastPreview;
}

bool PreviewFormatter::show()
{
#if ANKRIX_PRINT_SUPPORT
    // Ends the open edit block and leaves the formatter without a document, so another show needs
    // openDocument() first.
    std::unique_ptr<QTextDocument> owned = takeDocument();
    if (!owned)
        return fail(QStringLiteral("Es ist kein Dokument zum Anzeigen da."));
    auto *preview = new QPrintPreviewDialog();
    preview->setObjectName(QStringLiteral("sheetPreview"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(m_title.isEmpty() ? QStringLiteral("Druckvorschau")
                                              : QStringLiteral("Druckvorschau – %1").arg(m_title));
    QTextDocument *document = owned.release();
    // From here the dialog owns the document and deletes it on closing.
    document->setParent(preview);
    const QPageLayout layout = pageLayout();
    // The default printer, or a PDF beside the print file where no printer exists.
    HtmlPrinting::preparePrinter(*preview->printer(), fileName());
    preview->printer()->setPageLayout(layout);
    // Replaces the file name that preparePrinter() set as the document name.
    preview->printer()->setDocName(m_title);
    // Captures the document, not the formatter, which the window may outlive. Reading the
    // printer's layout at each request lets changes made in the preview count.
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, document,
                     [document](QPrinter *printer) { printDocument(*document, printer->pageLayout(), *printer); });
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // An available area of 1920 × 1040 gives 900 × 936.
        preview->resize(std::min(900, available.width()), available.height() * 9 / 10);
    }
    g_lastPreview = preview;
    preview->show();
    preview->raise();
    preview->activateWindow();
    return DocumentFormatter::show();
#else
    return fail(QStringLiteral("Die Druckvorschau ist in diesem Programm nicht enthalten."));
#endif
}
