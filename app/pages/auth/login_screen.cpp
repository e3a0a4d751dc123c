#include "pages/auth/login_screen.h"

#include "config/product_web_site.h"
#include "config/team_context_seam.h"
#include "pages/auth/auth_layout.h"
#include "pages/auth/forgot_password_page.h"
#include "pages/auth/post_sign_in_navigation.h"
#include "pages/auth/sign_in_form_parts.h"
#include "platform/url_launcher.h"
#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "services/http/http_failure.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/clean_button.h"
#include "theme/pressable_widget.h"
#include "theme/primary_button.h"
#include "theme/shadow_caster.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/completer.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "toolkit/widgets/context_utils.h"
#include "widgets/text/keyboard_link_label.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <limits>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr char16_t kLoginLockGlyph = 0xE10B;  // lock
constexpr char16_t kLoginEyeGlyph = 0xE0BA;
constexpr char16_t kLoginEyeOffGlyph = 0xE0BB;
constexpr char16_t kLoginGlobeGlyph = 0xE0E8;
constexpr char16_t kLoginMinimiseGlyph = 0xE11B; // minimize-2

LoginScreen::ForgotPasswordBuilder& loginForgotPasswordBuilder()
{
    static LoginScreen::ForgotPasswordBuilder builder;
    return builder;
}

LoginScreen::HomeRouteReader& loginHomeRouteReader()
{
    static LoginScreen::HomeRouteReader reader;
    return reader;
}

// The home of a session: a team member or an onboarded owner gets the breakpoint home, a supporter
// without a team the supporter home, an owner still onboarding the onboarding entry.
QString loginHomeForSession(const SessionContext& session, const QWidget* context)
{
    if (!session.openMemberships().isEmpty() || (session.hasOwnWorkspace && session.ownWorkspace && session.ownWorkspace->onboardingComplete))
        return PostAuthNavigation::homeForBreakpoint(context);
    if (!session.supporterOf.isEmpty())
        return QStringLiteral("/supporter-home");
    return QStringLiteral("/onboarding");
}

QCoro::Task<QString> loginDefaultHomeRoute(QPointer<QWidget> context)
{
    std::optional<SessionContext> session;
    try {
        session = co_await AuthService::instance().fetchSessionContext();
    } catch (const std::exception& error) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[RoleBasedNav] Error determining home route: ") + QString::fromUtf8(error.what());
    }
    if (session && context)
        co_return loginHomeForSession(*session, context);
    if (TeamContextSeam::currentTeam())
        co_return PostAuthNavigation::homeForBreakpoint(context);
    qCDebug(lcAuth).noquote() << QStringLiteral("[RoleBasedNav] No session context - forcing re-auth");
    co_return QStringLiteral("/login");
}

QCoro::Task<> loginWait(int ms)
{
    Completer<bool> done;
    QTimer::singleShot(ms, [&done] { done.complete(true); });
    co_await done.wait();
}

// Holds one child at its own full width (for controls that size themselves to their content).
class LoginFullWidth : public QWidget {
public:
    LoginFullWidth(std::function<void(int)> onWidth, QWidget* parent)
        : QWidget(parent)
        , onWidth_(std::move(onWidth))
    {
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (onWidth_)
            onWidth_(width());
    }

private:
    std::function<void(int)> onWidth_;
};

} // namespace

// A provider's square button: its mark on the card colour, with the soft shadow while enabled.
class LoginSocialButton : public PressableWidget {
public:
    LoginSocialButton(const LoginProvider& provider, std::function<void()> onPressed, QWidget* parent)
        : PressableWidget(parent)
        , provider_(provider)
        , onPressed_(std::move(onPressed))
    {
        setObjectName(provider.name);
        setToolTip(provider.tooltip);
        setAccessibleName(provider.tooltip);
        setFixedSize(56, 56);
        shadow_ = new ShadowCaster(this);
        refresh();
    }

