// The fixed sheet that lists what the assistant never sends on its own, whatever a decision says.
#pragma once

#include <QStringList>
#include <QWidget>

// Opens the sheet over `context`'s window and returns at once.
void showNeverSendSheet(QWidget* context);

// The sheet's rows, in the order shown.
QStringList neverSendItems();
