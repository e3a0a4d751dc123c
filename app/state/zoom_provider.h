// The desktop zoom factor (0.6 to 2.0, steps of 0.1), kept in the preference "desktop_zoom_v1" across
// runs. While it exists it answers the zoom keys everywhere in the application: Ctrl with "=" or "+"
// zooms in, Ctrl with "-" zooms out, Ctrl with "0" resets (number-pad keys too).
#pragma once

#include "toolkit/change_notifier.h"

class QKeyEvent;

class ZoomProvider : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr const char* kPreferenceKey = "desktop_zoom_v1";
    static constexpr double kMinimum = 0.6;
    static constexpr double kMaximum = 2.0;

    // Reads the stored factor at once and installs the zoom keys on the application.
    explicit ZoomProvider(QObject* parent = nullptr);
    ~ZoomProvider() override;

    double factor() const { return factor_; }
    void zoomIn();
    void zoomOut();
    void reset();

    // Whether `event` is one of the zoom keys; when it is, the zoom is applied.
    bool handleKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set(double x);
    void load();
    double factor_ = 1.0;
};
