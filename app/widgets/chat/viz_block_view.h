// The view of one inline data visual (`VizBlock`) inside an assistant answer, 8 px of space above and below.
// Meter, bars and trend sit in a frame (card surface, 0.5 hairline, radius 6) with 12 of inner spacing;
// sources in a frame whose rows carry their own spacing; stats and images have no outer frame.
//
// `VizBlockView(block, navigate)`: `navigate` gets the route of a tapped stat, source or image (the markdown
// view's own link handler). Parts: `VizStatsView` (2 or 3 columns, 8 apart, tiles of value / label /
// delta), `VizTrendView` (label and latest value over a 48-high `MiniChart`), `VizBarsView` (a 132-high
// `BarBreakdownChart`), `InlineMeter` (label and display over a 4-high bar), `VizSourcesView` (rows with a
// 44 thumbnail, title, "source · d MMM yyyy" and a chevron or open-outside glyph), `VizImagesView` (3 or 4
// square tiles at most 150 wide). Items with a route are pressable (Tab, Space, Enter, focus ring, their
// text as the accessible name); items without one are inert. The column rules are plain functions of
// `VizLayout` so tests check them without pixels.
//
// Tests: `tests/chat_viz/viz_block_view_test.cpp`; shots `chat_viz_*_{light,dark}.png` (chat visuals gallery).
#pragma once

#include "theme/pressable_widget.h"
#include "theme/ui/elegant/figures/elegant_tone.h"
#include "widgets/chat/viz_block.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class AnimatedValue;
class NetworkPicture;

using VizNavigate = std::function<void(const QString& route)>;

namespace VizLayout {
inline constexpr int kGap = 8;
// Stats: 3 columns from 480 wide with 3 or more stats, else 2; 1 or 2 stats take that many.
int statColumns(int count, int width);
// Images: 4 columns from 520 wide, else 3.
int imageColumns(int width);
// Width of each of `columns` tiles 8 apart in `width`, rounded down; images cap it at 150.
int tileWidth(int width, int columns);
int imageTileWidth(int width, int columns);
// A source's date: an ISO-8601 time (UTC ones told in the operator's zone) as "d MMM yyyy"; other text
// as written.
QString sourceDate(const QString& text);
// The meta line: the source and the formatted date, those present, joined by " · ".
QString sourceMeta(const VizSource& source);
}

// The card surface, hairline and radius of a visual's frame, painted behind its children.
class VizFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 6;
    static constexpr qreal kBorder = 0.5;
    explicit VizFrame(QWidget* parent = nullptr);
    QPainterPath shape() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class VizBlockView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOuterSpace = 8;
    static constexpr int kFramePadding = 12;

    VizBlockView(VizBlock block, VizNavigate navigate, QWidget* parent = nullptr);
    const VizBlock& block() const { return block_; }
    // The kind's view (inside its frame, when it has one).
    QWidget* content() const { return content_; }

private:
    VizBlock block_;
    QWidget* content_ = nullptr;
};

// A stat tile: the value in its tone's text colour, the label, the delta.
class VizStatBox : public PressableWidget {
    Q_OBJECT
public:
    VizStatBox(VizStat stat, VizNavigate navigate, QWidget* parent = nullptr);
    const VizStat& stat() const { return stat_; }
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    bool acceptsPress() const override { return stat_.route.has_value(); }
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    qreal focusRingRadius() const override { return VizFrame::kRadius; }

private:
    VizStat stat_;
    VizNavigate navigate_;
};

class VizStatsView : public QWidget {
    Q_OBJECT
public:
    VizStatsView(VizStats stats, VizNavigate navigate, QWidget* parent = nullptr);
    QList<VizStatBox*> tiles() const { return tiles_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the tiles at `width`; returns the height they take.
    int place(int width, bool apply) const;
    QList<VizStatBox*> tiles_;
};

class VizTrendView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChartHeight = 48;
    explicit VizTrendView(VizTrend trend, QWidget* parent = nullptr);
    const VizTrend& trend() const { return trend_; }
    bool hasHeader() const { return trend_.label || trend_.latest; }
    // The latest value with its unit ("" without a latest value).
    QString latestText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int headerHeight() const;
    VizTrend trend_;
    QWidget* chart_;
};

// A labelled meter: the label and the display text on one baseline, a 4-high bar under them.
class InlineMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 4;
    static constexpr int kBarGap = 6;
    InlineMeter(QString label, double ratio, QString display, ElegantTone tone, QWidget* parent = nullptr);
    double ratio() const { return ratio_; }
    const QString& display() const { return display_; }
    QRectF barRect() const;
    QRectF fillRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    double ratio_;
    QString display_;
    ElegantTone tone_;
};

// A 44 × 44 thumbnail of a source; it hides itself when the picture fails.
class VizThumb : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 44;
    explicit VizThumb(QString url, QWidget* parent = nullptr);
    NetworkPicture* picture() const { return picture_; }

signals:
    void failed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NetworkPicture* picture_;
};

class VizSourceRow : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kPadX = 12;
    static constexpr int kPadY = 10;
    static constexpr int kInkMs = 200;
    static constexpr char16_t kChevronGlyph = 0xE06F;
    static constexpr char16_t kExternalGlyph = 0xE0B9;
    VizSourceRow(VizSource source, VizNavigate navigate, QWidget* parent = nullptr);
    const VizSource& source() const { return source_; }
    VizThumb* thumb() const { return thumb_; }
    // The trailing glyph (none without a route).
    std::optional<QChar> trailingGlyph() const;
    QString metaText() const { return meta_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool acceptsPress() const override { return source_.route.has_value(); }
    void trigger() override;
    void pointerStateChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal textLeft() const;
    qreal textWidth(int width) const;
    VizSource source_;
    VizNavigate navigate_;
    QString meta_;
    QPointer<VizThumb> thumb_;
    AnimatedValue* ink_;
};

class VizSourcesView : public VizFrame {
    Q_OBJECT
public:
    VizSourcesView(VizSources sources, VizNavigate navigate, QWidget* parent = nullptr);
    QList<VizSourceRow*> rows() const { return rows_; }

private:
    QList<VizSourceRow*> rows_;
};

class VizImageTile : public PressableWidget {
    Q_OBJECT
public:
    static constexpr char16_t kBrokenGlyph = 0xE1C0;
    VizImageTile(VizImage image, VizNavigate navigate, QWidget* parent = nullptr);
    const VizImage& image() const { return image_; }
    NetworkPicture* picture() const { return picture_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool acceptsPress() const override { return image_.route.has_value(); }
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    qreal focusRingRadius() const override { return VizFrame::kRadius; }

private:
    VizImage image_;
    VizNavigate navigate_;
    NetworkPicture* picture_;
};

class VizImagesView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRunSpacing = 12;
    VizImagesView(VizImages images, VizNavigate navigate, QWidget* parent = nullptr);
    QList<VizImageTile*> tiles() const { return tiles_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;
    QList<VizImageTile*> tiles_;
};
