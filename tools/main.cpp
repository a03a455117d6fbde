// `ankrix`: the command-line companion for test and answer files.
#include "AnkrixVersion.h"
#include "tools/Commands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Picks a command by the first argument, hands it the remaining arguments and two text streams,
// and returns its result as the exit code. Before that it prepares Qt: print gets a GUI
// application, a default platform and a message filter, the other commands a plain core
// application. It also holds the helpers that commands use for their output: a flush that reports
// errors, the message for a failed flush, and the escaping of one field in a tab-separated line.
const char HelpText[] =
    "ankrix – Test- und Antwortdateien von Ankrix ansehen und schreiben\n"
    "\n"
    "Aufruf:\n"
    "  ankrix decode DATEI\n"
    "      Liest eine Testdatei (.test) oder Antwortdatei (.done), entschlüsselt jede Zelle und\n"
    "      gibt sie als UTF-8-JSON aus:\n"
    "        {\"columns\": C, \"rows\": R, \"cells\": [[die C Zellen von Zeile 0], …]}\n"
    "  ankrix encode JSON AUSGABE\n"
    "      Schreibt aus JSON dieser Form eine Test- oder Antwortdatei (verschlüsselt, Windows-1252,\n"
    "      CRLF). JSON darf \"-\" sein, dann wird die Standardeingabe gelesen. Bei einem Fehler\n"
    "      (ungültiges JSON, falsche Form, ein Zeichen, das Windows-1252 nicht kennt) wird AUSGABE\n"
    "      weder angelegt noch verändert.\n"
    "  ankrix evaluate [--preset ID] [--threshold K=WERT]… [--no-feedback] [--no-overview] [--force]\n"
    "                  [--strict] [--test TEST.test]… DATEI.done…\n"
    "      Wertet Antwortdateien einer Klasse aus wie „Laden und Auswerten“ im Lehrkraft-Programm: legt\n"
    "      neben der ersten Datei den Ordner „Auswertung N vom DATUM“ an, verschiebt die Dateien hinein,\n"
    "      schreibt je Datei „feedback_NAME.html“ (außer mit --no-feedback) und „Ergebnisliste.html“,\n"
    "      dazu die Klassenübersicht „Notenspiegel.html“ (Notenverteilung, Notendurchschnitt,\n"
    "      Aufgabenanalyse) und „Ergebnisliste.csv“ für eine Tabellenkalkulation (außer mit\n"
    "      --no-overview). Kann die Klassenübersicht nicht geschrieben werden, wird das gemeldet\n"
    "      (Rückgabewert 1), die übrige Auswertung aber gespeichert.\n"
    "      Gibt je Datei eine Zeile „Name<TAB>Ergebnis<TAB>Note“ aus, in der Reihenfolge der Dateien;\n"
    "      Tabulator, Zeilenumbruch und andere Steuerzeichen darin stehen als \\t, \\n, \\r und \\xHH, ein\n"
    "      Backslash als \\\\.\n"
    "      --preset: design (Voreinstellung), ue8, 1-6, foerderschule, esa, msa, ahr, ue1-7, ue2-8, sek2.\n"
    "      --threshold K=WERT: Prozentwert K (1 bis 15) wie im Notenschlüssel eingegeben, z. B. 3=72,5.\n"
    "      Liegt neben den Dateien schon eine Ergebnisliste, wird nur mit --force ausgewertet. Datum und\n"
    "      Dezimalzeichen folgen der Spracheinstellung (LANG/LC_ALL). N ist die erste noch freie Nummer:\n"
    "      Eine frühere Auswertung wird nie überschrieben. Ausgewertet werden nur .done-Dateien; zwei\n"
    "      gleichnamige Dateien aus zwei Ordnern werden abgelehnt. Bei falschen Angaben, einer unlesbaren\n"
    "      Datei oder einem Fehler unterwegs (etwa einem vollen Datenträger) wird nichts angelegt und\n"
    "      nichts verschoben: Erst wenn alle Seiten und die Ergebnisliste auf dem Datenträger sind, werden\n"
    "      die Dateien verschoben.\n"
    "      Jede Antwortdatei wird Aufgabe für Aufgabe mit dem Test verglichen, aus dem sie stammt: mit jeder\n"
    "      Fassung in den Kopien, die das Lehrkraft-Programm beim Speichern anlegt (~/.local/share/Ankrix/\n"
    "      Kopien meiner Tests), mit jedem --test (geht den Kopien vor) und mit der Klasse (der Lösung der\n"
    "      meisten Dateien). Eine Testdatei neben den Antwortdateien zählt nur, wo die Klasse sie bestätigt.\n"
    "      Bewertet wird mit der neuesten Fassung des Tests (eine nachträglich korrigierte Lösung bewertet\n"
    "      die Klasse neu; mit --test FASSUNG bleibt die Lösung, mit der geschrieben wurde). Jeder Befund\n"
    "      („Lösung verändert“, „passt zu keinem Test“, „Lösung weicht von der Klasse ab“, „Testdatei nach\n"
    "      dem Speichern verändert“) und jeder Hinweis (korrigierte Lösung, anderswo geänderter Test) steht\n"
    "      als eine Zeile auf der Standardfehlerausgabe; die Auswertung gilt trotzdem (Rückgabewert 0).\n"
    "      Mit --strict wird bei einem Befund nichts ausgewertet, angelegt oder verschoben (Rückgabewert 1).\n"
    "  ankrix print [--solution] TEST.test AUSGABE.pdf|AUSGABE.html\n"
    "      Druckt einen Test wie „Test ausdrucken“ im Lehrkraft-Programm, mit --solution wie „Lösung\n"
    "      drucken“ (ein „X“ neben jeder richtigen Antwort): als PDF auf A4-Seiten, fünf Aufgaben je Seite,\n"
    "      oder als Druck-HTML (.html oder .doc). Die Testdatei bleibt unverändert. Braucht keinen Bildschirm.\n"
    "      Kann TEST nicht gelesen oder AUSGABE nicht geschrieben werden, bleibt AUSGABE, wie sie war.\n"
    "  ankrix recover [list]\n"
    "      Listet die Sicherungskopien dieses Benutzers, je Zeile durch Tabulatoren getrennt: Datei,\n"
    "      Programm (Pupitra oder Lehrkraft), offen oder beiseitegelegt, Test, Beginn, letzte Änderung,\n"
    "      erreichte Aufgabe und ob schon unter einem Namen gespeichert wurde. Pupitra legt sie nach jedem\n"
    "      Schritt in ~/.local/share/Pupitra/Wiederherstellung an (unter Windows in\n"
    "      %LOCALAPPDATA%\\Pupitra\\Wiederherstellung), das Lehrkraft-Programm in\n"
    "      ~/.local/share/Ankrix/Wiederherstellung. Nach 30 Tagen ohne Änderung werden sie gelöscht.\n"
    "  ankrix recover KOPIE AUSGABE.done\n"
    "      Schreibt die Antworten einer Sicherungskopie von Pupitra als gewöhnliche Antwortdatei (bei einer\n"
    "      Kopie des Lehrkraft-Programms: als Testdatei), etwa wenn Pupitra auf dem Computer eines\n"
    "      Schülers nicht mehr startet. KOPIE ist der Pfad oder nur der Name aus der Liste. Eine vorhandene\n"
    "      AUSGABE wird nie überschrieben; die Kopie selbst bleibt, wie sie ist.\n"
    "  ankrix import QUELLE.gift|QUELLE.xml ZIEL.test [--skip]\n"
    "      Liest ein Moodle-Quiz (GIFT oder Moodle XML) und schreibt es als Test, wie ihn das\n"
    "      Lehrkraft-Programm gespeichert hätte („Aufgabe n: …“, Testende, Single-Choice-Kennung, wenn\n"
    "      jede Frage genau eine richtige Antwort hat). Multiple Choice (eine oder mehrere richtige\n"
    "      Antworten; eine Antwort mit positiver Gewichtung gilt als richtig), Wahr/Falsch (als Antworten\n"
    "      „wahr“ und „falsch“), Kurzantwort und Freitext (als Textfragen). Namen, Feedback und Abzüge\n"
    "      entfallen, HTML und Markdown werden zu reinem Text. Bilder (in Moodle XML als base64, bei GIFT\n"
    "      als <img> neben der Quelle) werden neben ZIEL gelegt. Was ein Test nicht aufnehmen kann (mehr\n"
    "      als 199 Fragen oder 5 Antworten, ein Zeichen außerhalb von Windows-1252, ein Zeilenumbruch,\n"
    "      Zuordnungs-, Zahlen- und andere Fragetypen), wird mit einer Meldung abgelehnt, die die Frage\n"
    "      nennt; mit --skip werden diese Fragen ausgelassen und auf stderr aufgelistet. Bei einem Fehler\n"
    "      wird nichts geschrieben.\n"
    "  ankrix export TEST.test ZIEL.gift|ZIEL.xml\n"
    "      Schreibt einen Test als Moodle-Quiz: GIFT (.gift) oder Moodle XML (.xml). Bilder kommen in\n"
    "      Moodle XML als base64 hinein, bei GIFT als Dateien neben ZIEL. Töne und Filme kann ein Quiz\n"
    "      nicht tragen; sie werden auf stderr als nicht übernommen genannt.\n"
    "  ankrix --help\n"
    "      Zeigt diese Hilfe.\n"
    "  ankrix --version\n"
    "      Zeigt die Version von Ankrix.\n"
    "\n"
    "Rückgabewert: 0 bei Erfolg, 1 bei einem Fehler (die Meldung steht auf stderr).\n";

} // namespace

