#include "pages/landing/unified_home_page.h"

#include "pages/landing/leader/mobile_home_page.h"
#include "services/auth/auth_service.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/app_scope.h"
#include "toolkit/router.h"
#include "view_models/shell/scope_context_view_model.h"
#include "view_models/shell/team_context_view_model.h"
#include "widgets/home/home_context_bridge.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The session's home context: ownership, memberships, the current team and its permissions.
HomeContextData unifiedHomeContext(const QWidget* context)
{
    HomeContextData data;
    if (const auto& session = AuthService::instance().cachedSessionContext()) {
        data.hasOwnWorkspace = session->hasOwnWorkspace;
        data.hasTeamMemberships = session->teamMemberships && !session->teamMemberships->isEmpty();
    }
    if (AppScope* scope = AppScope::of(context))
        if (auto* teams = scope->model<TeamContextViewModel>()) {
            data.currentTeam = teams->permissionView();
            if (data.currentTeam)
                data.permissions = data.currentTeam->permissions;
        }
    return data;
}

} // namespace

UnifiedHomePage::UnifiedHomePage(std::optional<QString> conversationId, std::optional<QString> from, QWidget* parent)
    : QWidget(parent)
    , conversationId_(std::move(conversationId))
    , from_(std::move(from))
{
    setObjectName(QStringLiteral("UnifiedHomePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

MobileHomePage* UnifiedHomePage::mobileHome() const { return static_cast<MobileHomePage*>(mobile_.data()); }

void UnifiedHomePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    sync();
}

void UnifiedHomePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    sync();
}

void UnifiedHomePage::sync()
{
    const bool wide = ResponsiveUtils::isWindowExpanded(this);
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (!wide && !bridge_) {
        if (wide_)
            wide_->deleteLater();
        wide_ = nullptr;
        bridge_ = new HomeContextBridge(unifiedHomeContext(this), this);
        const auto& session = AuthService::instance().cachedSessionContext();
        const bool hasTeams = session && session->teamMemberships && !session->teamMemberships->isEmpty();
        mobile_ = new MobileHomePage({ conversationId_, from_, hasTeams });
        bridge_->setChild(mobile_);
        column->addWidget(bridge_);
        if (AppScope* scope = AppScope::of(this))
            if (auto* teams = scope->model<TeamContextViewModel>())
                connect(teams, &ChangeNotifier::changed, bridge_, [this] {
                    if (bridge_)
                        bridge_->setData(unifiedHomeContext(this));
                });
    } else if (wide && !wide_) {
        if (bridge_)
            bridge_->deleteLater();
        bridge_ = nullptr;
        mobile_ = nullptr;
        auto* note = new QWidget(this);
        note->setObjectName(QStringLiteral("unifiedHomeWideNote"));
        auto* inner = new QVBoxLayout(note);
        inner->addStretch(1);
        auto* text = new QLabel(QStringLiteral("The wide home is on its way. Your cards are on the dashboard."));
        text->setAlignment(Qt::AlignCenter);
        text->setFont(AppTheme::plainText(16, 400).font());
        inner->addWidget(text);
        auto* link = new TextActionButton({ .onPressed = [this] {
            if (Router* router = Router::of(this))
                router->go(QStringLiteral("/dashboard"));
        } });
        link->setAccessibleName(QStringLiteral("Open the dashboard"));
        auto* linkText = new QLabel(QStringLiteral("Open the dashboard"));
        linkText->setFont(AppTheme::plainText(15, 500).font());
        link->setChild(linkText);
        inner->addWidget(link, 0, Qt::AlignHCenter);
        inner->addStretch(1);
        wide_ = note;
        column->addWidget(note);
    }
}