    void setEnabledButton(bool enabled)
    {
        enabled_ = enabled;
        if (!enabled_)
            clearPointerState();
        refresh();
    }
    bool isEnabledButton() const { return enabled_; }
    bool hasShadow() const { return enabled_ && !AppTheme::shadowThemed(this).isEmpty(); }
    void activate()
    {
        if (enabled_ && onPressed_)
            onPressed_();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor border = AppTheme::bdrNeutral(this);
        border.setAlphaF(border.alphaF() * 0.3);
        painter.setPen(QPen(border, 0.5));
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), OrloRadius::kLg, OrloRadius::kLg);

        QSvgRenderer renderer(assetResourcePath(provider_.mark));
        const QSizeF natural = renderer.defaultSize();
        const qreal h = provider_.markHeight;
        const qreal w = natural.height() > 0 ? natural.width() * h / natural.height() : h;
        const qreal ratio = devicePixelRatioF();
        QImage mark(QSize(int(std::ceil(w * ratio)), int(std::ceil(h * ratio))), QImage::Format_ARGB32_Premultiplied);
        mark.fill(Qt::transparent);
        {
            QPainter markPainter(&mark);
            renderer.render(&markPainter, QRectF(QPointF(0, 0), mark.size()));
            markPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            markPainter.fillRect(mark.rect(), AppTheme::txtPrimary(this));
        }
        mark.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF((width() - w) / 2, (height() - h) / 2), mark);
    }
    bool acceptsPress() const override { return enabled_; }
    void trigger() override { activate(); }
    qreal focusRingRadius() const override { return 12; }
    void mousePressEvent(QMouseEvent* event) override
    {
        // A disabled provider still keeps presses from what lies beneath.
        if (!enabled_) {
            event->accept();
            return;
        }
        PressableWidget::mousePressEvent(event);
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ThemeChange || event->type() == QEvent::PaletteChange)
            refresh();
        return PressableWidget::event(event);
    }

private:
    void refresh()
    {
        setCursor(enabled_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
        shadow_->setShadows(enabled_ ? AppTheme::shadowThemed(this) : QList<BoxShadow> {}, 12);
        update();
    }

    LoginProvider provider_;
    std::function<void()> onPressed_;
    ShadowCaster* shadow_;
    bool enabled_ = true;
};

// ---- pure rules ---------------------------------------------------------------------------------------

bool LoginScreen::canSubmitEmail(const QString& email, const QString& password, bool loading)
{
    return !email.trimmed().isEmpty() && email.contains(QLatin1Char('@')) && password.size() >= 6 && !loading;
}

QString LoginScreen::quickSignInText(const QString& displayName, const QString& label)
{
    const QString firstWord = displayName.section(QLatin1Char(' '), 0, 0);
    return QStringLiteral("Continue as ") + firstWord + QStringLiteral(" · ") + label;
}

std::optional<QString> LoginScreen::emailSignInErrorText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpFailure& http) {
        const int status = http.status();
        if (status == 403 && http.body().isObject()
            && http.body().toObject().value(QLatin1String("error")).toString() == QLatin1String("brand_mismatch"))
            return std::nullopt;
        if (status == 401)
            return QStringLiteral("Invalid email or password. Please check your credentials and try again.");
        if (status == 429)
            return QStringLiteral("Too many login attempts. Please wait and try again.");
        if (status == 503)
            return QStringLiteral("Service temporarily unavailable. Please try again later.");
        switch (http.kind()) {
        case HttpErrorKind::ConnectionTimeout:
        case HttpErrorKind::SendTimeout:
        case HttpErrorKind::ReceiveTimeout:
            return QStringLiteral("Connection timed out. Please check your internet connection and try again.");
        case HttpErrorKind::ConnectionError:
            return QStringLiteral("Network error. Please check your internet connection and try again.");
        default:
            return QStringLiteral("Unable to connect to server. Please try again.");
        }
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        const QString marker = QStringLiteral("Exception:");
        const qsizetype first = text.indexOf(marker);
        if (first >= 0) {
            const qsizetype start = first + marker.size();
            const qsizetype next = text.indexOf(marker, start);
            return text.mid(start, next < 0 ? -1 : next - start).trimmed();
        }
        qCDebug(lcAuth).noquote() << QStringLiteral("[LoginScreen] Unexpected sign-in error: ") + text;
    } catch (...) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[LoginScreen] Unexpected sign-in error: unknown");
    }
    return QStringLiteral("Failed to sign in. Please try again.");
}

