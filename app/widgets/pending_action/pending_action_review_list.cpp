#include "widgets/pending_action/pending_action_review_list.h"

#include "models/json_text_form.h"
#include "models/pending_action/bulk_actions.h"
#include "models/pending_action/review_group_words.h"
#include "models/pending_action/review_list_layout.h"
#include "platform/url_launcher.h"
#include "services/pending_action/bulk_approve_api.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"
#include "theme/shimmer_loader.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/item_words.h"
#include "widgets/pending_action/approval_card_hook.h"
#include "widgets/pending_action/pending_selection_controller.h"
#include "widgets/pending_action/review_group_card.h"
#include "widgets/pending_action/edit_in_chat.h"
#include "toolkit/error_hooks.h"
#include "toolkit/clock.h"
#include "toolkit/log_categories.h"
#include "toolkit/route_matcher.h"
#include "toolkit/router.h"
#include "theme/app_icons.h"
#include "theme/ui/responsive/responsive_utils.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace review_list;

namespace {

ThemedLabel::StyleToken reviewStyle(TextStyle (*token)(), int weight = 0)
{
    return [token, weight](const QWidget*) { return weight ? token().withWeight(weight) : token(); };
}

// One line that stands for a folded waiting row; a press opens it.
class ReviewClosedLine : public PressableWidget {
public:
    ReviewClosedLine(const QJsonObject& row, bool framed, std::function<void()> onOpen, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , framed_(framed)
        , onOpen_(std::move(onOpen))
    {
        setObjectName(QStringLiteral("reviewClosedLine"));
        setCursor(Qt::PointingHandCursor);
        const QString title = closedTitle(row);
        const QString preview = closedPreview(row);
        setAccessibleName(title);
        setAccessibleDescription(preview);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 12, 20 + 16 + 8, 12);
        column->setSpacing(4);
        auto* titleLabel = new ThemedLabel(title, reviewStyle(&AppTheme::bodyMedium, QFont::DemiBold), AppTheme::txtPrimary, this);
        titleLabel->setObjectName(QStringLiteral("closedTitle"));
        titleLabel->setTextFormat(Qt::PlainText);
        titleLabel->setMinimumWidth(40);
        column->addWidget(titleLabel);
        if (!preview.isEmpty()) {
            auto* previewLabel = new ThemedLabel(preview, reviewStyle(&AppTheme::bodySmall), AppTheme::txtSecondary, this);
            previewLabel->setObjectName(QStringLiteral("closedPreview"));
            previewLabel->setTextFormat(Qt::PlainText);
            previewLabel->setMinimumWidth(40);
            column->addWidget(previewLabel);
        }
        for (auto* label : findChildren<QLabel*>()) {
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }

protected:
    void trigger() override
    {
        if (onOpen_)
            onOpen_();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        PressableWidget::resizeEvent(event);
        for (auto* label : findChildren<QLabel*>()) {
            const QString full = label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
            label->setAccessibleName(full);
            label->setText(label->fontMetrics().elidedText(full, Qt::ElideRight, label->width()));
        }
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (framed_) {
            painter.setPen(QPen(AppTheme::bdrLight(this), 1));
            painter.setBrush(AppTheme::bgCard(this));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kLg, OrloRadius::kLg);
        }
        paintPressWash(painter, OrloRadius::kLg);
        // The downward chevron at the right of the title line.
        const QPointF tip(width() - 20 - 8, 12 + 11);
        QPen pen(AppTheme::txtSecondary(this), 1.6);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawPolyline(QPolygonF { tip + QPointF(-4, -2.5), tip + QPointF(0, 1.5), tip + QPointF(4, -2.5) });
        PressableWidget::paintEvent(event);
    }

private:
    bool framed_ = true;
    std::function<void()> onOpen_;
};

// The round tick left of a row in selection mode.
class ReviewSelectMark : public PressableWidget {
public:
    ReviewSelectMark(bool ticked, bool allowed, std::function<void()> onToggle, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , ticked_(ticked)
        , allowed_(allowed)
        , onToggle_(std::move(onToggle))
    {
        setObjectName(QStringLiteral("reviewSelectMark"));
        setFixedSize(18, 18);
        setCheckable(false);
        const QString tip = !allowed ? QStringLiteral("Approved on its own row")
                                     : (ticked ? QStringLiteral("Leave this one out") : QStringLiteral("Put this one in"));
        setToolTip(tip);
        setAccessibleName(tip);
    }
    bool ticked() const { return ticked_; }

protected:
    bool acceptsPress() const override { return allowed_; }
    void trigger() override
    {
        if (onToggle_)
            onToggle_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(allowed_ ? 1.0 : 0.3);
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (ticked_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::accent());
            painter.drawRoundedRect(box, 3, 3);
            QPen pen(Qt::white, 1.8);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.drawPolyline(QPolygonF { box.center() + QPointF(-4, 0), box.center() + QPointF(-1, 3), box.center() + QPointF(4, -3) });
        } else {
            painter.setPen(QPen(AppTheme::txtSecondary(this), 1.4));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, 3, 3);
        }
        PressableWidget::paintEvent(event);
    }

private:
    bool ticked_ = false;
    bool allowed_ = false;
    std::function<void()> onToggle_;
};

// Stands in for the approval card until the real one registers: the row's title and status.
QWidget* reviewStandInCard(const QJsonObject& row)
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("approvalRowStandIn"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(4);
    auto* title = new ThemedLabel(closedTitle(row), reviewStyle(&AppTheme::bodyMedium, QFont::DemiBold), AppTheme::txtPrimary, card);
    title->setWordWrap(true);
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);
    const QString preview = closedPreview(row);
    if (!preview.isEmpty()) {
        auto* body = new ThemedLabel(preview, reviewStyle(&AppTheme::bodySmall), AppTheme::txtSecondary, card);
        body->setWordWrap(true);
        body->setTextFormat(Qt::PlainText);
        column->addWidget(body);
    }
    return card;
}

// A framed surface for cards and groups.
class ReviewFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::bdrLight(this), 1));
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kLg, OrloRadius::kLg);
    }
};

} // namespace

namespace {

// Old content goes after the current event: a press on a closed line or a mark relays the list out from
// inside that control's own handler.
void retireContent(QWidget* content)
{
    if (!content)
        return;
    content->hide();
    content->deleteLater();
}

} // namespace

