#include "Form2.h"

#include "TeacherApp.h"

#include <QDir>
#include <QFileInfo>

Form2::Form2(TeacherApp &app)
    : QWidget(nullptr)
    , m_app(app)
{
    setObjectName(QStringLiteral("Form2"));
    // The worker window's folder for file dialogs starts as the base folder, created when missing.
    TeacherState &state = m_app.state;
    state.currentFolder = state.baseFolder;
    if (!state.baseFolder.isEmpty() && !QFileInfo(state.baseFolder).isDir())
        QDir().mkdir(state.baseFolder);
}
