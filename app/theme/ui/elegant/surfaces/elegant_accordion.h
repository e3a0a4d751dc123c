// A card whose header row folds its body open and shut (220 ms). Left alone it keeps its own state;
// given `expanded` it is controlled: a tap only asks the host (onToggle with the state asked for) and
// the host's next setExpanded() decides.
//
// `ElegantAccordion(header, body, ElegantAccordionParams)` (controlled with `expanded`; `setExpanded` is the host's
// rebuild), `ElegantAvatar(name, imageUrl, size)` with `initials()` (graphemes kept whole),
// `CopyableCodeBlock(code, label, copiedLabel)` (`setClock` for tests). The ring painter's repaint rule is
// `ElegantRingPainter::shouldRepaint` (`progress_ring.h`).
#pragma once

#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class ElegantCard;

struct ElegantAccordionParams {
    bool initiallyExpanded = false;
    std::optional<bool> expanded;                       // given: the host decides the state
    QMargins headerPadding { OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg };
    QMargins bodyPadding { OrloSpacing::kLg, 0, OrloSpacing::kLg, OrloSpacing::kLg };
    QWidget* leading = nullptr;                         // taken by the accordion
    QWidget* trailing = nullptr;                        // taken by the accordion
    std::function<void(bool)> onToggle;
    std::optional<QColor> tint;                         // tone of the card's border
};

class ElegantAccordionHeader;

class ElegantAccordion : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 220;

    ElegantAccordion(QWidget* header, QWidget* body, ElegantAccordionParams params = {}, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    // The host rebuilt with a new `expanded`: a value that differs from the previous one becomes the
    // state (animated); none changes nothing.
    void setExpanded(std::optional<bool> expanded);
    // 0 folded .. 1 open (the controller, before its curves).
    qreal progress() const;
    // Half a turn when open.
    qreal chevronTurns() const;
    // Jumps to the end of a running fold (tests, screens).
    void finishAnimation();

    ElegantAccordionHeader* headerRow() const { return headerRow_; }
    QWidget* bodyPart() const { return bodyPart_; }
    ElegantCard* card() const { return card_; }

    // Tap on the header row.
    void toggle();

private:
    void applyProgress();

    ElegantAccordionParams params_;
    bool expanded_;
    ElegantCard* card_;
    ElegantAccordionHeader* headerRow_;
    QWidget* bodyPart_;
    AnimatedValue* controller_;
};

// The header row: a button with an ink response over the whole row and the turning chevron.
class ElegantAccordionHeader : public PressableWidget {
    Q_OBJECT
public:
    explicit ElegantAccordionHeader(ElegantAccordion* owner, QWidget* parent = nullptr);
    Q_INVOKABLE void activate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override { activate(); }

private:
    friend class ElegantAccordion;
    ElegantAccordion* owner_;
    QWidget* chevron_ = nullptr;
};
