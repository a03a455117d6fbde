// The document formatter of the teacher program: "visible" opens the sheet's print preview.
#pragma once

#include "sheets/DocumentFormatter.h"

class QWidget;

// Starts where the program has windows and Qt Print Support; shows the formatted sheet in a
// German print preview window of its own, from which the teacher prints or saves a PDF. The
// window lives on after the formatter and closes by itself when the teacher closes it.
class PreviewFormatter : public DocumentFormatter
{
public:
    explicit PreviewFormatter(const QString &title = QString());

    bool start() override;

    // The preview window shown last (null before one was shown, or once it was closed).
    static QWidget *lastPreview();

protected:
    bool show() override;

private:
    QString m_title;
};
