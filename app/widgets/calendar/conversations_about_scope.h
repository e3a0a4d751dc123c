// A scope placed around a list page: it looks up the conversations already held about all the page's
// items in one request and hands the result to every row below it (`ConversationsAbout::of`).
//
// Lookups: one at start; one when `setItemIds` gives a different set of distinct non-empty ids (order and
// repeats ignored); one when the user comes back to the scope's page after the router showed another
// location. Only the latest lookup started is applied: an older answer arriving late is dropped. A failed
// lookup reads as no conversations and is only logged. With no ids nothing is asked and the result is
// cleared. The result is replaced as a whole (a new shared map), never changed in place.
//
// `ConversationsAboutScope::setLoader` replaces the process-wide lookup (default `getConversationsAbout`).
//
// Tests: tests/calendar_actions/conversations_about_test.cpp.
#pragma once

#include "services/conversations_about.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class Router;
struct ActionRef;
struct ItemRef;

class ConversationsAboutScope : public QWidget {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<ConversationsAboutMap>(QStringList ids)>;

    ConversationsAboutScope(QStringList itemIds, QWidget* child, QWidget* parent = nullptr);
    ~ConversationsAboutScope() override;

    // The page's rows changed: a different set of ids starts a lookup.
    void setItemIds(const QStringList& itemIds);

    std::shared_ptr<const ConversationsAboutMap> byItem() const { return byItem_; }
    const QStringList& ids() const { return ids_; }
    int generation() const { return generation_; }
    bool isAway() const { return away_; }
    const QString& ownPage() const { return ownPage_; }

    // The nearest scope around `widget`, or nullptr.
    static ConversationsAboutScope* of(const QWidget* widget);
    // An empty loader restores the default.
    static void setLoader(Loader loader);

signals:
    void byItemChanged();

protected:
    bool event(QEvent* event) override;

private:
    void subscribe();
    void onRouteChanged();
    QCoro::Task<> lookup();

    std::shared_ptr<const ConversationsAboutMap> byItem_;
    QStringList ids_;
    int generation_ = 0;
    QPointer<Router> router_;
    QString ownPage_;
    bool away_ = false;
    bool subscribed_ = false;
    std::shared_ptr<bool> alive_;
};

namespace ConversationsAbout {
// The nearest scope's result (an empty map without a scope). With a receiver, `onChange` runs on it each
// time the scope's result is replaced (connect once per receiver).
std::shared_ptr<const ConversationsAboutMap> of(const QWidget* context, QObject* receiver = nullptr,
                                                std::function<void()> onChange = {});
// The grouping of `of(context)` for the ids `rowItemIds` gives for the row and its actions.
QList<ThingChats> opensFor(const QWidget* context, const QList<ActionRef>& actions, const std::optional<ItemRef>& row);
} // namespace ConversationsAbout
