// What the operator changed before approving: the editable times of an action without a card
// (`EditableFieldV1`, from the payload's `editableFields`), and the pure functions that turn the typed
// values into the edits an approve sends.
//
//     EditsMap typed;                        // key -> text; a present key with none is an invalid entry
//     typed.insert(u"when"_s, u"2026-03-02T10:00:00+01:00"_s);
//     const std::optional<EditPairs> edits = timeEditsFor(times, typed);
//     // none: an entry is invalid and blocks the approve; empty: nothing changed
//
// Only values that really differ from the server's are sent: times compare by instant (the same moment
// written with another offset is no change), lists by their lower-cased members whatever the order or
// repeats, cadences by day set and time, everything else by text. Keys of the edits map that name no
// field are ignored; the result keeps the fields' order. Reserved keys of the whole edits map:
// "__choice", "__template" and "var" followed by digits. Nothing here throws.
#pragma once

#include "models/ask/question_card_date_time_v1.h"
#include "models/pending_action/card_v1.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Typed values by field or time key; none marks an entry the operator made invalid.
using EditsMap = QHash<QString, std::optional<QString>>;
// Edits to send, in the order of the fields.
using EditPairs = QList<std::pair<QString, QString>>;

// One editable time of a pending action.
struct EditableFieldV1 {
    QString key;
    QString at; // ISO-8601 date or date-time as the server holds it
    QString label = QStringLiteral("When");
    std::optional<QString> zone;
    bool inferred = false;
    bool dateOnly = false;
    std::optional<QString> min;
    std::optional<QString> max;

    // None when the key is blank or `at` is blank or not an ISO-8601 date or date-time.
    static std::optional<EditableFieldV1> fromJson(const QJsonValue& json);
    // The valid entries of a list; an empty list for anything else.
    static QList<EditableFieldV1> listFrom(const QJsonValue& json);

    // Whether `text` moves the time: by instant when both parse, else by text.
    bool isChangedBy(const QString& text) const;
    // The specification of the date-time question that edits this time (zone "UTC" when none).
    QuestionCardDateTimeV1 toDateTimeSpec() const;

    friend bool operator==(const EditableFieldV1&, const EditableFieldV1&) = default;
};

// A weekly cadence: days 0 (Sunday) to 6, an empty set meaning every day, and a 24-hour "hh:mm".
struct CardCadence {
    QSet<int> days;
    QString time;
    friend bool operator==(const CardCadence&, const CardCadence&) = default;
};

namespace card_edits {

// Whether `text` changes the field (times by instant, lists by members, cadences by content).
bool changedBy(const CardFieldV1& field, const QString& text);
// Same members, ignoring order, repeats and letter case.
bool sameList(const QStringList& a, const QStringList& b);
// The text decoded as a JSON list, each entry's text form; an empty list for anything else.
QStringList decodeList(const QString& text);
// None unless the text is a JSON object with a `days` list and a valid `time`; days outside 0..6 and
// entries that are not whole numbers are dropped, and all seven days become the empty set.
std::optional<CardCadence> decodeCadence(const std::optional<QString>& text);
// {"days":[sorted, empty for all seven],"time":time}
QString encodeCadence(const QSet<int>& days, const QString& time);
bool sameCadence(const QString& a, const QString& b);

} // namespace card_edits

// The changed card fields; none when an entry of a field is invalid.
std::optional<EditPairs> cardEditsFor(const QList<CardFieldV1>& fields, const EditsMap& edits);
// The changed times; none when an entry of a time is invalid.
std::optional<EditPairs> timeEditsFor(const QList<EditableFieldV1>& times, const EditsMap& edits);
// The card edits with a picked template: without "__template" in `allEdits` the card edits as they are
// (none while the pick names no current template and is no proposal); with it, the edits minus the body
// fields and "body"/"own", then "__template" and every "var<n>" of `allEdits` (none when one is blank).
std::optional<EditPairs> withTemplatePick(const std::optional<EditPairs>& cardEdits, const EditsMap& allEdits,
                                          const std::optional<CardV1::TemplatePick>& pick, const QSet<QString>& bodyKeys);
