// A long copy on a worker thread, with a progress dialog and "Abbrechen", the window answering.
#include "teacher/editor/CopyProgress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

namespace CopyProgress {

namespace {

// The dialog's scale: thousandths, since a byte count does not fit its int range.
constexpr int Steps = 1000;

} // namespace

AttachmentCopy::Outcome run(QWidget *parent, const QString &label, const QString &finishingLabel,
                            const std::function<AttachmentCopy::Outcome(const AttachmentCopy::Progress &)> &copy)
{
    // Shared with the worker, which may outlive nothing here: run() waits for it before returning.
    std::atomic<bool> cancelled{false};
    std::atomic<qint64> copied{0};
    std::atomic<qint64> total{0};
    AttachmentCopy::Outcome outcome = AttachmentCopy::Outcome::Failed;

    std::unique_ptr<QThread> worker(QThread::create([&] {
        outcome = copy([&](qint64 done, qint64 size) {
            copied = done;
            total = size;
            return !cancelled.load();
        });
    }));

    QProgressDialog dialog(label, QStringLiteral("Abbrechen"), 0, Steps, parent);
    dialog.setObjectName(dialogName());
    dialog.setWindowTitle(QStringLiteral("Kopieren"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(ShowAfterMs);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        cancelled = true;
        dialog.setLabelText(QStringLiteral("Das Kopieren wird abgebrochen …"));
    });

    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer update;
    bool finishing = false;
    QObject::connect(&update, &QTimer::timeout, &dialog, [&] {
        const qint64 size = total.load();
        const qint64 done = copied.load();
        const int step = size > 0 ? static_cast<int>(done * Steps / size) : 0;
        // Every byte is written; the sync and the rename that follow finish the copy whatever
        // happens now, so "Abbrechen" would promise what it cannot do.
        if (!finishing && size > 0 && done >= size && !cancelled) {
            finishing = true;
            dialog.setCancelButtonText(QString());
            dialog.setLabelText(finishingLabel);
        }
        // The dialog shows itself once ShowAfterMs has passed with the copy still running.
        dialog.setValue(std::min(step, Steps - 1));
    });
    dialog.setValue(0);
    worker->start();
    update.start(50);
    loop.exec();
    worker->wait();
    update.stop();
    dialog.close();
    return outcome;
}

} // namespace CopyProgress
