// The top of a home card's tile and the views that say why a card is empty.
//
// `TileEditorialKicker(widget)`: the card's 14 px glyph (its SVG asset, else its font glyph) and, 8 px on,
// the area label of its `areaKey` (else its title), upper-cased, in the deck's clay.
// `TileWholeBusinessNote`: "Whole business" in the 12 px light style, tertiary.
// `makeTileConnectGlyph(onOpenRoute)`: the accent icon button "Connect an account" that opens
// "/settings/accounts"; without a route opener an empty view that takes no space.
// `TileEmptyReasonRow(reason, onOpenRoute)`: the reason's sentence and, for "not connected", the connect glyph.
// `TileSettingsButton(action)`: a 16 px glyph, tertiary at 55 %, "Tune this widget".
// `TileTopRightControls(params)`: the settings button, then 8 px and the card's "More options" button
// (`CardMoreButton`), each only when it has something to do; `TileTopRightControls::wanted` says whether
// the controls are drawn at all.
// `TileRichHeader(params)`: the kicker, 6 px, the title in the deck title style (one line), the whole-business
// note, and the controls at the right aligned with the column's bottom; 24/20/12/4 padding; a tap runs `onTap`.
#pragma once

#include "models/briefing_time_window.h"
#include "models/home_widget.h"
#include "theme/pressable_widget.h"

#include <QWidget>

#include <functional>
#include <optional>

class CardMoreButton;
class QLabel;
enum class WidgetEmptyReason;

class TileEditorialKicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGlyph = 14;
    static constexpr int kGap = 8;

    explicit TileEditorialKicker(const HomeWidget& widget, QWidget* parent = nullptr);

    // The text as drawn (before any ellipsis).
    const QString& text() const { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    char16_t icon_;
    std::optional<QString> iconAsset_;
};

class TileWholeBusinessNote : public QWidget {
    Q_OBJECT
public:
    static inline const QString kText = QStringLiteral("Whole business");
    explicit TileWholeBusinessNote(QWidget* parent = nullptr);
};

QWidget* makeTileConnectGlyph(const std::function<void(const QString& route)>& onOpenRoute, QWidget* parent = nullptr);

class TileEmptyReasonRow : public QWidget {
    Q_OBJECT
public:
    TileEmptyReasonRow(WidgetEmptyReason reason, std::function<void(const QString& route)> onOpenRoute,
                       QWidget* parent = nullptr);

    QString text() const;
    // The connect glyph (an empty view without a route opener); nullptr unless the reason is "not connected".
    QWidget* connectGlyph() const { return glyph_; }

private:
    QLabel* label_ = nullptr;
    QWidget* glyph_ = nullptr;
};

class TileSettingsButton : public PressableWidget {
    Q_OBJECT
public:
    static inline const QString kTooltip = QStringLiteral("Tune this widget");
    static constexpr char16_t kGlyph = 0xE29A;

    explicit TileSettingsButton(std::function<void()> onPressed, QWidget* parent = nullptr);

    QSize sizeHint() const override { return { 24, 24 }; }
    Q_INVOKABLE void activate();

protected:
    void trigger() override { activate(); }
    void paintEvent(QPaintEvent* event) override;
    QRectF focusRingRect() const override { return QRectF(rect()).adjusted(1, 1, -1, -1); }

private:
    std::function<void()> onPressed_;
};

struct TileControlsParams {
    WidgetTileSize size = WidgetTileSize::small;
    std::function<void(WidgetTileSize size)> onSetSize;
    std::function<void()> onRefresh;
    bool isSticky = false;
    std::function<void()> onToggleSticky;
    std::function<void()> onSettings;
    // Left out by the caller when the card is not dismissible.
    std::function<void(bool persistent)> onDismiss;
    std::function<void(BriefingTimeWindow window)> openDigest;
};

class TileTopRightControls : public QWidget {
    Q_OBJECT
public:
    explicit TileTopRightControls(TileControlsParams params, QWidget* parent = nullptr);

    static bool wanted(const TileControlsParams& params);

    TileSettingsButton* settingsButton() const { return settings_; }
    CardMoreButton* moreButton() const { return more_; }

private:
    TileSettingsButton* settings_ = nullptr;
    CardMoreButton* more_ = nullptr;
};

// The header controls' inputs from the tile's actions: `onDismiss` only for a dismissible card, the digest
// opener only without `hideDigests`.
struct TileHeaderParams {
    HomeWidget widget;
    std::function<void()> onTap;
    TileControlsParams controls;
};

class TileRichHeader : public PressableWidget {
    Q_OBJECT
public:
    explicit TileRichHeader(TileHeaderParams params, QWidget* parent = nullptr);

    TileEditorialKicker* kicker() const { return kicker_; }
    QWidget* titleView() const { return title_; }
    TileWholeBusinessNote* wholeBusinessNote() const { return note_; }
    // nullptr when the card has no controls.
    TileTopRightControls* controls() const { return controls_; }

    Q_INVOKABLE void activate();

protected:
    bool acceptsPress() const override { return static_cast<bool>(params_.onTap); }
    void trigger() override { activate(); }
    void paintEvent(QPaintEvent* event) override;

private:
    TileHeaderParams params_;
    TileEditorialKicker* kicker_ = nullptr;
    QWidget* title_ = nullptr;
    TileWholeBusinessNote* note_ = nullptr;
    TileTopRightControls* controls_ = nullptr;
};
