// Ankrix installed like any desktop program: `cmake --install` into a temporary prefix, then what a
// desktop, a software centre and an administrator read from it, the installed teacher program with a
// read-only program folder, and the Debian package when one was built.
#include "AnkrixVersion.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

const QStringList Programs = {QStringLiteral("Ankrix_Lehrkraft"), QStringLiteral("Pupitra"), QStringLiteral("ankrix")};
const QStringList IconNames = {QStringLiteral("org.ankrix.Lehrkraft"), QStringLiteral("org.ankrix.Pupitra")};
// The file types: tests, answer files and the two Moodle quiz formats the teacher program imports.
const QString TestType = QStringLiteral("application/x-ankrix-test");
const QString AnswerType = QStringLiteral("application/x-ankrix-done");
const QString GiftType = QStringLiteral("text/x-moodle-gift");
const QString MoodleXmlType = QStringLiteral("application/x-moodle-quiz+xml");
const QStringList FileTypes = {TestType, AnswerType, GiftType, MoodleXmlType};
const QList<int> IconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

struct Run
{
    bool started = false;
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &arguments, int timeoutMs = 60000,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    result.started = process.waitForStarted();
    if (result.started && !process.waitForFinished(timeoutMs))
        process.kill();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Every file below a folder (relative path, size, modification time, permissions), to see that
// nothing was written.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QStringLiteral("%1 %2 %3 %4")
                       .arg(QDir(folder).relativeFilePath(info.filePath()))
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch())
                       .arg(int(info.permissions()), 0, 16);
    }
    entries.sort();
    return entries;
}

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The [Desktop Entry] group of a desktop file as key → value.
QMap<QString, QString> desktopEntry(const QString &path)
{
    QMap<QString, QString> entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    bool inGroup = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QStringLiteral("[Desktop Entry]");
        else if (inGroup && line.contains(QLatin1Char('=')))
            entry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return entry;
}

