#include "services/studio/reported_dirty_session.h"

#include <utility>

ReportedDirtySession::ReportedDirtySession(SaveCallback save, QObject* parent)
    : EditorSessionContract(parent)
    , save_(std::move(save))
{
}

ReportedDirtySession::~ReportedDirtySession() = default;

QCoro::Task<void> ReportedDirtySession::save()
{
    if (save_)
        co_await save_();
}

QCoro::Task<void> ReportedDirtySession::discard()
{
    co_return;
}

void ReportedDirtySession::reportDirty(bool dirty)
{
    if (disposed_ || dirty == dirty_)
        return;
    dirty_ = dirty;
    emit dirtySignal(dirty);
}

void ReportedDirtySession::dispose()
{
    disposed_ = true;
}
