// The caption that replaces the system title bar: a layer over the whole application with the minimize,
// maximize (or restore) and close buttons at the top right and, while no page top bar is mounted, a
// 52-high strip along the top by which the window is dragged (a double click maximizes or restores).
// The root view places it outermost, so the buttons stay above every page, dialog and lock screen.
//
// `WindowsCaptionOverlay` fills the `captionBar` slot of `RootFrameLayers`: minimize / maximize-or-restore / close
// (138 × 52) at the top right and, while `PageTopBarMountSeam::mountedCount()` is 0, the 52-high drag strip (drag
// moves the window, double click maximizes or restores). The page top bar keeps that count: bump the seam's
// notifier, or point the seam at your own with `setMountedCount`. The maximize-button flyout installs its buttons
// with `WindowsCaptionOverlay::setMaximizeButtonFactory(fn(restore, dark, onPressed))`; until then caption buttons
// with square glyphs stand in. `CaptionButton::backgroundFor/glyphFor` hold the colour table.
#pragma once

#include "theme/pressable_widget.h"
#include "toolkit/value_notifier.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class WindowManagement;

// How many page top bars are mounted: PageTopBar::mountedCount() unless another count is set (0: the
// caption draws its drag strip).
class PageTopBarMountSeam {
public:
    PageTopBarMountSeam() = delete;
    static ValueNotifier<int>& mountedCount();
    // Points the caption at the top bar's own count (null: back to the seam's).
    static void setMountedCount(ValueNotifier<int>* count);
};

// The minimize and close buttons: a 46 x 52 box in the state's background with the 16 glyph centred.
class CaptionButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 46;
    static constexpr int kHeight = 52;

    CaptionButton(QChar glyph, std::function<void()> onPressed, bool isClose, QWidget* parent = nullptr);

    bool isClose() const { return isClose_; }
    QColor backgroundColor() const;
    QColor glyphColor() const;

    // The colour table (first matching row wins).
    static QColor backgroundFor(bool isClose, bool hovered, bool pressed, bool dark);
    static QColor glyphFor(bool isClose, bool hovered, bool pressed, bool dark);

protected:
    void trigger() override;
    qreal focusRingRadius() const override { return 0; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QChar glyph_;
    std::function<void()> onPressed_;
    bool isClose_;
};

class WindowsCaptionOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 52;
    static constexpr int kButtonsWidth = 3 * CaptionButton::kWidth;

    // The maximize (`restore` false) or restore button, given the theme's darkness and its press
    // action. The maximize-button flyout client installs its buttons here; until then a caption button
    // with a maximize or restore glyph stands in.
    using MaximizeButtonFactory = std::function<QWidget*(bool restore, bool dark, std::function<void()> onPressed)>;
    static void setMaximizeButtonFactory(MaximizeButtonFactory factory);

    explicit WindowsCaptionOverlay(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    bool isMaximizedKnown() const { return maximized_; }
    // The drag strip while shown, else null.
    QWidget* dragStrip() const;
    QWidget* buttonRow() const { return buttons_; }
    CaptionButton* minimizeButton() const { return minimize_; }
    CaptionButton* closeButton() const { return close_; }
    // The maximize or restore button now shown, and which of the two it is.
    QWidget* maximizeButton() const { return maximize_; }
    bool showsRestore() const { return shownRestore_; }
    WindowManagement* windowManagement() const { return wm_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void layOut();
    void syncMaximized();
    void watchCount();

    QPointer<QWidget> child_;
    WindowManagement* wm_ = nullptr;
    bool started_ = false;
    bool maximized_ = false;
    bool shownRestore_ = false;
    bool shownDark_ = false;
    QWidget* strip_;
    QWidget* buttons_;
    CaptionButton* minimize_;
    QPointer<QWidget> maximize_;
    CaptionButton* close_;
    QPointer<ValueNotifier<int>> watchedCount_;
    QMetaObject::Connection countLink_;
};
