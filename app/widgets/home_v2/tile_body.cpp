#include "widgets/home_v2/tile_body.h"

#include "models/home/widget_preview.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/ui/elegant/surfaces/deck_editorial.h"
#include "theme/ui/elegant/surfaces/deck_editorial_views.h"
#include "theme/ui/elegant/text/highlighted_text.h"
#include "toolkit/clock.h"
#include "widgets/home_v2/mobile_deck_card.h"
#include "widgets/home_v2/preview_item_row.h"
#include "widgets/home_v2/stage_breakdown.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {

// The column of the small body: one tap target over the card's words.
class SmallBodyColumn : public PressableWidget {
public:
    SmallBodyColumn(std::function<void()> onTap, QWidget* parent)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
    {
        if (onTap_)
            setCursor(Qt::PointingHandCursor);
        setFocusPolicy(onTap_ ? Qt::TabFocus : Qt::NoFocus);
    }

protected:
    bool acceptsPress() const override { return static_cast<bool>(onTap_); }
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    QRectF focusRingRect() const override { return QRectF(rect()).adjusted(-4, -4, 4, 4); }

private:
    std::function<void()> onTap_;
};

bool assetLoads(const QString& path)
{
    const QString resource = assetResourcePath(path);
    return QFile::exists(resource) && QSvgRenderer(resource).isValid();
}

void paintCardGlyph(QPainter& p, const QRectF& box, char16_t icon, const std::optional<QString>& asset, const QColor& color)
{
    if (asset)
        paintTintedAsset(p, box, *asset, color);
    else if (icon)
        AppIcons::paintGlyph(p, box, QChar(icon), box.height(), color);
}

TextStyle emptyLineStyle()
{
    DeckSerifOptions options;
    options.weight = 300;
    options.height = 1.2;
    return DeckEditorial::serifStyle(nullptr, 26, options);
}

QWidget* column(QWidget* parent, QVBoxLayout** layout)
{
    auto* widget = new QWidget(parent);
    auto* box = new QVBoxLayout(widget);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    *layout = box;
    return widget;
}

} // namespace

TileControlsParams TileBodyInputs::controls() const
{
    TileControlsParams controls;
    controls.size = tile.size;
    controls.onSetSize = tile.onSetSize;
    controls.onRefresh = tile.onRefresh;
    controls.isSticky = tile.isSticky;
    controls.onToggleSticky = tile.onToggleSticky;
    controls.onSettings = onSettings;
    if (tile.widget.isDismissible)
        controls.onDismiss = tile.onDismiss;
    if (!tile.hideDigests)
        controls.openDigest = openDigest;
    return controls;
}

TileCardFrame::TileCardFrame(TileFrameLook look, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , look_(look)
    , child_(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child_);
}

void TileCardFrame::paintEvent(QPaintEvent*)
{
    if (look_ == TileFrameLook::none)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BoxDecoration decoration
        = look_ == TileFrameLook::deck ? mobileDeckCardDecoration(this) : AppTheme::cleanCardDecorationThemed(this);
    BoxPainter::paint(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), decoration);
}

TileSmallBody::TileSmallBody(TileBodyInputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , line_(widgetTileSmallLine(inputs_.tile.widget))
{
    const HomeWidget& widget = inputs_.tile.widget;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 18, 20, 18);
    row->setSpacing(12);

    tapArea_ = new SmallBodyColumn(inputs_.tile.onTap, this);
    tapArea_->setAccessibleName(widget.title);
    auto* words = new QVBoxLayout(tapArea_);
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(0);
    kicker_ = new TileEditorialKicker(widget, tapArea_);
    words->addWidget(kicker_);
    words->addSpacing(6);
    QWidget* title = previewText(widget.title, DeckEditorial::smallTitle(nullptr),
                                 [](const QWidget* context) { return AppTheme::txtPrimary(context); }, 1);
    words->addWidget(title);
    if (widget.showsWholeBusiness()) {
        note_ = new TileWholeBusinessNote(tapArea_);
        words->addWidget(note_);
    }
    if (line_) {
        words->addSpacing(6);
        words->addWidget(previewText(*line_, DeckEditorial::body(nullptr, 13),
                                     [](const QWidget* context) { return DeckEditorial::mute(context); }, 2));
    }
    const QList<HomeWidgetStageBreakdownEntry> stages = HomeWidgetPreview::stageBreakdown(widget);
    if (!stages.isEmpty()) {
        words->addSpacing(6);
        stages_ = new StageBreakdownSection(stages, false, tapArea_);
        words->addWidget(stages_);
    }
    for (QWidget* child : tapArea_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tapArea_, 1);

    if (HomeWidgetPreview::emptyReason(widget) == WidgetEmptyReason::notConnected) {
        glyph_ = makeTileConnectGlyph(inputs_.tile.onOpenRoute, this);
        row->addWidget(glyph_, 0, Qt::AlignVCenter);
    }

    const TileControlsParams controls = inputs_.controls();
    if (TileTopRightControls::wanted(controls)) {
        controls_ = new TileTopRightControls(controls, this);
        controls_->adjustSize();
        // The words keep clear of the controls in the top right corner.
        row->setContentsMargins(20, 18, kControlsInset + controls_->sizeHint().width() + 8, 18);
        controls_->raise();
    }
}

