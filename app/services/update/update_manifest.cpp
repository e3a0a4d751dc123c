#include "services/update/update_manifest.h"

#include <QJsonValue>
#include <QStringList>

#include <algorithm>

namespace {

// A field that must be a string when present (null counts as absent). False: it has another type.
bool updateManifestOptionalString(const QJsonObject& object, const QString& key, QString* out, QString* error,
                                  const QString& path)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        out->clear();
        return true;
    }
    if (!value.isString()) {
        *error = QStringLiteral("%1 is not a string").arg(path);
        return false;
    }
    *out = value.toString();
    return true;
}

// The named field when it is a non-empty string; any other type counts as missing.
QString updateManifestNonEmptyField(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

QJsonObject updateManifestEntry(const QJsonObject& manifest, const QString& key)
{
    const QJsonValue platforms = manifest.value(QStringLiteral("platforms"));
    if (!platforms.isObject())
        return {};
    const QJsonValue entry = platforms.toObject().value(key);
    return entry.isObject() ? entry.toObject() : QJsonObject();
}

int updateManifestPiece(const QStringList& pieces, int index)
{
    if (index >= pieces.size())
        return 0;
    bool ok = false;
    const qlonglong value = pieces.at(index).toLongLong(&ok, 10);
    return ok ? static_cast<int>(std::clamp<qlonglong>(value, -2147483647LL, 2147483647LL)) : 0;
}

} // namespace

int UpdateManifest::semverCompare(const QString& a, const QString& b)
{
    const auto core = [](const QString& text) {
        QString kept = text.section(QLatin1Char('+'), 0, 0);
        kept = kept.section(QLatin1Char('-'), 0, 0);
        return kept.split(QLatin1Char('.'));
    };
    const QStringList left = core(a);
    const QStringList right = core(b);
    for (int i = 0; i < 3; ++i) {
        const int l = updateManifestPiece(left, i);
        const int r = updateManifestPiece(right, i);
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

QString UpdateManifest::platformKey(bool packaged)
{
    return QString::fromLatin1(packaged ? kPackagePlatformKey : kInstallerPlatformKey);
}

std::optional<QString> UpdateManifest::msixMigrationUrlFrom(const QJsonObject& manifest)
{
    const QJsonObject installer = updateManifestEntry(manifest, QString::fromLatin1(kInstallerPlatformKey));
    if (installer.value(QStringLiteral("migrateToMsix")) != QJsonValue(true))
        return std::nullopt;
    const QJsonObject package = updateManifestEntry(manifest, QString::fromLatin1(kPackagePlatformKey));
    const QJsonValue url = package.value(QStringLiteral("url"));
    if (!url.isString() || !url.toString().toLower().endsWith(QStringLiteral(".appinstaller")))
        return std::nullopt;
    const QString packageVersion = updateManifestNonEmptyField(package, QStringLiteral("version"));
    if (packageVersion.isEmpty())
        return std::nullopt;
    QString target = updateManifestNonEmptyField(installer, QStringLiteral("version"));
    if (target.isEmpty())
        target = updateManifestNonEmptyField(manifest, QStringLiteral("version"));
    if (!target.isEmpty() && semverCompare(packageVersion, target) < 0)
        return std::nullopt;
    return url.toString();
}

ManifestDecision UpdateManifest::evaluate(const QJsonObject& manifest, const QString& installedVersion, bool packaged)
{
    ManifestDecision decision;
    QString version;
    QString notesText;
    QString topMinimum;
    if (!updateManifestOptionalString(manifest, QStringLiteral("version"), &version, &decision.error,
                                      QStringLiteral("version"))
        || !updateManifestOptionalString(manifest, QStringLiteral("notes"), &notesText, &decision.error,
                                         QStringLiteral("notes")))
        return decision;
    if (!packaged
        && !updateManifestOptionalString(manifest, QStringLiteral("minSupported"), &topMinimum, &decision.error,
                                         QStringLiteral("minSupported")))
        return decision;
    const QJsonValue notesValue = manifest.value(QStringLiteral("notes"));
    const std::optional<QString> notes = notesValue.isString() ? std::optional<QString>(notesText) : std::nullopt;

    if (installedVersion.isEmpty() || version.isEmpty())
        return decision;

    const QString key = platformKey(packaged);
    const QJsonObject entry = updateManifestEntry(manifest, key);
    const QString entryVersion = updateManifestNonEmptyField(entry, QStringLiteral("version"));

    // The download descriptor: from the entry's `update` object when it is one, else from the entry.
    std::optional<PlatformDownloadDescriptor> download;
    {
        const QJsonValue update = entry.value(QStringLiteral("update"));
        const QJsonObject source = update.isObject() ? update.toObject() : entry;
        const QString path = QStringLiteral("platforms.%1%2.").arg(key, update.isObject() ? ".update" : "");
        QString url;
        QString sha256;
        if (!updateManifestOptionalString(source, QStringLiteral("url"), &url, &decision.error, path + "url")
            || !updateManifestOptionalString(source, QStringLiteral("sha256"), &sha256, &decision.error,
                                             path + "sha256"))
            return decision;
        if (!url.isEmpty() && !sha256.isEmpty()) {
            QString ignored;
            if (!updateManifestOptionalString(entry, QStringLiteral("version"), &ignored, &decision.error,
                                              QStringLiteral("platforms.%1.version").arg(key)))
                return decision;
            download = PlatformDownloadDescriptor {url, sha256};
        }
    }

    const std::optional<QString> migrationUrl = packaged ? std::nullopt : msixMigrationUrlFrom(manifest);

    QString latest = entryVersion;
    if (latest.isEmpty())
        latest = packaged ? installedVersion : version;

    QString minimum;
    if (!packaged)
        minimum = topMinimum;
    else if (!entryVersion.isEmpty())
        minimum = updateManifestNonEmptyField(entry, QStringLiteral("minSupported"));

    decision.ok = true;
    if (!minimum.isEmpty() && semverCompare(installedVersion, minimum) < 0) {
        decision.forceUpdate = true;
        decision.available = UpdateInfo {packaged ? latest : version, true, notes, download, migrationUrl};
        return decision;
    }
    if (semverCompare(installedVersion, latest) < 0)
        decision.available = UpdateInfo {latest, false, notes, download, migrationUrl};
    return decision;
}
