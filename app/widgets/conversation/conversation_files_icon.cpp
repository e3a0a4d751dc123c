#include "widgets/conversation/conversation_files_icon.h"

#include "services/chat/conversation_side_services.h"
#include "shell/artifact_panel_calls.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/themed_scroll_bars.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "utils/figure_wording.h"
#include "widgets/chat/artifact_message_card.h"

#include <QButtonGroup>
#include <QDebug>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

TextStyle filesIconBadgeStyle() { return AppTheme::plainText(10, 700); }
TextStyle filesIconNameStyle() { return AppTheme::plainText(14, 500); }
TextStyle filesIconTimeStyle() { return AppTheme::plainText(12, 400); }

} // namespace

// ---- the icon

int ConversationFilesIcon::pagePopupWidth(int windowWidth)
{
    return std::clamp(windowWidth - 40, 200, 320);
}

ConversationFilesIcon::ConversationFilesIcon(QString conversationId, int popupWidth, QWidget* parent)
    : PressableWidget(parent)
    , conversationId_(std::move(conversationId))
    , popupWidth_(popupWidth)
    , state_(new ValueNotifier<ConversationFilesState>({}, this))
{
    setObjectName(QStringLiteral("conversationFilesIcon"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    new ElegantDelayedTooltip(this, [](QPoint) { return kTooltip; }, kTooltipMs);
    connect(state_, &ChangeNotifier::changed, this, &ConversationFilesIcon::applyState);
    connect(&ArtifactPanelCalls::conversationArtifactsRefresh(), &ChangeNotifier::changed, this,
        &ConversationFilesIcon::followTick);
    // Hidden until there are files; the host's own wish is kept apart (see setVisible).
    PressableWidget::setVisible(false);
    applyState();
    load();
}

ConversationFilesIcon::~ConversationFilesIcon()
{
    popup_.dismiss();
}

void ConversationFilesIcon::setConversationId(QString conversationId)
{
    if (conversationId == conversationId_)
        return;
    conversationId_ = std::move(conversationId);
    // Another conversation's files must not stand in for this one's while its list loads.
    state_->setValue({});
    load();
}

void ConversationFilesIcon::setVisible(bool visible)
{
    hostWish_ = visible;
    PressableWidget::setVisible(visible && count() > 0);
}

void ConversationFilesIcon::followTick()
{
    const ConversationArtifactsTick& tick = ArtifactPanelCalls::conversationArtifactsRefresh().value();
    if (!tick.conversationId || *tick.conversationId == conversationId_)
        load();
}

QCoro::Task<> ConversationFilesIcon::load()
{
    const int generation = ++generation_;
    const QString conversationId = conversationId_;
    state_->setValue({ true, state_->value().files });
    if (conversationId.isEmpty()) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationFilesIcon] no conversation id; no files to list");
        state_->setValue({ false, {} });
        co_return;
    }
    const QPointer<ConversationFilesIcon> self(this);
    QList<BoundArtifact> files = co_await ConversationArtifactService::list(conversationId);
    if (!self || generation != self->generation_)
        co_return;
    self->state_->setValue({ false, std::move(files) });
}

bool ConversationFilesIcon::popupOpen() const { return popup_.menu() != nullptr; }

void ConversationFilesIcon::applyState()
{
    // An open popup keeps the (then empty, zero-size) icon in place: hiding its anchor would close it.
    const bool shown = (count() > 0 || popupOpen()) && hostWish_.value_or(parentWidget() != nullptr);
    if (isHidden() == shown)
        PressableWidget::setVisible(shown);
    if (!shown)
        clearPointerState();
    setAccessibleName(kTooltip + QStringLiteral(": ") + badgeText());
    updateGeometry();
    update();
}

int ConversationFilesIcon::badgeWidth() const
{
    const qreal text = FigureText::width(filesIconBadgeStyle(), badgeText());
    return std::max(kBadgeMinWidth, int(std::ceil(text)) + 2 * kBadgePadding);
}

QSize ConversationFilesIcon::sizeHint() const
{
    if (count() == 0)
        return { 0, 0 };
    return { 2 * kPadding + kGlyphSize + kGap + badgeWidth(), 2 * kPadding + std::max(kGlyphSize, kBadgeHeight) };
}

