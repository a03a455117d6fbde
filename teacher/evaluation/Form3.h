// The grade key window.
#pragma once

#include <QWidget>

class TeacherApp;

class Form3 : public QWidget
{
    Q_OBJECT
public:
    explicit Form3(TeacherApp &app);

private:
    TeacherApp &m_app;
};
