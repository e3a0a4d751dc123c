// The control of a review step: the record the assistant is about to act on (title, labelled facts, body,
// picture), its editable slots and, for an e-mail reply, the send-routing control; at the bottom "Decline"
// and the approve action, or once decided the verdict line with "Change".
//
// Every editable piece has a part key: "title", "meta:<label trimmed, lower-cased>" (`metaKey`), "body",
// and each slot's id. Seeded once from the field and the given answer (an answer's `edits` start their
// fields; the original stays the comparison point). Number facts get the kit's number field and day
// facts an `AskDateField` that opens the date picker within the fact's bounds; any other fact, or one
// whose value does not read, is plain text. With a routing object the facts labelled to, cc and from are
// not shown (the routing control shows them) and never appear in the edits.
//
// Reports, once per user action, a new `AskAnswer` with only `decision`, `edits` (parts whose trimmed text
// differs from the trimmed original, trimmed) and `routing` (`operatorRecipients`, and
// `operatorMailboxChoice` when the routing named no sending mailbox): edits report `edits` and `routing`;
// "Decline" reports the decision alone; approving reports all three, and does nothing while a typed fact
// holds a value it does not accept or the routing has a blocker. Nothing can be edited, decided or
// reopened while `enabled` is false. What is decided is read from the given answer on every refresh.
#pragma once

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AskDateField;
class ElegantNumberField;
class ElegantRowAction;
class EmailSendRoutingCard;
class EmailSendRoutingController;
class QLabel;
class QVBoxLayout;
class TextEditingController;

class AskReviewFieldWidget : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const AskAnswer& answer)>;

    // A fact with a typed control: its kind, its normalised original and its bounds.
    struct TypedLine {
        AskMetaKind kind = AskMetaKind::number;
        QString original;
        std::optional<QString> unit;
        std::optional<double> min;
        std::optional<double> max;
        std::optional<QString> minDay; // ISO days
        std::optional<QString> maxDay;

        static std::optional<TypedLine> of(const AskMetaLine& line);
        bool isValid(const QString& text) const;
    };

    AskReviewFieldWidget(AskReviewField field, std::optional<AskAnswer> answer, OnChanged onChanged, AskStakes stakes,
                         bool enabled, bool multiStep, std::optional<QString> submitLabel, QWidget* parent = nullptr);
    ~AskReviewFieldWidget() override;

    static QString metaKey(const QString& label);

    void setAnswer(std::optional<AskAnswer> answer);
    void setCardEnabled(bool enabled);
    bool isDecided() const { return answer_ && answer_->decision.has_value(); }

    // Part keys in order, the originals, and what changed (key to trimmed text, in key order).
    const QStringList& keys() const { return keys_; }
    QString original(const QString& key) const { return originals_.value(key); }
    TextEditingController* part(const QString& key) const { return parts_.value(key); }
    QList<std::pair<QString, QString>> changed() const;
    bool blocked() const;
    std::optional<QJsonObject> routingAnswer() const;
    QString approveLabel() const;
    // "title, message, amount": the names of the changed parts.
    QString editedNames() const;

    // The three actions, as the buttons run them.
    void approve();
    void decline();
    void reopen();
    QCoro::Task<void> pickDay(QString key);

    // Parts, for tests and galleries.
    ElegantRowAction* approveButton() const { return approve_; }
    ElegantRowAction* declineButton() const { return decline_; }
    ElegantRowAction* changeButton() const { return change_; }
    QLabel* editedLabel() const { return edited_; }
    QLabel* decidedLabel() const { return decidedText_; }
    QWidget* decidedLine() const { return decided_; }
    QWidget* actionsLine() const { return actions_; }
    EmailSendRoutingController* routingController() const { return routing_; }
    EmailSendRoutingCard* routingCard() const { return routingCard_; }
    ElegantNumberField* numberField(const QString& key) const { return numberFields_.value(key); }
    AskDateField* dayField(const QString& key) const { return dayFields_.value(key); }
    QWidget* metaRow(const QString& key) const { return metaRows_.value(key); }
    QWidget* bodyField() const { return bodyField_; }
    QWidget* contentColumn() const { return content_; }

private:
    void seed();
    void build();
    void refresh();
    // The answer holding the edits and the routing as they stand, without a decision.
    AskAnswer editsAnswer() const;
    void reportEdits();
    void addOriginal(const QString& key, const QString& text);
    QString partName(const QString& key) const;
    bool editable() const;

    AskReviewField field_;
    std::optional<AskAnswer> answer_;
    OnChanged onChanged_;
    AskStakes stakes_;
    bool enabled_;
    bool multiStep_;
    std::optional<QString> submitLabel_;

    QMap<QString, TypedLine> typed_;
    QStringList keys_;
    QMap<QString, QString> originals_;
    QMap<QString, TextEditingController*> parts_;
    EmailSendRoutingController* routing_ = nullptr;

    QWidget* content_ = nullptr;
    QWidget* bodyField_ = nullptr;
    QList<QWidget*> inlineFields_;
    QMap<QString, QWidget*> metaRows_;
    QMap<QString, ElegantNumberField*> numberFields_;
    QMap<QString, QLabel*> numberWarnings_;
    QMap<QString, AskDateField*> dayFields_;
    EmailSendRoutingCard* routingCard_ = nullptr;
    QLabel* edited_ = nullptr;
    QWidget* actions_ = nullptr;
    ElegantRowAction* decline_ = nullptr;
    ElegantRowAction* approve_ = nullptr;
    QWidget* decided_ = nullptr;
    QWidget* decidedApproved_ = nullptr;
    QWidget* decidedDeclined_ = nullptr;
    QLabel* decidedText_ = nullptr;
    ElegantRowAction* change_ = nullptr;
};
