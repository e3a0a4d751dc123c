#include "root_frame_layers.h"

#include "shell/windows_caption_overlay.h"
#include "widgets/app_lock/biometric_lock_gate.h"
#include "widgets/update/force_update_gate.h"

RootFrameLayers& RootFrameLayers::current()
{
    static RootFrameLayers layers = [] {
        RootFrameLayers installed;
        installed.forceUpdateGate = [](QWidget* child, Router*) { return new ForceUpdateGate(child); };
        installed.appLockGate = [](QWidget* child, Router* router) { return new BiometricLockGate(child, router); };
        installed.captionBar = [](QWidget* child, Router*) { return new WindowsCaptionOverlay(child); };
        return installed;
    }();
    return layers;
}

QWidget* RootFrameLayers::wrap(QWidget* content, Router* router) const
{
    QWidget* wrapped = content;
    for (const Layer* layer : { &appLockGate, &forceUpdateGate, &captionBar }) {
        if (*layer)
            wrapped = (*layer)(wrapped, router);
    }
    return wrapped;
}
