// What the publish sheet decides without widgets: which platforms can take a kind of file (the base
// rows of a format, always in the order X, LinkedIn, Instagram, Facebook), how many pictures and videos
// each takes, which accounts are connected, the note under each row and the instruction handed to the
// assistant.
//
//     const QList<PublishTarget> rows = publishTargetsFor(QStringLiteral("markdown"), picked.size() > 0);
//     const std::optional<QString> refusal = mediaRuleRefusal(QStringLiteral("twitter"), pictures, videos);
//
// Formats are named by their wire names ("markdown", "csv", "xlsx", "image", "video", "audio", "pdf",
// "docx", "pptx", "deck", "magazine"); another name has four rows that say nothing posts it.
//
// Tests: tests/artifact_actions/publish_targets_test.cpp (tables).
#pragma once

#include "models/connections/oauth_connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct PublishTarget {
    bool mediaUnlocks = false;          // the row becomes eligible once media are picked
    QString platform;
    bool eligible = false;
    std::optional<QString> reason;      // why the row is not eligible

    bool operator==(const PublishTarget&) const = default;
};

enum class PublishAccountState { connected, notConnected, needsPage };

// The four base rows of a format.
QList<PublishTarget> publishBaseTargets(const QString& format);
// The rows with every `mediaUnlocks` row made eligible (no reason, flag kept).
QList<PublishTarget> publishTargetsWithMedia(const QString& format);
// Base rows while nothing is picked, else the rows with media.
QList<PublishTarget> publishTargetsFor(const QString& format, bool anyPicked);
bool publishAnyEligible(const QList<PublishTarget>& rows);
bool publishOffersMedia(const QList<PublishTarget>& baseRows);

// The refusal of a platform's media rule for the picked pictures and videos, or nothing.
std::optional<QString> mediaRuleRefusal(const QString& platform, int pictures, int videos);

// "twitter" -> "X" ...; an unknown key is its own label.
QString publishPlatformLabel(const QString& platform);
// Which platforms the accounts let the user post to.
QHash<QString, PublishAccountState> resolvePublishAccounts(const QList<OAuthConnection>& connections,
                                                           const QList<ProductConnection>& products);

// What a row knows about the sheet when its note and selectability are worked out.
struct PublishRowContext {
    std::optional<QString> mediaRefusal;                 // of this row's platform, nothing when none picked
    bool accountsReady = false;                          // the account check ended well
    bool accountsFailed = false;                         // the account check failed
    QHash<QString, PublishAccountState> accounts;
};
bool publishRowSelectable(const PublishTarget& row, const PublishRowContext& context);
std::optional<QString> publishRowNote(const PublishTarget& row, const PublishRowContext& context);

// "" / "X" / "X and LinkedIn" / "X, LinkedIn, and Facebook".
QString publishJoinWithAnd(const QStringList& names);
// The instruction for platforms (keys, in tick order), the number of media picked and the note.
QString composePublishInstruction(const QStringList& platforms, int mediaCount, const QString& note);