void setWritable(const QString &folder, bool writable)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths{folder};
    while (it.hasNext())
        paths << it.next();
    for (const QString &path : paths) {
        QFile::Permissions permissions = QFile::permissions(path);
        if (writable)
            permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
        else
            permissions &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                             | QFileDevice::WriteOther);
        QFile::setPermissions(path, permissions);
    }
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;
    // The installed share/mime and share/applications copied, with the databases built in them.
    QTemporaryDir m_mimeData;
    bool m_mimeDataBuilt = false;
    QString m_mimeProblem;
    QString m_mimeUpdateError;

    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

    // The environment in which xdg-mime sees the installed types (and the system's, for XML),
    // built the first time; empty, with the reason in problem, where the tools are missing.
    QProcessEnvironment mimeEnvironment(QString *problem)
    {
        if (!m_mimeDataBuilt) {
            m_mimeDataBuilt = true;
            m_mimeProblem = buildMimeData();
        }
        *problem = m_mimeProblem;
        if (!m_mimeProblem.isEmpty())
            return QProcessEnvironment();
        if (!m_mimeUpdateError.isEmpty())
            QTest::qFail(qPrintable(m_mimeUpdateError), __FILE__, __LINE__);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString share = m_mimeData.filePath(QStringLiteral("share"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), share);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), share + QStringLiteral(":/usr/local/share:/usr/share"));
        // GIO decides, as on a GNOME desktop; the generic way would ask file(1), which knows no
        // database of shared-mime-info.
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        return environment;
    }

    QString buildMimeData()
    {
        for (const char *needed : {"update-mime-database", "xdg-mime", "gio"}) {
            if (tool(needed).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/setup installs shared-mime-info, xdg-utils and "
                                      "libglib2.0-bin)").arg(QLatin1String(needed));
        }
        if (!m_mimeData.isValid())
            return QStringLiteral("no temporary folder");
        for (const QString &folder : {QStringLiteral("share/mime/packages"), QStringLiteral("share/applications")}) {
            QDir().mkpath(m_mimeData.filePath(folder));
            for (const QString &name : QDir(installed(folder)).entryList(QDir::Files))
                QFile::copy(installed(folder + QLatin1Char('/') + name), m_mimeData.filePath(folder + QLatin1Char('/') + name));
        }
        const Run update = run(tool("update-mime-database"), {m_mimeData.filePath(QStringLiteral("share/mime"))});
        if (update.exitCode != 0)
            m_mimeUpdateError = QStringLiteral("update-mime-database failed: ") + update.err;
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        const Run install = run(QStringLiteral(ANKRIX_CMAKE_COMMAND),
                                {QStringLiteral("--install"), QStringLiteral(ANKRIX_BUILD_DIR), QStringLiteral("--prefix"),
                                 m_prefix.path()},
                                300000);
        QVERIFY2(install.exitCode == 0, qPrintable(install.err + install.out));
    }

    // The programs side by side in <prefix>/bin and nothing else there: the teacher program copies
    // Pupitra from its own folder.
    void programs_areInstalledSideBySide()
    {
        QStringList names = QDir(installed(QStringLiteral("bin"))).entryList(QDir::Files);
        names.sort();
        QStringList expected = Programs;
        expected.sort();
        QCOMPARE(names, expected);
        for (const QString &program : Programs)
            QVERIFY2(QFileInfo(installed(QStringLiteral("bin/") + program)).isExecutable(), qPrintable(program));
    }

    // The media module lies where the installed programs look for it (<libdir>/ankrix, beside
    // their own folder), loads and has its entry point; the programs themselves do not link Qt
    // Multimedia, which only the module brings in when a sound, film or recording is wanted.
    void mediaModule_isInstalledAndTheProgramsDoNotLinkQtMultimedia()
    {
        const QString module = installed(QStringLiteral(ANKRIX_INSTALL_LIBDIR "/ankrix/libankrix_media_backend.so"));
        QVERIFY2(QFileInfo(module).isFile(), qPrintable(module));
        QLibrary library(module);
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        QVERIFY(library.resolve("ankrix_media_module"));
        const Run linked = run(tool("readelf"), {QStringLiteral("-d"), module});
        if (!linked.started)
            QSKIP("readelf is not installed (binutils): the programs' libraries cannot be listed here");
        QVERIFY2(linked.out.contains(QStringLiteral("libQt6Multimedia.so")), qPrintable(linked.out));
        for (const QString &program : {QStringLiteral("Ankrix_Lehrkraft"), QStringLiteral("Pupitra")}) {
            const Run needed = run(tool("readelf"), {QStringLiteral("-d"), installed(QStringLiteral("bin/") + program)});
            QCOMPARE(needed.exitCode, 0);
            QVERIFY2(needed.out.contains(QStringLiteral("libQt6Widgets.so")), qPrintable(needed.out));
            QVERIFY2(!needed.out.contains(QStringLiteral("Multimedia")), qPrintable(program + needed.out));
        }
    }

    void version_isShownByTheInstalledCommandLineProgram()
    {
        const Run version = run(installed(QStringLiteral("bin/ankrix")), {QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QStringLiteral("ankrix " ANKRIX_VERSION "\n"));
        QVERIFY(QStringLiteral(ANKRIX_VERSION).contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))));
        const Run help = run(installed(QStringLiteral("bin/ankrix")), {QStringLiteral("--help")});
        QVERIFY(help.out.contains(QStringLiteral("ankrix --version")));
    }

    void desktopEntry_isValidAndNamesInstalledFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("Lehrkraft") << QStringLiteral("org.ankrix.Lehrkraft.desktop") << QStringLiteral("Ankrix – Lehrkraft")
                                   << QStringLiteral("Ankrix_Lehrkraft") << QStringLiteral("org.ankrix.Lehrkraft") << FileTypes;
        QTest::newRow("Schüler/-innen") << QStringLiteral("org.ankrix.Pupitra.desktop")
                                        << QStringLiteral("Ankrix – Schüler/-innen") << QStringLiteral("Pupitra")
                                        << QStringLiteral("org.ankrix.Pupitra") << QStringList{TestType};
    }

    void desktopEntry_isValidAndNamesInstalledFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, program);
        QFETCH(QString, icon);
        QFETCH(QStringList, types);
        const QString path = installed(QStringLiteral("share/applications/") + file);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));

        const QMap<QString, QString> entry = desktopEntry(path);
        QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(entry.value(QStringLiteral("Name")), name);
        QVERIFY(!entry.value(QStringLiteral("GenericName")).isEmpty());
        QVERIFY(!entry.value(QStringLiteral("Comment")).isEmpty());
        QVERIFY(entry.value(QStringLiteral("Categories")).split(QLatin1Char(';')).contains(QStringLiteral("Education")));
        // A menu starts the program by name from the PATH, wherever the prefix is; a double-clicked
        // file comes as its one argument.
        QCOMPARE(entry.value(QStringLiteral("Exec")), program + QStringLiteral(" %f"));
        // TryExec is a program file alone: a desktop hides the entry when no such file is on the PATH.
        QCOMPARE(entry.value(QStringLiteral("TryExec")), program);
        QStringList listed = entry.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        listed.sort();
        types.sort();
        QCOMPARE(listed, types);
        QVERIFY(QFileInfo(installed(QStringLiteral("bin/") + program)).isExecutable());
        QCOMPARE(entry.value(QStringLiteral("Icon")), icon);
        // The window's class names the program file; by it a desktop ties the window to this entry.
        QCOMPARE(entry.value(QStringLiteral("StartupWMClass")), program);

        const QString validator = tool("desktop-file-validate");
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (scripts/setup installs desktop-file-utils)");
        const Run validation = run(validator, {path});
        QVERIFY2(validation.exitCode == 0 && validation.out.isEmpty() && validation.err.isEmpty(),
                 qPrintable(validation.out + validation.err));
    }

    // Every size a desktop asks for, rendered from the SVG that is installed too.
    void icons_comeInEveryHicolorSize_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("context");
        QTest::addColumn<int>("size");
        for (const QString &icon : IconNames) {
            for (int size : IconSizes)
                QTest::addRow("%s %d", qPrintable(icon), size) << icon << QStringLiteral("apps") << size;
        }
        // A file type's icon is named after the type, "/" turned into "-".
        for (QString type : FileTypes) {
            const QString icon = type.replace(QLatin1Char('/'), QLatin1Char('-'));
            for (int size : IconSizes)
                QTest::addRow("%s %d", qPrintable(icon), size) << icon << QStringLiteral("mimetypes") << size;
        }
    }

    void icons_comeInEveryHicolorSize()
    {
        QFETCH(QString, icon);
        QFETCH(QString, context);
        QFETCH(int, size);
        const QString path = installed(QStringLiteral("share/icons/hicolor/%1x%1/%2/%3.png").arg(size).arg(context, icon));
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());

        QFile svg(installed(QStringLiteral("share/icons/hicolor/scalable/%1/%2.svg").arg(context, icon)));
        QVERIFY2(svg.open(QIODevice::ReadOnly), qPrintable(svg.fileName()));
        QVERIFY(svg.readAll().contains("<svg "));
    }

    // The installed file types as a desktop sees them once the package's triggers have run:
    // update-mime-database on the installed share/mime (a copy, so the prefix keeps exactly what was
    // installed), then xdg-mime asked for the type of sample files, through GIO as GNOME asks.
    void fileTypes_areKnownOnceTheMimeDatabaseIsBuilt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("type");
        QTest::newRow("test") << QStringLiteral("Klasse 7b.test") << QByteArray("5\r\n1201\r\n") << TestType;
        QTest::newRow("test, upper case") << QStringLiteral("VOKABELN.TEST") << QByteArray("5\r\n1201\r\n") << TestType;
        QTest::newRow("answer file") << QStringLiteral("Mueller.done") << QByteArray("5\r\n13\r\n") << AnswerType;
        QTest::newRow("GIFT quiz") << QStringLiteral("Brüche.gift")
                                   << QByteArray("::Q1:: Wie viel ist 1/2 + 1/4? {=3/4 ~2/6 ~1/8}\n") << GiftType;
        // An XML file that is no quiz stays XML, whatever its root element.
        QTest::newRow("ordinary XML") << QStringLiteral("daten.xml")
                                      << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><quiz/></root>\n")
                                      << QStringLiteral("application/xml");
        QTest::newRow("XML with a quiz element inside") << QStringLiteral("sammlung.xml")
                                                        << QByteArray("<sammlung>\n<quiz>\n</quiz>\n</sammlung>\n")
                                                        << QStringLiteral("application/xml");
    }

    void fileTypes_areKnownOnceTheMimeDatabaseIsBuilt()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, type);
        QString problem;
        const QProcessEnvironment environment = mimeEnvironment(&problem);
        if (environment.isEmpty())
            QSKIP(qPrintable(problem));
        QTemporaryDir samples;
        const QString sample = samples.filePath(name);
        QFile file(sample);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const Run query = run(tool("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), sample}, 60000, environment);
        QVERIFY2(query.exitCode == 0, qPrintable(query.err));
        QCOMPARE(query.out.trimmed(), type);
    }

    // A Moodle XML quiz is told by its root element "quiz": the database holds that rule and the
    // German names and icons of all four types.
    void fileTypes_carryGermanNamesIconsAndTheQuizRootElement()
    {
        QString problem;
        const QProcessEnvironment environment = mimeEnvironment(&problem);
        if (environment.isEmpty())
            QSKIP(qPrintable(problem));
        const QString mime = m_mimeData.filePath(QStringLiteral("share/mime"));
        QFile namespaces(mime + QStringLiteral("/XMLnamespaces"));
        QVERIFY(namespaces.open(QIODevice::ReadOnly));
        QVERIFY(namespaces.readAll().split('\n').contains(" quiz " + MoodleXmlType.toUtf8()));
        const QList<QPair<QString, QString>> comments = {{TestType, QStringLiteral("Ankrix-Test")},
                                                         {AnswerType, QStringLiteral("Ankrix-Antwortdatei")},
                                                         {GiftType, QStringLiteral("GIFT-Quiz")},
                                                         {MoodleXmlType, QStringLiteral("Moodle-XML-Quiz")}};
        for (const auto &[type, comment] : comments) {
            QFile compiled(mime + QLatin1Char('/') + type + QStringLiteral(".xml"));
            QVERIFY2(compiled.open(QIODevice::ReadOnly), qPrintable(compiled.fileName()));
            const QString text = QString::fromUtf8(compiled.readAll());
            QVERIFY2(text.contains(QStringLiteral("<comment xml:lang=\"de\">%1</comment>").arg(comment)), qPrintable(text));
            QString icon = type;
            icon.replace(QLatin1Char('/'), QLatin1Char('-'));
            QVERIFY2(text.contains(QStringLiteral("<icon name=\"%1\"/>").arg(icon)), qPrintable(text));
            QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/icons/hicolor/scalable/mimetypes/%1.svg").arg(icon))));
        }
    }

    // A Moodle quiz saved as .xml, asked through xdg-mime. GIO and Qt decide a name ending in
    // ".xml" by the name alone and read no root element, so there the quiz is XML; a desktop whose
    // type finder reads root elements gives the quiz type.
    void fileTypes_moodleQuizByItsRootElement()
    {
        QString problem;
        const QProcessEnvironment environment = mimeEnvironment(&problem);
        if (environment.isEmpty())
            QSKIP(qPrintable(problem));
        QTemporaryDir samples;
        const QString sample = samples.filePath(QStringLiteral("Vokabeln-Moodle.xml"));
        QFile file(sample);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n<question type=\"truefalse\">\n"
                   "<name><text>Q1</text></name>\n<questiontext format=\"html\"><text>Berlin ist die Hauptstadt.</text></questiontext>\n"
                   "<answer fraction=\"100\"><text>true</text></answer>\n<answer fraction=\"0\"><text>false</text></answer>\n"
                   "</question>\n</quiz>\n");
        file.close();
        const Run query = run(tool("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), sample}, 60000, environment);
        QVERIFY2(query.exitCode == 0, qPrintable(query.err));
        const QString found = query.out.trimmed();
        if (found == QStringLiteral("application/xml"))
            QSKIP("xdg-mime asks GIO here, which tells a file named *.xml by its name alone and reads no root "
                  "element; the quiz's root-element rule is in the database (checked above)");
        QCOMPARE(found, MoodleXmlType);
    }

    // Both menu entries are offered for a test ("Öffnen mit"), the teacher program for the other
    // three types, once the desktop database of the entries is built.
    void fileTypes_areOfferedByTheMenuEntries()
    {
        QString problem;
        const QProcessEnvironment environment = mimeEnvironment(&problem);
        if (environment.isEmpty())
            QSKIP(qPrintable(problem));
        const QString updater = tool("update-desktop-database");
        if (updater.isEmpty())
            QSKIP("update-desktop-database is not installed (scripts/setup installs desktop-file-utils)");
        const QString applications = m_mimeData.filePath(QStringLiteral("share/applications"));
        const Run update = run(updater, {applications});
        QVERIFY2(update.exitCode == 0, qPrintable(update.err));
        QFile cache(applications + QStringLiteral("/mimeinfo.cache"));
        QVERIFY(cache.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(cache.readAll());
        auto offered = [&text](const QString &type) {
            const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(type)),
                                          QRegularExpression::MultilineOption);
            QStringList entries = line.match(text).captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            entries.sort();
            return entries;
        };
        QCOMPARE(offered(TestType), (QStringList{QStringLiteral("org.ankrix.Lehrkraft.desktop"), QStringLiteral("org.ankrix.Pupitra.desktop")}));
        for (const QString &type : {AnswerType, GiftType, MoodleXmlType})
            QCOMPARE(offered(type), QStringList{QStringLiteral("org.ankrix.Lehrkraft.desktop")});
    }

    void metainfo_isValid()
    {
        const QString path = installed(QStringLiteral("share/metainfo/org.ankrix.Lehrkraft.metainfo.xml"));
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The software centre finds the menu entry the metainfo names.
        QVERIFY(file.readAll().contains("<launchable type=\"desktop-id\">org.ankrix.Lehrkraft.desktop</launchable>"));

        const QString validator = tool("appstreamcli");
        if (validator.isEmpty())
            QSKIP("appstreamcli is not installed (scripts/setup installs appstream)");
        const Run validation = run(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), path});
        QVERIFY2(validation.exitCode == 0, qPrintable(validation.out + validation.err));
        // The whole tree as a software centre reads it: metainfo, its menu entry and its icons.
        const Run tree = run(validator, {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), m_prefix.path()});
        QVERIFY2(tree.exitCode == 0, qPrintable(tree.out + tree.err));
    }

    // The license as Debian and the software centres read it: the copyright file in the package's
    // documentation folder, machine-readable, and the metainfo's project license, the same one.
    void license_isNamedWhereDebianAndSoftwareCentresLook()
    {
        QFile copyright(installed(QStringLiteral("share/doc/ankrix/copyright")));
        QVERIFY2(copyright.open(QIODevice::ReadOnly), qPrintable(copyright.fileName()));
        const QByteArray text = copyright.readAll();
        QVERIFY(text.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
        QVERIFY(text.contains("\nFiles: *\n"));
        QVERIFY(text.contains("\nLicense: GPL-3.0-or-later\n"));
        QVERIFY(text.contains("/usr/share/common-licenses/GPL-3"));

        QFile metainfo(installed(QStringLiteral("share/metainfo/org.ankrix.Lehrkraft.metainfo.xml")));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        QVERIFY(metainfo.readAll().contains("<project_license>GPL-3.0-or-later</project_license>"));
    }

    void manPage_isGermanAndRendersWithoutWarnings()
    {
        const QString path = installed(QStringLiteral("share/man/man1/ankrix.1.gz"));
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        const QString gzip = tool("gzip");
        const QString groff = tool("groff");
        if (gzip.isEmpty() || groff.isEmpty())
            QSKIP("gzip or groff is not installed: the man page cannot be rendered here");
        QProcess unpack;
        QProcess render;
        unpack.setStandardOutputProcess(&render);
        unpack.start(gzip, {QStringLiteral("-dc"), path});
        // -k reads UTF-8, -ww reports every warning.
        render.start(groff, {QStringLiteral("-k"), QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-ww")});
        QVERIFY(unpack.waitForFinished(30000));
        QVERIFY(render.waitForFinished(30000));
        QCOMPARE(unpack.exitCode(), 0);
        QCOMPARE(render.exitCode(), 0);
        const QString warnings = QString::fromUtf8(render.readAllStandardError());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
        // Bold and underline come as overstrikes; take them out before reading the text.
        const QString text = QString::fromUtf8(render.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral(".\b")));
        for (const QString &expected : {QStringLiteral("BESCHREIBUNG"), QStringLiteral("ankrix decode DATEI"),
                                        QStringLiteral("ankrix evaluate"), QStringLiteral("--version"),
                                        QStringLiteral("Ankrix " ANKRIX_VERSION)})
            QVERIFY2(text.contains(expected), qPrintable(expected));
    }

    // A teacher starts the installed program from the menu: its folder is read-only, HOME is fresh,
    // the working folder is HOME. A new project folder gets an executable Pupitra from the program's
    // folder, the help goes into the base folder, and the program folder stays as it was.
    void installedTeacherProgram_withReadOnlyProgramFolder_worksWithoutWritingThere()
    {
        const QString bin = installed(QStringLiteral("bin"));
        const QString program = installed(QStringLiteral("bin/Ankrix_Lehrkraft"));
        QString launcher = program;
        QStringList arguments;
        const bool root = geteuid() == 0;
        if (root) {
            // Root writes through permission bits: the folder is mounted read-only instead, in a
            // mount namespace of the program's own that ends with it.
            const QString unshare = tool("unshare");
            const QStringList readOnly = {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                          QStringLiteral("private"), QStringLiteral("--"), QStringLiteral("sh"),
                                          QStringLiteral("-c"),
                                          QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" "
                                                         "&& shift && exec \"$@\""),
                                          QStringLiteral("sh"), bin};
            if (unshare.isEmpty()
                || run(unshare, readOnly + QStringList{QStringLiteral("test"), QStringLiteral("!"), QStringLiteral("-w"), bin})
                           .exitCode
                       != 0)
                QSKIP("running as root, which writes through permission bits, and this machine allows no read-only "
                      "bind mount (unshare --mount): the program folder cannot be made read-only here");
            launcher = unshare;
            arguments = readOnly + QStringList{program};
        } else {
            setWritable(bin, false);
        }
        const auto restore = qScopeGuard([&] {
            if (!root)
                setWritable(bin, true);
        });
        const QStringList before = snapshot(m_prefix.path());

        QTemporaryDir home;
        QTemporaryDir scratch; // the driver's log and the session's runtime folder, outside HOME
        QVERIFY(home.isValid() && scratch.isValid());
        const QString log = scratch.filePath(QStringLiteral("driver.log"));

        QProcess teacher;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ANKRIX_DRIVER));
        environment.insert(QStringLiteral("ANKRIX_DRIVER_LOG"), log);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.path());
        teacher.setProcessEnvironment(environment);
        teacher.setWorkingDirectory(home.path());
        teacher.start(launcher, arguments);
        const bool finished = teacher.waitForFinished(90000);
        if (!finished)
            teacher.kill();
        const QString errors = QString::fromUtf8(teacher.readAllStandardError());
        const QStringList after = snapshot(m_prefix.path());
        QVERIFY2(finished, qPrintable(errors));

        QFile logFile(log);
        QVERIFY2(logFile.open(QIODevice::ReadOnly), qPrintable(errors));
        const QStringList steps = QString::fromUtf8(logFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // No message at all: neither "Ich kann das Schüler/-innenmodul Pupitra nicht finden" nor a failed write.
        const QStringList expectedSteps = {QStringLiteral("Klick: MC erstellen"),
                                           QStringLiteral("Klick: neuen Projektordner erstellen"),
                                           QStringLiteral("Eingabe: Wie soll der Projektordner heißen?"),
                                           QStringLiteral("Klick: Hilfe immer F1"), QStringLiteral("Klick: Ende")};
        QCOMPARE(steps.join(QLatin1Char('\n')), expectedSteps.join(QLatin1Char('\n')));
        QCOMPARE(teacher.exitStatus(), QProcess::NormalExit);
        QVERIFY2(teacher.exitCode() == 0, qPrintable(errors));

        const QString base = home.filePath(QStringLiteral("MultipleChoice"));
        const QString copied = base + QStringLiteral("/Test_1/Pupitra");
        QVERIFY2(QFileInfo(copied).isExecutable(), qPrintable(copied));
        QFile copy(copied);
        QFile original(installed(QStringLiteral("bin/Pupitra")));
        QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        QVERIFY(copy.readAll() == original.readAll());

        // The help is opened from there (the offscreen platform opens no document, so no viewer starts).
        QFile help(base + QStringLiteral("/Ankrix.html"));
        QVERIFY2(help.open(QIODevice::ReadOnly), qPrintable(help.fileName()));
        const QString helpText = QString::fromUtf8(help.readAll());
        QVERIFY(helpText.contains(QStringLiteral("Version " ANKRIX_VERSION)));
        // Its pictures lie beside it, each one the help names.
        const QRegularExpression source(QStringLiteral("src=\"(Ankrix-Bilder/[^\"]+)\""));
        int pictures = 0;
        for (auto match = source.globalMatch(helpText); match.hasNext(); ++pictures) {
            const QString picture = base + QLatin1Char('/') + match.next().captured(1);
            QVERIFY2(QImage(picture).width() > 0, qPrintable(picture));
        }
        QVERIFY(pictures > 0);

        QCOMPARE(after, before);
    }

    // The package built by scripts/package holds what `cmake --install` installs, under /usr, and
    // names what the programs load at run time besides their libraries.
    void package_holdsTheInstalledFilesAndItsDependencies()
    {
        const QString dpkgDeb = tool("dpkg-deb");
        const QString dpkg = tool("dpkg");
        if (dpkgDeb.isEmpty() || dpkg.isEmpty())
            QSKIP("no dpkg-deb here: Debian packages cannot be read on this machine");
        const QString architecture = run(dpkg, {QStringLiteral("--print-architecture")}).out.trimmed();
        const QString package = QStringLiteral(ANKRIX_PACKAGE_DIR "/ankrix_" ANKRIX_VERSION "_%1.deb").arg(architecture);
        if (!QFileInfo::exists(package))
            QSKIP(qPrintable(QStringLiteral("no package %1: scripts/package builds it").arg(package)));

        const Run contents = run(dpkgDeb, {QStringLiteral("--contents"), package});
        QCOMPARE(contents.exitCode, 0);
        QStringList files;
        for (const QString &line : contents.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('-'))) // regular files; the path is the last field
                files << line.section(QLatin1Char(' '), -1).mid(QStringLiteral("./usr/").size());
        }
        files.sort();
        QVERIFY2(files == filesBelow(m_prefix.path()),
                 qPrintable(QStringLiteral("%1 does not hold what `cmake --install` installs; is it out of date? "
                                           "scripts/package builds it again.\npackage: %2\ninstalled: %3")
                                .arg(package, files.join(QLatin1Char(' ')),
                                     filesBelow(m_prefix.path()).join(QLatin1Char(' ')))));

        auto field = [&](const QString &name) {
            return run(dpkgDeb, {QStringLiteral("--field"), package, name}).out.trimmed();
        };
        QCOMPARE(field(QStringLiteral("Package")), QStringLiteral("ankrix"));
        QCOMPARE(field(QStringLiteral("Version")), QStringLiteral(ANKRIX_VERSION));
        QCOMPARE(field(QStringLiteral("Architecture")), architecture);
        QCOMPARE(field(QStringLiteral("Section")), QStringLiteral("education"));
        QStringList depends;
        for (const QString &dependency : field(QStringLiteral("Depends")).split(QLatin1Char(',')))
            depends << dependency.trimmed().section(QLatin1Char(' '), 0, 0);
        for (const char *needed :
             {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6multimedia6",
              "libqt6multimediawidgets6", "qt6-translations-l10n", "qt6-qpa-plugins", "gstreamer1.0-plugins-base",
              "gstreamer1.0-plugins-good", "gstreamer1.0-plugins-ugly", "gstreamer1.0-libav"})
            QVERIFY2(depends.contains(needed), qPrintable(QStringLiteral("%1 not in %2").arg(needed, depends.join(QLatin1Char(' ')))));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
