#include "widgets/mixins/single_entity_screen_context.h"

#include "toolkit/clock.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/route_page.h"
#include "utils/json_writer.h"

#include <QEvent>
#include <QJsonDocument>
#include <QWidget>

SingleEntityScreenContext::SingleEntityScreenContext(QWidget* page, QString moduleId, Envelope envelope, Title title)
    : QObject(page)
    , page_(page)
    , moduleId_(std::move(moduleId))
    , envelope_(std::move(envelope))
    , title_(std::move(title))
    , clock_(&Clock::system())
{
    if (!page)
        return;
    page->installEventFilter(this);
    if (page->isVisible()) {
        firstFrameSeen_ = true;
        FrameScheduler::afterFrame(this, [this] { registerBuilder(); });
    }
}

SingleEntityScreenContext::~SingleEntityScreenContext()
{
    if (context_)
        context_->releaseBuilder(builder());
}

void SingleEntityScreenContext::setClock(Clock* clock)
{
    clock_ = clock ? clock : &Clock::system();
}

bool SingleEntityScreenContext::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == page_ && event->type() == QEvent::Show && !firstFrameSeen_) {
        firstFrameSeen_ = true;
        FrameScheduler::afterFrame(this, [this] { registerBuilder(); });
    }
    return QObject::eventFilter(watched, event);
}

void SingleEntityScreenContext::registerBuilder()
{
    if (!page_)
        return;
    context_ = ActiveScreenContext::of(page_);
    if (const auto routePage = RoutePage::of(page_))
        registeredRoute_ = routePage->matchedLocation;
    if (context_)
        context_->setBuilder(builder(), registeredRoute_);
    else
        qCDebug(lcUi).noquote() << QStringLiteral("[SingleEntityScreenContext] no screen context above ") + moduleId_;
}

ScreenSnapshotBuilder SingleEntityScreenContext::builder() const
{
    const QPointer<const SingleEntityScreenContext> self(this);
    return { this, [self](std::optional<ScreenIntent>, std::optional<QString>) -> std::optional<ScreenSnapshot> {
                return self ? self->buildSnapshot() : std::nullopt;
            } };
}

QString SingleEntityScreenContext::contextTitle() const
{
    return title_ ? title_() : defaultTitle(moduleId_);
}

std::optional<ScreenSnapshot> SingleEntityScreenContext::buildSnapshot() const
{
    const std::optional<QJsonObject> envelope = envelope_ ? envelope_() : std::nullopt;
    if (!envelope)
        return std::nullopt;
    ScreenSnapshotModule module;
    module.moduleId = moduleId_;
    module.title = contextTitle();
    module.itemCount = 1;
    module.envelope = *envelope;

    ScreenSnapshot snapshot;
    snapshot.source = moduleId_;
    snapshot.capturedAt = ScreenSnapshot::capturedNow(*clock_);
    snapshot.modules = { module };
    snapshot.targetEntityId = targetEntityIdOf(*envelope);
    return snapshot;
}

QString SingleEntityScreenContext::defaultTitle(const QString& moduleId)
{
    QString kind = moduleId.section(QLatin1Char('.'), 0, 0);
    if (kind.endsWith(QLatin1Char('s')))
        kind.chop(1);
    return QStringLiteral("This ") + kind;
}

std::optional<QString> SingleEntityScreenContext::targetEntityIdOf(const QJsonObject& envelope)
{
    const QJsonValue id = envelope.value(QStringLiteral("id"));
    switch (id.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return std::nullopt;
    case QJsonValue::String:
        return id.toString();
    case QJsonValue::Bool:
        return id.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::fromUtf8(json::formatNumber(id.toDouble()));
    default:
        return QString::fromUtf8(json::serialize(id));
    }
}

namespace EmailThreadContext {

QString cutText(const QString& text)
{
    if (text.size() <= kTextLimit)
        return text;
    return text.left(kTextLimit) + QChar(0x2026);
}

QJsonArray messages(const QList<Message>& thread)
{
    QJsonArray list;
    const qsizetype first = qMax<qsizetype>(0, thread.size() - kMessageLimit);
    for (qsizetype i = first; i < thread.size(); ++i) {
        const Message& m = thread.at(i);
        QString from;
        if (m.sentByUser)
            from = QStringLiteral("you");
        else if (!m.senderName.trimmed().isEmpty())
            from = m.senderName;
        else
            from = m.senderAddress;
        list.append(QJsonObject {
            { QStringLiteral("from"), from },
            { QStringLiteral("at"), m.at.toUTC().toString(Qt::ISODateWithMs) },
            { QStringLiteral("text"), cutText(m.text) },
        });
    }
    return list;
}

} // namespace EmailThreadContext