PendingActionReviewList::PendingActionReviewList(PendingActionReviewListInputs inputs, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pendingActionReviewList"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    setInputs(std::move(inputs));
}

PendingActionReviewList::~PendingActionReviewList() = default;

void PendingActionReviewList::setInputs(PendingActionReviewListInputs inputs)
{
    const bool first = !inputsSeen_;
    inputsSeen_ = true;
    const QString oldToken = inputs_.groupApprove ? inputs_.groupApprove->bulkToken : QString();
    const QString newToken = inputs.groupApprove ? inputs.groupApprove->bulkToken : QString();
    if (first || oldToken != newToken)
        groupApprove_ = inputs.groupApprove;
    inputs_ = std::move(inputs);
    listenTo(inputs_.selection);
    QSet<QString> present;
    for (const QJsonObject& row : std::as_const(inputs_.rows)) {
        const QString id = rowId(row);
        present.insert(id);
        const auto known = rowsById_.constFind(id);
        if (known != rowsById_.cend() && *known != row)
            rowOverrides_.remove(id); // the queue brought a fresher copy
        rowsById_.insert(id, row);
    }
    for (const QJsonObject& row : std::as_const(inputs_.failedRows))
        present.insert(rowId(row));
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (!present.contains(it.key())) {
            if (it.value()) {
                it.value()->hide();
                it.value()->deleteLater();
            }
            it = cards_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = rowOverrides_.begin(); it != rowOverrides_.end();)
        it = present.contains(it.key()) ? std::next(it) : rowOverrides_.erase(it);
    for (auto it = rowsById_.begin(); it != rowsById_.end();)
        it = present.contains(it.key()) ? std::next(it) : rowsById_.erase(it);
    applyPreselect();
    relayout();
}

QJsonObject PendingActionReviewList::rowOf(const QJsonObject& row) const
{
    return rowOverrides_.value(rowId(row), row);
}

void PendingActionReviewList::openRow(const QString& id)
{
    openId_ = id;
    relayout();
}

bool PendingActionReviewList::selectionMode() const
{
    return inputs_.selection ? inputs_.selection->selectionMode() : localSelection_;
}

void PendingActionReviewList::toggleSelectionMode()
{
    if (inputs_.selection) {
        inputs_.selection->toggle(); // the listener redraws
        return;
    }
    localSelection_ = !localSelection_;
    if (!localSelection_)
        selected_.clear();
    applyPreselect();
    relayout();
}

void PendingActionReviewList::exitSelectionMode()
{
    if (inputs_.selection) {
        inputs_.selection->setSelectionMode(false);
        return;
    }
    if (!localSelection_)
        return;
    localSelection_ = false;
    relayout();
}

void PendingActionReviewList::listenTo(PendingSelectionController* controller)
{
    if (listening_ == controller)
        return;
    if (listening_)
        listening_->disconnect(this);
    listening_ = controller;
    if (controller)
        connect(controller, &PendingSelectionController::changed, this, &PendingActionReviewList::selectionChanged);
}

void PendingActionReviewList::selectionChanged()
{
    if (!selectionMode())
        selected_.clear();
    applyPreselect();
    relayout();
}

void PendingActionReviewList::toggleSelected(const QString& id)
{
    if (!selected_.remove(id))
        selected_.insert(id);
    relayout();
}

void PendingActionReviewList::setGroupCollapsed(const QString& groupKey, bool collapsed)
{
    if (collapsed)
        collapsed_.insert(groupKey);
    else
        collapsed_.remove(groupKey);
    relayout();
}

void PendingActionReviewList::setNodeFull(const QString& node, bool full)
{
    if (full)
        fullNodes_.insert(node);
    else
        fullNodes_.remove(node);
    relayout();
}

void PendingActionReviewList::applyPreselect()
{
    if (!selectionMode() || inputs_.preselectIds.isEmpty())
        return;
    for (const QJsonObject& row : std::as_const(inputs_.rows)) {
        const QString id = rowId(row);
        if (id.isEmpty() || preselected_.contains(id) || !inputs_.preselectIds.contains(id))
            continue;
        preselected_.insert(id);
        if (bulk::mayApprove(rowOf(row)))
            selected_.insert(id);
    }
}

void PendingActionReviewList::scheduleRelayout()
{
    if (relayoutPending_)
        return;
    relayoutPending_ = true;
    QTimer::singleShot(0, this, [this] {
        relayoutPending_ = false;
        relayout();
    });
}

void PendingActionReviewList::rowLeft(const QString& id)
{
    if (!waitingAtLayout_.value(id)) {
        if (inputs_.onRefresh)
            inputs_.onRefresh();
        return;
    }
    if (inputs_.onRemoved)
        inputs_.onRemoved(id);
    selected_.remove(id);
    scheduleRelayout();
}

QWidget* PendingActionReviewList::cardFor(const QString& id, const QJsonObject& row, bool nested)
{
    if (QWidget* card = cards_.value(id))
        return card;
    QWidget* card = nullptr;
    if (const ApprovalCardHook::Factory& factory = ApprovalCardHook::factory(); factory && !id.isEmpty()) {
        QPointer<PendingActionReviewList> self(this);
        ApprovalCardInputs in;
        in.pendingActionId = id;
        in.key = QStringLiteral("approval-row-") + id;
        in.chatPresentation = nested;
        in.compact = true;
        in.showHeadline = true;
        in.sideInset = 20;
        in.keepFlat = nested;
        in.showSource = true;
        in.rowRead = [self, id](const QJsonObject& read) {
            if (!self)
                return;
            self->busyRows_.remove(id);
            self->rowOverrides_.insert(id, read);
            self->scheduleRelayout();
        };
        in.pressStart = [self, id](const QString&) {
            if (self)
                self->busyRows_.insert(id);
        };
        in.busyChanged = [self, id](bool busy) {
            if (!self)
                return;
            if (busy)
                self->busyRows_.insert(id);
            else
                self->busyRows_.remove(id);
        };
        in.pressed = [self, id](const QString&, const std::optional<QJsonObject>&) {
            if (!self)
                return;
            self->busyRows_.remove(id);
            if (self->waitingAtLayout_.value(id))
                self->rowLeft(id);
        };
        in.settled = [self, id] {
            if (self)
                self->rowLeft(id);
        };
        card = factory(in);
    }
    if (!card)
        card = reviewStandInCard(row);
    if (!id.isEmpty())
        cards_.insert(id, card);
    return card;
}