void ConversationFilesIcon::openPopup()
{
    if (count() == 0 || popupOpen())
        return;
    const QPointer<ConversationFilesIcon> self(this);
    auto* body = new ConversationFilesPopupBody(state_, [self](const BoundArtifact& artifact) {
        if (self)
            self->openFile(artifact);
    });
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.header = body;
    options.menuWidth = popupWidth_;
    options.estimatedHeight = body->sizeHint().height() + 12;
    popup_ = showElegantPopup<int>(this, this, {}, {}, options);
    if (ElegantPopupMenu* menu = popup_.menu()) {
        // Once it is gone, an icon without files hides.
        connect(menu, &QObject::destroyed, this, [this] {
            QMetaObject::invokeMethod(this, &ConversationFilesIcon::applyState, Qt::QueuedConnection);
        });
    }
}

QCoro::Task<> ConversationFilesIcon::openFile(BoundArtifact artifact)
{
    popup_.dismiss();
    const QPointer<ConversationFilesIcon> self(this);
    const QString conversationId = conversationId_;
    const auto withFreshUrl = ArtifactPanelCalls::instance().withFreshUrl;
    std::optional<BoundArtifact> fresh = co_await withFreshUrl(std::move(artifact), conversationId);
    if (!self) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ConversationFilesIcon] the icon went away; not opening the file");
        co_return;
    }
    if (!fresh)
        co_return;
    const auto open = ArtifactPanelCalls::instance().openFromBoundArtifact;
    co_await open(self.data(), std::move(*fresh), conversationId);
}

