#include "services/shell/widget_failure_bus.h"

#include "models/json_text_form.h"
#include "toolkit/log_categories.h"

#include <QDebug>
#include <QJsonValue>
#include <QTimer>

const QString WidgetFailure::kDefaultMessage = QStringLiteral("This card could not load. Our engineers have been notified.");

namespace {

// A text or null field: nullopt in `out` for missing or null; false for any other kind.
bool widgetFailureOptText(const QJsonObject& object, const QString& key, std::optional<QString>& out, QString* error)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    if (!value.isString()) {
        if (error)
            *error = QStringLiteral("widgetFailure.%1: expected string").arg(key);
        return false;
    }
    out = value.toString();
    return true;
}

} // namespace

std::optional<WidgetFailure> WidgetFailure::fromJson(const QJsonObject& object, QString* error)
{
    WidgetFailure failure;
    failure.module = jsonTextForm(object.value(QStringLiteral("module"))).value_or(QString());
    if (!widgetFailureOptText(object, QStringLiteral("shapeId"), failure.shapeId, error)
        || !widgetFailureOptText(object, QStringLiteral("title"), failure.title, error))
        return std::nullopt;
    QJsonValue candidate = object.value(QStringLiteral("error"));
    if (candidate.isUndefined() || candidate.isNull())
        candidate = object.value(QStringLiteral("message"));
    const QString text = jsonTextForm(candidate).value_or(QString());
    failure.message = text.trimmed().isEmpty() ? kDefaultMessage : text;
    return failure;
}

QString WidgetFailure::displayName() const
{
    if (title) {
        const QString trimmed = title->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    QString words = module.trimmed();
    if (words.isEmpty())
        return QStringLiteral("A card");
    words.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    QStringList parts;
    for (QString word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        word[0] = word.at(0).toUpper();
        parts << word;
    }
    return parts.join(QLatin1Char(' '));
}

WidgetFailureBus& WidgetFailureBus::instance()
{
    static WidgetFailureBus* bus = new WidgetFailureBus();
    return *bus;
}

quint64 WidgetFailureBus::listen(QObject* context, Listener listener)
{
    const quint64 id = nextId_++;
    listeners_.insert(id, Subscription { QPointer<QObject>(context), std::move(listener) });
    return id;
}

void WidgetFailureBus::cancel(quint64 id) { listeners_.remove(id); }

void WidgetFailureBus::publish(const WidgetFailure& failure)
{
    const QString key = failure.key();
    if (reported_.contains(key))
        return;
    reported_.insert(key);
    if (closed_)
        return;
    qCDebug(lcShell).noquote() << QStringLiteral("[WidgetFailureBus] ") + key + QStringLiteral(": ") + failure.message;
    // Delivered on a later turn to the listeners present now, each only while it is still subscribed.
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        const quint64 id = it.key();
        QObject* context = it->context;
        if (!context) {
            it = listeners_.erase(it);
            continue;
        }
        ++it;
        QTimer::singleShot(0, context, [this, id, failure] {
            const auto found = listeners_.constFind(id);
            if (found == listeners_.constEnd() || !found->context)
                return;
            const Listener listener = found->listener;
            listener(failure);
        });
    }
}

void WidgetFailureBus::resetForTests()
{
    listeners_.clear();
    reported_.clear();
    closed_ = false;
}
