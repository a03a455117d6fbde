// Small widgets of the examinee window: the grey tick field, the question field and clickable panels and pictures.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

class QTimer;

namespace Examinee {

// A tick box without caption on a grey field; the whole field reacts to a click. Reports every
// mouse release after the click has changed the tick, so a release can store the tick at once.
class TickBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TickBox(QWidget *parent = nullptr);

signals:
    void mouseReleased();
    // The space bar changed the tick: stored at once like a mouse tick, so no step loses it.
    void tickedByKey();

protected:
    bool hitButton(const QPoint &pos) const override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

// The read-only question field. It shows its cursor while it has the focus, so the examinee
// sees where the arrow keys, Home and End move through a question longer than the field.
class QuestionField : public QLineEdit
{
    Q_OBJECT
public:
    explicit QuestionField(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// An answer field. At a text size above the design's, a read-only answer longer than its field is
// shown wrapped over the lines the field's height holds, in the field's font, or, where even
// those lines are too few, in the largest font down to the design's size that shows it whole: a
// read-only answer takes no focus, so no key could scroll it. Editable answers and every answer at
// the design's size are drawn as a plain line field.
class AnswerField : public QLineEdit
{
    Q_OBJECT
public:
    explicit AnswerField(QWidget *parent = nullptr);

    // Lets the field wrap, never in a font below normalPixels; off, it is a plain line field.
    void setWrapping(bool on, int normalPixels);
    // Whether the text is drawn wrapped now, in which font and in which part of the field.
    bool wraps() const;
    QFont shownFont() const;
    QRect textArea() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_wrapping = false;
    int m_normalPixels = 0;
};

// A short note just below a field, like a tooltip: it takes neither the focus nor mouse
// clicks, so the pupil types on, and it goes after a few seconds.
class FieldNote : public QLabel
{
    Q_OBJECT
public:
    static constexpr int ShownMilliseconds = 8000;

    explicit FieldNote(QWidget *parent = nullptr);
    // Shows text below field (above it where the window ends), inside the parent window.
    void showBeside(const QWidget *field, const QString &text);

private:
    QTimer *m_timer;
};

// A panel that reports a left click.
class ClickFrame : public QFrame
{
    Q_OBJECT
public:
    explicit ClickFrame(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// A stretched picture that reports a left click.
class ClickPicture : public QLabel
{
    Q_OBJECT
public:
    explicit ClickPicture(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The pacing cover: a panel a screen reader reads as an alert.
class CoverPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CoverPanel(QWidget *parent = nullptr);
};

} // namespace Examinee
