// Loading Qt's own German texts, so standard buttons and file dialogs read German.
#pragma once

class QCoreApplication;

void installGermanQtTranslations(QCoreApplication &app);
