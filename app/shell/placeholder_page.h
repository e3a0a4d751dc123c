// A page for a section without content yet: an app bar with the title and, centred, a large icon with
// the title under it.
//
// `shell/placeholder_page.h`: `PlaceholderPage(title, glyph)`, used by "/automation".
#pragma once

#include "theme/orlo_tokens.h"

#include <QWidget>

class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kIconSize = 100;
    static constexpr int kIconGap = OrloSpacing::kXl;
    // The glyph of the "/automation" page.
    static constexpr char16_t kAutomationGlyph = 0xE13C;

    PlaceholderPage(const QString& title, char16_t icon, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    char16_t icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    char16_t icon_;
};
