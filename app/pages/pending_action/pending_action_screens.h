// The screens of the pending-action detail page, by action type, filled at start-up by the screens'
// install functions. The page looks a screen up when it draws a row; an empty builder (a screen not
// installed) makes the page show a plain block in its place. Which rows get the page's own four-slot
// layout depends on the fixed list `types()`, not on what is installed.
//
//     PendingActionScreens::forType("DM_REPLY") = [](PendingActionDetailHost& host, const QJsonObject& row) { ... };
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

class PendingActionDetailHost;
class QWidget;

struct PendingActionScreens {
    using Builder = std::function<QWidget*(PendingActionDetailHost& host, const QJsonObject& row)>;

    // The builder slot of an upper-cased action type; a type outside `types()` gets a slot of its own that
    // the page never reads.
    static Builder& forType(const QString& upperActionType);
    // The recipients screen: rows whose payload lists at least one recipient object.
    static Builder& recipients();
    // The action types that have a screen of their own, in order.
    static const QStringList& types();
};
