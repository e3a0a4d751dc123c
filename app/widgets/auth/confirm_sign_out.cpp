#include "widgets/auth/confirm_sign_out.h"

#include "theme/ui/elegant/fields/elegant_checkbox.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "services/auth/auth_service.h"
#include "services/biometric_lock_service.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The tappable row: rounded 8 px, a light wash while hovered. The checkbox inside it is the keyboard's
// stop, so the row itself takes no focus.
class KeepQuickSignInRow : public PressableWidget {
public:
    explicit KeepQuickSignInRow(std::function<void()> onTap, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
    {
        setObjectName(QStringLiteral("KeepQuickSignInRow"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!isHovered())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::hoverSurface(this));
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kMd, OrloRadius::kMd);
    }

private:
    std::function<void()> onTap_;
};

bool confirmViewGone(const QPointer<QWidget>& view)
{
    return view.isNull();
}

} // namespace

KeepQuickSignInBody::KeepQuickSignInBody(const QString& body, const QString& label, std::shared_ptr<bool> keep,
                                         QWidget* parent)
    : QWidget(parent)
    , keep_(std::move(keep))
{
    setObjectName(QStringLiteral("KeepQuickSignInBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* text = new ThemedLabel(body, [](const QWidget*) { return AppTheme::bodyMedium(); }, AppTheme::txtSecondary, this);
    text->setObjectName(QStringLiteral("ElegantConfirmBody"));
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(OrloSpacing::kLg);

    row_ = new KeepQuickSignInRow([this] { setKeep(!*keep_); }, this);
    auto* line = new QHBoxLayout(row_);
    line->setContentsMargins(0, OrloSpacing::kXs, OrloSpacing::kXs, OrloSpacing::kXs);
    line->setSpacing(OrloSpacing::kSm);
    // The kit's compact checkbox; the row around it flips the choice too.
    checkBox_ = new ElegantCheckbox(keepCheckParams(*keep_), row_);
    checkBox_->setObjectName(QStringLiteral("KeepQuickSignInCheck"));
    line->addWidget(checkBox_);
    auto* caption = new ThemedLabel(QStringLiteral("Keep quick sign-in with ") + label + QStringLiteral(" on this device"),
                                    [](const QWidget*) { return AppTheme::bodyMedium(); }, AppTheme::txtPrimary, row_);
    caption->setObjectName(QStringLiteral("KeepQuickSignInText"));
    caption->setWordWrap(true);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(caption, 1);
    column->addWidget(row_);
}

ElegantCheckboxParams KeepQuickSignInBody::keepCheckParams(bool value)
{
    ElegantCheckboxParams params;
    params.value = value;
    params.onChanged = [this](bool checked) { setKeep(checked); };
    params.semanticLabel = QStringLiteral("Keep quick sign-in");
    return params;
}

void KeepQuickSignInBody::setKeep(bool value)
{
    *keep_ = value;
    if (checkBox_->params().value != value)
        checkBox_->setParams(keepCheckParams(value));
    row_->update();
}

QCoro::Task<SignOutOutcome> confirmSignOut(AuthService& auth, QString body, QWidget* context, QString reason,
                                           QString title, std::function<void()> onBeforeSignOut,
                                           std::shared_ptr<BiometricLockService> biometrics)
{
    const QPointer<QWidget> view(context);
    if (!biometrics)
        biometrics = std::make_shared<BiometricLockService>();
    const bool available = co_await biometrics->isAvailable();
    if (confirmViewGone(view))
        co_return SignOutOutcome::cancelled;

    if (available) {
        const QString label = BiometricLockService::primaryBiometricLabel();
        auto keep = std::make_shared<bool>(true);
        ElegantConfirmOptions options;
        options.bodyWidget = new KeepQuickSignInBody(body, label, keep);
        const std::optional<bool> answer = co_await showElegantConfirm(QStringLiteral("Sign out"), view, title, options);
        if (!answer.value_or(false))
            co_return SignOutOutcome::cancelled;
        if (onBeforeSignOut)
            onBeforeSignOut();
        if (*keep) {
            co_await auth.signOutKeepingQuickSignIn(reason);
            co_return SignOutOutcome::signedOutKeepingQuickSignIn;
        }
    } else {
        ElegantConfirmOptions options;
        options.body = body;
        const std::optional<bool> answer = co_await showElegantConfirm(QStringLiteral("Sign out"), view, title, options);
        if (!answer.value_or(false) || confirmViewGone(view))
            co_return SignOutOutcome::cancelled;
        if (onBeforeSignOut)
            onBeforeSignOut();
    }
    co_await auth.signOut(reason);
    co_return SignOutOutcome::signedOutFully;
}
