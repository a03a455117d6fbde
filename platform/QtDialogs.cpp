// The Dialogs shown as real Qt dialogs.
#include "platform/QtDialogs.h"

#include "platform/MessageDialog.h"
#include "platform/SingleLineFields.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QUrl>

namespace {

// Turns each request of the Dialogs interface into a Qt dialog over the active window and waits
// for the user's answer. Messages, errors and questions go through exec() and a MessageDialog,
// text input through QInputDialog, files and folders through QFileDialog. Nothing is kept from one
// call to the next. Without an active window the parent is nullptr and the dialog stands alone.
QWidget *activeParent()
{
    return QApplication::activeWindow();
}

QString caption(const QString &given)
{
    return given.isEmpty() ? QApplication::applicationName() : given;
}

// An absolute file name wins over the folder; a relative one is joined to it, so "/home/a" and
// "b.txt" give "/home/a/b.txt". Without a file name the dialog just opens in the folder.
QString startPath(const FileDialogRequest &request)
{
    if (request.fileName.isEmpty())
        return request.initialFolder;
    const QFileInfo info(request.fileName);
    if (info.isAbsolute() || request.initialFolder.isEmpty())
        return request.fileName;
    return QDir(request.initialFolder).filePath(request.fileName);
}

QString withDefaultExtension(const QString &path, const QString &extension)
{
    // Whatever follows the last dot counts as a suffix: "test" with "txt" or ".txt" becomes
    // "test.txt", but "test.v2" stays as it is.
    if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return extension.startsWith(QLatin1Char('.')) ? path + extension : path + QLatin1Char('.') + extension;
}

QDialogButtonBox::StandardButton exec(MessageDialog::Kind kind, const QString &title, const QString &text,
                                      QDialogButtonBox::StandardButtons buttons, QDialogButtonBox::StandardButton defaultButton)
{
    MessageDialog box(kind, title, text, buttons, defaultButton, activeParent());
    box.exec();
    return box.answer();
}

} // namespace

Dialogs &Dialogs::platformDialogs()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // callers that hold it.
    static QtDialogs qtDialogs;
    return qtDialogs;
}

void QtDialogs::message(const QString &text, const QString &title)
{
    exec(MessageDialog::Kind::Information, caption(title), displayText(text), QDialogButtonBox::Ok, QDialogButtonBox::Ok);
}

void QtDialogs::error(const QString &text)
{
    exec(MessageDialog::Kind::Critical, QStringLiteral("Fehler"), displayText(text), QDialogButtonBox::Ok, QDialogButtonBox::Ok);
}

bool QtDialogs::confirm(const QString &text, const QString &title)
{
    // Only the Yes button gives true; No, Esc and closing the window all give false. Yes is also
    // the default button, so Enter agrees.
    return exec(MessageDialog::Kind::Question, caption(title), displayText(text), QDialogButtonBox::Yes | QDialogButtonBox::No,
                QDialogButtonBox::Yes)
        == QDialogButtonBox::Yes;
}

QString QtDialogs::input(const QString &title, const QString &prompt, const QString &presetText)
{
    // Cancelling returns presetText, just like accepting it unchanged; a caller that must tell the
    // two apart uses inputOrCancel().
    return inputOrCancel(title, prompt, presetText).value_or(presetText);
}

std::optional<QString> QtDialogs::inputOrCancel(const QString &title, const QString &prompt, const QString &presetText)
{
    QInputDialog dialog(activeParent());
    dialog.setWindowTitle(title);
    // The title keeps the design's padding blanks; a screen reader says it without them.
    if (title.simplified() != title)
        dialog.setAccessibleName(title.simplified());
    // The label and field loops below see only widgets that already exist, so each follows the
    // calls that set up its widget.
    dialog.setLabelText(displayText(prompt));
    // A long prompt wraps instead of widening the box beyond the screen.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        label->setWordWrap(true);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(presetText);
    // The field is named by its prompt, so a screen reader says what to type.
    for (QLineEdit *field : dialog.findChildren<QLineEdit *>())
        field->setAccessibleName(displayText(prompt).simplified());
    SingleLineFields::keepAll(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty field gives an empty string, which is different from the nullopt of a
    // cancelled dialog.
    return dialog.textValue();
}

QStringList QtDialogs::openFiles(const FileDialogRequest &request)
{
    QFileDialog dialog(activeParent(), request.title, startPath(request), qtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!request.places.isEmpty()) {
        // setSidebarUrls() replaces the whole list, so the present entries are read first and the
        // places added behind them.
        QList<QUrl> sidebar = dialog.sidebarUrls();
        for (const QString &place : request.places)
            sidebar << QUrl::fromLocalFile(place);
        dialog.setSidebarUrls(sidebar);
        // The places go by their names ("Kopien meiner Tests"): wide enough to read them whole.
        if (auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter")); splitter && splitter->count() == 2) {
            // A total of 640 is split into 200 and 440; below 200 the second size is held at 0
            // rather than going negative. If no such splitter is found, the widths stay as they
            // are.
            const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
            splitter->setSizes({200, std::max(0, total - 200)});
        }
    }
    // The suffix is passed without its dot: ".txt" and "txt" both give "txt".
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension.mid(request.defaultExtension.startsWith(QLatin1Char('.')) ? 1 : 0));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtDialogs::saveFile(const FileDialogRequest &request)
{
    QFileDialog dialog(activeParent(), request.title, startPath(request), qtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension.mid(request.defaultExtension.startsWith(QLatin1Char('.')) ? 1 : 0));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Covers a path that comes back without a suffix; one that has a suffix is returned unchanged.
    return withDefaultExtension(dialog.selectedFiles().constFirst(), request.defaultExtension);
}

QString QtDialogs::chooseFolder(const QString &title, const QString &initialFolder)
{
    // The result is an empty string when the user cancels.
    return QFileDialog::getExistingDirectory(activeParent(), title, initialFolder);
}
