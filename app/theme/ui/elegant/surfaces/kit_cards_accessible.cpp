#include "theme/ui/elegant/surfaces/kit_cards_accessible.h"

#include <QAccessibleWidget>
#include <QSet>
#include <QWidget>

namespace {
class KitCardsAccessibleNode : public QAccessibleWidget {
public:
    explicit KitCardsAccessibleNode(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {
    }

    bool kitEnabled() const
    {
        const QVariant enabled = widget()->property("elegantEnabled");
        return !enabled.isValid() || enabled.toBool();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.disabled = !kitEnabled();
        state.focusable = kitEnabled();
        const QVariant checked = widget()->property("elegantChecked");
        if (checked.isValid()) {
            state.checkable = true;
            state.checked = checked.toBool();
        }
        return state;
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }

    QStringList actionNames() const override { return kitEnabled() ? QStringList { pressAction() } : QStringList {}; }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction() && kitEnabled())
            QMetaObject::invokeMethod(widget(), "activate");
    }
};

QAccessibleInterface* kitCardsAccessibleFactory(const QString& key, QObject* object)
{
    static const QSet<QString> kinds { QStringLiteral("OrloReadingBadge"), QStringLiteral("ElegantImageTileView"),
                                       QStringLiteral("ControlButton") };
    if (!kinds.contains(key) || !object || !object->isWidgetType())
        return nullptr;
    return new KitCardsAccessibleNode(static_cast<QWidget*>(object));
}
} // namespace

void KitCardsAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(kitCardsAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
