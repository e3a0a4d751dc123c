// The trigger that every select and filter button draws: an optional glyph, an optional prefix label,
// the current value (cut with an ellipsis first when room is short) and a chevron, on a rounded
// rectangle or a shadowed pill. The button's object name is its anchor key, so that the popup it opens
// can find it and anchor to it.
//
// `ElegantDropdownButton` (the trigger of selects and filters; the object name is the anchor key), `TimeOfDayField`
// (hour/minute lists open as `OverlayHost` popups; AM/PM segmented), `ElegantRadioRow` (tone given as
// `toneColor(context)`, empty = neutral; one accessible node), `ElegantSwitch`, `ElegantSettingRow` and
// `ElegantStatsRow` (`elegant_setting_row.h`).
#pragma once

#include "theme/pressable_widget.h"
#include "theme/orlo_tokens.h"

#include <QChar>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ShadowCaster;

struct ElegantDropdownButtonParams {
    QString anchorKey;
    QString text;
    std::function<void()> onTap;
    std::optional<QChar> icon;
    qreal height = 40;                     // 32 for compact selects
    std::optional<QColor> fillColor;       // default: the card colour
    std::optional<QColor> textColor;       // default: the primary text colour
    bool pill = false;
    std::optional<QString> label;          // a prefix such as "Feed: "
    qreal opacity = 1;                     // a disabled select draws its button at 0.5
};

class ElegantDropdownButton : public PressableWidget {
    Q_OBJECT
public:
    explicit ElegantDropdownButton(ElegantDropdownButtonParams params = {}, QWidget* parent = nullptr);

    const ElegantDropdownButtonParams& params() const { return params_; }
    void setParams(ElegantDropdownButtonParams params);

    // The value as drawn at the current width (elided when room is short).
    QString shownText() const;
    // Where the chevron is drawn.
    QRectF chevronRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr qreal kPadding = OrloSpacing::kMd;
    static constexpr qreal kChevronSize = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return static_cast<bool>(params_.onTap); }
    void trigger() override;
    QRectF focusRingRect() const override { return QRectF(0, 0, width(), params_.height); }
    qreal focusRingRadius() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal fixedWidth() const;    // everything except the value text
    qreal textRoom() const;

    ElegantDropdownButtonParams params_;
    ShadowCaster* shadow_ = nullptr;
};
