// The horizontal strip of square picture tiles (72 wide, 8 apart, scrolling sideways) that the poster's
// frame and picture rows draw, in this order: one tile per option; a loading placeholder while `loading`;
// the blank tile (`blankLabel`, selected when nothing is); the "See all" tile ("+<n>" above it when
// `moreCount` is known) when both `onSeeAll` and `onPick` are given. Without `onPick` nothing is tappable.
// A strip without tiles takes no space.
//
// Tests: tests/proposals/poster_rows_test.cpp.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

struct PictureStripOption {
    QString id;                           // also the library document id a tile loads by
    std::optional<QString> thumbnailUrl;
    std::optional<QString> line;
    bool transparent = false;
    bool enabled = true;
    std::optional<QString> note;          // added to the tooltip
    std::optional<QString> badge;         // in the tile's corner and the tooltip

    // The tooltip and accessible label: the line (or "A picture of yours"), the note and the badge, the
    // present parts joined by ". ".
    QString label() const;
};

struct PictureStripParams {
    QList<PictureStripOption> options;
    std::optional<QString> selectedId;
    std::function<void(const QString& id)> onPick;   // none: read-only
    std::optional<int> moreCount;
    std::function<void()> onSeeAll;
    std::optional<QString> blankLabel;
    std::function<void()> onBlank;
    bool loading = false;
};

class QHBoxLayout;

class PictureStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileSize = 72;
    static constexpr int kTileGap = 8;

    explicit PictureStrip(PictureStripParams params, QWidget* parent = nullptr);
    const PictureStripParams& params() const { return params_; }
    int tileCount() const { return tileCount_; }

private:
    PictureStripParams params_;
    int tileCount_ = 0;
};
