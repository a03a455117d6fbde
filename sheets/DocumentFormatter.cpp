// The sheet's word processor in the program itself: a text document laid out on A4 pages.
#include "sheets/DocumentFormatter.h"

#include "format/Cp1252.h"
#include "storage/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QScreen>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

namespace {

// A print file is a page of HTML; anything far larger is not one.
constexpr qint64 MaxDocumentBytes = 64 * 1024 * 1024;

QTextTable *firstTable(QTextFrame *frame)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            return table;
        if (QTextTable *inner = firstTable(child))
            return inner;
    }
    return nullptr;
}

// The document's units are pixels of the screen it is laid out for.
qreal documentDotsPerInch()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInchY();
    }
    return 96;
}

void setBorder(QTextTableCellFormat &format, WordProcessor::Border border, qreal width, QTextFrameFormat::BorderStyle style)
{
    switch (border) {
    case WordProcessor::Border::Top: format.setTopBorder(width); format.setTopBorderStyle(style); break;
    case WordProcessor::Border::Left: format.setLeftBorder(width); format.setLeftBorderStyle(style); break;
    case WordProcessor::Border::Bottom: format.setBottomBorder(width); format.setBottomBorderStyle(style); break;
    case WordProcessor::Border::Right: format.setRightBorder(width); format.setRightBorderStyle(style); break;
    }
}

} // namespace

DocumentFormatter::DocumentFormatter()
    : m_pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point)
{
}

DocumentFormatter::~DocumentFormatter()
{
    finishEdits();
}

QTextDocument *DocumentFormatter::document() const
{
    finishEdits();
    return m_document.get();
}

void DocumentFormatter::settleEdits()
{
    if (m_edits.isNull())
        return;
    m_edits.endEditBlock();
    m_edits.beginEditBlock();
}

void DocumentFormatter::finishEdits() const
{
    if (m_edits.isNull())
        return;
    m_edits.endEditBlock();
    m_edits = QTextCursor();
}

bool DocumentFormatter::start()
{
    return true;
}

bool DocumentFormatter::fail(const QString &text)
{
    m_error = text;
    return false;
}

bool DocumentFormatter::needsDocument()
{
    if (m_document && m_table)
        return true;
    return fail(QStringLiteral("Es ist kein Dokument mit einer Tabelle geöffnet."));
}

bool DocumentFormatter::cellExists(int row, int column)
{
    if (!needsDocument())
        return false;
    if (row >= 1 && column >= 1 && row <= m_table->rows() && column <= m_table->columns())
        return true;
    return fail(QStringLiteral("Die Tabelle hat keine Zelle in Zeile %1, Spalte %2 (sie hat %3 Zeilen und %4 Spalten).")
                    .arg(row).arg(column).arg(m_table->rows()).arg(m_table->columns()));
}

bool DocumentFormatter::openDocument(const QString &fileName)
{
    QFile file;
    QString cause;
    if (!RegularFile::open(file, fileName, &cause))
        return fail(QStringLiteral("Die Datei „%1“ kann nicht geöffnet werden: %2").arg(fileName, cause));
    if (file.size() > MaxDocumentBytes)
        return fail(QStringLiteral("Die Datei „%1“ ist zu groß für ein Blatt.").arg(fileName));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2").arg(fileName, file.errorString()));

    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    document->setDefaultFont(font);
    document->setHtml(Cp1252::decode(bytes));
    QTextTable *table = firstTable(document->rootFrame());
    if (!table)
        return fail(QStringLiteral("Die Datei „%1“ enthält keine Tabelle.").arg(fileName));

    // The sheet is printed black on white: the grid's system colour for window text is black.
    QTextCursor all(document.get());
    all.select(QTextCursor::Document);
    QTextCharFormat black;
    black.setForeground(Qt::black);
    all.mergeCharFormat(black);

    // Single lines between the cells, so that a cell's own border can be taken away.
    QTextTableFormat format = table->format();
    format.setBorderCollapse(true);
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setCellSpacing(0);
    format.setCellPadding(2);
    // The table grows with its rows; the height in the file is the grid view's, not the sheet's.
    format.setHeight(QTextLength());
    table->setFormat(format);

    finishEdits();
    m_document = std::move(document);
    m_edits = QTextCursor(m_document.get());
    m_edits.beginEditBlock();
    m_fileName = fileName;
    m_table = table;
    m_selection = QTextCursor();
    m_selectedRow = m_selectedColumn = 0;
    m_visible = false;
    return true;
}