QWidget* PendingActionReviewList::buildRowCard(const QJsonObject& listed, bool nested)
{
    const QString id = rowId(listed);
    const QJsonObject current = rowOf(listed);
    const QString status = rowStatus(current);
    waitingAtLayout_.insert(id, status.isEmpty() || status == QLatin1String("PENDING"));

    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("reviewRow"));
    holder->setProperty("rowId", id);
    auto* line = new QHBoxLayout(holder);
    const bool selecting = selectionMode();
    line->setContentsMargins(nested && selecting ? 8 : 0, nested ? 8 : 0, 0, nested ? 8 : 0);
    line->setSpacing(8);

    if (selecting && !isTerminalStatus(current)) {
        const bool allowed = !id.isEmpty() && bulk::mayApprove(current);
        auto* mark = new ReviewSelectMark(selected_.contains(id), allowed, [this, id] { toggleSelected(id); }, holder);
        line->addWidget(mark, 0, Qt::AlignTop);
    }

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    line->addLayout(column, 1);

    const bool foldable = isFoldable(current, inputs_.groupScoped, selecting);
    const bool open = !foldable || (openShown_ && *openShown_ == id);
    QWidget* card = cardFor(id, current, nested);
    if (!open) {
        auto* closed = new ReviewClosedLine(current, !nested, [this, id] { openRow(id); }, holder);
        column->addWidget(closed);
    }
    QWidget* surface = card;
    if (!nested) {
        auto* frame = new ReviewFrame(holder);
        auto* frameColumn = new QVBoxLayout(frame);
        frameColumn->setContentsMargins(0, 0, 0, 0);
        frameColumn->addWidget(card);
        surface = frame;
    }
    column->addWidget(surface);
    card->setVisible(open);
    surface->setVisible(open);

    if (open && hasEditDoor(current)) {
        const bool busy = false;
        auto* edit = ElegantRowAction::quiet({ QStringLiteral("Edit"), std::nullopt, QStringLiteral("Edit"), std::nullopt,
            [this, id, current] {
                if (inputs_.onEdit)
                    inputs_.onEdit(id, genericItemWords(current.value(QLatin1StringView("payload")).toObject()), editTitle(current));
                else
                    ErrorHooks::guardDetached(openEditInChat(this, id, genericItemWords(current.value(QLatin1StringView("payload")).toObject()), editTitle(current)));
            },
            busy });
        edit->setObjectName(QStringLiteral("reviewEditDoor"));
        auto* actions = new QHBoxLayout;
        actions->setContentsMargins(20, 0, 0, nested ? 0 : 4);
        actions->addWidget(edit);
        actions->addStretch(1);
        column->addLayout(actions);
    }
    return holder;
}

QWidget* PendingActionReviewList::buildEntry(const Entry& entry)
{
    if (entry.kind == Entry::Kind::single)
        return buildRowCard(entry.row, false);
    if (entry.kind == Entry::Kind::node)
        return buildNodeGroupCard(entry);
    return buildEngagementGroupCard(entry);
}

QWidget* PendingActionReviewList::buildFooter()
{
    auto* footer = new QWidget;
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (inputs_.hasMore) {
        footer->setObjectName(QStringLiteral("reviewLoadingMore"));
        auto* placeholder = new ReviewFrame(footer);
        auto* inner = new QVBoxLayout(placeholder);
        inner->setContentsMargins(16, 16, 16, 16);
        auto* shimmer = new ShimmerLoader({}, placeholder);
        shimmer->setFixedHeight(72);
        inner->addWidget(shimmer);
        column->addWidget(placeholder);
        footer_ = footer;
        return footer;
    }
    footer->setObjectName(QStringLiteral("reviewDidntFinish"));
    column->addSpacing(16);
    auto* label = new ThemedLabel(QStringLiteral("Didn't finish"), reviewStyle(&AppTheme::labelLarge, QFont::DemiBold), AppTheme::txtPrimary, footer);
    column->addWidget(label);
    column->addSpacing(4);
    auto* note = new ThemedLabel(QStringLiteral("From the last 7 days. Try again, or dismiss what no longer matters."),
        reviewStyle(&AppTheme::bodySmall), AppTheme::txtSecondary, footer);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addSpacing(12);
    for (const QJsonObject& row : std::as_const(inputs_.failedRows)) {
        column->addWidget(buildRowCard(row, false));
        column->addSpacing(12);
    }
    return footer;
}

void PendingActionReviewList::relayout()
{
    // Park the cards so that tearing the old content down keeps them.
    for (const QPointer<QWidget>& card : std::as_const(cards_)) {
        if (card) {
            card->hide();
            card->setParent(this);
        }
    }
    footer_ = nullptr;
    openShown_.reset();
    const bool empty = inputs_.rows.isEmpty() && inputs_.failedRows.isEmpty();
    if (empty) {
        if (body_)
            body_->hide();
        if (scroll_)
            retireContent(scroll_->takeWidget());
        return;
    }

    wideAtLayout_ = ResponsiveUtils::isExpanded(this);
    entries_ = buildEntries(inputs_.rows, inputs_.groupByNode);
    const QList<Entry>& entries = entries_;
    AccordionState state { collapsed_, fullNodes_, openId_, inputs_.groupScoped, selectionMode() };
    openShown_ = openFoldableId(entries, state, [this](const QJsonObject& row) { return rowOf(row); });

    if (!body_) {
        body_ = new QWidget(this);
        auto* outer = new QVBoxLayout(body_);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(8);
        auto* selectRow = new QHBoxLayout;
        selectRow->setContentsMargins(16, 0, 16, 0);
        selectRow->addStretch(1);
        selectToggle_ = ElegantRowAction::quiet({ QStringLiteral("Select"), std::nullopt, {}, std::nullopt,
            [this] { QTimer::singleShot(0, this, [this] { toggleSelectionMode(); }); } });
        selectToggle_->setObjectName(QStringLiteral("reviewSelectToggle"));
        selectRow->addWidget(selectToggle_);
        outer->addLayout(selectRow);
        scroll_ = new QScrollArea(body_);
        scroll_->setObjectName(QStringLiteral("reviewScroll"));
        scroll_->setWidgetResizable(true);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->viewport()->setAutoFillBackground(false);
        connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkFooter(); });
        outer->addWidget(scroll_, 1);
        column_->addWidget(body_);
    }
    auto params = selectToggle_->params();
    params.label = selectionMode() ? QStringLiteral("Done") : QStringLiteral("Select");
    selectToggle_->setParams(params);
    selectToggle_->setVisible(!inputs_.selection);

    const int keep = scroll_->verticalScrollBar()->value();
    auto* content = new QWidget;
    auto* items = new QVBoxLayout(content);
    items->setContentsMargins(16, 16, 16, 16);
    items->setSpacing(12);
    for (const Entry& entry : entries)
        items->addWidget(buildEntry(entry));
    if (inputs_.hasMore || !inputs_.failedRows.isEmpty())
        items->addWidget(buildFooter());
    items->addStretch(1);
    retireContent(scroll_->takeWidget());
    scroll_->setWidget(content);
    content->setAutoFillBackground(false);
    scroll_->verticalScrollBar()->setValue(keep);
    if (bar_) {
        // Out of the tree at once, so that nothing finds the old bar's buttons until it goes.
        bar_->hide();
        bar_->setParent(nullptr);
        bar_->deleteLater();
    }
    bar_ = nullptr;
    if (selectionMode() || groupApprove_) {
        bar_ = buildBulkBar();
        body_->layout()->addWidget(bar_);
        bar_->show();
    }
    body_->show();
    if (footer_) {
        QPointer<PendingActionReviewList> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->checkFooter();
        });
    }
}

