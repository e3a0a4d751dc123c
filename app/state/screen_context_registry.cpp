#include "state/screen_context_registry.h"

#include "toolkit/clock.h"

ScreenContextRegistry::ScreenContextRegistry(QString name)
    : name_(std::move(name))
    , clock_(&Clock::system())
{
}

void ScreenContextRegistry::setClock(Clock* clock)
{
    clock_ = clock ? clock : &Clock::system();
}

ScreenContextRegistry& ScreenContextRegistry::dashboard()
{
    static ScreenContextRegistry instance(QStringLiteral("dashboard"));
    return instance;
}

void ScreenContextRegistry::registerModule(const QString& key, const ScreenSnapshotModule& module)
{
    if (key.isEmpty())
        return;
    for (auto& entry : modules_) {
        if (entry.first == key) {
            entry.second = module;
            return;
        }
    }
    modules_.append({ key, module });
}

void ScreenContextRegistry::unregisterModule(const QString& key)
{
    if (key.isEmpty())
        return;
    modules_.removeIf([&key](const auto& entry) { return entry.first == key; });
}

void ScreenContextRegistry::clearAll()
{
    if (!modules_.isEmpty())
        modules_.clear();
}

std::optional<ScreenSnapshot> ScreenContextRegistry::snapshot() const
{
    if (modules_.isEmpty())
        return std::nullopt;
    ScreenSnapshot snapshot;
    snapshot.source = QStringLiteral("dashboard");
    snapshot.capturedAt = ScreenSnapshot::capturedNow(*clock_);
    for (const auto& entry : modules_)
        snapshot.modules.append(entry.second);
    return snapshot;
}
