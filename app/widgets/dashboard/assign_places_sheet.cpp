#include "widgets/dashboard/assign_places_sheet.h"

QCoro::Task<> AssignAnswerTracker::track(QCoro::Task<> save)
{
    co_await std::move(save);
}

QCoro::Task<> AssignAnswerTracker::settled()
{
    co_return;
}

AssignPlacesBody::AssignPlacesBody(std::shared_ptr<AssignAnswerTracker> tracker, QWidget* parent)
    : QWidget(parent), tracker_(std::move(tracker))
{
}

AssignPlacesBody::~AssignPlacesBody() = default;

QCoro::Task<> AssignPlacesBody::load()
{
    co_return;
}

QCoro::Task<> AssignPlacesBody::answer(QString, QString)
{
    co_return;
}

std::optional<QString> AssignPlacesBody::answerFor(const QString& streamId) const
{
    const auto it = answers_.constFind(streamId);
    return it == answers_.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

QStringList AssignPlacesBody::rowIds() const
{
    return {};
}

ElegantSelect<QString>* AssignPlacesBody::selectFor(const QString& streamId) const
{
    return selects_.value(streamId);
}

QString AssignPlacesBody::moreLine() const
{
    return moreLine_;
}

void AssignPlacesBody::rebuild() { }

UnassignedAccountsLink::UnassignedAccountsLink(int count, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent), count_(count), onTap_(std::move(onTap))
{
}

QString UnassignedAccountsLink::textFor(int count)
{
    return QString::number(count);
}

void UnassignedAccountsLink::setCount(int count)
{
    count_ = count;
}

QSize UnassignedAccountsLink::sizeHint() const
{
    return {};
}

void UnassignedAccountsLink::trigger() { }

void UnassignedAccountsLink::paintEvent(QPaintEvent*) { }

QCoro::Task<> showAssignPlacesSheet(QWidget*)
{
    co_return;
}
