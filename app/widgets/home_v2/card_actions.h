// The actions the server attached to a home card, one row each: the action's sentence at the left and a
// button at the right that opens a route of the app or performs a write on the server. Only one write runs
// at a time: its row shows a progress ring and every other button is disabled until the answer comes; the
// answer is toasted as "Done" or "Couldn't do that" with the server's sentence, and a successful write
// asks the card to refresh. Whatever goes wrong while a write runs (a refusal, a transport failure or any
// other error), the row never stays busy.
//
// A route button without an open-route callback is disabled. An action marked primary uses the primary
// button only when the card allows it (no decisions, no action queue). A row whose action is already done
// shows the stamp's line and a "Done" mark in place of its button.
//
// `cardActionLabel` is the button's wording: a route's own label up to 30 characters, else the catalogue's
// label for the pair, then for thing and verb, then for the verb, else "Go". The write runs through
// `CardActionsParams::perform` (default `CardActionApi::perform`): tests pass their own to fail in ways
// the service never does.
//
// Tests: `tests/home_views/card_actions_test.cpp` (against the stand-in service).
#pragma once

#include "models/action_ref.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

struct CardWriteResult;
class QVBoxLayout;

QString cardActionLabel(const ActionRef& action);
// The line of a done stamp the action carries (its "line", else "Done"); none when not done.
std::optional<QString> cardActionDoneLine(const ActionRef& action);

struct CardActionsParams {
    QList<ActionRef> actions;
    bool primaryAllowed = false;
    std::function<void()> onRefresh;
    std::function<void(const QString& route)> onOpenRoute;
    std::function<QCoro::Task<CardWriteResult>(ActionRefTarget target)> perform;   // empty: CardActionApi::perform
};

class CardActions : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t kToastFailed[] = u"Couldn't do that";
    static constexpr char16_t kToastDone[] = u"Done";

    explicit CardActions(CardActionsParams params, QWidget* parent = nullptr);

    const CardActionsParams& params() const { return params_; }
    std::optional<int> busyRow() const { return busy_; }
    // Row i's trailing button (nullptr while it is busy or done) and whether it takes presses.
    QWidget* button(int row) const;
    bool isButtonEnabled(int row) const;
    // The text shown for row i.
    QString rowText(int row) const;
    // Performs row i's action (what its button does).
    void run(int row);

private:
    QCoro::Task<> runWrite(int row);
    void rebuild();

    CardActionsParams params_;
    std::optional<int> busy_;
    QVBoxLayout* layout_;
    QList<QPointer<QWidget>> buttons_;
};
