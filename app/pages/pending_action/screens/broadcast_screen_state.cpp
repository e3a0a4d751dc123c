#include "pages/pending_action/screens/broadcast_screen_state.h"

#include <QWidget>

namespace {
const char* const kBroadcastScreenStateName = "broadcastScreenState";
}

BroadcastScreenState::BroadcastScreenState(QObject* parent)
    : QObject(parent)
{
    setObjectName(QString::fromLatin1(kBroadcastScreenStateName));
}

BroadcastScreenState& BroadcastScreenState::of(QWidget* page)
{
    if (auto* found = page->findChild<BroadcastScreenState*>(QString::fromLatin1(kBroadcastScreenStateName), Qt::FindDirectChildrenOnly))
        return *found;
    return *new BroadcastScreenState(page);
}

void BroadcastScreenState::setDownloading(bool downloading)
{
    if (downloading_ == downloading)
        return;
    downloading_ = downloading;
    emit changed();
}

void BroadcastScreenState::toggleRecipient(const QString& key)
{
    if (selection_.toggle(key))
        emit changed();
}

void BroadcastScreenState::clearSelection()
{
    if (selection_.isEmpty())
        return;
    selection_.clear();
    emit changed();
}

std::optional<RecipientsSummary> BroadcastScreenState::summaryFor(const QString& listKey) const
{
    return listKey == summaryListKey_ ? summary_ : std::nullopt;
}

int BroadcastScreenState::beginSummaryRead(const QString& listKey)
{
    summaryListKey_ = listKey;
    summary_.reset();
    return ++summaryRead_;
}

void BroadcastScreenState::storeSummary(int read, const std::optional<RecipientsSummary>& summary)
{
    if (read == summaryRead_)
        summary_ = summary;
}
