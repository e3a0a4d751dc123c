// Wraps one tile of the home dashboard and keeps the tile's module in the dashboard's screen-context
// registry, so that a question asked from the dashboard tells the assistant what each tile shows.
//
// The tile (the child) is shown unchanged. The module is registered under the scope's key as soon as the
// scope is first shown, registered again whenever the inputs change (the old key is dropped first when
// the key changed), and unregistered when the scope goes away. Two scopes under one key share one module:
// the last registration wins and removing either removes the key.
//
// `moduleFor(widget, key)`: moduleId = key, title = the tile's title, itemCount = preview rows + the
// remainder, summary = the subtitle, envelope = a copy of the metadata (empty without one).
#pragma once

#include "models/home_widget.h"
#include "models/screen_snapshot.h"

#include <QPointer>
#include <QWidget>

class ScreenContextRegistry;

class ScreenContextScope : public QWidget {
    Q_OBJECT
public:
    // `registry` defaults to ScreenContextRegistry::dashboard(); it must outlive the scope.
    ScreenContextScope(HomeWidget widget, QString moduleKey, QWidget* child, QWidget* parent = nullptr,
        ScreenContextRegistry* registry = nullptr);
    ~ScreenContextScope() override;

    // New inputs for the same tile (the child stays).
    void setInputs(HomeWidget widget, QString moduleKey);

    const HomeWidget& widget() const { return widget_; }
    const QString& moduleKey() const { return key_; }
    QWidget* child() const { return child_; }
    bool isRegistered() const { return registered_; }

    static ScreenSnapshotModule moduleFor(const HomeWidget& widget, const QString& moduleKey);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void registerModule();

    HomeWidget widget_;
    QString key_;
    QPointer<QWidget> child_;
    ScreenContextRegistry* registry_;
    bool registered_ = false;
};
