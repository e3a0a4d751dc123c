// The bottom space a view keeps free for the floating composer. The composer plugs its rule in; until it
// does, every view gets 0. `changed()` fires when the rule or the composer's height changes.
#pragma once

#include "toolkit/change_notifier.h"

#include <functional>

class QWidget;

class ComposerClearance : public ChangeNotifier {
    Q_OBJECT
public:
    using Rule = std::function<int(const QWidget* context)>;

    static ComposerClearance& instance();

    // The clearance for a view at `context`, in logical pixels (never negative).
    int of(const QWidget* context) const;
    void setRule(Rule rule);

private:
    Rule rule_;
};
