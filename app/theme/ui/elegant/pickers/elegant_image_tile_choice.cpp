#include "theme/ui/elegant/pickers/elegant_image_tile_choice.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "toolkit/image_loader.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/surfaces/kit_cards_accessible.h"

#include <QCache>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr char16_t kTilePictureGlyph = 0xE0F6;
constexpr qreal kTileRadius = OrloRadius::kMd;
constexpr qreal kTileMark = 22;

TextStyle tileLabelStyle(bool selected)
{
    return TextStyle { QStringLiteral("NeueHaasGrotesk"), 14, selected ? 600 : 400, 0.2, 1.4, std::nullopt };
}

TextStyle tileDescriptionStyle()
{
    return TextStyle { QStringLiteral("NeueHaasGrotesk"), 12, 300, 0.6, 1.4, std::nullopt };
}

QString tileDescriptionText(const ElegantImageTile& tile)
{
    return tile.description ? tile.description->trimmed() : QString();
}

ElegantTilePictures::Loader& tilePicturesLoader()
{
    static ElegantTilePictures::Loader loader;
    return loader;
}

QCache<QString, QImage>& tilePicturesCache()
{
    // Cost in kilobytes: about 64 MB of decoded pictures.
    static QCache<QString, QImage> cache(64 * 1024);
    return cache;
}

// Local files and Qt resources are read here; web addresses go through the shared picture loader (and
// its cache); anything else is not to be had.
void tilePicturesBuiltInLoad(const QUrl& address, QObject* guard, ElegantTilePictures::Done done)
{
    if (address.isLocalFile()) {
        done(QImage(address.toLocalFile()));
        return;
    }
    if (address.scheme() == QLatin1String("qrc")) {
        done(QImage(QLatin1Char(':') + address.path()));
        return;
    }
    ImageLoader::instance().load(address, guard, [done = std::move(done)](const ImageLoadResult& result) { done(result.image); });
}

} // namespace

// ---- pictures ---------------------------------------------------------------------------------------

void ElegantTilePictures::setLoader(Loader loader) { tilePicturesLoader() = std::move(loader); }

std::optional<QImage> ElegantTilePictures::cached(const QUrl& address)
{
    if (const QImage* image = tilePicturesCache().object(address.toString()))
        return *image;
    return std::nullopt;
}

void ElegantTilePictures::clearCache() { tilePicturesCache().clear(); }

void ElegantTilePictures::load(const QUrl& address, QObject* guard, Done done)
{
    QPointer<QObject> watched(guard);
    Done finish = [address, watched, done = std::move(done)](const QImage& image) {
        if (!image.isNull())
            tilePicturesCache().insert(address.toString(), new QImage(image),
                                       qMax<qsizetype>(1, image.sizeInBytes() / 1024));
        if (watched && done)
            done(image);
    };
    if (const Loader& loader = tilePicturesLoader())
        loader(address, guard, std::move(finish));
    else
        tilePicturesBuiltInLoad(address, guard, std::move(finish));
}

// ---- one tile ---------------------------------------------------------------------------------------

ElegantImageTileView::ElegantImageTileView(ElegantImageTile tile, bool selected, std::function<void()> onTap,
                                           QWidget* parent)
    : PressableWidget(parent)
    , tile_(std::move(tile))
    , selected_(selected)
    , onTap_(std::move(onTap))
    , selectedness_(new AnimatedValue(selected ? 1 : 0, ElegantImageTileChoice::kFadeMs, QEasingCurve::Linear, this))
{
    KitCardsAccessible::install();
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    connect(selectedness_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    if (tile_.badge) {
        auto* chip = new ElegantToneChip(*tile_.badge, ElegantTone::neutral, true, this);
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge_ = chip;
    }
    if (tile_.image) {
        if (const auto picture = ElegantTilePictures::cached(*tile_.image)) {
            picture_ = *picture;
        } else {
            ElegantTilePictures::load(*tile_.image, this, [this](const QImage& image) {
                // A failed load keeps the placeholder.
                if (!image.isNull()) {
                    picture_ = image;
                    update();
                }
            });
        }
    }
    refreshAccessible();
}

QString ElegantImageTileView::spokenLabel(const ElegantImageTile& tile)
{
    if (tile.alt && !tile.alt->isEmpty())
        return tile.label + QStringLiteral(". ") + *tile.alt;
    return tile.label;
}

void ElegantImageTileView::refreshAccessible()
{
    setAccessibleName(spokenLabel(tile_));
    setProperty("elegantChecked", selected_);
    setProperty("elegantEnabled", tapEnabled_);
}

void ElegantImageTileView::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    selectedness_->animateTo(selected ? 1 : 0);
    refreshAccessible();
    updateGeometry();   // the label's weight may change its lines
    update();
}

void ElegantImageTileView::setTapEnabled(bool enabled)
{
    tapEnabled_ = enabled;
    if (!enabled)
        clearPointerState();
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(enabled ? Qt::TabFocus : Qt::NoFocus);
    refreshAccessible();
    update();
}

qreal ElegantImageTileView::selectedness() const { return selectedness_->value(); }

