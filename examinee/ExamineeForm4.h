// The examinee program's picture viewer; showing pictures comes with the media display.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace Examinee {

class ExamineeApp;

class Form4 : public QWidget
{
    Q_OBJECT
public:
    explicit Form4(ExamineeApp &app);

    void clearPicture();
    // Whether the viewer follows its picture's size.
    void setAutoSize(bool on) { m_autoSize = on; }
    bool autoSize() const { return m_autoSize; }
    QString programFolder() const { return m_programFolder; }

    QLabel *Image1 = nullptr;
    QWidget *Panel1 = nullptr;
    QPushButton *Button2 = nullptr;

private:
    ExamineeApp &m_app;
    QString m_programFolder;
    bool m_autoSize = true;
};

} // namespace Examinee
