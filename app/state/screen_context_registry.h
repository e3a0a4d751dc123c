// A named registry of snapshot modules in insertion order. The home dashboard's tiles register
// themselves in `dashboard()`, which lives for the whole process.
#pragma once

#include "models/screen_snapshot.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class Clock;

class ScreenContextRegistry {
public:
    explicit ScreenContextRegistry(QString name);

    static ScreenContextRegistry& dashboard();

    const QString& name() const { return name_; }
    // Stores `module` under `key` (an existing key keeps its place); an empty key is ignored.
    void registerModule(const QString& key, const ScreenSnapshotModule& module);
    // Removes `key`; an empty key is ignored.
    void unregisterModule(const QString& key);
    void clearAll();
    bool isEmpty() const { return modules_.isEmpty(); }

    // None when empty; otherwise a "dashboard" snapshot of the modules in insertion order, captured now.
    std::optional<ScreenSnapshot> snapshot() const;

    // The clock `snapshot` reads the capture time from; null restores the system clock.
    void setClock(Clock* clock);

private:
    QString name_;
    Clock* clock_;
    QList<QPair<QString, ScreenSnapshotModule>> modules_;
};
