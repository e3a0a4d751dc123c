// The floating composer's measured height, for the views that keep room for it (the composer clearance,
// the drop region over the main pane). One instance for the process, made on first use and never freed.
// The composer's height reporter calls setHeight after each layout; listeners hear only of a change of
// half a logical pixel or more, so sub-pixel jitter of the layout does not ripple through the pages.
// Tests: tests/composer/floating_composer_test.cpp.
#pragma once

#include "toolkit/change_notifier.h"

class FloatingComposerMetrics : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr double kMinChange = 0.5;

    static FloatingComposerMetrics& instance();
    // The application uses instance(); tests may make their own.
    explicit FloatingComposerMetrics(QObject* parent = nullptr) : ChangeNotifier(parent) {}

    // Logical pixels; 0 until the composer has been measured.
    double height() const { return height_; }
    // Stores `height` and notifies when it differs from the stored one by kMinChange or more (a
    // difference that is not a number counts as a change); a smaller change is dropped.
    void setHeight(double height);

private:
    double height_ = 0.0;
};
