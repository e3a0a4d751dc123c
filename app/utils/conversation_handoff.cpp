#include "utils/conversation_handoff.h"

ConversationHandoff ConversationHandoff::fromExtra(const std::any& extra)
{
    if (const auto* handoff = std::any_cast<ConversationHandoff>(&extra))
        return *handoff;
    if (const auto* attachments = std::any_cast<QList<Attachment>>(&extra)) {
        ConversationHandoff handoff;
        handoff.attachments = *attachments;
        return handoff;
    }
    return {};
}

std::optional<ConversationReference> conversationLinkReference(const QString& ref, const QString& refLabel)
{
    const qsizetype colon = ref.indexOf(QLatin1Char(':'));
    if (colon <= 0 || colon == ref.size() - 1)
        return std::nullopt;
    ConversationReference reference;
    reference.kind = ref.left(colon);
    reference.refKey = ref.mid(colon + 1);
    reference.label = refLabel;
    return reference;
}

bool conversationPanelRequested(const QString& panel) { return panel == QLatin1String("artifact"); }

std::optional<ConversationAbout> conversationAboutFromParams(const QString& about, const QString& action, const QString& node)
{
    ConversationAbout result;
    if (about.isEmpty()) {
        if (node.trimmed().isEmpty())
            return std::nullopt;
        result.node = node.trimmed();
    } else {
        const qsizetype colon = about.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            result.itemId = about;
        } else {
            result.node = about.left(colon);
            result.itemId = about.mid(colon + 1);
        }
        if (result.itemId.isEmpty())
            return std::nullopt;
    }
    const qsizetype colon = action.indexOf(QLatin1Char(':'));
    if (colon > 0 && colon < action.size() - 1) {
        result.verb = action.left(colon);
        result.thing = action.mid(colon + 1);
    }
    return result;
}
