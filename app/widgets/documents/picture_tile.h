// Square picture tiles of the picture library: `PictureTile` shows one picture of the user's (from its
// thumbnail address, else looked up by its library document id: see `PictureThumbSource`), `BlankPictureTile`
// a choice without a picture ("Upload", "No frame", "See all"). Both are buttons when given a tap action
// (Tab, Space, Enter, focus ring), named for assistive technology by their label; the label is also the
// tooltip after half a second. Without a tap action a tile is inert: no focus, no press.
//
// A selected tile draws a thicker border and a check mark; a disabled picture tile is drawn at 45 %
// opacity and takes no taps; a checkered tile draws a transparency backdrop behind its picture, which it
// then shows whole; `badge` is a small format chip ("PNG") in the lower left corner. With a `size` the tile
// is that square; without one it fills the width it is given, as a square.
//
// Tests: tests/picture_tiles/picture_tile_test.cpp, tests/proposals/poster_rows_test.cpp.
#pragma once

#include "theme/pressable_widget.h"

#include <QString>

#include <functional>
#include <optional>

class PictureThumbSource;

struct PictureTileParams {
    QString label;
    std::function<void()> onTap;              // none: not tappable
    std::optional<QString> thumbnailUrl;
    std::optional<QString> documentId;        // looked up when the thumbnail is missing or fails
    bool selected = false;
    bool checkered = false;
    bool enabled = true;
    std::optional<QString> badge;
    std::optional<int> size = 72;             // none: as wide as the layout gives, square
};

class PictureTile : public PressableWidget {
    Q_OBJECT
public:
    static constexpr qreal kDisabledOpacity = 0.45;

    explicit PictureTile(PictureTileParams params, QWidget* parent = nullptr);
    const PictureTileParams& params() const { return params_; }
    const PictureThumbSource& thumb() const { return *thumb_; }
    bool hasPicture() const;
    // The address the picture came from (or is being loaded from); empty while none is known.
    QString pictureAddress() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return !params_.size; }
    int heightForWidth(int width) const override { return width; }

signals:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return params_.enabled && bool(params_.onTap); }
    void trigger() override;

private:
    PictureTileParams params_;
    PictureThumbSource* thumb_;
};

struct BlankPictureTileParams {
    QString label;
    std::function<void()> onTap;
    std::optional<QChar> icon;
    std::optional<QString> headline;          // a larger line above the label, and read before it
    bool selected = false;
    std::optional<int> size = 72;             // none: as wide as the layout gives, square
};

class BlankPictureTile : public PressableWidget {
    Q_OBJECT
public:
    explicit BlankPictureTile(BlankPictureTileParams params, QWidget* parent = nullptr);
    const BlankPictureTileParams& params() const { return params_; }
    // What assistive technology reads: the headline and the label.
    QString accessibleLabel() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return !params_.size; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return bool(params_.onTap); }
    void trigger() override;

private:
    BlankPictureTileParams params_;
};