void TileSmallBody::placeControls()
{
    if (!controls_)
        return;
    const QSize size = controls_->sizeHint();
    controls_->setGeometry(width() - kControlsInset - size.width(), kControlsInset, size.width(), size.height());
}

void TileSmallBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void TileSmallBody::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    BoxPainter::paint(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), AppTheme::cleanCardDecorationThemed(this));
}

TileBottomAnchored::TileBottomAnchored(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , child_(child)
{
    child_->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TileBottomAnchored::sizeHint() const
{
    const QSize hint = child_->sizeHint();
    return { hint.width() + 2 * kSide, hint.height() + kBottom };
}

void TileBottomAnchored::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int width = std::max(0, this->width() - 2 * kSide);
    const int height = child_->hasHeightForWidth() ? child_->heightForWidth(width) : child_->sizeHint().height();
    child_->setGeometry(kSide, this->height() - kBottom - height, width, height);
}

TileEmptyArt::TileEmptyArt(const HomeWidget& widget, QSize artSize, int shift, Fallback fallback, QWidget* parent)
    : QWidget(parent)
    , art_(widgetEmptyArtFor(widget))
    , icon_(widget.icon)
    , iconAsset_(widget.iconAsset && !widget.iconAsset->isEmpty() ? widget.iconAsset : std::nullopt)
    , artSize_(artSize)
    , shift_(shift)
    , fallback_(fallback)
{
    artLoads_ = art_ && assetLoads(*art_);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply();
}

void TileEmptyArt::setRoom(bool room)
{
    if (room == room_)
        return;
    room_ = room;
    apply();
}

void TileEmptyArt::apply()
{
    illustration_ = artLoads_ && room_;
    if (illustration_)
        setFixedSize(artSize_);
    else if (fallback_ == Fallback::glyph)
        setFixedSize(56, 56);
    else
        setFixedSize(0, 0);
    update();
}

void TileEmptyArt::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor faint = DeckEditorial::faint(this);
    if (illustration_) {
        // The illustration sits shifted to the left of the column's edge.
        p.translate(-shift_, 0);
        paintTintedAsset(p, QRectF(QPointF(0, 0), QSizeF(artSize_)), *art_, faint);
    } else if (fallback_ == Fallback::glyph) {
        paintCardGlyph(p, QRectF(0, 0, 56, 56), icon_, iconAsset_, faint);
    }
}

QWidget* makeTileEmptyTagline(const WidgetTagline& tagline, QWidget* parent)
{
    QVBoxLayout* layout = nullptr;
    QWidget* holder = column(parent, &layout);
    layout->addSpacing(18);
    layout->addWidget(new DeckGerund(tagline.gerund, std::nullopt, holder), 0, Qt::AlignLeft);
    layout->addSpacing(6);
    layout->addWidget(previewText(tagline.line, DeckEditorial::body(nullptr, 15),
                                  [](const QWidget* context) { return DeckEditorial::mute(context); }, 4));
    return holder;
}

TileEmptyDeckCard::TileEmptyDeckCard(TileBodyInputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
{
    const HomeWidget& widget = inputs_.tile.widget;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new TileRichHeader({ widget, inputs_.tile.onTap, inputs_.controls() }, this);
    layout->addWidget(header_);

    QVBoxLayout* words = nullptr;
    QWidget* content = column(nullptr, &words);
    art_ = new TileEmptyArt(widget, QSize(240, 120), 18, TileEmptyArt::Fallback::glyph, content);
    words->addWidget(art_, 0, Qt::AlignLeft);
    words->addSpacing(20);
    line_ = widgetEmptyDeckLine(widget, Clock::system().now());
    if (line_)
        words->addWidget(previewText(*line_, emptyLineStyle(), [](const QWidget* context) { return AppTheme::txtPrimary(context); }, 6));
    if (const auto tagline = HomeWidgetPreview::tagline(widget)) {
        tagline_ = makeTileEmptyTagline(*tagline, content);
        words->addWidget(tagline_);
    }
    layout->addWidget(new TileBottomAnchored(content, this), 1);
}

void TileEmptyDeckCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    art_->setRoom(height() >= kArtHeight);
}

void TileEmptyDeckCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    BoxPainter::paint(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), mobileDeckCardDecoration(this));
}

TileEmptyDataView::TileEmptyDataView(const HomeWidget& widget, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 8, 24, 16);
    layout->setSpacing(0);
    if (widgetEmptyArtFor(widget)) {
        art_ = new TileEmptyArt(widget, QSize(200, 100), 16, TileEmptyArt::Fallback::nothing, this);
        layout->addWidget(art_, 0, Qt::AlignLeft);
        layout->addSpacing(12);
    }
    line_ = HomeWidgetPreview::emptyLine(widget, Clock::system().now()).value_or(QStringLiteral("Nothing to show yet."));
    layout->addWidget(previewText(line_, emptyLineStyle(), [](const QWidget* context) { return AppTheme::txtPrimary(context); }, 6));
    if (const auto tagline = HomeWidgetPreview::tagline(widget))
        layout->addWidget(makeTileEmptyTagline(*tagline, this));
}