void ElegantImageTileView::activate()
{
    if (tapEnabled_ && onTap_) {
        const auto tap = onTap_;
        tap();
    }
}

QRectF ElegantImageTileView::frameRect() const { return QRectF(0, 0, width(), std::floor(width() * 3.0 / 4.0)); }

QStringList ElegantImageTileView::labelLines(int width) const
{
    return FigureText::lines(tileLabelStyle(selected_), tile_.label, width - 4, 2);
}

QStringList ElegantImageTileView::descriptionLines(int width) const
{
    const QString text = tileDescriptionText(tile_);
    return text.isEmpty() ? QStringList() : FigureText::lines(tileDescriptionStyle(), text, width - 4, 2);
}

int ElegantImageTileView::textHeight(int width) const
{
    const qreal label = labelLines(width).size() * FigureText::lineHeight(tileLabelStyle(selected_));
    const qreal description = descriptionLines(width).size() * FigureText::lineHeight(tileDescriptionStyle());
    return int(std::ceil(label + description));
}

int ElegantImageTileView::heightForWidth(int width) const
{
    return int(std::floor(width * 3.0 / 4.0)) + 8 + textHeight(width);
}

QSize ElegantImageTileView::sizeHint() const
{
    const int w = width() > 0 ? width() : 160;
    return QSize(w, heightForWidth(w));
}

void ElegantImageTileView::resizeEvent(QResizeEvent*)
{
    if (badge_) {
        const QSize hint = badge_->sizeHint();
        badge_->setGeometry(8, 8, qMin(hint.width(), qMax(0, width() - 16 - int(kTileMark) - 8)), hint.height());
    }
}

void ElegantImageTileView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = selectedness_->value();
    const QRectF frame = frameRect();

    // The picture (or its placeholder), clipped to the frame's inner corners.
    const QRectF inner = frame.adjusted(1, 1, -1, -1);
    QPainterPath clip;
    clip.addRoundedRect(inner, kTileRadius - 1, kTileRadius - 1);
    painter.save();
    painter.setClipPath(clip);
    if (!picture_.isNull()) {
        // Cover: scale until both sides fill the frame, then crop the middle.
        const QSizeF source = picture_.size();
        const qreal scale = qMax(inner.width() / source.width(), inner.height() / source.height());
        const QSizeF cut(inner.width() / scale, inner.height() / scale);
        const QRectF from((source.width() - cut.width()) / 2, (source.height() - cut.height()) / 2, cut.width(),
                          cut.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(inner, picture_, from);
    } else {
        painter.fillRect(inner, AppTheme::inkTint(this));
        AppIcons::paintGlyph(painter, inner, QChar(kTilePictureGlyph), 22, AppTheme::txtTertiary(this));
    }
    // The selection mark fades with the selected look.
    if (s > 0) {
        const QRectF mark(frame.right() - 8 - kTileMark, frame.top() + 8, kTileMark, kTileMark);
        painter.setOpacity(s);
        painter.setPen(QPen(AppTheme::bgCard(this), 1.5));
        painter.setBrush(AppTheme::txtPrimary(this));
        painter.drawEllipse(mark.adjusted(0.75, 0.75, -0.75, -0.75));
        AppIcons::paintGlyph(painter, mark, QChar(AppIcons::kCheck), 13, AppTheme::bgCard(this));
        painter.setOpacity(1);
    }
    painter.restore();

    // The frame's border moves between the hairline (1) and the primary text colour (1.5).
    const qreal borderWidth = 1 + 0.5 * s;
    const QColor border = ColorMath::lerp(AppTheme::inkHairline(this), AppTheme::txtPrimary(this), s);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(border, borderWidth));
    const qreal half = borderWidth / 2;
    painter.drawRoundedRect(frame.adjusted(half, half, -half, -half), kTileRadius - half, kTileRadius - half);

    // Label and description under the frame, 2 in from each side.
    const qreal top = frame.bottom() + 8;
    const QStringList label = labelLines(width());
    const TextStyle labelStyle = tileLabelStyle(selected_);
    const qreal labelHeight = label.size() * FigureText::lineHeight(labelStyle);
    FigureText::paint(painter, QRectF(2, top, width() - 4, labelHeight), labelStyle, AppTheme::txtPrimary(this), label);
    const QStringList description = descriptionLines(width());
    if (!description.isEmpty()) {
        const TextStyle style = tileDescriptionStyle();
        FigureText::paint(painter, QRectF(2, top + labelHeight, width() - 4, description.size() * FigureText::lineHeight(style)),
                          style, AppTheme::txtSecondary(this), description);
    }

    // Hover and press wash over the whole tile.
    if (tapEnabled_ && (isHovered() || isPressed())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, isPressed() ? 0.08 : 0.04));
        painter.drawRoundedRect(QRectF(rect()), kTileRadius, kTileRadius);
    }
}

// ---- the grid ---------------------------------------------------------------------------------------

