#include "widgets/home_v2/decision_row.h"

#include "config/action_catalog.h"
#include "services/dashboard/card_action_api.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/pressable_widget.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/ui/elegant/lists/list_row_parts.h"
#include "theme/ui/elegant/surfaces/clean_container.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "toolkit/clock.h"
#include "toolkit/error_hooks.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "utils/pending_action_status.h"
#include "widgets/pending_action/approval_card_hook.h"
#include "widgets/pending_action/approval_card_stand_in.h"
#include "widgets/pending_action/decision_expansion_scope.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int kDecisionRowGlyphGap = 8;
constexpr int kDecisionRowIndent = 22;
constexpr int kDecisionRowLargeIndent = 36;
constexpr int kDecisionRowMaxActionWidth = 240;
constexpr int kDecisionRowTitleLimit = 58;

bool decisionRowIsLetterOrDigit(QChar c)
{
    return c.isLetterOrNumber();
}

// The leading glyph: 15 wide in a 28 square on the accent tint (large), else 14 wide set 2 lower.
class DecisionRowGlyph : public QWidget {
public:
    DecisionRowGlyph(QChar glyph, bool large, QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(glyph)
        , large_(large)
    {
        setObjectName(QStringLiteral("decisionRowGlyph"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(large ? QSize(28, 28) : QSize(14, 18));
    }
    QChar glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QRectF box = rect();
        if (large_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::accentTint());
            painter.drawRoundedRect(box, 6, 6);
        } else {
            box = QRectF(0, 2, 14, 14);
        }
        painter.setFont(AppIcons::glyphFont(large_ ? 15 : 14));
        painter.setPen(AppTheme::actionTextClr(this));
        painter.drawText(box, Qt::AlignCenter, QString(glyph_));
    }

private:
    QChar glyph_;
    bool large_;
};

// The disclosure chevron: points down, half a turn when open.
class DecisionRowChevron : public QWidget {
public:
    explicit DecisionRowChevron(bool open, QWidget* parent = nullptr)
        : QWidget(parent)
        , open_(open)
    {
        setObjectName(QStringLiteral("decisionRowChevron"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(16, 16);
    }
    bool isOpen() const { return open_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        if (open_)
            painter.rotate(180);
        painter.setFont(AppIcons::glyphFont(14));
        painter.setPen(AppTheme::txtTertiary(this));
        painter.drawText(QRectF(-8, -8, 16, 16), Qt::AlignCenter, QString(QChar(AppIcons::kChevronDown)));
    }

private:
    bool open_;
};

// The header's tappable area: a flat press wash rounded by 6 over the whole header.
class DecisionRowHeader : public PressableWidget {
public:
    DecisionRowHeader(std::function<void()> onTap, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("decisionRowHeader"));
        if (!onTap_)
            setFocusPolicy(Qt::NoFocus);
    }

protected:
    bool acceptsPress() const override { return static_cast<bool>(onTap_); }
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (onTap_)
            paintPressWash(painter, 6);
        painter.end();
        PressableWidget::paintEvent(event);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

private:
    std::function<void()> onTap_;
};

// The flat card around the inline approval card: corner radius 6 on the secondary background, resolved
// where it is painted so that it follows the theme.
class DecisionRowCardFrame : public CleanContainer {
public:
    DecisionRowCardFrame()
        : CleanContainer(paramsFor(std::nullopt))
    {
        setObjectName(QStringLiteral("decisionRowCardFrame"));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor fill = AppTheme::bgSecondary(this);
        if (params().backgroundColor != fill)
            setParams(paramsFor(fill));
        CleanContainer::paintEvent(event);
    }

private:
    static CleanContainerParams paramsFor(std::optional<QColor> fill)
    {
        CleanContainerParams params;
        params.padding = QMargins();
        params.radius = 6;
        params.backgroundColor = fill;
        return params;
    }
};

// A plain quiet chip in place of an action that was dealt with.
QWidget* decisionRowDoneChip(QWidget* parent)
{
    ElegantRowActionParams params;
    params.label = QStringLiteral("Done");
    params.icon = QChar(AppIcons::kCheck).unicode();
    auto* chip = ElegantRowAction::quiet(params, parent);
    chip->setObjectName(QStringLiteral("decisionRowDoneChip"));
    chip->setMaximumWidth(kDecisionRowMaxActionWidth);
    return chip;
}

} // namespace

QWidget* decisionGlyph(QChar glyph, bool large, QWidget* parent)
{
    return new DecisionRowGlyph(glyph, large, parent);
}

QHBoxLayout* decisionLabelLine(std::optional<DecisionTone> tone)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    if (QWidget* dot = toneDotFor(tone)) {
        line->addWidget(dot, 0, Qt::AlignVCenter);
        line->addSpacing(6);
    }
    return line;
}

