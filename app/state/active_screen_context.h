// What the assistant is told about the screen: the snapshot builder of the page on top (with the
// route it was registered under) and the page information of every page, stacked per route. One lives
// in each AppScope (made afresh with the view tree).
//
// `ActiveScreenContext` (a `ChangeNotifier`, a root model of every `AppScope`, made by `RootView`;
// `ActiveScreenContext::of(widget)`): one snapshot builder with its route (`setBuilder`, `releaseBuilder`,
// `snapshotForRoute`) and page information stacked per route by identity (`setPageInfo`, `clearPageInfo`,
// `pageInfoForRoute`). `ScreenContextRegistry::dashboard()` holds the home tiles' modules.
#pragma once

#include "models/screen_snapshot.h"
#include "toolkit/change_notifier.h"

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

class QWidget;

// A page's snapshot builder. Two builders are the same when they belong to the same page (owner),
// so a page that registers again is recognised.
struct ScreenSnapshotBuilder {
    using Build = std::function<std::optional<ScreenSnapshot>(std::optional<ScreenIntent> intent,
                                                              std::optional<QString> targetEntityId)>;
    const void* owner = nullptr;
    Build build;

    friend bool operator==(const ScreenSnapshotBuilder& a, const ScreenSnapshotBuilder& b) { return a.owner == b.owner; }
};

class ActiveScreenContext : public ChangeNotifier {
    Q_OBJECT
public:
    explicit ActiveScreenContext(QObject* parent = nullptr);

    // Registers `builder` (or none) under `route`. Nothing happens when both equal what is held;
    // otherwise listeners are told, after the frame when one is being built.
    void setBuilder(std::optional<ScreenSnapshotBuilder> builder, std::optional<QString> route = std::nullopt);
    // Clears the builder when `builder` is the one held (a newer page's builder stays).
    void releaseBuilder(const ScreenSnapshotBuilder& builder);
    // The held builder's snapshot, when one is held and its route (if any) is `route`.
    std::optional<ScreenSnapshot> snapshotForRoute(const QString& route) const;
    bool hasBuilder() const { return builder_.has_value(); }
    std::optional<QString> builderRoute() const { return builderRoute_; }

    // Publishes `entry` under its route in place of `previous` (which may sit under another route).
    // Does not notify.
    void setPageInfo(const ScreenPageInfoPtr& entry, const ScreenPageInfoPtr& previous);
    // Withdraws `entry` (by identity) from its route. Does not notify.
    void clearPageInfo(const ScreenPageInfoPtr& entry);
    // The newest entry of `route`, or null.
    ScreenPageInfoPtr pageInfoForRoute(const QString& route) const;

    // After this no notification is delivered, deferred ones included.
    void dispose();
    bool isDisposed() const { return disposed_; }

    // The context of the view tree that holds `widget` (the AppScope's root model), or null.
    static ActiveScreenContext* of(const QWidget* widget);

private:
    void notifySafely();

    std::optional<ScreenSnapshotBuilder> builder_;
    std::optional<QString> builderRoute_;
    bool notificationScheduled_ = false;
    bool disposed_ = false;
    QHash<QString, QList<ScreenPageInfoPtr>> pageInfoByRoute_;
};
