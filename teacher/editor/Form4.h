// The picture picker window: shows and loads a question's picture.
#pragma once

#include <QWidget>

class TeacherApp;

class Form4 : public QWidget
{
    Q_OBJECT
public:
    explicit Form4(TeacherApp &app);

private:
    TeacherApp &m_app;
};
