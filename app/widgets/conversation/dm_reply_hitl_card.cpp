#include "widgets/conversation/dm_reply_hitl_card.h"

#include "services/messaging/messaging_thread_conversation_data_source.h"
#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/figures/loading_indicator.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

TextStyle dmReplyStyle(qreal size, int weight)
{
    TextStyle style = AppTheme::bodySmall();
    style.size = size;
    style.weight = weight;
    style.height.reset();
    return style;
}

// A quote: a 2 px rule on the left and the text inset 12 from it, 4 above and below.
class DmReplyQuoteBlock : public QWidget {
public:
    DmReplyQuoteBlock(QLabel* text, std::function<QColor(const QWidget*)> rule, QWidget* parent = nullptr)
        : QWidget(parent)
        , rule_(std::move(rule))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kXs, 0, OrloSpacing::kXs);
        layout->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRectF(0, 0, 2, height()), rule_(this));
    }

private:
    std::function<QColor(const QWidget*)> rule_;
};

QColor dmReplyWithAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

// The one-line row of a settled draft: glyph and label; a press expands or folds the proposed text.
class DmReplyResolvedRow : public PressableWidget {
public:
    DmReplyResolvedRow(const DmReplyStatusVisual& visual, QWidget* parent = nullptr)
        : PressableWidget(parent)
    {
        setObjectName(QStringLiteral("dmReplyResolvedRow"));
        setAccessibleName(visual.label);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
        layout->setSpacing(OrloSpacing::kSm);
        auto* glyph = new ThemedLabel(visual.glyph, [](const QWidget*) { return dmReplyStyle(14, 400); },
            [](const QWidget* context) { return AppTheme::txtPrimary(context); }, this);
        glyph->setObjectName(QStringLiteral("dmReplyGlyph"));
        auto* label = new ThemedLabel(visual.label, [](const QWidget*) { return dmReplyStyle(14, 500); },
            [](const QWidget* context) { return AppTheme::txtPrimary(context); }, this);
        label->setObjectName(QStringLiteral("dmReplyStatus"));
        label->setWordWrap(true);
        for (QLabel* part : { static_cast<QLabel*>(glyph), static_cast<QLabel*>(label) })
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(glyph, 0, Qt::AlignTop);
        layout->addWidget(label, 1);
    }

protected:
    void trigger() override { }
    qreal focusRingRadius() const override { return OrloRadius::kXs; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintPressWash(p, OrloRadius::kXs);
    }
};

} // namespace

// ---- pill

DmReplyActionPill::DmReplyActionPill(QString text, bool primary, QWidget* parent)
    : PressableWidget(parent)
    , text_(std::move(text))
    , primary_(primary)
{
    setAccessibleName(text_);
    setText(text_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DmReplyActionPill::sizeHint() const
{
    const QFontMetricsF metrics(dmReplyStyle(14, 500).font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(text_))) + 2 * kPadding, kHeight);
}

QSize DmReplyActionPill::minimumSizeHint() const { return sizeHint(); }

void DmReplyActionPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    QColor ink;
    if (primary_) {
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? AppTheme::accent() : dmReplyWithAlpha(AppTheme::accent(), kDisabledFillAlpha));
        p.drawRoundedRect(box, radius, radius);
        ink = AppTheme::color(this, OrloColor::inkOnAccent);
    } else {
        p.setPen(QPen(AppTheme::hitlBorderColor(this), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, radius, radius);
        ink = AppTheme::hitlHeaderColor(this);
        if (!isEnabled())
            ink = dmReplyWithAlpha(ink, kDisabledTextAlpha);
    }
    if (isEnabled())
        paintPressWash(p, radius);
    const TextStyle style = dmReplyStyle(14, 500);
    const qreal line = FigureText::lineHeight(style);
    FigureText::paint(p, QRectF(kPadding, (height() - line) / 2, width() - 2 * kPadding, line), style, ink,
        FigureText::lines(style, text_, width() - 2 * kPadding, 1), Qt::AlignHCenter);
}

// ---- card

DmReplyHitlCard::DmReplyHitlCard(PendingActionSnapshot snapshot, Action approve, Action decline, bool dimmed, QWidget* parent)
    : QWidget(parent)
    , snapshot_(std::move(snapshot))
    , approve_(std::move(approve))
    , decline_(std::move(decline))
    , dimmed_(dimmed)
{
    setObjectName(QStringLiteral("dmReplyHitlCard"));
    if (showsPendingForm(snapshot_))
        buildPending();
    else
        buildResolved();
}