ElegantImageTileChoice::ElegantImageTileChoice(ElegantImageTileChoiceParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , opacity_(new AnimatedValue(params_.enabled ? 1 : 0.5, kFadeMs, QEasingCurve::Linear, this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(opacity_, &AnimatedValue::changed, this, &ElegantImageTileChoice::applyOpacity);
    rebuildTiles();
    applyOpacity();
}

int ElegantImageTileChoice::columnsFor(int n, qreal w)
{
    const int base = w >= 760 ? 4 : (w >= 480 ? 3 : 2);
    if (n <= base)
        return qMax(2, n);
    if (base == 2)
        return 2;
    if (n % base != 1)
        return base;
    return n % (base - 1) == 1 ? base : base - 1;
}

int ElegantImageTileChoice::tileWidthFor(int columns, qreal width)
{
    const int c = qMax(1, columns);
    return qMax(0, int(std::floor((width - (c - 1) * kSpacing) / c)));
}

std::optional<QVariantList> ElegantImageTileChoice::tapped(const QVariantList& selected, const QVariant& value, bool multiple)
{
    if (multiple) {
        QVariantList next = selected;
        if (next.contains(value))
            next.removeAll(value);
        else
            next.append(value);
        return next;
    }
    if (selected.size() == 1 && selected.first() == value)
        return std::nullopt;   // a chosen tile is not unchosen
    return QVariantList { value };
}

qreal ElegantImageTileChoice::contentOpacity() const { return opacity_->value(); }

void ElegantImageTileChoice::setParams(ElegantImageTileChoiceParams params)
{
    bool sameTiles = params.tiles.size() == params_.tiles.size();
    for (int i = 0; sameTiles && i < params.tiles.size(); ++i) {
        const ElegantImageTile& a = params.tiles[i];
        const ElegantImageTile& b = params_.tiles[i];
        sameTiles = a.value == b.value && a.label == b.label && a.image == b.image && a.alt == b.alt
            && a.description == b.description && a.badge == b.badge;
    }
    params_ = std::move(params);
    if (sameTiles)
        applySelection();
    else
        rebuildTiles();
    opacity_->animateTo(params_.enabled ? 1 : 0.5);
}

void ElegantImageTileChoice::rebuildTiles()
{
    qDeleteAll(tiles_);
    tiles_.clear();
    for (int i = 0; i < params_.tiles.size(); ++i) {
        const ElegantImageTile& tile = params_.tiles[i];
        auto* view = new ElegantImageTileView(tile, params_.selected.contains(tile.value), [this, i] { tap(i); }, this);
        view->setTapEnabled(params_.enabled);
        view->show();
        tiles_.append(view);
    }
    place(width(), true);
    updateGeometry();
}

void ElegantImageTileChoice::applySelection()
{
    for (ElegantImageTileView* view : std::as_const(tiles_)) {
        view->setSelected(params_.selected.contains(view->tile().value));
        view->setTapEnabled(params_.enabled);
    }
    place(width(), true);
    updateGeometry();
}

void ElegantImageTileChoice::tap(int index)
{
    if (!params_.enabled || index < 0 || index >= params_.tiles.size())
        return;
    const auto next = tapped(params_.selected, params_.tiles[index].value, params_.multiple);
    if (next && params_.onChanged) {
        const auto report = params_.onChanged;
        report(*next);
    }
}

void ElegantImageTileChoice::applyOpacity()
{
    const qreal value = opacity_->value();
    // Pointer input is ignored while disabled, whatever the fade shows.
    setAttribute(Qt::WA_TransparentForMouseEvents, !params_.enabled);
    if (value >= 1) {
        if (effect_) {
            setGraphicsEffect(nullptr);   // deletes the effect
            effect_ = nullptr;
        }
        return;
    }
    if (!effect_) {
        effect_ = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect_);
    }
    effect_->setOpacity(value);
}

int ElegantImageTileChoice::place(int width, bool apply) const
{
    if (tiles_.isEmpty() || width <= 0)
        return 0;
    columns_ = columnsFor(int(tiles_.size()), width);
    const int tileWidth = tileWidthFor(columns_, width);
    int y = 0;
    for (int start = 0; start < tiles_.size(); start += columns_) {
        int rowHeight = 0;
        for (int i = start; i < qMin<int>(start + columns_, tiles_.size()); ++i)
            rowHeight = qMax(rowHeight, tiles_[i]->heightForWidth(tileWidth));
        if (apply) {
            for (int i = start; i < qMin<int>(start + columns_, tiles_.size()); ++i) {
                const int column = i - start;
                tiles_[i]->setGeometry(column * (tileWidth + kSpacing), y, tileWidth, tiles_[i]->heightForWidth(tileWidth));
            }
        }
        y += rowHeight + kSpacing;
    }
    return y - kSpacing;
}

int ElegantImageTileChoice::heightForWidth(int width) const { return place(width, false); }

QSize ElegantImageTileChoice::sizeHint() const
{
    const int w = width() > 0 ? width() : 480;
    return QSize(w, heightForWidth(w));
}

QSize ElegantImageTileChoice::minimumSizeHint() const { return QSize(0, 0); }

void ElegantImageTileChoice::resizeEvent(QResizeEvent*) { place(width(), true); }
