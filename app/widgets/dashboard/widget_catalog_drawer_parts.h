// The catalogue drawer's pieces: drag handles, a column whose rows are reordered by their handles, the
// pin toggle and the side panel's frame.
//
// `CatalogDragHandle`: a grip glyph that drags its row. A drag starts when the pointer moves on the handle
// (after it was held for `holdMs` when given: the sheet's 220 ms); the handle reports the drag's moves
// and its drop. With the keyboard focus, Up and Down move the row by one.
// `CatalogReorderColumn`: rows in a column; dropping a handle's row reports the move as the list's
// (old index, new index), the new index counting the moved row's old slot. While dragging, the row is
// lifted (drawn on `liftColor` with a shadow when given) and a line marks where it will land.
#pragma once

#include "theme/pressable_widget.h"

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

class CatalogDragHandle : public PressableWidget {
    Q_OBJECT
public:
    using ColorToken = std::function<QColor(const QWidget*)>;
    CatalogDragHandle(int glyphSize, ColorToken color, QString accessibleName, QString tooltip, int holdMs,
                      QWidget* parent = nullptr);
    bool isDragging() const { return dragging_; }
    QSize sizeHint() const override { return {glyphSize_ + 8, glyphSize_ + 8}; }

signals:
    void dragStarted();
    void dragMoved(const QPoint& globalPos);
    void dragEnded(const QPoint& globalPos);
    void stepRequested(int delta);

protected:
    void trigger() override { }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int glyphSize_;
    ColorToken color_;
    int holdMs_;
    QPoint pressAt_;
    QElapsedTimer held_;
    bool pressed_ = false;
    bool dragging_ = false;
};

class CatalogReorderColumn : public QWidget {
    Q_OBJECT
public:
    // `liftColor` none: the dragged row stays transparent (rows); else it is drawn on that colour (bands).
    CatalogReorderColumn(int spacing, std::optional<std::function<QColor(const QWidget*)>> liftColor,
                         QWidget* parent = nullptr);
    void addRow(QWidget* row, CatalogDragHandle* handle);
    int rowCount() const { return int(rows_.size()); }
    QWidget* rowAt(int index) const { return rows_.value(index); }
    // Where a row dropped at `y` (column coordinates) lands, as the list's new index.
    int dropIndexFor(int from, int y) const;

signals:
    void reordered(int oldIndex, int newIndex);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void moveTo(int from, const QPoint& globalPos);
    void finish(int from, const QPoint& globalPos);

    QVBoxLayout* layout_;
    QList<QWidget*> rows_;
    std::optional<std::function<QColor(const QWidget*)>> liftColor_;
    int dragging_ = -1;
    int markerY_ = -1;
};

// The pin of a switched-on row: a pale pin while not pinned, a solid one in the primary colour when pinned.
class CatalogPinToggle : public PressableWidget {
    Q_OBJECT
public:
    CatalogPinToggle(bool pinned, std::function<void()> onToggle, QWidget* parent = nullptr);
    bool isPinned() const { return pinned_; }
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pinned_;
    std::function<void()> onToggle_;
};

// The side drawer's stage: fills the window, dims nothing itself (the overlay's barrier does), closes on a
// click beside the panel, and slides the panel in from the right edge (240 ms, ease-out cubic).
class CatalogSideStage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 240;
    explicit CatalogSideStage(QWidget* panel, QWidget* parent = nullptr);
    QWidget* panel() const { return panel_; }
    // Slides the panel out, then closes the overlay.
    void close();
    QSize sizeHint() const override { return {100000, 100000}; }
    // 380 from a 720-wide window, else 92 % of its width.
    static int panelWidth(int windowWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    void closeOverlayLater();

    QWidget* panel_;
    class AnimatedValue* slide_;
    bool closing_ = false;
};
