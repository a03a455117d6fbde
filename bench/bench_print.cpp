// Printing a full test of 199 questions: "Lösung drucken" from the click (dialog answered) to the
// print preview ready, the sheet's parts on their own, and `ankrix print --solution` to a PDF.
#include "sheets/DocumentFormatter.h"
#include "platform/Dialogs.h"
#include "teacher/editor/EditorView.h"
#include "format/Grid.h"
#include "format/GridFile.h"
#include "storage/GridFileStorage.h"
#include "teacher/main/MainWindow.h"
#include "print/PreviewFormatter.h"
#include "sheets/PrintSheet.h"
#include "format/Scrambler.h"
#include "sheets/SheetFormatting.h"
#include "teacher/main/TeacherApp.h"
#include "teacher/files/TestDocument.h"
#include "format/TestLayout.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

using namespace TestLayout;

// A full test: 199 questions of five answers with texts of ordinary length.
Grid fullTest()
{
    Grid grid;
    // Questions count from 1. Question k has its text in row blockRow(k) and its five answers in
    // the five rows below.
    for (int k = 1; k <= MaxQuestions; ++k) {
        const int r = blockRow(k);
        grid.setCell(TextColumn, r, QStringLiteral("Aufgabe %1: Welche der folgenden Aussagen über Thema %1 treffen zu?").arg(k));
        // Every seventh question names a picture: 7, 14 and so on up to 196, which makes 28 of the
        // 199. Only the name goes into the grid; no picture file is written to the temporary
        // folders used here.
        if (k % 7 == 0)
            grid.setCell(PictureColumn, r, QStringLiteral("bild%1.png").arg(k));
        for (int i = 1; i <= 5; ++i) {
            grid.setCell(TextColumn, r + i, QStringLiteral("Antwort %1 zu Aufgabe %2, eine Aussage mittlerer Länge").arg(i).arg(k));
            grid.setCell(ChoiceColumn, r + i, falseWord());
            // The right answers shift with k: question 1 has answers 2 and 5 right, question 2 has
            // 1 and 4, question 3 only 3.
            grid.setCell(KeyColumn, r + i, truthWord((k + i) % 3 == 0));
        }
    }
    // The end marker stands where the block of a question after the last would begin.
    grid.setCell(TextColumn, blockRow(MaxQuestions + 1), endMarker());
    return grid;
}

// Answers the save dialog with a fixed file; every other dialog is a fault here.
class AnsweringDialogs : public Dialogs
{
public:
    QString file;
    // Counted instead of stopping at once, because the calls come from inside a button click; the
    // benchmark looks at the count after its loop.
    int unexpected = 0;
    void message(const QString &, const QString &) override { ++unexpected; }
    void error(const QString &) override { ++unexpected; }
    bool confirm(const QString &, const QString &) override { ++unexpected; return false; }
    QString input(const QString &, const QString &, const QString &preset) override { ++unexpected; return preset; }
    QStringList openFiles(const FileDialogRequest &) override { ++unexpected; return {}; }
    QString saveFile(const FileDialogRequest &) override { return file; }
    QString chooseFolder(const QString &, const QString &) override { ++unexpected; return {}; }
};

void BM_SolutionSheetToPreview(benchmark::State &state)
{
    QTemporaryDir dir;
    AnsweringDialogs dialogs;
    dialogs.file = dir.filePath(QStringLiteral("Lösung.doc"));
    // Only the address is handed over, so the object has to outlive its use; it is declared before
    // the app and taken out again at the end.
    Dialogs::install(&dialogs);
    TeacherEnvironment environment;
    environment.programFolder = dir.path() + QLatin1Char('/');
    environment.screenSize = QSize(1366, 768);
    TeacherApp app(environment);
    app.testDocument()->testGrid = fullTest();
    QPushButton *button = app.mainWindow()->editorView()->printKeyButton;
    // The teacher program has shown its windows before: fonts and print support are loaded.
    app.mainWindow()->show();
    // This uncounted first print bears the one-time costs. Its preview is deleted before timing
    // starts.
    button->click();
    delete PreviewFormatter::lastPreview();
    for (auto _ : state) {
        button->click();
        QWidget *preview = PreviewFormatter::lastPreview();
        auto *pages = preview ? preview->findChild<QPrintPreviewWidget *>() : nullptr;
        // A missing or much too short preview ends the run with an error, so that a failed print
        // cannot pass for a fast one.
        if (!pages || pages->pageCount() < 35) {
            state.SkipWithError("no preview of the sheet");
            break;
        }
        QCoreApplication::processEvents(); // the first view of the preview is painted
        // Tearing down the preview is kept out of the measured time.
        state.PauseTiming();
        state.counters["pages"] = pages->pageCount();
        delete preview;
        state.ResumeTiming();
    }
    if (dialogs.unexpected)
        state.SkipWithError("a dialog other than the save dialog came up");
    Dialogs::install(nullptr);
}
BENCHMARK(BM_SolutionSheetToPreview)->Unit(benchmark::kMillisecond)->Iterations(5);

// The parts: the print HTML alone, and formatting plus the PDF.
void BM_SolutionSheetHtml(benchmark::State &state)
{
    // Built once outside the loop, so that only turning the grid into file bytes is timed.
    const Grid test = fullTest();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintSheet::sheetFileBytes(test, PrintSheet::Kind::Solution));
}
BENCHMARK(BM_SolutionSheetHtml)->Unit(benchmark::kMillisecond);

void BM_SolutionSheetFormattedToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Lösung.html"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    const Grid sheet = PrintSheet::sheetGrid(fullTest(), PrintSheet::Kind::Solution);
    out.write(PrintSheet::fileBytes(PrintSheet::htmlLines(sheet)));
    // Closing writes out what is still buffered, so the formatter finds the complete file.
    out.close();
    for (auto _ : state) {
        // A new formatter for each pass, so no pass starts from an already formatted document.
        DocumentFormatter formatter;
        if (!SheetFormatting::format(formatter, file, sheet.rowCount() - 1)) {
            state.SkipWithError("formatting failed");
            break;
        }
        benchmark::DoNotOptimize(formatter.pdf());
    }
}
BENCHMARK(BM_SolutionSheetFormattedToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

// Returns a running total of user and system time, so callers take the difference of two readings.
// The system counts a child only once it has ended and been waited for.
double childCpuSeconds()
{
    struct rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    // With 1 s and 250000 µs of user time and 0 s and 500000 µs of system time the result is 1.75.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The whole command, process start included; "child_cpu_ms" is the work the command did.
void BM_AnkrixPrintSolutionPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString test = dir.filePath(QStringLiteral("Test.test"));
    const Grid testGrid = fullTest();
    Grid fileGrid(testGrid.columnCount(), testGrid.rowCount());
    Scrambler::encodeAll(testGrid, fileGrid);
    GridFile::write(fileGrid, test);
    // The command is expected in the same folder as the benchmark program.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ankrix");
    double cpu = 0;
    for (auto _ : state) {
        const double before = childCpuSeconds();
        QProcess process;
        process.start(program, {QStringLiteral("print"), QStringLiteral("--solution"), test, dir.filePath(QStringLiteral("Lösung.pdf"))});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("ankrix print failed");
            break;
        }
        // Read only after waitForFinished, when the child's time has been added to the total.
        cpu += childCpuSeconds() - before;
    }
    // kAvgIterations divides by the number of passes: 2 s over five passes is shown as 400.
    state.counters["child_cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}
// The work happens in another process, so this one's own processor time would say little; the
// clock is used instead.
BENCHMARK(BM_AnkrixPrintSolutionPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform when constructed. A value set by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
