// The one loading view of the home dashboard (the desktop page's compiling state and the mobile carousel's
// meditating card): the breathing seated figure, 24 px, "I'm meditating." in the deck serif at 26 px and weight
// 300, 8 px, and "Let's give ourselves a moment to relax and breathe." in the deck body style at 15 px, centred,
// as small as its content.
//
// Tests: `tests/home_pages/quiet_home_test.cpp`; shots in the home pages gallery.
#pragma once

#include <QWidget>

class BreathingFigure;
class ThemedLabel;

class MeditatingLoading : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFigureGap = 24;
    static constexpr int kLineGap = 8;

    explicit MeditatingLoading(QWidget* parent = nullptr);

    BreathingFigure* figure() const { return figure_; }
    ThemedLabel* titleLabel() const { return title_; }
    ThemedLabel* lineLabel() const { return line_; }

private:
    BreathingFigure* figure_;
    ThemedLabel* title_;
    ThemedLabel* line_;
};
