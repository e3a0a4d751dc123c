// A message shown to the user outside any page: a toast with a title, an optional message, how long it
// stays and optional actions. Services describe one; the view layer shows it.
#pragma once

#include <QList>
#include <QString>

#include <functional>

enum class NoticeStyle { Success, Error, Warning, Info };

struct NoticeAction {
    QString label;
    std::function<void()> run;
};

// One toast: title, optional message, how long it stays, optional actions.
struct Notice {
    NoticeStyle style = NoticeStyle::Info;
    QString title;
    QString message;
    int durationMs = 4000;
    QList<NoticeAction> actions;
};
