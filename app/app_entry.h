// The application library's entry point, called by the quenby program once its window exists.
#pragma once

#include <QStringList>

class QWidget;

// Builds the root view inside `window` (a plain top-level widget the program owns and shows) and starts
// the application's services. `arguments` are the program's command-line arguments, unchanged.
void startApplication(QWidget* window, const QStringList& arguments);
