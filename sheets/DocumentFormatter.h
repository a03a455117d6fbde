// The sheet's word processor in the program itself: a text document laid out on A4 pages.
#pragma once

#include "sheets/WordProcessor.h"

#include <QPageLayout>
#include <QTextCursor>

#include <memory>

class QPagedPaintDevice;
class QTextDocument;
class QTextTable;

// Carries out the sheet's formatting calls on a QTextDocument made from the print file: margins
// on an A4 page, bold cells, spacer rows, cell borders, page breaks. What "visible" does is up to
// a subclass (the teacher program shows a print preview); here it only marks the document shown.
// The pages can be written as PDF at any time after the document was opened.
class DocumentFormatter : public WordProcessor
{
public:
    DocumentFormatter();
    ~DocumentFormatter() override;

    bool start() override;
    bool openDocument(const QString &fileName) override;
    bool setPageMargin(PageSide side, double points) override;
    bool setViewType(ViewType type) override;
    bool autoFitTable(AutoFit behaviour) override;
    bool selectCell(int row, int column) override;
    bool setSelectionBold(bool bold) override;
    bool insertRowsAbove() override;
    bool setCellBorder(int row, int column, Border border, LineStyle style) override;
    bool insertBreak(BreakType type) override;
    bool setVisible(bool visible) override;
    QString errorText() const override { return m_error; }

    // The document (null before one was opened, or after a preview took it), its edits finished.
    QTextDocument *document() const;
    // The table the calls work on (null before a document was opened).
    QTextTable *table() const { return m_table; }
    QPageLayout pageLayout() const { return m_pageLayout; }
    bool isVisible() const { return m_visible; }
    // The file the document was opened from.
    QString fileName() const { return m_fileName; }

    // Prints a document on a paged device (a PDF writer, a printer) with the page layout, the
    // pages exactly as laid out: no margins or page numbers of its own.
    static void printDocument(QTextDocument &document, const QPageLayout &pageLayout, QPagedPaintDevice &device);
    // The pages as a PDF file's bytes.
    QByteArray pdf(const QString &title = QString()) const;

protected:
    // Shows the document; the base class only records that it was shown.
    virtual bool show();
    // Hands the document over to whoever shows it.
    std::unique_ptr<QTextDocument> takeDocument();
    bool fail(const QString &text);

private:
    bool needsDocument();
    bool cellExists(int row, int column);
    // The calls' edits form one edit of the document, so that it works out its frames and tells
    // its layout once instead of after every cell. Where a call needs the frames as they stand
    // now, it settles the edits so far; whatever hands the document on finishes them.
    void settleEdits();
    void finishEdits() const;

    std::unique_ptr<QTextDocument> m_document;
    mutable QTextCursor m_edits;
    QTextTable *m_table = nullptr;
    QTextCursor m_selection;
    int m_selectedRow = 0;
    int m_selectedColumn = 0;
    QPageLayout m_pageLayout;
    bool m_visible = false;
    QString m_fileName;
    QString m_error;
};
