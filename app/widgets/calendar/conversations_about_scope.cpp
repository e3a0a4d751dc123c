#include "widgets/calendar/conversations_about_scope.h"

#include "models/action_ref.h"
#include "shell/page_route.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"

#include <QEvent>
#include <QSet>
#include <QVBoxLayout>

#include <exception>

namespace {

ConversationsAboutScope::Loader& conversationsAboutLoader()
{
    static ConversationsAboutScope::Loader loader;
    return loader;
}

const std::shared_ptr<const ConversationsAboutMap>& conversationsAboutEmpty()
{
    static const auto empty = std::make_shared<const ConversationsAboutMap>();
    return empty;
}

void conversationsAboutScopeLogFailure(const std::exception& error)
{
    qCDebug(lcChat).noquote() << "[ConversationsAboutScope] lookup failed, reading none:" << error.what();
}

ConversationsAboutScope::Loader conversationsAboutCurrentLoader()
{
    if (conversationsAboutLoader())
        return conversationsAboutLoader();
    return [](QStringList ids) { return getConversationsAbout(std::move(ids)); };
}

} // namespace

ConversationsAboutScope::ConversationsAboutScope(QStringList itemIds, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , byItem_(conversationsAboutEmpty())
    , ids_(distinctItemIds(itemIds))
    , alive_(std::make_shared<bool>(true))
{
    setObjectName(QStringLiteral("conversationsAboutScope"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    lookup();
}

ConversationsAboutScope::~ConversationsAboutScope()
{
    *alive_ = false;
}

void ConversationsAboutScope::setItemIds(const QStringList& itemIds)
{
    const QStringList next = distinctItemIds(itemIds);
    if (QSet<QString>(next.begin(), next.end()) == QSet<QString>(ids_.begin(), ids_.end()))
        return;
    ids_ = next;
    lookup();
}

ConversationsAboutScope* ConversationsAboutScope::of(const QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* scope = qobject_cast<ConversationsAboutScope*>(w))
            return scope;
    }
    return nullptr;
}

void ConversationsAboutScope::setLoader(Loader loader)
{
    conversationsAboutLoader() = std::move(loader);
}

bool ConversationsAboutScope::event(QEvent* event)
{
    if (!subscribed_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange))
        subscribe();
    return QWidget::event(event);
}

void ConversationsAboutScope::subscribe()
{
    Router* router = Router::of(this);
    if (!router && !isVisible())
        return; // not placed yet: the surroundings are read once they are known
    subscribed_ = true;
    router_ = router;
    if (!router_)
        return;
    ownPage_ = ownPageRoute(this, *router_);
    away_ = topPageRoute(*router_) != ownPage_;
    connect(router_, &Router::pagesChanged, this, &ConversationsAboutScope::onRouteChanged);
}

void ConversationsAboutScope::onRouteChanged()
{
    if (!router_)
        return;
    if (topPageRoute(*router_) != ownPage_) {
        away_ = true;
        return;
    }
    if (away_) {
        away_ = false;
        lookup();
    }
}

QCoro::Task<> ConversationsAboutScope::lookup()
{
    const int generation = ++generation_;
    if (ids_.isEmpty()) {
        if (!byItem_->isEmpty()) {
            byItem_ = conversationsAboutEmpty();
            emit byItemChanged();
        }
        co_return;
    }
    const std::shared_ptr<bool> alive = alive_;
    const Loader loader = conversationsAboutCurrentLoader();
    ConversationsAboutMap result;
    try {
        result = co_await loader(ids_);
    } catch (const std::exception& error) {
        conversationsAboutScopeLogFailure(error);
    }
    if (!*alive || generation != generation_)
        co_return;
    byItem_ = std::make_shared<const ConversationsAboutMap>(std::move(result));
    emit byItemChanged();
}

namespace ConversationsAbout {

std::shared_ptr<const ConversationsAboutMap> of(const QWidget* context, QObject* receiver, std::function<void()> onChange)
{
    ConversationsAboutScope* scope = ConversationsAboutScope::of(context);
    if (!scope)
        return conversationsAboutEmpty();
    if (receiver && onChange)
        QObject::connect(scope, &ConversationsAboutScope::byItemChanged, receiver, std::move(onChange));
    return scope->byItem();
}

QList<ThingChats> opensFor(const QWidget* context, const QList<ActionRef>& actions, const std::optional<ItemRef>& row)
{
    return ThingChats::gather(*of(context), rowItemIds(row, actions));
}

} // namespace ConversationsAbout
