// The frame of every page shown before sign-in (sign-in, collect-email, password pages, contact): a top
// bar with the theme, console, contact and help actions, the brand logo, a card holding a title, a
// subtitle and the page's form, an optional footer under the card, the version line, and a decorative
// background. Also the small pieces those pages share: the request-access prompt that sends a user
// without an account to the web site's sign-up page, and the sheet shown when an installed X app
// would capture the X sign-in link.
//
//     auto* layout = new AuthLayout({.title = "Welcome back", .subtitle = "...", .child = form,
//                                    .onContact = [this] { ... }, .footer = providers});
//
// `AuthLayout(AuthLayoutParams{title, subtitle, child, onContact, footer, showBack})` is the frame of every
// signed-out page: top bar (theme, console, contact when `onContact` is set, help; object names
// `ThemeToggleAction`, `TerminalToggleAction`, `HelpAction`, `PageHelpAction`), logo, card (at most 440 wide, 24
// from the edges), footer, version line, decorative background (`AuthDecorativeBackground`), the console mount; a
// press on empty space drops the focus. `spaceAboveLogo` / `spaceBelowLogo` hold the height rule (short below 940).
// Also `RequestAccessPrompt`, `openRequestAccessForm(context)` (sign-up page or the "Visit <host> to sign up."
// toast) and `XLinkHandoffSheet::show(context)` → `XLinkHandoffChoice`.
//
// Sign-in pages: `authHairline()`, the neutral 1-high rule; `settledAuthOutcome(task)` (`sign_in_form_parts.h`), an
// authentication call's outcome or none when it threw.
#pragma once

#include "theme/orlo_tokens.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class PageTopBar;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
class ThemedLabel;

struct AuthLayoutParams {
    QString title;
    QString subtitle;
    QWidget* child = nullptr;           // the page's form; the layout takes it
    std::function<void()> onContact;    // when set, the top bar shows the contact action
    QWidget* footer = nullptr;          // placed under the card; the layout takes it
    bool showBack = false;              // the top bar's back control ("/login" when nothing to go back to)
};

class AuthLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxContentWidth = 440;
    static constexpr int kSidePadding = OrloSpacing::kXxl;
    static constexpr int kShortBelowHeight = 940;
    static constexpr int kLogoSize = 120;
    static constexpr int kCardPadding = 28;
    static constexpr int kTopBarHeight = 52;

    explicit AuthLayout(AuthLayoutParams params, QWidget* parent = nullptr);

    // Spacing rules of the column for a window of the given height. A short window draws the column
    // tighter all the way down, so that a form with its error and the provider row fit 1280 by 800.
    static bool isShort(int windowHeight) { return windowHeight < kShortBelowHeight; }
    static int spaceAboveLogo(int windowHeight);
    static int spaceBelowLogo(int windowHeight);
    static int logoSize(int windowHeight) { return isShort(windowHeight) ? 88 : kLogoSize; }
    static int cardPadding(int windowHeight) { return isShort(windowHeight) ? 20 : kCardPadding; }
    static int spaceAboveForm(int windowHeight) { return isShort(windowHeight) ? 16 : 24; }
    static int spaceAboveFooter(int windowHeight) { return isShort(windowHeight) ? 16 : 24; }
    static int spaceAboveVersion(int windowHeight) { return isShort(windowHeight) ? 16 : 40; }

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    QString title() const;
    QString subtitle() const;

    QWidget* card() const { return card_; }
    QWidget* logo() const { return logo_; }
    PageTopBar* topBar() const { return topBar_; }
    // The object names of the top bar's actions, left to right.
    QStringList actionNames() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applySpacing();

    QWidget* background_ = nullptr;
    PageTopBar* topBar_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* logo_ = nullptr;
    QWidget* card_ = nullptr;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* subtitle_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QSpacerItem* aboveLogo_ = nullptr;
    QSpacerItem* belowLogo_ = nullptr;
    QVBoxLayout* inside_ = nullptr;
    QSpacerItem* aboveForm_ = nullptr;
    QSpacerItem* aboveFooter_ = nullptr;
    QSpacerItem* aboveVersion_ = nullptr;
    QWidget* console_ = nullptr;
};

// The warm glows, dot grid and hatched blocks behind the signed-out pages; takes no pointer input.
class AuthDecorativeBackground : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kDotSpacing = 40;
    static constexpr qreal kDotOffset = 20;
    static constexpr qreal kDotRadius = 1.2;

    explicit AuthDecorativeBackground(QWidget* parent = nullptr);

    struct Colors {
        QColor topRightGlow;
        QColor bottomLeftGlow;
        QColor dots;
        QColor hatching;
    };
    static Colors colorsFor(bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// "New to Quenby? ..." and the link to the web site's sign-up page.
class RequestAccessPrompt : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kDefaultMessage = "New to Quenby? Sign up on the web, then sign in here.";

    explicit RequestAccessPrompt(std::optional<QString> message = std::nullopt, QWidget* parent = nullptr);

    QString message() const;
    QString linkText() const;
    // Presses the link.
    void activateLink();

private:
    ThemedLabel* message_;
    QWidget* link_;
    QString linkText_;
};

// A full-width hairline 1 high in the neutral border colour, following the theme (the "or" rules of
// the sign-in forms).
QWidget* authHairline(QWidget* parent = nullptr);

// Opens the web site's sign-up page in the browser; when that fails, tells the user where to go with the
// "Visit <host> to sign up." toast (while `context` exists).
QCoro::Task<> openRequestAccessForm(QPointer<QWidget> context);

enum class XLinkHandoffChoice { openSettings, dismissed };

// Explains that an installed X app capturing X links stops the X sign-in, with one button to its settings.
class XLinkHandoffSheet {
public:
    XLinkHandoffSheet() = delete;
    static QCoro::Task<XLinkHandoffChoice> show(QWidget* context);
};