void passTapsToArea(QWidget* area)
{
    for (QWidget* child : area->findChildren<QWidget*>())
        if (!qobject_cast<PickWhyLine*>(child))
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// ---- pure helpers ----

QString decisionSecondLine(const DecisionRef& decision, const QString& subline)
{
    const QString prose = decision.actionProse.value_or(QString()).trimmed();
    const QString sub = subline.trimmed();
    if (prose.isEmpty())
        return sub;
    if (sub.isEmpty())
        return prose;
    return prose + QStringLiteral(" · ") + sub;
}

QWidget* toneDotFor(std::optional<DecisionTone> tone, QWidget* parent)
{
    if (!tone)
        return nullptr;
    ElegantTone elegant = ElegantTone::neutral;
    switch (*tone) {
    case DecisionTone::positive: elegant = ElegantTone::success; break;
    case DecisionTone::neutral: elegant = ElegantTone::neutral; break;
    case DecisionTone::negative: elegant = ElegantTone::critical; break;
    }
    auto* dot = new ElegantToneDot(elegant, 6, parent);
    dot->setObjectName(QStringLiteral("decisionToneDot"));
    return dot;
}

int mentionAt(const QString& text, const QString& name)
{
    if (name.isEmpty() || name.size() > text.size())
        return -1;
    const QString lowerName = name.toLower();
    for (int start = 0; start + name.size() <= text.size(); ++start) {
        if (text.mid(start, name.size()).toLower() != lowerName)
            continue;
        const bool clearBefore = start == 0 || !decisionRowIsLetterOrDigit(text.at(start - 1));
        const int end = start + name.size();
        const bool clearAfter = end >= text.size() || !decisionRowIsLetterOrDigit(text.at(end));
        if (clearBefore && clearAfter)
            return start;
    }
    return -1;
}

QString decisionButtonLabel(const ActionRef& action)
{
    if (action.label && !action.label->trimmed().isEmpty())
        return action.label->trimmed();
    const QString title = action.title.value_or(QString()).trimmed();
    if (!title.isEmpty() && title.size() < kDecisionRowTitleLimit)
        return title;
    const QString verb = action.pair ? action.pair->first : action.verb;
    const QString thing = action.pair ? action.pair->second : action.thing.value_or(QString());
    if (!thing.isEmpty())
        if (const ActionPairDef* pair = ActionCatalog::pair(thing, verb); pair && !pair->label.isEmpty())
            return pair->label;
    if (const ActionVerbDef* def = ActionCatalog::verb(verb); def && !def->label.isEmpty())
        return def->label;
    if (verb.isEmpty())
        return QStringLiteral("Open");
    return verb.left(1).toUpper() + verb.mid(1).replace(QLatin1Char('-'), QLatin1Char(' '));
}

// ---- PickWhyLine ----

namespace {

TextStyle pickWhyStyle()
{
    return AppTheme::plainText(12.5, 400, 1.4);
}

constexpr int kPickWhyMaxLines = 3;

struct PickWhyLayout {
    std::vector<std::unique_ptr<QTextLayout>> keep;
    QTextLayout* layout = nullptr;
    int lines = 0;
    bool elided = false;
};

} // namespace

PickWhyLine::PickWhyLine(QString why, std::optional<DecisionMention> mention, QWidget* parent)
    : QWidget(parent)
    , why_(std::move(why))
    , mention_(std::move(mention))
{
    setObjectName(QStringLiteral("pickWhyLine"));
    const QString name = mention_ ? mention_->name.trimmed() : QString();
    text_ = why_;
    if (!name.isEmpty()) {
        const int at = mentionAt(why_, name);
        if (at < 0) {
            markStart_ = why_.size() + 1;
            text_ = why_ + QLatin1Char(' ') + name;
        } else {
            markStart_ = at;
        }
        markLength_ = name.size();
    }
    setAccessibleName(text_);
    setMouseTracking(isTappable());
    // The marked name opens its row from the keyboard too.
    setFocusPolicy(isTappable() ? Qt::TabFocus : Qt::NoFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool PickWhyLine::isTappable() const
{
    return markStart_ >= 0 && mention_ && static_cast<bool>(mention_->onTap);
}

void PickWhyLine::tapName()
{
    if (isTappable())
        mention_->onTap();
}

namespace {

// The text laid out at `width`, formats applied, cut to 3 lines.
void pickWhyLayOut(QTextLayout& layout, const QString& text, int width, int markStart, int markLength, bool underline,
                   const QColor& nameColor, const QColor& underlineColor, int* lines, qreal* height)
{
    const TextStyle style = pickWhyStyle();
    layout.setText(text);
    layout.setFont(style.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    if (markStart >= 0) {
        QTextLayout::FormatRange range;
        range.start = markStart;
        range.length = markLength;
        range.format.setForeground(nameColor);
        if (underline) {
            range.format.setFontUnderline(true);
            range.format.setUnderlineColor(underlineColor);
        }
        layout.setFormats({ range });
    }
    const qreal lineHeight = style.lineHeight();
    layout.beginLayout();
    int count = 0;
    while (count < kPickWhyMaxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax(1, width));
        line.setPosition(QPointF(0, count * lineHeight));
        ++count;
    }
    layout.endLayout();
    *lines = count;
    *height = count * lineHeight;
}

} // namespace

int PickWhyLine::heightForWidth(int width) const
{
    QTextLayout layout;
    int lines = 0;
    qreal height = 0;
    pickWhyLayOut(layout, text_, width, markStart_, markLength_, false, QColor(), QColor(), &lines, &height);
    return qCeil(height);
}

QSize PickWhyLine::sizeHint() const
{
    const int width = qMax(120, qCeil(QFontMetricsF(pickWhyStyle().font()).horizontalAdvance(text_)) + 1);
    return { width, heightForWidth(width) };
}

QSize PickWhyLine::minimumSizeHint() const
{
    return { 40, heightForWidth(40) };
}

void PickWhyLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QTextLayout layout;
    int lines = 0;
    qreal height = 0;
    pickWhyLayOut(layout, text_, width(), markStart_, markLength_, isTappable(), AppTheme::txtPrimary(this),
                  AppTheme::bdrHairline(this), &lines, &height);
    painter.setPen(AppTheme::txtSecondary(this));
    const TextStyle style = pickWhyStyle();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const bool last = i == layout.lineCount() - 1;
        const int end = line.textStart() + line.textLength();
        if (last && end < text_.size()) {
            // More text than lines: the last line ends in an ellipsis.
            const QString rest = text_.mid(line.textStart());
            const QString cut = QFontMetricsF(style.font()).elidedText(rest, Qt::ElideRight, width());
            painter.setFont(style.font());
            painter.drawText(QRectF(0, line.y(), width(), line.height()), Qt::AlignLeft | Qt::AlignVCenter, cut);
            continue;
        }
        line.draw(&painter, QPointF(0, 0));
    }
    if (focusVisible_ && hasFocus())
        FocusRing::paint(painter, this, QRectF(rect()), 4);
}

bool PickWhyLine::hitsName(const QPointF& point) const
{
    if (!isTappable())
        return false;
    QTextLayout layout;
    int lines = 0;
    qreal height = 0;
    pickWhyLayOut(layout, text_, width(), markStart_, markLength_, false, QColor(), QColor(), &lines, &height);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (point.y() < line.y() || point.y() >= line.y() + line.height())
            continue;
        const int at = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
        return at >= markStart_ && at < markStart_ + markLength_;
    }
    return false;
}

