#include "pages/auth/contact_page.h"

#include "config/brand_config.h"
#include "pages/auth/auth_layout.h"
#include "pages/auth/post_sign_in_navigation.h"
#include "pages/auth/sign_in_form_parts.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "platform/url_launcher.h"
#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "services/http/http_failure.h"
#include "services/lead_service.h"
#include "toolkit/error_hooks.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "toolkit/widgets/context_utils.h"
#include "toolkit/router.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSvgRenderer>
#include <QUrlQuery>

#include <cmath>
#include <limits>

namespace {

constexpr char16_t kContactUserGlyph = 0xE19F;     // user
constexpr char16_t kContactPhoneGlyph = 0xE133;    // phone
constexpr char16_t kContactMessageGlyph = 0xE117;  // message-square
constexpr char16_t kContactSendGlyph = 0xE152;     // send

} // namespace

// The outline button with an SVG mark before its label (the WhatsApp action); it takes presses while it
// has an action.
class ContactOutlineButton : public PressableWidget {
public:
    ContactOutlineButton(QString text, QString mark, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , text_(std::move(text))
        , mark_(std::move(mark))
    {
        setFixedHeight(48);
        setMinimumWidth(120);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(text_);
        connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, qOverload<>(&QWidget::update));
    }

    void setOnPressed(std::function<void()> onPressed)
    {
        onPressed_ = std::move(onPressed);
        setCursor(onPressed_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
        syncHover();
        update();
    }
    bool isActive() const { return bool(onPressed_); }
    void activate()
    {
        if (onPressed_)
            onPressed_();
    }

protected:
    bool acceptsPress() const override { return bool(onPressed_); }
    void trigger() override { activate(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(onPressed_ ? 1.0 : 0.45);
        painter.setPen(QPen(AppTheme::bdrNeutral(this), 1));
        painter.setBrush(isHovered() && onPressed_ ? AppTheme::hoverSurface(this) : QColor(Qt::transparent));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

        const QFont font = AppTheme::bodyMedium().withSize(15).withWeight(600).font();
        painter.setFont(font);
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text_);
        constexpr qreal mark = 18;
        constexpr qreal gap = OrloSpacing::kSm;
        const qreal left = (width() - (mark + gap + textWidth)) / 2;
        const qreal ratio = devicePixelRatioF();
        QImage image(QSize(int(std::ceil(mark * ratio)), int(std::ceil(mark * ratio))), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter markPainter(&image);
            QSvgRenderer renderer(assetResourcePath(mark_));
            renderer.render(&markPainter, QRectF(QPointF(0, 0), image.size()));
            markPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            markPainter.fillRect(image.rect(), AppTheme::txtPrimary(this));
        }
        image.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(left, (height() - mark) / 2), image);
        painter.setPen(AppTheme::txtPrimary(this));
        painter.drawText(QRectF(left + mark + gap, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
    }

private:
    QString text_;
    QString mark_;
    std::function<void()> onPressed_;
};

// ---- pure rules -------------------------------------------------------------------------------------

bool ContactFormContent::isLikelyEmail(const QString& email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    const QString trimmed = email.trimmed();
    return !trimmed.isEmpty() && pattern.match(trimmed).hasMatch();
}

QString ContactFormContent::submitFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpFailure& http) {
        switch (http.kind()) {
        case HttpErrorKind::ConnectionError:
        case HttpErrorKind::ConnectionTimeout:
        case HttpErrorKind::ReceiveTimeout:
        case HttpErrorKind::SendTimeout:
            return QStringLiteral("You appear to be offline. Check your connection and try again.");
        default:
            break;
        }
        const int status = http.status();
        if (status == 429)
            return QStringLiteral("Too many submissions from this network. Please try again in a few minutes.");
        if (status >= 500)
            return QStringLiteral("Our service is having trouble — please try again shortly.");
        if (status >= 400) {
            const QJsonValue message = http.body().toObject().value(QLatin1String("message"));
            return message.isString() ? message.toString() : QStringLiteral("Please check your details and try again.");
        }
    } catch (...) {
        return QStringLiteral("Failed to send. Please try again.");
    }
    return QStringLiteral("Failed to send. Please try again.");
}

QString ContactFormContent::whatsAppText(const QString& email, const QString& name, const QString& message)
{
    QStringList lines;
    if (!name.trimmed().isEmpty())
        lines.append(QStringLiteral("From: ") + name.trimmed());
    if (!email.trimmed().isEmpty())
        lines.append(QStringLiteral("Email: ") + email.trimmed());
    if (!message.trimmed().isEmpty())
        lines.append(message.trimmed());
    return lines.join(QStringLiteral("\n\n"));
}