const QList<LoginProvider>& LoginScreen::providers()
{
    static const QList<LoginProvider> list {
        {QStringLiteral("twitter"), QStringLiteral("XSignInButton"), QStringLiteral("Sign in with X"), QStringLiteral("assets/icons/x.svg"), 22,
         QStringLiteral("We could not finish signing you in. Please try once more."), QStringLiteral("X sign-in failed. Please try again.")},
        {QStringLiteral("google-signin"), QStringLiteral("GoogleSignInButton"), QStringLiteral("Sign in with Google"), QStringLiteral("assets/icons/google.svg"), 22,
         QStringLiteral("We could not finish signing you in. Please try once more."),
         QStringLiteral("We could not finish signing you in. Please try once more.")},
        {QStringLiteral("microsoft-signin"), QStringLiteral("MicrosoftSignInButton"), QStringLiteral("Sign in with Microsoft"),
         QStringLiteral("assets/icons/microsoft.svg"), 20, QStringLiteral("Microsoft sign-in failed."),
         QStringLiteral("Microsoft sign-in failed. Please try again.")},
    };
    return list;
}

// ---- seams --------------------------------------------------------------------------------------------

void LoginScreen::setForgotPasswordBuilder(ForgotPasswordBuilder builder)
{
    loginForgotPasswordBuilder() = std::move(builder);
}

void LoginScreen::setHomeRouteReader(HomeRouteReader reader)
{
    loginHomeRouteReader() = std::move(reader);
}

QCoro::Task<QString> LoginScreen::homeRoute(QPointer<QWidget> context)
{
    const HomeRouteReader reader = loginHomeRouteReader();
    if (reader) {
        QString location = co_await reader(context);
        co_return location;
    }
    QString location = co_await loginDefaultHomeRoute(context);
    co_return location;
}

void LoginScreen::resetForTest()
{
    loginForgotPasswordBuilder() = {};
    loginHomeRouteReader() = {};
}

// ---- page ---------------------------------------------------------------------------------------------