bool DocumentFormatter::setPageMargin(PageSide side, double points)
{
    QMarginsF margins = m_pageLayout.margins(QPageLayout::Point);
    switch (side) {
    case PageSide::Left: margins.setLeft(points); break;
    case PageSide::Right: margins.setRight(points); break;
    case PageSide::Top: margins.setTop(points); break;
    case PageSide::Bottom: margins.setBottom(points); break;
    }
    m_pageLayout.setMinimumMargins(QMarginsF());
    if (!m_pageLayout.setMargins(margins))
        return fail(QStringLiteral("Der Seitenrand von %1 Punkt passt nicht auf die Seite.").arg(points));
    return true;
}

bool DocumentFormatter::setViewType(ViewType type)
{
    // The document is always laid out on pages as they print.
    if (type != ViewType::PrintLayout)
        return fail(QStringLiteral("Diese Ansicht gibt es hier nicht."));
    return true;
}

bool DocumentFormatter::autoFitTable(AutoFit behaviour)
{
    if (!needsDocument())
        return false;
    if (behaviour != AutoFit::FitToWindow)
        return fail(QStringLiteral("Diese Tabellenanpassung gibt es hier nicht."));
    // The whole width between the margins, the columns in the proportions the file gave them:
    // its percentages, or its pixel widths as parts of their sum.
    QTextTableFormat format = m_table->format();
    const QList<QTextLength> widths = format.columnWidthConstraints();
    qreal percent = 0;
    qreal pixels = 0;
    for (const QTextLength &width : widths) {
        percent += width.type() == QTextLength::PercentageLength ? width.rawValue() : 0;
        pixels += width.type() == QTextLength::FixedLength ? width.rawValue() : 0;
    }
    const bool byPercent = widths.size() == m_table->columns() && percent > 0 && pixels == 0;
    const bool byPixels = widths.size() == m_table->columns() && pixels > 0 && percent == 0;
    QList<QTextLength> fitted;
    for (int column = 0; column < m_table->columns(); ++column) {
        qreal share = 100.0 / m_table->columns();
        if (byPercent)
            share = 100 * widths.at(column).rawValue() / percent;
        else if (byPixels)
            share = 100 * widths.at(column).rawValue() / pixels;
        fitted << QTextLength(QTextLength::PercentageLength, share);
    }
    format.setColumnWidthConstraints(fitted);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    m_table->setFormat(format);
    return true;
}

bool DocumentFormatter::selectCell(int row, int column)
{
    if (!cellExists(row, column))
        return false;
    const QTextTableCell cell = m_table->cellAt(row - 1, column - 1);
    m_selection = cell.firstCursorPosition();
    m_selection.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    m_selectedRow = row;
    m_selectedColumn = column;
    return true;
}

bool DocumentFormatter::setSelectionBold(bool bold)
{
    if (!needsDocument())
        return false;
    if (m_selection.isNull())
        return fail(QStringLiteral("Es ist keine Zelle ausgewählt."));
    QTextCharFormat weight;
    weight.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    m_selection.mergeCharFormat(weight);
    m_selection.mergeBlockCharFormat(weight);
    return true;
}

bool DocumentFormatter::insertRowsAbove()
{
    if (!cellExists(m_selectedRow, m_selectedColumn))
        return false;
    m_table->insertRows(m_selectedRow - 1, 1);
    // The new row is plain, whatever the row below it looks like.
    for (int column = 1; column <= m_table->columns(); ++column) {
        QTextCursor cell = m_table->cellAt(m_selectedRow - 1, column - 1).firstCursorPosition();
        QTextCharFormat plain;
        plain.setFontWeight(QFont::Normal);
        cell.setBlockCharFormat(plain);
        cell.setCharFormat(plain);
    }
    return selectCell(m_selectedRow, m_selectedColumn);
}

bool DocumentFormatter::setCellBorder(int row, int column, Border border, LineStyle style)
{
    if (!cellExists(row, column))
        return false;
    const qreal width = style == LineStyle::None ? 0 : m_table->format().border();
    const QTextFrameFormat::BorderStyle borderStyle =
        style == LineStyle::None ? QTextFrameFormat::BorderStyle_None : QTextFrameFormat::BorderStyle_Solid;
    QTextTableCell cell = m_table->cellAt(row - 1, column - 1);
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    setBorder(format, border, width, borderStyle);
    cell.setFormat(format);
    // Beside each other, two cells share one line: the neighbour's side is the same line.
    const int neighbour = border == Border::Left ? column - 1 : border == Border::Right ? column + 1 : 0;
    if (neighbour >= 1 && neighbour <= m_table->columns()) {
        QTextTableCell other = m_table->cellAt(row - 1, neighbour - 1);
        QTextTableCellFormat otherFormat = other.format().toTableCellFormat();
        setBorder(otherFormat, border == Border::Left ? Border::Right : Border::Left, width, borderStyle);
        other.setFormat(otherFormat);
    }
    return true;
}

