// The examinee program's windows and shared state, created once in a fixed order.
#pragma once

#include <QString>
#include <memory>

namespace Examinee {

class Form1;
class Form2;
class Form4;

// What the program reads from its surroundings at start; tests set these explicitly.
struct ExamineeEnvironment
{
    QString programFolder;   // folder of the program file, with a trailing separator
    int screenHeight = 1080; // primary screen in pixels
    QString fallbackFolder;  // where answer files go when the test file has gone, with a trailing separator
    static ExamineeEnvironment fromSystem();
    // C:\MC\ on Windows, the folder MC in the user's home elsewhere.
    static QString defaultFallbackFolder();
};

// State that the handlers of all windows share.
struct ExamineeState
{
    QString programFolder;
    int blockRow = 0;
    int clickCounter = 0;
    bool saved = true;
    QString pictureName;
    QString mediaName;
    QString openedTestFile; // the file chosen in the open dialog, empty when none was chosen
};

class ExamineeApp
{
public:
    explicit ExamineeApp(const ExamineeEnvironment &environment = ExamineeEnvironment::fromSystem());
    ~ExamineeApp();
    ExamineeApp(const ExamineeApp &) = delete;
    ExamineeApp &operator=(const ExamineeApp &) = delete;

    ExamineeState state;
    const ExamineeEnvironment environment;

    Form1 *form1() const { return m_form1.get(); }
    Form2 *form2() const { return m_form2.get(); }
    Form4 *form4() const { return m_form4.get(); }

private:
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<Form2> m_form2;
    std::unique_ptr<Form4> m_form4;
};

} // namespace Examinee
