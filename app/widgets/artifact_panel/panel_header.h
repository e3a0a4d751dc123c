// The 48 px bar on top of the artifact panel. With an artifact open: the format glyph (a click copies the
// artifact's link), the unsaved-changes dot, then the actions the format offers (`toolbarFor`) that show now
// (`panelActionShowsNow`), in `PanelAction` order, grouped by `ToolbarZone` with dividers between zones, the
// More menu last, then the close button. While loading or failed with nothing open: the placeholder header
// (document glyph, the prettified label, close). With nothing at all: zero size.
//
// The save button's tooltip reads, in order of precedence: "Save" / "Nothing to save" when it can save (dirty
// or not); "Locked by another editor" when another editor holds the lease; "Preparing to edit" while the edit
// session is acquiring its lease; "Saved copy only" otherwise. It is enabled only when it can save and the
// buffer is dirty. A stale save shows the toast "Someone else saved this first", any other failure
// "Could not save".
//
// The header reads the controller at each build and does not listen by itself: the panel rebuilds it.
// Controls of other files come from `PanelActionRegistry` (panel_action.h).
#pragma once

#include "widgets/artifact_panel/panel_action.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class ArtifactPanelController;
class ArtifactViewModeController;
class PanelIconButton;
class QHBoxLayout;
class QTimer;
enum class DocumentFormat;

// "q3_sales-report.csv" -> "Q3 sales report": drops one trailing extension, turns runs of "-" and "_" into
// one space, folds white space, upper-cases the first letter when the result has no capital; an empty result
// gives the name back unchanged.
QString prettifyPanelFileName(const QString& name);

// The actions a format offers (a membership set; the bar's order is always `PanelAction`'s): the format's row,
// `publish` where the format has a publish target, and `openConversation` for every format. An artifact without
// a format offers nothing.
QSet<PanelAction> toolbarFor(std::optional<DocumentFormat> format);


class ArtifactPanelHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    explicit ArtifactPanelHeader(ArtifactViewModeController* mode, QWidget* parent = nullptr);

    // Rebuilds from `controller` (null: zero size).
    void rebuild(ArtifactPanelController* controller);

    enum class Form { none, placeholder, full };
    Form form() const { return form_; }
    // The bar actions placed now, in order.
    QList<PanelAction> placedActions() const { return placed_; }
    // The placed control of `action` (null when not placed).
    QWidget* control(PanelAction action) const;
    bool hasMoreMenu() const { return more_ != nullptr; }
    bool showsDirtyDot() const { return dirtyDot_ != nullptr; }
    QString titleText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ArtifactViewModeController* mode_;
    Form form_ = Form::none;
    QHBoxLayout* row_ = nullptr;
    QList<PanelAction> placed_;
    QHash<int, QPointer<QWidget>> controls_;
    QPointer<QWidget> more_;
    QPointer<QWidget> dirtyDot_;
    QPointer<QWidget> title_;
};
