#include "widgets/pending_action/edit_in_chat.h"

#include "services/http/api_http_client.h"
#include "state/floating_composer_session.h"
#include "theme/toast.h"
#include "toolkit/app_scope.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/url_helpers.h"

#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

namespace {

constexpr int kEditInChatDraftLimit = 200;

QSet<QString>& editInChatPressed()
{
    static QSet<QString> pressed;
    return pressed;
}

// Takes the id out of the in-flight set on every way out.
struct EditInChatRelease {
    QString id;
    ~EditInChatRelease() { editInChatPressed().remove(id); }
};

QString editInChatText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble() || value.isBool())
        return value.toVariant().toString();
    return {};
}

void editInChatSeedComposer(QWidget* context, const QString& title, const QString& draftText)
{
    AppScope* scope = AppScope::of(context);
    FloatingComposerSession* session = scope ? scope->model<FloatingComposerSession>() : nullptr;
    if (!session) {
        qCDebug(lcHitl) << "edit in chat: no floating composer to seed";
        return;
    }
    session->focus(EditInChat::composerSeed(title, draftText));
}

} // namespace

bool EditInChat::isInFlight(const QString& pendingActionId)
{
    return editInChatPressed().contains(pendingActionId);
}

QString EditInChat::composerSeed(const QString& title, const QString& draftText)
{
    const QString trimmedTitle = title.trimmed();
    const QString name = trimmedTitle.isEmpty() ? QStringLiteral("this draft") : trimmedTitle;
    QString draft = draftText.trimmed();
    if (draft.size() > kEditInChatDraftLimit)
        draft = draft.left(kEditInChatDraftLimit) + QStringLiteral("…");
    const QString head = QStringLiteral("About the draft \"") + name + QStringLiteral("\": ");
    if (draft.isEmpty())
        return head + QStringLiteral("here's what I'd change — ");
    return head + QLatin1Char('"') + draft + QStringLiteral("\" — here's what I'd change — ");
}

QCoro::Task<> openEditInChat(QWidget* context, QString pendingActionId, QString draftText, QString title)
{
    if (editInChatPressed().contains(pendingActionId))
        co_return;
    editInChatPressed().insert(pendingActionId);
    const EditInChatRelease release { pendingActionId };
    QPointer<QWidget> view(context);

    HttpResponse answer;
    bool answered = false;
    try {
        HttpRequestOptions options;
        // Every outcome is told here: a refusal in its own toast, a missing thread as the composer seed.
        options.extras.suppressErrorToast = true;
        const QString path = QStringLiteral("/pending-actions/") + url::pathSegment(pendingActionId) + QStringLiteral("/thread");
        answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), HttpBody {}, std::move(options));
        answered = true;
    } catch (const std::exception& error) {
        qCWarning(lcHitl) << "edit in chat failed:" << error.what();
    }
    if (!view)
        co_return;

    if (answered && answer.isSuccess()) {
        const QJsonObject data = answer.object().value(QLatin1String("data")).toObject();
        const QString conversationId = editInChatText(data.value(QLatin1String("conversationId")));
        const QString command = data.value(QLatin1String("startTurn")) == QJsonValue(true) ? editInChatText(data.value(QLatin1String("command"))) : QString();
        if (!conversationId.isEmpty()) {
            QString route = QStringLiteral("/conversation/") + url::pathSegment(conversationId);
            if (!command.isEmpty())
                route += QStringLiteral("?query=") + url::queryComponent(command);
            if (Router* router = Router::of(view))
                router->push(route);
            else
                qCDebug(lcHitl) << "edit in chat: no router to open the conversation";
            co_return;
        }
    } else if (answered && answer.hasStatus() && answer.status != 404 && answer.status != 501) {
        static const QRegularExpression codeWord(QStringLiteral("^[a-z_]+$"));
        const QString message = editInChatText(answer.object().value(QLatin1String("message")));
        qCInfo(lcHitl) << "edit in chat refused:" << answer.status;
        showError(view, QStringLiteral("Couldn't open the conversation"),
                  message.isEmpty() || codeWord.match(message).hasMatch() ? QStringLiteral("Please try again.") : message);
        co_return;
    }
    editInChatSeedComposer(view, title, draftText);
}
