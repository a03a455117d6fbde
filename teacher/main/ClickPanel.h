// A small panel with a caption that reacts to clicks, like the red "X" panels.
#pragma once

#include <QLabel>

class ClickPanel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickPanel(const QString &text, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