void PendingActionReviewList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Group actions move beside the titles, or below them, when the width crosses the band.
    if (body_ && ResponsiveUtils::isExpanded(this) != wideAtLayout_)
        scheduleRelayout();
}

void PendingActionReviewList::checkFooter()
{
    // The next page is asked for once the loading footer has been on screen.
    if (!footer_ || !inputs_.hasMore || !isVisible() || !inputs_.onLoadMore)
        return;
    const QRect inViewport(footer_->mapTo(scroll_->viewport(), QPoint(0, 0)), footer_->size());
    if (inViewport.intersects(scroll_->viewport()->rect()))
        inputs_.onLoadMore();
}

// --- Bulk actions ---------------------------------------------------------------------------------------

namespace {

QString bulkPlural(int n, const QString& one, const QString& many)
{
    return n == 1 ? one : many;
}

QCoro::Task<bool> bulkAsk(QWidget* context, QString confirmLabel, QString title, QString body, bool destructive = false)
{
    ElegantConfirmOptions options;
    options.body = std::move(body);
    options.destructive = destructive;
    const std::optional<bool> answer = co_await showElegantConfirm(std::move(confirmLabel), context, std::move(title), options);
    co_return answer.value_or(false);
}

const QStringList& approveKeys()
{
    static const QStringList keys { QStringLiteral("approvedActionIds") };
    return keys;
}

const QStringList& declineKeys()
{
    static const QStringList keys { QStringLiteral("rejectedActionIds"), QStringLiteral("resolvedActionIds") };
    return keys;
}

} // namespace

QList<QJsonObject> PendingActionReviewList::currentRows() const
{
    QList<QJsonObject> rows;
    rows.reserve(inputs_.rows.size());
    for (const QJsonObject& row : inputs_.rows)
        rows.append(rowOf(row));
    return rows;
}

QList<QJsonObject> PendingActionReviewList::bulkItems() const
{
    QList<QJsonObject> items;
    for (const QJsonObject& row : currentRows()) {
        if (bulk::mayDecline(row))
            items.append(row);
    }
    return items;
}

QStringList PendingActionReviewList::idsOf(const QList<QJsonObject>& rows, bool approve) const
{
    return bulk::idsOf(rows, approve, [this](const QString& id) { return isRowBusy(id); });
}

QList<NodeGroup> PendingActionReviewList::nodeGroups() const
{
    QList<NodeGroup> groups;
    for (const Entry& entry : entries_) {
        if (entry.kind == Entry::Kind::node)
            groups.append(entry.node);
    }
    return groups;
}

QWidget* PendingActionReviewList::buildBulkBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("reviewBulkBar"));
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(16, 8, 16, 12);
    column->setSpacing(4);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    column->addLayout(buttons);

    const QPointer<PendingActionReviewList> self(this);
    const int items = int(bulkItems().size());
    const int selected = int(selected_.size());
    const bool selecting = selectionMode();

    QString primaryLabel = QStringLiteral("Approve all");
    std::function<void()> primaryPress;
    if (groupApprove_) {
        primaryLabel = groupApprove_->label + QLatin1Char(' ') + QString::number(groupApprove_->count);
        if (!bulkBusy_ && inputs_.groupLoaded)
            primaryPress = [self] {
                if (self)
                    self->sendGroupToken();
            };
    } else if (!bulkBusy_ && items > 0) {
        primaryPress = [self] {
            if (self)
                self->approveAllWithFriction();
        };
    }
    if (bulkBusy_)
        primaryLabel = QStringLiteral("Working…");
    auto* primary = ElegantRowAction::primary({ primaryLabel, std::nullopt, primaryLabel, std::nullopt, primaryPress });
    primary->setObjectName(QStringLiteral("reviewBulkPrimary"));
    buttons->addWidget(primary);

    if (selecting) {
        const QString label = selected > 0 ? QStringLiteral("Approve selected (%1)").arg(selected) : QStringLiteral("Approve selected");
        std::function<void()> press;
        if (!bulkBusy_ && selected > 0)
            press = [self] {
                if (self)
                    self->approveSelected();
            };
        auto* some = ElegantRowAction::quiet({ label, std::nullopt, label, std::nullopt, press });
        some->setObjectName(QStringLiteral("reviewBulkSelected"));
        buttons->addWidget(some);
    }
    buttons->addStretch(1);

    if (selecting) {
        TextActionButtonParams params;
        if (!bulkBusy_ && items > 0)
            params.onPressed = [self] {
                if (self)
                    self->declineAllWithConfirm();
            };
        auto* decline = new TextActionButton(params, bar);
        decline->setObjectName(QStringLiteral("reviewBulkDeclineAll"));
        decline->setAccessibleName(QStringLiteral("Decline all"));
        auto* label = new ThemedLabel(QStringLiteral("Decline all"), reviewStyle(&AppTheme::labelLarge, QFont::DemiBold),
            params.onPressed ? AppTheme::txtSecondary : AppTheme::txtTertiary, decline);
        decline->setChild(label);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(decline);
        column->addLayout(row);
    }
    return bar;
}

