#include "widgets/home_v2/action_queue_card.h"

#include "services/http/http_client.h"
#include "services/questions/question_answer_api.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/clock.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"
#include "widgets/home_v2/action_queue_row.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using action_queue::ItemPhase;

namespace {

constexpr char16_t kQueueLinkArrow = 0xE049;
constexpr char16_t kQueueWarning = 0xE193;

QFont queueCardFont(qreal size, int weight)
{
    return AppTheme::plainText(size, weight).font();
}

// An operator link: the label, a count chip, a gap and, with a count above 0, an arrow. A link with
// nothing to send, or resting while a send runs, is drawn in secondary text and does nothing.
class QueueOperatorLink : public PressableWidget {
public:
    QueueOperatorLink(QString label, int count, QColor colour, bool resting, std::function<void()> action, QWidget* parent)
        : PressableWidget(parent), label_(std::move(label)), count_(count), colour_(std::move(colour)), resting_(resting),
          action_(std::move(action))
    {
        setObjectName(QStringLiteral("queueOperatorLink"));
        setText(label_);
        setAccessibleName(QStringLiteral("%1, %2").arg(label_).arg(count_));
        setCursor(acceptsPress() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setFixedHeight(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    int count() const { return count_; }

protected:
    bool acceptsPress() const override { return count_ > 0 && !resting_ && static_cast<bool>(action_); }
    void trigger() override
    {
        if (acceptsPress())
            action_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPressWash(painter, 6);
        const bool live = count_ > 0;
        QColor colour = live ? colour_ : AppTheme::txtSecondary(this);
        if (resting_)
            painter.setOpacity(0.5);
        const QFont labelFont = queueCardFont(14, 600);
        painter.setFont(labelFont);
        painter.setPen(colour);
        const qreal labelWidth = QFontMetricsF(labelFont).horizontalAdvance(label_);
        painter.drawText(QRectF(16, 0, labelWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
        const QString count = QString::number(count_);
        const QFont chipFont = queueCardFont(11, 700);
        const qreal chipWidth = QFontMetricsF(chipFont).horizontalAdvance(count) + 12;
        const QRectF chip(16 + labelWidth + 8, (height() - 18) / 2.0, chipWidth, 18);
        QColor tint = colour;
        tint.setAlphaF(0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(chip, 9, 9);
        painter.setFont(chipFont);
        painter.setPen(colour);
        painter.drawText(chip, Qt::AlignCenter, count);
        if (live)
            AppIcons::paintGlyph(painter, QRectF(width() - 16 - 14, (height() - 14) / 2.0, 14, 14), QChar(kQueueLinkArrow), 14, colour);
        painter.setOpacity(1.0);
        PressableWidget::paintEvent(event);
    }

private:
    QString label_;
    int count_;
    QColor colour_;
    bool resting_;
    std::function<void()> action_;
};

// "N more" in the accent with an arrow, at least 44 tall.
class QueueMoreLink : public PressableWidget {
public:
    QueueMoreLink(QString text, QColor colour, std::function<void()> action, QWidget* parent)
        : PressableWidget(parent), text_(std::move(text)), colour_(std::move(colour)), action_(std::move(action))
    {
        setObjectName(QStringLiteral("queueMoreLink"));
        setText(text_);
        setAccessibleName(text_);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void trigger() override { action_(); }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPressWash(painter, 6);
        const QFont font = queueCardFont(13, 600);
        painter.setFont(font);
        painter.setPen(colour_);
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text_);
        painter.drawText(QRectF(16, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
        AppIcons::paintGlyph(painter, QRectF(16 + textWidth + 4, (height() - 12) / 2.0, 12, 12), QChar(kQueueLinkArrow), 12, colour_);
        PressableWidget::paintEvent(event);
    }

private:
    QString text_;
    QColor colour_;
    std::function<void()> action_;
};

class QueueWarningGlyph : public QWidget {
public:
    explicit QueueWarningGlyph(QWidget* parent) : QWidget(parent) { setFixedSize(16, 18); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AppIcons::paintGlyph(painter, QRectF(0, 1, 16, 16), QChar(kQueueWarning), 15, AppTheme::warningClr(this));
    }
};

ThemedLabel* queueCardLabel(const QString& text, qreal size, int weight, ThemedLabel::ColorToken colour, bool italic,
                            QWidget* parent)
{
    auto* label = new ThemedLabel(
        text,
        [size, weight, italic](const QWidget*) {
            const TextStyle style = AppTheme::plainText(size, weight);
            return italic ? style.withItalic() : style;
        },
        std::move(colour), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The widgets of `list` still alive, in order.
template <typename T>
QList<T*> queueCardLive(const QList<QPointer<T>>& list)
{
    QList<T*> out;
    for (const auto& widget : list)
        if (widget)
            out << widget.data();
    return out;
}

} // namespace

ActionQueueCard::ActionQueueCard(ActionQueueCardParams params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("actionQueueCard"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rebuild();
}

ActionQueueCard::~ActionQueueCard() = default;

Clock& ActionQueueCard::clock() const
{
    return params_.clock ? *params_.clock : Clock::system();
}

QString ActionQueueCard::itemRoute(const QString& id)
{
    return QStringLiteral("/pending-action/") + url::pathSegment(id);
}

void ActionQueueCard::setQueue(ActionQueue queue)
{
    params_.queue = std::move(queue);
    rebuild();
}

QList<ActionItem> ActionQueueCard::visibleItems() const
{
    QList<ActionItem> visible;
    for (const ActionItem& item : params_.queue.items) {
        const auto handled = handled_.constFind(item.id);
        if (handled != handled_.cend() && *handled == action_queue::contentHash(item))
            continue;
        if (item.messageMode() == QStringLiteral("window-closed"))
            continue;
        visible.append(item);
    }
    return visible;
}

QList<ActionItem> ActionQueueCard::shownItems() const
{
    QList<ActionItem> visible = visibleItems();
    if (params_.maxItems && visible.size() > *params_.maxItems)
        visible = visible.mid(0, std::max(0, *params_.maxItems));
    return visible;
}

ItemPhase ActionQueueCard::phaseOf(const QString& id) const
{
    return phases_.value(id, ItemPhase::idle);
}

std::optional<QString> ActionQueueCard::errorOf(const QString& id) const
{
    const auto found = errors_.constFind(id);
    if (found == errors_.cend())
        return std::nullopt;
    return *found;
}

int ActionQueueCard::pickCountFor(const BulkOperator& op) const
{
    int count = 0;
    for (const ActionItem& item : action_queue::pickForOperator(op, visibleItems())) {
        if (phaseOf(item.id) == ItemPhase::idle)
            ++count;
    }
    return count;
}

bool ActionQueueCard::tokenOperatorShown(const BulkOperator& op) const
{
    if (!op.bulkToken || op.count < 1)
        return false;
    const auto spent = spent_.constFind(op.id);
    return spent == spent_.cend() || *spent != op.count;
}

bool ActionQueueCard::clientOperatorsShown(const QList<ActionItem>& visible) const
{
    if (visible.isEmpty() || shownItems().size() < visible.size())
        return false;
    for (const BulkOperator& op : params_.queue.bulkOperators) {
        if (!op.bulkToken)
            return true;
    }
    return false;
}

QList<ActionQueueRow*> ActionQueueCard::rows() const
{
    return queueCardLive(rows_);
}

ActionQueueRow* ActionQueueCard::rowFor(const QString& id) const
{
    for (ActionQueueRow* row : rows())
        if (row->params().item.id == id)
            return row;
    return nullptr;
}

QList<PressableWidget*> ActionQueueCard::operatorLinks() const
{
    return queueCardLive(operatorLinks_);
}

PressableWidget* ActionQueueCard::operatorLink(const QString& operatorId) const
{
    for (PressableWidget* link : operatorLinks())
        if (link->property("operatorId").toString() == operatorId)
            return link;
    return nullptr;
}

PressableWidget* ActionQueueCard::moreLink() const
{
    return moreLink_;
}

void ActionQueueCard::rebuild()
{
    // The control under the keyboard focus is rebuilt: the focus goes to its successor.
    QString focusedRow;
    QString focusedOperator;
    if (content_) {
        for (ActionQueueRow* row : rows())
            if (row->isAncestorOf(QApplication::focusWidget()))
                focusedRow = row->params().item.id;
        for (PressableWidget* link : operatorLinks())
            if (link->hasFocus())
                focusedOperator = link->property("operatorId").toString();
        content_->hide();
        content_->deleteLater(); // a control of it may be running its own action right now
    }
    rows_.clear();
    operatorLinks_.clear();
    moreLink_ = nullptr;
    content_ = buildContent();
    layout_->addWidget(content_);
    if (!focusedRow.isEmpty()) {
        if (ActionQueueRow* row = rowFor(focusedRow))
            row->line()->setFocus(Qt::TabFocusReason);
    } else if (!focusedOperator.isEmpty()) {
        if (PressableWidget* link = operatorLink(focusedOperator))
            link->setFocus(Qt::TabFocusReason);
    }
}

QWidget* ActionQueueCard::buildContent()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("actionQueueContent"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    const ActionQueue& queue = params_.queue;
    const QList<ActionItem> visible = visibleItems();
    const QList<ActionItem> shown = shownItems();
    const QString sentence = queue.synthesisOnEmpty.trimmed();
    const QColor accent = params_.accent.isValid() ? params_.accent : AppTheme::accent();

    if (queue.degradedNotice && (!visible.isEmpty() || sentence != *queue.degradedNotice)) {
        auto* notice = new QWidget(box);
        notice->setObjectName(QStringLiteral("queueDegradedNotice"));
        auto* row = new QHBoxLayout(notice);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(8);
        row->addWidget(new QueueWarningGlyph(notice), 0, Qt::AlignTop);
        row->addWidget(queueCardLabel(*queue.degradedNotice, 13, 400, AppTheme::txtSecondary, false, notice), 1);
        column->addWidget(notice);
    }

    QPointer<ActionQueueCard> self(this);
    for (const BulkOperator& op : queue.bulkOperators) {
        if (!tokenOperatorShown(op))
            continue;
        auto* link = new QueueOperatorLink(op.label, op.count, accent, bulkBusy_,
                                           [self, id = op.id] { if (self) self->runOperator(id); }, box);
        link->setProperty("operatorId", op.id);
        operatorLinks_ << link;
        column->addWidget(link);
    }
    if (clientOperatorsShown(visible)) {
        for (const BulkOperator& op : queue.bulkOperators) {
            if (op.bulkToken)
                continue;
            auto* link = new QueueOperatorLink(op.label, pickCountFor(op), accent, clientBusy_,
                                               [self, id = op.id] { if (self) self->runOperator(id); }, box);
            link->setProperty("operatorId", op.id);
            operatorLinks_ << link;
            column->addWidget(link);
        }
    }

    const QDateTime now = clock().now();
    for (const ActionItem& item : shown) {
        ActionQueueRowParams row;
        row.item = item;
        row.accent = accent;
        row.phase = phaseOf(item.id);
        row.expanded = expanded_.contains(item.id);
        row.error = errorOf(item.id);
        row.now = now;
        const QString id = item.id;
        row.onToggle = [self, id] { if (self) self->toggle(id); };
        row.onApprove = [self, id] { if (self) self->approve(id); };
        row.onAnswered = [self, item](const QuestionAnswerResult& result) { if (self) self->questionAnswered(item, result); };
        if (params_.onOpenRoute && !id.isEmpty())
            row.onOpen = [self, id] { if (self) self->openItem(id); };
        auto* view = new ActionQueueRow(std::move(row), box);
        view->setObjectName(QStringLiteral("queue-row-") + id);
        rows_ << view;
        column->addWidget(view);
    }

    if (shown.size() < visible.size()) {
        const int hidden = int(visible.size() - shown.size());
        if (params_.showMore && params_.onOpenRoute) {
            const QString route = action_queue::pendingRouteFor(visible);
            moreLink_ = new QueueMoreLink(QStringLiteral("%1 more").arg(hidden), accent,
                                          [self, route] { if (self && self->params_.onOpenRoute) self->params_.onOpenRoute(route); }, box);
            column->addWidget(moreLink_);
        } else {
            auto* all = queueCardLabel(QStringLiteral("%1 in all").arg(visible.size()), 12, 400, AppTheme::txtTertiary, false, box);
            all->setObjectName(QStringLiteral("queueShowAll"));
            all->setContentsMargins(16, 8, 16, 8);
            column->addWidget(all);
        }
    }

    if (visible.isEmpty() && !sentence.isEmpty()) {
        auto* empty = queueCardLabel(queue.synthesisOnEmpty, 14, 400, AppTheme::txtSecondary, true, box);
        empty->setObjectName(QStringLiteral("queueEmptySentence"));
        empty->setContentsMargins(16, 10, 16, 10);
        column->addWidget(empty);
    }
    return box;
}

void ActionQueueCard::toggle(const QString& id)
{
    if (phaseOf(id) != ItemPhase::idle)
        return;
    if (!expanded_.remove(id))
        expanded_.insert(id);
    rebuild();
}

void ActionQueueCard::openItem(const QString& id)
{
    if (id.isEmpty() || !params_.onOpenRoute)
        return;
    params_.onOpenRoute(itemRoute(id));
}

void ActionQueueCard::runOperator(const QString& operatorId)
{
    for (const BulkOperator& op : params_.queue.bulkOperators) {
        if (op.id != operatorId)
            continue;
        if (op.bulkToken)
            confirmTokenBulk(op);
        else
            confirmClientBulk(op);
        return;
    }
}

void ActionQueueCard::hideApproved(const QList<ActionItem>& picked, const QSet<QString>& approved)
{
    for (const ActionItem& item : picked) {
        if (!approved.contains(item.id))
            continue;
        handled_.insert(item.id, action_queue::contentHash(item));
        phases_.remove(item.id);
        expanded_.remove(item.id);
    }
    rebuild();
}

void ActionQueueCard::hideLater(qint64 delayMs, QList<ActionItem> items, QSet<QString> ids)
{
    QPointer<ActionQueueCard> self(this);
    timers_.push_back(clock().singleShot(delayMs, this, [self, items = std::move(items), ids = std::move(ids)] {
        if (self)
            self->hideApproved(items, ids);
    }));
}

void ActionQueueCard::confirmClientBulk(BulkOperator op)
{
    if (clientBusy_)
        return;
    ErrorHooks::guardDetached(runClientBulk(QPointer<ActionQueueCard>(this), std::move(op)));
}

QCoro::Task<> ActionQueueCard::runClientBulk(QPointer<ActionQueueCard> self, BulkOperator op)
{
    // Only items at rest are picked: one being sent, or sent and about to hide, is never sent again.
    QList<ActionItem> picked;
    for (const ActionItem& item : action_queue::pickForOperator(op, self->visibleItems())) {
        if (self->phaseOf(item.id) == ItemPhase::idle)
            picked << item;
    }
    if (picked.isEmpty())
        co_return;
    self->clientBusy_ = true;
    self->rebuild();
    const int n = int(picked.size());
    ElegantConfirmOptions options;
    options.body = action_queue::readyToSendLine(n);
    std::optional<bool> confirmed;
    try {
        confirmed = co_await showElegantConfirm(QStringLiteral("Send %1").arg(n), self, op.label, options);
    } catch (...) {
        confirmed.reset();
    }
    if (!self)
        co_return;
    QStringList ids;
    for (const ActionItem& item : picked)
        if (!item.id.isEmpty())
            ids << item.id;
    if (!confirmed.value_or(false) || ids.isEmpty()) {
        self->clientBusy_ = false;
        self->rebuild();
        co_return;
    }
    for (const QString& id : ids) {
        self->phases_.insert(id, ItemPhase::sending);
        self->errors_.remove(id);
    }
    self->rebuild();

    std::optional<HttpResponse> answer;
    try {
        answer = co_await action_queue::bulkApproveIds(ids);
    } catch (const std::exception& e) {
        qCWarning(lcService) << "[ActionQueueCard] bulk send failed:" << e.what();
    } catch (...) {
        qCWarning(lcService) << "[ActionQueueCard] bulk send failed";
    }
    if (!self)
        co_return;
    self->clientBusy_ = false;
    if (!answer || !answer->isSuccess()) {
        for (const QString& id : ids) {
            self->phases_.remove(id);
            self->errors_.insert(id, QString::fromUtf16(action_queue::kCouldNotSend));
        }
        self->rebuild();
        showError(self, QStringLiteral("Could not send those replies"), QStringLiteral("Please try again."));
        co_return;
    }
    const QSet<QString> approved = action_queue::readBulkAnswer(answer->data()).approved;
    int sent = 0;
    for (const QString& id : ids) {
        if (approved.contains(id)) {
            self->phases_.insert(id, ItemPhase::sent);
            ++sent;
        } else {
            self->phases_.remove(id);
            self->errors_.insert(id, QString::fromUtf16(action_queue::kCouldNotSend));
        }
    }
    self->rebuild();
    // The toast counts what the server says it sent; ids it approved that were not asked for do not count
    // as sent rows, but they are part of the server's answer.
    const int approvedCount = int(approved.size());
    const action_queue::BulkOutcome outcome = action_queue::bulkOutcome(approvedCount, int(ids.size()) - approvedCount);
    switch (outcome.tone) {
    case action_queue::OutcomeTone::none: break;
    case action_queue::OutcomeTone::success: showSuccess(self, outcome.title); break;
    case action_queue::OutcomeTone::warning: showWarning(self, outcome.title); break;
    case action_queue::OutcomeTone::error: showError(self, outcome.title); break;
    }
    Q_UNUSED(sent);
    if (!approved.isEmpty())
        self->hideLater(action_queue::kBulkHideDelayMs, picked, approved);
}

void ActionQueueCard::confirmTokenBulk(BulkOperator op)
{
    if (!op.bulkToken || bulkBusy_ || !tokenOperatorShown(op) || op.count == 0)
        return;
    ErrorHooks::guardDetached(runTokenBulk(QPointer<ActionQueueCard>(this), std::move(op)));
}

QCoro::Task<> ActionQueueCard::runTokenBulk(QPointer<ActionQueueCard> self, BulkOperator op)
{
    self->bulkBusy_ = true;
    self->rebuild();
    ElegantConfirmOptions options;
    options.body = action_queue::readyToSendLine(op.count);
    std::optional<bool> confirmed;
    try {
        confirmed = co_await showElegantConfirm(QStringLiteral("Send %1").arg(op.count), self, op.label, options);
    } catch (...) {
        confirmed.reset();
    }
    if (!self)
        co_return;
    if (!confirmed.value_or(false)) {
        self->bulkBusy_ = false;
        self->rebuild();
        co_return;
    }
    std::optional<HttpResponse> answer;
    try {
        answer = co_await action_queue::bulkApproveToken(*op.bulkToken);
    } catch (const std::exception& e) {
        qCWarning(lcService) << "[ActionQueueCard] prepared bulk send failed:" << e.what();
    } catch (...) {
        qCWarning(lcService) << "[ActionQueueCard] prepared bulk send failed";
    }
    if (!self)
        co_return;
    self->bulkBusy_ = false;
    if (!answer || !answer->isSuccess()) {
        self->rebuild();
        if (answer && answer->status == 410) {
            showInfo(self, QStringLiteral("This list has changed"), QStringLiteral("Have another look, then send them all again."));
            if (self->params_.onQueueChanged)
                self->params_.onQueueChanged();
            co_return;
        }
        const QString message = answer && answer->hasStatus() ? action_queue::tokenSendError(*answer) : QStringLiteral("Please try again.");
        showError(self, QStringLiteral("Couldn't send"), message);
        co_return;
    }
    const action_queue::TokenSendSummary summary = action_queue::tokenSendSummary(action_queue::readBulkAnswer(answer->data()));
    self->spent_.insert(op.id, op.count);
    self->rebuild();
    showSuccess(self, summary.title, summary.message);
}

void ActionQueueCard::approve(const QString& id)
{
    if (id.isEmpty() || phaseOf(id) != ItemPhase::idle)
        return;
    for (const ActionItem& item : params_.queue.items) {
        if (item.id != id)
            continue;
        phases_.insert(id, ItemPhase::sending);
        errors_.remove(id);
        rebuild();
        ErrorHooks::guardDetached(runSingle(QPointer<ActionQueueCard>(this), item));
        return;
    }
}

QCoro::Task<> ActionQueueCard::runSingle(QPointer<ActionQueueCard> self, ActionItem item)
{
    std::optional<HttpResponse> answer;
    try {
        answer = co_await action_queue::approveOne(item.id);
    } catch (const std::exception& e) {
        qCWarning(lcService) << "[ActionQueueCard] send failed:" << e.what();
    } catch (...) {
        qCWarning(lcService) << "[ActionQueueCard] send failed";
    }
    if (!self)
        co_return;
    if (answer && answer->isSuccess()) {
        self->phases_.insert(item.id, ItemPhase::sent);
        self->rebuild();
        self->hideLater(action_queue::kSingleHideDelayMs, {item}, {item.id});
        co_return;
    }
    self->phases_.remove(item.id);
    self->errors_.insert(item.id, answer ? action_queue::singleSendError(*answer) : QString::fromUtf16(action_queue::kCouldNotSend));
    self->rebuild();
}

void ActionQueueCard::questionAnswered(const ActionItem& item, const QuestionAnswerResult& result)
{
    if (result.ok) {
        showSuccess(this, result.message);
        errors_.remove(item.id);
        if (result.stillOpen) {
            expanded_.remove(item.id);
            rebuild();
            return;
        }
        phases_.insert(item.id, ItemPhase::sent);
        rebuild();
        hideLater(action_queue::kSingleHideDelayMs, {item}, {item.id});
        return;
    }
    if (result.gone) {
        showInfo(this, result.message);
        errors_.remove(item.id);
        handled_.insert(item.id, action_queue::contentHash(item));
        expanded_.remove(item.id);
        rebuild();
        return;
    }
    errors_.insert(item.id, result.message);
    rebuild();
}
