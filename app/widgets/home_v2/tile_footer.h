// The foot of a home card's "The data": "and N more" over the rows the card left out. With a tap action it
// reads in the accent colour, weight 500, with a trailing arrow, and the whole line is one button; without
// one it is a plain tertiary line that takes no presses.
#pragma once

#include "theme/pressable_widget.h"

#include <QColor>
#include <QString>

#include <functional>

class TileRichFooter : public PressableWidget {
    Q_OBJECT
public:
    static constexpr char16_t kArrow = 0xE06F;

    TileRichFooter(int hidden, QColor accent, std::function<void()> onTap, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    bool isTappable() const { return static_cast<bool>(onTap_); }

    QSize sizeHint() const override;
    Q_INVOKABLE void activate();

protected:
    bool acceptsPress() const override { return isTappable(); }
    void trigger() override { activate(); }
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor accent_;
    std::function<void()> onTap_;
};
