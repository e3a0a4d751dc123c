#include "widgets/dashboard/briefing_view.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/elegant_row_skeleton.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "toolkit/frame_scheduler.h"
#include "utils/briefing_layout.h"
#include "view_models/home/dashboard_config_view_model.h"
#include "widgets/dashboard/briefing_view_parts.h"
#include "widgets/dashboard/briefing_window_panel.h"
#include "widgets/dashboard/goals_band.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kBriefingMaxWidth = 820;

void briefingGap(QVBoxLayout* column, int height)
{
    column->addSpacing(height);
}

} // namespace

DashboardBriefingView::DashboardBriefingView(DashboardBriefingViewParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("dashboardBriefingView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll_);

    auto* canvas = new QWidget;
    canvas->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(canvas);
    centre->setContentsMargins(24, 20, 24, 20);
    centre->setSpacing(0);
    column_ = new QWidget(canvas);
    column_->setObjectName(QStringLiteral("briefingColumn"));
    column_->setMaximumWidth(kBriefingMaxWidth);
    columnLayout_ = new QVBoxLayout(column_);
    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(0);
    columnLayout_->addStretch(1);
    // The column takes the width up to its cap; what is left goes evenly to either side.
    centre->addStretch(1);
    centre->addWidget(column_, 1000);
    centre->addStretch(1);
    scroll_->setWidget(canvas);
    render();
}

DashboardBriefingView::~DashboardBriefingView() = default;

DashboardConfigViewModel* DashboardBriefingView::config() const
{
    return params_.config ? params_.config : DashboardConfigViewModel::live();
}

void DashboardBriefingView::setParams(DashboardBriefingViewParams params)
{
    params_ = std::move(params);
    render();
}

void DashboardBriefingView::refresh()
{
    render();
}

void DashboardBriefingView::setExpanded(std::optional<QString> id)
{
    if (expandedId_ == id)
        return;
    expandedId_ = std::move(id);
    if (params_.onExpandedChanged)
        params_.onExpandedChanged(expandedId_);
}

void DashboardBriefingView::toggleExpanded(const QString& cardId)
{
    setExpanded(expandedId_ == cardId ? std::nullopt : std::optional<QString>(cardId));
    render();
}

void DashboardBriefingView::revealCard(const HomeWidget& card)
{
    const QPointer<QWidget> row = rows_.value(card.id);
    const bool onScreen = row && row->isVisibleTo(this);
    if (onScreen)
        setExpanded(card.id);
    const int goals = briefingGoalsIndex(params_.widgets);
    const bool isGoals = goals >= 0 && params_.widgets.at(goals).id == card.id;
    if (isGoals)
        goalsOpen_ = true;
    render();
    QPointer<DashboardBriefingView> self(this);
    const QString id = card.id;
    FrameScheduler::afterFrame(this, [self, id, onScreen, isGoals] {
        if (!self)
            return;
        QPointer<QWidget> target;
        if (onScreen)
            target = self->rows_.value(id);
        else if (isGoals)
            target = self->goalsBand_;
        if (target)
            self->scrollToTarget(target);
    });
}

void DashboardBriefingView::scrollToTarget(QPointer<QWidget> target)
{
    if (!target || !scroll_->widget())
        return;
    QScrollBar* bar = scroll_->verticalScrollBar();
    const int top = target->mapTo(scroll_->widget(), QPoint(0, 0)).y();
    const int wanted = std::clamp(top - int(scroll_->viewport()->height() * 0.08), bar->minimum(), bar->maximum());
    if (scrollAnimation_)
        scrollAnimation_->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(bar->value());
    animation->setEndValue(wanted);
    animation->setDuration(260);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant& value) { bar->setValue(value.toInt()); });
    scrollAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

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

BriefingWindowPanel* DashboardBriefingView::expandedPanel() const
{
    return panel_.data();
}

QWidget* DashboardBriefingView::buildBand(const QString& label, const QList<BriefingRailEntry>& entries)
{
    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("briefingRailBand"));
    auto* column = new QVBoxLayout(band);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* caption = new BriefingQuietLabel(label, band);
    caption->setContentsMargins(4, 0, 0, 12);
    column->addWidget(caption);
    for (int i = 0; i < entries.size(); ++i) {
        if (i > 0)
            briefingGap(column, 8);
        const BriefingRailEntry& entry = entries.at(i);
        const QString id = entry.widget.id;
        const bool expanded = expandedId_ && *expandedId_ == id;
        QPointer<DashboardBriefingView> self(this);
        auto* row = new BriefingRailRow(entry, expanded, [self, id] {
            if (self)
                self->toggleExpanded(id);
        }, band);
        if (expanded != (shownExpandedId_ && *shownExpandedId_ == id))
            row->animateTurnFrom(expanded ? 0 : 1);
        rows_.insert(id, row);
        column->addWidget(row);
        if (!expanded)
            continue;
        // The panel of the same card lives on across renders (its tab and loads); another card gets a new one.
        if (panel_ && panel_->card().id == id) {
            panel_->setCard(entry.widget);
        } else {
            if (panel_)
                panel_->deleteLater();
            panel_ = new BriefingWindowPanel(entry.widget, params_.tileBuilder);
        }
        auto* holder = new QWidget(band);
        auto* inset = new QVBoxLayout(holder);
        inset->setContentsMargins(20, 8, 0, 8);
        panel_->setParent(holder);
        inset->addWidget(panel_);
        panel_->show();
        column->addWidget(holder);
    }
    return band;
}

