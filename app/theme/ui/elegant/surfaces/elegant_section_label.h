// The serif section label: Fraunces 13.5 at weight 500; primary text (weighted for the dark theme) or,
// muted, secondary text with a little more letter spacing.
#pragma once

#include "theme/ui/elegant/text/themed_label.h"

class ElegantSectionLabel : public ThemedLabel {
    Q_OBJECT
public:
    explicit ElegantSectionLabel(const QString& text, bool muted = false, QWidget* parent = nullptr);

    bool isMuted() const { return muted_; }
    static TextStyle styleFor(const QWidget* context, bool muted);
    static QColor colorFor(const QWidget* context, bool muted);

private:
    bool muted_;
};
