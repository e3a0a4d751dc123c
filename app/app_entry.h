// The application library's entry point, called by the quenby program once its window exists.
#pragma once

#include <QStringList>

class QWidget;

// Runs the start-up sequence for `window` (a plain top-level widget the program owns): starts the
// application's services, builds the root view inside the window at its end and shows the window once
// its content is ready (at the latest 5 s after start-up began). `arguments` are the program's
// command-line arguments, unchanged.
void startApplication(QWidget* window, const QStringList& arguments);
