// Where an instruction from the artifact panel or a studio editor goes when no suitable chat is on
// screen: the conversation the document was opened from, else the first conversation it is bound to,
// else a new conversation. Conversations the back end reported gone during one send are skipped.
//
// `resolveHandoffTarget`: an opened-from id that is not empty and not gone wins without asking the
// lookup; otherwise the lookup's ids in its order, gone ones dropped, give the first bound one, or
// `startNew` when none is left. A failing lookup gives no target.
//
// Tests: `tests/panel_handoff/`.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

enum class HandoffSource { openedFrom, boundIn, startNew };

struct HandoffTarget {
    HandoffSource source = HandoffSource::startNew;
    std::optional<QString> conversationId; // none for startNew

    static HandoffTarget startNew() { return {}; }
    friend bool operator==(const HandoffTarget&, const HandoffTarget&) = default;
};

using HandoffConversationLookup = std::function<QCoro::Task<QStringList>()>;

QCoro::Task<std::optional<HandoffTarget>> resolveHandoffTarget(HandoffConversationLookup lookup,
                                                               std::optional<QString> openedFromConversationId,
                                                               QSet<QString> gone = {});
