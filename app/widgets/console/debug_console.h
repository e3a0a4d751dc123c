// The in-app console: a dark terminal-like pane over the application's debug output, with a level
// filter ("ALL", "INF", "WRN", "ERR"), a text filter, auto-scroll, copy, clear and close.
// DebugConsoleMount places it as the last layer over a page while the shell's console switch is on.
#pragma once

#include "services/console_log_service.h"
#include "toolkit/clock.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QToolButton;
class DebugConsoleModel;
class DebugConsoleResizeHandle;

// The console's own fixed palette (it is dark in both themes).
struct DebugConsolePalette {
    static QColor background();
    static QColor topLine();
    static QColor text();
    static QColor muted();
    static QColor selection();
    static QColor levelColour(LogLevel level);
    // Info messages are drawn brighter than the info label.
    static QColor messageColour(LogLevel level);
};

struct DebugConsoleParams {
    std::function<void()> onClose;
    double height = 240;
    std::function<void(double)> onHeightChanged; // optional
};

class DebugConsole : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kToolbarHeight = 32;
    static constexpr int kHandleHeight = 6;
    static constexpr double kMinHeight = 120;
    static constexpr double kMaxHeight = 600;
    static constexpr int kCopiedMs = 1500;

    explicit DebugConsole(DebugConsoleParams params, QWidget* parent = nullptr);

    void setParams(DebugConsoleParams params);
    const DebugConsoleParams& params() const { return params_; }

    // The filters, as the toolbar sets them.
    void selectLevel(std::optional<LogLevel> level); // "ALL" is none; choosing the selected level again clears it
    std::optional<LogLevel> levelFilter() const { return levelFilter_; }
    void setFilterText(const QString& text);
    void setAutoScroll(bool on);
    bool autoScroll() const { return autoScroll_; }
    bool isCopied() const { return copied_; }
    // The clock of the "Copied!" reset; null means Clock::system().
    void setClock(Clock* clock);

    QList<ConsoleLogEntry> visibleEntries() const { return visible_; }
    void copyAll();
    void clearAll();
    // Recomputes the visible entries from the service.
    void applyFilter();

    // The new height for a drag on the handle (up is negative and grows the console).
    static double resizedHeight(double current, double dragDelta);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onEntryAdded();
    void refreshChips();
    void scrollToEndSoon();
    void resetCopied();

    DebugConsoleParams params_;
    std::optional<LogLevel> levelFilter_;
    QString filterText_;
    bool autoScroll_ = true;
    bool copied_ = false;
    QList<ConsoleLogEntry> visible_;

    DebugConsoleResizeHandle* handle_ = nullptr;
    QList<QToolButton*> chips_;
    QLineEdit* filter_ = nullptr;
    QToolButton* autoScrollButton_ = nullptr;
    QToolButton* copyButton_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* empty_ = nullptr;
    DebugConsoleModel* model_ = nullptr;
    Clock* clock_ = &Clock::system();
    ClockTimer copiedTimer_;
};

// Shows a DebugConsole over its parent while ShellChromeState::consoleVisible() is on: docked to the
// bottom with the shared console height when the parent is at least 600 pixels wide, over the whole
// parent otherwise. Make it the last child of the page stack.
class DebugConsoleMount : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDockMinWidth = 600;

    explicit DebugConsoleMount(QWidget* parent);
    // Null until the console first shows.
    DebugConsole* console() const { return console_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    DebugConsole* console_ = nullptr;
};
