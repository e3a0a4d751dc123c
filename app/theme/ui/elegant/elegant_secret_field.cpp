#include "theme/ui/elegant/elegant_secret_field.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kSecretEyeGlyph = 0xE0BA;
constexpr char16_t kSecretEyeOffGlyph = 0xE0BB;

// The reveal button: a glyph of 20 on a round 34 backdrop in a round 44 touch area.
class SecretRevealButton : public QWidget {
public:
    explicit SecretRevealButton(std::function<void()> onPressed, QWidget* parent = nullptr)
        : QWidget(parent)
        , onPressed_(std::move(onPressed))
    {
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
    }

    void setRevealed(bool revealed)
    {
        glyph_ = revealed ? kSecretEyeOffGlyph : kSecretEyeGlyph;
        const QString tip = revealed ? QStringLiteral("Hide") : QStringLiteral("Show");
        setToolTip(tip);
        setAccessibleName(tip);
        update();
    }
    QChar glyph() const { return QChar(glyph_); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect());
        if (hovered_ || pressed_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::subtleOverlay(this, pressed_ ? 0.08 : 0.05));
            painter.drawEllipse(area);
        }
        const QRectF backdrop(area.center() - QPointF(17, 17), QSizeF(34, 34));
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bgSecondary(this));
        painter.drawEllipse(backdrop);
        AppIcons::paintGlyph(painter, backdrop, QChar(glyph_), 20, AppTheme::txtSecondary(this));
    }
    void enterEvent(QEnterEvent*) override { hovered_ = true; update(); }
    void leaveEvent(QEvent*) override { hovered_ = pressed_ = false; update(); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            pressed_ = true;
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool fire = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed_ = false;
        update();
        if (fire && onPressed_)
            onPressed_();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onPressed_) {
            onPressed_();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> onPressed_;
    char16_t glyph_ = kSecretEyeGlyph;
    bool hovered_ = false;
    bool pressed_ = false;
};

} // namespace

ElegantSecretField::ElegantSecretField(ElegantSecretFieldParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new SecretRevealButton([this] {
        revealed_ = !revealed_;
        rebuild();
    });
    reveal_ = button;
    field_ = new ElegantTextField(fieldParams(params_, revealed_), this);
    layout->addWidget(field_);
    rebuild();
}

void ElegantSecretField::setParams(ElegantSecretFieldParams params)
{
    params_ = std::move(params);
    rebuild();
}

ElegantTextFieldParams ElegantSecretField::fieldParams(const ElegantSecretFieldParams& params, bool revealed)
{
    ElegantTextFieldParams p;
    p.controller = params.controller;
    p.label = params.label;
    p.hint = params.hint;
    p.helperText = params.helperText;
    p.autofillHints = params.autofillHints;
    p.onChanged = params.onChanged;
    p.maxLines = 1;
    p.obscureText = !revealed;
    p.autocorrect = false;
    p.enableSuggestions = false;
    p.textCapitalization = ElegantCapitalization::none;
    p.enabled = true;
    p.readOnly = false;
    p.autofocus = false;
    return p;
}

void ElegantSecretField::rebuild()
{
    if (auto* button = static_cast<SecretRevealButton*>(reveal_.data()))
        button->setRevealed(revealed_);
    ElegantTextFieldParams p = fieldParams(params_, revealed_);
    p.suffix = reveal_;
    field_->setParams(std::move(p));
}
