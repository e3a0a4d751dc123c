// The settings index at "/settings", seen on narrow windows (wide ones go straight to the accounts page):
// entries for the privacy settings and for diagnostics, each pushed on top of the index.
//
// `SettingsPage` is "/settings" in the route table (wide windows are redirected to "/settings/accounts"); its rows
// push their routes on top.
//
// Icons drawn for this: `assets/icons/{conversation,setup,ccc,target}.svg` (in `app/theme/theme_assets.qrc`, the
// one resource file); the other menu icon assets are not drawn yet (tiles leave their place empty). Tests:
// `tests/shell_rail/`; shots `left_rail_*`, `menu_column_*`, `mobile_rail_*`, `settings_index_*`.
//
// `SettingsPage` is built in an `AppScaffold` ("Settings", scrolling body, help action). The scaffold's scroll
// content no longer fills itself with the palette (Qt's `QScrollArea::setWidget` turns auto-fill on), so the signal
// ground shows through in both themes.
//
// Resources: every bundled asset is listed once in `app/theme/theme_assets.qrc` (prefix `/assets`, aliases
// `icons/<name>.svg`, `fonts/...`, `patterns/...`, `quenby/...`); add new icons there, not in new .qrc files.
// `tests/theme/icon_assets_test.cpp` opens every SVG under `:/assets` and checks the icons the pages name.
#pragma once

#include "theme/pressable_widget.h"

#include <QChar>
#include <QList>
#include <QWidget>

class QVBoxLayout;
class ShadowCaster;

struct SettingsIndexEntry {
    QChar glyph;
    QString title;
    QString subtitle;
    QString route;
};

// One entry: icon box, title over subtitle, chevron; a tap pushes the entry's route.
class SettingsIndexRow : public PressableWidget {
    Q_OBJECT
public:
    explicit SettingsIndexRow(SettingsIndexEntry entry, QWidget* parent = nullptr);

    const SettingsIndexEntry& entry() const { return entry_; }
    bool isExpandedLayout() const { return expanded_; }
    void setExpandedLayout(bool expanded);
    int iconBoxSide() const { return expanded_ ? 36 : 44; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsIndexEntry entry_;
    bool expanded_ = false;
};

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxContentWidth = 600;

    explicit SettingsPage(QWidget* parent = nullptr);

    static QList<SettingsIndexEntry> entries();
    QList<SettingsIndexRow*> rows() const { return rows_; }
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLayout();

    QList<SettingsIndexRow*> rows_;
    QWidget* content_;
    QVBoxLayout* padding_;
};
