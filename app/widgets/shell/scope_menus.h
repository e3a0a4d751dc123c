// The lists of dashboard picks: focus on one unit the business runs, or on everything.
//
// ScopeMenuColumn is the shell's 280-wide middle column for "/scope": it watches the tree's
// ScopeContextViewModel and changes the pick itself. ScopeSwitcherRows is the same list as plain rows for
// a host that supplies the data and the actions (a sheet that closes itself first, for instance).
//
//     auto* rows = new ScopeSwitcherRows({.bands = scope->bands(), .subjects = scope->operatesSubjects(),
//                                         .currentToken = scope->currentToken(),
//                                         .onEverything = [...] {...}, .onPick = [...](const DashboardPick& p) {...},
//                                         .onAddAnother = [...] {...}});
//
// Both name the kind of unit with the category nouns ("branch", "site", ...) and end with an entry that
// leads to the page where units are added.
//
// Views: `ScopeMenuColumn(model = tree's)` (280 wide; `setNavigate` replaces the router's `go` in tests),
// `ScopeSwitcherRows(ScopeSwitcherRowsParams{bands, subjects, currentToken, onEverything, onPick, onAddAnother})`,
// the rows `ScopeMenuRow` / `ScopeMenuAddRow`, and the wording helpers `ScopeMenuColumn::categorySingular`,
// `headerLabel`, `pickLabel`, `ScopeSwitcherRows::showBandLabels`, `addAnotherLabel`. Asset
// `assets/icons/target.svg`.
#pragma once

#include "models/dashboard_pick.h"
#include "models/subject.h"
#include "theme/pressable_widget.h"
#include "view_models/shell/scope_context_view_model.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
class ScopeContextViewModel;

// One selectable row: a card with a 16 by 16 glyph and a one-line label. The card takes the pointer; the
// row takes the keyboard focus (ring around the card) and Space or Enter.
class ScopeMenuRow : public PressableWidget {
    Q_OBJECT
public:
    enum class Kind {
        all,      // the column's everything row
        pick,     // the column's pick rows
        switcher, // the switcher's rows
    };
    static constexpr const char* kTargetIcon = "assets/icons/target.svg";

    // `iconAsset` draws that vector glyph; without one a selection mark keeps the labels aligned.
    ScopeMenuRow(Kind kind, QString label, bool selected, std::function<void()> onTap,
                 std::optional<QString> iconAsset = std::nullopt, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    const QString& label() const { return label_; }
    bool isSelected() const { return selected_; }
    const std::optional<QString>& iconAsset() const { return iconAsset_; }
    // 600 when selected; else 400 for pick rows and 500 for the others.
    int labelWeight() const;
    // Runs the row's tap action (what a click on the card does).
    void tap() const;

protected:
    void trigger() override { tap(); }
    bool hitButton(const QPoint& pos) const override;
    QRectF focusRingRect() const override;
    qreal focusRingRadius() const override;
    void paintEvent(QPaintEvent*) override { }

private:
    QWidget* card_ = nullptr;
    Kind kind_;
    QString label_;
    bool selected_;
    std::function<void()> onTap_;
    std::optional<QString> iconAsset_;
};

// The "+ Add another ..." entry: secondary text with a click cursor; the whole text is the target.
class ScopeMenuAddRow : public PressableWidget {
    Q_OBJECT
public:
    ScopeMenuAddRow(QString text, std::function<void()> onTap, QMargins inset, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void tap() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void trigger() override { tap(); }
    bool hitButton(const QPoint& pos) const override;
    QRectF focusRingRect() const override;
    qreal focusRingRadius() const override { return 4; }
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRectF textRect() const;

    QString text_;
    std::function<void()> onTap_;
    QMargins inset_;
};

class ScopeMenuColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;

    // Watches `model`; without one, the scope context of the tree the column is placed in.
    explicit ScopeMenuColumn(ScopeContextViewModel* model = nullptr, QWidget* parent = nullptr);

    // The noun for a category, looked up in upper case: "constituency", "branch", "site", "farm", else "place".
    static QString categorySingular(const QString& category);
    // "What you run" with two or more bands; otherwise from the distinct categories (letter case counts)
    // of the subjects without a unit kind: none "What you run", one "Pick a <noun>", more "Pick a place you run".
    static QString headerLabel(const QList<DashboardPickGroup>& bands, const QList<Subject>& subjects);
    // The pick's label, followed by " · " and the label of the unit it lies inside when known.
    static QString pickLabel(const DashboardPick& pick);

    // Where the add row leads (the router's go by default; tests replace it).
    void setNavigate(std::function<void(const QString& location)> navigate) { navigate_ = std::move(navigate); }

    ScopeContextViewModel* model() const { return model_; }
    QString headerText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void attach(ScopeContextViewModel* model);
    void rebuild();
    void go(const QString& location);

    QPointer<ScopeContextViewModel> model_;
    QWidget* content_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    std::function<void(const QString&)> navigate_;
};

struct ScopeSwitcherRowsParams {
    QList<DashboardPickGroup> bands;
    QList<Subject> subjects;
    std::optional<QString> currentToken;
    std::function<void()> onEverything;
    std::function<void(const DashboardPick& pick)> onPick;
    std::function<void()> onAddAnother;
};

class ScopeSwitcherRows : public QWidget {
    Q_OBJECT
public:
    explicit ScopeSwitcherRows(ScopeSwitcherRowsParams params, QWidget* parent = nullptr);

    // Band labels are shown with two or more bands.
    static bool showBandLabels(const QList<DashboardPickGroup>& bands);
    // From the distinct upper-case categories of the subjects without a unit kind: more than one gives
    // "Add another place you run", else "Add another <noun>" ("Add another place" with none).
    static QString addAnotherLabel(const QList<Subject>& subjects);

    const ScopeSwitcherRowsParams& params() const { return params_; }

private:
    ScopeSwitcherRowsParams params_;
};
