#include "theme/ui/elegant/friendly_error_view.h"

#include "pages/common/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/elegant_card.h"
#include "theme/ui/elegant/elegant_section_label.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"
#include "toolkit/context_utils.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

FriendlyErrorView::FriendlyErrorView(const std::exception_ptr& error, std::optional<QString> what,
                                     std::function<void()> onRetry, QWidget* parent)
    : FriendlyErrorView(translateError(error, what), std::move(onRetry), parent)
{
}

FriendlyErrorView::FriendlyErrorView(FriendlyError error, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent)
    , error_(std::move(error))
    , onRetry_(std::move(onRetry))
{
    build();
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, &FriendlyErrorView::refresh);
    refresh();
}

std::optional<QString> FriendlyErrorView::buttonText(FriendlyErrorCta cta, bool canRetry)
{
    switch (cta) {
    case FriendlyErrorCta::retry:
        return canRetry ? std::optional<QString>(QStringLiteral("Try again")) : std::nullopt;
    case FriendlyErrorCta::reconnect: return QStringLiteral("Open Connections");
    case FriendlyErrorCta::signIn: return QStringLiteral("Sign in");
    case FriendlyErrorCta::none: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> FriendlyErrorView::buttonRoute(FriendlyErrorCta cta)
{
    switch (cta) {
    case FriendlyErrorCta::reconnect: return QStringLiteral("/settings");
    case FriendlyErrorCta::signIn: return QStringLiteral("/login");
    default: return std::nullopt;
    }
}

void FriendlyErrorView::build()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ElegantSectionLabel(error_.title, false, content));
    column->addSpacing(6);
    auto* message = new ThemedLabel(error_.message, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                    &AppTheme::txtSecondary, content);
    message->setWordWrap(true);
    column->addWidget(message);

    if (const auto text = buttonText(error_.cta, static_cast<bool>(onRetry_))) {
        PrimaryButtonParams params;
        params.text = *text;
        if (error_.cta == FriendlyErrorCta::retry) {
            params.onPressed = [this] {
                if (onRetry_)
                    onRetry_();
            };
        } else {
            const QString route = buttonRoute(error_.cta).value_or(QString());
            params.onPressed = [this, route] { ContextUtils::safeNavigate(QPointer<QWidget>(this), route); };
        }
        column->addSpacing(16);
        button_ = new PrimaryButton(params, content);
        column->addWidget(button_, 0, Qt::AlignRight);
    }

    frame_ = new QWidget;
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->setSpacing(0);
    card_ = new ElegantCard({}, frame_);
    card_->setChild(content);
    frameLayout->addWidget(card_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new WidthBand(frame_, {}, this));
    outer->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

QMargins FriendlyErrorView::cardMargins() const
{
    return ResponsiveUtils::isExpanded(this) ? QMargins(0, 20, 0, 20) : QMargins(20, 20, 20, 20);
}

void FriendlyErrorView::refresh()
{
    ElegantCardParams params;
    params.padding = QMargins(16, 16, 16, 16);
    params.toneColor = AppTheme::warningClr(this);
    params.elevation = ElegantElevation::standard;
    card_->setParams(params);
    frame_->layout()->setContentsMargins(cardMargins());
}

bool FriendlyErrorView::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
    case QEvent::Resize:
        refresh();
        break;
    default:
        break;
    }
    return handled;
}
