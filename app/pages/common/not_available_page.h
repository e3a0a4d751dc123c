// The page of a location whose screen is not part of the application yet: it says so plainly, names the
// screen and shows the location. The route table builds it until the screen itself is added.
#pragma once

#include <QWidget>

class NotAvailablePage : public QWidget {
    Q_OBJECT
public:
    // `screen` is the name of the screen the location will show (e.g. "TaskDetailPageV2").
    NotAvailablePage(const QString& screen, const QString& location, QWidget* parent = nullptr);

    const QString& screen() const { return screen_; }

    // The screen's name in words: "TaskDetailPageV2" -> "Task Detail".
    static QString titleForScreen(const QString& screen);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString screen_;
};
