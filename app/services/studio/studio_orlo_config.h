// What a studio editor says about its assistant thread: the subject (the document's backend artifact id
// and name), the composer's placeholder, how the editor reacts to a message (`onSend` gives a
// StudioOrloOutcome), the document's current fingerprint, the conversation it was opened from, whether the
// frame shows "Ask Orlo", the instruction sent on a switch to the AI mode, and the "Use this" handling of
// artifacts offered in the thread. Immutable: an editor keeps one and makes a new one only when the
// document behind it changes; the scaffold compares configurations by identity (hold it in a shared_ptr).
//
// The thread's "Use this" / "Try again" reach the chat cards through StudioOrloScope
// (widgets/chat/studio_orlo_scope.h), placed by the scaffold around the thread.
#pragma once

#include "models/attachment.h"
#include "models/bound_artifact.h"
#include "models/wire_enum.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

enum class ComposerMode;

// The editor's verdict on a message.
enum class StudioOrloOutcome {
    handledLocally, // the editor dealt with the text itself; the composer treats it as sent
    toConversation, // the frame sends the text to the assistant conversation
    refused,        // nothing is sent; the composer keeps the draft
};
QString toWire(StudioOrloOutcome outcome);
template <>
std::optional<StudioOrloOutcome> fromWire<StudioOrloOutcome>(const QString& wire);
QString label(StudioOrloOutcome outcome);

struct StudioOrloConfig {
    using SendHandler = std::function<QCoro::Task<StudioOrloOutcome>(ComposerMode mode, QString text,
                                                                       QList<Attachment> attachments)>;
    using UseArtifactHandler = std::function<QCoro::Task<bool>(BoundArtifact artifact)>;

    std::optional<QString> backendArtifactId;
    QString documentName;
    QString composerPlaceholder;
    SendHandler onSend;
    std::function<QString()> fingerprint;
    std::optional<QString> openedFromConversationId;
    bool showAskButton = false;
    std::optional<QString> defaultInstruction;
    UseArtifactHandler onUseArtifact;                 // optional
    std::function<bool(const QString& kind)> acceptsKind; // optional: none accepts no kind

    bool accepts(const QString& kind) const { return acceptsKind && acceptsKind(kind); }
};
using StudioOrloConfigPtr = std::shared_ptr<const StudioOrloConfig>;
