// The one card surface: a paper-coloured rounded box with a shadow depth, an optional hairline or tone
// border, an optional tint, an optional footer under a divider and an optional tap.
#pragma once

#include "theme/box_decoration.h"
#include "theme/pressable_widget.h"

#include "models/wire_enum.h"
#include "theme/orlo_tokens.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
class ShadowCaster;

enum class ElegantElevation { flat, standard, lifted };

QString toWire(ElegantElevation elevation);
template <>
std::optional<ElegantElevation> fromWire<ElegantElevation>(const QString& wire);
QString label(ElegantElevation elevation);
QList<BoxShadow> elevationShadows(ElegantElevation elevation);

struct ElegantCardParams {
    QMargins padding { OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg };
    bool bordered = false;
    std::optional<QColor> toneColor;    // a border of this colour at alpha 0.28; wins over `bordered`
    std::function<void()> onTap;        // makes the whole card a button
    ElegantElevation elevation = ElegantElevation::standard;
    qreal radius = OrloRadius::kSm;
    std::optional<QColor> tint;         // composited over the card colour
};

// Fill and border of a card; a plain decision.
struct ElegantCardLook {
    QColor fill;
    std::optional<QColor> border;       // 1 px when present

    static ElegantCardLook of(const ElegantCardParams& params, const QColor& bgCard, const QColor& inkHairline);
};

// With `onTap` the card is a button (Tab, Space, Enter; named by its text unless given an accessible
// name); without it the card takes no focus and lets presses through.
class ElegantCard : public PressableWidget {
    Q_OBJECT
public:
    explicit ElegantCard(ElegantCardParams params = {}, QWidget* parent = nullptr);

    const ElegantCardParams& params() const { return params_; }
    void setParams(ElegantCardParams params);
    // The card owns its child and footer; setting one replaces (and deletes) the previous one.
    void setChild(QWidget* child);
    void setFooter(QWidget* footer);
    QWidget* child() const { return child_; }
    QWidget* footer() const { return footer_; }

    ElegantCardLook look() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool acceptsPress() const override { return static_cast<bool>(params_.onTap); }
    void trigger() override;
    qreal focusRingRadius() const override { return params_.radius; }

private:
    void relayout();

    ElegantCardParams params_;
    QPointer<QWidget> child_;
    QPointer<QWidget> footer_;
    QWidget* body_;
    QWidget* foot_;
    QVBoxLayout* bodyLayout_;
    QVBoxLayout* footLayout_;
    ShadowCaster* shadow_ = nullptr;
};
