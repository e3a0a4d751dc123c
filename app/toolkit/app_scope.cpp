#include "toolkit/app_scope.h"

#include <QWidget>

AppScope::AppScope(QObject* parent)
    : QObject(parent)
{
}

void AppScope::replaceModel(std::type_index type, QObject* model)
{
    auto& slot = models_[type];
    if (slot == model)
        return;
    if (slot && slot->parent() == this)
        delete slot.data();
    slot = model;
    if (model)
        model->setParent(this);
}

AppScope* AppScope::of(const QWidget* widget)
{
    for (const QWidget* current = widget; current; current = current->parentWidget()) {
        if (auto* scope = current->findChild<AppScope*>(QString(), Qt::FindDirectChildrenOnly))
            return scope;
    }
    if (widget)
        return widget->window()->findChild<AppScope*>();
    return nullptr;
}
