// The review window: one answer file compared with its key, free-text lines marked.
#pragma once

#include <QWidget>

class TeacherApp;

class ReviewWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ReviewWindow(TeacherApp &app);

private:
    TeacherApp &m_app;
};
