// The toolbar of a list: a search field, a row of filter pills that open popups of choices, an optional
// sort pill and the page's own action views. It lays itself out on one line from `breakpoint` of inner
// width and wraps below it. On a wide window, unless embedded in another surface, it sits in a bordered
// card in the page-bar band.
//
//     auto* controls = new ElegantListControls({
//         .searchController = &query_, .searchHint = QStringLiteral("Search templates"),
//         .filters = { ListControlsDropdown::of<QString>(categoryLabel(), categoryItems(),
//                          [this](const std::optional<QString>& v) { setCategory(v); }) } });
//
// The page keeps the choices: after a choice it builds new dropdowns (with the new label and ticks) and
// hands them over with setParams(); pills are kept (and an open popup stays attached) while the number of
// filters stays the same.
#pragma once

#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "toolkit/value_notifier.h"
#include "theme/orlo_tokens.h"

#include <QChar>
#include <QLayout>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <limits>
#include <optional>

class ElegantCard;
class ElegantDropdownButton;
class PageSearchField;

// One pill: its label, its choices and what to do with a choice. Values travel as QVariant; `valueType`
// (set by of<T>()) is the type a choice must have.
struct ListControlsDropdown {
    QString label {};
    QList<ElegantPopupItem<QVariant>> options {};
    std::function<void(const QVariant&)> onSelected {};   // an invalid QVariant stands for "none"
    std::optional<QChar> icon {};
    bool multiSelect = false;
    QMetaType valueType {};                               // invalid: any type is accepted

    // Hands `value` to onSelected when it is none (an invalid QVariant) or of `valueType`; a value of
    // another type is refused (false) and nothing is called.
    bool select(const QVariant& value) const;

    template <typename T>
    static ListControlsDropdown of(QString label, const QList<ElegantPopupItem<T>>& options,
                                   std::function<void(const std::optional<T>&)> onSelected,
                                   std::optional<QChar> icon = std::nullopt, bool multiSelect = false)
    {
        ListControlsDropdown dropdown;
        dropdown.label = std::move(label);
        for (const ElegantPopupItem<T>& item : options) {
            ElegantPopupItem<QVariant> copy { QVariant::fromValue(item.value), item.label, item.subtitle, item.icon,
                                              item.iconAsset, item.enabled, item.trailing, item.dividerAbove,
                                              item.sectionLabel, item.destructive, item.selected };
            dropdown.options.append(std::move(copy));
        }
        dropdown.onSelected = [onSelected = std::move(onSelected)](const QVariant& value) {
            if (!onSelected)
                return;
            if (!value.isValid())
                onSelected(std::nullopt);
            else
                onSelected(value.value<T>());
        };
        dropdown.icon = icon;
        dropdown.multiSelect = multiSelect;
        dropdown.valueType = QMetaType::fromType<T>();
        return dropdown;
    }
};

struct ElegantListControlsParams {
    bool quietPills = false;            // 40 high on a transparent fill instead of 44 on bgSecondary
    bool embedded = false;              // no card of its own
    qreal breakpoint = 640;             // inner width from which everything sits on one line; infinity: always wrap
    ValueNotifier<QString>* searchController = nullptr;   // owned by the page
    std::optional<QString> searchHint {};  // none: no placeholder
    QList<ListControlsDropdown> filters {};
    std::optional<ListControlsDropdown> sort {};
    QList<QWidget*> actions {};            // the controls take these views
    QWidget* trailing = nullptr;        // taken as well
    bool fillLines = false;             // wrapped items share each line's width instead of sitting centred
};

// Places items on lines `hSpacing` apart, wrapping to new lines `vSpacing` below; each line is centred
// (or start- or end-aligned) and its items are aligned at the line's centre (or bottom).
class ElegantWrapLayout : public QLayout {
    Q_OBJECT
public:
    explicit ElegantWrapLayout(QWidget* parent = nullptr, int hSpacing = OrloSpacing::kSm, int vSpacing = OrloSpacing::kSm);
    ~ElegantWrapLayout() override;

    void setCentredLines(bool centred) { centred_ = centred; invalidate(); }
    // Lines end at the right edge (wins over centring).
    void setEndAlignedLines(bool end) { end_ = end; invalidate(); }
    void setBottomAligned(bool bottom) { bottom_ = bottom; invalidate(); }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(items_.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override;

private:
    int place(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int hSpacing_;
    int vSpacing_;
    bool centred_ = true;
    bool end_ = false;
    bool bottom_ = false;
};

class ElegantListControls : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFilterMenuWidth = 240;
    static constexpr int kSortMenuWidth = 220;
    static constexpr qreal kAlwaysWrap = std::numeric_limits<qreal>::infinity();

    explicit ElegantListControls(ElegantListControlsParams params = {}, QWidget* parent = nullptr);
    ~ElegantListControls() override;

    const ElegantListControlsParams& params() const { return params_; }
    // A rebuild by the page: keys are kept while the number of filters stays the same.
    void setParams(ElegantListControlsParams params);

    // The anchor keys (object names) of the filter pills and of the sort pill.
    QStringList filterKeys() const { return filterKeys_; }
    QString sortKey() const { return sortKey_; }
    QList<ElegantDropdownButton*> filterPills() const;
    ElegantDropdownButton* sortPill() const;
    PageSearchField* searchField() const;
    // The card around the controls while framed (a wide window and not embedded), else null.
    ElegantCard* card() const;
    bool isFramed() const { return card() != nullptr; }
    // The arrangement the last layout used.
    bool isOneLine() const;
    // The popup last opened by a pill (dismissed when none is open).
    ElegantPopupHandle openPopup() const { return popup_; }

    // Presses of the pills (what a click does).
    void openFilter(int index);
    void openSort();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    class Body;
    void rebuild(bool renewKeys);
    void applyFrame();
    void restyle();

    ElegantListControlsParams params_;
    QStringList filterKeys_;
    QString sortKey_;
    Body* body_;
    QWidget* frame_ = nullptr;          // the band holding the card, while framed
    ElegantCard* card_ = nullptr;
    ElegantPopupHandle popup_;
};