// Returns true only if the text got through two buffers. QTextStream first hands its own buffer to
// the C library's stdout, which has a buffer too, so fflush has to come second; a full disk may
// show up only there. ferror also catches an error left by an earlier write, even if this fflush
// succeeds. Since stdout is checked by name, the function fits only a stream opened on stdout.
bool flushOutput(QTextStream &out)
{
    out.flush();
    return out.status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout);
}

// Shared by the callers so that the wording is the same everywhere. They send it to the error
// stream, because standard output is what has just failed.
QString outputFailedText()
{
    return QStringLiteral("Die Ausgabe konnte nicht geschrieben werden (Standardausgabe voll oder geschlossen).");
}

// Makes any text fit into one field of a tab-separated line by replacing the characters that would
// end the field or the line. The backslash is doubled so that the result stays unambiguous: a real
// tab becomes one backslash and a t, while a backslash followed by a t in the text comes out with
// two backslashes. Other control characters become two hex digits, so 0x07 gives \x07 and 0x85
// gives \x85.
QString outputField(const QString &text)
{
    QString field;
    // Enough for a text without escapes; with escapes the string grows by itself.
    field.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // The named escapes have to come before the range test, because tab, line feed and
        // carriage return are below 0x20 too and would otherwise come out as \x09, \x0a and \x0d.
        if (u == u'\\')
            field += QStringLiteral("\\\\");
        else if (u == u'\t')
            field += QStringLiteral("\\t");
        else if (u == u'\n')
            field += QStringLiteral("\\n");
        else if (u == u'\r')
            field += QStringLiteral("\\r");
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            field += QStringLiteral("\\x") + QString::number(u, 16).rightJustified(2, QLatin1Char('0'));
        else
            field += ch;
    }
    return field;
}