QCoro::Task<> PendingActionReviewList::approveAllWithFriction()
{
    const int all = int(bulkItems().size());
    if (bulkBusy_ || all == 0)
        co_return;
    QList<QJsonObject> approvable;
    for (const QJsonObject& row : bulkItems()) {
        if (bulk::mayApprove(row))
            approvable.append(row);
    }
    const QStringList ids = idsOf(approvable, true);
    const int n = int(ids.size());
    if (n == 0) {
        showInfo(this, QStringLiteral("Nothing here can be approved all at once"), QStringLiteral("Open each one to approve it on its own row."));
        co_return;
    }
    if (n > bulk::kFrictionAbove || n < all) {
        const QPointer<PendingActionReviewList> self(this);
        const QString title = QStringLiteral("Approve ") + QString::number(n) + QLatin1Char(' ') + bulkPlural(n, QStringLiteral("item"), QStringLiteral("items")) + QLatin1Char('?');
        QString body = QStringLiteral("This sends ") + QString::number(n) + QStringLiteral(" as drafted.");
        if (inputs_.hasMore)
            body += QStringLiteral(" Items further down the list aren't included.");
        body += bulk::restNote(all - n);
        const bool yes = co_await bulkAsk(this, QStringLiteral("Approve all"), title, body);
        if (!self || !yes)
            co_return;
    }
    co_await runBulk(ids, true);
}

QCoro::Task<> PendingActionReviewList::approveSelected()
{
    if (bulkBusy_ || selected_.isEmpty())
        co_return;
    QStringList list;
    int busySkipped = 0;
    for (const QJsonObject& row : currentRows()) {
        const QString id = rowId(row);
        if (!selected_.contains(id) || !bulk::mayApprove(row))
            continue;
        // A row whose card is already acting goes through that card, not through the bulk call.
        if (isRowBusy(id)) {
            ++busySkipped;
            continue;
        }
        list.append(id);
    }
    const int rest = int(selected_.size() - list.size()) - busySkipped;
    if (rest > 0)
        showInfo(this, rest == 1 ? QStringLiteral("1 of these needs you on its own row") : QString::number(rest) + QStringLiteral(" of these need you on their own row"),
            QStringLiteral("Open each one to approve it there."));
    if (list.isEmpty())
        co_return;
    if (list.size() > bulk::kFrictionAbove) {
        const QPointer<PendingActionReviewList> self(this);
        const QString n = QString::number(list.size());
        const bool yes = co_await bulkAsk(this, QStringLiteral("Approve selected"), QStringLiteral("Approve ") + n + QStringLiteral(" items?"),
            QStringLiteral("This approves all ") + n + QStringLiteral(" selected items."));
        if (!self || !yes)
            co_return;
    }
    co_await runBulk(list, true);
}

QCoro::Task<> PendingActionReviewList::declineAllWithConfirm()
{
    const QList<QJsonObject> items = bulkItems();
    if (bulkBusy_ || items.isEmpty())
        co_return;
    const QPointer<PendingActionReviewList> self(this);
    const bool yes = co_await bulkAsk(this, QStringLiteral("Decline all"), QStringLiteral("Decline all loaded items?"),
        QStringLiteral("This declines the ") + QString::number(items.size()) + QStringLiteral(" items currently loaded. This can't be undone."), true);
    if (!self || !yes)
        co_return;
    co_await runBulk(idsOf(bulkItems(), false), false);
}

QCoro::Task<> PendingActionReviewList::actOnNodeGroup(QString node, bool approve)
{
    if (bulkBusy_)
        co_return;
    const QList<NodeGroup> groups = nodeGroups();
    const auto found = std::find_if(groups.cbegin(), groups.cend(), [&node](const NodeGroup& group) { return group.node == node; });
    if (found == groups.cend())
        co_return;
    const NodeGroup group = *found;
    const QPointer<PendingActionReviewList> self(this);
    const PendingActionRowAction action = approve ? PendingActionRowAction::approve : PendingActionRowAction::decline;

    QList<QJsonObject> rows;
    for (const QJsonObject& row : group.rows)
        rows.append(rowOf(row));
    const bool more = bulk::serverReach(group, groups, inputs_.facets, inputs_.hasMore).more;
    bool complete = !inputs_.facets || more ? !inputs_.hasMore : true;
    bool cut = false;
    if (more && !inputs_.searching && inputs_.loadGroupRows) {
        actingNode_ = node;
        actingAction_ = action;
        relayout();
        const std::optional<PendingGroupRows> read = co_await inputs_.loadGroupRows(node);
        if (!self)
            co_return;
        actingNode_.reset();
        actingAction_ = PendingActionRowAction::none;
        relayout();
        if (!read) {
            showError(this, QStringLiteral("Couldn't reach all of them"), QStringLiteral("Try again in a moment."));
            co_return;
        }
        rows = read->rows;
        complete = read->complete;
        cut = !complete;
    }

    const QStringList ids = idsOf(rows, approve);
    const int n = int(ids.size());
    const int total = int(rows.size());
    if (n == 0) {
        showInfo(this, approve ? QStringLiteral("Nothing here can be approved all at once") : QStringLiteral("Nothing here can be declined all at once"),
            QStringLiteral("Each one needs you on its own row."));
        co_return;
    }
    const QString count = QString::number(n);
    const QString what = group.node.isEmpty() ? bulkPlural(n, QStringLiteral("item"), QStringLiteral("items")) : QStringLiteral("in ") + group.label;
    const QString title = (approve ? QStringLiteral("Approve") : QStringLiteral("Decline")) + QStringLiteral(" all ") + count + QLatin1Char(' ') + what + QLatin1Char('?');
    QString body = approve ? QStringLiteral("This sends all ") + count + QStringLiteral(" as drafted.")
                           : QStringLiteral("This declines all ") + count + QStringLiteral(". This can't be undone.");
    body += bulk::scopeNote(n, complete, inputs_.searching, cut);
    body += bulk::restNote(total - n);
    const QString confirmLabel = approve ? QStringLiteral("Approve all") : QStringLiteral("Decline all");
    const bool yes = co_await bulkAsk(this, confirmLabel, title, body, !approve);
    if (!self || !yes)
        co_return;
    actingNode_ = node;
    actingAction_ = action;
    co_await runBulk(ids, approve);
    if (!self)
        co_return;
    actingNode_.reset();
    actingAction_ = PendingActionRowAction::none;
    relayout();
}

