#include "theme/ui/elegant/buttons/elegant_button_accessible.h"

#include <QAccessibleWidget>
#include <QSet>
#include <QWidget>

namespace {
class ElegantButtonAccessibleNode : public QAccessibleWidget {
public:
    explicit ElegantButtonAccessibleNode(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {
    }

    bool kitEnabled() const { return widget()->property("elegantEnabled").toBool(); }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.disabled = !kitEnabled();
        state.focusable = kitEnabled();
        return state;
    }

    QStringList actionNames() const override
    {
        return kitEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction() && kitEnabled())
            QMetaObject::invokeMethod(widget(), "activate");
    }
};

QAccessibleInterface* elegantButtonAccessibleFactory(const QString& key, QObject* object)
{
    static const QSet<QString> kinds {QStringLiteral("ElegantIconButton"), QStringLiteral("ElegantRowAction"),
                                      QStringLiteral("WalkthroughLink"), QStringLiteral("FollowUpLink")};
    if (!kinds.contains(key) || !object || !object->isWidgetType())
        return nullptr;
    return new ElegantButtonAccessibleNode(static_cast<QWidget*>(object));
}
} // namespace

void ElegantButtonAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(elegantButtonAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
