// A slide deck's exports and its version history, the two deck actions of the artifact panel.
//
// `exportDeckAs` has the server convert the deck (`ArtifactIO::exportDeck`), downloads the result without the
// session's credentials and saves it through the save dialog: pictures as a ZIP ("<title>-<scale>x.zip" when the
// server names none; the scale comes from `PngScaleDialog` first, and a cancelled dialog calls no server), PDF and
// PowerPoint under the panel's standard file name. "Saved" on success, nothing when the save dialog is cancelled,
// "That export isn't ready yet" with the server's words for an unavailable format, else "Could not export" with
// `deckErrorMessage`. Toasts go to the panel's report context while it exists.
//
// `DeckVersionHistorySheet::show` lists the deck's versions newest first ("CURRENT" on the first), opens one in the
// panel ("Open") or makes an older one the latest ("Revert to this"; one revert at a time, every button disabled and
// a spinner on its row meanwhile; the dialog closes on success, "Reverted" / "This is now the latest version.", and
// stays with "Could not revert" when the request fails). States: three shimmering rows while loading, "No earlier
// versions yet.", or the error text with "Try again". The panel controller comes from `ArtifactPanelController::live()`.
// Tests: tests/artifact_previews/.
#pragma once

#include "services/artifact_panel/artifact_io_records.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class DeckArtifact;
class QVBoxLayout;

QCoro::Task<> exportDeckAs(QPointer<QWidget> context, std::shared_ptr<DeckArtifact> deck, DeckExportFormat format, QString title);

class PngScaleDialog : public QWidget {
    Q_OBJECT
public:
    explicit PngScaleDialog(QWidget* parent = nullptr);
    int scale() const { return scale_; }
    void setScale(int scale);
    // 1, 2 or 3; none when cancelled.
    static QCoro::Task<std::optional<int>> show(QPointer<QWidget> context);

private:
    int scale_ = 1;
    class ElegantSegmentedControl* segments_;
};

class DeckVersionHistorySheet : public QWidget {
    Q_OBJECT
public:
    enum class LoadState { loading, loaded, empty, error };

    DeckVersionHistorySheet(std::shared_ptr<DeckArtifact> deck, QPointer<QWidget> callerContext, QString title,
                            QWidget* parent = nullptr);
    // Shows the dialog; finishes when it closes.
    static QCoro::Task<> show(std::shared_ptr<DeckArtifact> deck, QPointer<QWidget> context, QString title);

    LoadState loadState() const { return state_; }
    const QList<DeckVersion>& versions() const { return versions_; }
    const std::optional<QString>& revertingId() const { return reverting_; }
    std::optional<QString> errorText() const { return error_; }
    // The row of version i (newest first); null when not shown.
    QWidget* row(int index) const;

    void fetch();
    void openVersion(const DeckVersion& version);
    void revertToVersion(const DeckVersion& version);

signals:
    void stateChanged();

private:
    void render();
    void close();

    std::shared_ptr<DeckArtifact> deck_;
    QPointer<QWidget> caller_;
    QString title_;
    LoadState state_ = LoadState::loading;
    QList<DeckVersion> versions_;
    std::optional<QString> error_;
    std::optional<QString> reverting_;
    QVBoxLayout* body_;
    QPointer<QWidget> bodyContent_;
    QList<QPointer<QWidget>> rows_;
};
