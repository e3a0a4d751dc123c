// One row of the mobile deck briefing that points at a home card: the card's icon tile, then either the
// row's sentence (14 point, three lines) over an optional goal line and a line with a status dot and the
// card's name and detail, or, without a sentence, the card's name and detail as a serif named line. A row
// with an action label ends in a text action ("label" and a chevron) that runs the action callback, else
// the tap callback; a row without one ends in a faint chevron. The whole row is one button that runs the
// tap callback.
//
// The icon tile comes from `MobileDeckPointerRow::setIconTileFactory` (the home pages give theirs); without
// one a rounded tile in the card's colour shows its glyph.
//
// Tests: `tests/home_views/small_home_views_test.cpp`.
#pragma once

#include "models/home_widget.h"
#include "theme/pressable_widget.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class TextActionButton;

struct MobileDeckPointerRowParams {
    HomeWidget card;
    QString title;
    std::optional<QString> detail;
    QString sentence;
    std::optional<QString> goalLine;
    std::optional<QColor> dotColor;
    std::optional<QColor> accent;
    std::function<void()> onTap;
    std::optional<QString> actionLabel;
    std::function<void()> onAction;
};

class MobileDeckPointerRow : public PressableWidget {
    Q_OBJECT
public:
    using IconTileFactory = std::function<QWidget*(const HomeWidget& card)>;
    static void setIconTileFactory(IconTileFactory factory);

    static constexpr QColor kActionColor = QColor(0xD9, 0x75, 0x48);

    explicit MobileDeckPointerRow(MobileDeckPointerRowParams params, QWidget* parent = nullptr);

    const MobileDeckPointerRowParams& params() const { return params_; }
    bool hasSentence() const { return !params_.sentence.isEmpty(); }
    // The action link (nullptr without an action label).
    TextActionButton* actionLink() const { return action_; }
    // Whether the status dot is drawn (a dot colour and a sentence).
    bool showsDot() const { return params_.dotColor.has_value() && hasSentence(); }

protected:
    bool acceptsPress() const override { return static_cast<bool>(params_.onTap); }
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    MobileDeckPointerRowParams params_;
    TextActionButton* action_ = nullptr;
};
