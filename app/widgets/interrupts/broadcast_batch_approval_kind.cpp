#include "widgets/interrupts/broadcast_batch_approval_kind.h"

#include "shell/artifact_panel_calls.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "toolkit/log_categories.h"
#include "widgets/chat/chat_row_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kBroadcastPreviewLines = 6;
constexpr int kBroadcastProviderIcon = 16;
constexpr int kBroadcastPlaceholderGlyph = 20;
constexpr int kBroadcastPlaySign = 22;

QString broadcastInterruptIdOf(const Message& message) { return message.interruptId.value_or(message.id); }

QString broadcastSagaIdOf(const Message& message)
{
    return broadcast_batch::sagaIdOf(message.meta(QStringLiteral("payload"))).value_or(QString());
}

// `text` wrapped at `width`, kept to `lines` lines: the last kept line ends with an ellipsis when text is left over.
QString broadcastClampLines(const QString& text, const QFont& font, int width, int lines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    int lastStart = 0;
    bool more = false;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (count == lines) {
            more = true;
            break;
        }
        lastStart = line.textStart();
        ++count;
    }
    layout.endLayout();
    if (!more)
        return text;
    const QString last = text.mid(lastStart).simplified();
    return text.left(lastStart) + QFontMetrics(font).elidedText(last, Qt::ElideRight, width);
}

// The provider's icon, tinted in the secondary text colour; only built when the lookup has one.
class BroadcastProviderIcon : public QWidget {
public:
    explicit BroadcastProviderIcon(QString asset)
        : asset_(std::move(asset))
    {
        setFixedSize(kBroadcastProviderIcon, kBroadcastProviderIcon);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintTintedAsset(painter, QRectF(rect()), asset_, AppTheme::txtSecondary(this));
    }

private:
    QString asset_;
};

// The single post of a one-post batch, in a rounded box on the secondary background.
class BroadcastSingleItemPreviewBlock : public QWidget {
public:
    explicit BroadcastSingleItemPreviewBlock(const BroadcastSingleItemPreview& preview)
    {
        setObjectName(QStringLiteral("broadcastSingleItemPreview"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd);
        column->setSpacing(OrloSpacing::kSm);

        auto* header = new QHBoxLayout;
        header->setSpacing(OrloSpacing::kSm);
        if (const auto asset = providerIconAsset(preview.platform))
            header->addWidget(new BroadcastProviderIcon(*asset));
        QString headerText = broadcast_batch::platformLabel(preview.platform);
        if (preview.targetLabel && !preview.targetLabel->isEmpty())
            headerText += QStringLiteral(" · To ") + *preview.targetLabel;
        auto* headerLabel = new ChatRowLabel(headerText, { 13, 600 }, [](const QWidget* c) { return AppTheme::txtPrimary(c); });
        headerLabel->setObjectName(QStringLiteral("broadcastPreviewHeader"));
        headerLabel->setMinimumWidth(1);
        headerLabel->setToolTip(headerText);
        header->addWidget(headerLabel, 1);
        column->addLayout(header);
        headerText_ = headerText;
        headerLabel_ = headerLabel;

        if (!preview.text.isEmpty()) {
            auto* text = new ChatRowLabel(preview.text, { 14, 400 }, [](const QWidget* c) { return AppTheme::txtPrimary(c); });
            text->setObjectName(QStringLiteral("broadcastPreviewText"));
            text->setWordWrap(true);
            text->setTextFormat(Qt::PlainText);
            text->setMinimumWidth(1);
            column->addWidget(text);
            postText_ = preview.text;
            postLabel_ = text;
        }
        if (!preview.media.isEmpty()) {
            auto* strip = new QHBoxLayout;
            strip->setSpacing(OrloSpacing::kSm);
            for (const BroadcastSingleItemMedia& medium : preview.media)
                strip->addWidget(new BroadcastMediaChip(medium));
            strip->addStretch(1);
            column->addLayout(strip);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bgSecondary(this));
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kMd, OrloRadius::kMd);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // One line, cut with an ellipsis.
        headerLabel_->setText(headerLabel_->fontMetrics().elidedText(headerText_, Qt::ElideRight, std::max(1, headerLabel_->width())));
        // At most six lines, the last one cut with an ellipsis.
        if (postLabel_)
            postLabel_->setText(broadcastClampLines(postText_, postLabel_->font(), std::max(1, postLabel_->contentsRect().width()),
                                                    kBroadcastPreviewLines));
    }

private:
    QString headerText_;
    ChatRowLabel* headerLabel_ = nullptr;
    QString postText_;
    ChatRowLabel* postLabel_ = nullptr;
};

