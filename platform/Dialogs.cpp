// Every message box, confirmation, input box and file dialog of both programs goes through here.
#include "platform/Dialogs.h"

namespace {
Dialogs *g_installed = nullptr;
}

Dialogs::~Dialogs() = default;

std::optional<QString> Dialogs::inputOrCancel(const QString &caption, const QString &prompt, const QString &presetText)
{
    return input(caption, prompt, presetText);
}

Dialogs &Dialogs::instance()
{
    // The platform's dialogs are not even asked for while another implementation is installed.
    return g_installed ? *g_installed : platformDialogs();
}

void Dialogs::install(Dialogs *dialogs)
{
    // The pointer is only borrowed, so the object must live until another install() replaces it.
    g_installed = dialogs;
}

QString Dialogs::displayText(const QString &text)
{
    QString shown = text;
    // Pairs go first: otherwise the "\r" of "\r\n" would become a second line break.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString Dialogs::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are read in twos, description then patterns; a last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        entries << QStringLiteral("%1 (%2)").arg(parts.at(i).trimmed(), patterns);
    }
    return entries.join(QStringLiteral(";;"));
}