void PickWhyLine::keyPressEvent(QKeyEvent* event)
{
    if (isTappable() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        event->accept();
        tapName();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PickWhyLine::focusInEvent(QFocusEvent* event)
{
    focusVisible_ = FocusRing::showsFor(event->reason());
    update();
    QWidget::focusInEvent(event);
}

void PickWhyLine::focusOutEvent(QFocusEvent* event)
{
    focusVisible_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void PickWhyLine::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(hitsName(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void PickWhyLine::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && hitsName(event->position())) {
        event->accept();
        tapName();
        return;
    }
    event->ignore();
}

// ---- DecisionRow ----

DecisionRow::DecisionRow(DecisionRowParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("decision:") + params_.decision.pendingActionId);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    inline_ = isInlineFor(params_.decision, inDeck());
    fold_ = new DecisionRowFold(this, params_.decision.pendingActionId, [this] { syncFold(); });
    foldAnimation_ = new AnimatedValue(0, kExpandMs, QEasingCurve::OutCubic, this);
    connect(foldAnimation_, &AnimatedValue::changed, this, [this] { applyFoldHeight(); });
    rebuild();
}

DecisionRow::~DecisionRow() = default;

void DecisionRow::applyFoldHeight()
{
    if (!foldBox_)
        return;
    int full = 0;
    if (card_) {
        const QMargins margins = foldBox_->layout()->contentsMargins();
        const int width = qMax(1, foldBox_->width() - margins.left() - margins.right());
        const int forWidth = card_->hasHeightForWidth() ? card_->heightForWidth(width) : -1;
        full = (forWidth > 0 ? forWidth : card_->sizeHint().height()) + margins.top() + margins.bottom();
    }
    const int height = qRound(foldAnimation_->value() * full);
    foldBox_->setFixedHeight(height);
    foldBox_->setVisible(height > 0);
}

bool DecisionRow::inDeck() const
{
    return params_.deck || DeckEditorial::isDeck(this);
}

bool DecisionRow::event(QEvent* event)
{
    // Rows are often made before they are placed: follow the editorial scope they land under.
    if (event->type() == QEvent::ParentChange) {
        if (!watchingScope_)
            watchingScope_ = DeckEditorial::watch(this, [this] { rebuild(); });
        if (isInlineFor(params_.decision, inDeck()) != inline_)
            rebuild();
    }
    return QWidget::event(event);
}

bool DecisionRow::eventFilter(QObject* watched, QEvent* event)
{
    // The card grows once it has read its row: follow it.
    if (watched == card_ && event->type() == QEvent::LayoutRequest)
        applyFoldHeight();
    return QWidget::eventFilter(watched, event);
}

bool DecisionRow::isInlineFor(const DecisionRef& decision, bool deck)
{
    return !decision.pendingActionId.isEmpty()
        && decision.route == QStringLiteral("/pending-action/") + decision.pendingActionId && !deck;
}

bool DecisionRow::isExpanded() const
{
    return inline_ && fold_->unfolded();
}

QWidget* DecisionRow::inlineCard() const
{
    return isExpanded() ? card_ : nullptr;
}

QList<ActionRef> DecisionRow::shownActions() const
{
    QList<ActionRef> actions;
    if (const std::optional<ActionRef> primary = params_.decision.primaryAction())
        actions.append(*primary);
    actions.append(params_.decision.otherActions());
    if (isExpanded()) {
        actions.removeIf([](const ActionRef& action) { return action.target.kind == ActionRefTarget::Kind::PendingAction; });
    }
    return actions;
}

void DecisionRow::syncFold()
{
    const bool expanded = isExpanded();
    if (expanded == lastExpanded_)
        return;
    lastExpanded_ = expanded;
    if (expanded)
        ensureInlineCard();
    foldAnimation_->animateTo(expanded ? 1.0 : 0.0);
    rebuild();
}

void DecisionRow::setExpanded(bool expanded)
{
    fold_->setUnfolded(expanded);
    syncFold();
}

void DecisionRow::openOrExpand(const QString& route)
{
    if (inline_ && route == params_.decision.route) {
        setExpanded(true);
        return;
    }
    if (params_.onOpen)
        params_.onOpen(route);
}

void DecisionRow::toggleOrOpen(const QString& route)
{
    if (inline_ && route == params_.decision.route) {
        setExpanded(!isExpanded());
        return;
    }
    if (params_.onOpen)
        params_.onOpen(route);
}

void DecisionRow::tapHeader()
{
    if (inline_ || params_.onOpen)
        toggleOrOpen(params_.decision.route);
}

void DecisionRow::pressAction(int index)
{
    const QList<ActionRef> actions = shownActions();
    if (index < 0 || index >= actions.size())
        return;
    const ActionRef action = actions.at(index);
    switch (action.target.kind) {
    case ActionRefTarget::Kind::Route: {
        const QString route = action.target.route.isEmpty() ? params_.decision.route : action.target.route;
        openOrExpand(route);
        return;
    }
    case ActionRefTarget::Kind::PendingAction:
        if (!actionsEnabled())
            return;
        ErrorHooks::guardDetached(runPendingAction(index, action));
        return;
    case ActionRefTarget::Kind::Write:
        if (!actionsEnabled())
            return;
        ErrorHooks::guardDetached(runWrite(index, action));
        return;
    }
}

void DecisionRow::report(const CardWriteResult& result)
{
    ToastOptions options;
    options.message = result.message;
    options.variant = result.ok ? ToastVariant::success : ToastVariant::error;
    showToast(this, result.ok ? QStringLiteral("Done") : QStringLiteral("Couldn't do that"), options);
    if (result.ok && params_.onDone)
        params_.onDone();
}

QCoro::Task<> DecisionRow::runPendingAction(int index, ActionRef action)
{
    const QPointer<DecisionRow> self(this);
    busy_ = index;
    rebuild();
    CardDecideAnswer answer;
    bool failed = false;
    try {
        answer = co_await CardActionApi::decide(action.verb, action.target);
    } catch (const std::exception& error) {
        qCWarning(lcUi).noquote() << QStringLiteral("[DecisionRow] Decision failed unexpectedly: ") + QString::fromUtf8(error.what());
        failed = true;
    } catch (...) {
        qCWarning(lcUi).noquote() << QStringLiteral("[DecisionRow] Decision failed unexpectedly");
        failed = true;
    }
    if (!self)
        co_return;
    busy_.reset();
    rebuild();
    if (failed) {
        report(CardWriteResult { false, QString::fromUtf16(CardActionApi::kFailed) });
        co_return;
    }
    if (!answer.handled) {
        openOrExpand(params_.decision.route);
        co_return;
    }
    report(answer.result);
}

QCoro::Task<> DecisionRow::runWrite(int index, ActionRef action)
{
    const QPointer<DecisionRow> self(this);
    busy_ = index;
    rebuild();
    CardWriteResult result;
    try {
        result = co_await CardActionApi::perform(action.target);
    } catch (const std::exception& error) {
        qCWarning(lcUi).noquote() << QStringLiteral("[DecisionRow] Write failed unexpectedly: ") + QString::fromUtf8(error.what());
        result = CardWriteResult { false, QString::fromUtf16(CardActionApi::kFailed) };
    } catch (...) {
        qCWarning(lcUi).noquote() << QStringLiteral("[DecisionRow] Write failed unexpectedly");
        result = CardWriteResult { false, QString::fromUtf16(CardActionApi::kFailed) };
    }
    if (!self)
        co_return;
    busy_.reset();
    rebuild();
    report(result);
}

void DecisionRow::ensureInlineCard()
{
    if (card_)
        return;
    const QPointer<DecisionRow> self(this);
    ApprovalCardInputs inputs;
    inputs.pendingActionId = params_.decision.pendingActionId;
    inputs.key = QStringLiteral("row-card-") + params_.decision.pendingActionId;
    inputs.chatPresentation = true;
    inputs.offerOpenConversation = true;
    inputs.keepFlat = true;
    inputs.extraActions = [self](bool editableBody) -> QList<QWidget*> {
        if (!self || editableBody || !self->params_.onOpen)
            return {};
        ElegantRowActionParams params;
        params.label = QStringLiteral("Open");
        params.onPressed = [self] {
            if (self && self->params_.onOpen)
                self->params_.onOpen(self->params_.decision.route);
        };
        auto* open = ElegantRowAction::quiet(params);
        open->setObjectName(QStringLiteral("decisionRowCardOpen"));
        return { open };
    };
    inputs.pressStart = [self](const QString&) {
        if (self)
            self->actedHere_ = true;
    };
    inputs.rowRead = [self](const QJsonObject& row) {
        if (self)
            self->onCardRow(row);
    };
    inputs.settled = [self] {
        if (self)
            self->onCardSettled();
    };
    QWidget* card = ApprovalCardHook::factory() ? ApprovalCardHook::factory()(inputs) : nullptr;
    if (!card)
        card = new ApprovalCardStandIn(inputs);
    card->setObjectName(inputs.key);

    auto* flat = new DecisionRowCardFrame;
    flat->setChild(card);
    card_ = flat;
    card_->installEventFilter(this);
}

void DecisionRow::onCardRow(const QJsonObject& row)
{
    if (actedHere_ || gone_)
        return;
    const QString status = row.value(QLatin1String("status")).toString();
    if (!isSettled(status, canRetryOf(row)))
        return;
    gone_ = true;
    rebuild();
    const QPointer<DecisionRow> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (self)
            self->setExpanded(false);
    });
    Clock& clock = params_.clock ? *params_.clock : Clock::system();
    clock.callAfter(kGoneDoneDelayMs, this, [self] {
        if (self && self->params_.onDone)
            self->params_.onDone();
    });
}

