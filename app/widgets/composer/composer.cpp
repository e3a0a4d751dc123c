#include "widgets/composer/composer.h"

#include "config/brand_config.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "services/attachments/attachment_staging_controller.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "widgets/composer/composer_input_bar.h"
#include "widgets/composer/desktop_input_bar.h"
#include "widgets/composer/home_style_input_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr char16_t kComposerAskGlyph = 0xE0A9;     // sparkles
constexpr char16_t kComposerSwapGlyph = 0xE06F;    // chevron
constexpr int kComposerPillCircle = 26;
constexpr int kComposerStatusRadius = 16;
constexpr int kComposerBelowGap = 8;
constexpr int kComposerNoticeGap = 6;

QString composerApp() { return BrandConfig::appName(); }

const ComposerCapabilities& composerCaps(const ComposerParams& params)
{
    return params.capabilities ? *params.capabilities : *ComposerCapabilities::aiOnly();
}

QString composerHintFor(const ComposerParams& params)
{
    const ComposerCapabilities& caps = composerCaps(params);
    const bool bound = caps.literalBinding.has_value();
    switch (params.mode) {
    case ComposerMode::you:
        if (caps.youModeHint)
            return *caps.youModeHint;
        if (!bound)
            return params.hintText;
        if (!caps.paPending)
            return QStringLiteral("Type your reply…");
        return QStringLiteral("Type your reply… (%1's draft above will be set aside)").arg(composerApp());
    case ComposerMode::youPlusAiRefine:
        if (caps.aiModeHint)
            return *caps.aiModeHint;
        if (bound)
            return caps.paPending ? QStringLiteral("Tell %1 how to refine the draft above…").arg(composerApp())
                                  : QStringLiteral("Tell %1 how to reply…").arg(composerApp());
        return params.hintText;
    case ComposerMode::aiRegen:
        break;
    }
    return params.hintText;
}

QString composerNoticeFor(const ComposerParams& params)
{
    const ComposerCapabilities& caps = composerCaps(params);
    if (!caps.literalBinding)
        return ComposerView::aiNoticeText();
    const QString addressee = caps.literalBinding->addressee;
    const QString channel = caps.literalBinding->label;
    switch (params.mode) {
    case ComposerMode::aiRegen:
        return caps.paPending ? QStringLiteral("%1 will draft a fresh reply, replacing the one above.").arg(composerApp())
                              : QStringLiteral("%1 will draft a reply from scratch and show it above for your approval.").arg(composerApp());
    case ComposerMode::youPlusAiRefine:
        if (caps.aiDisclaimer)
            return *caps.aiDisclaimer;
        if (caps.paPending)
            return QStringLiteral("%1 will rewrite the draft to %2 using your guidance. You'll see the new version above for approval.")
                .arg(composerApp(), addressee);
        return QStringLiteral("%1 will draft a reply to %2 on %3 from this thread and your guidance, then bring it back for your approval.")
            .arg(composerApp(), addressee, channel);
    case ComposerMode::you:
        break;
    }
    if (caps.youDisclaimer)
        return *caps.youDisclaimer;
    if (caps.paPending)
        return QStringLiteral("Sending your text directly to %1. %2's draft will be set aside.").arg(addressee, composerApp());
    return QStringLiteral("Sending directly to %1 on %2.").arg(addressee, channel);
}

