// The message box of both programs: its text wraps, so that no line is ever cut off at the box's edge.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>

class QLabel;
class QTextEdit;

// A modal box with an icon, a text and standard buttons. The box is as wide as the text's longest
// line, but never wider than four fifths of the screen: a longer line wraps between words or after a
// "/" or "\" of a path, and a word longer than a whole line wraps where the line ends. A text taller
// than the screen scrolls. The text is plain (never markup) and can be selected and copied.
class MessageDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { Information, Critical, Question };

    MessageDialog(Kind kind, const QString &title, const QString &text, QDialogButtonBox::StandardButtons buttons,
                  QDialogButtonBox::StandardButton defaultButton, QWidget *parent = nullptr);

    // The button that closed the box; NoButton when it was closed otherwise (Esc, the window's close button).
    QDialogButtonBox::StandardButton answer() const { return m_answer; }

    // Sizes the box for a screen's available area (done before every show, for the screen of the
    // window the box belongs to).
    void fitInto(const QRect &available);
    void setVisible(bool visible) override;

    // The text as shown; its plain text holds the break opportunities after path separators.
    QTextEdit *textView() const { return m_text; }
    QDialogButtonBox *buttonBox() const { return m_buttons; }

private:
    QLabel *m_icon = nullptr;
    QTextEdit *m_text = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QDialogButtonBox::StandardButton m_answer = QDialogButtonBox::NoButton;
};
