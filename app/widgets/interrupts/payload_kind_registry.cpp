#include "widgets/interrupts/payload_kind_registry.h"

#include "widgets/interrupts/kinds/entity_payload_kinds.h"
#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/interrupts/kinds/prerequisite_payload_kinds.h"
#include "widgets/interrupts/broadcast_batch_approval_kind.h"

bool PayloadKindEntry::offersRefine(const Message& message) const
{
    return refineEvent && (!refineAvailable || refineAvailable(message));
}

bool PayloadKindEntry::offersSecondary(const Message& message) const
{
    return secondaryEvent && (!secondaryAvailable || secondaryAvailable(message));
}

PayloadKindRegistry& PayloadKindRegistry::instance()
{
    static PayloadKindRegistry registry;
    return registry;
}

void PayloadKindRegistry::registerKind(ChatPayloadKind kind, PayloadKindEntry::RenderBody renderBody,
                                       PayloadKindEntry::ComposeEvent composeConfirmEvent, PayloadKindOptions options)
{
    auto entry = std::make_shared<PayloadKindEntry>();
    entry->renderBody = std::move(renderBody);
    entry->composeConfirmEvent = std::move(composeConfirmEvent);
    entry->cancelEvent = options.cancelEvent ? std::move(options.cancelEvent) : PayloadKindEntry::ComposeEvent(&defaultCancelEvent);
    entry->refineEvent = std::move(options.refineEvent);
    entry->refineLabel = options.refineLabel.value_or(QString::fromLatin1(PayloadKindEntry::kDefaultRefineLabel));
    entry->refineAvailable = std::move(options.refineAvailable);
    entry->secondaryEvent = std::move(options.secondaryEvent);
    entry->secondaryLabel = options.secondaryLabel.value_or(QString::fromLatin1(PayloadKindEntry::kDefaultSecondaryLabel));
    entry->secondaryAvailable = std::move(options.secondaryAvailable);
    entry->available = std::move(options.available);
    for (auto& [registered, stored] : entries_) {
        if (registered == kind) {
            stored = std::move(entry);
            return;
        }
    }
    entries_.append({ kind, std::move(entry) });
}

std::shared_ptr<const PayloadKindEntry> PayloadKindRegistry::lookup(ChatPayloadKind kind) const
{
    for (const auto& [registered, entry] : entries_) {
        if (registered == kind)
            return !entry->available || entry->available() ? entry : nullptr;
    }
    return nullptr;
}

QList<ChatPayloadKind> PayloadKindRegistry::kinds() const
{
    QList<ChatPayloadKind> list;
    for (const auto& entry : entries_)
        list.append(entry.first);
    return list;
}

ChatResumeEventPtr PayloadKindRegistry::defaultCancelEvent(QWidget*, const Message& message, HitlPayloadController&)
{
    return std::make_shared<CancelProposalEventV1>(message.interruptId.value_or(message.id));
}

void registerDefaultPayloadKinds()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    auto& registry = PayloadKindRegistry::instance();
    // One call per family of kinds; each family registers its kinds in its own file.
    registerEntityPayloadKinds(registry);
    registerPrerequisitePayloadKinds(registry);
    registerMediaPayloadKinds(registry);
    registerBroadcastPayloadKinds(registry);
}
