// The view model over one pending-action row as the approval card and the detail page share it: the row,
// the busy and writing flags, the one-shot pressed choice, the operator's card and time edits, and what
// the row says about itself (open, retrying, its card, its batch items, whether its draft still has to be
// written). Observers redraw on `changed()`.
#pragma once

#include "models/pending_action/card_edits.h"
#include "models/pending_action/card_v1.h"
#include "toolkit/change_notifier.h"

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
    const EditsMap& cardEdits() const { return cardEdits_; }
    void setCardEdit(const QString& key, const std::optional<QString>& value);
    void removeCardEdit(const QString& key) { if (cardEdits_.remove(key)) notifyListeners(); }
    // Typed values of batch items, by item id.
    const QHash<QString, EditsMap>& itemValues() const { return itemValues_; }
    void setItemEdit(const QString& itemId, const QString& key, const std::optional<QString>& value);

    QString status() const;   // upper-cased
    QString actionType() const; // upper-cased
    QJsonObject payload() const;
    bool open() const;
    bool retrying() const;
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
    QString primaryLabel(const QString& label) const;
    QString declineLabel(const QString& label) const;

    // Forgets the edits of every field of `after` whose value or options differ from those in `before`
    // (every card edit when `after` is none); keys that are not fields of `after` stay.
    void dropStaleCardEdits(const std::optional<CardV1>& before, const std::optional<CardV1>& after);

private:
    QJsonObject row_;
    bool busy_ = false;
    bool writing_ = false;
    std::optional<QString> pressedChoice_;
    EditsMap cardEdits_;
    QHash<QString, EditsMap> itemValues_;
};
