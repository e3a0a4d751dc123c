// The rank list: rows the user puts in order, each with its rank, move-up and move-down buttons and a drag
// handle. The list holds no order of its own: every move reports the complete new order of values.
//
// `ElegantRankList(ElegantRankListParams)`: values are `QVariant`s compared by equality; `ordered(items, order)`
// and `moved(values, old, new)` (drag convention: the new index counts the moved row) are the pure rules; move
// buttons and the drag handle both end in `move(old, new)`, which reports the whole new order.
// `ElegantStepRail(count, answered)` (`step_rail.h`).
//
// Tests and screens: `tests/kit_figures/` (shots with QUENBY_SHOTS_DIR set: `signal_line_*`, `figures_*`,
// `heat_grid_*`, `lists_*`).
#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class ElegantIconButton;
class QGraphicsOpacityEffect;

struct ElegantRankItem {
    QVariant value;                  // identifies the item; compared by equality
    QString label;
    std::optional<QString> detail;
};

struct ElegantRankListParams {
    QList<ElegantRankItem> items;
    QVariantList order;
    std::function<void(const QVariantList&)> onChanged;
    bool enabled = true;
};

class ElegantRankList : public QWidget {
    Q_OBJECT
public:
    class Row;

    explicit ElegantRankList(ElegantRankListParams params = {}, QWidget* parent = nullptr);

    const ElegantRankListParams& params() const { return params_; }
    void setParams(ElegantRankListParams params);

    // The rows' items in display order: items named by `order` first (once each; unknown values and
    // repeats skipped), then the others in their order. Items with equal values count as one: the later
    // one, in the place of the earlier.
    static QList<ElegantRankItem> ordered(const QList<ElegantRankItem>& items, const QVariantList& order);
    // `values` with the value at `oldIndex` taken out and put back at `newIndex` counted before the
    // removal (less one when it moves down), clamped to the list.
    static QVariantList moved(const QVariantList& values, int oldIndex, int newIndex);

    QList<Row*> rows() const { return rows_; }
    // Reports the order after moving row `oldIndex` to `newIndex` (drag convention).
    void move(int oldIndex, int newIndex);

    // Dragging by a handle: the row being dragged (nullptr when none) and the drop index for a pointer
    // at `y` in the list (the number of rows, other than the dragged one, whose middle is above y, with
    // the dragged row's own slot counted when above).
    Row* draggedRow() const { return dragged_; }
    int dropIndexAt(qreal y) const;
    void beginDrag(Row* row, const QPoint& globalPos);
    void dragTo(const QPoint& globalPos);
    void endDrag(const QPoint& globalPos);

    qreal contentOpacity() const;
    qreal targetOpacity() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildRows();
    void placeRows();

    ElegantRankListParams params_;
    QList<Row*> rows_;
    QList<QRect> rowPlaces_;
    QPointer<Row> dragged_;
    int dragOffsetY_ = 0;
    int dragStartIndex_ = -1;
    AnimatedValue* opacity_;
    QGraphicsOpacityEffect* effect_;
};

class ElegantRankList::Row : public QWidget {
    Q_OBJECT
public:
    Row(ElegantRankList* list, ElegantRankItem item);

    void setPlace(int index, int count);
    int index() const { return index_; }
    int count() const { return count_; }
    const ElegantRankItem& item() const { return item_; }
    void setItem(ElegantRankItem item);
    ElegantIconButton* upButton() const { return up_; }
    ElegantIconButton* downButton() const { return down_; }
    QWidget* handle() const { return handle_; }
    bool isLifted() const { return lifted_; }
    void setLifted(bool lifted);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Handle;
    qreal textWidth(int width) const;
    void placeChildren();

    ElegantRankList* list_;
    ElegantRankItem item_;
    int index_ = 0;
    int count_ = 1;
    ElegantIconButton* up_;
    ElegantIconButton* down_;
    QWidget* handle_;
    bool lifted_ = false;
};
