// The application's one key-value preference store, over QSettings. Writes reach the disk before the
// setter returns, so a value survives a crash or a restart right after it was set.
//
//     Preferences::instance().setString("theme_mode", "dark");
//     const auto zoom = Preferences::instance().doubleValue("desktop_zoom_v1");   // std::optional<double>
//
// Tests point the store at a file of their own with useFile().
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

class Preferences {
public:
    static Preferences& instance();

    // Keeps the preferences in the INI file at `path` from now on (tests); an empty path returns to the
    // platform's own store.
    void useFile(const QString& path);

    bool contains(const QString& key) const;
    QVariant value(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<qint64> intValue(const QString& key) const;
    std::optional<bool> boolValue(const QString& key) const;
    QStringList keys() const;

    void setValue(const QString& key, const QVariant& value);
    void setString(const QString& key, const QString& value) { setValue(key, value); }
    void setDouble(const QString& key, double value) { setValue(key, value); }
    void setInt(const QString& key, qint64 value) { setValue(key, value); }
    void setBool(const QString& key, bool value) { setValue(key, value); }
    void remove(const QString& key);

    // Keys that belong to the device rather than to the signed-in user: the sign-out sweep keeps them.
    static const QStringList& deviceLevelKeys();
    // Removes every preference except the device-level keys.
    void clearExceptDeviceLevel();

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    ~Preferences();

private:
    Preferences();
    std::unique_ptr<QSettings> settings_;
};
