// The router's error page: shown for a location that matches no route, and when a navigation's
// redirects go round in a loop or exceed the limit. Offers the way back to the user's home.
#pragma once

#include "theme/text_style.h"

#include <QWidget>

#include <functional>

class NotFoundPage : public QWidget {
    Q_OBJECT
public:
    // `location` is the failed location's full text (path and query). `homeRoute` answers where the back
    // control and "Go home" lead (the user's home, "/login" when nobody is signed in).
    NotFoundPage(const QString& location, std::function<QString()> homeRoute, QWidget* parent = nullptr);

    const QString& location() const { return location_; }

    // The small monospace style of a location's text (colour added by the caller).
    static TextStyle monospaceStyle();

protected:
    // The page lies on the app background; a hairline closes the top bar.
    void paintEvent(QPaintEvent* event) override;

private:
    void goHome();

    QString location_;
    std::function<QString()> homeRoute_;
    QWidget* topBar_ = nullptr;
};