void composerDrop(QWidget* widget)
{
    if (!widget)
        return;
    // Removed later: the control may be inside one of its own handlers now.
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

ComposerView ComposerView::derive(const ComposerParams& params, bool wideWindow)
{
    const ComposerCapabilities& caps = composerCaps(params);
    const bool bound = caps.literalBinding.has_value();
    ComposerView view;
    view.asking = params.askOrlo && caps.showAddressee && bound;
    view.statusRow = params.mode == ComposerMode::aiRegen && bound && !view.asking;
    view.extrasInBar = !wideWindow && !view.statusRow;
    view.enabled = view.asking || !caps.sendOffReason;
    if (view.asking)
        view.hint = QStringLiteral("Ask Orlo about this, or tell me what to do with it…");
    else if (caps.sendOffReason)
        view.hint = *caps.sendOffReason;
    else
        view.hint = composerHintFor(params);
    if (view.asking)
        view.notice = QStringLiteral("Orlo answers in a conversation. What is on this page goes with your question.");
    else if (!caps.sendOffReason)
        view.notice = composerNoticeFor(params);
    else
        view.notice = QStringLiteral("Turn messages back on in Settings to reply here.");
    return view;
}

QString ComposerView::aiNoticeText() { return composerApp() + QStringLiteral(" AI may make mistakes. Please double-check its output."); }

QString ComposerView::initials(const QString& name)
{
    const QStringList parts = name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("?");
    QString out = parts.first().left(1);
    if (parts.size() >= 2)
        out += parts.last().left(1);
    return out.toUpper();
}

QString ComposerView::firstName(const QString& addressee)
{
    const QStringList parts = addressee.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.first();
}

QString ComposerView::statusText(AiStatusRowState state)
{
    switch (state) {
    case AiStatusRowState::idle:
        return QStringLiteral("%1's draft is shown above for your review.").arg(composerApp());
    case AiStatusRowState::drafting:
        return QStringLiteral("%1 is drafting…").arg(composerApp());
    case AiStatusRowState::drafted:
        break;
    }
    return QStringLiteral("Drafted — review above.");
}

ComposerMounts& ComposerMounts::instance()
{
    static ComposerMounts mounts;
    return mounts;
}

// --- addressee pill --------------------------------------------------------------------------------

ComposerAddresseePill::ComposerAddresseePill(QWidget* parent)
    : PressableWidget(parent)
{
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
}

void ComposerAddresseePill::setState(const QString& addressee, bool asking, std::function<void(bool)> onToggle)
{
    addressee_ = addressee;
    asking_ = asking;
    onToggle_ = std::move(onToggle);
    const QString first = ComposerView::firstName(addressee);
    setToolTip(asking ? QStringLiteral("Switch to replying to %1").arg(first) : QStringLiteral("Switch to asking Orlo"));
    setAccessibleName(label());
    setAccessibleDescription(toolTip());
    updateGeometry();
    update();
}

QString ComposerAddresseePill::label() const
{
    return asking_ ? QStringLiteral("Ask Orlo") : QStringLiteral("Compose reply to ") + ComposerView::firstName(addressee_);
}

QSize ComposerAddresseePill::sizeHint() const
{
    const QFontMetrics metrics(AppTheme::bodySmall().withWeight(600).font());
    const int text = std::min(metrics.horizontalAdvance(label()), kMaxLabelWidth);
    return { OrloSpacing::kXs * 2 + kComposerPillCircle + OrloSpacing::kSm + text + OrloSpacing::kSm + 13 + OrloSpacing::kMd, kHeight };
}

void ComposerAddresseePill::trigger()
{
    if (onToggle_)
        onToggle_(!asking_);
}

void ComposerAddresseePill::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(AppTheme::inkHairline(this), 1));
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    paintPressWash(painter, height() / 2.0);
    const QRectF circle(OrloSpacing::kXs + 3, (height() - kComposerPillCircle) / 2.0, kComposerPillCircle, kComposerPillCircle);
    painter.setPen(Qt::NoPen);
    if (asking_) {
        painter.setBrush(AppTheme::bgSecondary(this));
        painter.drawEllipse(circle);
        AppIcons::paintGlyph(painter, circle, QChar(kComposerAskGlyph), 13, AppTheme::txtPrimary(this));
    } else {
        painter.setBrush(AppTheme::txtPrimary(this));
        painter.drawEllipse(circle);
        painter.setFont(AppTheme::caption().withSize(10).withWeight(700).font());
        painter.setPen(AppTheme::bgCard(this));
        painter.drawText(circle, Qt::AlignCenter, ComposerView::initials(addressee_));
    }
    const QFont font = AppTheme::bodySmall().withWeight(600).font();
    const QFontMetrics metrics(font);
    const qreal left = circle.right() + OrloSpacing::kSm;
    const qreal iconLeft = width() - OrloSpacing::kMd - 13;
    const int textWidth = int(std::min<qreal>(kMaxLabelWidth, iconLeft - OrloSpacing::kSm - left));
    painter.setFont(font);
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(QRectF(left, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(label(), Qt::ElideRight, std::max(textWidth, 0)));
    AppIcons::paintGlyph(painter, QRectF(iconLeft, (height() - 13) / 2.0, 13, 13), QChar(kComposerSwapGlyph), 13, AppTheme::txtTertiary(this));
    PressableWidget::paintEvent(event);
}

// --- AI status row ---------------------------------------------------------------------------------

ComposerAiStatusRow::ComposerAiStatusRow(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(0);
    CircularLoaderParams ring;
    ring.size = 14;
    ring.strokeWidth = 2;
    ring.color = AppTheme::txtSecondary(this);
    ring.trackColor = QColor(Qt::transparent);
    spinner_ = new CircularLoader(ring, this);
    row->addWidget(spinner_);
    row->addSpacing(OrloSpacing::kMd);
    text_ = new QLabel(this);
    text_->setFont(AppTheme::bodySmall().font());
    row->addWidget(text_, 1);
    target_ = new QLabel(this);
    target_->setFont(AppTheme::bodySmall().font());
    target_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(target_);
}

