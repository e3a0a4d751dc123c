// The widget provider of the modules that need no wording of their own: its card counts the module's
// preview rows with the instance's item noun ("Showing 5 of 12 items", "1 leads"), else the stats of its
// statistics grid ("4 signals"), else shows the server's analysis headline. The card priority follows the
// sort key: 12 and above high, 7 to 11 medium, below that low. Taps and dismissals do nothing here.
#pragma once

#include "models/home/widget_provider.h"

#include <QJsonObject>

#include <optional>

class GenericListWidgetProvider final : public WidgetProvider {
public:
    GenericListWidgetProvider(QString moduleId, QString title, int priority, char16_t icon, QString itemNoun);

    QString moduleId() const override { return moduleId_; }
    int priority() const override { return priority_; }
    QString title() const { return title_; }
    char16_t icon() const { return icon_; }
    QString itemNoun() const { return itemNoun_; }

    QCoro::Task<bool> hasWidgets() override;
    QCoro::Task<QList<HomeWidget>> getWidgets() override;
    QCoro::Task<> onWidgetTapped(const QString& widgetId) override;
    QCoro::Task<> onWidgetDismissed(const QString& widgetId) override;

    // The card priority a sort key gives.
    static WidgetPriority cardPriorityFor(int priority);

private:
    // The card for `payload`; none without a payload. Throws WidgetPayloadError.
    std::optional<HomeWidget> cardFor(const std::optional<QJsonObject>& payload) const;

    QString moduleId_;
    QString title_;
    int priority_;
    char16_t icon_;
    QString itemNoun_;
};
