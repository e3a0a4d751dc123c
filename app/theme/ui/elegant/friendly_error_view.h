// The friendly error card: the translated title as a section label, the message, and the one button
// that helps ("Try again", "Open Connections" or "Sign in"), in a card with a warning border, lined up
// with the page content.
#pragma once

#include "utils/friendly_error.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class ElegantCard;
class PrimaryButton;
class QVBoxLayout;

class FriendlyErrorView : public QWidget {
    Q_OBJECT
public:
    FriendlyErrorView(const std::exception_ptr& error, std::optional<QString> what = std::nullopt,
                      std::function<void()> onRetry = {}, QWidget* parent = nullptr);
    // For an error already translated.
    FriendlyErrorView(FriendlyError error, std::function<void()> onRetry = {}, QWidget* parent = nullptr);

    const FriendlyError& error() const { return error_; }
    // The button's text for a call to action, or nothing when there is no button (none, or retry
    // without a retry callback).
    static std::optional<QString> buttonText(FriendlyErrorCta cta, bool canRetry);
    // Where the button goes for reconnect ("/settings") and signIn ("/login"); nothing for the others.
    static std::optional<QString> buttonRoute(FriendlyErrorCta cta);

    ElegantCard* card() const { return card_; }
    PrimaryButton* button() const { return button_; }
    // The space around the card: 20 above and below on an expanded layout, else 20 on every side.
    QMargins cardMargins() const;

protected:
    bool event(QEvent* event) override;

private:
    void build();
    void refresh();

    FriendlyError error_;
    std::function<void()> onRetry_;
    QWidget* frame_ = nullptr;
    ElegantCard* card_ = nullptr;
    PrimaryButton* button_ = nullptr;
};
