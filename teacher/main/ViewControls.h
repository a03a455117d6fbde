// The kinds of control the main window's views are made of, at their design places and fonts.
#pragma once

#include "teacher/main/ClickPanel.h"
#include "platform/DesignLayout.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace ViewControls {

// Builds each control in the same order: create it under its parent, set its look, then pass it to
// placed() with its object name, design place and starting visibility, and return the result.
// Fonts are given in pixels through pixelFont(). The parent owns the control through Qt, so
// callers keep the returned pointer only to use it.
inline QPushButton *button(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h,
                    bool visible, const QString &hint = QString())
{
    auto *b = new QPushButton(text, parent);
    b->setFont(pixelFont(13));
    b->setToolTip(hint);
    return placed(b, name, x, y, w, h, visible);
}

inline QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text, int x, int y, bool visible)
{
    auto *c = new QCheckBox(text, parent);
    c->setFont(pixelFont(13));
    return placed(c, name, x, y, 0, 0, visible);
}

inline QLineEdit *edit(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *e = new QLineEdit(parent);
    e->setFont(pixelFont(19));
    return placed(e, name, x, y, w, h, true);
}

inline QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y, int pixels)
{
    auto *l = new QLabel(text, parent);
    l->setFont(pixelFont(pixels));
    return placed(l, name, x, y, 0, 0, true);
}

inline QWidget *colourPanel(QWidget *parent, const char *name, const QColor &colour, int x, int y, int w, int h)
{
    auto *p = new QWidget(parent);
    // A plain child widget does not paint the palette's Window colour unless this is on.
    p->setAutoFillBackground(true);
    QPalette palette = p->palette();
    // palette() gives a copy, so the change shows only once setPalette() hands it back.
    palette.setColor(QPalette::Window, colour);
    p->setPalette(palette);
    return placed(p, name, x, y, w, h, false);
}

// Text, colours and the 25 by 25 size are fixed here; the panel starts hidden.
inline ClickPanel *redPanel(QWidget *parent, const char *name, int x, int y, const QString &hint)
{
    auto *p = new ClickPanel(QStringLiteral("X"), parent);
    QPalette palette = p->palette();
    palette.setColor(QPalette::Window, QColor(0xE0, 0x20, 0x20));
    palette.setColor(QPalette::WindowText, Qt::white);
    p->setPalette(palette);
    p->setFont(pixelFont(13, true));
    p->setToolTip(hint);
    p->setCursor(Qt::PointingHandCursor);
    return placed(p, name, x, y, 25, 25, false);
}

} // namespace ViewControls
