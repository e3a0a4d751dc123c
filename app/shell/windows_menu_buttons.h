// The frameless window's own small menu bar: the "File" and "View" labels at the left end of the
// desktop top bar, each opening a popup menu of window and application commands. The shortcut hints
// in the menus are text only; no keys are bound here.
//
// `shell/windows_menu_buttons.h`: `WindowsMenuButtons` (the "File" and "View" labels, 120 wide) for the desktop top
// bar. "Toggle Document Panel" calls `WindowsMenuButtons::documentPanelToggle()`, which the artifact panel's owner
// installs.
#pragma once

#include "theme/pressable_widget.h"
#include "theme/orlo_tokens.h"

#include <QWidget>

#include <functional>

// One label of the bar: hover shows the card background and the primary text colour; a click runs
// `onTap`.
class WindowsMenuBarLabel : public PressableWidget {
    Q_OBJECT
public:
    WindowsMenuBarLabel(const QString& text, std::function<void()> onTap, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void trigger() override;
    qreal focusRingRadius() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::function<void()> onTap_;
};

class WindowsMenuButtons : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 120;
    static constexpr int kGap = OrloSpacing::kXxs;
    static constexpr int kFileMenuWidth = 240;
    static constexpr int kViewMenuWidth = 260;

    explicit WindowsMenuButtons(QWidget* parent = nullptr);

    WindowsMenuBarLabel* fileLabel() const { return file_; }
    WindowsMenuBarLabel* viewLabel() const { return view_; }

    void openFileMenu();
    void openViewMenu();
    // The menus' selection handlers: run the command of `value`; anything else is ignored.
    void runFileCommand(const QString& value);
    void runViewCommand(const QString& value);

    // "Toggle Document Panel": the artifact panel's visibility toggle, installed by the panel's owner
    // (nothing happens while none is installed). Given the menu bar as the view context.
    static std::function<void(QWidget* context)>& documentPanelToggle();

private:
    WindowsMenuBarLabel* file_;
    WindowsMenuBarLabel* view_;
};
