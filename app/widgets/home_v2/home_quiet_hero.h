// The greeting of a quiet home: the breathing seated figure (hidden from assistive technology), 16 px, the
// greeting (`homeGreeting` of the local time now and `name`) in the heading-medium style at weight 500, 8 px,
// `subtitle` and, when given, 4 px and `note`, both at 16 px in the secondary text colour at alpha 0.85. Its
// height is fixed (184 px, 208 px with a note) and every line is cut with an ellipsis, never wrapped.
//
// Tests: `tests/home_pages/quiet_home_test.cpp`; shots in the home pages gallery.
#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class BreathingFigure;
class QLabel;

struct HomeQuietHeroParams {
    std::optional<QString> name;
    QString subtitle;
    std::optional<QString> note;
};

class HomeQuietHero : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 184;
    static constexpr int kHeightWithNote = 208;

    explicit HomeQuietHero(HomeQuietHeroParams params, QWidget* parent = nullptr);

    // The local time the greeting reads (tests); the device's clock by default.
    static std::function<QDateTime()>& now();

    BreathingFigure* figure() const { return figure_; }
    QString greeting() const { return greeting_; }
    const HomeQuietHeroParams& params() const { return params_; }
    // The texts as drawn now, cut to the width: greeting, subtitle and note ("" without one).
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal contentTop() const;

    HomeQuietHeroParams params_;
    QString greeting_;
    BreathingFigure* figure_;
};
