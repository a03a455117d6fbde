// A fresh temporary folder set as HOME for one test, restored afterwards.
#include "tests/support/TestHome.h"

TestHome::TestHome()
    : m_oldHome(qgetenv("HOME"))
    , m_hadHome(qEnvironmentVariableIsSet("HOME"))
{
    qputenv("HOME", m_dir.path().toLocal8Bit());
}

TestHome::~TestHome()
{
    if (m_hadHome)
        qputenv("HOME", m_oldHome);
    else
        qunsetenv("HOME");
}
