// Pick one value, or several, from options shown as pill-shaped chips. The control adapts to the list:
// up to five options (or `inlineChips`) are chips in place; a longer list collapses into one row showing
// the choice that opens a panel of chips (with a search box from twelve options); the searchable layout
// shows the chosen chips plus a few others, finds the rest by typing and can offer to add a typed value.
// The control keeps no selection: it shows `value` / `values` and reports picks through its callbacks.
//
//     new ElegantChoiceChips<QString>({ .options = {{.value = "mon", .label = "Mon"}, {.value = "tue", .label = "Tue"}},
//         .values = QSet<QString>{"mon"}, .onChangedMulti = [this](const QSet<QString>& days) { setDays(days); } });
//
// Tests: `tests/kit_forms/`; gallery shots `kit_forms_{light,dark}.png`.
#pragma once

#include "theme/pressable_widget.h"
#include "theme/text_style.h"
#include "theme/orlo_tokens.h"

#include <QChar>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <type_traits>

class AnimatedValue;
class ElegantDelayedTooltip;
class ElegantTextField;
class QGraphicsOpacityEffect;
class QLineEdit;
class ThemedLabel;
class TextEditingController;

// One option without its value: what a chip draws and what search matches.
struct ElegantChoiceLook {
    bool enabled = true;
    QString label {};
    std::optional<QString> detail {};
    QChar icon {};                              // small glyph before the text (null: none)
    std::function<QWidget*()> leading {};       // a custom mark (a provider logo); wins over `icon`
    QString valueText {};                       // the value's text form (a typed value equal to it is not "new")

    // `label`, or `label` · `detail`: the tooltip, the accessibility label and what search matches.
    QString plainText() const;
    bool hasMark() const { return static_cast<bool>(leading) || !icon.isNull(); }
};

template <typename T>
struct ElegantChoiceOption {
    T value {};
    bool enabled = true;
    QString label {};
    std::optional<QString> detail {};
    QChar icon {};
    std::function<QWidget*()> leading {};   // builds the mark; the chip takes the widget

    QString plainText() const { return detail ? label + QStringLiteral(" · ") + *detail : label; }
};

template <typename T>
struct ElegantChoiceChipsParams {
    bool inlineChips = false;                        // always chips in place, never the collapsed row
    QList<ElegantChoiceOption<T>> options {};
    std::optional<T> value {};                        // single mode
    std::function<void(const T& value)> onChanged {};
    std::optional<QSet<T>> values {};                 // given: multiple mode
    std::function<void(const QSet<T>& values)> onChangedMulti {};
    std::optional<QString> actionLabel {};
    std::function<void()> onAction {};
    bool compact = false;                             // 32 high chips with 13 px labels
    bool searchable = false;
    std::function<void(const QString& text)> onAdd {};
    std::function<bool(const QString& text)> canAdd {};
    QString searchHint = QStringLiteral("Search");
    bool inlineSearch = false;                        // the typing box sits among the chosen chips
    bool enabled = true;
    QString placeholder = QStringLiteral("Choose");
};

// Sizes and text styles of a chip, shared by drawing and measuring.
class ElegantChoiceChipGeometry {
public:
    ElegantChoiceChipGeometry() = delete;
    static TextStyle labelStyle(const QWidget* context, bool bold, bool compact = false);
    static TextStyle detailStyle(const QWidget* context);
    static qreal height(bool compact) { return compact ? 32 : 40; }
    static qreal padding(bool compact) { return compact ? 12 : 16; }
    // Text in the bold style + 2 × padding + 24 with a mark + 18 (check mark or spacers) + 2 (border).
    static qreal width(const ElegantChoiceLook& look, const QWidget* context, bool compact);
};

// One chip: an option, the action chip or the "Add " chip.
class ElegantChoiceChip : public PressableWidget {
    Q_OBJECT
public:
    struct Params {
        ElegantChoiceLook look {};
        bool selected = false;
        bool compact = false;
        bool multi = false;          // a checkbox-like node for assistive technology
        std::function<void()> onTap {};
    };
    explicit ElegantChoiceChip(Params params, QWidget* parent = nullptr);

    const Params& params() const { return params_; }
    bool isOverflowing() const { return overflowing_; }
    void setOverflowing(bool overflowing);
    qreal naturalWidth() const;
    qreal opacity() const { return params_.look.enabled ? 1.0 : 0.4; }
    QColor fillColor() const;
    QColor borderColor() const;
    // The text as drawn at the current width (cut with an ellipsis when squeezed).
    QString shownText() const;
    ElegantDelayedTooltip* delayedTooltip() const { return tooltip_; }
    Q_INVOKABLE void activate();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool acceptsPress() const override { return params_.look.enabled; }
    void trigger() override;
    qreal focusRingRadius() const override { return height() / 2.0; }

private:
    QRectF textRect() const;

