#include "widgets/pending_action/outcome_navigation.h"

#include "platform/url_launcher.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/pending_action_status.h"

#include <QUrl>

namespace {

bool pushOutcomeRoute(QWidget* context, const QString& route)
{
    Router* router = context ? Router::of(context) : nullptr;
    if (!router) {
        qCDebug(lcUi).noquote() << QStringLiteral("[PENDING_ACTION] no router to open ") + route;
        return false;
    }
    router->push(route);
    return true;
}

} // namespace

void openOutcomeTarget(QWidget* context, const OutcomeOpenTarget& target)
{
    if (target.route) {
        pushOutcomeRoute(context, *target.route);
        return;
    }
    const QUrl url(target.url.value_or(QString()), QUrl::StrictMode);
    if (url.isValid() && !url.isEmpty())
        UrlLauncher::open(url);
}

bool openWorkingConversation(QWidget* context, const QJsonValue& approveReply, const std::optional<QString>& already)
{
    const std::optional<QString> route = workingConversationRoute(approveReply, already);
    return route && pushOutcomeRoute(context, *route);
}
