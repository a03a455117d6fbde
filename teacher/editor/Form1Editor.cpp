// The main window's question editor: recording, stepping, opening and saving questions.
#include "Form1.h"

#include "Form2.h"
#include "TeacherApp.h"

void Form1::openTestIntoEditor() {}
void Form1::Button12Click() {}
void Form1::Button8Click() {}
void Form1::Button3Click() {}
void Form1::Button25Click() {}
void Form1::Button26Click() {}
void Form1::CheckBox14Click() {}
void Form1::CheckBox15Click() {}