    Params params_;
    QWidget* leading_ = nullptr;
    AnimatedValue* selection_;
    ElegantDelayedTooltip* tooltip_;
    bool overflowing_ = false;
};

// Chips flowing left to right, 8 between chips and between lines; lines are as tall as their tallest
// item and items are centred across the line. A trailing widget (the typing box) may follow the chips.
class ElegantChoiceChipWrap : public QWidget {
    Q_OBJECT
public:
    explicit ElegantChoiceChipWrap(QWidget* parent = nullptr);
    // Replaces the chips (the old ones go once their own events are done).
    void setChips(const QList<ElegantChoiceChip*>& chips);
    void setTrailing(QWidget* trailing, int minWidth, int maxWidth);
    QList<ElegantChoiceChip*> chips() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

    static constexpr int kGap = OrloSpacing::kSm;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;

    QList<QPointer<ElegantChoiceChip>> chips_;
    QPointer<QWidget> trailing_;
    int trailingMin_ = 160;
    int trailingMax_ = 260;
};

// The row of the collapsed layout: the choice (or a summary, or the placeholder) and a turning chevron.
class ElegantChoiceCollapsedRow : public PressableWidget {
    Q_OBJECT
public:
    struct Params {
        QString text {};
        std::optional<QString> detail {};
        QChar icon {};
        std::function<QWidget*()> leading {};
        bool bold = false;            // a choice or a summary; the placeholder is regular and secondary
        bool expanded = false;
        bool enabled = true;
        std::function<void()> onTap {};
    };
    explicit ElegantChoiceCollapsedRow(QWidget* parent = nullptr);
    void setParams(Params params);
    const Params& params() const { return params_; }
    QString shownText() const;
    qreal chevronTurn() const;    // 0 closed, 0.5 open (half a turn)
    Q_INVOKABLE void activate();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return params_.enabled; }
    void trigger() override;
    qreal focusRingRadius() const override { return height() / 2.0; }

private:
    QRectF textRect() const;

    Params params_;
    QWidget* leading_ = nullptr;
    AnimatedValue* turn_;
};

// The control without its value type: options are known by their index.
class ElegantChoiceChipsView : public QWidget {
    Q_OBJECT
public:
    enum class Layout { chips, collapsed, searchable, inlineSearch };

    struct Model {
        QList<ElegantChoiceLook> options;
        QList<bool> selected;          // per option
        bool multi = false;
        int current = -1;              // single mode: the first option equal to the value
        std::optional<QString> actionLabel;
        std::function<void()> onAction;
        bool compact = false;
        bool searchable = false;
        std::function<void(const QString&)> onAdd;
        std::function<bool(const QString&)> canAdd;
        QString searchHint;
        bool inlineSearch = false;
        bool enabled = true;
        QString placeholder;
        bool inlineChips = false;
        std::function<void(int index)> onPick;   // after the control's own checks
    };

    ~ElegantChoiceChipsView() override;

    Layout layoutKind() const;
    bool isInlineLayout() const;       // `inlineChips`, or at most 5 options
    bool hasSearch() const;            // `searchable`, or at least 12 options
    std::optional<QString> multiSummary() const;
    std::optional<QString> addable() const;
    bool isExpanded() const { return expanded_; }
    QString query() const { return query_; }
    qreal opacity() const;

    // What the user can do, as a tap, an edit or a submit would.
    void pick(int index);
    void setExpanded(bool open);
    void add(const QString& text);
    void setSearchText(const QString& text);
    void submitSearch();

    // Parts for tests and screens (hidden ones are not in use by the current layout).
    ElegantChoiceCollapsedRow* collapsedRow() const { return row_; }
    ElegantTextField* searchField() const { return searchField_; }
    ElegantTextField* panelSearchField() const { return panelSearch_; }
    QLineEdit* typingBox() const { return typingBox_; }
    QWidget* panel() const { return panel_; }
    // Chips shown now in the main wrap (in place, the searchable list, or the chosen chips of the
    // inline search), in the panel, and among the inline search's matches.
    QList<ElegantChoiceChip*> chips() const;
    QList<ElegantChoiceChip*> panelChips() const;
    QList<ElegantChoiceChip*> matchChips() const;
    // The messages shown now ("Nothing matches.", "Nothing to pick yet.", "Type to find others."); empty: none.
    QString messageText() const;
    QString noteText() const;