QUrl ContactFormContent::whatsAppUrl(const QString& number, const QString& text)
{
    QString digits;
    for (const QChar c : number)
        if (c.isDigit())
            digits.append(c);
    return QUrl::fromEncoded(QByteArrayLiteral("https://wa.me/") + digits.toLatin1() + QByteArrayLiteral("?text=")
        + QUrl::toPercentEncoding(text));
}

// ---- form -------------------------------------------------------------------------------------------

ContactFormContent::ContactFormContent(std::function<void()> onSubmitted, QWidget* parent)
    : QWidget(parent)
    , onSubmitted_(std::move(onSubmitted))
    , email_(new TextEditingController({}, this))
    , name_(new TextEditingController({}, this))
    , phone_(new TextEditingController({}, this))
    , message_(new TextEditingController({}, this))
{
    setObjectName(QStringLiteral("ContactFormContent"));
    if (const std::optional<User>& user = AuthService::instance().currentUser()) {
        if (!user->email.isEmpty())
            email_->setText(user->email);
        if (user->name && !user->name->isEmpty())
            name_->setText(*user->name);
        if (user->phone && !user->phone->isEmpty())
            phone_->setText(*user->phone);
    }

    QPointer<ContactFormContent> self(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ElegantTextFieldParams emailParams = signInFieldParams(email_, QStringLiteral("Email"), AppIcons::kMail, this);
    emailParams.helperText = QStringLiteral("We'll reach out here");
    emailParams.keyboardType = ElegantKeyboardType::emailAddress;
    auto* emailField = new ElegantTextField(emailParams);
    emailField->setObjectName(QStringLiteral("ContactEmailField"));
    column->addWidget(emailField);
    column->addSpacing(OrloSpacing::kLg);
    auto* nameField = new ElegantTextField(signInFieldParams(name_, QStringLiteral("Name (optional)"), kContactUserGlyph, this));
    nameField->setObjectName(QStringLiteral("ContactNameField"));
    column->addWidget(nameField);
    column->addSpacing(OrloSpacing::kLg);
    ElegantTextFieldParams phoneParams = signInFieldParams(phone_, QStringLiteral("Phone (optional)"), kContactPhoneGlyph, this);
    phoneParams.keyboardType = ElegantKeyboardType::phone;
    auto* phoneField = new ElegantTextField(phoneParams);
    phoneField->setObjectName(QStringLiteral("ContactPhoneField"));
    column->addWidget(phoneField);
    column->addSpacing(OrloSpacing::kLg);
    ElegantTextFieldParams messageParams =
        signInFieldParams(message_, QStringLiteral("What's on your mind? (optional)"), kContactMessageGlyph, this);
    messageParams.keyboardType = ElegantKeyboardType::multiline;
    messageParams.minLines = 4;
    messageParams.maxLines = 6;
    auto* messageField = new ElegantTextField(messageParams);
    messageField->setObjectName(QStringLiteral("ContactMessageField"));
    column->addWidget(messageField);
    column->addSpacing(OrloSpacing::kLg);

    errorBox_ = new SignInErrorBox;
    errorBox_->setObjectName(QStringLiteral("ContactError"));
    column->addWidget(errorBox_);
    errorGap_ = new QWidget;
    errorGap_->setFixedHeight(16);
    column->addWidget(errorGap_);

    auto* divider = new QHBoxLayout;
    divider->setSpacing(OrloSpacing::kMd);
    divider->addWidget(authHairline(), 1, Qt::AlignVCenter);
    auto* caption = new ThemedLabel(QStringLiteral("SEND VIA"),
        [](const QWidget*) { return AppTheme::caption().withSize(12).withWeight(500).withLetterSpacing(0.5); }, AppTheme::txtTertiary);
    divider->addWidget(caption);
    divider->addWidget(authHairline(), 1, Qt::AlignVCenter);
    column->addLayout(divider);
    column->addSpacing(OrloSpacing::kLg);

    buttons_ = new QBoxLayout(QBoxLayout::LeftToRight);
    buttons_->setSpacing(OrloSpacing::kMd);
    whatsAppButton_ = new ContactOutlineButton(QStringLiteral("WhatsApp"), QStringLiteral("assets/icons/whatsapp.svg"));
    whatsAppButton_->setObjectName(QStringLiteral("WhatsAppButton"));
    buttons_->addWidget(whatsAppButton_, 1);
    PrimaryButtonParams submit;
    submit.text = QStringLiteral("Submit");
    submit.glyph = QChar(kContactSendGlyph);
    submit.height = 48;
    submit.borderRadius = OrloRadius::kSm;
    submit.width = std::numeric_limits<qreal>::infinity();
    submitButton_ = new PrimaryButton(submit);
    submitButton_->setObjectName(QStringLiteral("SubmitButton"));
    buttons_->addWidget(submitButton_, 1);
    column->addLayout(buttons_);

    connect(email_, &TextEditingController::changed, this, &ContactFormContent::refresh);
    refresh();
}

bool ContactFormContent::buttonsEnabled() const
{
    return isLikelyEmail(email_->text()) && !submitting_;
}

void ContactFormContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool stack = width() < kStackBelowWidth;
    if (stack != stacked_) {
        stacked_ = stack;
        buttons_->setDirection(stack ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        emit stateChanged();
    }
}

void ContactFormContent::refresh()
{
    QPointer<ContactFormContent> self(this);
    errorBox_->setVisible(error_.has_value());
    errorGap_->setVisible(error_.has_value());
    if (error_)
        errorBox_->setMessage(*error_);
    const bool enabled = buttonsEnabled();
    whatsAppButton_->setOnPressed(enabled ? std::function<void()>([self] {
        if (self)
            self->handleSendWhatsApp();
    }) : std::function<void()> {});
    PrimaryButtonParams submit = submitButton_->params();
    submit.onPressed = enabled ? std::function<void()>([self] {
        if (self)
            ErrorHooks::guardDetached(self->handleSubmit());
    }) : std::function<void()> {};
    submitButton_->setParams(submit);
    setSignInPrimaryBusy(submitButton_, submitting_, QStringLiteral("Submitting"));
    emit stateChanged();
}

QCoro::Task<> ContactFormContent::handleSubmit()
{
    if (submitting_)
        co_return;
    if (!isLikelyEmail(email_->text())) {
        error_ = QStringLiteral("Please enter a valid email");
        refresh();
        co_return;
    }
    QPointer<ContactFormContent> self(this);
    submitting_ = true;
    error_.reset();
    refresh();
    std::exception_ptr failure;
    try {
        co_await LeadService::instance().submitContact(email_->text(), message_->text(), name_->text(), phone_->text());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        error_ = submitFailureText(failure);
    } else {
        ContextUtils::safeShowToast(QPointer<QWidget>(this), QString::fromUtf8(kThanksText), NoticeStyle::Success);
        if (onSubmitted_) {
            onSubmitted_();
        } else if (Router* router = Router::of(this); router && router->canPop()) {
            router->pop();
        }
    }
    if (self) {
        self->submitting_ = false;
        self->refresh();
    }
}

void ContactFormContent::handleSendWhatsApp()
{
    const QUrl address = whatsAppUrl(BrandConfig::supportWhatsAppNumber(), whatsAppText(email_->text(), name_->text(), message_->text()));
    bool opened = false;
    try {
        opened = UrlLauncher::open(address);
    } catch (...) {
        opened = false;
    }
    if (!opened)
        ContextUtils::safeShowToast(QPointer<QWidget>(this), QStringLiteral("Could not open WhatsApp"), NoticeStyle::Error);
}

// ---- page -------------------------------------------------------------------------------------------

ContactUsPage::ContactUsPage(QWidget* parent)
    : QWidget(parent)
    , signedInAtBuild_(AuthState::instance().isAuthenticated())
{
    setObjectName(QStringLiteral("ContactUsPage"));
    form_ = new ContactFormContent;
    AuthLayoutParams params;
    params.title = QStringLiteral("Get in touch");
    params.subtitle = QStringLiteral("Drop your email and we'll reach out shortly. Add a line about what's on your mind if you'd like "
                                     "the first reply to actually be useful.");
    params.child = form_;
    params.showBack = true;
    layout_ = new AuthLayout(params, this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(layout_);
    QPointer<ContactUsPage> self(this);
    installSignInBackKeys(this, [self] {
        if (self)
            self->handleBackRequest();
    });
}

void ContactUsPage::handleBackRequest()
{
    Router* router = Router::of(this);
    if (!router)
        return;
    if (router->canPop()) {
        router->pop();
        return;
    }
    router->go(signedInAtBuild_ ? PostAuthNavigation::homeForBreakpoint(this) : QStringLiteral("/login"));
}
