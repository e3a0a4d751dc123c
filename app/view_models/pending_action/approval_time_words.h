// The time words at the head of an approval card and of the review list's closed rows: the deadline when
// it is less than a day away ("Open for 3 more hours", "Open for less than an hour"), else how long ago the
// row was written ("Written just now", "12 min ago", "5h ago", "2d ago"). A deadline 24 hours or more away,
// or past, falls back to the written words; unparsable times are ignored. Every count is truncated.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

struct ApprovalTimeWords {
    QString words;
    bool expiring = false; // the words speak of the row's deadline
    friend bool operator==(const ApprovalTimeWords&, const ApprovalTimeWords&) = default;
};

// From the row's "expiresAt" and "createdAt", measured against `now`; nothing without a row or times.
std::optional<ApprovalTimeWords> approvalTimeWords(const std::optional<QJsonObject>& row, const QDateTime& now);
// The same against the system clock.
std::optional<ApprovalTimeWords> approvalTimeWords(const std::optional<QJsonObject>& row);
// The local clock time of a moment on a 12-hour dial: "12:05 am", "3:07 pm".
QString approvalClock(const QDateTime& moment);
