#include "toolkit/preferences.h"

#include <QSettings>

Preferences& Preferences::instance()
{
    static Preferences preferences;
    return preferences;
}

Preferences::Preferences()
    : settings_(std::make_unique<QSettings>())
{
}

Preferences::~Preferences() = default;

void Preferences::useFile(const QString& path)
{
    settings_->sync();
    if (path.isEmpty())
        settings_ = std::make_unique<QSettings>();
    else
        settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

bool Preferences::contains(const QString& key) const { return settings_->contains(key); }

QVariant Preferences::value(const QString& key) const { return settings_->value(key); }

std::optional<QString> Preferences::string(const QString& key) const
{
    const auto stored = settings_->value(key);
    if (!stored.isValid())
        return std::nullopt;
    return stored.toString();
}

// INI files keep every value as text, so the typed readers convert and answer nothing when they cannot.
std::optional<double> Preferences::doubleValue(const QString& key) const
{
    const auto stored = settings_->value(key);
    bool ok = false;
    const double number = stored.toDouble(&ok);
    return stored.isValid() && ok ? std::optional<double>(number) : std::nullopt;
}

std::optional<qint64> Preferences::intValue(const QString& key) const
{
    const auto stored = settings_->value(key);
    bool ok = false;
    const qint64 number = stored.toLongLong(&ok);
    return stored.isValid() && ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<bool> Preferences::boolValue(const QString& key) const
{
    const auto stored = settings_->value(key);
    if (!stored.isValid())
        return std::nullopt;
    const auto text = stored.toString().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

QStringList Preferences::keys() const { return settings_->allKeys(); }

void Preferences::setValue(const QString& key, const QVariant& value)
{
    settings_->setValue(key, value);
    settings_->sync();
}

void Preferences::remove(const QString& key)
{
    settings_->remove(key);
    settings_->sync();
}

const QStringList& Preferences::deviceLevelKeys()
{
    // Settings of the device, not of the user: they stay across sign-outs. The last one is the
    // authentication service's marker of the one-time secure-store wipe.
    static const QStringList keys {
        QStringLiteral("theme_mode"),
        QStringLiteral("desktop_zoom_v1"),
        QStringLiteral("envOverride"),
        QStringLiteral("desktopContextCompactRestoreBounds"),
        QStringLiteral("aiConsentScreenShown"),
        QStringLiteral("appLockEnabled"),
        QStringLiteral("deviceId"),
        QStringLiteral("ios_apns_environment"),
        QStringLiteral("ffmpeg_custom_dir"),
        QStringLiteral("document_panel_width"),
        QStringLiteral("secure_store_migration_v1_done"),
    };
    return keys;
}

void Preferences::clearExceptDeviceLevel()
{
    const auto& kept = deviceLevelKeys();
    for (const auto& key : settings_->allKeys()) {
        if (!kept.contains(key))
            settings_->remove(key);
    }
    settings_->sync();
}
