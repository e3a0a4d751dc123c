#include "root_frame_layers.h"

RootFrameLayers& RootFrameLayers::current()
{
    static RootFrameLayers layers;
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