bool DocumentFormatter::insertBreak(BreakType type)
{
    if (!needsDocument())
        return false;
    if (type != BreakType::Page)
        return fail(QStringLiteral("Diesen Umbruch gibt es hier nicht."));
    if (m_selection.isNull())
        return fail(QStringLiteral("Es ist keine Zelle ausgewählt."));
    // The split below finds the tables among the document's frames.
    settleEdits();
    // As in a word processor, the break splits the table: the rows from the selection's row on
    // move into a table of their own that starts a new page. The first table stays the one the
    // calls address, so breaks are inserted from the last one to the first.
    QTextTable *table = m_selection.currentTable();
    if (!table)
        return fail(QStringLiteral("Die Auswahl steht in keiner Tabelle."));
    const int from = table->cellAt(m_selection.selectionStart()).row();
    QTextTableFormat format = table->format();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (from == 0) {
        table->setFormat(format);
        return true;
    }
    const int moved = table->rows() - from;
    // The rows as one piece: a selection of whole rows copies as a table of its own.
    QTextCursor rows(m_document.get());
    rows.setPosition(table->cellAt(from, 0).firstPosition());
    rows.setPosition(table->cellAt(table->rows() - 1, table->columns() - 1).lastPosition(), QTextCursor::KeepAnchor);
    const QTextDocumentFragment piece = rows.selection();
    QTextCursor after(m_document.get());
    after.setPosition(table->lastPosition() + 1);
    // The paragraph between the two tables takes no room.
    QTextBlockFormat gap;
    gap.setLineHeight(0, QTextBlockFormat::FixedHeight);
    gap.setTopMargin(0);
    gap.setBottomMargin(0);
    QTextCharFormat tiny;
    tiny.setFontPointSize(1);
    after.insertBlock(gap, tiny);
    after.movePosition(QTextCursor::PreviousBlock);
    after.insertFragment(piece);
    settleEdits();
    QTextTable *rest = nullptr;
    for (QTextFrame *frame : m_document->rootFrame()->childFrames()) {
        if (frame->firstPosition() > table->lastPosition()) {
            rest = qobject_cast<QTextTable *>(frame);
            break;
        }
    }
    if (!rest || rest->rows() != moved)
        return fail(QStringLiteral("Die Tabelle konnte nicht geteilt werden."));
    rest->setFormat(format);
    table->removeRows(from, moved);
    m_selection = QTextCursor();
    m_selectedRow = m_selectedColumn = 0;
    return true;
}

bool DocumentFormatter::setVisible(bool visible)
{
    if (!visible) {
        m_visible = false;
        return true;
    }
    if (!needsDocument())
        return false;
    return show();
}

bool DocumentFormatter::show()
{
    m_visible = true;
    return true;
}

std::unique_ptr<QTextDocument> DocumentFormatter::takeDocument()
{
    finishEdits();
    m_table = nullptr;
    m_selection = QTextCursor();
    return std::move(m_document);
}

void DocumentFormatter::printDocument(QTextDocument &document, const QPageLayout &pageLayout, QPagedPaintDevice &device)
{
    device.setPageLayout(pageLayout);
    // The document's pages are the area between the margins, in the document's pixels;
    // printing scales them onto the device's pages.
    const QSizeF points = pageLayout.paintRect(QPageLayout::Point).size();
    const QSizeF pageSize = points * (documentDotsPerInch() / 72.0);
    // A new page size lays the whole document out again; the same one keeps the layout.
    if (document.pageSize() != pageSize)
        document.setPageSize(pageSize);
    document.print(&device);
}

QByteArray DocumentFormatter::pdf(const QString &title) const
{
    QByteArray bytes;
    finishEdits();
    if (!m_document)
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Ankrix"));
        writer.setTitle(title);
        writer.setResolution(300);
        printDocument(*m_document, m_pageLayout, writer);
    }
    return bytes;
}