QCoro::Task<> PendingActionReviewList::approveGroupWithConfirm(QString postKey, QStringList ids)
{
    if (bulkBusy_ || ids.isEmpty())
        co_return;
    const int n = int(ids.size());
    const QString word = bulkPlural(n, QStringLiteral("reply"), QStringLiteral("replies"));
    const QPointer<PendingActionReviewList> self(this);
    const bool yes = co_await bulkAsk(this, QStringLiteral("Approve all"),
        QStringLiteral("Approve all ") + QString::number(n) + QLatin1Char(' ') + word + QStringLiteral(" on this post?"),
        QStringLiteral("This sends all ") + QString::number(n) + QStringLiteral(" drafted ") + word + QStringLiteral(" under this post."));
    if (!self || !yes)
        co_return;
    actingPost_ = postKey;
    co_await runBulk(ids, true);
    if (!self)
        co_return;
    actingPost_.reset();
    relayout();
}

QCoro::Task<> PendingActionReviewList::sendGroupToken()
{
    if (bulkBusy_ || !groupApprove_)
        co_return;
    const GroupApproveAll offer = *groupApprove_;
    const bool preparing = offer.preparing();
    const QPointer<PendingActionReviewList> self(this);
    const bool yes = co_await bulkAsk(this, offer.label, offer.confirmTitle(), offer.confirmBody());
    if (!self || !yes)
        co_return;
    bulkBusy_ = true;
    relayout();
    const bulk::BulkSendOutcome outcome = co_await BulkApproveApi::sendToken(offer.bulkToken);
    if (!self)
        co_return;
    bulkBusy_ = false;
    const auto offerChanged = [this] {
        if (inputs_.onGroupApproveChanged)
            inputs_.onGroupApproveChanged(groupApprove_);
    };
    const QString failTitle = preparing ? QStringLiteral("Couldn't start these") : QStringLiteral("Couldn't send");
    switch (outcome.status) {
    case bulk::BulkSendStatus::sent:
        if (outcome.remaining >= 1)
            groupApprove_ = offer.withCount(outcome.remaining);
        else
            groupApprove_.reset();
        offerChanged();
        relayout();
        showSuccess(this, preparing ? bulk::startedLine(outcome) : bulk::sentLine(outcome), bulk::droppedLine(outcome, preparing));
        exitSelectionMode();
        if (inputs_.onRefresh)
            inputs_.onRefresh();
        break;
    case bulk::BulkSendStatus::stale:
        groupApprove_.reset();
        offerChanged();
        relayout();
        showInfo(this, QStringLiteral("This list changed"), QStringLiteral("Go back to the card."));
        break;
    case bulk::BulkSendStatus::invalid:
        groupApprove_.reset();
        offerChanged();
        relayout();
        showError(this, failTitle, QStringLiteral("This isn't valid any more. Go back to the card."));
        break;
    case bulk::BulkSendStatus::failed:
        relayout();
        showError(this, failTitle, outcome.message.value_or(QStringLiteral("Please try again.")));
        break;
    }
}

QCoro::Task<> PendingActionReviewList::runBulk(QStringList ids, bool approve)
{
    if (ids.isEmpty() || bulkBusy_)
        co_return;
    bulkBusy_ = true;
    relayout();
    const QPointer<PendingActionReviewList> self(this);
    const BulkRun run = co_await BulkApproveApi::runChunks(
        QString::fromLatin1(approve ? BulkApproveApi::kApprovePath : BulkApproveApi::kRejectPath), ids);
    if (!self)
        co_return;
    bulkBusy_ = false;
    relayout();
    const QStringList& keys = approve ? approveKeys() : declineKeys();
    const QString verb = approve ? QStringLiteral("sent") : QStringLiteral("declined");
    if (!run.failed) {
        showBulkOutcomeToast(run.merged, keys, verb);
        exitSelectionMode();
    } else {
        const QStringList done = bulk::idsUnder(run.merged, keys);
        if (!done.isEmpty()) {
            for (const QString& id : done)
                selected_.remove(id);
            relayout();
            if (selected_.isEmpty())
                exitSelectionMode();
            QString message = QStringLiteral("The rest did not go — try again.");
            if (const int refused = bulk::refusedCount(run.merged); refused >= 1)
                message += QLatin1Char(' ') + QString::number(refused) + QStringLiteral(" could not be ") + verb + QLatin1Char('.');
            QString title = verb;
            title[0] = title[0].toUpper();
            showError(this, title + QLatin1Char(' ') + QString::number(done.size()) + QStringLiteral(" of ") + QString::number(ids.size()), message);
        } else {
            showError(this, approve ? QStringLiteral("Could not approve those items") : QStringLiteral("Could not decline those items"),
                QStringLiteral("Please try again."));
        }
    }
    if ((!run.failed || run.sent > 0) && inputs_.onRefresh)
        inputs_.onRefresh();
}

void PendingActionReviewList::showBulkOutcomeToast(const QJsonObject& merged, const QStringList& countKeys, const QString& verb)
{
    const bulk::BulkOutcome outcome = bulk::summariseBulkOutcome(merged, countKeys, verb);
    switch (outcome.tone) {
    case bulk::BulkOutcomeTone::success:
        showSuccess(this, outcome.text);
        break;
    case bulk::BulkOutcomeTone::warning:
        showWarning(this, outcome.text);
        break;
    case bulk::BulkOutcomeTone::error:
        showError(this, outcome.text);
        break;
    case bulk::BulkOutcomeTone::nothing:
        showWarning(this, QStringLiteral("Nothing to do"), QStringLiteral("I couldn't find anything to act on."));
        break;
    }
}

// --- Group cards ----------------------------------------------------------------------------------------

