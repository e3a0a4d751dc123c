// The wording of the four summary cards (social media, news and social media, mentions dossier, tasks).
// Pure functions of their arguments; the payload reads throw `WidgetPayloadError` on a wrong type.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace summaryWording {

// Social media: "12.4K followers · 830 engagement · +4.3%", or "No reach data yet".
QString socialSubtitle(qint64 engagement, qint64 followers, double growth);
// One line per platform (the first three): "📘 Facebook: 1,200".
QString platformMetrics(const QJsonArray& platforms);
// `text` with its first character upper-cased.
QString capitalize(const QString& text);

// News and social media: "2 posts · 1 news story", or the developments count.
QString developmentsSubtitle(qint64 total, qint64 news, qint64 posts, qint64 videos);
// One line per development (the first three): "📰 Title".
QString recentDevelopments(const QJsonArray& recent);

// Mentions dossier: today's count with urgent and sentiment counts, or the mentions by platform.
QString mentionsSubtitle(const std::optional<QJsonObject>& latest);

// One line per task (the first three): "🔴 Title" for a HIGH one, "🟡 Title" for a MEDIUM one.
QString taskList(const QJsonArray& tasks);

} // namespace summaryWording
