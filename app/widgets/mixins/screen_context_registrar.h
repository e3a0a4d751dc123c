// Registers a list or overview page's snapshot builder with the screen context while the page is the
// one the user works on. The page owns one registrar and gives it its buildScreenSnapshot:
//
//     registrar_ = new ScreenContextRegistrar(this, [this](auto intent, auto target) {
//         return buildScreenSnapshot(intent, target);
//     });
//
// After the page's first frame the builder is registered under the matched location of the page's
// route. After every later frame in which the page changed (configurationChanged(), or a navigation of
// the router) the builder is registered again when that location changed, but only while the page is
// on top: a covered page never takes the builder back. When the page goes away, its builder is released
// if it is still the one held (a newer page's builder stays).
#pragma once

#include "state/active_screen_context.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

class ScreenContextRegistrar : public QObject {
    Q_OBJECT
public:
    // `page` is the page widget; the registrar becomes its child and lives as long as it does.
    ScreenContextRegistrar(QWidget* page, ScreenSnapshotBuilder::Build build);
    ~ScreenContextRegistrar() override;

    // The page was rebuilt with a new configuration: runs the re-registration check after the frame.
    void configurationChanged();

    // The context registered with and the route registered under (none until the first registration;
    // the route is also none for a page that no router page holds).
    ActiveScreenContext* context() const { return context_; }
    std::optional<QString> registeredRoute() const { return registeredRoute_; }
    // The builder as registered (its owner is this registrar).
    ScreenSnapshotBuilder builder() const { return { this, build_ }; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void registerBuilder();
    void checkRegistration();
    std::optional<QString> matchedLocation() const;

    QPointer<QWidget> page_;
    ScreenSnapshotBuilder::Build build_;
    QPointer<ActiveScreenContext> context_;
    std::optional<QString> registeredRoute_;
    bool firstFrameSeen_ = false;
    bool routerWatched_ = false;
};
