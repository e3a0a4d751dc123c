// One option of a choice list: a radio mark (or a check box), an optional glyph, the label with an
// optional badge, and an optional description line. Assistive technology sees the row as one node.
//
// `ElegantRadioRow` in check-box form shows an `ElegantCheckbox` inside its 24 by 24 mark (no pointer or focus of
// its own; the row takes the taps and speaks for it).
#pragma once

#include "theme/pressable_widget.h"

#include <QChar>
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class ElegantToneChip;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class ThemedLabel;

struct ElegantRadioRowParams {
    QString label;
    bool selected = false;
    std::function<void()> onTap;
    // The tone's colour at a place in the tree; empty is the neutral tone.
    std::function<QColor(const QWidget* context)> toneColor;
    std::optional<QString> description;
    std::optional<QChar> icon;
    std::optional<QString> badge;
    bool checkbox = false;
    bool enabled = true;
};

class ElegantRadioRow : public PressableWidget {
    Q_OBJECT
public:
    explicit ElegantRadioRow(ElegantRadioRowParams params = {}, QWidget* parent = nullptr);

    const ElegantRadioRowParams& params() const { return params_; }
    void setParams(ElegantRadioRowParams params);

    // The trimmed description; none when absent or blank.
    std::optional<QString> shownDescription() const;
    // What assistive technology reads: the label, or the label, ". " and the description.
    QString accessibleLabel() const;
    QColor labelColor() const;
    QWidget* mark() const { return mark_; }
    QWidget* labelWidget() const;
    QWidget* descriptionWidget() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return params_.enabled; }
    void trigger() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void refresh();

    ElegantRadioRowParams params_;
    QWidget* mark_;
    QWidget* icon_;
    ElegantToneChip* badge_ = nullptr;
    ThemedLabel* label_;
    ThemedLabel* description_;
    QHBoxLayout* row_;
    QGraphicsOpacityEffect* dim_;
};
