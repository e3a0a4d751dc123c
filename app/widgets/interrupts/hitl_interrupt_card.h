// The transcript's card for a pending interrupt of a known payload kind: one frame for every kind, with a
// header, the kind's own body (from its PayloadKindRegistry entry), the assistant's reasons for what it
// chose, an optional note to the assistant, and the answers: an action row (approve, decline, and the
// kind's second and refine actions where offered) or, for kinds that need an account first, a connect row.
//
// What it shows, by situation (`situation()`):
//
// | situation            | header                                  | below the body and the reasons                                  |
// |----------------------|-----------------------------------------|-----------------------------------------------------------------|
// | unhandled            | none                                    | only "(unhandled payload kind: <wire>)"                         |
// | reviewInGrid         | "APPROVAL NEEDED" / "NEXT UP"           | nothing: a broadcast batch answered from its review grid        |
// | waiting              | "NEXT UP", card at 45 % opacity         | separator, "Finishing the last one. ..."                        |
// | chooseDefault        | "APPROVAL NEEDED"                       | separator, note, "Open Defaults" and "Done"                     |
// | connect              | "APPROVAL NEEDED"                       | separator, note, "Connect now", "Save for later", "Skip this"   |
// | singlePostBroadcast  | "APPROVAL NEEDED"                       | separator, note, "Send" and "Hold"                              |
// | regular              | "APPROVAL NEEDED"                       | separator, note, "Approve", "Decline", second and refine action |
//
// Waiting means the conversation's ChatService sends or streams another turn while this card is neither
// sending its own answer nor connecting. The card follows the service's `changed()` and redraws in place:
// the body is built once, so a kind's editors keep what the user typed.
//
// Answers go through ChatService::sendInterruptResponse with the interrupt id (`interruptId`, else the
// message id), "APPROVE" or "REJECT", the event the entry composes, the message's `resumeAddress` and
// the trimmed note (none when blank). Every control is disabled while an answer is being sent. An
// accepted approval, and every decline, refine and second action, clears the interrupt's draft.
//
// Drafts (HitlDraftCache): the card restores the note (into an empty note editor, which it then opens)
// and the edited payload items (merged into the message the body is built from) when it is built; it
// saves the note and the kind's edits whenever the application reports itself paused or inactive, and
// the note (keeping stored edits) when it goes away. Nothing is saved while an answer is being sent or
// once one was accepted, so an answered interrupt leaves no draft behind.
//
// Connecting: "Open Defaults" pushes the payload's `oauthInitiateUrl` when it is a "/settings/..." route,
// else "/settings/defaults" (no other address is pushed). "Connect now" runs the in-place connection of
// HitlCardHooks; until that hook is filled in, it pushes "/settings/accounts". Neither waits for the page.
//
// Seams: HitlCardHooks (in-place connection, the refinement prompt); HitlCardEnvironment (clock,
// preference store and lifecycle of the draft handling; tests pass their own).
// Tests: tests/interrupts/hitl_interrupt_card_test.cpp; gallery tests/screens/hitl_card_gallery.cpp.
#pragma once

#include "models/chat/chat_payload_kind.h"
#include "models/chat/message.h"
#include "services/interrupts/hitl_draft_cache.h"
#include "theme/pressable_widget.h"
#include "widgets/interrupts/payload_kind_registry.h"

#include <QJsonArray>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AppLifecycle;
class ChatRowLabel;
class ChatService;
class Clock;
class CircularLoader;
class ElegantTextField;
class Preferences;
class QGraphicsOpacityEffect;
class TextActionButton;
class TextEditingController;

// Where an in-place account connection goes: the provider and, for some, the product.
struct HitlConnectTarget {
    QString provider;
    std::optional<QString> product;
};
enum class InPlaceConnectResult { success, cancelled, failed };

// What the card asks of features that land later; an empty member takes the default.
struct HitlCardHooks {
    // The connect target of a provider word; none when the launcher does not know it.
    std::function<std::optional<HitlConnectTarget>(const QString& identifier)> resolveConnectTarget;
    // Runs the account connection in place. Default (either member empty): the accounts page.
    std::function<QCoro::Task<InPlaceConnectResult>(QWidget* context, HitlConnectTarget target)> runInPlaceConnect;
    // Asks what to change; the trimmed, non-empty text, or none. Default: the kit's confirmation dialog
    // with a text field.
    std::function<QCoro::Task<std::optional<QString>>(QWidget* context)> promptForRefinement;

    static HitlCardHooks& instance();
};

struct HitlCardEnvironment {
    Clock* clock = nullptr;             // none: the system clock
    Preferences* preferences = nullptr; // none: the application's preferences
    AppLifecycle* lifecycle = nullptr;  // none: AppLifecycle::instance()
};

// The card's 40-high rounded buttons: primary is the accent fill with light text, secondary a thin
// accent outline with accent text; a spinner replaces the label while loading.
class HitlPillButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    HitlPillButton(const QString& label, bool primary, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    bool isPrimary() const { return primary_; }
    bool isLoading() const { return loading_; }
    void setLoading(bool loading);
    // No action: disabled.
    void setAction(std::function<void()> action);
    bool hasAction() const { return bool(action_); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return hasAction(); }
    void trigger() override;
    qreal focusRingRadius() const override { return kHeight / 2.0; }
    void resizeEvent(QResizeEvent* event) override;

private:
    QString label_;
    bool primary_;
    bool loading_ = false;
    std::function<void()> action_;
    CircularLoader* spinner_;
};