void DecisionRow::onCardSettled()
{
    setExpanded(false);
    if (params_.onDone)
        params_.onDone();
}

QWidget* DecisionRow::buildHeader()
{
    const DecisionRef& decision = params_.decision;
    const bool reacts = inline_ || static_cast<bool>(params_.onOpen);
    auto* header = new DecisionRowHeader(reacts ? std::function<void()>([this] { tapHeader(); }) : std::function<void()>());
    header->setAccessibleName(decision.label);
    if (!inline_ && !reacts)
        header->setAccessibleDescription(QString());
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    const Qt::Alignment vertical = params_.large ? Qt::AlignVCenter : Qt::AlignTop;

    const QString key = decision.icon.value_or(decision.thing.value_or(QString()));
    const QChar glyph = key.isEmpty() ? QChar(kDecisionGlyph) : AppIcons::forActionIconKey(key);
    row->addWidget(decisionGlyph(glyph, params_.large), 0, vertical);
    row->addSpacing(kDecisionRowGlyphGap);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* labelLine = decisionLabelLine(decision.tone);
    const int weight = params_.lead || params_.large ? 600 : 500;
    auto* label = new ListRowText(decision.label, AppTheme::plainText(12, weight, params_.large ? 1.35 : 1.3),
                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); }, 2);
    label->setObjectName(QStringLiteral("decisionRowLabel"));
    labelLine->addWidget(label, 1);
    column->addLayout(labelLine);

    if (decision.why) {
        auto* why = new PickWhyLine(*decision.why, params_.mention);
        column->addWidget(why);
    } else if (const QString second = decisionSecondLine(decision, params_.subline); !second.isEmpty()) {
        auto* line = new ListRowText(second, AppTheme::plainText(12, 400),
                                     [](const QWidget* c) { return AppTheme::txtTertiary(c); }, 1);
        line->setObjectName(QStringLiteral("decisionRowSecondLine"));
        column->addWidget(line);
    }
    const QString failure = decision.failureLine.value_or(QString()).trimmed();
    if (!shownActions().isEmpty() && !failure.isEmpty()) {
        auto* line = new ListRowText(failure, AppTheme::plainText(12, 400),
                                     [](const QWidget* c) { return AppTheme::warningClr(c); }, 2);
        line->setObjectName(QStringLiteral("decisionRowFailureLine"));
        column->addWidget(line);
    }
    row->addLayout(column, 1);
    if (inline_) {
        row->addSpacing(8);
        row->addWidget(new DecisionRowChevron(isExpanded()), 0, vertical);
        header->setCheckable(true);
        header->setChecked(isExpanded());
    }
    // The texts inside are read by the header; taps on them reach the header.
    passTapsToArea(header);
    return header;
}