// Paints the play sign of a video chip over its picture.
class BroadcastPlaySign : public QWidget {
public:
    explicit BroadcastPlaySign(QWidget* chip)
        : QWidget(chip)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(chip->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(QPointF(width() / 2.0 - kBroadcastPlaySign / 2.0, height() / 2.0 - kBroadcastPlaySign / 2.0),
                            QSizeF(kBroadcastPlaySign, kBroadcastPlaySign));
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::color(this, OrloColor::shadowInk, 140));
        painter.drawEllipse(circle);
        AppIcons::paintGlyph(painter, circle, AppIcons::forActionIconKey(QStringLiteral("play")), 12,
                             AppTheme::color(this, OrloColor::inkOnMedia));
    }
};

} // namespace

void registerBroadcastPayloadKinds(PayloadKindRegistry& registry)
{
    registry.registerKind(ChatPayloadKind::broadcastBatchApprovalV1, renderBroadcastBatchApprovalBody,
                          composeBroadcastBatchApprovalConfirmEvent, { .cancelEvent = composeBroadcastBatchApprovalCancelEvent });
}

ChatResumeEventPtr composeBroadcastBatchApprovalConfirmEvent(QWidget*, const Message& message, HitlPayloadController&)
{
    return std::make_shared<ReleaseBroadcastEventV1>(broadcastInterruptIdOf(message), broadcastSagaIdOf(message));
}

ChatResumeEventPtr composeBroadcastBatchApprovalCancelEvent(QWidget*, const Message& message, HitlPayloadController&)
{
    return std::make_shared<CancelBroadcastEventV1>(broadcastInterruptIdOf(message), broadcastSagaIdOf(message));
}