DmReplyHitlCard* DmReplyHitlCard::forCell(const HitlInterruptCell& cell, Action approve, Action decline, QWidget* parent)
{
    const std::optional<PendingActionSnapshot> snapshot = MessagingThreadConversationDataSource::snapshotOf(cell);
    if (!snapshot)
        return nullptr;
    const bool dimmed = cell.payload.value(QLatin1StringView("dimmed")).toBool();
    return new DmReplyHitlCard(*snapshot, std::move(approve), std::move(decline), dimmed, parent);
}

bool DmReplyHitlCard::showsPendingForm(const PendingActionSnapshot& snapshot)
{
    return snapshot.status == QLatin1String("PENDING") || snapshot.canRetry();
}

std::optional<QString> DmReplyHitlCard::failureText(const PendingActionSnapshot& snapshot)
{
    if (!snapshot.canRetry())
        return std::nullopt;
    const auto outcome = PendingActionOutcome::tryParse(snapshot.payload.value(QLatin1StringView("outcome")));
    return outcome && outcome->line ? *outcome->line : kNotSentText;
}

DmReplyStatusVisual DmReplyHitlCard::statusVisual(const PendingActionSnapshot& snapshot)
{
    const auto outcome = PendingActionOutcome::tryParse(snapshot.payload.value(QLatin1StringView("outcome")));
    const std::optional<QString> line = outcome ? outcome->line : std::nullopt;
    const QString& status = snapshot.status;
    if (status == QLatin1String("EXECUTED") && line)
        return { QStringLiteral("✅"), *line };
    if (status == QLatin1String("APPROVED") || status == QLatin1String("EXECUTED"))
        return { QStringLiteral("✅"),
            QStringLiteral("Approved — sent to ") + snapshot.recipientDisplay() + QStringLiteral(" on ") + snapshot.channelDisplay() };
    if (status == QLatin1String("FAILED"))
        return { QStringLiteral("—"), line.value_or(kNotSentText) };
    if (status == QLatin1String("EXECUTING"))
        return { QStringLiteral("—"), QStringLiteral("Sending") };
    if (status == QLatin1String("REJECTED"))
        return { QStringLiteral("—"), QStringLiteral("Declined") };
    if (status == QLatin1String("EXPIRED"))
        return { QStringLiteral("⏰"), QStringLiteral("Expired — window closed") };
    if (status == QLatin1String("SUPERSEDED"))
        return { QStringLiteral("↻"), QStringLiteral("Updated by a fresher draft") };
    return { QStringLiteral("ℹ️"), status };
}

