// The small read-only field that shows a day (or any short label) with a calendar glyph in a rounded box
// of the secondary background, and opens a picker when pressed. It only reports the press; the caller
// opens the picker. Disabled, it ignores input and is drawn at half opacity. A button named by its label.
#pragma once

#include "theme/pressable_widget.h"

#include <QString>

#include <functional>

struct AskDateFieldParams {
    QString label;
    bool enabled = true;
    std::function<void()> onTap;
    bool compact = true; // every caller sets it; it changes nothing shown
};

class AskDateField : public PressableWidget {
    Q_OBJECT
public:
    explicit AskDateField(AskDateFieldParams params, QWidget* parent = nullptr);

    const AskDateFieldParams& params() const { return params_; }
    void setParams(AskDateFieldParams params);
    QString label() const { return params_.label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return params_.enabled && static_cast<bool>(params_.onTap); }
    void trigger() override;
    QRectF focusRingRect() const override { return QRectF(rect()); }

private:
    AskDateFieldParams params_;
};
