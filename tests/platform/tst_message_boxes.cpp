// Every message box shows its whole text: long lines wrap (a path between its folders), and the box
// stays on the screen, on a small school laptop's screen as on a large one. The real boxes are shown
// on three screens of the offscreen platform, one of each size.
#include "tests/support/AccessibleTree.h"
#include "platform/QtDialogs.h"


#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

namespace {

// Smallest first: a screen's index here is also its index in QGuiApplication::screens(), and
// textTallerThanTheScreen_scrollsInsideIt() takes the first screen as the smallest. main() builds
// the platform's screens from this list, so a size added here becomes a screen and a set of rows
// in the long message test.
const QList<QSize> ScreenSizes = {{1024, 600}, {1366, 768}, {1920, 1080}};

// What a box shows may hold break opportunities that take no room; the text is the same.
QString withoutBreaks(QString text)
{
    // U+200B, the zero width space. The caller's string stays untouched because text is a copy.
    return text.remove(QChar(0x200B));
}

// A path of exactly 200 characters ending in name, its folders joined by separator.
QString longPath(QChar separator, const QString &name, const QString &start)
{
    // Folders are added until the whole path would reach 200 characters, then the surplus is cut
    // from the end of the folders so that name stays whole. With "/home/lehrkraft" (15) and
    // "Schmidt.done" (12), ten folders of 19 characters with their separator give 205; 205 + 1 +
    // 12 is 18 too many, so 187 remain and the result has 200. start and name must together stay
    // below 200, or the cut reaches into start.
    QString path = start;
    for (int i = 1; path.size() + 1 + name.size() < 200; ++i)
        path += separator + QStringLiteral("Klasse_%1_Biologie").arg(i, 2, 10, QLatin1Char('0'));
    path.chop(path.size() + 1 + name.size() - 200);
    return path + separator + name;
}

QString unixPath(const QString &name)
{
    return longPath(QLatin1Char('/'), name, QStringLiteral("/home/lehrkraft"));
}

// The widget of the box that shows text, whatever kind of widget it is.
QWidget *textWidget(QWidget *box, const QString &text)
{
    // Labels are searched before text views, at any depth. The whole text has to match, so a label
    // with an icon or only part of the message is passed over. Break characters are removed from
    // the widget's text alone; the text looked for must hold none.
    for (QLabel *label : box->findChildren<QLabel *>()) {
        if (withoutBreaks(label->text()) == text)
            return label;
    }
    for (QTextEdit *view : box->findChildren<QTextEdit *>()) {
        // toPlainText() puts a line feed between paragraphs, so a text of several lines matches
        // only if it is separated the same way.
        if (withoutBreaks(view->toPlainText()) == text)
            return view;
    }
    return nullptr;
}

// Whatever keeps a reader from seeing all of the text at once.
QStringList clippings(QWidget *box, const QRect &available, const QString &text)
{
    // Problems are collected rather than stopping at the first, so one failing row reports all
    // that was found. An empty list means the whole text can be seen.
    QStringList problems;
    // Both rectangles are in global coordinates, and the frame geometry includes the title bar and
    // borders, which have to fit on the screen too.
    if (!available.contains(box->frameGeometry()))
        problems << QStringLiteral("the box %1 leaves the screen %2").arg(QDebug::toString(box->frameGeometry()), QDebug::toString(available));
    QWidget *shown = textWidget(box, text);
    if (!shown)
        return problems << QStringLiteral("the box does not show the text");
    // The widget may sit in nested containers, so its position is mapped to the box before it is
    // compared with the box's own rectangle.
    const QRect inBox(shown->mapTo(box, QPoint(0, 0)), shown->size());
    if (!box->rect().contains(inBox))
        problems << QStringLiteral("the text %1 reaches beyond the box %2").arg(QDebug::toString(inBox), QDebug::toString(box->rect()));
    if (auto *label = qobject_cast<QLabel *>(shown)) {
        // A wrapping label's height depends on the width it was given, so the height is asked for
        // at that width, and the minimum width shows whether a piece that cannot be broken is
        // wider than the label. Without wrapping, the size hint is the room the text needs.
        const QSize needed = label->wordWrap() ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
                                               : label->sizeHint();
        if (needed.width() > label->width() || needed.height() > label->height())
            problems << QStringLiteral("the label needs %1 but has %2").arg(QDebug::toString(needed), QDebug::toString(label->size()));
    } else if (auto *view = qobject_cast<QTextEdit *>(shown)) {
        // The document's laid out size is compared with the viewport, which leaves out the frame
        // and any scroll bar. A visible vertical scroll bar counts as a problem by itself, since
        // part of the text is then out of sight.
        const QSizeF needed = view->document()->size();
        const QSize room = view->viewport()->size();
        if (view->verticalScrollBar()->isVisible())
            problems << QStringLiteral("the text scrolls");
        if (needed.width() > room.width() || needed.height() > room.height())
            problems << QStringLiteral("the text needs %1 but has %2").arg(QDebug::toString(needed), QDebug::toString(room));
    }
    return problems;
}

// Which call of Dialogs a row makes. The rows store it as an int column, and the tests cast it
// back for their switch.
enum class Box { Message, Error, Confirm, Input };


} // namespace

