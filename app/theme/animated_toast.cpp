#include "theme/animated_toast.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_area.h"
#include "theme/color_math.h"
#include "theme/shadow_caster.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kToastAnimMs = 220;
constexpr int kToastFrameMs = 16;
constexpr qreal kToastRadius = OrloRadius::kSm;
constexpr qreal kToastBarWidth = 4;
constexpr qreal kToastBadge = 28;
constexpr qreal kToastTextLeft = kToastBarWidth + 12 + kToastBadge + 12;
constexpr qreal kToastCloseBox = 16 + 2 * 4;
constexpr qreal kToastCloseRight = 8 + kToastCloseBox + 12;

TextStyle toastTitleStyle() { return AppTheme::labelMedium().withWeight(600); }
TextStyle toastMessageStyle() { return AppTheme::labelSmall(); }
TextStyle toastActionStyle() { return AppTheme::labelSmall().withWeight(600); }

// Lines of `text` wrapped at `width`, at most `maxLines`, the last one ending in an ellipsis when cut.
QStringList toastWrap(const QString& text, const QFont& font, qreal width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int consumed = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(1, width));
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).simplified();
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            consumed = static_cast<int>(text.size());
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    Q_UNUSED(consumed);
    return lines;
}

} // namespace

ToastCardMetrics ToastCardMetrics::measure(const ToastItem& item, int width)
{
    ToastCardMetrics m;
    const qreal textWidth = std::max<qreal>(1, width - kToastTextLeft - kToastCloseRight);
    const TextStyle title = toastTitleStyle();
    const TextStyle message = toastMessageStyle();
    qreal y = 12;
    m.titleLines = toastWrap(item.title, title.font(), textWidth, 2);
    const qreal titleLine = title.lineHeight();
    m.title = QRectF(kToastTextLeft, y, textWidth, titleLine * m.titleLines.size());
    y = m.title.bottom();
    if (item.message) {
        y += 2;
        m.messageLines = toastWrap(*item.message, message.font(), textWidth, 3);
        m.message = QRectF(kToastTextLeft, y, textWidth, message.lineHeight() * m.messageLines.size());
        y = m.message.bottom();
    }
    if (!item.actions.isEmpty()) {
        y += 8;
        const QFontMetricsF metrics(toastActionStyle().font());
        const qreal h = toastActionStyle().lineHeight() + 8;
        qreal x = kToastTextLeft;
        for (const ToastAction& action : item.actions) {
            const qreal w = metrics.horizontalAdvance(action.label) + 16;
            m.actions.append(QRectF(x, y, w, h));
            x += w + 8;
        }
        y += h;
    }
    y += 12;
    m.height = qCeil(std::max<qreal>(y, kToastBadge + 24));
    // The text column is centred in the row; badge and close button are centred too.
    const qreal shift = (m.height - y) / 2;
    m.title.translate(0, shift);
    m.message.translate(0, shift);
    for (QRectF& r : m.actions)
        r.translate(0, shift);
    m.badge = QRectF(kToastBarWidth + 12, (m.height - kToastBadge) / 2, kToastBadge, kToastBadge);
    m.close = QRectF(width - 12 - kToastCloseBox, (m.height - kToastCloseBox) / 2, kToastCloseBox, kToastCloseBox);
    return m;
}

int ToastCardMetrics::preferredWidth(const ToastItem& item)
{
    qreal widest = QFontMetricsF(toastTitleStyle().font()).horizontalAdvance(item.title);
    if (item.message)
        widest = std::max(widest, QFontMetricsF(toastMessageStyle().font()).horizontalAdvance(*item.message));
    qreal actions = 0;
    const QFontMetricsF metrics(toastActionStyle().font());
    for (const ToastAction& action : item.actions)
        actions += metrics.horizontalAdvance(action.label) + 16 + 8;
    widest = std::max(widest, actions);
    return qCeil(kToastTextLeft + widest + kToastCloseRight);
}

AnimatedToast::AnimatedToast(std::shared_ptr<ToastItem> item, QWidget* layer)
    : QWidget(layer)
    , item_(std::move(item))
{
    setAttribute(Qt::WA_Hover);
    if (item_->builder) {
        QPointer<AnimatedToast> self(this);
        content_ = item_->builder([self] {
            if (self)
                self->dismiss();
        });
        if (content_) {
            // A parentless widget taken in as a child stays hidden until it is shown itself.
            content_->setParent(this);
            content_->show();
        }
        setGraphicsEffect(new QGraphicsOpacityEffect(this));
    } else {
        shadow_ = new ShadowCaster(this);
        shadow_->setShadows(AppTheme::shadowThemedMd(this), kToastRadius);
        // The close button and the actions are buttons over the painted card.
        closeButton_ = new PressableArea([this] { dismiss(); }, this);
        closeButton_->setAccessibleName(QStringLiteral("Close"));
        closeButton_->setRingRadius(-1);
        closeButton_->show();
        for (qsizetype i = 0; i < item_->actions.size(); ++i) {
            auto* button = new PressableArea([this, i] { runAction(int(i)); }, this);
            button->setAccessibleName(item_->actions[i].label);
            button->setRingRadius(4);
            button->show();
            actionButtons_ << button;
        }
    }
}