void ComposerAiStatusRow::setState(AiStatusRowState state, const QString& addressee, const QString& channelLabel)
{
    const bool drafting = state == AiStatusRowState::drafting;
    spinner_->setVisible(drafting);
    if (auto* row = static_cast<QHBoxLayout*>(layout()); row->itemAt(1) && row->itemAt(1)->spacerItem())
        row->itemAt(1)->spacerItem()->changeSize(drafting ? OrloSpacing::kMd : 0, 0);
    text_->setText(ComposerView::statusText(state));
    targetText_ = addressee + QStringLiteral(" · ") + channelLabel;
    QPalette text = text_->palette();
    text.setColor(QPalette::WindowText, AppTheme::txtPrimary(this));
    text_->setPalette(text);
    QPalette tertiary = target_->palette();
    tertiary.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
    target_->setPalette(tertiary);
    CircularLoaderParams ring = spinner_->params();
    ring.color = AppTheme::txtSecondary(this);
    spinner_->setParams(ring);
    elideTarget();
}

void ComposerAiStatusRow::elideTarget()
{
    const int limit = std::max(1, int(width() * 0.4));
    target_->setMaximumWidth(limit);
    target_->setText(QFontMetrics(target_->font()).elidedText(targetText_, Qt::ElideRight, limit));
    target_->setToolTip(targetText_);
}

void ComposerAiStatusRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideTarget();
}

void ComposerAiStatusRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!AppTheme::isDark(this)) {
        // A soft shadow under the row in the light theme.
        painter.setPen(Qt::NoPen);
        QColor shade = AppTheme::txtPrimary(this);
        shade.setAlphaF(0.05);
        painter.setBrush(shade);
        painter.drawRoundedRect(box.translated(0, 2), kComposerStatusRadius, kComposerStatusRadius);
    }
    QColor border = AppTheme::bdrNeutral(this);
    border.setAlphaF(0.2);
    painter.setPen(QPen(border, 0.5));
    painter.setBrush(AppTheme::chatInput(this));
    painter.drawRoundedRect(box, kComposerStatusRadius, kComposerStatusRadius);
}

// --- composer --------------------------------------------------------------------------------------

Composer::Composer(ComposerParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("composer"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    stripSlot_ = new QWidget(this);
    auto* stripLayout = new QVBoxLayout(stripSlot_);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripSlot_->hide();
    layout_->addWidget(stripSlot_);
    below_ = new QWidget(this);
    auto* belowLayout = new QHBoxLayout(below_);
    belowLayout->setContentsMargins(0, kComposerBelowGap, 0, 0);
    belowLayout->setSpacing(OrloSpacing::kMd);
    below_->hide();
    layout_->addWidget(below_);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("composerNotice"));
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    notice_->setFont(AppTheme::caption().withSize(11).font());
    notice_->setContentsMargins(0, kComposerNoticeGap, 0, 0);
    layout_->addWidget(notice_);
    apply();
}

Composer::~Composer() = default;

void Composer::setParams(ComposerParams params)
{
    params_ = std::move(params);
    apply();
}

void Composer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Crossing 840 px swaps the bars.
    if (ResponsiveUtils::isWindowExpanded(this) != barDesktop_ && bar_)
        apply();
}

void Composer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        QPalette palette = notice_->palette();
        palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
        notice_->setPalette(palette);
    }
}

void Composer::updateToggle(ElegantSegmentedControl* toggle) const
{
    const ComposerCapabilities& caps = composerCaps(params_);
    ElegantSegmentedControlParams segmented;
    for (const ComposerModeOption& option : caps.modes())
        segmented.options.append({ int(option.mode), option.label, true });
    segmented.value = int(params_.mode);
    segmented.dense = false;
    const auto onPicked = params_.onModePicked;
    segmented.onChanged = [onPicked](const QVariant& value) {
        if (onPicked)
            onPicked(ComposerMode(value.toInt()));
    };
    toggle->setParams(std::move(segmented));
}

QWidget* Composer::buildAddresseeRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("composerAddresseeRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kMd);
    layout->addStretch(1);
    auto* pill = new ComposerAddresseePill(row);
    layout->addWidget(pill);
    auto* toggle = new ElegantSegmentedControl({}, row);
    layout->addWidget(toggle);
    layout->addStretch(1);
    return row;
}

