// Anchored popup menus: the row, sort, filter and view menus and the selects of the kit. The menu hangs
// from its anchor control, stays inside the window (flipping to the other side or above the anchor when
// there is no room), can filter its rows with a search field and can keep several values ticked.
//
//     ElegantPopupHandle handle = showElegantPopup<QString>(moreButton, this,
//         { {.value = "edit", .label = "Edit"}, {.value = "delete", .label = "Delete", .destructive = true} },
//         [this](const QString& value) { act(value); }, {.align = PopupAlign::end});
//
// A single choice closes the menu before the handler runs; in multi-select mode the menu stays open and
// the handler hears every tick and untick. A click outside, Esc or handle.dismiss() close it.
//
// Popup menus: `showElegantPopup<T>(anchor, context, QList<ElegantPopupItem<T>>, onSelected,
// ElegantPopupOptions{align, estimatedHeight, header, menuWidth = 240, multiSelect, searchHint, searchable})`
// returns an `ElegantPopupHandle` (`dismiss()`, `isDismissed()`, `menu()`). Placement (pure,
// `popup_menu_placement.h`: `placeElegantPopup`, `elegantPopupEstimatedHeight`) is computed once and handed to
// `OverlayHost::showPopup` as a zero-high anchor; a hidden or null anchor gives a dismissed handle; the popup
// closes when its anchor hides. Single choice closes first, then reports; multi-select stays open. Neither this nor
// the context menu counts as a modal.
#pragma once

#include "theme/ui/elegant/dialogs/popup_menu_placement.h"

#include <QChar>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AnimatedValue;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// One menu row. `value` is what the handler receives; the other fields are how the row looks.
template <typename T>
struct ElegantPopupItem {
    T value {};
    QString label {};                       // also what the search matches
    std::optional<QString> subtitle {};     // a second line; the row gets taller
    QChar icon {};                          // leading glyph of the icon font (null: none)
    std::optional<QString> iconAsset {};    // leading SVG ("assets/icons/..."), tinted like the glyph; wins over `icon`
    bool enabled = true;                 // disabled rows are grey and ignore clicks
    std::optional<QString> trailing {};     // short text at the right end
    bool dividerAbove = false;           // never drawn above the first shown row
    std::optional<QString> sectionLabel {}; // group heading above the row
    bool destructive = false;            // red text and icon
    bool selected = false;               // ticked: bold label and a check mark
};

// The look of a row, without its value (what the menu widget works with).
struct ElegantPopupEntry {
    QString label {};
    std::optional<QString> subtitle {};
    QChar icon {};
    std::optional<QString> iconAsset {};
    bool enabled = true;
    std::optional<QString> trailing {};
    bool dividerAbove = false;
    std::optional<QString> sectionLabel {};
    bool destructive = false;
    bool selected = false;

    template <typename T>
    static ElegantPopupEntry of(const ElegantPopupItem<T>& item)
    {
        return { item.label, item.subtitle, item.icon, item.iconAsset, item.enabled, item.trailing,
                 item.dividerAbove, item.sectionLabel, item.destructive, item.selected };
    }
};

struct ElegantPopupOptions {
    PopupAlign align = PopupAlign::start;
    std::optional<qreal> estimatedHeight {};
    QWidget* header = nullptr;          // shown above the rows; the menu takes it
    qreal menuWidth = 240;
    bool multiSelect = false;
    QString searchHint = QStringLiteral("Search");
    bool searchable = false;
};

// One open popup. Copies share the popup; dismiss() closes it once, later calls do nothing.
class ElegantPopupHandle {
public:
    ElegantPopupHandle();
    bool isDismissed() const;
    void dismiss() const;
    // The open menu, or null once the popup is closed.
    class ElegantPopupMenu* menu() const;

    struct State;
    explicit ElegantPopupHandle(std::shared_ptr<State> state);
    const std::shared_ptr<State>& state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

// Lower-cased words of a search query (split at runs of white space); an entry is shown when its
// lower-cased label contains every word.
QStringList elegantPopupQueryWords(const QString& query);
bool elegantPopupMatches(const QString& label, const QStringList& words);

// The menu panel.
class ElegantPopupMenu : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QList<ElegantPopupEntry> entries {};
        // For each entry, the index of the first entry with an equal value: the ticked set holds these.
        QList<int> valueKeys {};
        std::function<void(int index)> onSelected {};
        qreal width = 240;
        bool searchable = false;
        QString searchHint = QStringLiteral("Search");
        PopupAlign alignment = PopupAlign::start;
        QWidget* header = nullptr;
        bool multiSelect = false;
        std::optional<qreal> maxHeight {}; // none: 70 % of the window height
    };

    explicit ElegantPopupMenu(Params params, QWidget* parent = nullptr);

    // Indices (into the entries) of the rows shown for the current search, in order.
    QList<int> shownIndices() const { return shown_; }
    bool isTicked(int index) const;
    QLineEdit* searchField() const { return search_; }
    QString searchText() const;
    void setSearchText(const QString& text);
    // A click on the row of entry `index` (nothing for a disabled or hidden row).
    void choose(int index);
    // The row widget of entry `index`, when shown.
    QWidget* rowFor(int index) const;
    // The label of entry `index` as its row draws it (with an ellipsis when cut); empty when not shown.
    QString shownLabel(int index) const;
    // The scrolling part holding the rows.
    QScrollArea* rowsArea() const { return scroll_; }
    qreal entryProgress() const;

    static constexpr int kRadius = 10;
    static constexpr int kEntryMs = 120;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refilter();
    void fitHeight();
    qreal effectiveMaxHeight() const;
    void startEntry();

    Params params_;
    QSet<int> ticked_;
    QList<int> shown_ {};
    QWidget* panel_ {};
    QVBoxLayout* panelLayout_;
    QWidget* searchBox_ = nullptr;
    QLineEdit* search_ = nullptr;
    QScrollArea* scroll_;
    QWidget* rows_ {};
    QVBoxLayout* rowsLayout_;
    QList<QPointer<QWidget>> rowWidgets_;
    AnimatedValue* entry_;
    QPixmap snapshot_;
    bool entryStarted_ = false;
    bool shadowMade_ = false;
};

// Opens the menu for `entries` under `anchor` in `context`'s window; `onSelected` gets the entry's index.
// An anchor that is null or not shown gives a handle dismissed from the start.
ElegantPopupHandle showElegantPopupEntries(QWidget* anchor, QWidget* context, QList<ElegantPopupEntry> entries,
                                           QList<int> valueKeys, std::function<void(int index)> onSelected,
                                           ElegantPopupOptions options = {});

template <typename T>
ElegantPopupHandle showElegantPopup(QWidget* anchor, QWidget* context, const QList<ElegantPopupItem<T>>& items,
                                    std::function<void(const T&)> onSelected, ElegantPopupOptions options = {})
{
    QList<ElegantPopupEntry> entries {};
    QList<int> keys {};
    QList<T> values;
    for (qsizetype i = 0; i < items.size(); ++i) {
        entries.append(ElegantPopupEntry::of(items[i]));
        values.append(items[i].value);
        int key = int(i);
        for (qsizetype j = 0; j < i; ++j) {
            if (items[j].value == items[i].value) {
                key = int(j);
                break;
            }
        }
        keys.append(key);
    }
    return showElegantPopupEntries(anchor, context, std::move(entries), std::move(keys),
        [values, onSelected](int index) {
            if (onSelected && index >= 0 && index < values.size())
                onSelected(values[index]);
        },
        std::move(options));
}
