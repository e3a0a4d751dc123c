// Scrolling page views built on the content band: a list whose rows are held in the band and built as
// they come into view, and a scroll view around one banded child.
//
// `CenteredListView({itemCount, itemBuilder(context, index), padding, clearComposer, maxWidth})`: a scroll area
// whose rows are held at the band's width and built as they come into view (`setItemCount`, `rebuild`).
// `CenteredScrollView(child, maxWidth, padding)`. `ComposerClearance::instance()` is the seam for the floating
// composer's bottom clearance (`setRule`; 0 until the composer plugs in).
#pragma once

#include <QMargins>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>

class QVBoxLayout;

struct CenteredListViewParams {
    int itemCount = 0;
    std::function<QWidget*(QWidget* context, int index)> itemBuilder;
    QMargins padding;
    bool clearComposer = false;         // adds the floating composer's clearance to the bottom padding
    std::optional<int> maxWidth;
};

class CenteredListView : public QScrollArea {
    Q_OBJECT
public:
    explicit CenteredListView(CenteredListViewParams params, QWidget* parent = nullptr);

    // `padding` with `clearance` added to its bottom when `clearComposer` is set and the clearance is
    // above 0; otherwise `padding` unchanged.
    static QMargins effectivePadding(const QMargins& padding, bool clearComposer, int clearance);

    const CenteredListViewParams& params() const { return params_; }
    // More (or fewer) rows: rows already built stay; rows past the new count go.
    void setItemCount(int count);
    // Drops every built row and builds again from the builder.
    void rebuild();

    int builtCount() const { return int(rows_.size()); }
    QWidget* row(int index) const;
    // Whether rows are held in the band, and the width they are held at (0 when not banded).
    bool isBanded() const { return banded_; }
    int rowWidth() const { return rowWidth_; }
    QMargins currentPadding() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyBand();
    void buildVisible();

    CenteredListViewParams params_;
    QWidget* content_;
    QVBoxLayout* rowsLayout_;
    QList<QPointer<QWidget>> rows_;
    bool banded_ = false;
    int rowWidth_ = 0;
    bool building_ = false;
};

class CenteredScrollView : public QScrollArea {
    Q_OBJECT
public:
    // Without `maxWidth` the child sits in a WidthBand; with it, the child is held at most `maxWidth`
    // wide and centred on every layout, without gutters.
    explicit CenteredScrollView(QWidget* child, std::optional<int> maxWidth = std::nullopt, QMargins padding = {},
                                QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

private:
    QPointer<QWidget> child_;
};
