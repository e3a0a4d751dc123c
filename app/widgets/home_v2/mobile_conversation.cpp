#include "widgets/home_v2/mobile_conversation.h"

#include "services/chat/chat_service.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/exception_text.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/home_v2/mobile_home_top_bar.h"

#include <QPointer>
#include <QVBoxLayout>

QString mobileConversationTitle(const QString& content)
{
    const qsizetype cut = content.indexOf(QLatin1Char('\n'));
    return cut < 0 ? content : content.left(cut);
}

QString mobileConversationBackRoute(const std::optional<QString>& from)
{
    return from == QStringLiteral("notifications") ? QStringLiteral("/notifications") : QStringLiteral("/content");
}

MobileConversation::MobileConversation(QString conversationId, std::optional<QString> from, std::function<void()> onInbox,
                                       QWidget* parent)
    : QWidget(parent)
    , conversationId_(std::move(conversationId))
    , from_(std::move(from))
    , service_(new ChatService(this))
{
    setObjectName(QStringLiteral("mobileConversation"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<MobileConversation> self(this);
    topBar_ = new MobileHomeTopBar({ .onBack = [self] {
                                         if (self)
                                             if (Router* router = Router::of(self))
                                                 router->go(mobileConversationBackRoute(self->from_));
                                     },
                                     .onInbox = std::move(onInbox) });
    column->addWidget(topBar_);
    ChatWidgetConfig config;
    config.conversationId = conversationId_;
    config.primary = true;
    config.hintText = kHint;
    chat_ = new ChatWidget(std::move(config));
    column->addWidget(chat_, 1);
    loadConversation();
}

MobileConversation::~MobileConversation() = default;

void MobileConversation::loadConversation()
{
    auto run = [](QPointer<MobileConversation> self, QString id) -> QCoro::Task<> {
        try {
            co_await self->service_->initializeConversation(id);
        } catch (...) {
            // The embedded view shows its own error; the bar keeps "Chat".
            qCDebug(lcDashboard).noquote() << QStringLiteral("[MobileHome] conversation title not read: ")
                    + exceptionText(std::current_exception());
            co_return;
        }
        if (!self || self->service_->messages().isEmpty())
            co_return;
        self->title_ = mobileConversationTitle(self->service_->messages().first().content);
        self->created_ = QDateTime::currentDateTime();
        self->topBar_->setTitle(self->title_, QStringLiteral("OTHERS"), self->created_);
    };
    ErrorHooks::guardDetached(run(QPointer<MobileConversation>(this), conversationId_));
}