void AnimatedToast::runAction(int index)
{
    // The action runs first; then the toast leaves.
    QPointer<AnimatedToast> self(this);
    const auto command = item_->actions[index].onPressed;
    if (command)
        command();
    if (self)
        self->dismiss();
}

AnimatedToast::~AnimatedToast() = default;

qreal AnimatedToast::progress() const { return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(controller_); }

int AnimatedToast::preferredWidth() const
{
    if (content_)
        return content_->sizeHint().width();
    return ToastCardMetrics::preferredWidth(*item_);
}

int AnimatedToast::preferredHeight(int width) const
{
    if (content_)
        return content_->hasHeightForWidth() ? content_->heightForWidth(width) : content_->sizeHint().height();
    return ToastCardMetrics::measure(*item_, width).height;
}

void AnimatedToast::setBaseGeometry(const QRect& rect, bool wide)
{
    base_ = rect;
    wide_ = wide;
    if (!content_) {
        metrics_ = ToastCardMetrics::measure(*item_, rect.width());
        closeButton_->setGeometry(metrics_.close.adjusted(-4, -4, 4, 4).toAlignedRect());
        for (qsizetype i = 0; i < actionButtons_.size(); ++i)
            actionButtons_[i]->setGeometry(metrics_.actions.value(i).toAlignedRect());
    }
    applyFrame();
}

void AnimatedToast::start()
{
    if (started_)
        return;
    // The duration counts from the first show and includes the entry animation.
    started_ = true;
    animate(+1);
    QPointer<AnimatedToast> self(this);
    lifetime_ = ToastQueue::instance().clock().singleShot(item_->durationMs, this, [self] {
        if (self)
            self->dismiss();
    });
}

void AnimatedToast::dismiss()
{
    if (leaving_)
        return;
    leaving_ = true;
    lifetime_.stop();
    animate(-1);
}

void AnimatedToast::animate(int direction)
{
    Clock& clock = ToastQueue::instance().clock();
    direction_ = direction;
    controllerFrom_ = controller_;
    animStart_ = clock.elapsedMs();
    ticker_ = clock.periodic(kToastFrameMs, this, [this] { tick(); });
    const qreal distance = direction > 0 ? 1 - controller_ : controller_;
    finisher_ = clock.singleShot(static_cast<qint64>(std::ceil(distance * kToastAnimMs)), this, [this] { tick(); });
}

void AnimatedToast::tick()
{
    const qint64 elapsed = ToastQueue::instance().clock().elapsedMs() - animStart_;
    controller_ = std::clamp(controllerFrom_ + direction_ * static_cast<qreal>(elapsed) / kToastAnimMs, 0.0, 1.0);
    applyFrame();
    const bool done = direction_ > 0 ? controller_ >= 1 : controller_ <= 0;
    if (!done)
        return;
    ticker_.stop();
    finisher_.stop();
    if (direction_ < 0) {
        // Still on screen at the end of the exit: leave the queue (this deletes the card).
        ToastQueue::instance().remove(item_.get());
    }
}

void AnimatedToast::applyFrame()
{
    const qreal v = progress();
    QRect frame = base_;
    if (wide_)
        frame.translate(qRound(0.4 * base_.width() * (1 - v)), 0);
    else
        frame.translate(0, qRound(0.4 * base_.height() * (1 - v)));
    setGeometry(frame);
    if (content_)
        content_->setGeometry(rect());
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect()))
        effect->setOpacity(v);
    if (shadow_) {
        shadow_->setShadows(AppTheme::shadowThemedMd(this), kToastRadius);
        shadow_->setOpacity(v);
    }
    update();
}

