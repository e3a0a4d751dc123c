#include "toolkit/app_scope.h"


AppScope::AppScope(QObject* parent)
    : QObject(parent)
{
}

QObject* AppScope::modelOf(std::type_index type) const
{
    const auto found = models_.find(type);
    if (found != models_.end() && found->second)
        return found->second.data();
    const auto factory = factories_.find(type);
    if (factory == factories_.end())
        return nullptr;
    QObject* model = factory->second();
    if (model) {
        model->setParent(const_cast<AppScope*>(this));
        models_[type] = model;
    }
    return model;
}

bool AppScope::hasCreated(std::type_index type) const
{
    const auto found = models_.find(type);
    return found != models_.end() && found->second;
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

