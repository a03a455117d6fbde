#include "QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QWidget *activeParent()
{
    return QApplication::activeWindow();
}

QString caption(const QString &given)
{
    return given.isEmpty() ? QApplication::applicationName() : given;
}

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
    if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return extension.startsWith(QLatin1Char('.')) ? path + extension : path + QLatin1Char('.') + extension;
}

} // namespace

void QtDialogs::message(const QString &text, const QString &title)
{
    QMessageBox::information(activeParent(), caption(title), displayText(text));
}

void QtDialogs::error(const QString &text)
{
    QMessageBox::critical(activeParent(), QStringLiteral("Fehler"), displayText(text));
}

bool QtDialogs::confirm(const QString &text, const QString &title)
{
    return QMessageBox::question(activeParent(), caption(title), displayText(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

QString QtDialogs::input(const QString &title, const QString &prompt, const QString &presetText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(activeParent(), title, displayText(prompt), QLineEdit::Normal,
                                               presetText, &ok);
    return ok ? text : presetText;
}

QStringList QtDialogs::openFiles(const FileDialogRequest &request)
{
    QFileDialog dialog(activeParent(), request.title, startPath(request), qtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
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
    return withDefaultExtension(dialog.selectedFiles().constFirst(), request.defaultExtension);
}

QString QtDialogs::chooseFolder(const QString &title, const QString &initialFolder)
{
    return QFileDialog::getExistingDirectory(activeParent(), title, initialFolder);
}
