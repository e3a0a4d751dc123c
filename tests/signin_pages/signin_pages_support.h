// Shared by the tests of the password, collect-email and contact pages: the real route table in a window
// against the local stand-in service (every host seeded), a recording URL launcher and toast presenter.
#pragma once

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_sign_in.h"
#include "seed_sign_in_pages.h"
#include "routed_app_window.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <memory>

class SigninPagesWorld : public RoutedAppWindow {
public:
    explicit SigninPagesWorld(const QString& location = QStringLiteral("/login"), QSize size = QSize(1100, 1000));
    ~SigninPagesWorld();

    ApiSessionFixture fx;
    QList<QUrl> launched;        // addresses handed to the URL launcher
    bool launcherOpens = true;   // what the URL launcher answers
    QStringList toasts;          // titles of the toasts shown
    // The visible page of type T (the top one).
    template <typename T>
    T* page() const { return visiblePage<T>(); }
    // The body of the last request to `path`.
    QJsonObject lastBody(const char* method, const char* path) const;
    int count(const char* method, const char* path) const;
};

// Presses the child named `name` under `root` (buttons of the kit).
bool signinPagesPress(QWidget* root, const char* name);
