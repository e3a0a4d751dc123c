#include "widgets/home_v2/feed_placement_sheet.h"

FeedPlacementSheet::FeedPlacementSheet(QString feedId, QString title, QWidget* parent)
    : QWidget(parent), feedId_(std::move(feedId)), title_(std::move(title))
{
}

FeedPlacementSheet::~FeedPlacementSheet() = default;

QCoro::Task<> FeedPlacementSheet::answer(QString)
{
    co_return;
}

QCoro::Task<> FeedPlacementSheet::load()
{
    co_return;
}

void FeedPlacementSheet::rebuild() { }

QCoro::Task<bool> showFeedPlacementSheet(QWidget*, QString, QString)
{
    co_return false;
}
