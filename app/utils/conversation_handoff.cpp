#include "utils/conversation_handoff.h"

#include "utils/url_helpers.h"

#include <QUrl>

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

QString conversationLink(const QString& firstMessage, const ConversationLinkParts& parts)
{
    QueryItems items;
    if (!parts.from.isEmpty())
        items.append({ QStringLiteral("from"), parts.from });
    items.append({ QStringLiteral("query"), firstMessage });
    if (parts.reference) {
        items.append({ QStringLiteral("ref"), parts.reference->kind + QLatin1Char(':') + parts.reference->refKey });
        items.append({ QStringLiteral("refLabel"), parts.reference->label });
    }
    if (const std::optional<ConversationAbout>& about = parts.about) {
        if (!about->itemId.isEmpty())
            items.append({ QStringLiteral("about"), about->node + QLatin1Char(':') + about->itemId });
        else if (!about->node.isEmpty())
            items.append({ QStringLiteral("node"), about->node });
        if (about->verb && about->thing)
            items.append({ QStringLiteral("action"), *about->verb + QLatin1Char(':') + *about->thing });
    }
    return QStringLiteral("/conversation/new?") + url::buildQuery(items, QueryEncoding::Form);
}

QString openConversationLink(const QString& conversationId, bool panel)
{
    // Encoded as a URI component: only letters, digits and - _ . ! ~ * ' ( ) stay as they are.
    const QString link = QStringLiteral("/conversation/") + QString::fromLatin1(QUrl::toPercentEncoding(conversationId, "!*'()"));
    return panel ? link + QStringLiteral("?panel=artifact") : link;
}