class HITLInterruptCard : public QWidget {
    Q_OBJECT
public:
    enum class Situation { unhandled, reviewInGrid, waiting, chooseDefault, connect, singlePostBroadcast, regular };

    static constexpr qreal kWaitingOpacity = 0.45;
    static constexpr int kNoteMaxLength = 2000;

    HITLInterruptCard(Message message, ChatPayloadKind kind, ChatService* chat, HitlCardEnvironment environment = {},
                      QWidget* parent = nullptr);
    ~HITLInterruptCard() override;

    const Message& message() const { return message_; }
    ChatPayloadKind kind() const { return kind_; }
    QString interruptId() const;
    Situation situation() const;
    QString headerText() const;
    bool isWaiting() const;
    bool isSubmitting() const { return submitting_; }
    bool isConnecting() const { return connecting_; }
    bool hasLeftForSetUp() const { return leftForSetUp_; }
    const std::optional<QJsonArray>& restoredEdits() const { return restoredEdits_; }
    TextEditingController* noteController() const { return noteController_; }
    bool isNoteOpen() const { return noteOpen_; }
    void setNoteOpen(bool open);
    // The reasons shown under the body.
    QStringList reasons() const { return reasons_; }
    // The line under the connect row now ("" when none).
    QString followUpText() const;

    // The user's answers; each answers whether the response was accepted where it can tell.
    QCoro::Task<bool> approve();
    QCoro::Task<bool> decline();
    QCoro::Task<> refine();
    QCoro::Task<> secondary();
    QCoro::Task<> connectNow();
    // Stores the note and, `withEdits`, the kind's edits under the interrupt id.
    void saveDraft(bool withEdits);

    // The note trimmed; none when blank.
    static std::optional<QString> operatorNoteOf(const QString& note);
    // The metadata's `resumeAddress` when it is non-empty text.
    static std::optional<QString> resumeAddressOf(const Message& message);
    // A connection prerequisite whose payload asks to choose a default.
    static bool asksToChooseDefault(ChatPayloadKind kind, const Message& message);
    // A connection prerequisite, or a source-adapter prerequisite whose `adapterKind` is "connection".
    static bool isConnectKind(ChatPayloadKind kind, const Message& message);
    // The payload's `provider` (connection prerequisite) or `channelLabel` (other kinds), when text.
    static std::optional<QString> rawConnectIdentifier(ChatPayloadKind kind, const Message& message);
    // A broadcast batch of one post with a preview and nothing flagged.
    static bool isSinglePostBroadcast(ChatPayloadKind kind, const Message& message);
    // Where "Open Defaults" goes: the trimmed `oauthInitiateUrl` when it starts with "/settings/", else
    // "/settings/defaults".
    static QString chooseDefaultRoute(const Message& message);
    // The message whose list payload has the restored edits laid over each item's `blueprint` ("effort" on the
    // item itself); the message unchanged when either list is missing or empty.
    static Message messageWithRestoredEdits(const Message& message, const std::optional<QJsonArray>& restored);
    // The assistant's reasons (`why` per field) that still explain the value shown, trimmed, without repeats.
    static QStringList reasonLines(const QJsonValue& proposed, const QJsonValue& edited);

signals:
    // Emitted after every change of what the card shows (submitting, connecting, waiting, note).
    void stateChanged();

private:
    QCoro::Task<bool> answer(bool approve);
    QCoro::Task<bool> send(QString action, ChatResumeEventPtr event, bool dropDraft);
    void build();
    void buildActionRow(bool singlePost);
    void buildConnectRow(bool choosingDefault);
    void refresh();
    void setSubmitting(bool submitting);
    void pushRoute(const QString& route);
    void restoreDraft();
    std::shared_ptr<const PayloadKindEntry> entry() const;

    Message message_;
    ChatPayloadKind kind_;
    QPointer<ChatService> chat_;
    HitlDraftCache drafts_;
    std::shared_ptr<HitlPayloadController> controller_;
    std::optional<QJsonArray> restoredEdits_;
    QStringList reasons_;

    bool submitting_ = false;
    bool leftForSetUp_ = false;
    bool connecting_ = false;
    bool answered_ = false;
    bool noteOpen_ = false;

    TextEditingController* noteController_;
    QWidget* frame_ = nullptr;
    QGraphicsOpacityEffect* dimming_ = nullptr;
    ChatRowLabel* header_ = nullptr;
    QWidget* lower_ = nullptr;
    QWidget* noteClosed_ = nullptr;
    ChatRowLabel* noteClosedText_ = nullptr;
    QWidget* noteOpenBox_ = nullptr;
    ElegantTextField* noteField_ = nullptr;
    TextActionButton* hideNote_ = nullptr;
    ChatRowLabel* waitingLine_ = nullptr;
    QWidget* answers_ = nullptr;
    HitlPillButton* approveButton_ = nullptr;
    HitlPillButton* declineButton_ = nullptr;
    HitlPillButton* connectButton_ = nullptr;
    TextActionButton* secondaryAction_ = nullptr;
    TextActionButton* refineAction_ = nullptr;
    TextActionButton* quietDecline_ = nullptr;
    ChatRowLabel* followUp_ = nullptr;
};
