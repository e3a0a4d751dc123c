// Tells the screen context about the one entity a detail page shows (a task, a contact, a mail thread),
// so that a question asked from the page is about that entity. The page owns one and gives it its module
// id, how to read the entity it shows (none while it has not loaded) and, when the default does not fit,
// its title:
//
//     context_ = SingleEntityScreenContext::attach<Task>(this, "tasks.detail",
//         [this] { return task_; }, [](const Task& t) { return taskEnvelope(t); });
//
// After the page's first frame the builder is registered under the matched location of the page's route;
// it is not registered again later (it reads the page's entity on every call, so a snapshot taken after a
// load describes the loaded entity). When the page goes away the builder is released if it is still the
// one held.
//
// The snapshot: source = module id, one module (module id, title, itemCount 1, no summary, the envelope
// as given), targetEntityId = the envelope's "id" as text (none without one or when it is null), no
// intent and no page. The default title is "This " and the module id up to its first ".", less one
// trailing "s" ("contact_lists.detail" gives "This contact_list").
//
// `EmailThreadContext` builds the "messages" list of a mail thread's envelope.
#pragma once

#include "state/active_screen_context.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class Clock;
class QWidget;

class SingleEntityScreenContext : public QObject {
    Q_OBJECT
public:
    // The envelope of the entity on screen, none while there is none.
    using Envelope = std::function<std::optional<QJsonObject>()>;
    using Title = std::function<QString()>;

    // `page` is the page widget; the context becomes its child. `title` (when given) replaces the default.
    SingleEntityScreenContext(QWidget* page, QString moduleId, Envelope envelope, Title title = {});
    ~SingleEntityScreenContext() override;

    // The same for an entity type with its serialisation.
    template <typename Entity>
    static SingleEntityScreenContext* attach(QWidget* page, QString moduleId,
        std::function<std::optional<Entity>()> contextEntity, std::function<QJsonObject(const Entity&)> serialize,
        Title title = {})
    {
        return new SingleEntityScreenContext(page, std::move(moduleId),
            [contextEntity = std::move(contextEntity), serialize = std::move(serialize)]() -> std::optional<QJsonObject> {
                std::optional<Entity> entity = contextEntity();
                if (!entity)
                    return std::nullopt;
                return serialize(*entity);
            },
            std::move(title));
    }

    const QString& moduleId() const { return moduleId_; }
    QString contextTitle() const;
    // The snapshot of the entity as it is now; none while the page has no entity.
    std::optional<ScreenSnapshot> buildSnapshot() const;
    // The builder as registered (its owner is this object).
    ScreenSnapshotBuilder builder() const;

    ActiveScreenContext* context() const { return context_; }
    std::optional<QString> registeredRoute() const { return registeredRoute_; }

    // The clock capture times are read from; null restores the system clock.
    void setClock(Clock* clock);

    static QString defaultTitle(const QString& moduleId);
    // The envelope's "id" as text: strings as they are, numbers in JSON's layout ("42", "4.5").
    static std::optional<QString> targetEntityIdOf(const QJsonObject& envelope);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void registerBuilder();

    QPointer<QWidget> page_;
    QString moduleId_;
    Envelope envelope_;
    Title title_;
    Clock* clock_;
    QPointer<ActiveScreenContext> context_;
    std::optional<QString> registeredRoute_;
    bool firstFrameSeen_ = false;
};

namespace EmailThreadContext {

inline constexpr int kMessageLimit = 5;
inline constexpr int kTextLimit = 600; // UTF-16 code units

struct Message {
    bool sentByUser = false;
    QString senderName;
    QString senderAddress;
    QDateTime at;
    QString text;
};

// The last five messages in thread order, each {"from", "at", "text"}: "from" is "you" for the user's own,
// else the sender's name when not blank, else the address; "at" is ISO-8601 in UTC.
QJsonArray messages(const QList<Message>& thread);
// Longer than 600 code units: the first 600 and "…".
QString cutText(const QString& text);

} // namespace EmailThreadContext
