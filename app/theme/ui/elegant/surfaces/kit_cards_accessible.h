// Assistive-technology view of the painted tap targets of the reading badge, the picture tiles and the
// small control buttons: one button node each, named by the widget's accessible name, disabled while its
// "elegantEnabled" property is false, checkable and checked while its "elegantChecked" property holds a
// value, with a press action (the widget's invokable activate()). Inner parts are not read separately.
#pragma once

class KitCardsAccessible {
public:
    KitCardsAccessible() = delete;
    // Installs the factory once; the constructors of those controls call it.
    static void install();
};
