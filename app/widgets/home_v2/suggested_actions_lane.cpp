#include "widgets/home_v2/suggested_actions_lane.h"
#include "widgets/home_v2/suggested_actions_lane_model.h"

#include "models/home/widget_preview.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "utils/calendar_wording.h"
#include "utils/decisions_lane.h"
#include "view_models/shell/team_context_view_model.h"
#include "widgets/home_v2/decision_group_row.h"
#include "widgets/home_v2/decision_row.h"
#include "widgets/home_v2/preview_item_row.h"
#include "widgets/home_v2/tile_section_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr char16_t kLaneSuggestionGlyph = 0xE412;
constexpr char16_t kLaneLinkGlyph = 0xE049;

bool laneCanDismiss(const SuggestedAction& action)
{
    return action.dismissId && action.shapeId;
}

// The lane's top hairline over the card's background.
class LaneFrame : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor line = AppTheme::inkDivider(this);
        p.fillRect(QRectF(0, 0, width(), 0.5), line);
    }
};

// A square glyph of `size`, in the colour read from the theme where it is painted.
class LaneGlyph : public QWidget {
public:
    LaneGlyph(QChar glyph, int size, std::function<QColor(const QWidget*)> color)
        : glyph_(glyph)
        , size_(size)
        , color_(std::move(color))
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(p, QRectF(rect()), glyph_, size_, color_(this));
    }

private:
    QChar glyph_;
    int size_;
    std::function<QColor(const QWidget*)> color_;
};

// The mention of a decision's row: its title, opening the row's route when it has one.
std::optional<DecisionMention> laneMentionOf(const HomeWidget& card, const std::optional<std::pair<QString, QString>>& about,
                                             const std::function<void(const QString&)>& onOpenRoute)
{
    if (!about)
        return std::nullopt;
    const std::optional<HomeWidgetPreviewItem> row = rowOn(card, *about);
    if (!row || row->title.trimmed().isEmpty())
        return std::nullopt;
    DecisionMention mention;
    mention.name = row->title.trimmed();
    if (onOpenRoute && row->route && !row->route->isEmpty()) {
        const QString route = *row->route;
        mention.onTap = [onOpenRoute, route] { onOpenRoute(route); };
    }
    return mention;
}

} // namespace

bool laneNarrowedByTeam()
{
    const TeamContextViewModel* team = TeamContextViewModel::live();
    return team && team->currentTeam() && team->wholeBusinessAccess() == false;
}

SuggestedActionsLaneParams suggestedActionsLaneParams(const SuggestedActionsLaneSource& source)
{
    SuggestedActionsLaneParams params;
    if (!source.card)
        return params;
    // The factories run while the lane builds, so they hold copies of what they read.
    const HomeWidget card = *source.card;
    const DecisionsLane lane = source.decisions ? *source.decisions : DecisionsLane::empty();
    const auto onOpen = source.onOpenRoute;
    const auto onDone = source.onRefresh;
    const bool deck = source.deck;
    const QList<DecisionRef> cardDecisions = HomeWidgetPreview::decisions(card);

    const auto decisionRow = [card, onOpen, onDone, deck](const DecisionRef& decision, bool lead, bool large) -> QWidget* {
        DecisionRowParams row;
        row.decision = decision;
        row.subline = decisionSubline(decision, card);
        row.lead = lead;
        row.large = large;
        row.mention = laneMentionOf(card, decision.about, onOpen);
        row.onOpen = onOpen;
        row.onDone = onDone;
        row.deck = deck;
        auto* view = new DecisionRow(row);
        view->setObjectName(QStringLiteral("decision:") + decision.pendingActionId);
        return view;
    };
    const auto groupRow = [card, onOpen, deck](const DecisionGroupRef& group, bool stacked, const QString& prefix) -> QWidget* {
        DecisionGroupRowParams row;
        row.group = group;
        row.subline = groupSubline(group, card);
        row.mention = laneMentionOf(card, group.about, onOpen);
        row.iconKey = group.iconKey;
        row.onOpen = onOpen;
        row.stacked = stacked;
        row.editorial = deck;
        auto* view = new DecisionGroupRow(row);
        view->setObjectName(prefix + group.key);
        return view;
    };

    const LaneView ready = source.ready;
    params.readyShown = int(ready.shown.size());
    params.readyFolded = int(ready.folded.size());
    params.readyRemainder = ready.remainder;
    params.readyRow = [ready, groupRow](int index, bool folded) {
        return groupRow(folded ? ready.folded.at(index) : ready.shown.at(index), true, QStringLiteral("ready:"));
    };

    const GroupsLane groups = source.groups;
    params.groupCount = int(groups.groups.size());
    params.groupsRemainder = groups.remainder;
    params.groupRow = [groups, cardDecisions, decisionRow, groupRow](int index) {
        const DecisionGroupRef& group = groups.groups.at(index);
        // A group of one decision the card carries is drawn as that decision.
        if (group.count == 1 && !group.itemIds.isEmpty()) {
            for (const DecisionRef& decision : cardDecisions) {
                if (decision.pendingActionId == group.itemIds.first())
                    return decisionRow(decision, index == 0, true);
            }
        }
        return groupRow(group, false, QStringLiteral("group:"));
    };

    if (lane.first) {
        const DecisionRef first = *lane.first;
        params.hasLeadDecision = true;
        params.leadDecisionRow = [first, decisionRow] { return decisionRow(first, true, false); };
    }
    const QList<DecisionRef> next = lane.next;
    for (const DecisionRef& decision : next)
        params.furtherDecisionIds.append(decision.pendingActionId);
    params.furtherDecisionRow = [next, decisionRow](int index) { return decisionRow(next.at(index), false, false); };
    params.decisionsFoldLine = [lane, card] {
        return lane.foldLine([&card](const DecisionAbout& about) { return rowTitleOn(card, about); });
    };
    params.decisionsRest = lane.rest;
    params.decisionsTotal = HomeWidgetPreview::decisionsTotal(card);
    params.decisionsRoute = HomeWidgetPreview::decisionsRoute(card);

    params.suggestions = source.suggestions;
    params.forParty = HomeWidgetPreview::suggestedActionsFor(card);
    params.forCount = HomeWidgetPreview::suggestedActionsForCount(card);
    params.primary = source.primary;
    params.onOpenRoute = onOpen;
    params.onRefresh = onDone;
    params.narrowed = laneNarrowedByTeam;
    return params;
}

