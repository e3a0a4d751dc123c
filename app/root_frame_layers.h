// What the root view puts around the router's content, from the outside in: the custom caption bar,
// the force-update gate and the app-lock gate. Each layer's feature installs its maker in its slot (one
// line in root_frame_layers.cpp); an empty slot passes the content through.
#pragma once

#include <functional>

class QWidget;
class Router;

struct RootFrameLayers {
    // Each maker wraps `child` and returns the widget that holds it.
    using Layer = std::function<QWidget*(QWidget* child, Router* router)>;

    Layer captionBar;
    Layer forceUpdateGate;
    Layer appLockGate;

    static RootFrameLayers& current();
    // `content` wrapped by every installed layer, the caption bar outermost.
    QWidget* wrap(QWidget* content, Router* router) const;
};
