// The examinee window for a pupil who uses a screen reader, the keyboard alone or larger text.
#include "tests/support/AccessibleTree.h"
#include "tests/support/DecodedGridFile.h"
#include "tests/examinee/ExamineeFixture.h"

#include "examinee/AnswerDocument.h"
#include "examinee/ExamineeWidgets.h"
#include "platform/FocusRing.h"
#include "examinee/ExamineeWindow.h"
#include "format/TestLayout.h"
#include "examinee/TextSize.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ExamineeFixture;
using namespace TestLayout;

namespace {

bool showActive(Examinee::ExamineeWindow &form)
{
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// A key as the pupil presses it: to whatever has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
}

// A step by its mnemonic (Alt+W, Alt+Z): the button shows itself pressed for a moment, then clicks.
bool pressStep(Examinee::ExamineeWindow &form, Qt::Key key)
{
    press(key, Qt::AltModifier);
    return QTest::qWaitFor([&] { return !form.nextButton->isDown() && !form.backButton->isDown(); });
}

// The object names of the window's shown accessible nodes below the window itself.
QStringList exposedNames(Examinee::ExamineeWindow &form)
{
    QStringList names;
    const QList<AccessibleNode> nodes = shownAccessibleNodes(&form);
    for (const AccessibleNode &node : nodes) {
        if (node.object && node.object != &form && !node.object->objectName().isEmpty())
            names << node.object->objectName();
    }
    names.sort();
    return names;
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

QStringList answerRows(bool withTicks)
{
    QStringList names;
    for (int i = 1; i <= 5; ++i) {
        names << QStringLiteral("answerEdit%1").arg(i);
        if (withTicks)
            names << QStringLiteral("choiceBox%1").arg(i);
    }
    return names;
}

enum class View { StartPanel, TickQuestion, TextQuestion, PacingCover, EndOfTest };

} // namespace

class TestExamineeAccess : public QObject
{
    Q_OBJECT

private slots:
    // --- what a screen reader meets ---
    void accessibleTree_everyView_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QStringList>("exposed");
        QTest::addColumn<QString>("questionName");
        QTest::addColumn<QString>("firstTickName");
        const QStringList testControls = QStringList{QStringLiteral("modeLabel"), QStringLiteral("nextButton"),
                                                     QStringLiteral("backButton"), QStringLiteral("endButton"),
                                                     QStringLiteral("questionEdit"), QStringLiteral("helpButton")};
        const QStringList afterAStep{QStringLiteral("secondBackButton"), QStringLiteral("saveButton")};
        // Under the start panel and the cover nothing of the test is read.
        QTest::newRow("start panel") << int(View::StartPanel)
                                     << sorted({QStringLiteral("startPanel"), QStringLiteral("startPicture"),
                                                QStringLiteral("openTestButton")})
                                     << QString() << QString();
        QTest::newRow("tick question") << int(View::TickQuestion) << sorted(testControls + answerRows(true))
                                       << QStringLiteral("Frage 1 von 3") << QStringLiteral("Antwort 1: Antwort 1.1");
        QTest::newRow("free-text question") << int(View::TextQuestion)
                                            << sorted(testControls + afterAStep + answerRows(false))
                                            << QStringLiteral("Frage 2 von 3") << QString();
        QTest::newRow("pacing cover") << int(View::PacingCover)
                                      << sorted({QStringLiteral("pacingCover"), QStringLiteral("pacingLabel"),
                                                 QStringLiteral("returnToTestButton")})
                                      << QString() << QString();
        QTest::newRow("end of the test") << int(View::EndOfTest)
                                         << sorted(testControls + afterAStep + answerRows(true)
                                                   + QStringList{QStringLiteral("testEndLabel")})
                                         << QStringLiteral("Testende") << QStringLiteral("Antwort 1");
    }