SuggestedActionsLane::SuggestedActionsLane(SuggestedActionsLaneParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , expanded_(new DecisionExpansionValue(std::nullopt, this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // A change of team or of its access answer can take the "Not now" buttons away or give them back.
    if (TeamContextViewModel* team = TeamContextViewModel::live())
        connect(team, &ChangeNotifier::changed, this, [this] { rebuild(); });
    rebuild();
}

SuggestedActionsLane::~SuggestedActionsLane() = default;

void SuggestedActionsLane::setParams(SuggestedActionsLaneParams params)
{
    params_ = std::move(params);
    rebuild();
}

QList<SuggestedAction> SuggestedActionsLane::shownSuggestions() const
{
    return laneShownSuggestions(params_.suggestions, dismissed_);
}

bool SuggestedActionsLane::leadIsSuggestion() const
{
    return !params_.hasLeadDecision && params_.groupCount == 0 && params_.readyShown == 0;
}

QList<SuggestedAction> SuggestedActionsLane::chips() const
{
    QList<SuggestedAction> shown = shownSuggestions();
    if (leadIsSuggestion()) {
        if (shown.size() < 2)
            return {};
        shown.removeFirst();
    }
    return shown;
}

std::optional<QString> SuggestedActionsLane::foldLine() const
{
    const int further = int(params_.furtherDecisionIds.size());
    const int chipCount = int(chips().size());
    if (further > 0 && chipCount == 0)
        return params_.decisionsFoldLine ? params_.decisionsFoldLine() : QString::number(further) + QStringLiteral(" more");
    if (further > 0)
        return QString::number(further + chipCount) + QStringLiteral(" more");
    if (chipCount > 0)
        return suggestionsFoldLine(chipCount, params_.forParty, params_.forCount);
    return std::nullopt;
}

void SuggestedActionsLane::toggleMainFold()
{
    mainOpen_ = !mainOpen_;
    // A further decision that folds away does not stay expanded behind the fold.
    if (!mainOpen_ && expanded_->value() && params_.furtherDecisionIds.contains(*expanded_->value()))
        expanded_->setValue(std::nullopt);
    rebuild();
}

void SuggestedActionsLane::toggleReadyFold()
{
    readyOpen_ = !readyOpen_;
    rebuild();
}

QCoro::Task<> SuggestedActionsLane::dismissSuggestion(SuggestedAction action)
{
    if (!laneCanDismiss(action) || dismissed_.contains(*action.dismissId))
        co_return;
    const QString id = *action.dismissId;
    dismissed_.insert(id);
    rebuild();
    QPointer<SuggestedActionsLane> self(this);
    bool taken = false;
    if (params_.dismiss) {
        try {
            taken = co_await params_.dismiss(id, *action.shapeId);
        } catch (const std::exception& error) {
            qCWarning(lcUi) << "[SuggestedActions] dismissal failed:" << error.what();
            taken = false;
        }
    }
    if (!taken && self) {
        dismissed_.remove(id);
        rebuild();
    }
}

QStringList SuggestedActionsLane::linkTexts() const
{
    QStringList texts;
    for (const QWidget* link : links_)
        texts.append(link->accessibleName());
    return texts;
}

QWidget* SuggestedActionsLane::linkFor(const QString& text) const
{
    for (QWidget* link : links_) {
        if (link->accessibleName() == text)
            return link;
    }
    return nullptr;
}

QWidget* SuggestedActionsLane::makeLink(const QString& text)
{
    std::function<void()> open;
    if (params_.onOpenRoute && params_.decisionsRoute) {
        const auto onOpen = params_.onOpenRoute;
        const QString route = *params_.decisionsRoute;
        open = [onOpen, route] { onOpen(route); };
    }
    auto* button = new TextActionButton({ .onPressed = open, .padding = QMargins(16, 8, 16, 8) });
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new ThemedLabel(text, [](const QWidget*) { return AppTheme::plainText(12, 500, 1.3); },
        [](const QWidget* context) { return AppTheme::actionTextClr(context); }));
    layout->addWidget(new LaneGlyph(QChar(kLaneLinkGlyph), 12, [](const QWidget* c) { return AppTheme::actionTextClr(c); }));
    button->setChild(row);
    button->setAccessibleName(text);
    for (QLabel* label : row->findChildren<QLabel*>())
        label->setForegroundRole(QPalette::WindowText);
    links_.append(button);
    auto* line = new QWidget;
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->addWidget(button);
    lineLayout->addStretch(1);
    return line;
}

QWidget* SuggestedActionsLane::makeChip(const SuggestedAction& action)
{
    ElegantRowActionParams chip;
    chip.label = action.title;
    chip.tooltip = action.description.value_or(QString());
    if (action.icon)
        chip.icon = AppIcons::forActionIconKey(*action.icon).unicode();
    if (params_.onOpenRoute && !action.route.isEmpty()) {
        const auto onOpen = params_.onOpenRoute;
        const QString route = action.route;
        chip.onPressed = [onOpen, route] { onOpen(route); };
    }
    auto* view = ElegantRowAction::quiet(chip);
    if (action.icon)
        view->setParams([&] {
            ElegantRowActionParams withColor = view->params();
            withColor.iconColor = AppTheme::actionTextClr(view);
            return withColor;
        }());
    view->setMaximumWidth(240);
    chipViews_.append(view);
    return view;
}

QWidget* SuggestedActionsLane::makeSuggestionTile(const SuggestedAction& action)
{
    auto* tile = new QWidget;
    tile->setObjectName(QStringLiteral("suggestion:") + action.dismissId.value_or(action.title));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(10);
    row->addWidget(new LaneGlyph(QChar(kLaneSuggestionGlyph), 14, [](const QWidget* c) { return AppTheme::txtSecondary(c); }),
                   0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(previewText(action.title, AppTheme::plainText(12, 600, 1.35), [](const QWidget* c) { return AppTheme::txtPrimary(c); }, 2));
    if (action.description && !action.description->isEmpty())
        texts->addWidget(previewText(*action.description, AppTheme::plainText(12, 400, 1.35),
            [](const QWidget* c) { return AppTheme::txtTertiary(c); }, 2));
    row->addLayout(texts, 1);

    std::function<void()> open;
    if (params_.onOpenRoute) {
        const auto onOpen = params_.onOpenRoute;
        const QString route = action.route;
        open = [onOpen, route] { onOpen(route); };
    }
    if (params_.primary) {
        leadAction_ = new LaneActionButton(action.actionLabel, open);
    } else {
        ElegantRowActionParams quiet;
        quiet.label = action.actionLabel;
        quiet.onPressed = open;
        leadAction_ = ElegantRowAction::quiet(quiet);
    }
    row->addWidget(leadAction_, 0, Qt::AlignVCenter);
    const bool narrowed = params_.narrowed && params_.narrowed();
    if (laneCanDismiss(action) && !narrowed) {
        ElegantIconButtonParams notNow;
        notNow.icon = AppIcons::kClose;
        notNow.tooltip = QStringLiteral("Not now");
        notNow.compact = true;
        notNow.filled = false;
        notNow.size = 16;
        notNow.onPressed = [this, action] { ErrorHooks::guardDetached(dismissSuggestion(action)); };
        notNow_ = new ElegantIconButton(notNow);
        row->addWidget(notNow_, 0, Qt::AlignVCenter);
    }
    leadTile_ = tile;
    return tile;
}

void SuggestedActionsLane::rebuild()
{
    mainLine_ = nullptr;
    readyLine_ = nullptr;
    leadTile_ = nullptr;
    leadAction_ = nullptr;
    notNow_ = nullptr;
    chipViews_.clear();
    links_.clear();
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }

    auto* frame = new LaneFrame;
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 1, 0, 0);
    column->setSpacing(0);

    const QList<SuggestedAction> shown = shownSuggestions();
    const auto add = [column](QWidget* widget) {
        if (widget)
            column->addWidget(widget);
    };

    // 1. The lead block.
    if (params_.readyShown > 0) {
        for (int i = 0; i < params_.readyShown; ++i)
            add(params_.readyRow ? params_.readyRow(i, false) : nullptr);
        if (params_.readyRemainder > 0) {
            if (params_.readyFolded > 0) {
                readyLine_ = new TileDisclosureLine(QString::number(params_.readyRemainder) + QStringLiteral(" more"), readyOpen_,
                    [this] { QMetaObject::invokeMethod(this, [this] { toggleReadyFold(); }, Qt::QueuedConnection); });
                add(readyLine_);
                if (readyOpen_) {
                    for (int i = 0; i < params_.readyFolded; ++i)
                        add(params_.readyRow ? params_.readyRow(i, true) : nullptr);
                    if (params_.readyFolded < params_.readyRemainder && params_.decisionsRoute)
                        add(makeLink(QStringLiteral("See all ") + QString::number(params_.readyRemainder - params_.readyFolded)
                                     + QStringLiteral(" more")));
                }
            } else if (params_.decisionsRoute) {
                add(makeLink(QString::number(params_.readyRemainder) + QStringLiteral(" more")));
            }
        }
    } else if (params_.groupCount > 0) {
        for (int i = 0; i < params_.groupCount; ++i)
            add(params_.groupRow ? params_.groupRow(i) : nullptr);
    } else if (params_.hasLeadDecision) {
        add(params_.leadDecisionRow ? params_.leadDecisionRow() : nullptr);
    } else if (!shown.isEmpty()) {
        add(makeSuggestionTile(shown.first()));
    }

    // 2. The main fold.
    if (const auto line = foldLine()) {
        mainLine_ = new TileDisclosureLine(*line, mainOpen_,
            [this] { QMetaObject::invokeMethod(this, [this] { toggleMainFold(); }, Qt::QueuedConnection); });
        add(mainLine_);
        if (mainOpen_) {
            for (int i = 0; i < params_.furtherDecisionIds.size(); ++i)
                add(params_.furtherDecisionRow ? params_.furtherDecisionRow(i) : nullptr);
            const QList<SuggestedAction> chipList = chips();
            if (!chipList.isEmpty()) {
                auto* chipsRow = new QWidget;
                auto* flow = new QHBoxLayout(chipsRow);
                flow->setContentsMargins(16, params_.furtherDecisionIds.isEmpty() ? 0 : 4, 16, 8);
                flow->setSpacing(6);
                for (const SuggestedAction& action : chipList)
                    flow->addWidget(makeChip(action));
                flow->addStretch(1);
                add(chipsRow);
            }
        }
    }

    // 3. "See all" when the server holds more than the card shows.
    if ((params_.decisionsRest > 0 || params_.groupsRemainder > 0) && params_.decisionsRoute)
        add(makeLink(DecisionsLane::seeAllLine(params_.decisionsTotal)));

    content_ = new DecisionExpansionScope(expanded_, frame);
    layout()->addWidget(content_);
}