LoginScreen::LoginScreen(QWidget* parent)
    : QWidget(parent)
    , email_(new TextEditingController({}, this))
    , password_(new TextEditingController({}, this))
    , lockService_(std::make_shared<BiometricLockService>())
{
    setObjectName(QStringLiteral("LoginScreen"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    QWidget* form = buildForm();
    QWidget* footer = buildFooter();
    QPointer<LoginScreen> self(this);
    AuthLayoutParams params;
    params.title = QStringLiteral("Welcome back");
    params.subtitle = QStringLiteral("Please sign in to your account");
    params.child = form;
    params.onContact = [self] {
        if (self)
            if (Router* router = Router::of(self))
                [](QCoro::Task<QVariant> pushed) -> QCoro::Task<> { co_await std::move(pushed); }(router->push(QStringLiteral("/contact")));
    };
    params.footer = footer;
    layout_ = new AuthLayout(params);
    stack_->addWidget(layout_);

    connect(email_, &TextEditingController::changed, this, &LoginScreen::refresh);
    connect(password_, &TextEditingController::changed, this, &LoginScreen::refresh);
    refresh();
    ErrorHooks::guardDetached(loadQuickSignIn());
}

LoginScreen::~LoginScreen() = default;

QWidget* LoginScreen::buildForm()
{
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("LoginForm"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PrimaryButtonParams quick;
    quick.borderRadius = OrloRadius::kSm;
    quick.height = 48;
    quick.width = std::numeric_limits<qreal>::infinity();
    quickButton_ = new PrimaryButton(quick, form);
    quickButton_->setObjectName(QStringLiteral("QuickSignInButton"));
    quickButton_->hide();
    column->addWidget(quickButton_);
    column->addSpacing(0);

    loopbackSurface_ = new QWidget(form);
    loopbackSurface_->setObjectName(QStringLiteral("LoopbackSurface"));
    loopbackLayout_ = new QVBoxLayout(loopbackSurface_);
    loopbackLayout_->setContentsMargins(0, 0, 0, OrloSpacing::kLg);
    loopbackSurface_->hide();
    column->addWidget(loopbackSurface_);

    ElegantTextFieldParams emailParams = signInFieldParams(email_, QStringLiteral("Email"), AppIcons::kMail, this);
    emailParams.keyboardType = ElegantKeyboardType::emailAddress;
    emailField_ = new ElegantTextField(emailParams, form);
    emailField_->setObjectName(QStringLiteral("EmailField"));
    column->addWidget(emailField_);
    column->addSpacing(12);

    ElegantTextFieldParams passwordParams = signInFieldParams(password_, QStringLiteral("Password"), kLoginLockGlyph, this, true);
    QPointer<LoginScreen> self(this);
    ElegantIconButtonParams eye;
    eye.icon = kLoginEyeGlyph;
    eye.tooltip = QStringLiteral("Show");
    eye.onPressed = [self] {
        if (!self)
            return;
        self->hidePassword_ = !self->hidePassword_;
        self->refresh();
    };
    eye.size = 18;
    eye.filled = false;
    eye.compact = true;
    obscureToggle_ = new ElegantIconButton(eye);
    obscureToggle_->setObjectName(QStringLiteral("ObscureToggle"));
    passwordParams.suffix = obscureToggle_;
    passwordField_ = new ElegantTextField(passwordParams, form);
    passwordField_->setObjectName(QStringLiteral("PasswordField"));
    column->addWidget(passwordField_);

    auto* forgotRow = new QHBoxLayout;
    forgotRow->addStretch(1);
    TextActionButtonParams forgotParams;
    forgotParams.onPressed = [self] {
        if (self)
            self->navigateToForgotPassword();
    };
    constexpr int kForgotPaddingV = 6;
    forgotParams.padding = QMargins(OrloSpacing::kSm, kForgotPaddingV, OrloSpacing::kSm, kForgotPaddingV);
    auto* forgot = new TextActionButton(forgotParams, form);
    forgot->setObjectName(QStringLiteral("ForgotPasswordButton"));
    forgot->setChild(new ThemedLabel(QStringLiteral("Forgot password?"),
        [](const QWidget*) { return AppTheme::bodyMedium().withSize(14).withWeight(500); }, AppTheme::txtSecondary));
    forgotRow->addWidget(forgot);
    column->addLayout(forgotRow);
    column->addSpacing(4);

    auto* disclosure = new KeyboardLinkLabel(form);
    disclosure->setObjectName(QStringLiteral("AiDisclosure"));
    disclosure->setWordWrap(true);
    disclosure->setAlignment(Qt::AlignHCenter);
    disclosure->setTextFormat(Qt::RichText);
    disclosure->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    disclosure->setOpenExternalLinks(false);
    connect(disclosure, &QLabel::linkActivated, this, [this](const QString&) { openPrivacyPolicy(); });
    auto paintDisclosure = [disclosure] {
        QFont font = AppTheme::bodySmall().withSize(11).font();
        disclosure->setFont(font);
        const QString tertiary = AppTheme::txtTertiary(disclosure).name(QColor::HexArgb);
        const QString secondary = AppTheme::txtSecondary(disclosure).name(QColor::HexArgb);
        disclosure->setText(QStringLiteral("<span style=\"color:%1\">Orlo uses third-party AI to process your information. For more detail, see our "
                                           "<a href=\"privacy\" style=\"color:%2; font-weight:600; text-decoration:underline\">Privacy Policy</a>.</span>")
                                .arg(tertiary, secondary));
    };
    paintDisclosure();
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, disclosure, paintDisclosure);
    column->addWidget(disclosure);
    column->addSpacing(12);

    errorBox_ = new SignInErrorBox({}, form);
    errorBox_->hide();
    column->addWidget(errorBox_);
    errorGap_ = new QWidget(form);
    errorGap_->setFixedHeight(16);
    errorGap_->hide();
    column->addWidget(errorGap_);

    CleanButtonParams emailParamsButton;
    emailParamsButton.text = QStringLiteral("Sign in with Email");
    emailParamsButton.height = 48;
    emailParamsButton.padding = QMargins(OrloSpacing::kXxl, 0, OrloSpacing::kXxl, 0);
    emailParamsButton.variant = CleanButtonVariant::outline;
    QPointer<LoginScreen> owner(this);
    auto* holder = new LoginFullWidth([owner](int width) {
        if (!owner || !owner->emailButton_)
            return;
        CleanButtonParams params = owner->emailButton_->params();
        params.width = width;
        owner->emailButton_->setParams(params);
    }, form);
    holder->setFixedHeight(48);
    emailButton_ = new CleanButton(emailParamsButton, holder);
    emailButton_->setObjectName(QStringLiteral("EmailSignInButton"));
    column->addWidget(holder);
    return form;
}

QWidget* LoginScreen::buildFooter()
{
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("ProviderRow"));
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* divider = new QHBoxLayout;
    divider->setSpacing(OrloSpacing::kLg);
    auto line = [footer] { return authHairline(footer); };
    divider->addWidget(line(), 1, Qt::AlignVCenter);
    auto* caption = new ThemedLabel(QStringLiteral("SIGN IN WITH YOUR ACCOUNT"),
        [](const QWidget*) { return AppTheme::caption().withSize(12).withWeight(500).withLetterSpacing(0.5); },
        [](const QWidget* c) {
            QColor color = AppTheme::txtTertiary(c);
            color.setAlphaF(color.alphaF() * 0.7);
            return color;
        }, footer);
    divider->addWidget(caption);
    divider->addWidget(line(), 1, Qt::AlignVCenter);
    column->addLayout(divider);
    column->addSpacing(OrloSpacing::kXl);

    auto* row = new QHBoxLayout;
    row->setSpacing(OrloSpacing::kLg);
    row->addStretch(1);
    QPointer<LoginScreen> self(this);
    for (int index = 0; index < providers().size(); ++index) {
        auto* button = new LoginSocialButton(providers().at(index), [self, index] {
            if (self)
                ErrorHooks::guardDetached(self->handleProviderSignIn(index));
        }, footer);
        socialButtons_.append(button);
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addLayout(row);
    // A toast (the start-up notice in a small window) passes beside the providers, never over them.
    ToastQueue::instance().keepClear(caption);
    for (QWidget* button : socialButtons_)
        ToastQueue::instance().keepClear(button);
    return footer;
}

void LoginScreen::refresh()
{
    QPointer<LoginScreen> self(this);
    // Quick sign-in button: only with a saved name and a verification label.
    const bool quickShown = quickSignInName_ && quickSignInLabel_;
    quickButton_->setVisible(quickShown);
    if (quickShown) {
        PrimaryButtonParams params = quickButton_->params();
        params.text = quickSignInText(*quickSignInName_, *quickSignInLabel_);
        params.onPressed = quickSignInBusy_ ? std::function<void()> {} : [self] {
            if (self)
                ErrorHooks::guardDetached(self->handleQuickSignIn());
        };
        quickButton_->setParams(params);
        if (quickSignInBusy_ && !quickButton_->child())
        {
            CircularLoaderParams spinner;
            spinner.size = 20;
            spinner.color = AppTheme::color(this, OrloColor::inkOnAccent);
            quickButton_->setChild(new CircularLoader(spinner));
        }
        else if (!quickSignInBusy_ && quickButton_->child())
            quickButton_->setChild(nullptr);
        quickButton_->setContentsMargins(0, 0, 0, 0);
    }
    if (auto* column = qobject_cast<QVBoxLayout*>(quickButton_->parentWidget()->layout())) {
        if (auto* gap = column->itemAt(1)->spacerItem()) {
            gap->changeSize(0, quickShown ? 20 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
            column->invalidate();
        }
    }

    // Password field: hidden text and the eye's tooltip.
    ElegantTextFieldParams passwordParams = passwordField_->params();
    if (passwordParams.obscureText != hidePassword_) {
        passwordParams.obscureText = hidePassword_;
        passwordParams.suffix = obscureToggle_;
        passwordField_->setParams(passwordParams);
    }
    ElegantIconButtonParams eye = obscureToggle_->params();
    eye.icon = hidePassword_ ? kLoginEyeGlyph : kLoginEyeOffGlyph;
    eye.tooltip = hidePassword_ ? QStringLiteral("Show") : QStringLiteral("Hide");
    obscureToggle_->setParams(eye);

    // Error box.
    errorBox_->setVisible(error_.has_value());
    errorGap_->setVisible(error_.has_value());
    if (error_)
        errorBox_->setMessage(*error_);

    // "Sign in with Email".
    CleanButtonParams button = emailButton_->params();
    button.loading = loading_;
    button.onPressed = canSubmitEmail(email_->text(), password_->text(), loading_) ? std::function<void()>([self] {
        if (self)
            ErrorHooks::guardDetached(self->handleEmailSignIn());
    }) : std::function<void()> {};
    emailButton_->setParams(button);

    for (LoginSocialButton* social : socialButtons_)
        social->setEnabledButton(!loading_);
    rebuildLoopbackSurface();
    emit stateChanged();
}

void LoginScreen::setError(std::optional<QString> error)
{
    error_ = std::move(error);
    refresh();
}

void LoginScreen::setLoading(bool loading)
{
    loading_ = loading;
    refresh();
}

void LoginScreen::rebuildLoopbackSurface()
{
    const int built = int(loopbackCard_) * 2 + (loopbackCardExpanded_ ? 1 : 0);
    if (built == loopbackBuilt_)
        return;
    loopbackBuilt_ = built;
    while (QLayoutItem* item = loopbackLayout_->takeAt(0)) {
        // Out of the tree at once; deleted later, since its own button may be the one being pressed.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    if (loopbackCard_ == LoopbackCardState::hidden) {
        loopbackSurface_->hide();
        return;
    }
    QPointer<LoginScreen> self(this);
    if (!loopbackCardExpanded_) {
        ElegantCardParams pillParams;
        constexpr int kPillPaddingV = 10;
        pillParams.padding = QMargins(OrloSpacing::kLg, kPillPaddingV, OrloSpacing::kLg, kPillPaddingV);
        pillParams.onTap = [self] {
            if (self)
                self->setLoopbackCardExpanded(true);
        };
        pillParams.radius = OrloRadius::kXxl;
        auto* pill = new ElegantCard(pillParams, loopbackSurface_);
        pill->setObjectName(QStringLiteral("LoopbackPill"));
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kSm);
        auto* icon = new ThemedLabel(QString(QChar(kLoginGlobeGlyph)), [](const QWidget*) {
            TextStyle style;
            style.family = AppIcons::glyphFont(16).family();
            style.size = 16;
            return style;
        }, AppTheme::txtSecondary);
        row->addWidget(icon);
        auto* text = new ThemedLabel(QStringLiteral("Signing you in. Tap for details."),
            [](const QWidget*) { return AppTheme::bodySmall().withSize(12); }, AppTheme::txtSecondary);
        text->setObjectName(QStringLiteral("LoopbackPillText"));
        row->addWidget(text);
        row->addStretch(1);
        pill->setChild(content);
        loopbackLayout_->addWidget(pill);
        pill->show();
    } else {
        const bool waiting = loopbackCard_ == LoopbackCardState::waiting;
        ElegantCardParams cardParams;
        cardParams.padding = QMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
        cardParams.radius = OrloRadius::kSm;
        // A hairline edge: on the dark ground the shadow alone leaves the card without a visible edge.
        cardParams.bordered = true;
        auto* card = new ElegantCard(cardParams, loopbackSurface_);
        card->setObjectName(QStringLiteral("LoopbackCard"));
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* top = new QHBoxLayout;
        auto* message = new ThemedLabel(waiting ? QStringLiteral("Finish signing in. Your browser is open. Come back here when it says you're done.")
                                                : QStringLiteral("That sign-in attempt timed out. Start again when you're ready."),
            [](const QWidget*) { return AppTheme::bodyMedium().withSize(14).withWeight(600); }, AppTheme::txtPrimary);
        message->setObjectName(QStringLiteral("LoopbackMessage"));
        message->setWordWrap(true);
        top->addWidget(message, 1, Qt::AlignTop);
        if (waiting) {
            ElegantIconButtonParams minimiseParams;
            minimiseParams.icon = kLoginMinimiseGlyph;
            minimiseParams.tooltip = QStringLiteral("Keep this in the background");
            minimiseParams.onPressed = [self] {
                if (self)
                    self->setLoopbackCardExpanded(false);
            };
            minimiseParams.size = 16;
            auto* minimise = new ElegantIconButton(minimiseParams);
            minimise->setObjectName(QStringLiteral("LoopbackMinimise"));
            top->addWidget(minimise, 0, Qt::AlignTop);
        }
        column->addLayout(top);
        if (waiting) {
            column->addSpacing(OrloSpacing::kSm);
            auto* note = new ThemedLabel(QStringLiteral("If the browser walked you through creating your account, you're all set there. Come back here and sign in once more."),
                [](const QWidget*) { return AppTheme::bodySmall().withSize(12); }, AppTheme::txtSecondary);
            note->setWordWrap(true);
            column->addWidget(note);
        }
        column->addSpacing(OrloSpacing::kSm);
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        TextActionButtonParams actionParams;
        actionParams.onPressed = [self, waiting] {
            if (!self)
                return;
            if (waiting)
                self->cancelLoopbackWait();
            else
                self->dismissLoopbackTimeoutCard();
        };
        auto* action = new TextActionButton(actionParams);
        action->setObjectName(waiting ? QStringLiteral("LoopbackCancel") : QStringLiteral("LoopbackDismiss"));
        action->setChild(new ThemedLabel(waiting ? QStringLiteral("Cancel") : QStringLiteral("Dismiss"),
            [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); }, [](const QWidget*) { return AppTheme::accent(); }));
        actions->addWidget(action);
        column->addLayout(actions);
        card->setChild(content);
        loopbackLayout_->addWidget(card);
        card->show();
    }
    loopbackSurface_->show();
}

// ---- quick sign-in ------------------------------------------------------------------------------------

QCoro::Task<> LoginScreen::loadQuickSignIn()
{
    QPointer<LoginScreen> self(this);
    const std::shared_ptr<BiometricLockService> lock = lockService_;
    std::optional<QString> name;
    const bool available = co_await lock->isAvailable();
    if (available) {
        const bool hasEntry = co_await AuthService::instance().hasQuickSignInEntry();
        if (hasEntry)
            name = co_await AuthService::instance().quickSignInDisplayName();
    }
    if (!self)
        co_return;
    if (name) {
        self->quickSignInName_ = name;
        self->quickSignInLabel_ = BiometricLockService::primaryBiometricLabel();
    }
    self->quickSignInChecked_ = true;
    self->refresh();
}

QCoro::Task<> LoginScreen::handleQuickSignIn()
{
    if (quickSignInBusy_ || loading_)
        co_return;
    QPointer<LoginScreen> self(this);
    const std::shared_ptr<BiometricLockService> lock = lockService_;
    quickSignInBusy_ = true;
    loading_ = true;
    error_.reset();
    refresh();
    const QString reason = QStringLiteral("Sign in with ") + quickSignInLabel_.value_or(QStringLiteral("biometrics"));

    std::exception_ptr failure;
    try {
        const bool verified = co_await lock->authenticate(reason);
        if (verified) {
            const QuickSignInRestoreResult result = co_await AuthService::instance().restoreQuickSignIn();
            if (!self)
                co_return;
            switch (result) {
            case QuickSignInRestoreResult::canceled:
                break;
            case QuickSignInRestoreResult::expired:
                self->quickSignInName_.reset();
                self->quickSignInLabel_.reset();
                ContextUtils::safeShowToast(QPointer<QWidget>(self.data()), QStringLiteral("That saved sign-in expired. Please sign in again."), NoticeStyle::Error);
                break;
            case QuickSignInRestoreResult::noConnection:
                // The saved sign-in is kept; the server could not be reached.
                self->error_ = QStringLiteral("Network error. Please check your internet connection and try again.");
                break;
            case QuickSignInRestoreResult::success:
                qCDebug(lcAuth).noquote() << QStringLiteral("[LoginScreen] Quick sign-in restored, fetching session context");
                co_await completeSignIn(self);
                break;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        self->quickSignInBusy_ = false;
        self->loading_ = false;
        self->refresh();
    }
    if (failure) {
        // A completion that failed half-way must not leave the router holding "/login" for a signed-in user.
        AuthState::instance().setCompletingSignIn(false);
        std::rethrow_exception(failure);
    }
}

// ---- e-mail sign-in -----------------------------------------------------------------------------------

QCoro::Task<> LoginScreen::handleEmailSignIn()
{
    const QString email = email_->text().trimmed();
    const QString password = password_->text();
    if (email.isEmpty()) {
        setError(QStringLiteral("Please enter your email address"));
        co_return;
    }
    if (password.isEmpty()) {
        setError(QStringLiteral("Please enter your password"));
        co_return;
    }
    QPointer<LoginScreen> self(this);
    loading_ = true;
    error_.reset();
    refresh();

    std::exception_ptr failure;
    try {
        const User user = co_await AuthService::instance().signInWithEmail(email, password);
        if (!self)
            co_return;
        if (user.id.isEmpty()) {
            self->error_ = QStringLiteral("Invalid email or password. Please check your credentials and try again.");
        } else {
            qCDebug(lcAuth).noquote() << QStringLiteral("[LoginScreen] Fetching session context");
            co_await completeSignIn(self);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AuthState::instance().setCompletingSignIn(false);
        const std::optional<QString> text = emailSignInErrorText(failure);
        if (self && text)
            self->error_ = text;
    }
    if (self) {
        self->loading_ = false;
        self->refresh();
    }
}

// ---- completion ---------------------------------------------------------------------------------------

QCoro::Task<std::optional<SessionContext>> LoginScreen::fetchSessionContextWithRetry()
{
    for (int attempt = 1; attempt <= kSessionAttempts; ++attempt) {
        QString failure;
        try {
            std::optional<SessionContext> session = co_await AuthService::instance().fetchSessionContext();
            if (session)
                co_return session;
            qCDebug(lcAuth).noquote() << QStringLiteral("[LoginScreen] Session context null on attempt ") + QString::number(attempt);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        } catch (...) {
            failure = QStringLiteral("unknown error");
        }
        if (!failure.isNull())
            qCDebug(lcAuth).noquote() << QStringLiteral("[LoginScreen] Error fetching session context (attempt ") + QString::number(attempt)
                + QStringLiteral("): ") + failure;
        if (attempt < kSessionAttempts)
            co_await loginWait(kSessionRetryMs);
    }
    co_return std::nullopt;
}

QCoro::Task<> LoginScreen::completeSignIn(QPointer<LoginScreen> self)
{
    const std::optional<SessionContext> session = co_await fetchSessionContextWithRetry();
    AuthState::instance().setCompletingSignIn(true);
    AuthState::instance().setAuthenticated(true);
    if (session && self) {
        co_await PostAuthNavigation::handlePostAuth(self.data(), *session);
    } else if (!session && self) {
        const QString location = co_await homeRoute(self.data());
        if (self)
            co_await ContextUtils::safeNavigate(self.data(), location);
    }
    AuthState::instance().setCompletingSignIn(false);
}

// ---- forgot password and privacy ----------------------------------------------------------------------

void LoginScreen::navigateToForgotPassword()
{
    if (showingForgotPassword_)
        return;
    showingForgotPassword_ = true;
    QPointer<LoginScreen> self(this);
    auto back = [self] {
        if (self)
            self->backToLogin();
    };
    const ForgotPasswordBuilder builder = loginForgotPasswordBuilder();
    QWidget* page = builder ? builder(back) : new ForgotPasswordScreen(back);
    page->setObjectName(page->objectName().isEmpty() ? QStringLiteral("ForgotPasswordPage") : page->objectName());
    forgotPage_ = page;
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
    emit stateChanged();
}

void LoginScreen::backToLogin()
{
    showingForgotPassword_ = false;
    error_.reset();
    stack_->setCurrentWidget(layout_);
    if (forgotPage_) {
        stack_->removeWidget(forgotPage_);
        forgotPage_->deleteLater();
    }
    refresh();
}

void LoginScreen::openPrivacyPolicy()
{
    bool opened = false;
    try {
        opened = UrlLauncher::open(ProductWebSite::page(QStringLiteral("/privacy")));
    } catch (...) {
        opened = false;
    }
    if (!opened)
        showError(this, QStringLiteral("Could not open link"));
}
