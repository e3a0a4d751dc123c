#include "pages/auth/sign_in_form_parts.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/color_math.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"

#include <QKeySequence>
#include <QResizeEvent>
#include <QShortcut>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kSignInCheckGlyph = 0xE07C;   // check-circle
constexpr char16_t kSignInEyeGlyph = 0xE0BA;
constexpr char16_t kSignInEyeOffGlyph = 0xE0BB;
constexpr char16_t kSignInLockGlyph = 0xE10B;

// A glyph of the icon font in a fixed box, coloured by a token.
class SignInGlyph : public QWidget {
public:
    SignInGlyph(char16_t glyph, int size, std::function<QColor(const QWidget*)> color, QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(glyph)
        , size_(size)
        , color_(std::move(color))
    {
        setFixedSize(size + 4, size + 4);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(glyph_), size_, color_(this));
    }

private:
    char16_t glyph_;
    int size_;
    std::function<QColor(const QWidget*)> color_;
};

} // namespace

SignInErrorBox::SignInErrorBox(const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SignInErrorBox"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    constexpr int kIconGap = 10;
    row->setSpacing(kIconGap);
    auto* icon = new SignInGlyph(AppIcons::kAlert, 18, [](const QWidget*) { return AppTheme::danger(); }, this);
    row->addWidget(icon, 0, Qt::AlignTop);
    text_ = new ThemedLabel(message, [](const QWidget*) { return AppTheme::bodyMedium().withSize(14).withWeight(500); },
        AppTheme::errorTextClr, this);
    text_->setObjectName(QStringLiteral("SignInErrorText"));
    text_->setWordWrap(true);
    row->addWidget(text_, 1);
}

void SignInErrorBox::setMessage(const QString& message)
{
    text_->setText(message);
}

QString SignInErrorBox::message() const
{
    return text_->text();
}

void SignInErrorBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::color(this, OrloColor::signInErrorBorder), 1));
    painter.setBrush(AppTheme::color(this, OrloColor::signInErrorFill));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kMd, OrloRadius::kMd);
}

void signInFieldLook(ElegantTextFieldLook& look, bool focused, bool hasError, const QWidget* context)
{
    look.textStyle = AppTheme::bodyMedium().withSize(16).withColor(look.textStyle.color.value_or(AppTheme::txtPrimary(context)));
    look.padding = QMargins(16, 14, 16, 14);
    if (hasError) {
        look.borderColor = AppTheme::danger();
        look.borderWidth = 1.0;
    } else if (focused) {
        look.borderColor = AppTheme::focusBorder(context);
        look.borderWidth = 1.25;
    } else {
        look.borderColor = ColorMath::withAlpha(AppTheme::bdrNeutral(context), AppTheme::bdrNeutral(context).alphaF() * 0.5);
        look.borderWidth = 1.0;
    }
    QColor label = AppTheme::txtSecondary(context);
    label.setAlphaF(label.alphaF() * 0.7);
    look.labelSize = 15;
    look.labelColor = label;
    look.floatedLabelColor = label;
}

ElegantTextFieldParams signInFieldParams(TextEditingController* controller, const QString& label, char16_t icon,
                                         QWidget* context, bool secret)
{
    Q_UNUSED(context);
    ElegantTextFieldParams params;
    params.controller = controller;
    params.label = label;
    params.prefixIcon = new SignInGlyph(icon, 20, [](const QWidget* c) {
        QColor color = AppTheme::txtSecondary(c);
        color.setAlphaF(color.alphaF() * 0.5);
        return color;
    });
    params.maxLines = 1;
    params.obscureText = secret;
    params.autocorrect = !secret;
    params.enableSuggestions = !secret;
    params.restyle = signInFieldLook;
    return params;
}

// ---- success box ----------------------------------------------------------------------------------

SignInSuccessBox::SignInSuccessBox(const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SignInSuccessBox"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    constexpr int kIconGap = 10;
    row->setSpacing(kIconGap);
    auto* icon = new SignInGlyph(kSignInCheckGlyph, 18, [](const QWidget* c) { return AppTheme::healthUp(c); }, this);
    row->addWidget(icon, 0, Qt::AlignTop);
    text_ = new ThemedLabel(message, [](const QWidget*) { return AppTheme::bodyMedium().withSize(14).withWeight(500); },
        AppTheme::txtPrimary, this);
    text_->setObjectName(QStringLiteral("SignInSuccessText"));
    text_->setWordWrap(true);
    row->addWidget(text_, 1);
}

