// The Dialogs shown as real Qt dialogs.
#include "QtDialogs.h"

#include "SingleLineFields.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace {

QWidget *activeParent()
{
    // Null while no window of the program is active; the dialog then opens without a parent.
    return QApplication::activeWindow();
}

QString caption(const QString &given)
{
    return given.isEmpty() ? QApplication::applicationName() : given;
}

QString startPath(const FileDialogRequest &request)
{
    // A bare name is placed in the initial folder: "a.test" with "/home/x" gives "/home/x/a.test".
    // An absolute name, or a name without an initial folder, is used as it stands, and without a
    // name the dialog starts in the folder.
    if (request.fileName.isEmpty())
        return request.initialFolder;
    const QFileInfo info(request.fileName);
    if (info.isAbsolute() || request.initialFolder.isEmpty())
        return request.fileName;
    return QDir(request.initialFolder).filePath(request.fileName);
}

QString withDefaultExtension(const QString &path, const QString &extension)
{
    // "Blatt" with either "test" or ".test" becomes "Blatt.test", while "Blatt.txt" keeps its own
    // suffix. An empty path stays empty, so a cancelled choice is not turned into a file name.
    if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return extension.startsWith(QLatin1Char('.')) ? path + extension : path + QLatin1Char('.') + extension;
}

// Qt wraps message texts at a narrow width; the system's messages are laid out line by line,
// so the box is made wide enough for its longest line (within the screen).
int exec(QMessageBox::Icon icon, const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
         QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, activeParent());
    box.setDefaultButton(defaultButton);
    const QFontMetrics metrics(box.font());
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Used when the box has no screen. Otherwise four fifths of the usable screen width count, so
    // 1920 pixels allow 1536.
    int limit = 1200;
    if (const QScreen *screen = box.screen())
        limit = screen->availableGeometry().width() * 8 / 10;
    // A message box sizes itself from its contents, so the width is set on its text label,
    // addressed by the object name Qt gives it. A longest line of 300 pixels asks for 308, which
    // leaves a little room to spare.
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: %1px; }").arg(std::min(widest + 8, limit)));
    return box.exec();
}

} // namespace

void QtDialogs::message(const QString &text, const QString &title)
{
    exec(QMessageBox::Information, caption(title), displayText(text), QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::error(const QString &text)
{
    exec(QMessageBox::Critical, QStringLiteral("Fehler"), displayText(text), QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::confirm(const QString &text, const QString &title)
{
    // Yes is the default button, so Enter agrees. Leaving the box with Escape counts as No and
    // gives false.
    return exec(QMessageBox::Question, caption(title), displayText(text), QMessageBox::Yes | QMessageBox::No,
                QMessageBox::Yes)
        == QMessageBox::Yes;
}

QString QtDialogs::input(const QString &title, const QString &prompt, const QString &presetText)
{
    // Cancelling gives presetText back, which a caller cannot tell from an entry left unchanged;
    // inputOrCancel() keeps the two apart.
    return inputOrCancel(title, prompt, presetText).value_or(presetText);
}

std::optional<QString> QtDialogs::inputOrCancel(const QString &title, const QString &prompt, const QString &presetText)
{
    QInputDialog dialog(activeParent());
    dialog.setWindowTitle(title);
    dialog.setLabelText(displayText(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(presetText);
    SingleLineFields::keepAll(&dialog);
    // An accepted empty entry is returned as an empty string and so differs from cancelling.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QStringList QtDialogs::openFiles(const FileDialogRequest &request)
{
    QFileDialog dialog(activeParent(), request.title, startPath(request), qtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // The request may give the extension with or without its dot: ".test" and "test" both arrive
    // as "test".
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
    // Qt asks before it replaces an existing file unless this option turns the question off.
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension.mid(request.defaultExtension.startsWith(QLatin1Char('.')) ? 1 : 0));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // A name that still comes back without a suffix gets the extension here.
    return withDefaultExtension(dialog.selectedFiles().constFirst(), request.defaultExtension);
}

QString QtDialogs::chooseFolder(const QString &title, const QString &initialFolder)
{
    // Empty when the user cancels.
    return QFileDialog::getExistingDirectory(activeParent(), title, initialFolder);
}
