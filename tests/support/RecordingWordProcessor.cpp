// A word processor for tests that records every call with its values, and can refuse to start or fail a call.
#include "tests/support/RecordingWordProcessor.h"

namespace {

// Writes each call to the word processor as one line of text and answers it with success, or with
// failure at a chosen call. The methods after start() only format their values and pass the text
// to record(), which alone decides the answer.
QString sideName(WordProcessor::PageSide side)
{
    switch (side) {
    case WordProcessor::PageSide::Left: return QStringLiteral("left");
    case WordProcessor::PageSide::Right: return QStringLiteral("right");
    case WordProcessor::PageSide::Top: return QStringLiteral("top");
    case WordProcessor::PageSide::Bottom: return QStringLiteral("bottom");
    }
    // Reached only by a value that no case names; the recorded call then shows an empty side.
    return QString();
}

} // namespace

bool RecordingWordProcessor::record(const QString &call)
{
    // Compared before the call is added, so numbers begin at 0: failAtCall 2 fails the third call,
    // and -1 matches none. The failing call is recorded too.
    const bool fails = failAtCall == calls.size();
    calls << call;
    return !fails;
}

bool RecordingWordProcessor::start()
{
    // Not put into calls, so it does not shift the numbers failAtCall counts by.
    started = canStart;
    return canStart;
}

bool RecordingWordProcessor::openDocument(const QString &fileName)
{
    return record(QStringLiteral("openDocument(%1)").arg(fileName));
}

bool RecordingWordProcessor::setPageMargin(PageSide side, double points)
{
    // The default number format drops trailing zeros: 30.0 is recorded as 30, 28.35 as 28.35.
    return record(QStringLiteral("setPageMargin(%1, %2)").arg(sideName(side)).arg(points));
}

bool RecordingWordProcessor::setViewType(ViewType type)
{
    return record(QStringLiteral("setViewType(%1)").arg(static_cast<int>(type)));
}

bool RecordingWordProcessor::autoFitTable(AutoFit behaviour)
{
    return record(QStringLiteral("autoFitTable(%1)").arg(static_cast<int>(behaviour)));
}

bool RecordingWordProcessor::selectCell(int row, int column)
{
    return record(QStringLiteral("selectCell(%1, %2)").arg(row).arg(column));
}

bool RecordingWordProcessor::setSelectionBold(bool bold)
{
    return record(QStringLiteral("setSelectionBold(%1)").arg(bold ? QStringLiteral("true") : QStringLiteral("false")));
}

bool RecordingWordProcessor::insertRowsAbove()
{
    return record(QStringLiteral("insertRowsAbove()"));
}

bool RecordingWordProcessor::setCellBorder(int row, int column, Border border, LineStyle style)
{
    return record(QStringLiteral("setCellBorder(%1, %2, %3, %4)")
                      .arg(row).arg(column).arg(static_cast<int>(border)).arg(static_cast<int>(style)));
}

bool RecordingWordProcessor::insertBreak(BreakType type)
{
    return record(QStringLiteral("insertBreak(%1)").arg(static_cast<int>(type)));
}

bool RecordingWordProcessor::setVisible(bool visible)
{
    return record(QStringLiteral("setVisible(%1)").arg(visible ? QStringLiteral("true") : QStringLiteral("false")));
}
