// What the publish sheet decides without widgets, over the publish targets of a kind of file
// (services/publish/publish_targets.h): the rows for a format named by its wire name, which accounts are
// connected, the note under each row and the instruction handed to the assistant.
//
//     const QList<PublishTarget> rows = publishTargetsFor(QStringLiteral("markdown"), picked.size() > 0);
//
// A format name that is not a document format gets four rows that say nothing posts it.
//
// Tests: tests/artifact_actions/publish_targets_test.cpp (tables).
#pragma once

#include "models/connections/oauth_connection.h"
#include "services/publish/publish_targets.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class PublishAccountState { connected, notConnected, needsPage };

// The four rows of a format named by its wire name ("markdown", "deck", ...).
QList<PublishTarget> publishBaseTargets(const QString& format);
// Base rows while nothing is picked, else the rows with media.
QList<PublishTarget> publishTargetsFor(const QString& format, bool anyPicked);
bool publishAnyEligible(const QList<PublishTarget>& rows);
bool publishOffersMedia(const QList<PublishTarget>& baseRows);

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