void AnimatedToast::paintEvent(QPaintEvent*)
{
    if (content_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(progress());
    const QRectF box = QRectF(rect());
    CleanCardOptions options;
    options.borderRadius = kToastRadius;
    options.shadow = QList<BoxShadow> {}; // drawn around the card by the shadow caster
    BoxDecoration decoration = AppTheme::cleanCardDecorationThemed(this, options);
    QPainterPath shape;
    shape.addRoundedRect(box, kToastRadius, kToastRadius);
    painter.fillPath(shape, decoration.fill);

    const QColor accent = toastAccent(item_->variant, this);
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(QRectF(0, 0, kToastBarWidth, box.height()), accent);
    painter.restore();

    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorMath::withAlpha(accent, 0.12));
    painter.drawEllipse(metrics_.badge);
    AppIcons::paintGlyph(painter, metrics_.badge, toastGlyph(item_->variant), 16, accent);

    const TextStyle title = toastTitleStyle();
    painter.setFont(title.font());
    painter.setPen(AppTheme::txtPrimary(this));
    qreal y = metrics_.title.top();
    for (const QString& line : metrics_.titleLines) {
        painter.drawText(QRectF(metrics_.title.left(), y, metrics_.title.width(), title.lineHeight()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += title.lineHeight();
    }
    if (!metrics_.messageLines.isEmpty()) {
        const TextStyle message = toastMessageStyle();
        painter.setFont(message.font());
        painter.setPen(AppTheme::txtSecondary(this));
        y = metrics_.message.top();
        for (const QString& line : metrics_.messageLines) {
            painter.drawText(QRectF(metrics_.message.left(), y, metrics_.message.width(), message.lineHeight()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += message.lineHeight();
        }
    }
    const TextStyle action = toastActionStyle();
    for (qsizetype i = 0; i < metrics_.actions.size() && i < item_->actions.size(); ++i) {
        const QRectF r = metrics_.actions[i];
        if (actionButtons_.value(i) && actionButtons_[i]->isPressed()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ColorMath::withAlpha(accent, 0.1));
            painter.drawRoundedRect(r, OrloRadius::kXs, OrloRadius::kXs);
        }
        painter.setFont(action.font());
        painter.setPen(accent);
        painter.drawText(r, Qt::AlignCenter, item_->actions[i].label);
    }
    if (closeButton_ && closeButton_->isPressed()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, 0.1));
        painter.drawEllipse(metrics_.close.center(), 18, 18);
    }
    AppIcons::paintGlyph(painter, metrics_.close, QChar(AppIcons::kClose), 16, AppTheme::txtSecondary(this));

    if (decoration.borderWidth > 0) {
        painter.setPen(QPen(decoration.borderColor, decoration.borderWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal half = decoration.borderWidth / 2;
        painter.drawRoundedRect(box.adjusted(half, half, -half, -half), kToastRadius - half, kToastRadius - half);
    }
}

ToastStack::ToastStack(QWidget* layer)
    : QObject(layer)
    , layer_(layer)
{
    layer_->installEventFilter(this);
    connect(&ToastQueue::instance(), &ToastQueue::keepClearChanged, this, &ToastStack::place);
}

QList<AnimatedToast*> ToastStack::cards() const
{
    QList<AnimatedToast*> out;
    for (const auto& card : cards_) {
        if (card)
            out << card.data();
    }
    return out;
}

void ToastStack::rebuild(const QList<std::shared_ptr<ToastItem>>& items)
{
    QList<QPointer<AnimatedToast>> next;
    for (const auto& item : items) {
        AnimatedToast* card = nullptr;
        for (const auto& existing : cards_) {
            if (existing && existing->item() == item)
                card = existing.data();
        }
        if (!card) {
            card = new AnimatedToast(item, layer_);
            card->start();
        }
        next << card;
    }
    for (const auto& old : cards_) {
        if (old && !next.contains(old))
            delete old.data();
    }
    cards_ = next;
    place();
    for (const auto& card : cards_) {
        if (card && card->isHidden())
            card->show();
    }
}

void ToastStack::place()
{
    const QSize size = layer_->size();
    const bool wide = ToastLayout::isWide(size.width());
    const auto sizesFor = [&](int widest) {
        QList<QSize> sizes;
        for (const auto& card : cards_) {
            const int w = std::min(widest, ToastLayout::cardWidth(size.width(), card ? card->preferredWidth() : ToastLayout::kMinCardWidth));
            sizes << QSize(w, card ? card->preferredHeight(w) : 0);
        }
        return sizes;
    };
    const QList<QSize> sizes = sizesFor(size.width());
    QList<QRect> rects = ToastLayout::place(size, sizes);

    // Keep clear of the areas that asked for it: pass beside them at the narrowest width, or else rise
    // above them (never off the top; then the stack stays where it was).
    watchKeepClear();
    const QList<QRect> keepClear = ToastQueue::instance().keepClearRects(layer_);
    if (ToastLayout::meets(rects, keepClear)) {
        const QList<QRect> narrow = ToastLayout::place(size, sizesFor(ToastLayout::kMinCardWidth));
        if (wide && !ToastLayout::meets(narrow, keepClear)) {
            rects = narrow;
        } else {
            QList<QRect> lifted = rects;
            for (int step = 0; step < 8 && ToastLayout::meets(lifted, keepClear); ++step) {
                int top = size.height();
                for (const QRect& area : keepClear) {
                    for (const QRect& card : lifted) {
                        if (card.intersects(area))
                            top = std::min(top, area.top());
                    }
                }
                lifted = ToastLayout::place(size, sizes, top - 8);
            }
            if (!lifted.isEmpty() && lifted.first().top() >= 0)
                rects = lifted;
        }
    }
    for (qsizetype i = 0; i < cards_.size(); ++i) {
        if (cards_[i])
            cards_[i]->setBaseGeometry(rects[i], wide);
    }
}

void ToastStack::watchKeepClear()
{
    // A keep-clear widget moves with its own geometry and with that of its ancestors (a scrolled page).
    for (QWidget* widget : ToastQueue::instance().keepClearWidgets()) {
        for (QWidget* step = widget; step && !step->isWindow(); step = step->parentWidget()) {
            if (!watched_.contains(step)) {
                watched_.append(step);
                step->installEventFilter(this);
            }
        }
    }
    watched_.removeAll(nullptr);
}

bool ToastStack::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == layer_ && event->type() == QEvent::Resize) {
        place(); // follows window resizes; cards keep their timers
    } else if (watched != layer_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    return false;
}