// The boxes are modal, so a test cannot look at one after the call that opens it. Each test
// therefore starts a zero timer first; it fires in the event loop the box runs, takes its
// measurements into local variables and closes the box so that the call returns. The checks follow
// after that, outside the timer.
class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Rows pick their screen by index, so a different number of screens would make them
        // measure the wrong one or reach past the list. A skip in initTestCase() skips the whole
        // class.
        if (QGuiApplication::screens().size() != ScreenSizes.size())
            QSKIP("the offscreen platform did not take the three screens of the test");
    }

    void longMessage_wholeTextOnEveryScreen_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");

        const QString reviewSave = QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden. Der Datenträger ist "
                                                  "schreibgeschützt.\rDie Korrekturen sind noch nicht gespeichert.")
                                       .arg(unixPath(QStringLiteral("Schmidt.done")));
        // Two paths of 200 characters in one sentence, so a single paragraph has to break inside
        // both of them.
        const QString sameNames = QStringLiteral("Die Dateien „%1“ und „%2“ haben denselben Namen, im Auswertungsordner hat aber "
                                                 "nur eine von beiden Platz. Bitte werte sie getrennt aus. Es wurde nichts "
                                                 "ausgewertet und keine Datei verschoben.")
                                      .arg(unixPath(QStringLiteral("Schmidt.done")),
                                           longPath(QLatin1Char('/'), QStringLiteral("Schmidt.done"), QStringLiteral("/media/stick")));
        // No separator to break at: the name breaks where the line ends.
        const QString longName = QStringLiteral("Die Datei „/%1.done“ kann nicht geöffnet werden. Die Datei oder der Ordner "
                                                "existiert nicht.")
                                     .arg(QString(194, QLatin1Char('M')));
        // The same length with backslashes, so that breaking is tested at both kinds of separator.
        const QString windowsPath = QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden. Dafür fehlt die Berechtigung.")
                                        .arg(longPath(QLatin1Char('\\'), QStringLiteral("Mueller.done"), QStringLiteral("C:\\MC")));
        // A note written line by line, every line longer than the smallest screen is wide.
        QStringList lines;
        for (int i = 1; i <= 14; ++i)
            lines << QStringLiteral("%1. Ein Projektordner enthält immer das Schüler/-innenmodul und die Testdatei, dazu alle "
                                    "Mediendateien, die an die Prüflinge weitergegeben werden.")
                         .arg(i);
        // The carriage return is the line separator in the messages passed to Dialogs, as in the
        // review text above.
        const QString note = lines.join(QLatin1Char('\r'));
        const QString question = QStringLiteral("Die Datei „%1“ wurde inzwischen verändert. Soll sie neu geöffnet werden?")
                                     .arg(unixPath(QStringLiteral("Schmidt.done")));

        // Six texts on each of three screens make 18 rows. The size in front keeps the row names
        // distinct and tells which screen failed.
        for (int screen = 0; screen < ScreenSizes.size(); ++screen) {
            const QString size = QStringLiteral("%1x%2, ").arg(ScreenSizes.at(screen).width()).arg(ScreenSizes.at(screen).height());
            QTest::newRow(qPrintable(size + QStringLiteral("review save"))) << screen << int(Box::Error) << reviewSave;
            QTest::newRow(qPrintable(size + QStringLiteral("two paths"))) << screen << int(Box::Error) << sameNames;
            QTest::newRow(qPrintable(size + QStringLiteral("name without separators"))) << screen << int(Box::Message) << longName;
            QTest::newRow(qPrintable(size + QStringLiteral("Windows path"))) << screen << int(Box::Error) << windowsPath;
            QTest::newRow(qPrintable(size + QStringLiteral("fourteen long lines"))) << screen << int(Box::Message) << note;
            QTest::newRow(qPrintable(size + QStringLiteral("question"))) << screen << int(Box::Confirm) << question;
        }
    }

    void longMessage_wholeTextOnEveryScreen()
    {
        QFETCH(int, screen);
        QFETCH(int, box);
        QFETCH(QString, text);
        QScreen *target = QGuiApplication::screens().at(screen);

        // The window the box belongs to, active on the screen under test.
        QWidget window;
        window.setWindowTitle(QStringLiteral("Ankrix_Lehrkraft"));
        // windowHandle() is null until the native window exists, so it is created before the
        // screen is set.
        window.createWinId();
        window.windowHandle()->setScreen(target);
        // Positions are global: the second screen starts at x = 1024, so the window goes to (1044,
        // 40) there.
        window.setGeometry(QRect(target->geometry().topLeft() + QPoint(20, 40), QSize(600, 400)));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The box is measured against target, which means something only if its window really is
        // on that screen.
        QCOMPARE(window.screen(), target);

        // The text as the box is expected to show it, not as it is passed in; clippings() searches
        // for this form.
        const QString shown = Dialogs::displayText(text);
        QStringList problems;
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // Tells a box without problems from no box at all, as the list of problems is empty in
            // both cases.
            seen = true;
            problems = clippings(modal, target->availableGeometry(), shown);
            modal->close();
        });
        QtDialogs qtDialogs;
        Dialogs &dialogs = qtDialogs;
        switch (Box(box)) {
        case Box::Message: dialogs.message(text); break;
        case Box::Error: dialogs.error(text); break;
        case Box::Confirm: dialogs.confirm(text); break;
        }
        QVERIFY(seen);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    void appearingBox_namedAndAnnounced_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("spokenTitle");
        QTest::addColumn<int>("role");
        // An empty title stands for the box's default: the application's name for a message,
        // "Fehler" for an error.
        QTest::newRow("saved") << int(Box::Message) << QString() << QGuiApplication::applicationName() << int(QAccessible::AlertMessage);
        QTest::newRow("error") << int(Box::Error) << QString() << QStringLiteral("Fehler") << int(QAccessible::AlertMessage);
        QTest::newRow("question") << int(Box::Confirm) << QStringLiteral("Ankrix") << QStringLiteral("Ankrix") << int(QAccessible::AlertMessage);
        QTest::newRow("padded question title") << int(Box::Confirm) << QStringLiteral("  Achtung! ") << QStringLiteral("Achtung!") << int(QAccessible::AlertMessage);
        // The surname box asks rather than tells: its field takes the focus and is read.
        QTest::newRow("surname box") << int(Box::Input) << QStringLiteral("Gib deinen Nachnamen an! ")
                                     << QStringLiteral("Gib deinen Nachnamen an!") << int(QAccessible::Dialog);
    }

    // A box that appears is read at once: a message or question is an alert, which a screen reader
    // reads whole as it appears, so "gespeichert" and an error are heard without looking for them.
    // Its title keeps the design's padding, the name a screen reader says has none, and every
    // control in it is named.
    void appearingBox_namedAndAnnounced()
    {
        QFETCH(int, box);
        QFETCH(QString, title);
        QFETCH(QString, spokenTitle);
        QFETCH(int, role);
        QWidget window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // After the call this is only compared with null, because the box may be gone by then.
        // Role, name, title and unnamed controls are therefore copied while it is still open.
        QWidget *seen = nullptr;
        QAccessible::Role seenRole = QAccessible::NoRole;
        QString name;
        QString shownTitle;
        QStringList unnamed;
        QTimer::singleShot(0, this, [&] {
            seen = QApplication::activeModalWidget();
            if (!seen)
                return;
            seenRole = accessibleNodeOf(seen).role;
            name = accessibleNodeOf(seen).name;
            shownTitle = seen->windowTitle();
            unnamed = unnamedAccessibleControls(seen);
            seen->close();
        });
        QtDialogs qtDialogs;
        Dialogs &dialogs = qtDialogs;
        const QString text = QStringLiteral("Die Datei „Huber.done“ wurde gespeichert.");
        switch (Box(box)) {
        case Box::Message: dialogs.message(text, title); break;
        case Box::Error: dialogs.error(text); break;
        case Box::Confirm: dialogs.confirm(text, title); break;
        case Box::Input: dialogs.input(title, QStringLiteral("Bei Namensgleichheit (Zwillig) bitte Absprache treffen."), QString()); break;
        }
        QVERIFY(seen);
        QCOMPARE(int(seenRole), role);
        QCOMPARE(name, spokenTitle);
        // Rows without a title of their own check the spoken name alone.
        if (!title.isEmpty())
            QCOMPARE(shownTitle, title);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    }

    // A text taller than the smallest screen scrolls inside a box that stays on the screen, and its
    // lines still fit beside the scroll bar.
    void textTallerThanTheScreen_scrollsInsideIt()
    {
        QScreen *smallest = QGuiApplication::screens().first();
        QWidget window;
        window.createWinId();
        window.windowHandle()->setScreen(smallest);
        window.setGeometry(QRect(smallest->geometry().topLeft() + QPoint(20, 40), QSize(600, 400)));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // Eighty paragraphs on a screen 600 pixels high would have 7.5 pixels each even if none
        // wrapped, so the text has to scroll.
        QStringList lines;
        for (int i = 1; i <= 80; ++i)
            lines << QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.").arg(unixPath(QStringLiteral("S%1.done").arg(i)));
        bool scrolls = false;
        QRect box;
        qreal needed = 0;
        int room = 0;
        QTimer::singleShot(0, this, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                box = modal->frameGeometry();
                if (auto *view = modal->findChild<QTextEdit *>()) {
                    scrolls = view->verticalScrollBar()->isVisible();
                    // The viewport is already narrower by the scroll bar, so a document no wider
                    // than it has no line running underneath.
                    needed = view->document()->size().width();
                    room = view->viewport()->width();
                }
                modal->close();
            }
        });
        QtDialogs dialogs;
        dialogs.error(lines.join(QLatin1Char('\r')));
        QVERIFY(scrolls);
        QVERIFY2(smallest->availableGeometry().contains(box), qPrintable(QDebug::toString(box)));
        QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1 > %2").arg(needed).arg(room)));
    }

    // A short message keeps a box as narrow as its text: nothing wraps that fits.
    void shortMessage_staysOneLine()
    {
        // Stays 0 if no box or no text view is found, which makes the comparison with 1 fail.
        // Lines are counted in the first paragraph's layout, so a wrapped message gives more than
        // 1.
        int lines = 0;
        int width = 0;
        QTimer::singleShot(0, this, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                if (const auto *view = modal->findChild<QTextEdit *>())
                    lines = view->document()->firstBlock().layout()->lineCount();
                width = modal->width();
                modal->close();
            }
        });
        QtDialogs dialogs;
        dialogs.message(QStringLiteral("Test gespeichert!"), QString());
        QCOMPARE(lines, 1);
        // Half the screen is a generous limit: 512 pixels on a screen 1024 wide.
        QVERIFY(width < QGuiApplication::primaryScreen()->availableGeometry().width() / 2);
    }
};

