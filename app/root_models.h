// The twelve root models the root view provides to the whole view tree, in order. Each is made by its
// plain constructor when first read and goes away with the tree on a whole-tree restart. A model that
// is not part of the application yet has an empty slot; its feature fills the slot's line.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <typeindex>
#include <vector>

class AppScope;

struct RootModelSlot {
    QString name;
    std::optional<std::type_index> type; // none while the model is not built
    std::function<void(AppScope&)> install; // registers the model's factory with the scope
};

const std::vector<RootModelSlot>& rootModelSlots();
// Registers the factory of every built root model with `scope`.
void installRootModels(AppScope& scope);
