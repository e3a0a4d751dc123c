// The frame of the onboarding pages (which sit outside the desktop shell) and the options button of
// their top bar.
//
//     OnboardingChromeShellParams params;
//     params.child = content;
//     params.beat = "brand-kit";
//     params.showSkip = true;
//     auto* page = new OnboardingChromeShell(std::move(params));
//
// The page top bar is made through PageTopBarFactory (a PageTopBar unless a test installs its own);
// the standard setup-progress strip through setProgressStripFactory.
//
// `OnboardingChromeShell(OnboardingChromeShellParams{child, progressStrip, showProgress, ingestionStrip, showBack,
// onBack, beat, showSkip})`: the onboarding pages' frame: top bar (back by `backShown(...)`, fallback "/dashboard",
// no menu labels; actions `OnboardingSkipAction`, theme toggle, console toggle, `HelpAction`,
// `PageHelpAction(true)`), progress strip, the ingestion strip (in the column when narrow, floating 16/16 at the
// bottom left when the window is expanded), the tint (`tintStops(dark)`) over `SignalBackground`, and a
// `DebugConsoleMount`. The walker back (no `onBack`): without a beat "/onboarding/walker"; with one,
// `OnboardingWalkerApi::getState` → `previousBeatBefore(beat)` → `routeForBeat`; nothing earlier hides the back for
// good (`canGoBack`), a failed read keeps it; one read at a time.
//
// `OnboardingSkipAction`: the "Onboarding options" button and its menu (`menuEntries()`, `choose(value)`): "Skip
// for now" (home for the breakpoint, nothing sent), "Don't show again" / "I finished this already"
// (`skip("user_skipped" | "user_already_done")`, then home; a failure re-enables it with the toast "Could not
// update onboarding. Please try again."), "Sign out" (`confirmSignOut`, reason "user_onboarding_menu", then
// "/login"; "Could not sign out. Please try again.").
//
// `PageTopBarFactory::build(PageTopBarRequest{showBack, onBack, backFallbackRoute, showMenuLabels, actions})` makes
// a `PageTopBar` (so onboarding pages count in `PageTopBar::mountedCount()`); `setFactory(fn)` replaces it in
// tests. `OnboardingChromeShell::setProgressStripFactory(fn)` — the standard setup-progress strip (none until
// then). The theme and console toggles are the account menu's `ThemeToggleAction` and `TerminalToggleAction`.
//
// `PageTopBarFactory::build` makes a real `PageTopBar` (the onboarding frame's bar counts in
// `PageTopBar::mountedCount()`); the onboarding frame and the signed-out `AuthLayout` top bar use the account
// menu's `ThemeToggleAction` / `TerminalToggleAction`.
#pragma once

#include "theme/ui/elegant/buttons/elegant_icon_button.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class OnboardingWalkerApi;

// What a page top bar is asked to show.
struct PageTopBarRequest {
    bool showBack = true;
    std::function<void()> onBack;       // empty: the bar's own back
    QString backFallbackRoute;          // where its back goes when there is nothing to go back to
    bool showMenuLabels = true;         // the window menu labels
    QList<QWidget*> actions;            // at the right, in order; the bar shows them but does not own them
};

class PageTopBarFactory {
public:
    using Factory = std::function<QWidget*(const PageTopBarRequest& request)>;
    static QWidget* build(const PageTopBarRequest& request);
    // Replaces the bar that is made; an empty factory brings back the PageTopBar.
    static void setFactory(Factory factory);
};

struct OnboardingChromeShellParams {
    QWidget* child = nullptr;                 // the page's content
    QWidget* progressStrip = nullptr;         // under the top bar
    bool showProgress = false;                // without progressStrip: the standard setup-progress strip
    QWidget* ingestionStrip = nullptr;        // what the assistant is learning from the accounts
    bool showBack = true;
    std::function<void()> onBack;             // empty: the walker back
    std::optional<QString> beat;              // the walker beat of this page ("brand-kit", ...)
    bool showSkip = true;                     // the options button in the top bar
};

// The onboarding top bar's options button: a menu that skips, finishes or leaves onboarding, or signs out.
class OnboardingSkipAction : public ElegantIconButton {
    Q_OBJECT
public:
    static constexpr char16_t kOptionsGlyph = 0xE0B6;   // ellipsis

    explicit OnboardingSkipAction(QWidget* parent = nullptr);
    ~OnboardingSkipAction() override;

    bool isBusy() const { return busy_; }

    // The menu's rows, in order.
    struct MenuEntry {
        QString value;
        QString label;
        char16_t glyph;
        bool separatorAbove;
        bool destructive;
    };
    static QList<MenuEntry> menuEntries();

    void showMenu();
    // The sign-out has been confirmed and starts: the button stays disabled.
    void markBusyForSignOut() { setBusy(true); }
    // Runs the row of `value`; any other value is ignored.
    void choose(const QString& value);

private:
    void setBusy(bool busy);
    void skipForNow();
    QCoro::Task<> completeAndLeave(QString reason);
    QCoro::Task<> signOut();
    void leaveTo(const QString& route);

    std::unique_ptr<OnboardingWalkerApi> walker_;
    bool busy_ = false;
};

class OnboardingChromeShell : public QWidget {
    Q_OBJECT
public:
    using StripFactory = std::function<QWidget*()>;
    // The standard setup-progress strip; until it is installed, `showProgress` adds nothing.
    static void setProgressStripFactory(StripFactory factory);

    explicit OnboardingChromeShell(OnboardingChromeShellParams params, QWidget* parent = nullptr);
    ~OnboardingChromeShell() override;

    const OnboardingChromeShellParams& params() const { return params_; }
    bool canGoBack() const { return canGoBack_; }
    bool isGoingBack() const { return goingBack_; }
    // The rule for the back button: none when `showBack` is false; with no `onBack` and a beat, while
    // the walker may still go back; otherwise shown.
    static bool backShown(bool showBack, bool hasOnBack, bool hasBeat, bool canGoBack);
    bool isBackShown() const;

    // The vertical tint under everything: stops 0, 0.55 and 1.
    static QList<QColor> tintStops(bool dark);

    // The back the top bar runs: `onBack`, else the walker back.
    void goBack();

    // Parts, for tests.
    QWidget* topBar() const { return topBar_; }
    QWidget* progressStripView() const { return progress_; }
    QList<QWidget*> topBarActions() const;
    OnboardingSkipAction* skipAction() const { return skip_; }
    bool isIngestionFloating() const { return ingestionFloating_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildTopBar();
    void placeIngestion();
    QCoro::Task<> walkerGoBack();

    OnboardingChromeShellParams params_;
    bool canGoBack_ = true;
    bool goingBack_ = false;
    bool ingestionFloating_ = false;
    class QVBoxLayout* column_;
    QWidget* layers_;
    QPointer<QWidget> topBar_;
    QPointer<QWidget> progress_;
    QPointer<OnboardingSkipAction> skip_;
    QList<QPointer<QWidget>> actions_;
    QWidget* parking_;
};
