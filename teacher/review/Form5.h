// The review window: one answer file compared with its key, free-text lines marked.
#pragma once

#include <QWidget>

class TeacherApp;

class Form5 : public QWidget
{
    Q_OBJECT
public:
    explicit Form5(TeacherApp &app);

private:
    TeacherApp &m_app;
};
