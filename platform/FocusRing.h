// The frame round the control that has the keyboard focus, for both programs.
#pragma once

#include <QFocusFrame>
#include <QPointer>

// A frame drawn outside the control that has the keyboard focus, a white line round a black one,
// so one of the two stands out on every colour of the designs and nothing of the control is hidden.
// It shows only while the keyboard is in use: a mouse click puts it away, as a mouse user needs
// none and the design's look stays as drawn. It is a focus frame to the accessibility tree, which
// leaves it out: it says nothing of its own.
class FocusRing : public QFocusFrame
{
    Q_OBJECT
public:
    static constexpr int LineWidth = 2; // of each colour

    // A ring for the controls of window, lying above all of them.
    explicit FocusRing(QWidget *window);
    QWidget *target() const { return m_target; }

    // From now on every window of the program gets its ring once a control in it has the focus.
    static void frameEveryWindow();
    // The ring of window, or nullptr while it has none.
    static FocusRing *of(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(QWidget *focused);
    void place();

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_window;
};
