// What a page or panel shows in place of content that failed to load: the error in the assistant's own
// words (translateError) on a warning-toned card, with at most one button: "Try again" (only when the
// owner gives a retry), "Open Connections" (to the settings) or "Sign in" (to the login page).
//
//     auto* view = new FriendlyErrorView(std::current_exception(), QStringLiteral("your projects"),
//                                        [this] { reload(); });
//
// `FriendlyErrorView(std::exception_ptr, whatFailed, onRetry)`: what a page shows for a failed load. Runs
// `translateError` and shows the answer on a warning-toned `ElegantCard` with at most one `PrimaryButton`: "Try
// again" (only with `onRetry`), "Open Connections" (`/settings`) or "Sign in" (`/login`), both through
// `ContextUtils::safeNavigate` and only while the view is shown. Margins: 20 above and below, centred in the
// content band on a window at least 840 wide; 20 all round otherwise.
#pragma once

#include "theme/primary_button.h"
#include "utils/friendly_error.h"
#include "theme/orlo_tokens.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class ElegantCard;
class QVBoxLayout;

class FriendlyErrorView : public QWidget {
    Q_OBJECT
public:
    FriendlyErrorView(std::exception_ptr error, std::optional<QString> whatFailed = std::nullopt,
                      std::function<void()> onRetry = {}, QWidget* parent = nullptr);

    // Replaces the shown error (translated again) and the retry.
    void setError(std::exception_ptr error, std::optional<QString> whatFailed = std::nullopt,
                  std::function<void()> onRetry = {});

    const FriendlyError& friendlyError() const { return friendly_; }
    // The action button, or null when the card offers none.
    PrimaryButton* actionButton() const { return button_; }
    ElegantCard* card() const { return card_; }

    static constexpr int kOuterMargin = OrloSpacing::kXl;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    void updateMargins();
    void runAction();

    std::exception_ptr error_;
    std::optional<QString> whatFailed_;
    std::function<void()> onRetry_;
    FriendlyError friendly_;
    QVBoxLayout* outer_;
    ElegantCard* card_ = nullptr;
    QPointer<PrimaryButton> button_;
};
