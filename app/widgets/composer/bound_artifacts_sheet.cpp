#include "widgets/composer/bound_artifacts_sheet.h"

#include "shell/artifact_panel_calls.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/themed_scroll_bars.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/widgets/overlay_host.h"
#include "widgets/composer/bound_artifact_chip_strip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

TextStyle boundSheetNameStyle() { return AppTheme::plainText(14, 500); }
TextStyle boundSheetDetailStyle() { return AppTheme::plainText(12, 400); }

constexpr int kBoundSheetRowInset = OrloSpacing::kSm;
constexpr int kBoundSheetButtonGap = OrloSpacing::kXs;

QString boundSheetRoleWord(BoundArtifactRole role) { return toWire(role).toLower(); }

// The close button of the dialog's header: the cross glyph, tooltip "Close".
class BoundSheetCloseButton : public BoundArtifactHoverButton {
public:
    static constexpr int kBox = 28;
    static constexpr int kGlyphSize = 16;

    BoundSheetCloseButton(std::function<void()> onPressed, QWidget* parent)
        : BoundArtifactHoverButton(std::move(onPressed), parent)
    {
        setObjectName(QStringLiteral("boundArtifactsSheetClose"));
        setAccessibleName(BoundArtifactsSheet::kCloseTooltip);
        new ElegantDelayedTooltip(this, [](QPoint) { return BoundArtifactsSheet::kCloseTooltip; });
    }
    QSize sizeHint() const override { return { kBox, kBox }; }

protected:
    qreal focusRingRadius() const override { return OrloRadius::kSm; }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (hoverAmount() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::subtleOverlay(this, 0.08 * hoverAmount()));
            p.drawRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
        }
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(AppIcons::kClose), kGlyphSize, AppTheme::txtSecondary(this));
        p.end();
        PressableWidget::paintEvent(event);
    }
};

} // namespace

// ---- a row

BoundArtifactSheetRow::BoundArtifactSheetRow(BoundArtifact artifact, std::function<void()> onOpen, std::function<void()> onDetach,
                                             QWidget* parent)
    : QWidget(parent)
    , artifact_(std::move(artifact))
    , open_(new BoundArtifactOpenButton(BoundArtifactOpenButton::Look::sheetAction, std::move(onOpen), this))
    , detach_(new BoundArtifactDetachButton(kGlyphSize, std::move(onDetach), this))
    , hover_(new AnimatedValue(0, BoundArtifactHoverButton::kHoverMs, QEasingCurve::Linear, this))
{
    setObjectName(QStringLiteral("boundArtifactSheetRow"));
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    open_->setAccessibleName(QStringLiteral("Open ") + artifact_.fileName);
    detach_->setAccessibleName(QStringLiteral("Detach ") + artifact_.fileName);
    connect(hover_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

QString BoundArtifactSheetRow::detailText() const
{
    return artifact_.kind + QStringLiteral(" · ") + boundSheetRoleWord(artifact_.role);
}

QSize BoundArtifactSheetRow::sizeHint() const { return { 320, kHeight }; }

bool BoundArtifactSheetRow::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter)
        hover_->animateTo(1);
    else if (event->type() == QEvent::HoverLeave)
        hover_->animateTo(0);
    return QWidget::event(event);
}

void BoundArtifactSheetRow::resizeEvent(QResizeEvent*)
{
    const QSize detachSize = detach_->sizeHint();
    const QSize openSize = open_->sizeHint();
    const int right = width() - kBoundSheetRowInset;
    detach_->setGeometry(right - detachSize.width(), (height() - detachSize.height()) / 2, detachSize.width(), detachSize.height());
    open_->setGeometry(detach_->x() - kBoundSheetButtonGap - openSize.width(), (height() - openSize.height()) / 2, openSize.width(),
        openSize.height());
}

void BoundArtifactSheetRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hover_->value() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::subtleOverlay(this, 0.05 * hover_->value()));
        p.drawRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
    }
    const qreal middle = height() / 2.0;
    const QRectF glyph(kBoundSheetRowInset, middle - kGlyphSize / 2.0, kGlyphSize, kGlyphSize);
    AppIcons::paintGlyph(p, glyph, BoundArtifactActions::kindGlyph(artifact_.kind), kGlyphSize, AppTheme::txtSecondary(this));

    const TextStyle name = boundSheetNameStyle();
    const TextStyle detail = boundSheetDetailStyle();
    const qreal left = glyph.right() + OrloSpacing::kMd;
    const qreal available = std::max<qreal>(0, open_->x() - OrloSpacing::kMd - left);
    const qreal nameLine = FigureText::lineHeight(name);
    const qreal detailLine = FigureText::lineHeight(detail);
    const qreal top = middle - (nameLine + detailLine) / 2;
    FigureText::paint(p, QRectF(left, top, available, nameLine), name, AppTheme::txtPrimary(this),
        { FigureText::elided(name, artifact_.fileName, available) });
    FigureText::paint(p, QRectF(left, top + nameLine, available, detailLine), detail, AppTheme::txtTertiary(this),
        { FigureText::elided(detail, detailText(), available) });
}

