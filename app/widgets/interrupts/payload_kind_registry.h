// The table from an interrupt's payload kind to how its card shows and answers it.
//
// Each kind's entry builds the card's body for the interrupt message and composes the resume events
// of its actions: approve (`composeConfirmEvent`), decline (`cancelEvent`, by default a
// CancelProposalEventV1 for the interrupt), refine (only when `refineEvent` is given) and a second
// action that may ask the user first (`secondaryEvent`, none when the user backs out).
//
//     PayloadKindRegistry::instance().registerKind(ChatPayloadKind::goalProposalV1, renderGoal, confirmGoal,
//                                                  { .refineEvent = refineGoal });
//     if (auto entry = PayloadKindRegistry::instance().lookup(kind)) ... else show the unhandled line
//
// One process-wide instance, filled by registerDefaultPayloadKinds() before the first interrupt card is
// built; entries are never removed, and a later registration of a kind replaces its entry (cards built
// afterwards use the new one; an entry already handed out stays valid). A kind without an entry is no
// error: the host shows its unhandled line. The host makes one HitlPayloadController per card and hands
// the same one to every operation of the entry; a body stores there what its composers read back, and
// a composer copes with an empty slot by answering without edits.
#pragma once

#include "models/chat/chat_payload_kind.h"
#include "models/chat/chat_resume_event.h"
#include "models/chat/message.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <any>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

// What a kind's body keeps for its composers (editors, parsed items); empty at first.
struct HitlPayloadController {
    std::any state;
};

struct PayloadKindEntry {
    // The view context is the card the operation runs for.
    using RenderBody = std::function<QWidget*(QWidget* context, const Message& message, HitlPayloadController& controller)>;
    using ComposeEvent = std::function<ChatResumeEventPtr(QWidget* context, const Message& message, HitlPayloadController& controller)>;
    using ComposeRefineEvent = std::function<ChatResumeEventPtr(QWidget* context, const Message& message,
                                                                HitlPayloadController& controller, const QString& instructions)>;
    using ComposeSecondaryEvent = std::function<QCoro::Task<ChatResumeEventPtr>(QWidget* context, const Message& message,
                                                                                HitlPayloadController& controller)>;
    using MessagePredicate = std::function<bool(const Message& message)>;

    static constexpr const char* kDefaultRefineLabel = "Ask for something different";
    static constexpr const char* kDefaultSecondaryLabel = "Change something";

    RenderBody renderBody;
    ComposeEvent composeConfirmEvent;
    ComposeEvent cancelEvent;
    ComposeRefineEvent refineEvent;        // empty: the kind offers no refine action
    QString refineLabel;
    MessagePredicate refineAvailable;      // empty: always available
    ComposeSecondaryEvent secondaryEvent;  // empty: no second action
    QString secondaryLabel;
    MessagePredicate secondaryAvailable;   // empty: always available
    // Whether the kind's card can be built now (its card lands later); while false, lookup() answers
    // nothing for the kind, so the host shows its unhandled line. Empty: always.
    std::function<bool()> available;

    // Whether the refine (second) action shows for this interrupt; asked again on every rebuild.
    bool offersRefine(const Message& message) const;
    bool offersSecondary(const Message& message) const;
};

// The optional parts of a registration; what is not given takes the entry's default.
struct PayloadKindOptions {
    PayloadKindEntry::ComposeEvent cancelEvent = {};
    PayloadKindEntry::ComposeRefineEvent refineEvent = {};
    std::optional<QString> refineLabel = std::nullopt;
    PayloadKindEntry::MessagePredicate refineAvailable = {};
    PayloadKindEntry::ComposeSecondaryEvent secondaryEvent = {};
    std::optional<QString> secondaryLabel = std::nullopt;
    PayloadKindEntry::MessagePredicate secondaryAvailable = {};
    std::function<bool()> available = {};
};

class PayloadKindRegistry {
public:
    static PayloadKindRegistry& instance();

    // Stores an entry for `kind`, replacing an earlier one (which keeps its place in the order).
    void registerKind(ChatPayloadKind kind, PayloadKindEntry::RenderBody renderBody,
                      PayloadKindEntry::ComposeEvent composeConfirmEvent, PayloadKindOptions options = {});
    // The entry of a kind; nothing when none is registered or its card cannot be built yet.
    std::shared_ptr<const PayloadKindEntry> lookup(ChatPayloadKind kind) const;
    // Registered kinds in the order of their first registration.
    QList<ChatPayloadKind> kinds() const;

    // Declines the proposal: a CancelProposalEventV1 for the message's interrupt id, else its id.
    static ChatResumeEventPtr defaultCancelEvent(QWidget* context, const Message& message, HitlPayloadController& controller);

private:
    PayloadKindRegistry() = default;
    QList<std::pair<ChatPayloadKind, std::shared_ptr<const PayloadKindEntry>>> entries_;
};

// Fills the registry with the built-in kinds; only the first call has an effect. The chat view calls
// it when it is first shown. Each family of kinds has one registration function of its own
// (`registerBroadcastPayloadKinds(registry)` in broadcast_batch_approval_kind.h, ...), called from here
// once per family; a kind nobody registered shows the host's unhandled line.
void registerDefaultPayloadKinds();
