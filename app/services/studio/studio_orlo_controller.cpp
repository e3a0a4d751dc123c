#include "services/studio/studio_orlo_controller.h"

#include <utility>

void StudioOrloController::raise(std::optional<QString> prefill)
{
    if (prefill)
        prefill_ = std::move(prefill);
    raised_ = true;
    notifyListeners();
}

void StudioOrloController::lower()
{
    if (!raised_ && !docked_)
        return;
    raised_ = false;
    docked_ = false;
    notifyListeners();
}

void StudioOrloController::dock(const std::optional<QString>& conversationId)
{
    conversationId_ = conversationId;
    docked_ = true;
    raised_ = true;
    ++dockGeneration_;
    notifyListeners();
}

void StudioOrloController::undock()
{
    if (!docked_)
        return;
    docked_ = false;
    notifyListeners();
}

void StudioOrloController::toggle()
{
    if (raised_)
        lower();
    else
        raise();
}

std::optional<QString> StudioOrloController::takePrefill()
{
    return std::exchange(prefill_, std::nullopt);
}

void StudioOrloController::noteConversationId(const std::optional<QString>& conversationId)
{
    if (conversationId && docked_)
        conversationId_ = conversationId;
}