LaneActionButton::LaneActionButton(const QString& label, std::function<void()> onPressed, QWidget* parent)
    : PressableWidget(parent)
    , label_(label)
    , onPressed_(std::move(onPressed))
{
    setAccessibleName(label_);
    setFocusPolicy(isEnabledButton() ? Qt::TabFocus : Qt::NoFocus);
    if (isEnabledButton())
        setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LaneActionButton::activate()
{
    if (onPressed_)
        onPressed_();
}

QSize LaneActionButton::sizeHint() const
{
    TextStyle style = AppTheme::plainText(13, 600, 1.2);
    style.letterSpacing = 0.3;
    const QFontMetrics metrics(style.font());
    return { metrics.horizontalAdvance(label_) + 24 + 2, metrics.height() + 12 };
}

void LaneActionButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabledButton())
        p.setOpacity(0.4);
    const QRectF box(rect());
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, QColor::fromRgba(0xFFF0A040));
    gradient.setColorAt(1, QColor::fromRgba(0xFFD97548));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(box, 8, 8);
    if (isPressed() || isHovered()) {
        p.setBrush(QColor(0, 0, 0, isPressed() ? 30 : 15));
        p.drawRoundedRect(box, 8, 8);
    }
    TextStyle style = AppTheme::plainText(13, 600, 1.2);
    style.letterSpacing = 0.3;
    p.setFont(style.font());
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, label_);
}
