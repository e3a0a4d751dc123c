// The kit's drop-down: a one-line trigger (an ElegantDropdownButton) showing the label of the chosen
// option, or a placeholder, that opens an anchored popup menu of the options, optionally with a search
// box. The select keeps no value: it shows `value` and reports the row chosen in the menu.
//
//     auto* sort = new ElegantSelect<QString>({ .options = {{"new", "Newest"}, {"old", "Oldest"}},
//         .value = current, .onChanged = [this](const QString& v) { setSort(v); } });
#pragma once

#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"

#include <QChar>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

template <typename T>
struct ElegantSelectOption {
    T value {};
    QString label {};
    QChar icon {};   // leading glyph of the icon font in the menu (null: none)
};

template <typename T>
struct ElegantSelectParams {
    QList<ElegantSelectOption<T>> options {};
    bool searchable = false;
    QString searchHint = QStringLiteral("Search");
    std::optional<T> value {};
    std::function<void(const T& value)> onChanged {};
    bool enabled = true;
    QString placeholder = QStringLiteral("Select");
    qreal menuWidth = 240;
    bool compact = false;                   // trigger 32 high instead of 40
    bool pill = false;
    std::optional<QString> leadingText {};  // such as "Feed: "
    std::optional<QColor> fillColor {};
    std::optional<QColor> textColor {};
};

// What the trigger draws, without the value type.
struct ElegantSelectLook {
    QString text;
    qreal height = 40;
    std::optional<QColor> fillColor;   // none: the button's own card colour (pill)
    std::optional<QColor> textColor;
    bool pill = false;
    std::optional<QString> leadingText;
    bool enabled = true;
};

// The part of the select that does not depend on the value type: the trigger and its anchor key.
class ElegantSelectBase : public QWidget {
    Q_OBJECT
public:
    ElegantDropdownButton* trigger() const { return trigger_; }
    // The key the trigger carries (its object name); made once per select.
    const QString& anchorKey() const { return anchorKey_; }
    // The menu opened last (dismissed or empty when none is open).
    const ElegantPopupHandle& menuHandle() const { return menu_; }
    bool isEnabledSelect() const { return look_.enabled; }
    qreal opacity() const { return look_.enabled ? 1.0 : 0.5; }

    // Opens the menu as a tap on an enabled trigger does; nothing when disabled.
    void open();

    static constexpr qreal kDisabledOpacity = 0.5;

protected:
    explicit ElegantSelectBase(QWidget* parent);
    void applyLook(ElegantSelectLook look);
    virtual ElegantPopupHandle showMenu() = 0;

private:
    ElegantDropdownButton* trigger_;
    QString anchorKey_;
    ElegantSelectLook look_;
    ElegantPopupHandle menu_;
};

template <typename T>
class ElegantSelect : public ElegantSelectBase {
public:
    explicit ElegantSelect(ElegantSelectParams<T> params = {}, QWidget* parent = nullptr)
        : ElegantSelectBase(parent)
    {
        setParams(std::move(params));
    }

    const ElegantSelectParams<T>& params() const { return params_; }
    void setParams(ElegantSelectParams<T> params)
    {
        params_ = std::move(params);
        ElegantSelectLook look;
        look.text = shownText(params_);
        look.height = params_.compact ? 32 : 40;
        look.fillColor = params_.fillColor;
        look.textColor = params_.textColor;
        look.pill = params_.pill;
        look.leadingText = params_.leadingText;
        look.enabled = params_.enabled;
        applyLook(std::move(look));
    }

    // The label of the first option whose value equals `value`, else the placeholder.
    static QString shownText(const ElegantSelectParams<T>& params)
    {
        if (params.value) {
            for (const auto& option : params.options)
                if (option.value == *params.value)
                    return option.label;
        }
        return params.placeholder;
    }

    // The menu rows: one per option, ticked when its value equals `value`.
    static QList<ElegantPopupItem<T>> menuItems(const ElegantSelectParams<T>& params)
    {
        QList<ElegantPopupItem<T>> items;
        for (const auto& option : params.options) {
            ElegantPopupItem<T> item;
            item.value = option.value;
            item.label = option.label;
            item.icon = option.icon;
            item.selected = params.value && option.value == *params.value;
            items.append(item);
        }
        return items;
    }

protected:
    ElegantPopupHandle showMenu() override
    {
        ElegantPopupOptions options;
        options.menuWidth = params_.menuWidth;
        options.searchable = params_.searchable;
        options.searchHint = params_.searchHint;
        // The caller may rebuild (or drop) this select from its handler: hold the handler, not the select.
        const auto report = params_.onChanged;
        return showElegantPopup<T>(trigger(), this, menuItems(params_),
            [report](const T& value) { if (report) report(value); }, options);
    }

private:
    ElegantSelectParams<T> params_;
};
