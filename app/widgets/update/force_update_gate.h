// The force-update gate: while the update service says the running version is no longer supported, the
// required-update screen takes the place of everything under the caption bar. The child (the app-lock
// gate, the shell and every open screen) is discarded, not kept behind the screen; the gate never goes
// back, since the process ends by applying the update.
//
// The views (`widgets/update/`): `ForceUpdateGate(child)` fills the `forceUpdateGate` slot of `RootFrameLayers`
// (once `forceUpdate` is true it deletes its child and shows `ForceUpdateBlocker` with its `DesktopUpdateCta`;
// `RootView::routerView()` is then null). `UpdateToastObserver` (draws nothing; announces each installable version
// once per lifetime and the moved notice), `UpdateProgressCard` (places itself in its parent's lower right corner)
// and `UpdatePill` sit in the plain desktop frame (`shell/shell_frame.cpp`) until the desktop shell gives them the
// overlay layer and the left rail. `co_await runUserInitiatedUpdateCheck(menuContext)`
// (`widgets/update/update_check_action.h`) is the File menu's "check-updates" action. Assets:
// `assets/icons/version.svg`, `assets/quenby/monogram.svg` (single-colour; `paintTintedAsset` draws them in a token
// colour). Tests share `tests/update/update_service_fixture.h`.
//
// Measured (`bench/installer_hash_bench`, release build): SHA-256 of a 150 MB file in about 1.1 s on a worker
// thread (about 140 MB/s), the UI thread's memory growing by under 1 MB.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class ForceUpdateBlocker;
class PrimaryButton;
class QScrollArea;
class QVBoxLayout;
class UpdateLabel;
struct UpdateInfo;

class ForceUpdateGate : public QWidget {
    Q_OBJECT
public:
    explicit ForceUpdateGate(QWidget* child, QWidget* parent = nullptr);

    // The child while it is shown; null once the required-update screen replaced it.
    QWidget* child() const { return child_; }
    ForceUpdateBlocker* blocker() const { return blocker_; }

private:
    void refresh();

    QVBoxLayout* layout_;
    QPointer<QWidget> child_;
    ForceUpdateBlocker* blocker_ = nullptr;
};

// The update control: a line above the button (message or error) and the button, following the update
// service's progress. `onAction` is what the idle and error phases' button does.
class DesktopUpdateCta : public QWidget {
    Q_OBJECT
public:
    DesktopUpdateCta(QString label, std::function<void()> onAction, QWidget* parent = nullptr);

    PrimaryButton* button() const { return button_; }
    UpdateLabel* line() const { return line_; }

private:
    void refresh();

    QString label_;
    std::function<void()> onAction_;
    UpdateLabel* line_;
    PrimaryButton* button_;
};

// The required-update screen: the version tile, the heading, the explanation, the release notes in a
// card and the update control, centred and scrollable on the theme's background.
class ForceUpdateBlocker : public QWidget {
    Q_OBJECT
public:
    // `update` is what was available when the screen was built (none: the generic explanation).
    explicit ForceUpdateBlocker(const UpdateInfo* update, QWidget* parent = nullptr);

    DesktopUpdateCta* cta() const { return cta_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DesktopUpdateCta* cta_;
};
