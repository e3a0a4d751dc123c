// One pending action that sends a message to many recipients (`payload.recipients`): the entries, the
// operator's chosen subset, the server's summary of the list and what "Approve all" does with it.
//
// Approve-all is tied to the list the operator was shown: the screen reads the summary when it shows the
// row and sends that summary's `recipientsHash` back, so a list that changed in between is refused by the
// server (409) instead of going out unseen. Whether to ask first is judged on the server's `totalCount`
// (the count on screen only when the summary has none): above 20 the operator confirms.
//
// Channel mixes are read from a JSON object, which keeps its keys sorted: the mix line lists channels in
// key order.
//
// Tests: tests/broadcast_models/recipient_send_test.cpp.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class OrderedJsonObject;

// One element of `payload.recipients`.
struct RecipientEntry {
    // `subjectId`, else `id`, as text; empty when neither is there (such an entry can never be selected).
    QString key;
    // `name`, else `subjectName`; when that is missing or empty the key; else "Recipient".
    QString label;
    QString channel;
    // `message`, else `draftText`.
    QString message;
    // `approved` is the boolean true.
    bool approved = false;

    static RecipientEntry fromJson(const QJsonObject& entry);
};

namespace recipient_send {

// Above this many recipients "Approve all" asks first.
inline constexpr int kConfirmAbove = 20;

// The object entries of the row's `payload.recipients`; empty when it is not a list.
QList<QJsonObject> recipientMaps(const QJsonObject& row);
// The row shows the recipients screen: `payload.recipients` holds at least one object.
bool showsRecipients(const QJsonObject& row);
// "<n> recipient<s> · <m> already approved".
QString countLine(int recipients, int approved);
// "Approve selected", or "Approve selected (<k>)" with a selection.
QString approveSelectedLabel(int selected);
// The channel mix as one line: each entry with a number above 0 as "<whole> <KEY>", joined by " · ".
QString formatChannelMix(const QJsonObject& mix);
// The dialog's body: "I'm about to send to <total> recipient<s>. Once approved, it goes out."
QString confirmBody(int total);

// {"recipientIds": [keys in selection order]}.
OrderedJsonObject approveSelectedBody(const QStringList& keys);
// {"recipientsHash": hash}, or {} without a hash or with an empty one.
OrderedJsonObject approveAllBody(const std::optional<QString>& hash);

} // namespace recipient_send

// The answer of GET /pending-actions/<id>/recipients-summary.
struct RecipientsSummary {
    std::optional<QString> recipientsHash;
    QJsonObject channelMix;
    // `totalCount` truncated to a whole number; none when it is not a number.
    std::optional<int> totalCount;

    // Only a body that is an object whose `status` is "success" or whose `success` is true, and whose
    // `data` is an object; none otherwise.
    static std::optional<RecipientsSummary> fromBody(const QJsonValue& body);
};

// What "Approve all" does for the summary of the list shown.
struct ApproveAllPlan {
    bool ask = false;
    int total = 0;
    QString mixLine;
    std::optional<QString> recipientsHash;

    static ApproveAllPlan of(const RecipientsSummary& summary, int shownCount);
};

// The operator's chosen recipients, in the order they were chosen.
class RecipientSelection {
public:
    bool contains(const QString& key) const { return !key.isEmpty() && keys_.contains(key); }
    // Adds an absent key, removes a present one; an empty key is ignored. True when something changed.
    bool toggle(const QString& key);
    void clear() { keys_.clear(); }
    const QStringList& keys() const { return keys_; }
    qsizetype size() const { return keys_.size(); }
    bool isEmpty() const { return keys_.isEmpty(); }

private:
    QStringList keys_;
};
