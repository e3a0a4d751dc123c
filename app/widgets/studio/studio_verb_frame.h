// The layout of an editor that works by verbs (the audio editor: Trim, Voice, Music, Levels, Words): a rail
// of verb buttons, the stage, an optional column with the open verb's controls, and a bottom slot.
// Expanded (from 840 wide): the vertical rail at the left, the column (360 wide) beside it, then the stage
// over the bottom slot. Narrow: the stage with the column floating over it from 72 below its top, the
// bottom slot, then the rail as a 72-high bar at the bottom (scrolling sideways when its buttons would get
// less than 52 each, else sharing the width evenly). Esc closes an open column. The frame knows no verb.
#pragma once

#include "theme/pressable_widget.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QScrollArea;

struct StudioVerb {
    QString key;
    QString label;
    QString icon; // a glyph of the icon font
};

struct StudioVerbRailParams {
    QList<StudioVerb> verbs;
    std::optional<QString> activeVerb;
    std::function<void(const QString& key)> onVerb;
    std::function<void()> onAsk; // none: no "Ask Orlo" button
    bool askActive = false;
    bool horizontal = false;
};

// One rail button: a 22-pixel glyph over an 11-point label, accent-coloured when selected or accent, on a
// tinted rounded box while selected; 60 by 60 (free width when horizontal) inside 4 / 2 pixels of margin.
class StudioRailButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 60;
    StudioRailButton(QString icon, QString label, bool selected, std::function<void()> onTap, bool horizontal,
                     bool accent, QWidget* parent = nullptr);
    QString label() const { return label_; }
    bool isSelected() const { return selected_; }
    bool isAccent() const { return accent_; }
    // The colour of the glyph and the label.
    QColor contentColor() const;
    QRectF contentRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override;
    QRectF focusRingRect() const override { return contentRect(); }
    qreal focusRingRadius() const override { return 8; }

private:
    QString icon_;
    QString label_;
    bool selected_ = false;
    std::function<void()> onTap_;
    bool horizontal_ = false;
    bool accent_ = false;
};

class StudioVerbRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThickness = 72;
    static constexpr int kMinButtonWidth = 52;

    explicit StudioVerbRail(StudioVerbRailParams params, QWidget* parent = nullptr);
    const StudioVerbRailParams& params() const { return params_; }
    QList<StudioRailButton*> buttons() const { return buttons_; }
    // Horizontal only: whether the buttons stand in a sideways-scrolling row (they would not fit).
    bool scrolls() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    StudioVerbRailParams params_;
    QList<StudioRailButton*> buttons_;
    QScrollArea* scroll_ = nullptr;
    QWidget* strip_ = nullptr;
    bool scrolls_ = false;
};

struct StudioColumnParams {
    QString title;
    QPointer<QWidget> content;
    std::function<void()> onClose;
    bool floating = false;
};

class StudioColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    explicit StudioColumn(StudioColumnParams params, QWidget* parent = nullptr);
    const StudioColumnParams& params() const { return params_; }
    QAbstractButton* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StudioColumnParams params_;
    QAbstractButton* close_ = nullptr;
};

struct StudioVerbFrameParams {
    QList<StudioVerb> verbs;
    std::optional<QString> activeVerb;
    std::function<void(const QString& key)> onVerb;
    QPointer<QWidget> stage;
    QPointer<QWidget> columnContent; // none: no column
    QString columnTitle;
    std::function<void()> onCloseColumn;
    QPointer<QWidget> bottomSlot;
    std::function<void()> onAsk;
    bool askActive = false;
    std::optional<bool> expanded; // seam: none follows the window's width
};

class StudioVerbFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kExpandedFrom = 840;
    static constexpr int kFloatingColumnTop = 72;

    explicit StudioVerbFrame(StudioVerbFrameParams params, QWidget* parent = nullptr);
    const StudioVerbFrameParams& params() const { return params_; }
    void setParams(StudioVerbFrameParams params);
    bool isExpanded() const;
    StudioVerbRail* rail() const { return rail_; }
    StudioColumn* column() const { return column_; }
    QWidget* stack() const { return stack_; }

    // The audio editor's verbs, in rail order.
    static QList<StudioVerb> audioVerbs();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void placeStack();

    StudioVerbFrameParams params_;
    QPointer<StudioVerbRail> rail_;
    QPointer<StudioColumn> column_;
    QPointer<QWidget> stack_;
    std::optional<bool> laidOutExpanded_;
    bool focusedOnce_ = false;
};
