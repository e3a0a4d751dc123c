// Assistive-technology view of the kit's painted buttons: one button node named by the widget's accessible
// name, with its accessible description as the hint, disabled while the widget's "elegantEnabled"
// property is false, and a press action (which calls the widget's invokable activate()) only when enabled.
#pragma once

class ElegantButtonAccessible {
public:
    ElegantButtonAccessible() = delete;
    // Installs the factory once; the kit's button constructors call it.
    static void install();
};
