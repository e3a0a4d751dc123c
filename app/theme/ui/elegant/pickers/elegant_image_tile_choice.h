// A grid of picture tiles the user picks one or several from. The grid keeps no selection: it draws the
// one it is given and reports every change (the complete new selection) to its owner, which hands it
// back with setParams(). Values travel as QVariant and are compared by equality; a selection is an
// ordered list without repeats.
//
//     auto* grid = new ElegantImageTileChoice({.tiles = tiles, .selected = {QStringLiteral("warm")},
//                                              .onChanged = [this](const QVariantList& s) { pick(s); }});
//
// `ElegantImageTileChoice({tiles, selected, onChanged, multiple, enabled})`: values are QVariants, a selection is
// an ordered `QVariantList`. Pure rules `columnsFor`, `tileWidthFor`, `tapped`. Pictures come through
// `ElegantTilePictures` (in-memory cache; built-in loader reads local files and `qrc:`; the application's network
// loader plugs in with `setLoader(fn(url, guard, done))`).
//
// `ElegantTilePictures` loads local files and `qrc:` itself and, without a loader of its own, web addresses through
// `ImageLoader::instance()`.
#pragma once

#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class QGraphicsOpacityEffect;

struct ElegantImageTile {
    QVariant value {};                          // identifies the tile
    QString label {};                           // under the picture
    std::optional<QUrl> image {};               // the picture; none: the placeholder
    std::optional<QString> alt {};              // words for screen readers
    std::optional<QString> description {};      // a second line under the label
    std::optional<QString> badge {};            // a short tag on the picture's top-left corner
};

// Where tile pictures come from. The built-in loader reads local files and Qt resources itself and hands
// web addresses to the shared ImageLoader; another loader (for every address) plugs in with setLoader().
// Pictures that arrived once are kept in memory and show at once afterwards.
class ElegantTilePictures {
public:
    ElegantTilePictures() = delete;

    // Calls `done` once with the picture, or with a null image when it cannot be had. `done` is dropped
    // when `guard` is gone by then.
    using Done = std::function<void(const QImage&)>;
    using Loader = std::function<void(const QUrl& address, QObject* guard, Done done)>;
    static void setLoader(Loader loader);   // empty: the built-in loader

    static std::optional<QImage> cached(const QUrl& address);
    static void load(const QUrl& address, QObject* guard, Done done);
    static void clearCache();
};

struct ElegantImageTileChoiceParams {
    QList<ElegantImageTile> tiles {};
    QVariantList selected {};
    std::function<void(const QVariantList&)> onChanged {};
    bool multiple = false;
    bool enabled = true;
};

class ElegantImageTileView;

class ElegantImageTileChoice : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = OrloSpacing::kMd;
    static constexpr int kFadeMs = 150;

    explicit ElegantImageTileChoice(ElegantImageTileChoiceParams params, QWidget* parent = nullptr);

    const ElegantImageTileChoiceParams& params() const { return params_; }
    // The owner's rebuild: tiles are kept when the list of values is the same.
    void setParams(ElegantImageTileChoiceParams params);

    // Columns for n tiles in width w: a base of 4 from 760, 3 from 480, else 2; few tiles take n (at
    // least 2); with more, a last row of a single tile is avoided where the base less one does better.
    static int columnsFor(int tileCount, qreal width);
    // The width of one tile: (w − (columns − 1) × 12) / columns, rounded down.
    static int tileWidthFor(int columns, qreal width);
    // The selection after a tap on `value` (nullopt: nothing to report).
    static std::optional<QVariantList> tapped(const QVariantList& selected, const QVariant& value, bool multiple);

    int columns() const { return columns_; }
    QList<ElegantImageTileView*> tileViews() const { return tiles_; }
    // The grid's opacity now (fades to 0.5 when disabled).
    qreal contentOpacity() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;
    void rebuildTiles();
    void applySelection();
    void tap(int index);
    void applyOpacity();

    ElegantImageTileChoiceParams params_;
    QList<ElegantImageTileView*> tiles_;
    AnimatedValue* opacity_;
    QGraphicsOpacityEffect* effect_ = nullptr;
    mutable int columns_ = 2;
};

// One tile: the 4:3 picture frame with its badge and selection mark, then the label and description.
class ElegantImageTileView : public PressableWidget {
    Q_OBJECT
public:
    ElegantImageTileView(ElegantImageTile tile, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);

    const ElegantImageTile& tile() const { return tile_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    void setTapEnabled(bool enabled);
    // What assistive technology reads: the label, or the label, ". " and the alt text.
    static QString spokenLabel(const ElegantImageTile& tile);
    bool hasPicture() const { return !picture_.isNull(); }
    QWidget* badgeChip() const { return badge_; }
    // 0..1: how far the selected look (border, mark) has come in.
    qreal selectedness() const;

    Q_INVOKABLE void activate();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool acceptsPress() const override { return tapEnabled_; }
    void trigger() override { activate(); }
    QRectF focusRingRect() const override { return frameRect(); }
    qreal focusRingRadius() const override { return 8; }

private:
    QRectF frameRect() const;
    int textHeight(int width) const;
    QStringList labelLines(int width) const;
    QStringList descriptionLines(int width) const;
    void refreshAccessible();

    ElegantImageTile tile_;
    bool selected_;
    std::function<void()> onTap_;
    bool tapEnabled_ = true;
    AnimatedValue* selectedness_;
    QImage picture_;
    QWidget* badge_ = nullptr;
};
