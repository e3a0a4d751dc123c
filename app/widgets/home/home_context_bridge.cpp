#include "widgets/home/home_context_bridge.h"

#include <QVBoxLayout>

#include <stdexcept>

bool HomeContextData::hasPermission(const QString& key) const
{
    if (currentTeam)
        return permissions && permissions->hasPermission(key);
    if (hasOwnWorkspace)
        return true;
    return permissions && permissions->hasPermission(key);
}

bool HomeContextData::shouldNotify(const HomeContextData& previous, const HomeContextData& next)
{
    const auto leaderId = [](const HomeContextData& d) { return d.currentTeam ? std::optional(d.currentTeam->leaderId) : std::nullopt; };
    const auto subjectId = [](const HomeContextData& d) { return d.currentSubject ? std::optional(d.currentSubject->id) : std::nullopt; };
    return previous.hasOwnWorkspace != next.hasOwnWorkspace || previous.hasTeamMemberships != next.hasTeamMemberships
        || leaderId(previous) != leaderId(next) || previous.permissions != next.permissions
        || subjectId(previous) != subjectId(next);
}

HomeContextBridge::HomeContextBridge(HomeContextData data, QWidget* parent)
    : QWidget(parent)
    , data_(std::move(data))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

HomeContextBridge* HomeContextBridge::maybeOf(const QWidget* context)
{
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* bridge = qobject_cast<HomeContextBridge*>(const_cast<QWidget*>(w)))
            return bridge;
    }
    return nullptr;
}

HomeContextBridge& HomeContextBridge::of(const QWidget* context)
{
    if (HomeContextBridge* bridge = maybeOf(context))
        return *bridge;
    throw std::logic_error("HomeContextBridge.of() called with a context that does not contain a HomeContextBridge.\n"
                           "Make sure to wrap your widget tree with HomeContextBridge.");
}

void HomeContextBridge::setData(HomeContextData data)
{
    const bool notify = HomeContextData::shouldNotify(data_, data);
    data_ = std::move(data);
    if (notify)
        emit dependentsChanged();
}

void HomeContextBridge::setChild(QWidget* child)
{
    if (child_ == child)
        return;
    delete child_;
    child_ = child;
    if (child_)
        layout()->addWidget(child_);
}