void DashboardBriefingView::render()
{
    // A row that held the keyboard focus hands it to its successor in the new body.
    std::optional<QString> focusedRow;
    bool focusedNeedLine = false;
    if (QWidget* focus = QApplication::focusWidget(); focus && body_ && body_->isAncestorOf(focus)) {
        if (auto* row = qobject_cast<BriefingRailRow*>(focus))
            focusedRow = row->entry().widget.id;
        else if (auto* line = qobject_cast<BriefingNeedLineRow*>(focus)) {
            focusedRow = line->line().card.id;
            focusedNeedLine = true;
        }
    }

    // Keep the open panel out of the old body while it is torn down.
    if (panel_) {
        panel_->hide();
        panel_->setParent(this);
    }
    // The old body may hold the control whose press led here: it goes once that press is over.
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);
        body_->deleteLater();
        body_ = nullptr;
    }
    rows_.clear();
    goalsBand_.clear();

    DashboardConfigViewModel* configuration = config();
    const BriefingLayout layout = buildBriefingLayout(params_.widgets, params_.wholeBusinessWidgets, configuration);

    body_ = new QWidget(column_);
    body_->setObjectName(QStringLiteral("briefingBody"));
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Right now.
    ElegantCardParams cardParams;
    cardParams.padding = QMargins();
    cardParams.toneColor = QColor(0xD9, 0x75, 0x48);
    cardParams.elevation = ElegantElevation::lifted;
    cardParams.radius = 12;
    auto* rightNowCard = new ElegantCard(cardParams, body_);
    QPointer<DashboardBriefingView> self(this);
    rightNowCard->setChild(new BriefingRightNowCard({
        .lines = layout.needLines,
        .expandedId = expandedId_,
        .narrowed = !layout.wholeBusinessEntries.isEmpty(),
        .loading = params_.loading,
        .onOpenRoute = params_.onOpenRoute,
        .onReveal = [self](const HomeWidget& card) {
            if (self)
                self->revealCard(card);
        },
    }));
    column->addWidget(rightNowCard);
    briefingGap(column, 40);

    // One band per area.
    bool expandedShown = false;
    for (const BriefingBand& band : layout.bands) {
        column->addWidget(buildBand(band.label, band.entries));
        briefingGap(column, 24);
        for (const BriefingRailEntry& entry : band.entries)
            expandedShown = expandedShown || (expandedId_ && entry.widget.id == *expandedId_);
    }

    if (params_.loading) {
        auto* first = new ElegantRowSkeleton(1, { 0.5 }, QMargins(), body_);
        first->setObjectName(QStringLiteral("briefingRowSkeleton"));
        column->addWidget(first);
        briefingGap(column, 8);
        auto* second = new ElegantRowSkeleton(1, { 0.35 }, QMargins(), body_);
        second->setObjectName(QStringLiteral("briefingRowSkeleton"));
        column->addWidget(second);
        briefingGap(column, 24);
    }

    if (layout.goalsWidget) {
        auto* goals = new GoalsBand({
            .card = *layout.goalsWidget,
            .onOpenRoute = params_.onOpenRoute,
            .open = goalsOpen_,
            .onToggle = [self] {
                if (self)
                    self->setGoalsOpen(!self->goalsOpen_);
            },
            .tileBuilder = params_.tileBuilder,
            .scope = this,
        }, body_);
        goalsBand_ = goals;
        column->addWidget(goals);
    }

    if (!layout.wholeBusinessEntries.isEmpty()) {
        column->addWidget(new BriefingWholeBusinessToggle(int(layout.wholeBusinessEntries.size()), wholeBusinessOpen_,
                                                          [self] {
                                                              if (self)
                                                                  self->setWholeBusinessOpen(!self->wholeBusinessOpen_);
                                                          },
                                                          body_));
        if (wholeBusinessOpen_) {
            briefingGap(column, 12);
            column->addWidget(buildBand(QStringLiteral("Whole business"), layout.wholeBusinessEntries));
        }
        for (const BriefingRailEntry& entry : layout.wholeBusinessEntries)
            expandedShown = expandedShown || (wholeBusinessOpen_ && expandedId_ && entry.widget.id == *expandedId_);
    }

    // A panel whose card is no longer on screen goes with its loads.
    if (panel_ && (!expandedShown || !expandedId_ || panel_->card().id != *expandedId_)) {
        panel_->deleteLater();
        panel_ = nullptr;
    }

    columnLayout_->insertWidget(0, body_);
    shownExpandedId_ = expandedShown ? expandedId_ : std::nullopt;

    if (focusedRow) {
        QWidget* successor = nullptr;
        if (focusedNeedLine) {
            for (BriefingNeedLineRow* line : body_->findChildren<BriefingNeedLineRow*>()) {
                if (line->line().card.id == *focusedRow)
                    successor = line;
            }
        } else {
            successor = rows_.value(*focusedRow);
        }
        if (successor)
            successor->setFocus(Qt::TabFocusReason);
    }
}