// Written out instead of QTEST_MAIN because the platform is chosen when QApplication is
// constructed; the configuration file and the environment variable must be there before that.
int main(int argc, char *argv[])
{
    // The offscreen platform with one screen of each size, side by side.
    QTemporaryDir dir;
    QString screens;
    int x = 0;
    for (const QSize &size : ScreenSizes) {
        // %2 and %3 appear twice, and arg() replaces both places. The second screen becomes name
        // "1366x768", x 1024, width 1366, height 768, with a comma in front because it is not the
        // first.
        screens += QStringLiteral("%1{\"name\":\"%2x%3\",\"x\":%4,\"y\":0,\"width\":%2,\"height\":%3,\"logicalDpi\":96}")
                       .arg(screens.isEmpty() ? QString() : QStringLiteral(","))
                       .arg(size.width())
                       .arg(size.height())
                       .arg(x);
        // Each screen starts where the one before ends: 0, 1024, 2390.
        x += size.width();
    }
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    if (!config.open(QIODevice::WriteOnly) || config.write(QStringLiteral("{\"screens\":[%1]}").arg(screens).toUtf8()) < 0)
        qFatal("the screens of the test cannot be written");
    // Closing writes out what is still buffered before the platform reads the file. The temporary
    // directory is declared before the application, so it is removed after the application is
    // gone.
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    QApplication app(argc, argv);
    TestMessageBoxes test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_message_boxes.moc"
