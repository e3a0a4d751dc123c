// Failures of home dashboard modules: the dashboard's stream reader publishes a `WidgetFailure`, the
// shell's toast observer shows one warning toast for it. A failure key (the shape id when present, else
// the module id) is reported at most once for the life of the process.
//
// Widget failures: `WidgetFailure::fromJson` / `displayName()`, `WidgetFailureBus::instance().publish(failure)`
// (once per key: shape id, else module), `listen(context, fn)` / `cancel(id)`. `WidgetFailureToastObserver`
// (`shell/`) goes in the shell's top layers and shows "<name> could not load" (warning, 6 s).
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

struct WidgetFailure {
    static const QString kDefaultMessage; // "This card could not load. Our engineers have been notified."

    QString module;                       // empty when missing
    std::optional<QString> shapeId;       // identifies the failure instead of `module` when present
    std::optional<QString> title;
    QString message;                      // never empty

    // `module` from the text form of "module"; "shapeId" and "title" text or null (any other kind fails
    // the read); the message from "error", else "message", the default when blank.
    static std::optional<WidgetFailure> fromJson(const QJsonObject& object, QString* error = nullptr);

    // The trimmed title; else the module's words ("sales_pipeline-main" -> "Sales Pipeline Main"); else "A card".
    QString displayName() const;
    // The key the bus remembers: `shapeId` when present (even when empty), else `module`.
    QString key() const { return shapeId.value_or(module); }

    bool operator==(const WidgetFailure&) const = default;
};

class WidgetFailureBus : public QObject {
    Q_OBJECT
public:
    using Listener = std::function<void(const WidgetFailure&)>;

    // Created on first use, never freed.
    static WidgetFailureBus& instance();

    // Delivers every failure published from now on, each on a later event-loop turn, until `cancel(id)` or
    // the death of `context`. Listeners added after a publish do not get it.
    quint64 listen(QObject* context, Listener listener);
    void cancel(quint64 id);

    // Reports a failure once per key: a key seen before, or a closed bus, delivers nothing. A key counts
    // as reported even when nobody listens.
    void publish(const WidgetFailure& failure);
    // Ends the stream: later publications are only remembered.
    void close() { closed_ = true; }
    bool isClosed() const { return closed_; }
    bool wasReported(const QString& key) const { return reported_.contains(key); }

    // Forgets the reported keys and listeners and reopens the stream (tests only).
    void resetForTests();

private:
    WidgetFailureBus() = default;

    struct Subscription {
        QPointer<QObject> context;
        Listener listener;
    };
    QHash<quint64, Subscription> listeners_;
    QSet<QString> reported_;
    quint64 nextId_ = 1;
    bool closed_ = false;
};
