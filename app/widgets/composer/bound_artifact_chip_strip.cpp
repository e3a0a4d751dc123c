#include "widgets/composer/bound_artifact_chip_strip.h"

#include "services/artifact_panel/document_format.h"
#include "services/documents/library_document_lookup.h"
#include "shell/artifact_panel_calls.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/friendly_error.h"
#include "widgets/chat/link_cards.h"
#include "widgets/composer/bound_artifacts_sheet.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

TextStyle boundStripNameStyle() { return AppTheme::plainText(12, 500); }
TextStyle boundStripMoreStyle() { return AppTheme::plainText(12, 600); }

constexpr int kBoundStripPadding = OrloSpacing::kSm;   // inside a card, left and right
constexpr int kBoundStripInnerGap = OrloSpacing::kSm;  // between the parts of a card
constexpr int kBoundStripButtonGap = OrloSpacing::kXs; // between "Open" and the detach icon
constexpr qreal kBoundStripBorder = 0.5;

// The card surface shared by the cards and the more chip: corners of 6, a half-pixel neutral border and a
// faint fill that darkens with `hover` (0..1).
void paintBoundStripCard(QPainter& p, const QWidget* widget, qreal hover)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal fill = BoundArtifactPreviewCard::kFill + (BoundArtifactPreviewCard::kHoverFill - BoundArtifactPreviewCard::kFill) * hover;
    p.setBrush(AppTheme::subtleOverlay(widget, fill));
    p.setPen(QPen(AppTheme::bdrNeutral(widget), kBoundStripBorder));
    const qreal half = kBoundStripBorder / 2;
    p.drawRoundedRect(QRectF(widget->rect()).adjusted(half, half, -half, -half), OrloRadius::kSm, OrloRadius::kSm);
}

// Ends the current panel load with `message`; without the panel, an error toast on `context`.
void boundStripCancel(const QPointer<QWidget>& context, const QString& message)
{
    ArtifactPanelCalls& panel = ArtifactPanelCalls::instance();
    if (panel.cancelLoading) {
        panel.cancelLoading(message);
        return;
    }
    qCDebug(lcComposer).noquote() << QStringLiteral("[BoundArtifactChipStrip] open failed: ") + message;
    if (context)
        showError(context, message);
}

} // namespace

// ---- opening and detaching

namespace BoundArtifactActions {

QList<BoundArtifact> boundFor(const QString& conversationId)
{
    const ArtifactPanelCalls& panel = ArtifactPanelCalls::instance();
    return panel.boundFor ? panel.boundFor(conversationId) : QList<BoundArtifact>();
}

QChar kindGlyph(const QString& kind)
{
    static const QStringList documents { QStringLiteral("docx"), QStringLiteral("pptx"), QStringLiteral("pdf"),
        QStringLiteral("markdown"), QStringLiteral("md"), QStringLiteral("txt") };
    const QString lower = kind.toLower();
    if (lower == QLatin1StringView("csv"))
        return QChar(0xE17D); // table
    if (lower == QLatin1StringView("xlsx"))
        return QChar(0xE157); // sheet
    if (lower == QLatin1StringView("image"))
        return QChar(0xE0F6); // image
    if (lower == QLatin1StringView("video"))
        return QChar(0xE1A5); // video
    if (lower == QLatin1StringView("audio"))
        return QChar(0xE55A); // audio-lines
    if (lower == QLatin1StringView("deck"))
        return QChar(0xE4AE); // presentation
    if (lower == QLatin1StringView("magazine"))
        return QChar(0xE348); // newspaper
    if (documents.contains(lower))
        return QChar(0xE0CC); // file-text
    return QChar(0xE0C0); // file
}

std::optional<QString> formatFromKind(const QString& kind)
{
    const std::optional<DocumentFormat> format = DocumentFormatDetector::fromKind(kind);
    return format ? std::optional<QString>(toWire(*format)) : std::nullopt;
}

QCoro::Task<> open(QPointer<QWidget> context, QString conversationId, BoundArtifact artifact)
{
    ArtifactPanelCalls& panel = ArtifactPanelCalls::instance();
    if (panel.beginLoading)
        panel.beginLoading(artifact.fileName);
    const std::optional<int> generation = panel.loadGeneration ? std::optional<int>(panel.loadGeneration()) : std::nullopt;
    // Whether the load started here is still the panel's current one.
    const auto current = [generation] {
        const ArtifactPanelCalls& calls = ArtifactPanelCalls::instance();
        return !generation || !calls.loadGeneration || calls.loadGeneration() == *generation;
    };

    QString url = artifact.downloadUrl.value_or(QString());
    QString title = artifact.fileName;
    std::optional<QString> format = formatFromKind(artifact.kind);
    if (url.isEmpty()) {
        const std::optional<LibraryDocumentLink> document = co_await LibraryDocumentLookup::getDocumentById(artifact.artifactId);
        if (!current())
            co_return;
        if (!document || document->url.isEmpty()) {
            boundStripCancel(context, kStillProcessingText);
            co_return;
        }
        url = document->url;
        if (!document->fileName.isEmpty())
            title = document->fileName;
    } else if (!format) {
        format = detectLinkDocumentFormat(url);
    }

    // Hold the callee while it runs: the panel may put other functions in place meanwhile.
    const auto openFromUrl = ArtifactPanelCalls::instance().openFromUrl;
    try {
        if (openFromUrl) {
            co_await openFromUrl(url, title, format, artifact.artifactId, conversationId);
        } else {
            const auto openOutside = ArtifactPanelCalls::instance().openFromBoundArtifact;
            BoundArtifact opened = artifact;
            opened.downloadUrl = url;
            opened.fileName = title;
            if (openOutside)
                co_await openOutside(context, opened, conversationId);
        }
    } catch (...) {
        const QString message = friendlyErrorMessage(std::current_exception());
        qCDebug(lcComposer).noquote() << QStringLiteral("[BoundArtifactChipStrip] open of ") + artifact.artifactId
                + QStringLiteral(" failed: ") + exceptionText(std::current_exception());
        if (current())
            boundStripCancel(context, message);
    }
}

void detach(const QString& conversationId, const QString& artifactId)
{
    const ArtifactPanelCalls& panel = ArtifactPanelCalls::instance();
    if (panel.unbindFromConversation)
        panel.unbindFromConversation(conversationId, artifactId);
}

} // namespace BoundArtifactActions

