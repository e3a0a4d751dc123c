// Shows a warning toast for every dashboard module failure published while it is shown: "<name> could
// not load" with the failure's message, for 6 s. Invisible; placed in the shell's top layers.
#pragma once

#include <QWidget>

class WidgetFailureToastObserver : public QWidget {
    Q_OBJECT
public:
    static constexpr int kToastDurationMs = 6000;

    explicit WidgetFailureToastObserver(QWidget* parent = nullptr);
    ~WidgetFailureToastObserver() override;

    bool isSubscribed() const { return subscription_ != 0; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    quint64 subscription_ = 0;
};
