// The desktop shell of the teacher program: "print" goes through the print dialog.
#pragma once

#include "platform/Shell.h"

// Prints HTML pages (".html", ".htm", and the ".doc" pages the program writes) through the print
// dialog; other files, and everything where Qt Print Support is missing, as the desktop shell does.
class PrintingShell : public DesktopShell
{
public:
    bool print(const QString &path) override;
};
