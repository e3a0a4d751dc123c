// The brand monogram that breathes while the assistant works: its opacity runs from 0.3 up to 1.0 over 4 s and
// back over 4 s (an ease-in-out curve), again and again, tinted in the secondary text colour. At rest it stands
// at full opacity in the primary text colour at 0.85. A breath that starts afresh begins at 0.3; turning
// `breathing` off mid-breath jumps to full opacity. When the platform asks for reduced motion it never breathes
// (it rests, tinted as while working, at full opacity).
//
// Tests: tests/home_mobile/mobile_home_dock_test.cpp.
#pragma once

#include <QWidget>

class QVariantAnimation;

class BreathingMonogram : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHalfBreathMs = 4000;
    static constexpr qreal kLowest = 0.3;

    explicit BreathingMonogram(bool breathing = false, int size = 52, QWidget* parent = nullptr);

    void setBreathing(bool breathing);
    bool isBreathing() const { return breathing_; }
    // True while the breath animation runs.
    bool isAnimating() const;
    // The opacity the monogram is drawn at now.
    qreal breath() const { return breath_; }

    QSize sizeHint() const override { return QSize(size_, size_); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();

    bool breathing_;
    int size_;
    qreal breath_ = 1.0;
    QVariantAnimation* controller_ = nullptr;
};