    // Every control a pupil can reach has a name without padding blanks; hidden and covered
    // controls are not in the tree; the question and tick boxes say which question and answer.
    void accessibleTree_everyView()
    {
        QFETCH(int, view);
        QFETCH(QStringList, exposed);
        QFETCH(QString, questionName);
        QFETCH(QString, firstTickName);
        Run run;
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QVERIFY(showActive(form));
        Grid test = makeTest(3);
        makeTextQuestion(test, 2);
        if (view != int(View::StartPanel))
            run.open(test);
        if (view == int(View::TextQuestion) || view == int(View::EndOfTest))
            QTest::mouseClick(form.nextButton, Qt::LeftButton);
        if (view == int(View::EndOfTest)) {
            for (int i = 0; i < 3; ++i) // the last one on the end block: the end line
                QTest::mouseClick(form.nextButton, Qt::LeftButton);
        }
        if (view == int(View::PacingCover)) {
            for (int i = 0; i < 5; ++i)
                i % 2 ? form.stepBack() : form.stepForward();
            QVERIFY(!form.pacingCover->isHidden());
        }
        const QStringList unnamed = unnamedAccessibleControls(&form);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
        QCOMPARE(exposedNames(form), exposed);
        if (!questionName.isEmpty())
            QCOMPARE(accessibleNodeOf(form.questionEdit).name, questionName);
        if (!firstTickName.isEmpty())
            QCOMPARE(accessibleNodeOf(form.choiceBoxes[0]).name, firstTickName);
        // Buttons are named by their captions, without the padding.
        QCOMPARE(accessibleNodeOf(form.nextButton).name, QStringLiteral("weiter"));
        QCOMPARE(accessibleNodeOf(form.backButton).name, QStringLiteral("zurück"));
        if (view == int(View::PacingCover)) {
            const AccessibleNode cover = accessibleNodeOf(form.pacingCover);
            QCOMPARE(cover.role, QAccessible::AlertMessage);
            QCOMPARE(cover.name, QStringLiteral("Bitte nicht so schnell, überlege gründlicher !"));
            QCOMPARE(accessibleNodeOf(form.returnToTestButton).description, cover.name);
        }
        // The tooltip's markup is never read as the question's description.
        QVERIFY(!accessibleNodeOf(form.questionEdit).description.contains(QLatin1Char('<')));
    }

    // The names follow the content: each step renames the question and the tick boxes.
    void accessibleNames_followTheStep()
    {
        Run run;
        Grid test = makeTest(3);
        test.setCell(TextColumn, answerRow(blockRow(2), 4), QString());
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QCOMPARE(accessibleNodeOf(form.choiceBoxes[3]).name, QStringLiteral("Antwort 4: Antwort 1.4"));
        QTest::mouseClick(form.nextButton, Qt::LeftButton);
        QCOMPARE(accessibleNodeOf(form.questionEdit).name, QStringLiteral("Frage 2 von 3"));
        QCOMPARE(accessibleNodeOf(form.questionEdit).value, QStringLiteral("Aufgabe 2: Frage 2"));
        QCOMPARE(accessibleNodeOf(form.choiceBoxes[0]).name, QStringLiteral("Antwort 1: Antwort 2.1"));
        QCOMPARE(accessibleNodeOf(form.choiceBoxes[3]).name, QStringLiteral("Antwort 4"));
        QTest::mouseClick(form.backButton, Qt::LeftButton);
        QCOMPARE(accessibleNodeOf(form.questionEdit).name, QStringLiteral("Frage 1 von 3"));
        QCOMPARE(accessibleNodeOf(form.choiceBoxes[3]).name, QStringLiteral("Antwort 4: Antwort 1.4"));
    }

