// The page at "/delete-account" where users delete their own account and follow the deletion until it
// happens. Before a deletion exists: choose whether a download of the data is made first, get a 6-digit
// code by e-mail and confirm with it. While one runs: the status card worded from the server's record
// (AccountDeletion), with download, cancel and delete-now actions as the record allows. A team member
// working in someone else's workspace only sees a note; the page then asks nothing of the server.
//
// Timers (the one-shot 60 s poll and the 1 s cooldown ticker) run on the page's clock and end with it.
//
// `AccountDeletionPage` ("/delete-account"): loads `AuthService::accountDeletionStatus` after its first frame
// (never in team mode, `TeamContextSeam::currentTeam()`), then shows the choice step, the code step or the status
// card. Pure wording: `AccountDeletionPage::stateCopy(record, now, zone)`, `whenFromToday`, `messageFor(exception)`
// (the server's words only for the refusals it words for people). Timers (60 s poll, 1 s cooldown) run on
// `setClock(Clock*)`; `rebuilt()` is emitted after every change on screen. Downloads open only http(s) addresses
// through `UrlLauncher`.
#pragma once

#include "models/session/account_deletion.h"
#include "toolkit/clock.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QTimeZone>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class FocusNode;
class PrimaryButton;
class TextActionButton;
struct PrimaryButtonParams;
class QVBoxLayout;
class TextEditingController;

class AccountDeletionPage : public QWidget {
    Q_OBJECT
public:
    enum class Step { choose, code };

    static constexpr int kPollMs = 60 * 1000;
    static constexpr int kCooldownSeconds = 30;
    static constexpr int kCodeLength = 6;

    // What the status card says for a record, and its glyph.
    struct StateCopy {
        QChar icon;
        QString title;
        QString body;
        bool operator==(const StateCopy&) const = default;
    };

    explicit AccountDeletionPage(QWidget* parent = nullptr);
    ~AccountDeletionPage() override;

    // The clock of the timers and of "now"; set before the page is shown (tests). Not owned.
    void setClock(Clock* clock) { clock_ = clock ? clock : &Clock::system(); }

    // Wording of the status card; `zone` is the operator's time zone.
    static StateCopy stateCopy(const AccountDeletion& status, const QDateTime& now, const QTimeZone& zone);
    // "today", "tomorrow" or "in N days": whole calendar days from `now` to `eraseAfter` in `zone`.
    static QString whenFromToday(const QDateTime& eraseAfter, const QDateTime& now, const QTimeZone& zone);
    // The server's own words for refusals it words for people, else the friendly text of the failure.
    static QString messageFor(const std::exception_ptr& error);

    // State, for tests and the shots.
    const std::optional<AccountDeletion>& status() const { return status_; }
    Step step() const { return step_; }
    bool skipExport() const { return skipExport_; }
    bool isLoading() const { return loading_; }
    bool hasLoadError() const { return static_cast<bool>(loadError_); }
    const QString& busyAction() const { return busyAction_; }
    const std::optional<QString>& error() const { return error_; }
    int cooldown() const { return cooldown_; }
    bool isPollScheduled() const { return pollTimer_.isActive(); }
    bool isTeamMode() const;
    TextEditingController* codeController() const { return code_; }

signals:
    // The page has drawn a new state (every change of what it shows).
    void rebuilt();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void clearContent();
    QWidget* buildTeamNote();
    QWidget* buildLoading();
    QWidget* buildChoiceStep();
    QWidget* buildCodeStep();
    QWidget* buildDuring();
    QWidget* errorBanner();
    QWidget* actionRow(const QList<QWidget*>& buttons, const QList<QWidget*>& fullWidth);
    QString userEmail() const;
    QDateTime now() const;

    void startLoad(bool quiet);
    QCoro::Task<> load(bool quiet);
    void schedulePoll();
    void startCooldown();
    void applyCooldown();
    PrimaryButtonParams sendParams();
    QString resendText() const;
    std::function<void()> resendAction();
    void setSkipExport(bool skip);
    void goBack();
    void onCodeChanged();
    void onApplicationStateChanged(Qt::ApplicationState state);

    // Runs one action at a time; a failure becomes the banner's text.
    QCoro::Task<> run(QString action, std::function<QCoro::Task<>()> work);
    void startAction(QCoro::Task<> task);
    QCoro::Task<> sendCode();
    QCoro::Task<> confirm();
    QCoro::Task<> download();
    QCoro::Task<> cancelDeletion();
    QCoro::Task<> deleteNow();

    Clock* clock_;
    TextEditingController* code_;
    FocusNode* codeFocus_;
    std::optional<AccountDeletion> status_;
    bool loading_ = true;
    std::exception_ptr loadError_;
    Step step_ = Step::choose;
    bool skipExport_ = false;
    QString busyAction_;
    std::optional<QString> error_;
    ClockTimer pollTimer_;
    bool loadedOnce_ = false;
    int cooldown_ = 0;
    ClockTimer cooldownTicker_;
    bool firstShown_ = false;
    QPointer<PrimaryButton> sendButton_;
    QPointer<TextActionButton> resendButton_;
    bool expanded_ = false;
    QWidget* content_;
    QVBoxLayout* contentLayout_;
};
