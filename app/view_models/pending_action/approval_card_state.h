// The view model over one pending-action row as the approval card and the detail page share it: the row,
// the busy and writing flags, the one-shot pressed choice, the operator's card, time and batch-item edits,
// and what the row says about itself (open, retrying, settled, in flight, its card, its batch items,
// whether its draft still has to be written, the words it shows and sends, the buttons' words). Nothing
// is cached: every getter reads the row again, so no answer goes stale. Observers redraw on `changed()`.
//
// Edits: a present key with none is an entry the operator made invalid (it blocks the approve). Card
// edits are keyed by card field; on a row without a four-slot card the editors' values are the editable
// times (`timeValues`), which survive re-reads. A new row (`adopt`) drops the card edits of fields whose
// server value changed, so an edit made against an old value is never sent.
//
// Tests: tests/approval_models/approval_card_state_test.cpp.
#pragma once

#include "models/pending_action/card_edits.h"
#include "models/pending_action/card_v1.h"
#include "toolkit/change_notifier.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One item of a batch row: its id, words and card or editable times.
struct ApprovalBatchItem {
    QString id;
    std::optional<QString> summary;
    std::optional<CardV1> card;
    QList<EditableFieldV1> times;
};

class ApprovalCardState : public ChangeNotifier {
    Q_OBJECT
public:
    explicit ApprovalCardState(QObject* parent = nullptr);

    const QJsonObject& row() const { return row_; }
    // Stores the row as it is (no edits dropped); see `adopt`.
    void setRow(const QJsonObject& row);
    // Stores a newer row and drops the card edits that its changed card makes stale.
    void adopt(const QJsonObject& row);
    // Adopts the row with the "status", "payload" and "updatedAt" of a regenerated draft's `data` taken
    // over (those that are given and not null); returns the adopted row.
    QJsonObject adoptRegenerated(const QJsonObject& data);

    bool busy() const { return busy_; }
    void setBusy(bool busy);
    bool writing() const { return writing_; }
    void setWriting(bool writing);
    const std::optional<QString>& pressedChoice() const { return pressedChoice_; }
    void setPressedChoice(const std::optional<QString>& choiceId);

    // The operator's typed values by card field or time key (none: an invalid entry).
    // On a row without a four-slot card the key is an editable time and goes into `timeValues`.
    const EditsMap& cardEdits() const { return cardEdits_; }
    void setCardEdit(const QString& key, const std::optional<QString>& value);
    // Edited values of the payload's editable times (rows without a card), by time key.
    const EditsMap& timeValues() const { return timeValues_; }
    void setTimeValue(const QString& key, const std::optional<QString>& value);
    void removeCardEdit(const QString& key) { if (cardEdits_.remove(key)) notifyListeners(); }
    // Typed values of batch items, by item id.
    const QHash<QString, EditsMap>& itemValues() const { return itemValues_; }
    void setItemEdit(const QString& itemId, const QString& key, const std::optional<QString>& value);

    QString status() const;      // as the row has it
    QString upperStatus() const; // upper-cased
    QString actionType() const;  // upper-cased
    QJsonObject payload() const;
    // The row's "presentation" when it is an object.
    std::optional<QJsonObject> presentation() const;
    std::optional<QString> channelQuestion() const;
    struct Door {
        QString label;
        QString line;
    };
    std::optional<Door> presentationDoor() const;
    bool open() const;
    bool retrying() const;
    bool settled() const;
    bool waitingOnOperator() const;
    bool inFlight() const;
    // Does approving send something in the operator's name.
    bool sends() const { return sendsOf(row_); }
    bool isSenderCheck() const { return actionType() == QLatin1String("SENDER_CHECK"); }
    std::optional<CardV1> rowCard() const;
    std::optional<CardV1> orloCard() const;
    QList<ApprovalBatchItem> batchItems() const;
    QList<EditableFieldV1> editableFields() const;
    // The edits an approve sends for a single row; none when one of them is invalid.
    std::optional<EditPairs> timeEdits() const;
    // The edits by item id for a batch row (items without edits left out); none when one is invalid.
    std::optional<QList<std::pair<QString, EditPairs>>> itemEdits() const;
    bool editableCardBody() const;
    bool takeUnwritten() const;
    // Nothing changed by the operator: no time, item or card edits to send and no pressed choice.
    bool untouched() const;
    // The first required single choice of the row card whose current value is blank.
    std::optional<CardFieldV1> firstUnpickedRequiredChoice() const;
    // There are words to send.
    bool hasBody() const;
    // The words the card shows as the draft (the server's, never the operator's edit).
    QString wordsShown() const;
    QString senderCheckApproveLabel() const;
    QString senderCheckDeclineLabel() const;
    // The button's verb: the row's action label, else the card tag's first piece, else `fallback`.
    QString primaryVerb(const QString& fallback) const;
    QString primaryLabel(const QString& label) const;
    QString declineLabel(const QString& label) const;
    // The payload's button word for `key` ("approve", "decline") when it is a non-blank text.
    std::optional<QString> choiceWord(const QString& key) const;

    // Whether approving `row` sends something: the presentation's "sends", else the card's action verb,
    // else the action type (an empty type counts as a broadcast post).
    static bool sendsOf(const QJsonObject& row);

    // Forgets the edits of every field of `after` whose value or options differ from those in `before`
    // (every card edit when `after` is none); keys that are not fields of `after` stay.
    void dropStaleCardEdits(const std::optional<CardV1>& before, const std::optional<CardV1>& after);

private:
    QJsonObject row_;
    bool busy_ = false;
    bool writing_ = false;
    std::optional<QString> pressedChoice_;
    EditsMap cardEdits_;
    EditsMap timeValues_;
    QHash<QString, EditsMap> itemValues_;
};

// "Waiting 3 min · open until 4 Jul": how long the row has waited (from "createdAt") and, when it expires
// later, until when it stays open (in local time); empty when neither applies.
QString approvalWaitingLine(const QJsonObject& row, const QDateTime& now);