namespace {

// Help and version go to standard output; output that cannot be written is an error.
int printOut(const char *text, CommandStreams &streams)
{
    streams.out << text;
    // Flushed here and not left to the end of main, because by then the exit code is settled and a
    // write error could no longer change it.
    if (!flushOutput(streams.out)) {
        streams.err << "ankrix: " << outputFailedText() << '\n';
        return 1;
    }
    return 0;
}

// The handler that was in place before keepSeriousMessages. It stays null until main installs the
// filter, which happens for print only, so nothing else may call it.
QtMessageHandler g_defaultHandler = nullptr;

// Passes critical and fatal messages on to the former handler and drops debug, info and warning
// messages without a trace. A failure that Qt reports only as a warning is therefore invisible
// unless the command itself says so.
void keepSeriousMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        g_defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    // Laying out a sheet needs fonts, hence a GUI application; it never needs a screen: unless told
    // otherwise, it runs on Qt's offscreen platform, also where no display is set.
    const bool print = argc > 1 && std::strcmp(argv[1], "print") == 0;
    // Qt reads this variable while the GUI application is being constructed, so it has to be set
    // before that. A value given by the user is kept; an empty one counts as not set.
    if (print && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The GUI library's notes about its surroundings (no runtime folder, no screen) mean nothing
    // here; what goes wrong is said in the command's own messages.
    if (print)
        g_defaultHandler = qInstallMessageHandler(keepSeriousMessages);
    // The kind of application has to be known before it exists, while
    // QCoreApplication::arguments() works only afterwards; that is why argv was compared by hand
    // above. Either kind can be held and deleted through the base class, since the QObject
    // destructor is virtual.
    std::unique_ptr<QCoreApplication> app =
        print ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Commands take this struct by value and still write to the two streams above: a QTextStream
    // cannot be copied, so the struct can only refer to them. Both streams must outlive the
    // command's run.
    CommandStreams streams{out, err};

    // The first entry is the program's own name, which mid(1) drops.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    // A call without a command is an error, so the help goes to the error stream with exit code 1,
    // whereas --help prints the same text to standard output and returns 0. The check also keeps
    // takeFirst below from running on an empty list.
    if (arguments.isEmpty()) {
        err << HelpText;
        return 1;
    }
    // Removing the command leaves the runner just its own arguments: `ankrix import a.gift b.test
    // --skip` passes on a.gift, b.test and --skip.
    const QString command = arguments.takeFirst();
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") || command == QStringLiteral("help"))
        return printOut(HelpText, streams);
    if (command == QStringLiteral("--version"))
        return printOut("ankrix " ANKRIX_VERSION "\n", streams);
    if (command == QStringLiteral("decode"))
        return runDecode(arguments, streams);
    if (command == QStringLiteral("encode"))
        return runEncode(arguments, streams);
    if (command == QStringLiteral("evaluate"))
        return runEvaluate(arguments, streams);
    // Has to match the same word as the strcmp at the top of main, because runPrint needs the GUI
    // application that is created there. A second name for this command would have to be added in
    // both places.
    if (command == QStringLiteral("print"))
        return runPrint(arguments, streams);
    if (command == QStringLiteral("recover"))
        return runRecover(arguments, streams);
    if (command == QStringLiteral("import"))
        return runImport(arguments, streams);
    if (command == QStringLiteral("export"))
        return runExport(arguments, streams);
    // The comparisons above are case-sensitive, so Print ends up here just like an unknown word.
    err << "ankrix: unbekannter Befehl „" << command << "“. Siehe ankrix --help\n";
    return 1;
}
