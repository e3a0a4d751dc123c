// The page of a location whose screen is not part of the application yet: it says so plainly, names the
// screen and shows the location. The route table builds it until the screen itself is added.
#pragma once

#include "shell/page_chrome.h"

#include <QWidget>

#include <optional>

class NotAvailablePage : public QWidget {
    Q_OBJECT
public:
    // `screen` is the name of the screen the location will show (e.g. "TaskDetailPageV2"); `title` is the
    // title the route gives that screen, shown in the shell's top bar and as the card's heading (absent:
    // no title in the top bar, the screen's name in words as the heading).
    NotAvailablePage(const QString& screen, const QString& location, std::optional<QString> title = std::nullopt,
                     QWidget* parent = nullptr);
    ~NotAvailablePage() override;

    const QString& screen() const { return screen_; }
    const std::optional<QString>& title() const { return title_; }

    // The screen's name in words: "TaskDetailPageV2" -> "Task Detail".
    static QString titleForScreen(const QString& screen);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString screen_;
    std::optional<QString> title_;
    PageChromeRegistry::Handle chrome_;
};
