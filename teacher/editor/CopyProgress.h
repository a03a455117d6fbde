// A long copy on a worker thread, with a progress dialog and "Abbrechen", the window answering.
#pragma once

#include "teacher/editor/AttachmentCopy.h"

#include <QString>

#include <functional>

class QWidget;

namespace CopyProgress {

// How long a copy runs before the progress dialog shows: a picture copied in a moment shows none.
constexpr int ShowAfterMs = 400;

// The object name of the progress dialog, for tests that press its "Abbrechen".
inline QString dialogName()
{
    return QStringLiteral("copyProgressDialog");
}

// Runs copy on a worker thread and waits for it in an event loop of its own, so the program's
// windows keep painting and its clock keeps going, while input goes to nothing but the progress
// dialog (application-modal) that shows when the copy takes longer than ShowAfterMs. Its
// "Abbrechen" makes the copy's progress answer false. label names what is copied (German);
// finishingLabel shows once every byte is copied and the file is being made safe on the disk, a
// step that can no longer be cancelled, so "Abbrechen" goes away then. Returns what copy returned.
AttachmentCopy::Outcome run(QWidget *parent, const QString &label, const QString &finishingLabel,
                            const std::function<AttachmentCopy::Outcome(const AttachmentCopy::Progress &)> &copy);

} // namespace CopyProgress
