#include "widgets/home_v2/tile_rich_body.h"

#include "models/home/widget_preview.h"
#include "models/social/daily_social_check.h"
#include "services/dashboard/dashboard_service.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/clock.h"
#include "widgets/home_v2/action_queue_card.h"
#include "widgets/home_v2/card_actions.h"
#include "widgets/home_v2/daily_social_check_views.h"
#include "widgets/home_v2/memory_review_section.h"
#include "widgets/home_v2/preview_item_row.h"
#include "widgets/home_v2/stage_breakdown.h"
#include "widgets/home_v2/suggested_actions_lane.h"
#include "widgets/home_v2/tile_accordion.h"
#include "widgets/home_v2/tile_audio_playbar.h"
#include "widgets/home_v2/tile_footer.h"
#include "widgets/home_v2/tile_header.h"
#include "widgets/home_v2/tile_lanes.h"
#include "widgets/home_v2/tile_rows.h"
#include "widgets/home_v2/tracking_health_section.h"
#include "widgets/home_v2/widget_visual_view.h"

#include <QBoxLayout>
#include <QVBoxLayout>

namespace {

QCoro::Task<bool> dismissTileSuggestion(QString dismissId, QString shapeId)
{
    DashboardService service;
    const bool taken = co_await service.dismissSuggestion(std::move(dismissId), std::move(shapeId));
    co_return taken;
}

QVBoxLayout* plainColumn(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// A view with fixed padding around it.
QWidget* padded(QWidget* child, const QMargins& margins)
{
    auto* holder = new QWidget;
    auto* layout = plainColumn(holder);
    layout->setContentsMargins(margins);
    layout->addWidget(child);
    return holder;
}

} // namespace

TileRichBody::TileRichBody(TileBodyInputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
{
    column_ = new QWidget;
    columnLayout_ = plainColumn(column_);
    scope_ = new DeckEditorial(inputs_.tile.deck, column_);
    const TileFrameLook look = inputs_.tile.bare ? TileFrameLook::none
        : inputs_.tile.deck                      ? TileFrameLook::deck
                                                 : TileFrameLook::clean;
    // The clean card keeps its last row clear of the rounded corners.
    if (look == TileFrameLook::clean)
        columnLayout_->setContentsMargins(0, 0, 0, 8);
    frame_ = new TileCardFrame(look, scope_, this);
    plainColumn(this)->addWidget(frame_);
    rebuild();
}

TileRichBody::~TileRichBody() = default;

void TileRichBody::setInputs(TileBodyInputs inputs)
{
    inputs_ = std::move(inputs);
    scope_->setDeck(inputs_.tile.deck);
    rebuild();
}

void TileRichBody::setAudio(const WidgetTileParams& tile)
{
    const std::optional<WidgetTileAudioState> before = inputs_.tile.audio;
    inputs_.tile = tile;
    const std::optional<WidgetTileAudioState>& now = inputs_.tile.audio;
    const bool marksSame = before && now && before->playingItemId == now->playingItemId
        && before->loading == now->loading && before->playing == now->playing;
    if (!marksSame) {
        rebuild();
        return;
    }
    // Only the position or the length moved: the two strips show it, nothing else does.
    const QColor accentText = AppTheme::accentText(this, inputs_.tile.widget.color);
    const auto replace = [](QWidget* old, QWidget* fresh) {
        auto* layout = qobject_cast<QBoxLayout*>(old->parentWidget() ? old->parentWidget()->layout() : nullptr);
        const int index = layout ? layout->indexOf(old) : -1;
        if (index < 0) {
            delete fresh;
            return false;
        }
        layout->insertWidget(index, fresh);
        delete old;
        return true;
    };
    if (playbar_) {
        if (const auto playbar = HomeWidgetPreview::playbar(inputs_.tile.widget)) {
            auto* fresh = new TilePlaybarStrip(*playbar, accentText, *now, inputs_.tile.onOpenRoute);
            if (replace(playbar_, fresh))
                playbar_ = fresh;
        }
    }
    // A strip whose slider is being dragged stays; the next report after the drag redraws it.
    if (progress_ && progressItem_ && QWidget::mouseGrabber() != static_cast<QWidget*>(progress_->slider())) {
        auto* fresh = new TileAudioProgressStrip(*progressItem_, *now, accentText);
        if (replace(progress_, fresh))
            progress_ = fresh;
    }
}

QWidget* TileRichBody::reuse(const QString& key)
{
    QPointer<QWidget> view = keyed_.value(key);
    if (!view)
        return nullptr;
    view->setParent(nullptr);
    return view;
}

void TileRichBody::keep(const QString& key, QWidget* view)
{
    used_.insert(key, view);
}

QWidget* TileRichBody::rowFor(const HomeWidgetPreviewItem& item, bool dividerAbove)
{
    PreviewItemRowParams row;
    row.item = item;
    row.accent = AppTheme::accentAdapted(this, inputs_.tile.widget.color);
    if (inputs_.tile.onItemTap)
        row.onTap = [onItemTap = inputs_.tile.onItemTap, item] { onItemTap(item); };
    row.dividerAbove = dividerAbove;
    row.decisionCount = item.decisionCount;
    row.audio = inputs_.tile.audio;
    row.editorial = true;
    row.deck = inputs_.tile.deck;
    // A row of the same item keeps its opened details across new data.
    const QString key = QStringLiteral("row:") + item.id;
    if (auto* kept = qobject_cast<PreviewItemRow*>(reuse(key))) {
        kept->setParams(row);
        keep(key, kept);
        return kept;
    }
    auto* view = new PreviewItemRow(row);
    view->setObjectName(key);
    keep(key, view);
    return view;
}

QWidget* TileRichBody::buildData(const WidgetTileRows& rows, const TileNextPlan&)
{
    const WidgetTileParams& tile = inputs_.tile;
    const HomeWidget& widget = tile.widget;
    const QColor accentText = AppTheme::accentText(this, widget.color);
    auto* body = new QWidget;
    QVBoxLayout* layout = plainColumn(body);
    const auto add = [this, layout](const QString& piece, QWidget* view) {
        dataPieces_.append(piece);
        layout->addWidget(view);
    };

    const std::optional<HomeWidgetPreviewVisual> visual
        = inputs_.choice.showVisual ? HomeWidgetPreview::previewVisual(widget) : std::nullopt;
    const std::optional<HomeWidgetPlaybar> playbar = HomeWidgetPreview::playbar(widget);
    const QList<HomeWidgetPreviewItem> memory = HomeWidgetPreview::pendingMemoryCaptures(widget);
    const QList<HomeWidgetPreviewItem> tracking = HomeWidgetPreview::trackingHealth(widget);
    const std::optional<WidgetEmptyReason> reason = HomeWidgetPreview::emptyReason(widget);

    allZero_ = tile.deck && !reason && rows.shown.isEmpty() && !playbar && memory.isEmpty() && tracking.isEmpty()
        && visual && visual->kind == WidgetVisualKind::statGrid && widgetStatsAllZero(visual->stats);

    // 1. The digest's playbar.
    playbar_ = nullptr;
    progress_ = nullptr;
    if (playbar && tile.audio) {
        playbar_ = new TilePlaybarStrip(*playbar, accentText, *tile.audio, tile.onOpenRoute);
        add(QStringLiteral("playbar"), playbar_);
    }
    // 2. The visual, or the empty view of an all-zero grid.
    if (allZero_) {
        add(QStringLiteral("emptyData"), new TileEmptyDataView(widget));
    } else if (visual) {
        if (QWidget* view = buildWidgetVisual(*visual, tile.deck, accentText))
            add(QStringLiteral("visual"), view);
    }
    // 3. The stage breakdown, unless a bar chart already shows the stages.
    const QList<HomeWidgetStageBreakdownEntry> stages = HomeWidgetPreview::stageBreakdown(widget);
    if (!stages.isEmpty() && !(visual && visual->kind == WidgetVisualKind::bars))
        add(QStringLiteral("stages"), padded(new StageBreakdownSection(stages, true), QMargins(16, 4, 16, 12)));
    // 4. The progress of the row that plays.
    if (tile.audio && tile.audio->playingItemId) {
        for (const HomeWidgetPreviewItem& item : rows.shown) {
            if (item.id == *tile.audio->playingItemId) {
                progress_ = new TileAudioProgressStrip(item, *tile.audio, accentText);
                progressItem_ = item;
                add(QStringLiteral("progress"), progress_);
                break;
            }
        }
    }
    // 5, 6. Memory review and tracking health.
    HomeSectionParams sectionParams;
    sectionParams.accent = accentText;
    sectionParams.audio = tile.audio;
    sectionParams.onRefresh = tile.onRefresh;
    sectionParams.editorial = true;
    // The sections keep the rows dealt with here hidden across new data.
    if (!memory.isEmpty()) {
        auto* kept = qobject_cast<MemoryReviewSection*>(reuse(QStringLiteral("memory")));
        if (kept) {
            kept->setItems(memory);
        } else {
            HomeSectionParams params = sectionParams;
            params.items = memory;
            kept = new MemoryReviewSection(params);
        }
        keep(QStringLiteral("memory"), kept);
        add(QStringLiteral("memory"), kept);
    }
    if (!tracking.isEmpty()) {
        auto* kept = qobject_cast<TrackingHealthSection*>(reuse(QStringLiteral("tracking")));
        if (kept) {
            kept->setItems(tracking);
        } else {
            HomeSectionParams params = sectionParams;
            params.items = tracking;
            kept = new TrackingHealthSection(params);
        }
        keep(QStringLiteral("tracking"), kept);
        add(QStringLiteral("tracking"), kept);
    }
    // 7. Why the card is empty.
    if (rows.shown.isEmpty() && reason)
        add(QStringLiteral("emptyReason"), new TileEmptyReasonRow(*reason, tile.onOpenRoute));
    // 8. The rows, grouped into runs of one section label.
    if (!rows.shown.isEmpty()) {
        auto* rowsView = new QWidget;
        QVBoxLayout* rowsLayout = plainColumn(rowsView);
        QList<std::optional<QString>> labels;
        for (const HomeWidgetPreviewItem& item : rows.shown)
            labels.append(previewSectionOf(item));
        for (const TileSectionRunSlice& run : tileSectionRuns(labels)) {
            const QList<HomeWidgetPreviewItem> items = rows.shown.mid(run.first, run.count);
            if (!run.label) {
                for (int i = 0; i < items.size(); ++i) {
                    const bool divider = i > 0 && widgetTileDividerBetween(items[i - 1], items[i]);
                    rowsLayout->addWidget(rowFor(items[i], divider));
                }
                continue;
            }
            auto* section = new TileSectionRun(
                *run.label, int(items.size()), [this, items](int index) { return rowFor(items.at(index), false); }, true);
            section->setObjectName(QStringLiteral("section:") + *run.label + QStringLiteral(":") + items.first().id);
            rowsLayout->addWidget(section);
        }
        add(QStringLiteral("rows"), rowsView);
    }
    // 9. What the card left out.
    if (rows.hidden > 0) {
        std::function<void()> onFooter;
        const std::optional<QString> route = HomeWidgetPreview::previewRemainderRoute(widget);
        if (route && tile.onOpenRoute)
            onFooter = [onOpenRoute = tile.onOpenRoute, route = *route] { onOpenRoute(route); };
        else
            onFooter = tile.onTap;
        footer_ = new TileRichFooter(rows.hidden, accentText, onFooter);
        add(QStringLiteral("footer"), footer_);
    }
    // 10. The zone note.
    if (const auto note = HomeWidgetPreview::zoneNote(widget); note && (!rows.shown.isEmpty() || visual)) {
        auto* label = new ThemedLabel(
            *note, [](const QWidget*) { return AppTheme::plainText(12, 400, 1.4); },
            [](const QWidget* context) { return AppTheme::txtTertiary(context); });
        label->setWordWrap(true);
        add(QStringLiteral("zoneNote"), padded(label, QMargins(16, 4, 16, 12)));
    }
    if (dataPieces_.isEmpty()) {
        delete body;
        return nullptr;
    }
    return body;
}

QWidget* TileRichBody::buildNext(const TileNextPlan& plan)
{
    const WidgetTileParams& tile = inputs_.tile;
    const HomeWidget& widget = tile.widget;
    if (!plan.columnExists())
        return nullptr;
    auto* body = new QWidget;
    QVBoxLayout* layout = plainColumn(body);
    const auto cardActions = [&]() {
        CardActionsParams params;
        params.actions = plan.cardActions;
        params.primaryAllowed = !plan.decisionsPresent;
        params.onRefresh = tile.onRefresh;
        params.onOpenRoute = tile.onOpenRoute;
        return new CardActions(params);
    };
    const auto lane = [&](const QString& key, const SuggestedActionsLaneSource& source) -> QWidget* {
        SuggestedActionsLaneParams params = suggestedActionsLaneParams(source);
        params.dismiss = dismissTileSuggestion;
        if (auto* kept = qobject_cast<SuggestedActionsLane*>(reuse(key))) {
            kept->setParams(params);
            keep(key, kept);
            return kept;
        }
        auto* view = new SuggestedActionsLane(params);
        keep(key, view);
        return view;
    };
    for (const TileNextPiece piece : plan.pieces()) {
        switch (piece) {
        case TileNextPiece::unhandled:
            nextPieces_.append(QStringLiteral("unhandled"));
            layout->addWidget(new TileUnhandledRow(*plan.unhandled, tile.onOpenRoute));
            break;
        case TileNextPiece::covered:
            nextPieces_.append(QStringLiteral("covered"));
            layout->addWidget(new TileCoveredRow(*plan.covered, tile.onOpenRoute));
            break;
        case TileNextPiece::leadingCardActions:
            nextPieces_.append(QStringLiteral("leadingCardActions"));
            layout->addWidget(cardActions());
            break;
        case TileNextPiece::decisionLane: {
            nextPieces_.append(QStringLiteral("decisionLane"));
            SuggestedActionsLaneSource source;
            source.card = &widget;
            const bool onlyDecisions = plan.groupsLane.isEmpty() && plan.laneView.isEmpty();
            source.decisions = onlyDecisions ? &plan.decisionsLane : &DecisionsLane::empty();
            source.ready = plan.laneView;
            source.groups = plan.groupsLane;
            if (!plan.queuePresent)
                source.suggestions = plan.suggestions;
            source.onOpenRoute = tile.onOpenRoute;
            source.onRefresh = tile.onRefresh;
            source.primary = plan.suggestionsLead;
            source.deck = tile.deck;
            layout->addWidget(lane(QStringLiteral("decisions-") + widget.id, source));
            break;
        }
        case TileNextPiece::queue: {
            nextPieces_.append(QStringLiteral("queue"));
            const QString key = QStringLiteral("action-queue-") + widget.id + QStringLiteral("-")
                + QString::number(plan.queue->items.size());
            if (auto* kept = qobject_cast<ActionQueueCard*>(reuse(key))) {
                kept->setQueue(*plan.queue);
                keep(key, kept);
                layout->addWidget(kept);
                break;
            }
            ActionQueueCardParams params;
            params.queue = *plan.queue;
            params.accent = AppTheme::accentText(this, widget.color);
            params.onQueueChanged = tile.onRefresh;
            if (tile.deck)
                params.maxItems = 3;
            params.showMore = true;
            params.onOpenRoute = tile.onOpenRoute;
            auto* view = new ActionQueueCard(params);
            keep(key, view);
            layout->addWidget(view);
            break;
        }
        case TileNextPiece::cardActions:
            nextPieces_.append(QStringLiteral("cardActions"));
            layout->addWidget(cardActions());
            break;
        case TileNextPiece::suggestions: {
            nextPieces_.append(QStringLiteral("suggestions"));
            SuggestedActionsLaneSource source;
            source.card = &widget;
            source.decisions = &DecisionsLane::empty();
            source.suggestions = plan.suggestions;
            source.onOpenRoute = tile.onOpenRoute;
            source.onRefresh = tile.onRefresh;
            source.primary = plan.suggestionsLead;
            source.deck = tile.deck;
            layout->addWidget(lane(QStringLiteral("suggestions-") + widget.id + QStringLiteral("-")
                                       + QString::number(plan.suggestions.size()),
                                   source));
            break;
        }
        }
    }
    return body;
}

void TileRichBody::rebuild()
{
    const WidgetTileParams& tile = inputs_.tile;
    const HomeWidget& widget = tile.widget;
    titles_.clear();
    teasers_.clear();
    shownIds_.clear();
    dataPieces_.clear();
    nextPieces_.clear();
    footer_ = nullptr;
    used_.clear();

    const WidgetTileRows rows = widgetTileRows(widget, inputs_.choice.maxRows);
    for (const HomeWidgetPreviewItem& item : rows.shown)
        shownIds_.append(item.id);
    const TileNextPlan plan = TileNextPlan::of(widget);

    TileAccordionParams accordion;
    if (QWidget* data = buildData(rows, plan)) {
        const std::optional<HomeWidgetPreviewVisual> visual
            = inputs_.choice.showVisual ? HomeWidgetPreview::previewVisual(widget) : std::nullopt;
        const int count = int(rows.shown.size() + HomeWidgetPreview::pendingMemoryCaptures(widget).size()
                              + HomeWidgetPreview::trackingHealth(widget).size());
        const std::optional<QString> teaser
            = widgetTileDataTeaser(allZero_, HomeWidgetPreview::emptyLine(widget, Clock::system().now()), count,
                                   visual ? visual->stats : QList<HomeWidgetStat> {});
        accordion.sections.append(TileSection { kDataTitle, data, teaser, {}, false });
    }
    if (const std::optional<DailySocialCheck> check = HomeWidgetPreview::yesterday(widget)) {
        const bool deck = tile.deck;
        const auto meta = [check = *check, deck]() -> QWidget* { return new DailyCheckMeta(check, deck); };
        if (check->allQuiet) {
            accordion.sections.append(TileSection { check->label, new QWidget, check->quietLine(), meta, true });
        } else if (check->landed > 0) {
            DailyCheckBodyParams params;
            params.check = *check;
            params.deck = deck;
            if (tile.onTap)
                params.onOpen = tile.onTap;
            else if (tile.onOpenRoute)
                params.onOpen = [onOpenRoute = tile.onOpenRoute] { onOpenRoute(QStringLiteral("/analytics")); };
            if (tile.onOpenRoute)
                params.onApprovals = [onOpenRoute = tile.onOpenRoute] { onOpenRoute(QStringLiteral("/approvals")); };
            const QString teaser = QString::number(check->waitingCount) + QStringLiteral(" waiting for your reply \u00B7 ")
                + check->checkedLine();
            accordion.sections.append(TileSection { check->label, new DailyCheckBody(params), teaser, meta, false });
        } else {
            accordion.sections.append(TileSection { check->label, new DailyCheckNotIn(*check), check->notInLine(), {}, false });
        }
    }
    if (QWidget* next = buildNext(plan))
        accordion.sections.append(TileSection { kNextTitle, next, tileNextTeaser(widget, plan, tile.deck), {}, false });
    for (const TileSection& section : std::as_const(accordion.sections)) {
        titles_.append(section.title);
        teasers_.insert(section.title, section.summary);
    }

    if (const auto analysis = HomeWidgetPreview::analysis(widget); analysis && analysis->hasContent())
        accordion.analysis = tileAnalysisOf(*analysis);
    accordion.docked = tile.deck && !tile.bare;
    if (const auto tagline = HomeWidgetPreview::tagline(widget))
        accordion.tagline = std::make_pair(tagline->gerund, tagline->line);
    accordion.exclusive = tile.deck;
    accordion.fill = tile.deck || tile.fillHeight;
    accordion.bare = tile.bare;
    accordion.editorial = true;

    // The header is built afresh; the accordion keeps its open sections.
    if (header_) {
        // A press on the old header may be what asked for new data: it goes once that event is over.
        columnLayout_->removeWidget(header_);
        header_->hide();
        header_->deleteLater();
        header_ = nullptr;
    }
    if (!tile.bare) {
        header_ = new TileRichHeader({ widget, tile.onTap, inputs_.controls() });
        columnLayout_->insertWidget(0, header_);
    }
    if (accordion_) {
        accordion_->setParams(accordion);
    } else {
        accordion_ = new TileAccordionGroup(accordion);
        columnLayout_->addWidget(accordion_, accordion.fill ? 1 : 0);
    }
    columnLayout_->setStretchFactor(accordion_, accordion.fill ? 1 : 0);
    setSizePolicy(QSizePolicy::Expanding, accordion.fill ? QSizePolicy::Expanding : QSizePolicy::Preferred);

    // Views that were kept but not used this time go with their old place.
    for (auto it = keyed_.begin(); it != keyed_.end(); ++it) {
        if (it.value() && !used_.contains(it.key()) && !it.value()->parent())
            it.value()->deleteLater();
    }
    keyed_ = used_;
}
