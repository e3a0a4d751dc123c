#include "theme/ui/elegant/surfaces/friendly_error_view.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/primary_button.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "toolkit/widgets/context_utils.h"

#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The kit's section heading: the serif face at 13.5, weight 500.
TextStyle friendlyErrorTitleStyle(const QWidget*)
{
    TextStyle style;
    style.family = AppFonts::serifFamily();
    style.size = 13.5;
    style.weight = 500;
    return style;
}

} // namespace

FriendlyErrorView::FriendlyErrorView(std::exception_ptr error, std::optional<QString> whatFailed,
                                     std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FriendlyErrorView"));
    outer_ = new QVBoxLayout(this);
    outer_->setSpacing(0);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] {
        if (!card_)
            return;
        ElegantCardParams params = card_->params();
        params.toneColor = AppTheme::warningClr(this);
        card_->setParams(params);
    });
    setError(std::move(error), std::move(whatFailed), std::move(onRetry));
}

void FriendlyErrorView::setError(std::exception_ptr error, std::optional<QString> whatFailed,
                                 std::function<void()> onRetry)
{
    error_ = std::move(error);
    whatFailed_ = std::move(whatFailed);
    onRetry_ = std::move(onRetry);
    rebuild();
}

void FriendlyErrorView::rebuild()
{
    friendly_ = translateError(error_, whatFailed_);

    while (QLayoutItem* item = outer_->takeAt(0)) {
        delete item->widget();
        delete item;
    }

    ElegantCardParams cardParams;
    cardParams.padding = QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
    cardParams.toneColor = AppTheme::warningClr(this);
    cardParams.elevation = ElegantElevation::standard;
    cardParams.radius = OrloRadius::kSm;
    card_ = new ElegantCard(cardParams, this);
    card_->setObjectName(QStringLiteral("FriendlyErrorCard"));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new ThemedLabel(friendly_.title, friendlyErrorTitleStyle, AppTheme::txtPrimary, content);
    title->setObjectName(QStringLiteral("FriendlyErrorTitle"));
    title->setWordWrap(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(title);
    constexpr int kTitleMessageGap = 6;
    column->addSpacing(kTitleMessageGap);
    auto* message = new ThemedLabel(friendly_.message, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                    AppTheme::txtSecondary, content);
    message->setObjectName(QStringLiteral("FriendlyErrorMessage"));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(message);

    const bool offersButton = friendly_.cta == FriendlyErrorCta::reconnect || friendly_.cta == FriendlyErrorCta::signIn
        || (friendly_.cta == FriendlyErrorCta::retry && onRetry_);
    button_ = nullptr;
    if (offersButton) {
        PrimaryButtonParams params;
        params.text = label(friendly_.cta);
        params.borderRadius = OrloRadius::kMd;
        params.height = 44;
        params.onPressed = [this] { runAction(); };
        button_ = new PrimaryButton(params, content);
        button_->setObjectName(QStringLiteral("FriendlyErrorAction"));
        column->addSpacing(OrloSpacing::kLg);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        row->addWidget(button_);
        column->addLayout(row);
    }
    card_->setChild(content);

    outer_->addWidget(card_);
    outer_->addStretch(1);
    updateMargins();
}

void FriendlyErrorView::runAction()
{
    switch (friendly_.cta) {
    case FriendlyErrorCta::retry:
        if (onRetry_)
            onRetry_();
        break;
    case FriendlyErrorCta::reconnect:
    case FriendlyErrorCta::signIn: {
        // Only while the view is still on screen: a press that arrives after its page was left goes nowhere.
        if (!isVisible())
            return;
        const QString location
            = friendly_.cta == FriendlyErrorCta::reconnect ? QStringLiteral("/settings") : QStringLiteral("/login");
        QCoro::connect(ContextUtils::safeNavigate(QPointer<QWidget>(this), location), this, [] { });
        break;
    }
    case FriendlyErrorCta::none:
        break;
    }
}

void FriendlyErrorView::updateMargins()
{
    if (ResponsiveUtils::isExpanded(this)) {
        // Centred in the content band, as wide as the band.
        const int side = ContentBandScope::isInside(this)
            ? 0
            : std::max(0, int((width() - WidthBand::contentWidth(width())) / 2));
        outer_->setContentsMargins(side, kOuterMargin, side, kOuterMargin);
    } else {
        outer_->setContentsMargins(kOuterMargin, kOuterMargin, kOuterMargin, kOuterMargin);
    }
}

void FriendlyErrorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMargins();
}

bool FriendlyErrorView::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        updateMargins();
    return QWidget::event(event);
}