// ---- buttons

BoundArtifactHoverButton::BoundArtifactHoverButton(std::function<void()> onPressed, QWidget* parent)
    : PressableWidget(parent)
    , onPressed_(std::move(onPressed))
    , hover_(new AnimatedValue(0, kHoverMs, QEasingCurve::Linear, this))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(hover_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

qreal BoundArtifactHoverButton::hoverAmount() const { return hover_->value(); }

void BoundArtifactHoverButton::trigger()
{
    if (onPressed_)
        onPressed_();
}

void BoundArtifactHoverButton::pointerStateChanged() { hover_->animateTo(isHovered() ? 1 : 0); }

BoundArtifactDetachButton::BoundArtifactDetachButton(int glyphSize, std::function<void()> onPressed, QWidget* parent)
    : BoundArtifactHoverButton(std::move(onPressed), parent)
    , glyphSize_(glyphSize)
{
    setObjectName(QStringLiteral("boundArtifactDetach"));
    setAccessibleName(kTooltip);
    new ElegantDelayedTooltip(this, [](QPoint) { return kTooltip; }, kTooltipMs);
}

void BoundArtifactDetachButton::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hoverAmount() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::subtleOverlay(this, 0.08 * hoverAmount()));
        p.drawRoundedRect(QRectF(rect()), OrloRadius::kXs, OrloRadius::kXs);
    }
    AppIcons::paintGlyph(p, QRectF(rect()), QChar(kGlyph), glyphSize_, AppTheme::txtSecondary(this));
    p.end();
    PressableWidget::paintEvent(event);
}

BoundArtifactOpenButton::BoundArtifactOpenButton(Look look, std::function<void()> onPressed, QWidget* parent)
    : BoundArtifactHoverButton(std::move(onPressed), parent)
    , look_(look)
{
    setObjectName(QStringLiteral("boundArtifactOpen"));
    setAccessibleName(kText);
}

TextStyle BoundArtifactOpenButton::textStyle() const
{
    return AppTheme::plainText(look_ == Look::affordance ? 10.5 : 12, 600);
}

QColor BoundArtifactOpenButton::background() const
{
    const QColor rest = ColorMath::withAlpha(AppTheme::accent(), kAccentTint);
    const QColor hovered = ColorMath::withAlpha(AppTheme::txtPrimary(this), kHoverTint);
    const qreal t = hoverAmount();
    if (t <= 0)
        return rest;
    if (t >= 1)
        return hovered;
    return QColor::fromRgbF(rest.redF() + (hovered.redF() - rest.redF()) * t, rest.greenF() + (hovered.greenF() - rest.greenF()) * t,
        rest.blueF() + (hovered.blueF() - rest.blueF()) * t, rest.alphaF() + (hovered.alphaF() - rest.alphaF()) * t);
}

