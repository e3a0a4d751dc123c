// The social platform of a pending action that posts or replies somewhere. The client keeps no table of
// platform names or addresses: they come with each row in "platformConfig". Addresses from the row are
// handed out only when they are safe to open: web addresses over https, app addresses only for the
// known platform apps' schemes.
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

#include <optional>

// "platformConfig"."platformName" when it is a text (an empty one stays empty); else the row's "platform"
// upper-cased when not empty; else "Platform".
QString platformName(const QJsonObject& row);
// "platformConfig"."platformWebUrl" when it is an https address with a host; none otherwise.
std::optional<QString> platformWebUrl(const QJsonObject& row);
// "platformConfig"."platformAppScheme" when it parses and its scheme is one of the known platform apps'
// (`isAllowedPlatformAppScheme`); none otherwise.
std::optional<QString> platformAppScheme(const QJsonObject& row);
// True only when "platformConfig"."supportsApiPosting" is the boolean true.
bool supportsApiPosting(const QJsonObject& row);
// The platform's brand colour by key (compared lower-cased); a warm grey for any other.
QColor platformColor(const QString& platformKey);
// The key under which the platform's logo is looked up: the trimmed key, lower-cased.
QString platformGlyph(const QString& platformKey);
// Whether an app address's scheme (compared lower-cased) opens one of the known platform apps.
bool isAllowedPlatformAppScheme(const QString& scheme);
