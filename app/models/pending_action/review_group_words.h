// The words of the review list's group cards: platform names, the line about the post a comment was
// left on, the short relative date, the meta lines and labels of node and comment groups, the icon kind of
// an action type, and which post addresses may be opened. Pure functions; the cards draw them.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace review_groups {

// "twitter" -> "X", "youtube" -> "YouTube", ...; other words split at "_" and "-" runs, each part
// capitalised ("google_business_profile" -> "Google Business Profile"); empty for an empty word.
QString platformName(const QString& word);
// Every run of white space as one space, trimmed.
QString oneRun(const QString& text);
// "Just now", "5m ago", "3h ago", "2d ago", else "3/5/2025"; text that does not parse comes back as is.
QString formatDate(const QString& iso, const QDateTime& now);
QString formatDate(const QDateTime& at, const QDateTime& now);

// "On Corner Bakery's YouTube video: <post text>" and its shorter forms.
QString postLine(const QString& platform, const QString& postText, const QString& pageName);

// How a post address opens: an https address or one of the social apps' own schemes in the browser or
// app; an in-app path on the router (the caller checks that the route is known); anything else not at all.
enum class PostAddress { none, external, inApp };
PostAddress classifyPostAddress(const QString& address);

enum class KindIcon { copy, send, star, mail, search, note, target, eye, draft, connection, user, document, calendar, question, pause, done };
// The icon of a row's action type (upper-cased); agent interrupts by whether they ask a question.
KindIcon kindIcon(const QJsonObject& row);

// "5 waiting · newest 3h ago", "2 handled", "4 on this page · more further down".
QString nodeGroupMeta(qint64 count, bool allTerminal, bool moreWithoutTotal, const std::optional<QDateTime>& newest, const QDateTime& now);
// "3 comments · 2d ago".
QString commentCountLine(int count, const std::optional<QDateTime>& newest, const QDateTime& now);
// "Comment replies · Instagram", or "Comment replies" when the platform has no name.
QString engagementTitle(const QString& platform);
// "Approve all (12)", "Approve all" (more on the server, count unknown).
QString nodeApproveLabel(bool more, const std::optional<qint64>& total, int approvable);
// "Show fewer" / "Show all 7 (4 more)".
QString showAllLabel(int count, bool showingAll);
// "More load as you scroll." / "3 more load as you scroll.".
QString moreToScrollNote(const std::optional<qint64>& total, int count);

} // namespace review_groups
