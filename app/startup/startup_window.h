// The main window as the start-up sequence sees it: set up the window facility, show the window when it
// is ready (its first content is built), and the check that shows it anyway after 5 s.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

class StartupWindow {
public:
    virtual ~StartupWindow() = default;
    // The facility's name in its failure line.
    virtual QString facilityName() const = 0;
    // Throws when the facility cannot be set up.
    virtual QCoro::Task<> initialize() = 0;
    // Runs `show` once the window is ready to be shown (at once when it already is). May throw.
    virtual void whenReadyToShow(std::function<void()> show) = 0;
    virtual bool isVisible() const = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
};

// The program's top-level widget. It is ready to be shown once the root view is in it (markReady()).
class WidgetStartupWindow : public QObject, public StartupWindow {
    Q_OBJECT
public:
    explicit WidgetStartupWindow(QWidget* window);

    QString facilityName() const override { return QStringLiteral("WindowManager"); }
    QCoro::Task<> initialize() override;
    void whenReadyToShow(std::function<void()> show) override;
    bool isVisible() const override;
    void show() override;
    void focus() override;

    void markReady();

private:
    QPointer<QWidget> window_;
    bool ready_ = false;
    std::function<void()> onReady_;
};