    static constexpr int kMotionMs = 220;
    static constexpr int kFadeMs = 150;

protected:
    explicit ElegantChoiceChipsView(QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;
    void setModel(Model model);
    const Model& model() const { return model_; }

private:
    void rebuild();
    QList<ElegantChoiceChip*> chipsFor(const QList<int>& indices, const std::optional<QString>& addText,
                                       bool withAction, bool allSelected = false);
    QList<int> filtered() const;
    bool matches(int index) const;
    void queryEdited(const QString& text);
    void placePanel();

    Model model_;
    bool expanded_ = false;
    QString query_;
    TextEditingController* controller_;
    QGraphicsOpacityEffect* dim_;
    AnimatedValue* fade_;
    AnimatedValue* open_;
    ElegantChoiceCollapsedRow* row_;
    QWidget* panel_;
    QWidget* panelBody_;
    ElegantTextField* panelSearch_;
    QWidget* panelSearchGap_;
    ElegantChoiceChipWrap* panelWrap_;
    ThemedLabel* panelMessage_;
    ElegantTextField* searchField_;
    QWidget* searchGap_;
    ElegantChoiceChipWrap* mainWrap_;
    QLineEdit* typingBox_;
    ThemedLabel* message_;
    QWidget* noteGap_;
    ThemedLabel* note_;
    QWidget* matchesGap_;
    ElegantChoiceChipWrap* matchesWrap_;
    bool syncingTyping_ = false;
};

// The value's text form, for the "is this typed text already an option" check.
template <typename T>
QString elegantChoiceValueText(const T& value)
{
    if constexpr (std::is_same_v<T, QString>)
        return value;
    else if constexpr (std::is_same_v<T, bool>)
        return value ? QStringLiteral("true") : QStringLiteral("false");
    else if constexpr (std::is_arithmetic_v<T>)
        return QString::number(value);
    else if constexpr (std::is_enum_v<T>)
        return QString::number(qint64(value));
    else
        return QVariant::fromValue(value).toString();
}

template <typename T>
class ElegantChoiceChips : public ElegantChoiceChipsView {
public:
    explicit ElegantChoiceChips(ElegantChoiceChipsParams<T> params = {}, QWidget* parent = nullptr)
        : ElegantChoiceChipsView(parent)
    {
        setParams(std::move(params));
    }

    const ElegantChoiceChipsParams<T>& params() const { return params_; }
    void setParams(ElegantChoiceChipsParams<T> params)
    {
        params_ = std::move(params);
        Model m;
        m.multi = params_.values.has_value();
        for (qsizetype i = 0; i < params_.options.size(); ++i) {
            const ElegantChoiceOption<T>& option = params_.options[i];
            ElegantChoiceLook look {};
            look.enabled = option.enabled;
            look.label = option.label;
            look.detail = option.detail;
            look.icon = option.icon;
            look.leading = option.leading;
            look.valueText = elegantChoiceValueText(option.value);
            m.options.append(std::move(look));
            const bool equal = params_.value && option.value == *params_.value;
            if (!m.multi && equal && m.current < 0)
                m.current = int(i);
            m.selected.append(m.multi ? params_.values->contains(option.value) : equal);
        }
        m.actionLabel = params_.actionLabel;
        m.onAction = params_.onAction;
        m.compact = params_.compact;
        m.searchable = params_.searchable;
        m.onAdd = params_.onAdd;
        m.canAdd = params_.canAdd;
        m.searchHint = params_.searchHint;
        m.inlineSearch = params_.inlineSearch;
        m.enabled = params_.enabled;
        m.placeholder = params_.placeholder;
        m.inlineChips = params_.inlineChips;
        m.onPick = [this](int index) { report(index); };
        setModel(std::move(m));
    }

private:
    void report(int index)
    {
        if (index < 0 || index >= params_.options.size())
            return;
        const T picked = params_.options[index].value;
        if (params_.values) {
            // The new set keeps values that match no option; the caller passes it back.
            QSet<T> next = *params_.values;
            if (next.contains(picked))
                next.remove(picked);
            else
                next.insert(picked);
            if (const auto changed = params_.onChangedMulti)
                changed(next);
            return;
        }
        // Picking the current option again neither clears it nor reports.
        if (params_.value && picked == *params_.value)
            return;
        if (const auto changed = params_.onChanged)
            changed(picked);
    }

    ElegantChoiceChipsParams<T> params_;
};
