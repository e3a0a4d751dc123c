// Wraps a page and publishes its page information (route, title, help) to the screen context
// after the frame in which it is first shown and after every rebuild; withdraws it when it goes.
// The route is the matched location of the router page that holds the binder; outside a router page,
// the route of the router's top page.
#pragma once

#include "models/screen_page_info.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ActiveScreenContext;

class PageInfoBinder : public QWidget {
    Q_OBJECT
public:
    PageInfoBinder(QWidget* child, QString title, std::optional<QString> help = std::nullopt, QWidget* parent = nullptr);
    ~PageInfoBinder() override;

    // Rebuilt with new parameters: publishes after the frame (nothing new when unchanged).
    void setInfo(const QString& title, const std::optional<QString>& help);

    ScreenPageInfoPtr published() const { return published_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void schedulePublish();
    void publish();

    QString title_;
    std::optional<QString> help_;
    QPointer<ActiveScreenContext> context_;
    ScreenPageInfoPtr published_;
    bool shown_ = false;
};