QWidget* DecisionRow::buildStrip()
{
    const QList<ActionRef> actions = shownActions();
    if (actions.isEmpty())
        return nullptr;
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("decisionRowActions"));
    auto* wrap = new ElegantWrapLayout(strip, 6, 6);
    wrap->setCentredLines(false);
    wrap->setContentsMargins(0, 0, 0, 0);
    const QPointer<DecisionRow> self(this);
    for (int i = 0; i < actions.size(); ++i) {
        const ActionRef& action = actions.at(i);
        if (action.done) {
            wrap->addWidget(decisionRowDoneChip(strip));
            continue;
        }
        ElegantRowActionParams params;
        params.label = decisionButtonLabel(action);
        params.busy = busy_ == i;
        if (actionsEnabled())
            params.onPressed = [self, i] {
                if (self)
                    self->pressAction(i);
            };
        auto* button = ElegantRowAction::quiet(params, strip);
        button->setObjectName(QStringLiteral("decisionRowAction"));
        button->setMaximumWidth(kDecisionRowMaxActionWidth);
        wrap->addWidget(button);
    }
    return strip;
}

void DecisionRow::rebuild()
{
    const bool wasInline = inline_;
    inline_ = isInlineFor(params_.decision, inDeck());
    if (wasInline && !inline_ && fold_->unfolded())
        fold_->setUnfolded(false);
    if (!inline_ && foldBox_) {
        foldAnimation_->jumpTo(0);
        lastExpanded_ = false;
        applyFoldHeight();
    }
    // Keyboard focus inside the old content moves to the same control of the new one.
    QString focusedName;
    qsizetype focusedIndex = -1;
    if (QWidget* focused = QApplication::focusWidget(); focused && content_ && content_->isAncestorOf(focused)) {
        focusedName = focused->objectName();
        focusedIndex = content_->findChildren<QWidget*>(focusedName).indexOf(focused);
    }
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
        content_ = nullptr;
    }
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("decisionRowContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(buildHeader());
    const int indent = params_.large ? kDecisionRowLargeIndent : kDecisionRowIndent;
    if (gone_) {
        auto* note = new ListRowText(QStringLiteral("This one is no longer waiting for you."), AppTheme::plainText(12, 400),
                                     [](const QWidget* c) { return AppTheme::txtTertiary(c); }, 2);
        note->setObjectName(QStringLiteral("decisionRowGoneNote"));
        auto* holder = new QWidget;
        auto* holderRow = new QHBoxLayout(holder);
        holderRow->setContentsMargins(indent, 0, 0, 0);
        holderRow->addWidget(note);
        column->addWidget(holder);
    }
    if (QWidget* strip = buildStrip()) {
        auto* holder = new QWidget;
        auto* holderRow = new QHBoxLayout(holder);
        holderRow->setContentsMargins(indent, 0, 0, 0);
        holderRow->addWidget(strip);
        column->addWidget(holder);
    }
    layout_->insertWidget(0, content_);
    if (isVisible())
        content_->show();
    if (focusedIndex >= 0) {
        const QList<QWidget*> same = content_->findChildren<QWidget*>(focusedName);
        if (focusedIndex < same.size() && same.at(focusedIndex)->focusPolicy() != Qt::NoFocus)
            same.at(focusedIndex)->setFocus(Qt::OtherFocusReason);
        else if (QWidget* header = content_->findChild<QWidget*>(QStringLiteral("decisionRowHeader")))
            header->setFocus(Qt::OtherFocusReason);
    }

    if (inline_ && !foldBox_) {
        foldBox_ = new QWidget;
        foldBox_->setObjectName(QStringLiteral("decisionRowFold"));
        auto* foldRow = new QHBoxLayout(foldBox_);
        foldRow->setContentsMargins(indent, 6, 0, 0);
        foldBox_->setFixedHeight(0);
        layout_->addWidget(foldBox_);
    }
    if (foldBox_ && card_ && card_->parentWidget() != foldBox_) {
        foldBox_->layout()->addWidget(card_);
        card_->show();
    }
    updateGeometry();
}
