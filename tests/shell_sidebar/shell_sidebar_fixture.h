// Shared set-up of the sidebar tests: the stand-in service with the demo conversations, a signed-in
// token, a router over the conversation locations, and a lifecycle of the test's own.
#pragma once

#include "api_session_fixture.h"
#include "local_service_seeds.h"

#include "state/app_lifecycle.h"
#include "shell/app_sidebar_state.h"
#include "toolkit/router.h"

#include <QCoreApplication>
#include <QWidget>

inline RouterConfig shellSidebarRoutes(const QString& initial)
{
    RouterConfig config;
    for (const char* path : { "/conversation/:id", "/dashboard", "/unified-home", "/home", "/tasks" })
        config.routes.push_back(Route::page(QString::fromLatin1(path), [](const RouteState&) { return new QWidget; }));
    config.initialLocation = initial;
    return config;
}

struct ShellSidebarFixture {
    explicit ShellSidebarFixture(const QString& location = QStringLiteral("/home"))
        : router(shellSidebarRoutes(location))
    {
        fx.clock.setNow(QDateTime::currentDateTimeUtc()); // the seeded conversations are dated from today
        seedLocalService(fx.service, LocalHost::General);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
    }

    // Requests started at the end of a test go out (and are answered) while the client's clock lives.
    ~ShellSidebarFixture()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    AppSidebarState::Deps deps()
    {
        return { .clock = &fx.clock,
                 .lifecycle = &lifecycle,
                 .router = [this] { return QPointer<Router>(&router); },
                 .showError = [this](const QString& title) { errors.append(title); } };
    }

    int listRequests() const { return int(fx.service.requestsTo("GET", "/conversations").size()); }
    QString lastQuery(const QString& key) const
    {
        const auto request = fx.service.lastRequest("GET", "/conversations");
        return request ? request->queryItem(key) : QString();
    }
    bool lastHas(const QString& key) const
    {
        const auto request = fx.service.lastRequest("GET", "/conversations");
        return request && request->rawQuery.contains((key + QLatin1Char('=')).toUtf8());
    }

    ApiSessionFixture fx;
    AppLifecycle lifecycle;
    Router router;
    QStringList errors;
};
