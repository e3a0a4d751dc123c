// The assistant thread of a studio editor marks its subtree with a `StudioOrloScope`: artifact views inside
// it offer "Use this" and "Try again" for kinds the editor accepts, instead of opening the side panel.
//
// `StudioOrloScope(callbacks)` is a plain holder widget the studio puts around its thread; `maybeOf(context)` finds
// the nearest one above a view (null outside a studio thread). A scope without a kind predicate accepts no kind.
#pragma once

#include "models/bound_artifact.h"

#include <QWidget>

#include <functional>

class StudioOrloScope : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const BoundArtifact& artifact)> useArtifact;
        std::function<void()> tryAgain;
        std::function<bool(const QString& kind)> acceptsKind;
    };

    explicit StudioOrloScope(Callbacks callbacks, QWidget* parent = nullptr);

    const Callbacks& callbacks() const { return callbacks_; }
    bool accepts(const QString& kind) const { return callbacks_.acceptsKind && callbacks_.acceptsKind(kind); }

    static StudioOrloScope* maybeOf(const QWidget* context);

private:
    Callbacks callbacks_;
};
