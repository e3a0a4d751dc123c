// The centred content band: on expanded layouts page content sits in a band at most 1376 wide with 48 of
// gutter on each side; on narrower layouts it takes the full width. A band marks its content, so a band
// nested inside it adds no second pair of gutters.
#pragma once

#include "theme/orlo_tokens.h"

#include <QLayout>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

// Lays out one item centred in a band: exactly bandWidth(width, cap, gutter) wide and as high as the
// box; a box no wider than two gutters passes its geometry through. The band rule is applied here, at
// layout time, so a width change never rebuilds widgets.
class BandLayout : public QLayout {
    Q_OBJECT
public:
    explicit BandLayout(QWidget* parent = nullptr);
    ~BandLayout() override;

    qreal gutter() const { return gutter_; }
    qreal cap() const { return cap_; }
    bool isBanded() const { return banded_; }
    // Each setter asks for a new layout only when the value changes.
    void setGutter(qreal gutter);
    void setCap(qreal cap);
    // Not banded: the item simply fills the box.
    void setBanded(bool banded);

    // True when the width is finite and at most two gutters.
    bool passesThrough(int width) const;
    // The item's rectangle inside `box`.
    QRect itemRect(const QRect& box) const;

    void setWidget(QWidget* widget);
    // The laid-out widget (not QLayoutItem::widget(), which a layout leaves empty).
    QWidget* contentWidget() const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;

private:
    int outerWidth(int childWidth) const;

    QLayoutItem* item_ = nullptr;
    qreal gutter_ = 48;
    qreal cap_ = 1376;
    bool banded_ = true;
};

struct WidthBandParams {
    std::optional<int> maxWidth;   // a smaller band than 1376, never a larger one
    bool alignToBar = false;       // the band of the page top bars (barWidth), whatever the marker says
};

class WidthBand : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kMaxWidth = 1376;
    static constexpr qreal kGutter = 48;

    // The band rule: an infinite or invalid width gives `maximum`; a width above 2 × gutter gives
    // width − 2 × gutter clamped to 0..maximum; otherwise the gutters are dropped: min(width, maximum).
    static qreal bandWidth(qreal available, qreal maximum, qreal gutter);
    // The width of a band's content: maximum min(maxWidth or 1376, 1376), gutter 0 when already paid.
    static qreal contentWidth(qreal available, bool gutterPaid = false, std::optional<qreal> maxWidth = std::nullopt);
    // The band that page top bars align to.
    static qreal barWidth(qreal available);
    // Insets for a block of page content: `top` and `bottom`, and `gutter` left and right except on an
    // expanded layout, where the sides are 0.
    static QMargins pageBlockInsets(const QWidget* context, int bottom = OrloSpacing::kXxl, int gutter = OrloSpacing::kLg, int top = OrloSpacing::kSm);

    explicit WidthBand(QWidget* child, WidthBandParams params = {}, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    const WidthBandParams& params() const { return params_; }
    BandLayout* bandLayout() const { return layout_; }

    // Re-reads the layout class and the marker above; called on its own on moves, shows and window resizes.
    void resolve();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watchWindow();

    QPointer<QWidget> child_;
    WidthBandParams params_;
    BandLayout* layout_;
    QPointer<QWidget> watchedWindow_;
};
