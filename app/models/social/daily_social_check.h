// Yesterday's social media check: the report the service compiles once a day, after midnight in the
// business's zone, about the day before: which connected accounts have landed, and for each landed account
// its best and weakest posts, its reach against the week before, its comments with their mood and the
// comments still waiting for a reply. It arrives in the "analytics" module payload (and a home card's
// metadata) under "yesterday".
//
// Reading is strict about kinds: a number where a text is expected (or a text where a number is expected)
// fails the whole check (`fromJson` gives none and says why in `error`); absent or null fields take their
// defaults, lists skip elements that are not maps and parts their reader rejects. The records are
// immutable and never sent back.
//
// The wording routines below are the only place the check's texts are made; every view of the check uses
// them.
#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

struct CheckAccountFacts {
    std::optional<QString> handle;
    std::optional<int> followers;
    std::optional<int> followerChange7d;
};

struct CheckRankedPost {
    QString snippet;
    QString postedAt;
    double rate = 0; // a fraction: 0.042 is 4.2 %
    QString basis = QStringLiteral("per_view"); // or per follower
    int likes = 0;
    int comments = 0;
    int shares = 0;
    std::optional<int> views;
};

struct CheckPosts {
    std::optional<CheckRankedPost> best;
    std::optional<CheckRankedPost> weakest;
    QList<CheckRankedPost> listed;
    int tooNew = 0;
    int notReported = 0;
    int reposts = 0;
    int inWeek = 0;
};

struct CheckMood {
    int negative = 0;
    int neutral = 0;
    int positive = 0;
    int unread = 0;
};

struct CheckComments {
    int day = 0;
    int week = 0;
    CheckMood mood;
    QStringList quotes;
};

struct CheckUnanswered {
    int count = 0;
    int drafted = 0; // replies written and waiting for approval
    int noDecision = 0;
    std::optional<QString> oldestAt;
};

struct CheckReach {
    QString kind = QStringLiteral("views_on_days_posts"); // or "people_reached"
    int day = 0;
    double baseline7d = 0; // daily average of the 7 days before
    std::optional<double> changePct;
};

// One account's day.
struct CheckSlice {
    QString localDate;
    QString network;
    CheckAccountFacts account;
    std::optional<CheckPosts> posts;
    std::optional<CheckComments> comments;
    std::optional<CheckUnanswered> unanswered;
    std::optional<CheckReach> reach;
    bool quiet = false;
    QStringList dataNotes;

    // The first data note that begins with "No posts".
    std::optional<QString> noPostsNote() const;
};

// A summary line of one account: `quiet` when the text is the "Nothing new" line.
struct CheckLine {
    bool quiet = false;
    QString text;

    friend bool operator==(const CheckLine&, const CheckLine&) = default;
};

// A landed account.
struct CheckAccount {
    QString network;
    QString networkLabel;
    std::optional<QString> handle;
    std::optional<int> followers;
    CheckSlice check;

    QString name() const;
    // The account's own follower count, else its facts'.
    std::optional<int> followerCount() const;
    // "1,204 followers · +12 in 7 days"; none without a follower count.
    std::optional<QString> followersLine() const;
    // "3 waiting"; none when nothing waits.
    std::optional<QString> waitingLabel() const;
    // The deck row's summary: "5 waiting · 1 negative of 3", "best 3.4%", "Nothing new"...
    CheckLine shortLine() const;
    // The wide row's summary: "Best 6.1% · weakest 0.8% · 4 comments, 1 negative"...
    CheckLine longLine() const;
};

// An account whose day has not landed yet.
struct CheckNotIn {
    QString network;
    QString networkLabel;
    std::optional<QString> handle;

    // "Instagram @acme not in yet", or "Instagram not in yet" without a handle.
    QString line() const;
};

// An account folded into one line.
struct CheckFolded {
    QString network;
    QString line;
};

// One figure of a tile row; `key` is one of "waiting", "best", "weakest", "reach", "followers".
struct CheckTile {
    QString key;
    QString value;
    QString label;

    friend bool operator==(const CheckTile&, const CheckTile&) = default;
};

struct CheckTileOptions {
    bool followers = false;
    std::optional<int> max;
    bool isShort = false;
    bool weakest = false;
};

// The lead: views show the head (semibold when not empty) directly followed by the sentence.
struct CheckLead {
    QString sentence;
    QString head;

    friend bool operator==(const CheckLead&, const CheckLead&) = default;
};

struct DailySocialCheck {
    QString label = QStringLiteral("Daily social media check");
    QString localDate;
    QString zone = QStringLiteral("UTC");
    bool zoneChosen = false;
    int expected = 0;
    int landed = 0;
    QList<CheckNotIn> notIn;
    std::optional<QString> compiledAt;
    QList<CheckAccount> accounts;
    QList<CheckFolded> folded;
    int waitingCount = 0;
    std::optional<QString> waitingOldestAt;
    bool allQuiet = false;

    // None for a value that is not a map (with `error` left empty) and for a check that does not read
    // (with `error` saying which key held what).
    static std::optional<DailySocialCheck> fromJson(const QJsonValue& json, QString* error = nullptr);

    QString dateLabel() const;
    // "3 of 4 accounts checked".
    QString checkedLine() const;
    // "Not in yet for 4 Mar. It runs after midnight, UTC · 0 of 2 accounts checked".
    QString notInLine() const;
    QString quietLine() const;
    // Replies written and waiting for approval, over all accounts.
    int drafted() const;
    CheckLead lead() const;
    std::optional<QDateTime> compiledInstant() const;
    QList<CheckTile> tiles(const CheckTileOptions& options = {}) const;
};

namespace social_check {

// "@acme" from "  @acme ", "Acme Store" unchanged, `fallback` when nothing is left.
QString accountNameOf(const std::optional<QString>& handle, const QString& fallback);
// "+1,500", "0", "−1,500".
QString signedCount(qint64 n);
// "+13%", "0%", "−13%" (rounded half away from zero).
QString signedPct(double x);
// "4.2%" below ten per cent, "12%" from ten up.
QString rateLabel(double rate);
QString basisNoun(const QString& basis);
QString reachNoun(const QString& kind);
// "4 Mar" from a date or date-time; the text unchanged when it does not parse.
QString dateLabelOf(const QString& text);
// The instant's day in the operator zone, "4 Mar"; "" when it does not parse.
QString dayLabelInZone(const QString& text);
// "One" to "Nine", digits otherwise.
QString sentenceCount(int n);
// "Instagram, X and LinkedIn".
QString joinNames(const QStringList& names);
// An instant (ISO 8601 with an offset or Z); none when it does not parse.
std::optional<QDateTime> instantOf(const QString& text);

} // namespace social_check