// ---- the dialog

BoundArtifactsSheet::BoundArtifactsSheet(QString conversationId, QPointer<QWidget> opener, QWidget* parent)
    : QWidget(parent)
    , conversationId_(std::move(conversationId))
    , opener_(std::move(opener))
    , count_(new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodySmall(); },
          [](const QWidget* context) { return AppTheme::txtSecondary(context); }))
    , scroll_(new QScrollArea)
    , column_(new QWidget)
    , columnLayout_(new QVBoxLayout(column_))
{
    setObjectName(QStringLiteral("boundArtifactsSheet"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd);
    layout->setSpacing(OrloSpacing::kSm);

    auto* header = new QHBoxLayout;
    header->setSpacing(OrloSpacing::kSm);
    auto* title = new ThemedLabel(kTitle, [](const QWidget*) { return AppTheme::headingSmall(); },
        [](const QWidget* context) { return AppTheme::txtPrimary(context); });
    title->setObjectName(QStringLiteral("boundArtifactsSheetTitle"));
    header->addWidget(title, 1);
    header->addWidget(new BoundSheetCloseButton([this] { OverlayHost::close(this); }, this), 0, Qt::AlignVCenter);
    layout->addLayout(header);

    count_->setObjectName(QStringLiteral("boundArtifactsSheetCount"));
    count_->setWordWrap(true);
    layout->addWidget(count_);

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    ThemedScrollBars::follow(scroll_);
    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(OrloSpacing::kXs);
    scroll_->setWidget(column_);
    column_->setAutoFillBackground(false); // setWidget turns it on; the ground shows through
    layout->addWidget(scroll_, 1);

    connect(&ArtifactPanelCalls::changes(), &ChangeNotifier::changed, this, &BoundArtifactsSheet::refresh);
    rebuild();
}

QCoro::Task<> BoundArtifactsSheet::show(QWidget* context, QString conversationId)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host)
        co_return;
    auto* sheet = new BoundArtifactsSheet(std::move(conversationId), context);
    const QColor barrier = AppTheme::color(context, OrloColor::shadowInk, kBarrierAlpha);
    co_await host->showDialog(sheet, DialogOptions {}, kWindowInsetX, barrier);
}

QString BoundArtifactsSheet::countText() const
{
    return QString::number(shown_.size()) + QStringLiteral(" bound — the agent has these in scope when it responds.");
}

QSize BoundArtifactsSheet::sizeHint() const
{
    int height = kMaxHeight;
    if (const QWidget* top = window(); top && top != this)
        height = std::min(height, top->height() - 2 * kWindowInsetY);
    return { kMaxWidth, std::max(height, 160) };
}

void BoundArtifactsSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::bgCard(this));
    p.drawRoundedRect(QRectF(rect()), OrloRadius::kMd, OrloRadius::kMd);
}

void BoundArtifactsSheet::refresh()
{
    if (BoundArtifactActions::boundFor(conversationId_) != shown_)
        rebuild();
}

void BoundArtifactsSheet::rebuild()
{
    shown_ = BoundArtifactActions::boundFor(conversationId_);
    count_->setText(countText());
    // Later deletion: a row's own detach button may be what changed the bindings.
    for (BoundArtifactSheetRow* row : std::as_const(rows_)) {
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    delete empty_;
    empty_ = nullptr;
    while (QLayoutItem* item = columnLayout_->takeAt(0))
        delete item;
    if (shown_.isEmpty()) {
        empty_ = new ThemedLabel(kEmptyText, [](const QWidget*) { return AppTheme::bodySmall(); },
            [](const QWidget* context) { return AppTheme::txtSecondary(context); }, column_);
        empty_->setObjectName(QStringLiteral("boundArtifactsSheetEmpty"));
        empty_->setAlignment(Qt::AlignCenter);
        columnLayout_->addWidget(empty_, 1);
        empty_->show();
        return;
    }
    for (const BoundArtifact& artifact : std::as_const(shown_)) {
        const QString conversationId = conversationId_;
        auto* row = new BoundArtifactSheetRow(
            artifact,
            [this, conversationId, artifact] {
                // Close first: the open goes on from the opener after the dialog is gone. Copies, since
                // closing may take this row (and this handler) away.
                const QPointer<QWidget> opener = opener_;
                const QString id = conversationId;
                const BoundArtifact chosen = artifact;
                OverlayHost::close(this);
                QCoro::connect(BoundArtifactActions::open(opener, id, chosen), qApp, [] {});
            },
            [conversationId, artifact] { BoundArtifactActions::detach(conversationId, artifact.artifactId); }, column_);
        columnLayout_->addWidget(row);
        row->show();
        rows_.append(row);
    }
    columnLayout_->addStretch(1);
}
