#include "widgets/dashboard/briefing_view.h"

#include <QScrollArea>
#include <QVBoxLayout>

DashboardBriefingView::DashboardBriefingView(DashboardBriefingViewParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll_);
    render();
}

DashboardBriefingView::~DashboardBriefingView() = default;

void DashboardBriefingView::setParams(DashboardBriefingViewParams params)
{
    params_ = std::move(params);
    render();
}

void DashboardBriefingView::refresh()
{
    render();
}

void DashboardBriefingView::toggleExpanded(const QString& cardId)
{
    expandedId_ = expandedId_ == cardId ? std::nullopt : std::optional<QString>(cardId);
    render();
}

void DashboardBriefingView::revealCard(const HomeWidget&) { }

void DashboardBriefingView::setWholeBusinessOpen(bool open)
{
    wholeBusinessOpen_ = open;
    render();
}

void DashboardBriefingView::setGoalsOpen(bool open)
{
    goalsOpen_ = open;
    render();
}

QWidget* DashboardBriefingView::rowFor(const QString& cardId) const
{
    return rows_.value(cardId).data();
}

QWidget* DashboardBriefingView::goalsBand() const
{
    return goalsBand_.data();
}

void DashboardBriefingView::render() { }

void DashboardBriefingView::scrollToTarget(QPointer<QWidget>) { }