namespace {

constexpr char16_t kGroupInboxGlyph = 0xE041;
constexpr char16_t kGroupShareGlyph = 0xE155;
constexpr char16_t kGroupOpenGlyph = 0xE0B9;

QChar groupKindGlyph(review_groups::KindIcon icon)
{
    using review_groups::KindIcon;
    switch (icon) {
    case KindIcon::copy: return QChar(0xE09E);
    case KindIcon::send: return AppIcons::forActionIconKey(QStringLiteral("send"));
    case KindIcon::star: return AppIcons::forActionIconKey(QStringLiteral("review"));
    case KindIcon::mail: return QChar(AppIcons::kMail);
    case KindIcon::search: return AppIcons::forActionIconKey(QStringLiteral("search"));
    case KindIcon::note: return AppIcons::forActionIconKey(QStringLiteral("note"));
    case KindIcon::target: return QChar(0xE180);
    case KindIcon::eye: return AppIcons::forActionIconKey(QStringLiteral("watch"));
    case KindIcon::draft: return QChar(0xE0A9);
    case KindIcon::connection: return AppIcons::forActionIconKey(QStringLiteral("connect"));
    case KindIcon::user: return QChar(0xE19F);
    case KindIcon::document: return QChar(0xE0CC);
    case KindIcon::calendar: return QChar(0xE063);
    case KindIcon::question: return AppIcons::forActionIconKey(QStringLiteral("contact"));
    case KindIcon::pause: return AppIcons::forActionIconKey(QStringLiteral("pause"));
    case KindIcon::done: break;
    }
    return AppIcons::forActionIconKey(QStringLiteral("done"));
}

QWidget* groupMetaLabel(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::plainText(14, 300); }, AppTheme::txtSecondary, parent);
    label->setObjectName(QStringLiteral("reviewGroupMeta"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QString groupPayloadText(const QJsonObject& row, QLatin1StringView key)
{
    const QJsonValue value = row.value(QLatin1StringView("payload")).toObject().value(key);
    return value.isString() ? value.toString() : QString();
}

// Opens a post's address: https and the social apps' schemes outside, an in-app path only when the router
// knows its route; nothing else.
void openGroupPostAddress(QWidget* context, const QString& address)
{
    switch (review_groups::classifyPostAddress(address)) {
    case review_groups::PostAddress::external:
        if (const std::optional<QUrl> url = parseWebAddress(address.trimmed()))
            UrlLauncher::open(*url);
        return;
    case review_groups::PostAddress::inApp:
        if (Router* router = Router::of(context); router && !resolveLocation(router->config(), address.trimmed()).isError())
            router->push(address.trimmed());
        else
            qCDebug(lcUi).noquote() << QStringLiteral("[REVIEW_LIST] no known page for a post address");
        return;
    case review_groups::PostAddress::none:
        return;
    }
}

// The line about the post a comment was left on: one line cut with an ellipsis and, when the address may
// be opened, the "open" glyph; then the whole line opens the post.
class GroupPostLine : public PressableWidget {
public:
    GroupPostLine(const QString& text, QString address, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , text_(text)
        , address_(std::move(address))
        , openable_(review_groups::classifyPostAddress(address_) != review_groups::PostAddress::none)
    {
        setObjectName(QStringLiteral("reviewGroupPostLine"));
        setAccessibleName(openable_ ? QStringLiteral("Open the post: ") + text : text);
        if (openable_)
            setCursor(Qt::PointingHandCursor);
        else
            setFocusPolicy(Qt::NoFocus);
        setFont(AppTheme::plainText(14, 300).font());
        setMinimumWidth(40);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(fontMetrics().height() + 2);
    }
    const QString& text() const { return text_; }
    bool openable() const { return openable_; }

protected:
    bool acceptsPress() const override { return openable_; }
    void trigger() override
    {
        if (openable_)
            openGroupPostAddress(this, address_);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int glyphRoom = openable_ ? 6 + 14 : 0;
        painter.setPen(AppTheme::txtSecondary(this));
        painter.setFont(font());
        const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, qMax(0, width() - glyphRoom));
        painter.drawText(QRect(0, 0, width() - glyphRoom, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        if (openable_) {
            const int x = fontMetrics().horizontalAdvance(shown) + 6;
            AppIcons::paintGlyph(painter, QRectF(x, (height() - 14) / 2.0, 14, 14), QChar(kGroupOpenGlyph), 14, AppTheme::txtSecondary(this));
        }
        PressableWidget::paintEvent(event);
    }

private:
    QString text_;
    QString address_;
    bool openable_ = false;
};

} // namespace

QWidget* PendingActionReviewList::buildNodeGroupCard(const Entry& entry)
{
    const NodeGroup& group = entry.node;
    const QString groupKey = entry.groupKey();
    const int n = int(group.rows.size());
    QList<QJsonObject> current;
    for (const QJsonObject& row : group.rows)
        current.append(rowOf(row));
    const bulk::GroupReach reach = bulk::serverReach(group, nodeGroups(), inputs_.facets, inputs_.hasMore);
    const qint64 count = reach.total ? qMax<qint64>(n, *reach.total) : n;
    const bool showingAll = inputs_.groupScoped || fullNodes_.contains(group.node);
    const bool allTerminal = std::all_of(current.cbegin(), current.cend(), [](const QJsonObject& row) { return isTerminalStatus(row); });
    const QDateTime now = Clock::system().now();

    ReviewGroupCardParams params;
    params.groupKey = groupKey;
    params.title = group.label;
    params.meta << groupMetaLabel(review_groups::nodeGroupMeta(count, allTerminal, !reach.total && reach.more, group.mostRecentCreatedAt(), now));
    QSet<QString> types;
    for (const QJsonObject& row : group.rows)
        types.insert(row.value(QLatin1StringView("actionType")).toString().toUpper());
    const QChar glyph = types.size() == 1 && !group.rows.isEmpty() ? groupKindGlyph(review_groups::kindIcon(group.rows.first())) : QChar(kGroupInboxGlyph);
    params.tile = new ReviewGroupTile(glyph);
    params.critical = std::any_of(current.cbegin(), current.cend(), [](const QJsonObject& row) { return isRowCritical(row); });
    params.collapsed = collapsed_.contains(groupKey);
    params.wide = ResponsiveUtils::isExpanded(this);
    const QPointer<PendingActionReviewList> self(this);
    params.onToggle = [self, groupKey] {
        QTimer::singleShot(0, self, [self, groupKey] {
            if (self)
                self->setGroupCollapsed(groupKey, !self->collapsed_.contains(groupKey));
        });
    };

    if (!allTerminal && !selectionMode()) {
        const QStringList approvable = idsOf(current, true);
        const QStringList declinable = idsOf(current, false);
        const QString node = group.node;
        if (reach.more || declinable.size() >= 2) {
            ElegantRowActionParams decline { QStringLiteral("Decline all"), std::nullopt, QStringLiteral("Decline all"), std::nullopt, {},
                actingNode_ == node && actingAction_ == PendingActionRowAction::decline };
            if (!bulkBusy_)
                decline.onPressed = [self, node] {
                    if (self)
                        self->actOnNodeGroup(node, false);
                };
            auto* action = ElegantRowAction::quiet(decline);
            action->setObjectName(QStringLiteral("reviewGroupDeclineAll"));
            params.actions << action;
        }
        if (reach.more || approvable.size() >= 2) {
            const QString label = review_groups::nodeApproveLabel(reach.more, reach.total, int(approvable.size()));
            ElegantRowActionParams approve { label, std::nullopt, label, std::nullopt, {},
                actingNode_ == node && actingAction_ == PendingActionRowAction::approve };
            if (!bulkBusy_)
                approve.onPressed = [self, node] {
                    if (self)
                        self->actOnNodeGroup(node, true);
                };
            auto* action = ElegantRowAction::primary(approve);
            action->setObjectName(QStringLiteral("reviewGroupApproveAll"));
            params.actions << action;
        }
    }

    if (!params.collapsed) {
        for (const QJsonObject& row : entry.shownRows(showingAll))
            params.rows << buildRowCard(row, true);
    }
    if (!params.collapsed && (n > 3 || (showingAll && reach.more))) {
        auto* footer = new QWidget;
        footer->setObjectName(QStringLiteral("reviewGroupFooter"));
        auto* line = new QHBoxLayout(footer);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        if (n > 3) {
            const QString node = group.node;
            TextActionButtonParams buttonParams;
            buttonParams.onPressed = [self, node, showingAll] {
                QTimer::singleShot(0, self, [self, node, showingAll] {
                    if (self)
                        self->setNodeFull(node, !showingAll);
                });
            };
            auto* button = new TextActionButton(buttonParams, footer);
            button->setObjectName(QStringLiteral("reviewGroupShowAll"));
            const QString label = review_groups::showAllLabel(n, showingAll);
            button->setAccessibleName(label);
            button->setChild(new ThemedLabel(label, reviewStyle(&AppTheme::bodyMedium, QFont::DemiBold), AppTheme::txtSecondary, button));
            line->addWidget(button);
        }
        if (showingAll && reach.more) {
            if (n > 3)
                line->addSpacing(12);
            auto* note = new ThemedLabel(review_groups::moreToScrollNote(reach.total, n), reviewStyle(&AppTheme::bodySmall), AppTheme::txtTertiary, footer);
            note->setObjectName(QStringLiteral("reviewGroupMoreNote"));
            line->addWidget(note);
        }
        line->addStretch(1);
        params.footer = footer;
    }
    return new ReviewGroupCard(std::move(params));
}

QWidget* PendingActionReviewList::buildEngagementGroupCard(const Entry& entry)
{
    const EngagementGroup& group = entry.engagement;
    const QString groupKey = entry.groupKey();
    QList<QJsonObject> current;
    for (const QJsonObject& row : group.rows)
        current.append(rowOf(row));
    QString platform;
    if (!group.rows.isEmpty()) {
        const QJsonObject& first = group.rows.first();
        const QJsonValue own = first.value(QLatin1StringView("platform"));
        platform = jsonTextForm(own.isUndefined() || own.isNull() ? first.value(QLatin1StringView("payload")).toObject().value(QLatin1StringView("platform")) : own)
                       .value_or(QString());
    }
    QString postText;
    QString address;
    QString pageName;
    for (const QJsonObject& row : group.rows) {
        if (postText.isEmpty())
            postText = groupPayloadText(row, QLatin1StringView("parentPostText"));
        if (address.isEmpty())
            address = groupPayloadText(row, QLatin1StringView("parentPostUrl"));
        if (pageName.isEmpty())
            pageName = groupPayloadText(row, QLatin1StringView("pageName")).trimmed();
    }

    ReviewGroupCardParams params;
    params.groupKey = groupKey;
    params.title = review_groups::engagementTitle(platform);
    params.meta << new GroupPostLine(review_groups::postLine(platform, postText, pageName), address);
    params.meta << groupMetaLabel(review_groups::commentCountLine(int(group.rows.size()), group.mostRecentCreatedAt(), Clock::system().now()));
    const std::optional<QString> asset = providerIconAsset(platform.isEmpty() ? std::nullopt : std::optional<QString>(platform));
    params.tile = asset ? new ReviewGroupTile(QChar(), *asset, true) : new ReviewGroupTile(QChar(kGroupShareGlyph), {}, true);
    params.critical = std::any_of(current.cbegin(), current.cend(), [](const QJsonObject& row) { return isRowCritical(row); });
    params.collapsed = collapsed_.contains(groupKey);
    params.wide = ResponsiveUtils::isExpanded(this);
    const QPointer<PendingActionReviewList> self(this);
    params.onToggle = [self, groupKey] {
        QTimer::singleShot(0, self, [self, groupKey] {
            if (self)
                self->setGroupCollapsed(groupKey, !self->collapsed_.contains(groupKey));
        });
    };
    const QStringList ids = idsOf(current, true);
    if (ids.size() >= 2 && !selectionMode()) {
        const QString label = QStringLiteral("Approve all (") + QString::number(ids.size()) + QLatin1Char(')');
        ElegantRowActionParams approve { label, std::nullopt, label, std::nullopt, {}, actingPost_ == group.key };
        if (!bulkBusy_) {
            const QString key = group.key;
            approve.onPressed = [self, key, ids] {
                if (self)
                    self->approveGroupWithConfirm(key, ids);
            };
        }
        auto* action = ElegantRowAction::primary(approve);
        action->setObjectName(QStringLiteral("reviewGroupApproveAll"));
        params.actions << action;
    }
    if (!params.collapsed) {
        for (const QJsonObject& row : group.rows)
            params.rows << buildRowCard(row, true);
    }
    return new ReviewGroupCard(std::move(params));
}
