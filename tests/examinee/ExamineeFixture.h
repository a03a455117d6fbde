// Test files for the examinee program and a running examinee program under a temporary home.
#pragma once

#include "examinee/ExamineeApp.h"
#include "format/Grid.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestHome.h"

#include <memory>

namespace ExamineeFixture {

// A test as the teacher program writes it: question k reads "Aufgabe k: Frage k", answer i
// "Antwort k.i", every choice cell "falsch", key 1 and 3 "wahr", the end marker after the last question.
Grid makeTest(int questions);
// Makes question k a free-text question.
void makeTextQuestion(Grid &test, int question);
// Encodes and writes the grid as a grid file.
bool writeGridFile(const Grid &test, const QString &path);

// The examinee program started from a project folder below a temporary home.
class Run
{
public:
    explicit Run(int screenHeight = 1080);
    ~Run();

    TestHome home;
    ScriptedDialogs dialogs;
    QString projectFolder; // with a trailing separator
    std::unique_ptr<Examinee::ExamineeApp> app;

    // Writes test as name into the project folder and returns its path.
    QString putTest(const Grid &test, const QString &name = QStringLiteral("Probe.test"));
    // Clicks the start panel with the file queued in the open dialog.
    void openWithStartPanel(const QString &path);
    // Writes and opens the test.
    void open(const Grid &test);

    Examinee::ExamineeWindow &examineeWindow() const;
    Grid &testGrid() const;
};

} // namespace ExamineeFixture
