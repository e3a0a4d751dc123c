// The stat tile: a figure in its tone's text colour over a label. Regular tiles sit on a card; compact ones
// are outlined and smaller, their figure cut after two lines.
#pragma once

#include "theme/pressable_widget.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/figures/elegant_tone.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class ElegantCard;
class QVBoxLayout;

struct ElegantStatTileParams {
    QString value;
    QString label;
    ElegantTone tone = ElegantTone::neutral;
    bool compact = false;
    std::function<void()> onTap;
};

// A compact tile with `onTap` is a button itself; a regular one leaves the press to its card.
class ElegantStatTile : public PressableWidget {
    Q_OBJECT
public:
    explicit ElegantStatTile(ElegantStatTileParams params = {}, QWidget* parent = nullptr);

    const ElegantStatTileParams& params() const { return params_; }
    void setParams(ElegantStatTileParams params);

    TextStyle figureStyle() const;
    TextStyle labelStyle() const;
    qreal figureGap() const { return params_.compact ? 3 : 6; }
    // The figure's lines as laid out at the current width (two at most when compact).
    QStringList figureLines() const;
    // The card of a regular tile (nullptr when compact).
    ElegantCard* card() const { return card_; }
    QWidget* body() const { return body_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return params_.compact && params_.onTap; }
    void trigger() override;
    qreal focusRingRadius() const override { return 12; }

private:
    class Body;
    void rebuild();

    ElegantStatTileParams params_;
    QVBoxLayout* layout_;
    QPointer<ElegantCard> card_;
    QWidget* body_ = nullptr;
};