void DmReplyHitlCard::buildPending()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, OrloSpacing::kSm, 0, OrloSpacing::kSm);

    ElegantCardParams look;
    look.padding = QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
    look.toneColor = AppTheme::accent();
    look.elevation = ElegantElevation::standard;
    look.radius = OrloRadius::kSm;
    auto* card = new ElegantCard(look, this);
    card->setObjectName(QStringLiteral("dmReplyPendingBubble"));
    bubble_ = card;
    outer->addWidget(card);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(OrloSpacing::kSm);
    auto* section = new ElegantSectionLabel(kSectionLabel, false, column);
    header->addWidget(section, 1);
    auto* chip = new ElegantToneChip(snapshot_.recipientDisplay() + QStringLiteral(" · ") + snapshot_.channelDisplay(),
        ElegantTone::neutral, false, column);
    chip->setObjectName(QStringLiteral("dmReplyRecipientChip"));
    chip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header->addWidget(chip, 0, Qt::AlignVCenter);
    layout->addLayout(header);
    layout->addSpacing(OrloSpacing::kMd);

    const QString draft = snapshot_.draftText().trimmed();
    if (!draft.isEmpty()) {
        quote_ = new ThemedLabel(draft, [](const QWidget*) { return dmReplyStyle(16, 400); },
            [](const QWidget* context) { return dmReplyWithAlpha(AppTheme::txtPrimary(context), 0.88); });
        quote_->setObjectName(QStringLiteral("dmReplyDraft"));
        quote_->setWordWrap(true);
        quote_->setTextFormat(Qt::PlainText);
        quote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(new DmReplyQuoteBlock(quote_, [](const QWidget*) { return dmReplyWithAlpha(AppTheme::accent(), 0.35); }));
    }
    if (const auto failure = failureText(snapshot_)) {
        layout->addSpacing(OrloSpacing::kMd);
        failure_ = new ThemedLabel(*failure, [](const QWidget*) { return dmReplyStyle(14, 300); },
            [](const QWidget* context) { return AppTheme::warningClr(context); }, column);
        failure_->setObjectName(QStringLiteral("dmReplyFailure"));
        failure_->setWordWrap(true);
        failure_->setTextFormat(Qt::PlainText);
        layout->addWidget(failure_);
    }
    layout->addSpacing(OrloSpacing::kMd);

    const bool retry = snapshot_.canRetry();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(OrloSpacing::kSm);
    primary_ = new DmReplyActionPill(retry ? QStringLiteral("Try again") : QStringLiteral("Approve"), true, column);
    secondary_ = new DmReplyActionPill(retry ? QStringLiteral("Dismiss") : QStringLiteral("Decline"), false, column);
    primary_->setObjectName(QStringLiteral("dmReplyPrimary"));
    secondary_->setObjectName(QStringLiteral("dmReplySecondary"));
    buttons->addWidget(primary_, 1);
    buttons->addWidget(secondary_, 1);
    layout->addLayout(buttons);
    connect(primary_, &QAbstractButton::clicked, this, [this] {
        if (approve_)
            approve_();
    });
    connect(secondary_, &QAbstractButton::clicked, this, [this] {
        if (decline_)
            decline_();
    });

    if (snapshot_.changedLocally) {
        primary_->setEnabled(false);
        secondary_->setEnabled(false);
        layout->addSpacing(OrloSpacing::kSm);
        footer_ = new QWidget(column);
        footer_->setObjectName(QStringLiteral("dmReplySendingFooter"));
        auto* footerLayout = new QHBoxLayout(footer_);
        footerLayout->setContentsMargins(0, 0, 0, 0);
        footerLayout->setSpacing(OrloSpacing::kSm);
        footerLayout->addWidget(new LoadingIndicator(12, 2, footer_));
        footerLayout->addWidget(new ThemedLabel(kSendingText, [](const QWidget*) { return dmReplyStyle(12, 400); },
            [](const QWidget* context) { return AppTheme::txtSecondary(context); }, footer_));
        footerLayout->addStretch(1);
        layout->addWidget(footer_);
    }
    card->setChild(column);

    fade_ = new QGraphicsOpacityEffect(card);
    dim_ = new AnimatedValue(dimmed_ ? kDimmedOpacity : 1.0, kDimMs, QEasingCurve::InOutCubic, this);
    fade_->setOpacity(dim_->value());
    // An opacity of 1 is drawn without the effect, which keeps text crisp.
    fade_->setEnabled(dim_->value() < 1.0);
    card->setGraphicsEffect(fade_);
    connect(dim_, &AnimatedValue::changed, this, [this] {
        fade_->setOpacity(dim_->value());
        fade_->setEnabled(dim_->value() < 1.0);
    });
}

void DmReplyHitlCard::buildResolved()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, OrloSpacing::kXs, 0, OrloSpacing::kXs);
    outer->setSpacing(0);
    auto* row = new DmReplyResolvedRow(statusVisual(snapshot_), this);
    resolvedRow_ = row;
    outer->addWidget(row);

    const QString draft = snapshot_.draftText().trimmed();
    if (draft.isEmpty())
        return;
    auto* text = new ThemedLabel({}, [](const QWidget*) { return dmReplyStyle(14, 300); },
        [](const QWidget* context) { return AppTheme::txtTertiary(context); });
    text->setObjectName(QStringLiteral("dmReplyDraft"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    quote_ = text;
    resolvedBody_ = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(resolvedBody_);
    bodyLayout->setContentsMargins(48, 0, OrloSpacing::kMd, OrloSpacing::kSm);
    bodyLayout->addWidget(new DmReplyQuoteBlock(text, [](const QWidget* context) {
        return dmReplyWithAlpha(AppTheme::txtTertiary(context), 0.4);
    }));
    resolvedBody_->setVisible(false);
    outer->addWidget(resolvedBody_);
    // At most five lines, the last cut with an ellipsis, at the width the text gets.
    auto fit = [this, text, draft] {
        const int width = std::max(40, this->width() - 48 - OrloSpacing::kMd - OrloSpacing::kMd);
        text->setText(FigureText::lines(dmReplyStyle(14, 300), draft, width, kResolvedLines).join(QLatin1Char('\n')));
    };
    fit();
    connect(row, &QAbstractButton::clicked, this, [this, fit] {
        const bool expand = !resolvedBody_->isVisibleTo(this);
        fit();
        resolvedBody_->setVisible(expand);
    });
}

bool DmReplyHitlCard::isExpanded() const { return resolvedBody_ && resolvedBody_->isVisibleTo(this); }

void DmReplyHitlCard::setDimmed(bool dimmed)
{
    if (dimmed == dimmed_)
        return;
    dimmed_ = dimmed;
    if (dim_)
        dim_->animateTo(dimmed ? kDimmedOpacity : 1.0);
}

qreal DmReplyHitlCard::opacity() const { return dim_ ? dim_->value() : 1.0; }