    // The surname box that "speichern" opens: its controls are named too.
    void accessibleTree_surnameBox()
    {
        Run run;
        run.open(makeTest(1));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QVERIFY(showActive(form));
        QTest::mouseClick(form.nextButton, Qt::LeftButton);
        QStringList faults;
        QString boxName;
        bool metTheBox = false;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            if (auto *input = qobject_cast<QInputDialog *>(box)) {
                faults << unnamedAccessibleControls(box);
                boxName = accessibleNodeOf(box).name;
                metTheBox = true;
                input->setTextValue(QStringLiteral("Huber"));
                input->accept();
            } else if (auto *dialog = qobject_cast<QDialog *>(box)) {
                dialog->accept();
            }
        });
        answer.start();
        Dialogs::install(nullptr); // the real boxes
        QTest::mouseClick(form.saveButton, Qt::LeftButton);
        Dialogs::install(&run.dialogs);
        answer.stop();
        QVERIFY(metTheBox);
        // Said without the caption's trailing blank.
        QCOMPARE(boxName, QStringLiteral("Gib deinen Nachnamen an!"));
        QVERIFY(QFile::exists(run.projectFolder + QStringLiteral("Huber.done")));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // The live tree a screen reader reads over AT-SPI, from the real window on a display: the
    // question has the focus and its number, each tick box its answer, nothing hidden or covered
    // is showing and every control is named.
    void liveTree_overAtSpi()
    {
#ifndef Q_OS_LINUX
        QSKIP("AT-SPI is the accessibility bus of Linux desktops");
#endif
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        const QString session = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const bool launcher = QFileInfo::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher"))
                              || QFileInfo::exists(QStringLiteral("/usr/lib/at-spi2-core/at-spi-bus-launcher"));
        if (python.isEmpty() || session.isEmpty() || xvfb.isEmpty() || !launcher)
            QSKIP("No AT-SPI here: needs at-spi2-core, dbus-run-session (dbus), Xvfb and python3 "
                  "(apt-get install at-spi2-core python3-pyatspi dbus-x11 xvfb)");
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
        if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
            QSKIP("No AT-SPI reader here: python3-pyatspi is not installed");

        QProcess display;
        display.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(display.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return display.canReadLine() || display.state() != QProcess::Running; }, 20000));
        const QString displayNumber = QString::fromLatin1(display.readLine()).trimmed();
        QVERIFY2(!displayNumber.isEmpty(), "Xvfb gave no display");

        QTemporaryDir folder;
        const QString testFile = folder.filePath(QStringLiteral("Probe.test"));
        QVERIFY(writeGridFile(makeTest(2), testFile));
        QProcess reader;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + displayNumber);
        environment.insert(QStringLiteral("HOME"), folder.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        reader.setProcessEnvironment(environment);
        reader.start(session, {QStringLiteral("--"), python, QStringLiteral(ANKRIX_LIVE_TREE_SCRIPT),
                               QStringLiteral("examinee_live_pupil"), QStringLiteral(ANKRIX_BIN_DIR "/examinee_live_pupil"),
                               testFile});
        const bool finished = reader.waitForFinished(90000);
        display.kill();
        display.waitForFinished();
        QVERIFY2(finished && reader.exitCode() == 0, reader.readAllStandardError().constData());

        QList<QJsonObject> showing;
        for (const QByteArray &line : reader.readAllStandardOutput().split('\n')) {
            const QJsonObject node = QJsonDocument::fromJson(line).object();
            if (node.value(QStringLiteral("showing")).toBool())
                showing << node;
        }
        QVERIFY(!showing.isEmpty());
        QStringList names;
        QStringList faults;
        QString focusedName;
        for (const QJsonObject &node : showing) {
            const QString name = node.value(QStringLiteral("name")).toString();
            names << name;
            if (node.value(QStringLiteral("focusable")).toBool() && (name.isEmpty() || name != name.trimmed()))
                faults << node.value(QStringLiteral("role")).toString() + QStringLiteral(" '") + name + QLatin1Char('\'');
            if (node.value(QStringLiteral("focused")).toBool())
                focusedName = name;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(focusedName, QStringLiteral("Frage 1 von 2"));
        for (int i = 1; i <= 5; ++i)
            QVERIFY2(names.contains(QStringLiteral("Antwort %1: Antwort 1.%1").arg(i)), qPrintable(names.join(QLatin1Char('|'))));
        QCOMPARE(names.count(QStringLiteral("weiter")), 1);
        QVERIFY(!names.contains(QStringLiteral("Testdatei öffnen")));
        QVERIFY(!names.contains(QStringLiteral("Lösung 1")));
    }

    // --- the keyboard alone ---
    // A whole test from the start panel to the saved file with keys only: every tick set with
    // the space bar is in the file, also one followed by "zurück"; no Tab stop is hidden or
    // covered, and after each step the focus is on the question.
    void keyboardOnly_wholeTestToTheSavedFile()
    {
        Run run;
        Grid test = makeTest(3);
        makeTextQuestion(test, 2);
        const QString path = run.putTest(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QVERIFY(showActive(form));
        QCOMPARE(focused(), form.openTestButton);
        // Tab stays on the start panel's button: nothing under the panel takes the focus.
        for (int i = 0; i < 3; ++i) {
            press(Qt::Key_Tab);
            QCOMPARE(focused(), form.openTestButton);
        }
        // Space on a hidden tick box never happens: Alt+W under the panel leads nowhere.
        QVERIFY(pressStep(form, Qt::Key_W));
        QCOMPARE(focused(), form.openTestButton);
        QVERIFY(form.startPanel->isVisible());

        run.dialogs.queueOpenFile(path);
        press(Qt::Key_Return);
        QVERIFY(form.startPanel->isHidden());
        QCOMPARE(focused(), form.questionEdit);
        QVERIFY(form.focusRing->isVisible());
        QVERIFY(form.focusRing->geometry().contains(form.questionEdit->geometry()));

        // Question 1: each tick box follows its answer; read-only answers are no Tab stops.
        press(Qt::Key_Tab);
        QCOMPARE(focused(), form.choiceBoxes[0]);
        press(Qt::Key_Tab);
        QCOMPARE(focused(), form.choiceBoxes[1]);
        press(Qt::Key_Space);
        QVERIFY(pressStep(form, Qt::Key_W));
        QCOMPARE(run.app->state.blockRow, blockRow(2));
        QCOMPARE(focused(), form.questionEdit);

        // Question 2 is free text: the answer lines are Tab stops now.
        press(Qt::Key_Tab);
        QCOMPARE(focused(), form.answerEdits[0]);
        QTest::keyClicks(focused(), QStringLiteral("Paris"));
        press(Qt::Key_Tab);
        QCOMPARE(focused(), form.answerEdits[1]);
        QVERIFY(pressStep(form, Qt::Key_W));
        QCOMPARE(focused(), form.questionEdit);

        // Question 3, after a while: a tick with the space bar, then "zurück" and forward again: it stays.
        form.onPacingTick();
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focused(), form.choiceBoxes[3]);
        press(Qt::Key_Space);
        QVERIFY(form.choiceBoxes[3]->isChecked());
        QVERIFY(pressStep(form, Qt::Key_Z));
        QCOMPARE(run.app->state.blockRow, blockRow(2));
        QCOMPARE(focused(), form.questionEdit);
        QVERIFY(pressStep(form, Qt::Key_W));
        QVERIFY(form.choiceBoxes[3]->isChecked());
        QVERIFY(pressStep(form, Qt::Key_W));
        QCOMPARE(form.questionEdit->text(), endMarker());
        QVERIFY(pressStep(form, Qt::Key_W));
        QVERIFY(form.testEndLabel->isVisible());

        // Tab to "speichern": every stop on the way is shown and uncovered.
        for (int i = 0; i < 20 && focused() != form.saveButton; ++i) {
            press(Qt::Key_Tab);
            QWidget *now = focused();
            QVERIFY2(now->isVisible() && now->isEnabled() && now != form.forwardButton, qPrintable(now->objectName()));
        }
        QCOMPARE(focused(), form.saveButton);
        run.dialogs.queueInput(QStringLiteral("Huber"));
        press(Qt::Key_Space);
        QVERIFY(run.app->state.saved);

        const Grid saved = decodedGridFile(run.projectFolder + QStringLiteral("Huber.done"));
        QCOMPARE(saved.cell(ChoiceColumn, answerRow(blockRow(1), 2)), trueWord());
        QCOMPARE(saved.cell(TextColumn, answerRow(blockRow(2), 1)), QStringLiteral("Paris"));
        QCOMPARE(saved.cell(ChoiceColumn, answerRow(blockRow(3), 4)), trueWord());
        for (const int answer : {1, 2, 3, 5})
            QCOMPARE(saved.cell(ChoiceColumn, answerRow(blockRow(3), answer)), falseWord());
    }

    // Under the pacing cover the keys reach nothing of the test; once the cover may go, its
    // button has the focus, and the focus goes back to where it was.
    void keyboardOnly_pacingCoverHoldsTheKeys()
    {
        Run run;
        run.open(makeTest(8));
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QVERIFY(showActive(form));
        for (int i = 0; i < 5; ++i)
            QVERIFY(pressStep(form, Qt::Key_W));
        QVERIFY(!form.pacingCover->isHidden());
        QCOMPARE(focused(), form.pacingCover);
        const int row = run.app->state.blockRow;
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return})
            press(key);
        QVERIFY(pressStep(form, Qt::Key_W));
        QVERIFY(pressStep(form, Qt::Key_Z));
        QCOMPARE(run.app->state.blockRow, row);
        form.onCoverTimeout();
        QCOMPARE(focused(), form.returnToTestButton);
        press(Qt::Key_Space);
        QVERIFY(form.pacingCover->isHidden());
        QCOMPARE(focused(), form.questionEdit);
        QVERIFY(pressStep(form, Qt::Key_W));
        QCOMPARE(run.app->state.blockRow, row + RowsPerBlock);
    }

    // --- larger text ---
    void textSize_upToTwiceWithoutCutOffText_data()
    {
        QTest::addColumn<int>("screenHeight");
        QTest::newRow("1080") << 1080;
        QTest::newRow("768") << 768;
        QTest::newRow("720") << 720;
    }

    // Ctrl++ in steps up to 200 %: the question's and answers' text is whole in its field, no
    // field moves or runs into the next, and Ctrl+0 gives back the window as it was.
    void textSize_upToTwiceWithoutCutOffText()
    {
        QFETCH(int, screenHeight);
        Run run(screenHeight);
        Grid test = makeTest(2);
        test.setCell(TextColumn, blockRow(1), QStringLiteral("Wie heißt die Hauptstadt von Frankreich? (Ágý)"));
        // Answers longer than their field at larger text: a sentence, one long word, and one word
        // of the widest letter as long as the field shows at the normal size; a short one keeps
        // the whole larger size.
        test.setCell(TextColumn, blockRow(1) + 1,
                     QStringLiteral("Paris, die Stadt an der Seine mit dem Eiffelturm, dem Louvre und der Kathedrale Notre-Dame"));
        test.setCell(TextColumn, blockRow(1) + 2,
                     QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänsmützenabzeichenherstellerinnung"));
        test.setCell(TextColumn, blockRow(1) + 4, QString(58, QLatin1Char('W')));
        test.setCell(TextColumn, blockRow(1) + 5, QStringLiteral("Paris"));
        run.open(test);
        Examinee::ExamineeWindow &form = run.examineeWindow();
        QVERIFY(showActive(form));
        QVERIFY(form.startPanel->isHidden());
        QCOMPARE(form.answerEdits[4]->text(), QStringLiteral("Paris"));
        QList<QLineEdit *> fields{form.questionEdit};
        for (QLineEdit *answer : form.answerEdits)
            fields << answer;
        QList<QRect> before;
        for (QLineEdit *field : fields)
            before << field->geometry();
        const int normalPixels = form.questionEdit->font().pixelSize();
        // The design's size shows each of these answers whole on its one line.
        for (const Examinee::AnswerField *answer : form.answerEdits)
            QVERIFY2(QFontMetrics(answer->font()).horizontalAdvance(answer->text()) <= answer->textArea().width(),
                     qPrintable(answer->text()));

        // At every step the text of each field is whole: on one line, or, for a read-only
        // answer too long for it, wrapped inside the field and never below the normal size.
        const auto wholeText = [&](int percent) {
            bool whole = true;
            for (int f = 0; f < fields.size(); ++f) {
                QLineEdit *field = fields.at(f);
                const QString name = QStringLiteral("%1 at %2 %").arg(field->objectName()).arg(percent);
                const auto check = [&](bool ok, const QString &what) {
                    if (!ok)
                        qWarning("%s: %s", qPrintable(name), qPrintable(what));
                    whole = whole && ok;
                };
                check(field->font().pixelSize() == Examinee::TextSize::scaledPixels(normalPixels, percent), QStringLiteral("font"));
                check(field->pos() == before.at(f).topLeft() && field->width() == before.at(f).width(), QStringLiteral("place"));
                const auto *answer = qobject_cast<Examinee::AnswerField *>(field);
                if (answer && answer->wraps()) {
                    const QRect area = answer->textArea();
                    const QFont shown = answer->shownFont();
                    const QRect needed = QFontMetrics(shown).boundingRect(area, Qt::TextWordWrap, field->text());
                    check(field->rect().contains(area), QStringLiteral("text area outside the field"));
                    check(needed.width() <= area.width() && needed.height() <= area.height(),
                          QStringLiteral("%1 x %2 in %3 x %4").arg(needed.width()).arg(needed.height()).arg(area.width()).arg(area.height()));
                    check(shown.pixelSize() >= normalPixels, QStringLiteral("wrapped below the normal size"));
                    continue;
                }
                const QFontMetrics metrics(field->font());
                // The text's full line height and its width fit inside the field's frame.
                const QMargins margins = field->textMargins();
                const int frame = 2;
                check(metrics.height() + 2 * frame + margins.top() + margins.bottom() <= field->height(),
                      QStringLiteral("%1 in %2").arg(metrics.height()).arg(field->height()));
                check(metrics.horizontalAdvance(field->text()) + 2 * frame <= field->width(), QStringLiteral("too wide"));
            }
            return whole;
        };
        for (int percent = 125; percent <= 200; percent += 25) {
            press(Qt::Key_Plus, Qt::ControlModifier);
            QCOMPARE(form.textPercent(), percent);
            QVERIFY(wholeText(percent));
        }
        press(Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(form.textPercent(), 200);
        // A short answer keeps the whole larger size.
        QVERIFY(!form.answerEdits[4]->wraps());
        for (int i = 0; i + 1 < 5; ++i)
            QVERIFY(form.answerEdits[i]->geometry().bottom() < form.answerEdits[i + 1]->y());
        QVERIFY(form.questionEdit->geometry().bottom() < form.modeLabel->y());
        QVERIFY(form.questionEdit->geometry().bottom() < form.answerEdits[0]->y());

        press(Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(form.textPercent(), 175);
        // The choice holds for the next question.
        QVERIFY(pressStep(form, Qt::Key_W));
        QCOMPARE(form.textPercent(), 175);
        QVERIFY(form.answerEdits[0]->font().pixelSize() > normalPixels);
        press(Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(form.textPercent(), 100);
        for (int f = 0; f < fields.size(); ++f)
            QCOMPARE(fields.at(f)->geometry(), before.at(f));
        // The design's size shows every answer as the design does, on one line.
        for (const Examinee::AnswerField *answer : form.answerEdits)
            QVERIFY(!answer->wraps());
        QCOMPARE(form.questionEdit->font().pixelSize(), normalPixels);
    }
};

QTEST_MAIN(TestExamineeAccess)
#include "tst_examinee_access.moc"
