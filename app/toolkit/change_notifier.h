// A model that tells its listeners when it changed. Views connect to `changed()` and re-read the model.
#pragma once

#include <QObject>

class ChangeNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Emits changed(); subclasses call it after they changed their state.
    void notifyListeners() { emit changed(); }

signals:
    void changed();
};
