#include "platform/primary_modifier.h"

#include <QGuiApplication>

bool primaryModifierPressed(Qt::KeyboardModifiers held)
{
    return held.testFlag(Qt::ControlModifier);
}

bool primaryModifierPressed()
{
    return primaryModifierPressed(QGuiApplication::queryKeyboardModifiers());
}
