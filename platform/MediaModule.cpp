// Finding and loading the media module.
#include "platform/MediaModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#ifndef ANKRIX_MEDIA_MODULE_LIBDIR
// Finds the media module and hands out its entry. load() tries the folders of searchFolders() in
// order and keeps the first entry of the right version in g_entry, which later calls return at
// once. setSearchFolders() therefore affects only a search that is still to come.
#define ANKRIX_MEDIA_MODULE_LIBDIR "lib"
#endif

#ifdef ANKRIX_MEDIA_MODULE_BUILTIN
// Built into the program (a static Qt): the entry point is at hand, nothing is loaded.
extern "C" const MediaModuleEntry *ankrix_media_module();
#endif

namespace {

QStringList g_folders;
const MediaModuleEntry *g_entry = nullptr;

using EntryFunction = const MediaModuleEntry *(*)();

QString cannotLoad(const QString &detail)
{
    return QStringLiteral("Der Programmteil für Ton, Film und Aufnahme fehlt oder kann nicht geladen werden: %1.\r"
                          "Bitte Ankrix neu installieren.")
        .arg(detail);
}

} // namespace

QStringList MediaModule::searchFolders()
{
    // An empty list means that no folders were set, so the computed ones apply.
    if (!g_folders.isEmpty())
        return g_folders;
    return searchFoldersFor(QCoreApplication::applicationDirPath());
}

QStringList MediaModule::searchFoldersFor(const QString &programFolder)
{
    // A program in /opt/a/bin with the default "lib" gives /opt/a/bin and /opt/a/lib/ankrix. The
    // macro is joined to its neighbours as text and so must be a string literal.
    QStringList folders{programFolder, QDir::cleanPath(programFolder + QStringLiteral("/../" ANKRIX_MEDIA_MODULE_LIBDIR "/ankrix"))};
#ifdef ANKRIX_MEDIA_MODULE_INSTALLED
    for (const QString &folder : QStringLiteral(ANKRIX_MEDIA_MODULE_INSTALLED).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (!folders.contains(folder))
            folders << folder;
    }
#endif
    return folders;
}

void MediaModule::setSearchFolders(const QStringList &folders)
{
    g_folders = folders;
}

QString MediaModule::fileName()
{
#if defined(Q_OS_WIN)
    return QString::fromLatin1(BaseName) + QStringLiteral(".dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("lib") + QString::fromLatin1(BaseName) + QStringLiteral(".dylib");
#else
    return QStringLiteral("lib") + QString::fromLatin1(BaseName) + QStringLiteral(".so");
#endif
}

const MediaModuleEntry *MediaModule::load(QString *error)
{
    if (g_entry)
        return g_entry;
#ifdef ANKRIX_MEDIA_MODULE_BUILTIN
    Q_UNUSED(error);
    g_entry = ankrix_media_module();
    return g_entry;
#endif
    const QStringList folders = searchFolders();
    QString refused;
    for (const QString &folder : folders) {
        const QString path = folder + QLatin1Char('/') + fileName();
        // A file that is absent leaves refused empty; only one that is there but unusable sets it,
        // and that picks the message at the end.
        if (!QFileInfo(path).isFile())
            continue;
        // Destroying a QLibrary does not unload the library, so the entry outlives this local
        // object.
        QLibrary library(path);
        if (!library.load()) {
            qWarning("%s", qPrintable(library.errorString()));
            refused = path;
            continue;
        }
        const auto entryFunction = reinterpret_cast<EntryFunction>(library.resolve(EntryName));
        const MediaModuleEntry *entry = entryFunction ? entryFunction() : nullptr;
        // The version is compared before any function pointer of the entry is used. The entry
        // belongs to the library and must not be touched after unload().
        if (!entry || entry->version != Version) {
            qWarning("%s is of another version", qPrintable(path));
            library.unload();
            refused = path;
            continue;
        }
        // Stays loaded for the rest of the run: its players and recorders live on.
        g_entry = entry;
        return g_entry;
    }
    // Callers may pass nullptr for error; on success *error is left as it was. With several
    // refused files the last one is named.
    if (error) {
        *error = refused.isEmpty()
                     ? cannotLoad(QStringLiteral("„%1“ wurde nicht gefunden in: %2")
                                      .arg(fileName(), QDir::toNativeSeparators(folders.join(QStringLiteral(", ")))))
                     : cannotLoad(QStringLiteral("„%1“ passt nicht zu diesem Programm oder ist beschädigt")
                                      .arg(QDir::toNativeSeparators(refused)));
    }
    return nullptr;
}

bool MediaModule::isLoaded()
{
    return g_entry != nullptr;
}