void ConversationFilesIcon::paintEvent(QPaintEvent*)
{
    if (count() == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintPressWash(p, kRadius);
    const qreal middle = height() / 2.0;
    const QRectF glyph(kPadding, middle - kGlyphSize / 2.0, kGlyphSize, kGlyphSize);
    AppIcons::paintGlyph(p, glyph, QChar(kFilesGlyph), kGlyphSize, AppTheme::txtSecondary(this));
    const QRectF badge(glyph.right() + kGap, middle - kBadgeHeight / 2.0, badgeWidth(), kBadgeHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::accent());
    p.drawRoundedRect(badge, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
    const TextStyle style = filesIconBadgeStyle();
    const qreal line = FigureText::lineHeight(style);
    FigureText::paint(p, QRectF(badge.left(), badge.center().y() - line / 2, badge.width(), line), style,
        AppTheme::accentOn(), { badgeText() }, Qt::AlignHCenter);
}

// ---- the popup's list

ConversationFilesPopupBody::ConversationFilesPopupBody(ValueNotifier<ConversationFilesState>* state,
    std::function<void(const BoundArtifact&)> onOpen, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , onOpen_(std::move(onOpen))
    , scroll_(new QScrollArea(this))
    , column_(new QWidget)
    , columnLayout_(new QVBoxLayout(column_))
    , group_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("conversationFilesPopupBody"));
    group_->setExclusive(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    layout->setSpacing(0);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    ThemedScrollBars::follow(scroll_);
    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(0);
    scroll_->setWidget(column_);
    column_->setAutoFillBackground(false); // setWidget turns it on; the popup's colour shows through
    layout->addWidget(scroll_);
    if (state_)
        connect(state_, &ChangeNotifier::changed, this, &ConversationFilesPopupBody::rebuild);
    rebuild();
}

QList<QWidget*> ConversationFilesPopupBody::rows() const { return rows_; }

void ConversationFilesPopupBody::rebuild()
{
    for (QWidget* row : std::as_const(rows_)) {
        if (auto* button = qobject_cast<QAbstractButton*>(row))
            group_->removeButton(button);
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    while (QLayoutItem* item = columnLayout_->takeAt(0))
        delete item;

    const ConversationFilesState state = state_ ? state_->value() : ConversationFilesState { false, {} };
    if (state.loading) {
        columnLayout_->setSpacing(OrloSpacing::kSm);
        for (int i = 0; i < kSkeletonRows; ++i)
            rows_.append(new ConversationFileSkeletonRow(column_));
    } else if (state.files.isEmpty()) {
        columnLayout_->setSpacing(0);
        ElegantCardParams params;
        params.padding = QMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
        auto* card = new ElegantCard(params, column_);
        card->setObjectName(QStringLiteral("conversationFilesEmpty"));
        auto* text = new ThemedLabel(kEmptyText, [](const QWidget*) { return AppTheme::bodySmall(); },
            [](const QWidget* context) { return AppTheme::txtSecondary(context); });
        text->setWordWrap(true);
        card->setChild(text);
        rows_.append(card);
    } else {
        columnLayout_->setSpacing(0);
        for (const BoundArtifact& artifact : state.files) {
            auto* row = new ConversationFileRow(artifact, column_);
            connect(row, &ConversationFileRow::chosen, this, [this](const BoundArtifact& chosen) {
                if (onOpen_)
                    onOpen_(chosen);
            });
            group_->addButton(row);
            rows_.append(row);
        }
    }
    for (QWidget* row : std::as_const(rows_)) {
        columnLayout_->addWidget(row);
        row->show();
    }
    columnLayout_->addStretch(1);
    updateGeometry();
}

QSize ConversationFilesPopupBody::sizeHint() const
{
    const int content = columnLayout_->sizeHint().height() + 2 * kInset;
    return { 2 * kInset + 200, std::min(content, kMaxHeight) };
}

// ---- one file

ConversationFileRow::ConversationFileRow(BoundArtifact artifact, QWidget* parent)
    : PressableWidget(parent)
    , artifact_(std::move(artifact))
    , hover_(new AnimatedValue(0, kHoverMs, QEasingCurve::Linear, this))
{
    setObjectName(QStringLiteral("conversationFileRow"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(artifact_.fileName + QStringLiteral(", ") + timeText());
    connect(hover_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

QString ConversationFileRow::timeText() const { return formatRelativeTime(artifact_.boundAt); }

QSize ConversationFileRow::sizeHint() const
{
    const qreal line = std::max(FigureText::lineHeight(filesIconNameStyle()), FigureText::lineHeight(filesIconTimeStyle()));
    return { 240, 2 * kInset + int(std::ceil(std::max<qreal>(kGlyphSize, line))) };
}

void ConversationFileRow::pointerStateChanged()
{
    hover_->animateTo(isHovered() ? 1 : 0);
}

void ConversationFileRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hover_->value() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::subtleOverlay(this, kHoverOpacity * hover_->value()));
        p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    }
    const qreal middle = height() / 2.0;
    const QRectF glyph(kInset, middle - kGlyphSize / 2.0, kGlyphSize, kGlyphSize);
    AppIcons::paintGlyph(p, glyph, ArtifactCardText::glyph(artifact_.kind), kGlyphSize, AppTheme::txtSecondary(this));

    const TextStyle time = filesIconTimeStyle();
    const QString timeLabel = timeText();
    const qreal timeWidth = std::ceil(FigureText::width(time, timeLabel));
    const qreal timeLine = FigureText::lineHeight(time);
    const QRectF timeBox(width() - kInset - timeWidth, middle - timeLine / 2, timeWidth, timeLine);
    FigureText::paint(p, timeBox, time, AppTheme::txtTertiary(this), { timeLabel }, Qt::AlignRight);

    const TextStyle name = filesIconNameStyle();
    const qreal nameLeft = glyph.right() + OrloSpacing::kMd;
    const qreal nameWidth = std::max<qreal>(0, timeBox.left() - OrloSpacing::kSm - nameLeft);
    const qreal nameLine = FigureText::lineHeight(name);
    FigureText::paint(p, QRectF(nameLeft, middle - nameLine / 2, nameWidth, nameLine), name, AppTheme::txtPrimary(this),
        { FigureText::elided(name, artifact_.fileName, nameWidth) });
}

// ---- a placeholder row

ConversationFileSkeletonRow::ConversationFileSkeletonRow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("conversationFileSkeleton"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ConversationFileSkeletonRow::sizeHint() const
{
    return { 240, 2 * ConversationFileRow::kInset + ConversationFileRow::kGlyphSize };
}

void ConversationFileSkeletonRow::paintEvent(QPaintEvent*)
{
    constexpr int inset = ConversationFileRow::kInset;
    constexpr int block = ConversationFileRow::kGlyphSize;
    constexpr int barHeight = 12;
    constexpr int tailWidth = 40;
    constexpr int tailHeight = 10;
    constexpr qreal radius = OrloRadius::kXs;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fill = AppTheme::bdrNeutral(this);
    fill.setAlphaF(fill.alphaF() * 0.3);
    p.setBrush(fill);
    const qreal middle = height() / 2.0;
    const QRectF first(inset, middle - block / 2.0, block, block);
    const QRectF tail(width() - inset - tailWidth, middle - tailHeight / 2.0, tailWidth, tailHeight);
    const qreal barLeft = first.right() + OrloSpacing::kMd;
    const QRectF bar(barLeft, middle - barHeight / 2.0, std::max<qreal>(0, tail.left() - OrloSpacing::kSm - barLeft), barHeight);
    p.drawRoundedRect(first, radius, radius);
    p.drawRoundedRect(bar, radius, radius);
    p.drawRoundedRect(tail, radius, radius);
}
