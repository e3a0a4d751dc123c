#include "services/panel_handoff_target.h"

#include "toolkit/log_categories.h"

#include <QDebug>

QCoro::Task<std::optional<HandoffTarget>> resolveHandoffTarget(HandoffConversationLookup lookup,
                                                               std::optional<QString> openedFromConversationId,
                                                               QSet<QString> gone)
{
    if (openedFromConversationId && !openedFromConversationId->isEmpty() && !gone.contains(*openedFromConversationId))
        co_return HandoffTarget { HandoffSource::openedFrom, openedFromConversationId };
    QStringList bound;
    try {
        bound = co_await lookup();
    } catch (const std::exception& error) {
        qCDebug(lcChat).noquote() << QStringLiteral("[PanelChatHandoff] bound conversations lookup failed: ") + QString::fromUtf8(error.what());
        co_return std::nullopt;
    } catch (...) {
        co_return std::nullopt;
    }
    for (const QString& id : bound) {
        if (!gone.contains(id))
            co_return HandoffTarget { HandoffSource::boundIn, id };
    }
    co_return HandoffTarget::startNew();
}
