#include "widgets/home_v2/quiet_home.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "toolkit/value_notifier.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr qreal kQuietPromptBorder = 0.75;
constexpr qreal kQuietPromptBorderAlpha = 0.45;
constexpr qreal kQuietPromptTextAlpha = 0.8;
constexpr int kQuietPromptPadX = 20;
constexpr int kQuietPromptPadY = 10;
constexpr int kQuietPromptMinHeight = 44;
constexpr int kQuietPromptGap = 8;
constexpr int kQuietMoreLinkPadX = 16;
constexpr qreal kQuietMoreLinkAlpha = 0.85;

QColor quietHomeAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

TextStyle quietPromptStyle()
{
    return AppTheme::plainText(16, 400);
}

TextStyle quietMoreStyle()
{
    return AppTheme::plainText(14, 300).withLetterSpacing(0.25);
}

// The text cut to at most `lines` lines of `width`, the last one ending in an ellipsis when cut.
QStringList quietPromptLines(const QString& text, const QFont& font, qreal width, int lines)
{
    QStringList out;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int start = 0;
    while (out.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        start = line.textStart();
        out.append(text.mid(start, line.textLength()).trimmed());
    }
    layout.endLayout();
    if (out.size() == lines && start + text.mid(start).size() > 0) {
        const QString rest = text.mid(start).trimmed();
        out.last() = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
    }
    return out;
}

// A starter prompt: an outlined pill holding the label, at most two lines.
class QuietOutlinedPrompt : public PressableWidget {
public:
    QuietOutlinedPrompt(QString label, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , label_(std::move(label))
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("quietPrompt"));
        setAccessibleName(label_);
        setText(label_);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFont font = quietPromptStyle().font();
        const QFontMetricsF metrics(font);
        const int available = parentWidget() ? parentWidget()->width() : 360;
        const qreal textWidth = std::min<qreal>(metrics.horizontalAdvance(label_), std::max(available - 2 * kQuietPromptPadX, 80));
        const int lines = quietPromptLines(label_, font, textWidth + 1, 2).size();
        const int h = std::max<int>(kQuietPromptMinHeight, int(std::ceil(lines * metrics.height() + 2 * kQuietPromptPadY)));
        return { int(std::ceil(textWidth)) + 2 * kQuietPromptPadX + 1, h };
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        const QFont font = quietPromptStyle().font();
        const int lines = quietPromptLines(label_, font, std::max(1, w - 2 * kQuietPromptPadX), 2).size();
        return std::max<int>(kQuietPromptMinHeight, int(std::ceil(lines * QFontMetricsF(font).height() + 2 * kQuietPromptPadY)));
    }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    QRectF focusRingRect() const override { return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5); }
    qreal focusRingRadius() const override { return height() / 2.0; }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(kQuietPromptBorder / 2, kQuietPromptBorder / 2, -kQuietPromptBorder / 2,
                                                   -kQuietPromptBorder / 2);
        const qreal radius = box.height() / 2;
        if (isPressed() || isHovered()) {
            QPainterPath clip;
            clip.addRoundedRect(box, radius, radius);
            p.fillPath(clip, AppTheme::subtleOverlay(this, isPressed() ? 0.08 : 0.05));
        }
        p.setPen(QPen(quietHomeAlpha(AppTheme::txtTertiary(this), kQuietPromptBorderAlpha), kQuietPromptBorder));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, radius, radius);
        const QFont font = quietPromptStyle().font();
        p.setFont(font);
        p.setPen(quietHomeAlpha(AppTheme::txtPrimary(this), kQuietPromptTextAlpha));
        const QRectF text = box.adjusted(kQuietPromptPadX, kQuietPromptPadY, -kQuietPromptPadX, -kQuietPromptPadY);
        p.drawText(text, Qt::AlignCenter, quietPromptLines(label_, font, text.width(), 2).join(QLatin1Char('\n')));
        p.end();
        PressableWidget::paintEvent(event);
    }

private:
    QString label_;
    std::function<void()> onTap_;
};

// The link under the prompts; the whole 44 px high area takes the tap.
class QuietMoreLink : public PressableWidget {
public:
    QuietMoreLink(QString label, std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , label_(std::move(label))
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("quietMoreLink"));
        setAccessibleName(label_);
        setText(label_);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(quietMoreStyle().font());
        return { int(std::ceil(metrics.horizontalAdvance(label_))) + 2 * kQuietMoreLinkPadX, kQuietPromptMinHeight };
    }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setFont(quietMoreStyle().font());
        p.setPen(quietHomeAlpha(AppTheme::txtSecondary(this), kQuietMoreLinkAlpha));
        p.drawText(rect(), Qt::AlignCenter, label_);
        p.end();
        PressableWidget::paintEvent(event);
    }

private:
    QString label_;
    std::function<void()> onTap_;
};

} // namespace

