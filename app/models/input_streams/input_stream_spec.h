// A source the assistant watches for the business (a social account, a news topic, a camera, a mailbox,
// a connected account, CSV uploads or a webhook), as proposed and as the input-streams screens read it.
//
// Reading never fails: the provider word must match exactly (else webhookGeneric), the kind word is
// matched upper-cased (else poll), numbers are cut to whole minutes, and a value of the wrong type counts
// as absent. Writing gives "name", "provider", "source", "kind" and "tags" always, the rest when present.
//
// Tests: tests/entity_proposals/input_stream_spec_test.cpp.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

enum class InputStreamProvider {
    twitter, youtube, linkedin, reddit, instagram, facebook, metaAds, news, rtspCamera, email, connection, manualCsv, webhookGeneric
};
enum class InputStreamKind { push, poll, clock, webhook, manual };
enum class InputStreamWebhookMode { realtime, aggregated };

InputStreamProvider inputStreamProviderFromWire(const std::optional<QString>& wire);
InputStreamKind inputStreamKindFromWire(const std::optional<QString>& wire);
// Upper-cased "REALTIME" is realtime; any other word aggregated.
InputStreamWebhookMode inputStreamWebhookModeFromWire(const QString& wire);
QString toWire(InputStreamProvider provider);
QString toWire(InputStreamKind kind);
QString toWire(InputStreamWebhookMode mode);
// "X", "YouTube", ... "Webhook".
QString label(InputStreamProvider provider);
// What the source text is: "X feed", "YouTube channel", ... "webhook endpoint".
QString sourceNoun(InputStreamProvider provider);
// "Push when ready", the interval of the cadence for a poll ("Check on a cadence" without one), ...
QString describeWithCadence(InputStreamKind kind, std::optional<qint64> cadenceMinutes);

struct InputStreamSpec {
    QString name;
    InputStreamProvider provider = InputStreamProvider::webhookGeneric;
    QString source;
    InputStreamKind kind = InputStreamKind::poll;
    std::optional<qint64> cadenceMinutes;
    std::optional<InputStreamWebhookMode> webhookMode;
    std::optional<qint64> aggregationWindowMinutes;
    std::optional<QString> subjectId;
    QStringList tags;
    std::optional<QString> updatesStreamId;

    static InputStreamSpec fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // Sets the name and source, and the cadence when one is given; everything else is kept.
    InputStreamSpec copyWith(const QString& name, const QString& source, std::optional<qint64> cadenceMinutes) const;
};
