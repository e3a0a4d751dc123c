// Cards of menu and settings pages: the titled list section card (a serif heading over a card of row
// tiles, each a glyph, a title, an optional count badge and a chevron) and the plain card that frames a
// form.
//
// `ElegantListSectionCard(ElegantListSectionCardParams{title, rows, onTitleTap, titleTrailing})` with
// `ElegantListRow{svgAsset, icon, title, countChip factory, onTap}` and `FormCard(child)`.
#pragma once

#include "theme/text_style.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantCard;
class ElegantInkSurface;

// One row of a list section card.
struct ElegantListRow {
    std::optional<QString> svgAsset;          // SVG glyph at the row's start; wins over `icon`
    std::optional<QChar> icon;                // glyph of the icon font at the row's start
    QString title;
    std::function<QWidget*()> countChip;      // a count badge before the chevron
    std::function<void()> onTap;
};

struct ElegantListSectionCardParams {
    QString title;                            // written by the caller in capitals
    QList<ElegantListRow> rows;
    std::function<void()> onTitleTap;         // makes the heading tappable
    QWidget* titleTrailing = nullptr;         // shown 8 after the heading (taken over)
};

class ElegantListSectionCard : public QWidget {
    Q_OBJECT
public:
    explicit ElegantListSectionCard(ElegantListSectionCardParams params, QWidget* parent = nullptr);

    const ElegantListSectionCardParams& params() const { return params_; }
    static TextStyle headingStyle(const QWidget* context);
    static TextStyle rowTitleStyle(const QWidget* context);

    QWidget* heading() const { return heading_; }
    ElegantCard* card() const { return card_; }
    QList<ElegantInkSurface*> rowTiles() const { return tiles_; }

private:
    ElegantListSectionCardParams params_;
    QWidget* heading_;
    ElegantCard* card_;
    QList<ElegantInkSurface*> tiles_;
};

// A form's frame: the child in a card with padding 16, the standard elevation, radius 6 and no border.
class FormCard : public QWidget {
    Q_OBJECT
public:
    explicit FormCard(QWidget* child, QWidget* parent = nullptr);
    ElegantCard* card() const { return card_; }

private:
    ElegantCard* card_;
};