QWidget* renderBroadcastBatchApprovalBody(QWidget*, const Message& message, HitlPayloadController&)
{
    const auto payload = BroadcastBatchApprovalPayloadV1::fromPayloadValue(message.meta(QStringLiteral("payload")));
    if (!payload) {
        auto* apology = new ChatRowLabel(BroadcastBatchApprovalCardBody::kUnreadableText, { 14, 400 },
                                         [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        apology->setObjectName(QStringLiteral("broadcastUnreadable"));
        apology->setWordWrap(true);
        return apology;
    }
    return new BroadcastBatchApprovalCardBody(*payload, message.conversationId, broadcastInterruptIdOf(message));
}

BroadcastStateChip broadcastStateChip(const QString& reviewState)
{
    if (reviewState == QLatin1String("AWAITING_REVIEW"))
        return { QStringLiteral("Waiting for your review"), ElegantTone::warning };
    if (reviewState == QLatin1String("PARTIALLY_RELEASED"))
        return { QStringLiteral("Partly sent"), ElegantTone::info };
    if (reviewState == QLatin1String("IN_PROGRESS"))
        return { QStringLiteral("Sending"), ElegantTone::info };
    if (reviewState == QLatin1String("COMPLETED"))
        return { QStringLiteral("Done"), ElegantTone::success };
    if (reviewState == QLatin1String("ABANDONED"))
        return { QStringLiteral("Held back"), ElegantTone::neutral };
    return { QStringLiteral("Needs a look"), ElegantTone::neutral };
}

QChar broadcastPlaceholderGlyph(const QString& type)
{
    const QString key = type.toLower();
    if (key == QLatin1String("video"))
        return AppIcons::forActionIconKey(QStringLiteral("reel"));
    if (key == QLatin1String("audio") || key == QLatin1String("voice"))
        return AppIcons::forActionIconKey(QStringLiteral("audio"));
    if (key == QLatin1String("document") || key == QLatin1String("doc") || key == QLatin1String("pdf"))
        return AppIcons::forActionIconKey(QStringLiteral("document"));
    return AppIcons::forActionIconKey(QStringLiteral("poster"));
}

BroadcastBatchApprovalCardBody::BroadcastBatchApprovalCardBody(BroadcastBatchApprovalPayloadV1 payload, QString conversationId,
                                                               QString interruptId, QWidget* parent)
    : QWidget(parent)
    , payload_(std::move(payload))
    , conversationId_(std::move(conversationId))
    , interruptId_(std::move(interruptId))
{
    setObjectName(QStringLiteral("broadcastBatchBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(OrloSpacing::kSm);
    auto* title = new ChatRowLabel(payload_.title, { 14, 500 }, [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    title->setObjectName(QStringLiteral("broadcastTitle"));
    title->setWordWrap(true);
    titleRow->addWidget(title, 1);
    const BroadcastStateChip chip = broadcastStateChip(payload_.reviewState);
    auto* chipWidget = new ElegantToneChip(chip.label, chip.tone);
    chipWidget->setObjectName(QStringLiteral("broadcastStateChip"));
    titleRow->addWidget(chipWidget, 0, Qt::AlignTop);
    column->addLayout(titleRow);

    auto* summary = new ChatRowLabel(payload_.summaryLine(), { 12, 400 }, [](const QWidget* c) { return AppTheme::txtTertiary(c); });
    summary->setObjectName(QStringLiteral("broadcastSummary"));
    summary->setWordWrap(true);
    column->addWidget(summary);

    const QString reviewLabel = reviewButtonLabel(payload_);
    if (!reviewLabel.isEmpty()) {
        PrimaryButtonParams params;
        params.text = reviewLabel;
        params.onPressed = [this] { openSagaReview(); };
        params.width = std::numeric_limits<qreal>::infinity();
        params.height = 44;
        auto* review = new PrimaryButton(params);
        review->setObjectName(QStringLiteral("broadcastReviewButton"));
        review->setAccessibleName(reviewLabel);
        column->addSpacing(OrloSpacing::kXs);
        column->addWidget(review);
        return;
    }
    column->addWidget(new BroadcastSingleItemPreviewBlock(*payload_.singleItemPreview));
    TextActionButtonParams editParams;
    editParams.onPressed = [this] { openSagaReview(); };
    auto* edit = new TextActionButton(editParams);
    edit->setObjectName(QStringLiteral("broadcastReviewAndEdit"));
    edit->setAccessibleName(QStringLiteral("Review & edit"));
    auto* editLabel = new ChatRowLabel(QStringLiteral("Review & edit"), { 13, 600 }, [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    edit->setChild(editLabel);
    column->addWidget(edit, 0, Qt::AlignLeft);
}

QString BroadcastBatchApprovalCardBody::reviewButtonLabel(const BroadcastBatchApprovalPayloadV1& payload)
{
    if (payload.totalPosts == 1 && payload.singleItemPreview)
        return {};
    return QStringLiteral("Review %1 →").arg(broadcast_batch::countedUnits(payload.totalPosts, QStringLiteral("item")));
}

void BroadcastBatchApprovalCardBody::openSagaReview() const
{
    qCDebug(lcHitl).noquote() << QStringLiteral("[BroadcastBatchApproval] open review of %1").arg(payload_.sagaId);
    const auto& open = ArtifactPanelCalls::instance().openSagaReview;
    if (open)
        open(conversationId_, interruptId_, payload_.sagaId, payload_.title);
}

BroadcastMediaChip::BroadcastMediaChip(BroadcastSingleItemMedia media, QWidget* parent)
    : QWidget(parent)
    , media_(std::move(media))
{
    setFixedSize(kSize, kSize);
    const QString type = media_.type.toLower();
    const auto address = media_.pictureUrl();
    if ((type == QLatin1String("image") || type == QLatin1String("video")) && address && !address->isEmpty()) {
        picture_ = new NetworkPicture(*address, NetworkPictureFit::cover, NetworkPictureBackdrop::none, true, this);
        picture_->setGeometry(rect());
        picture_->setCornerRadius(OrloRadius::kMd);
        picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
        QWidget* playSign = type == QLatin1String("video") ? new BroadcastPlaySign(this) : nullptr;
        connect(picture_, &NetworkPicture::failed, this, [this, playSign] {
            picture_->hide();
            if (playSign)
                playSign->hide();
            update();
        });
        connect(picture_, &NetworkPicture::ready, this, qOverload<>(&QWidget::update));
    }
}

bool BroadcastMediaChip::showsPlaceholder() const
{
    return !picture_ || picture_->state() == NetworkPictureState::failed;
}

bool BroadcastMediaChip::showsPlaySign() const
{
    return !showsPlaceholder() && media_.type.toLower() == QLatin1String("video");
}

void BroadcastMediaChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (showsPlaceholder()) {
        QPainterPath clip;
        clip.addRoundedRect(box, OrloRadius::kMd, OrloRadius::kMd);
        painter.fillPath(clip, AppTheme::bgCard(this));
        painter.setPen(QPen(AppTheme::bdrLight(this), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kMd, OrloRadius::kMd);
        AppIcons::paintGlyph(painter, box, broadcastPlaceholderGlyph(media_.type), kBroadcastPlaceholderGlyph, AppTheme::txtTertiary(this));
    }
}
