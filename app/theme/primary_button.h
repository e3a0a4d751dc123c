// The accent call to action: an orange gradient with white text (a red fill when destructive), a black
// veil while hovered (8 %) or pressed (18 %), and the disabled fill when it has no command.
#pragma once

#include <QChar>
#include <QMargins>
#include <QPointer>
#include <QString>
#include "theme/pressable_widget.h"
#include "theme/orlo_tokens.h"

#include <functional>
#include <optional>

class AnimatedValue;

struct PrimaryButtonParams {
    QString text;                         // the label (ignored while a child widget is set)
    QChar glyph;                          // optional icon-font glyph before the text, 18 px
    std::function<void()> onPressed;      // empty: the button is disabled
    QMargins padding { OrloSpacing::kXxl, OrloSpacing::kMd, OrloSpacing::kXxl, OrloSpacing::kMd };
    bool destructive = false;
    qreal borderRadius = OrloRadius::kMd;
    std::optional<qreal> width;           // fixed width; infinity stretches; absent: content + padding
    int height = 44;
};

// What the button shows for a state; a plain decision, no widget involved.
struct PrimaryButtonLook {
    enum class Fill { gradient, danger, disabled };
    Fill fill = Fill::gradient;
    int fillAlpha = 255;   // alpha of the danger fill
    int veilAlpha = 0;     // black veil over the gradient look, content included

    static PrimaryButtonLook of(bool enabled, bool destructive, bool hovered, bool pressed);
    bool operator==(const PrimaryButtonLook&) const = default;
};

class PrimaryButton : public PressableWidget {
    Q_OBJECT
public:
    explicit PrimaryButton(PrimaryButtonParams params = {}, QWidget* parent = nullptr);

    // The page top bar variant: padding 14 × 7, radius 6, height 34, never destructive.
    static PrimaryButtonParams topBar(const QString& text, std::function<void()> onPressed);

    const PrimaryButtonParams& params() const { return params_; }
    void setParams(PrimaryButtonParams params);
    // Shows `child` (a spinner, an icon row) in place of the text; the button owns it and gives it the
    // label font and content colour through its palette. nullptr goes back to the text.
    void setChild(QWidget* child);
    QWidget* child() const { return child_; }

    bool isEnabledButton() const { return static_cast<bool>(params_.onPressed); }
    PrimaryButtonLook look() const;
    // The colour the label (or the child) is drawn in now.
    QColor contentColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return isEnabledButton(); }
    void trigger() override;
    void pointerStateChanged() override { refresh(); }
    qreal focusRingRadius() const override { return params_.borderRadius; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void layoutChild();

    PrimaryButtonParams params_;
    QPointer<QWidget> child_;
    AnimatedValue* veil_;       // veil alpha, 0..255
    AnimatedValue* dangerAlpha_;
    AnimatedValue* disabled_;   // 0 enabled look .. 1 disabled look
};
