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

#include <functional>
#include <optional>

class ArtifactPanelController;
class ArtifactViewModeController;
class PanelDirtyDot;
class PanelGlyphIdentity;
class PanelIconButton;
class QHBoxLayout;
class QLabel;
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
    ~ArtifactPanelHeader() override;

    // Rebuilds from `controller` (null: zero size).
    void rebuild(ArtifactPanelController* controller);

    enum class Form { none, placeholder, full };
    Form form() const { return form_; }
    // The bar actions placed now, in order.
    QList<PanelAction> placedActions() const { return placed_; }
    // The placed control of `action` (null when not placed).
    QWidget* control(PanelAction action) const;
    // The overflow actions handed to the More menu (none placed: empty).
    QList<PanelAction> moreEntries() const { return moreEntries_; }
    QWidget* moreMenu() const { return more_; }
    bool showsDirtyDot() const;
    PanelGlyphIdentity* identity() const { return identity_; }
    PanelIconButton* closeButton() const { return close_; }
    // The title shown by the placeholder header (empty otherwise).
    QString placeholderTitle() const;

    // Opens a deck's own version history; none: the deck shows no history button.
    using DeckHistoryOpener = std::function<void(QWidget* context, const OpenArtifact& artifact)>;
    static DeckHistoryOpener& deckHistoryOpener();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void clearRow();
    void buildPlaceholder(ArtifactPanelController* controller);
    void buildFull(ArtifactPanelController* controller);
    QWidget* makeControl(PanelAction action, const PanelActionContext& context);
    QWidget* makeOpenEditor(const PanelActionContext& context);

    ArtifactViewModeController* mode_;
    Form form_ = Form::none;
    QHBoxLayout* row_ = nullptr;
    PanelGlyphIdentity* identity_ = nullptr;
    PanelDirtyDot* dirtyDot_ = nullptr;
    PanelIconButton* close_ = nullptr;
    QLabel* placeholderTitle_ = nullptr;
    QList<PanelAction> placed_;
    QList<PanelAction> moreEntries_;
    // Controls kept across rebuilds while their inputs stay the same, by action.
    QHash<int, QPointer<QWidget>> controls_;
    QHash<int, QString> signatures_;
    QPointer<QWidget> more_;
    QString moreSignature_;
    QList<QPointer<QWidget>> spacers_;
};
