// The teacher program's windows and shared state, created once in a fixed order.
#pragma once

#include "TeacherState.h"

#include <QSize>
#include <QString>
#include <memory>

class Form1;
class Form2;
class Form3;
class Form4;
class Form5;

// What the program reads from its surroundings at start; tests set these explicitly.
struct TeacherEnvironment
{
    QString programFolder;    // folder of the program file, with a trailing separator
    QSize screenSize;         // primary screen in pixels
    double dotsPerInch = 96;  // primary screen
    static TeacherEnvironment fromSystem();
};

class TeacherApp
{
public:
    explicit TeacherApp(const TeacherEnvironment &environment = TeacherEnvironment::fromSystem());
    ~TeacherApp();
    TeacherApp(const TeacherApp &) = delete;
    TeacherApp &operator=(const TeacherApp &) = delete;

    TeacherState state;
    const TeacherEnvironment environment;

    Form1 *form1() const { return m_form1.get(); }
    Form2 *form2() const { return m_form2.get(); }
    Form3 *form3() const { return m_form3.get(); }
    Form4 *form4() const { return m_form4.get(); }
    Form5 *form5() const { return m_form5.get(); }

    // The examinee program's file name: "Pupitra" here, "Pupitra.exe" on Windows.
    static QString examineeProgramName();

private:
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<Form2> m_form2;
    std::unique_ptr<Form3> m_form3;
    std::unique_ptr<Form4> m_form4;
    std::unique_ptr<Form5> m_form5;
};