void SignInSuccessBox::setMessage(const QString& message)
{
    text_->setText(message);
}

QString SignInSuccessBox::message() const
{
    return text_->text();
}

void SignInSuccessBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::bdrHairline(this), 1));
    painter.setBrush(AppTheme::surfaceSec(this));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kMd, OrloRadius::kMd);
}

// ---- small controls -------------------------------------------------------------------------------

TextActionButton* signInBackToLoginButton(std::function<void()> onPressed, QWidget* parent)
{
    TextActionButtonParams params;
    params.onPressed = std::move(onPressed);
    auto* button = new TextActionButton(params, parent);
    button->setObjectName(QStringLiteral("BackToLogin"));
    button->setChild(new ThemedLabel(QStringLiteral("Back to Login"),
        [](const QWidget*) { return AppTheme::bodyMedium().withSize(15).withWeight(500); }, [](const QWidget*) {
            QColor color = AppTheme::accent();
            color.setAlphaF(0.85);
            return color;
        }));
    return button;
}

SignInSecretField::SignInSecretField(TextEditingController* controller, const QString& label, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ElegantIconButtonParams eye;
    eye.icon = kSignInEyeGlyph;
    eye.tooltip = QStringLiteral("Show");
    eye.onPressed = [this] { setHidden(!hidden_); };
    eye.size = 18;
    eye.filled = false;
    eye.compact = true;
    toggle_ = new ElegantIconButton(eye);
    toggle_->setObjectName(QStringLiteral("ObscureToggle"));
    ElegantTextFieldParams params = signInFieldParams(controller, label, kSignInLockGlyph, this, true);
    params.suffix = toggle_;
    field_ = new ElegantTextField(params, this);
    column->addWidget(field_);
}

void SignInSecretField::setHidden(bool hidden)
{
    hidden_ = hidden;
    ElegantTextFieldParams params = field_->params();
    params.obscureText = hidden;
    params.suffix = toggle_;
    field_->setParams(params);
    ElegantIconButtonParams eye = toggle_->params();
    eye.icon = hidden ? kSignInEyeGlyph : kSignInEyeOffGlyph;
    eye.tooltip = hidden ? QStringLiteral("Show") : QStringLiteral("Hide");
    toggle_->setParams(eye);
}

void SignInSecretField::setFieldEnabled(bool enabled)
{
    ElegantTextFieldParams params = field_->params();
    if (params.enabled == enabled)
        return;
    params.enabled = enabled;
    params.suffix = toggle_;
    field_->setParams(params);
}

SignInWideButton::SignInWideButton(CleanButtonParams params, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(params.height.value_or(48));
    button_ = new CleanButton(std::move(params), this);
}

void SignInWideButton::setParams(CleanButtonParams params)
{
    params.width = width();
    button_->setParams(std::move(params));
}

void SignInWideButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CleanButtonParams params = button_->params();
    params.width = width();
    button_->setParams(std::move(params));
}

void setSignInPrimaryBusy(PrimaryButton* button, bool busy, const QString& accessibleName)
{
    if (busy && !button->child()) {
        CircularLoaderParams spinner;
        spinner.size = 20;
        spinner.color = AppTheme::color(button, OrloColor::inkOnAccent);
        auto* loader = new CircularLoader(spinner);
        loader->setObjectName(QStringLiteral("BusySpinner"));
        loader->setAccessibleName(accessibleName);
        button->setChild(loader);
    } else if (!busy && button->child()) {
        button->setChild(nullptr);
    }
}

void installSignInBackKeys(QWidget* page, std::function<void()> onBack)
{
    for (const QKeySequence& keys : {QKeySequence(QKeySequence::Back), QKeySequence(Qt::Key_Back)}) {
        if (keys.isEmpty())
            continue;
        auto* shortcut = new QShortcut(keys, page);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, page, onBack);
    }
}

QWidget* signInCentered(QWidget* child)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(child);
    layout->addStretch(1);
    return row;
}

QCoro::Task<std::optional<AuthOutcome>> settledAuthOutcome(QCoro::Task<AuthOutcome> call)
{
    std::optional<AuthOutcome> outcome;
    try {
        outcome = co_await std::move(call);
    } catch (...) {
        outcome.reset();
    }
    co_return outcome;
}
