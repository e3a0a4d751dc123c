// The way into the chat in which the user tells the assistant what a new dashboard widget should watch:
// the toolbar's "Add new widget" icon button and the centred dialog it opens, a fresh chat with the
// assistant (a new conversation every time) between a title bar and a "Done" button.
//
//     toolbar->addWidget(new AddWidgetEntryPoint([this] { reloadCards(); }));
//     co_await showAddWidgetChatModal(this, [this] { reloadCards(); });   // the mobile setup rail
//
// The close button and "Done" close the dialog and then call the done callback (the opener reloads its
// cards); a click on the dimmed backdrop closes it without calling it. The panel is 720 wide on a window
// at least 900 wide (else 94 % of the width) and 640 high on a window at least 800 high (else 86 %).
//
// Tests: tests/home_sheets/add_widget_entry_point_test.cpp.
#pragma once

#include <QCoroTask>
#include <QSize>
#include <QWidget>

#include <functional>

class ElegantIconButton;

// The panel's size in a window of `window` logical pixels.
QSize addWidgetPanelSize(QSize window);

// The toolbar button: tooltip and accessible name "Add new widget"; a press opens the chat dialog.
class AddWidgetEntryPoint : public QWidget {
    Q_OBJECT
public:
    explicit AddWidgetEntryPoint(std::function<void()> onDone, QWidget* parent = nullptr);
    ElegantIconButton* button() const { return button_; }

private:
    std::function<void()> onDone_;
    ElegantIconButton* button_ = nullptr;
};

// Opens the dialog over `context`'s window; completes when it closes.
QCoro::Task<> showAddWidgetChatModal(QWidget* context, std::function<void()> onDone);
