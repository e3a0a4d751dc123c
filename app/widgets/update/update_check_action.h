// "Check for Updates…": asks the update service and answers the user (a toast, or the download starts
// and the progress card shows it).
#pragma once

#include <QCoroTask>

class QWidget;

// Runs the user's check; `context` is the menu's view context. Nothing is shown when the context is gone
// by the time the check answers. Never throws.
QCoro::Task<> runUserInitiatedUpdateCheck(QWidget* context);