QString homeGreeting(const QDateTime& time, const std::optional<QString>& name)
{
    const int hour = time.time().hour();
    const QString greeting = hour >= 5 && hour <= 11 ? QStringLiteral("Good morning")
        : hour >= 12 && hour <= 16                  ? QStringLiteral("Good afternoon")
                                                    : QStringLiteral("Good evening");
    const QString trimmed = name ? name->trimmed() : QString();
    if (trimmed.isEmpty())
        return greeting + QLatin1Char('.');
    return greeting + QStringLiteral(", ") + trimmed + QLatin1Char('.');
}

// ---- SeatedIllustration

SeatedIllustration::SeatedIllustration(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("seatedIllustration"));
    setFixedSize(kWidth, kHeight);
    // Decoration only: nothing for assistive technology to read.
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor SeatedIllustration::tint() const
{
    return quietHomeAlpha(AppTheme::txtTertiary(this), 0.85);
}

void SeatedIllustration::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintTintedAsset(p, QRectF(rect()), QString::fromLatin1(kAsset), tint());
}

// ---- BreathingFigure

BreathingFigure::BreathingFigure(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , animation_(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("breathingFigure"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (child_) {
        child_->setParent(this);
        child_->hide();
    }
    // One breath in and one out per loop; the ease is applied to each half in breath().
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(2 * kHalfBreathMs);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&reducedMotion(), &ChangeNotifier::changed, this, [this] { followMotionSetting(); });
    followMotionSetting();
}

BreathingFigure::~BreathingFigure()
{
    animation_->stop();
}

ValueNotifier<bool>& BreathingFigure::reducedMotion()
{
    static ValueNotifier<bool> reduced(false);
    return reduced;
}

bool BreathingFigure::isBreathing() const
{
    return animation_->state() == QAbstractAnimation::Running;
}

qreal BreathingFigure::breath() const
{
    if (!isBreathing())
        return 1.0;
    const qreal t = animation_->currentValue().toReal();
    const qreal half = t < 0.5 ? t * 2 : (1 - t) * 2;
    return QEasingCurve(QEasingCurve::InOutSine).valueForProgress(half);
}

qreal BreathingFigure::currentScale() const
{
    return kMinScale + (1 - kMinScale) * breath();
}

qreal BreathingFigure::currentOpacity() const
{
    return kMinOpacity + (1 - kMinOpacity) * breath();
}

QSize BreathingFigure::sizeHint() const
{
    return child_ ? child_->sizeHint() : QSize();
}

void BreathingFigure::followMotionSetting()
{
    if (reducedMotion().value()) {
        animation_->stop();
        update();
        return;
    }
    if (!isBreathing())
        animation_->start();
}

void BreathingFigure::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        pictureStale_ = true;
    QWidget::changeEvent(event);
}

void BreathingFigure::paintEvent(QPaintEvent*)
{
    if (!child_)
        return;
    const qreal dpr = devicePixelRatioF();
    if (pictureStale_ || picture_.size() != child_->size() * dpr) {
        child_->resize(size());
        picture_ = QPixmap(child_->size() * dpr);
        picture_.setDevicePixelRatio(dpr);
        picture_.fill(Qt::transparent);
        child_->render(&picture_, QPoint(), QRegion(), QWidget::DrawChildren);
        pictureStale_ = false;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(currentOpacity());
    const qreal scale = currentScale();
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-centre);
    p.drawPixmap(QPointF(0, 0), picture_);
}

// ---- QuietPromptSuggestions

QuietPromptSuggestions::QuietPromptSuggestions(QList<InteractionPreset> presets, Pick onPick, QWidget* parent)
    : QWidget(parent)
    , presets_(std::move(presets))
    , onPick_(std::move(onPick))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("quietPromptSuggestions"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rebuild();
}

QList<QWidget*> QuietPromptSuggestions::prompts() const
{
    return prompts_;
}

QWidget* QuietPromptSuggestions::moreLink() const
{
    return more_;
}

QString QuietPromptSuggestions::moreLabel() const
{
    if (presets_.size() < 2)
        return {};
    if (expanded_)
        return QStringLiteral("Fewer suggestions");
    const int hidden = int(presets_.size()) - 1;
    return hidden == 1 ? QStringLiteral("1 more suggestion") : QString::number(hidden) + QStringLiteral(" more suggestions");
}

void QuietPromptSuggestions::toggle()
{
    expanded_ = !expanded_;
    rebuild();
}

void QuietPromptSuggestions::rebuild()
{
    while (QLayoutItem* item = layout_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    prompts_.clear();
    more_ = nullptr;
    if (presets_.isEmpty()) {
        setVisible(false);
        return;
    }
    const qsizetype shown = expanded_ ? presets_.size() : 1;
    for (qsizetype i = 0; i < shown; ++i) {
        const InteractionPreset preset = presets_.at(i);
        auto* prompt = new QuietOutlinedPrompt(preset.label, [this, preset] {
            if (onPick_)
                onPick_(preset);
        }, this);
        prompts_.append(prompt);
        layout_->addWidget(prompt);
        layout_->addSpacing(kQuietPromptGap);
    }
    if (presets_.size() > 1) {
        auto* link = new QuietMoreLink(moreLabel(), [this] { toggle(); }, this);
        more_ = link;
        layout_->addWidget(link, 0, Qt::AlignHCenter);
    }
}
