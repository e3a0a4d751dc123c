// The editor page's line to its frame for "the embedded editor crashed": the page makes one handle for its
// lifetime and passes it to every StudioScaffold it builds; the scaffold binds its crash notice to it.
// `reportCrash` runs the bound callback, or does nothing when no scaffold is bound.
#pragma once

#include <functional>
#include <utility>

class StudioCrashRecoveryHandle {
public:
    void reportCrash() const
    {
        if (bound_)
            bound_();
    }
    bool isBound() const { return bool(bound_); }
    void bind(std::function<void()> callback) { bound_ = std::move(callback); }
    void unbind() { bound_ = nullptr; }

private:
    std::function<void()> bound_;
};
