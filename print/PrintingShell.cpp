// The desktop shell of the teacher program: "print" goes through the print dialog.
#include "print/PrintingShell.h"

#include "print/HtmlPrinting.h"

#include <QFileInfo>

bool PrintingShell::print(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool page = suffix == QStringLiteral("html") || suffix == QStringLiteral("htm") || suffix == QStringLiteral("doc");
    if (!page || !HtmlPrinting::available())
        return DesktopShell::print(path);
    return HtmlPrinting::printWithDialog(path);
}