QSize BoundArtifactOpenButton::sizeHint() const
{
    const TextStyle style = textStyle();
    qreal width = 2 * OrloSpacing::kSm + std::ceil(FigureText::width(style, kText));
    if (look_ == Look::affordance)
        width += kGlyphSize + OrloSpacing::kXxs;
    const int height = look_ == Look::affordance ? 20 : 26;
    return { int(width), height };
}

void BoundArtifactOpenButton::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background());
    p.drawRoundedRect(QRectF(rect()), OrloRadius::kXs, OrloRadius::kXs);
    const TextStyle style = textStyle();
    const QColor ink = AppTheme::accent();
    qreal left = OrloSpacing::kSm;
    const qreal middle = height() / 2.0;
    if (look_ == Look::affordance) {
        AppIcons::paintGlyph(p, QRectF(left, middle - kGlyphSize / 2.0, kGlyphSize, kGlyphSize), QChar(kGlyph), kGlyphSize, ink);
        left += kGlyphSize + OrloSpacing::kXxs;
    }
    const qreal line = FigureText::lineHeight(style);
    FigureText::paint(p, QRectF(left, middle - line / 2, width() - left, line), style, ink, { kText });
    p.end();
    PressableWidget::paintEvent(event);
}

// ---- a card

BoundArtifactPreviewCard::BoundArtifactPreviewCard(QString conversationId, BoundArtifact artifact, QWidget* parent)
    : BoundArtifactHoverButton({}, parent)
    , conversationId_(std::move(conversationId))
    , artifact_(std::move(artifact))
{
    setObjectName(QStringLiteral("boundArtifactCard"));
    setAccessibleName(artifact_.fileName);
    const auto openIt = [this] {
        QCoro::connect(BoundArtifactActions::open(this, conversationId_, artifact_), qApp, [] {});
    };
    connect(this, &QAbstractButton::clicked, this, openIt);
    open_ = new BoundArtifactOpenButton(BoundArtifactOpenButton::Look::affordance, openIt, this);
    open_->setAccessibleName(QStringLiteral("Open ") + artifact_.fileName);
    detach_ = new BoundArtifactDetachButton(kGlyphSize, [this] { BoundArtifactActions::detach(conversationId_, artifact_.artifactId); }, this);
    detach_->setAccessibleName(QStringLiteral("Detach ") + artifact_.fileName);
}

qreal BoundArtifactPreviewCard::nameWidth() const
{
    return std::min<qreal>(kNameMaxWidth, std::ceil(FigureText::width(boundStripNameStyle(), artifact_.fileName)));
}

QSize BoundArtifactPreviewCard::sizeHint() const
{
    const qreal width = kBoundStripPadding + kGlyphSize + OrloSpacing::kSm / 2.0 + nameWidth() + kBoundStripInnerGap
        + open_->sizeHint().width() + kBoundStripButtonGap + detach_->sizeHint().width() + OrloSpacing::kXs;
    return { int(std::ceil(width)), kHeight };
}

void BoundArtifactPreviewCard::resizeEvent(QResizeEvent*)
{
    const QSize detachSize = detach_->sizeHint();
    const QSize openSize = open_->sizeHint();
    const int right = width() - OrloSpacing::kXs;
    detach_->setGeometry(right - detachSize.width(), (height() - detachSize.height()) / 2, detachSize.width(), detachSize.height());
    open_->setGeometry(detach_->x() - kBoundStripButtonGap - openSize.width(), (height() - openSize.height()) / 2, openSize.width(),
        openSize.height());
}

void BoundArtifactPreviewCard::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    paintBoundStripCard(p, this, hoverAmount());
    const qreal middle = height() / 2.0;
    const QRectF glyph(kBoundStripPadding, middle - kGlyphSize / 2.0, kGlyphSize, kGlyphSize);
    AppIcons::paintGlyph(p, glyph, BoundArtifactActions::kindGlyph(artifact_.kind), kGlyphSize, AppTheme::txtSecondary(this));
    const TextStyle name = boundStripNameStyle();
    const qreal left = glyph.right() + OrloSpacing::kSm / 2.0;
    const qreal available = std::max<qreal>(0, std::min(nameWidth(), open_->x() - kBoundStripInnerGap - left));
    const qreal line = FigureText::lineHeight(name);
    FigureText::paint(p, QRectF(left, middle - line / 2, available, line), name, AppTheme::txtPrimary(this),
        { FigureText::elided(name, artifact_.fileName, available) });
    p.end();
    PressableWidget::paintEvent(event);
}

