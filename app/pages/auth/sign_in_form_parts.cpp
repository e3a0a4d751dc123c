#include "pages/auth/sign_in_form_parts.h"

#include "pages/common/themed_label.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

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
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    auto* icon = new SignInGlyph(AppIcons::kAlert, 18, [](const QWidget*) { return QColor::fromRgba(kIcon); }, this);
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
    painter.setPen(QPen(QColor::fromRgba(kBorder), 1));
    painter.setBrush(QColor::fromRgba(kFill));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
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
    return params;
}