void Composer::apply()
{
    if (applying_)
        return;
    applying_ = true;
    const bool wide = ResponsiveUtils::isWindowExpanded(this);
    view_ = ComposerView::derive(params_, wide);
    const ComposerCapabilities& caps = composerCaps(params_);
    const std::optional<LiteralSendBinding>& binding = caps.literalBinding;
    const bool twoModes = caps.modes().size() >= 2;

    // 1. The bound artifacts strip.
    if (params_.conversationId != stripConversation_) {
        composerDrop(strip_);
        stripConversation_ = params_.conversationId;
        if (stripConversation_ && ComposerMounts::instance().boundArtifactsStrip) {
            strip_ = ComposerMounts::instance().boundArtifactsStrip(*stripConversation_, stripSlot_);
            if (strip_)
                stripSlot_->layout()->addWidget(strip_);
        }
    }
    stripSlot_->setVisible(bool(strip_));

    // 2. The status row or an input bar.
    const bool homeAddressee = !wide && caps.showAddressee && binding.has_value();
    if (view_.statusRow) {
        composerDrop(bar_);
        if (!statusRow_) {
            statusRow_ = new ComposerAiStatusRow(this);
            statusRow_->setContentsMargins(0, 0, 0, 0);
            layout_->insertWidget(1, statusRow_);
        }
        statusRow_->setState(params_.aiStatus, binding->addressee, binding->label);
        layout_->setContentsMargins(0, OrloSpacing::kMd, 0, 0);
    } else {
        composerDrop(statusRow_);
        layout_->setContentsMargins(0, 0, 0, 0);
        ComposerInputBarParams bar;
        bar.hintText = view_.hint;
        bar.onSubmit = params_.onSubmit;
        bar.clearOnSend = params_.clearOnSend;
        bar.enabled = view_.enabled;
        bar.isSending = params_.isSending;
        bar.isStreaming = params_.isStreaming;
        bar.onStop = params_.onStop;
        bar.showAttach = params_.showAttach;
        bar.controller = params_.controller;
        bar.focusNode = params_.focusNode;
        bar.autofocus = params_.autofocus;
        bar.staging = params_.staging;
        if (wide) {
            bar.horizontalPadding = params_.horizontalPadding;
            bar.onPickFromLibrary = params_.onPickFromLibrary;
            bar.mode = view_.asking ? ComposerMode::youPlusAiRefine : params_.mode;
        } else {
            bar.showNotice = params_.showNotice && binding.has_value();
            bar.noticeText = view_.notice;
        }
        const bool rebuild = !bar_ || barDesktop_ != wide || (!wide && barHasAddressee_ != homeAddressee);
        if (rebuild) {
            composerDrop(bar_);
            barDesktop_ = wide;
            barHasAddressee_ = homeAddressee;
            if (wide) {
                bar_ = new DesktopInputBar(bar, this);
            } else {
                if (homeAddressee)
                    bar.addresseeRow = buildAddresseeRow(nullptr);
                bar_ = new HomeStyleInputBar(bar, this);
            }
            layout_->insertWidget(1, bar_);
        } else {
            if (homeAddressee)
                bar.addresseeRow = bar_->params().addresseeRow;
            bar_->setParams(bar);
        }
    }

    // The addressee row: inside the compact bar, or under the bar / status row.
    const bool rowBelow = caps.showAddressee && binding.has_value() && !view_.extrasInBar;
    const bool toggleAlone = !rowBelow && twoModes && (!caps.showAddressee || !binding.has_value());
    QWidget* rowHost = nullptr;
    if (homeAddressee && bar_ && !view_.statusRow)
        rowHost = bar_->params().addresseeRow;
    auto* belowLayout = static_cast<QHBoxLayout*>(below_->layout());
    if (rowBelow || toggleAlone) {
        if (!addresseeRow_) {
            addresseeRow_ = buildAddresseeRow(below_);
            belowLayout->addWidget(addresseeRow_);
        }
        rowHost = addresseeRow_;
    } else {
        composerDrop(addresseeRow_);
    }
    below_->setVisible(rowBelow || toggleAlone);
    pill_ = nullptr;
    toggle_ = nullptr;
    if (rowHost) {
        pill_ = rowHost->findChild<ComposerAddresseePill*>();
        toggle_ = rowHost->findChild<ElegantSegmentedControl*>();
        const bool showPill = binding.has_value() && caps.showAddressee && !toggleAlone;
        pill_->setVisible(showPill);
        if (showPill)
            pill_->setState(binding->addressee, view_.asking, params_.onAskOrloChanged);
        const bool showToggle = twoModes && (toggleAlone || !view_.asking);
        toggle_->setVisible(showToggle);
        if (showToggle)
            updateToggle(toggle_);
        if (!showPill)
            pill_ = nullptr;
        if (!showToggle)
            toggle_ = nullptr;
    }

    // The notice line under everything, unless the compact bar carries it.
    const bool noticeBelow = params_.showNotice && !view_.extrasInBar;
    notice_->setVisible(noticeBelow);
    notice_->setText(view_.notice);
    QPalette palette = notice_->palette();
    palette.setColor(QPalette::WindowText, AppTheme::txtTertiary(this));
    notice_->setPalette(palette);
    updateGeometry();
    applying_ = false;
}