// ---- the more chip

BoundArtifactMoreChip::BoundArtifactMoreChip(int count, std::function<void()> onPressed, QWidget* parent)
    : BoundArtifactHoverButton(std::move(onPressed), parent)
    , count_(count)
{
    setObjectName(QStringLiteral("boundArtifactMore"));
    setAccessibleName(text());
}

QSize BoundArtifactMoreChip::sizeHint() const
{
    return { 2 * OrloSpacing::kMd + int(std::ceil(FigureText::width(boundStripMoreStyle(), text()))), BoundArtifactPreviewCard::kHeight };
}

void BoundArtifactMoreChip::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    paintBoundStripCard(p, this, hoverAmount());
    const TextStyle style = boundStripMoreStyle();
    const qreal line = FigureText::lineHeight(style);
    FigureText::paint(p, QRectF(0, (height() - line) / 2, width(), line), style, AppTheme::txtSecondary(this), { text() },
        Qt::AlignHCenter);
    p.end();
    PressableWidget::paintEvent(event);
}

// ---- the strip

BoundArtifactChipStrip::BoundArtifactChipStrip(QString conversationId, QWidget* parent)
    : QWidget(parent)
    , conversationId_(std::move(conversationId))
    , scroll_(new QScrollArea(this))
    , row_(new QWidget)
    , rowLayout_(new QHBoxLayout(row_))
{
    setObjectName(QStringLiteral("boundArtifactChipStrip"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, kTopInset, 0, 0);
    outer->setSpacing(0);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->setFixedHeight(kRowHeight);
    scroll_->viewport()->setAutoFillBackground(false);
    rowLayout_->setContentsMargins(kSideInset, 0, kSideInset, 0);
    rowLayout_->setSpacing(kGap);
    scroll_->setWidget(row_);
    row_->setAutoFillBackground(false); // setWidget turns it on; the ground shows through
    outer->addWidget(scroll_);
    connect(&ArtifactPanelCalls::changes(), &ChangeNotifier::changed, this, &BoundArtifactChipStrip::refresh);
    rebuild();
}

void BoundArtifactChipStrip::setConversationId(QString conversationId)
{
    if (conversationId == conversationId_)
        return;
    conversationId_ = std::move(conversationId);
    rebuild();
}

QSize BoundArtifactChipStrip::sizeHint() const
{
    return { 2 * kSideInset + row_->sizeHint().width(), kTopInset + kRowHeight };
}

void BoundArtifactChipStrip::refresh()
{
    if (BoundArtifactActions::boundFor(conversationId_) != shown_)
        rebuild();
}

void BoundArtifactChipStrip::rebuild()
{
    shown_ = BoundArtifactActions::boundFor(conversationId_);
    // Later deletion: a card's own detach button may be what changed the bindings.
    for (BoundArtifactPreviewCard* card : std::as_const(cards_)) {
        card->hide();
        card->deleteLater();
    }
    cards_.clear();
    if (more_) {
        more_->hide();
        more_->deleteLater();
        more_ = nullptr;
    }
    while (QLayoutItem* item = rowLayout_->takeAt(0))
        delete item;
    const int cardCount = std::min<int>(kMaxCards, int(shown_.size()));
    for (int i = 0; i < cardCount; ++i) {
        auto* card = new BoundArtifactPreviewCard(conversationId_, shown_.at(i), row_);
        rowLayout_->addWidget(card);
        cards_.append(card);
    }
    if (shown_.size() > kMaxCards) {
        more_ = new BoundArtifactMoreChip(int(shown_.size()) - kMaxCards, [this] {
            QCoro::connect(BoundArtifactsSheet::show(this, conversationId_), this, [] {});
        }, row_);
        rowLayout_->addWidget(more_);
    }
    rowLayout_->addStretch(1);
    // Hidden while empty; shown again only when it was this that hid it (a parentless strip never becomes a
    // window of its own).
    if (shown_.isEmpty()) {
        hiddenWhileEmpty_ = true;
        hide();
    } else if (hiddenWhileEmpty_ && parentWidget()) {
        hiddenWhileEmpty_ = false;
        show();
    }
    updateGeometry();
}
