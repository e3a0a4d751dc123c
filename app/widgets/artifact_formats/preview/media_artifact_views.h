// The artifact panel's read-only views of pictures, videos and the files it cannot show, beside the card
// shown while an artifact is open in a full-screen editor.
//
// - `ImageArtifactView`: the picture (raster or SVG, decoded by `ImageLoader`) fitted into a pan-and-zoom canvas
//   (scale 0.5 to 6) on the document canvas colour, over a checkerboard once it is shown. While it loads: a
//   spinner and "Loading image…". A failed load heals the link once (below); otherwise "Couldn't load image".
// - `VideoArtifactView`: the `VideoArtifact`'s player on a black stage at the video's aspect ratio, with its
//   controls over the bottom edge (a seek bar, the position, play/pause, the duration and "Open externally");
//   "Loading video…" until the player is ready; "Couldn't play video" when it failed and cannot heal.
// - `DownloadOnlyArtifactView`: an icon, the title (two lines at most), a subtitle and "Download" ("Saving" with
//   a spinner while it runs). A download fetches the bytes without the session's credentials and opens the save
//   dialog; "Saved" on success, nothing when cancelled. An expired link asks the panel controller once for a fresh
//   one (only with a backend id) and tries again; else the toast "This link timed out" / "Refresh to try again."
//   with "Retry", or "Couldn't download the file" / "Please try again.".
// - `EditingInStudioCard`: "Editing in Studio", "Your changes are open in the full-screen editor." and "Open the
//   editor".
//
// Healing (image and video): a view can heal when it has a backend id or a refresh link. The first failure of an
// episode asks `PreviewLinkHooks::refreshArtifactUrl` for a fresh address after the current frame and reloads the
// artifact from it (`reloadFrom`); a second failure before a successful load shows the error. The attempt mark is
// cleared when a load succeeds. Every step after a wait checks that the view still exists.
//
// `openImageEditor` pushes "/documents/image/<id>/editor" with an `ImageEditorPageArgs`. `formatMediaClock` writes
// 65 s as "01:05" and 3725 s as "1:02:05". Tests: tests/artifact_previews/.
#pragma once

#include "services/artifact_panel/document_format.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ImageArtifact;
class VideoArtifact;
class PrimaryButton;
class QLabel;
class QStackedLayout;

QString formatMediaClock(qint64 milliseconds);

class ImageArtifactView : public QWidget {
    Q_OBJECT
public:
    ImageArtifactView(std::shared_ptr<ImageArtifact> artifact, std::optional<QString> backendArtifactId,
                      std::optional<QString> refreshUrl, QWidget* parent = nullptr);
    ~ImageArtifactView() override;

    enum class State { loading, shown, failed };
    State state() const { return state_; }
    bool healAttempted() const { return healAttempted_; }
    bool isHealing() const { return healing_; }
    bool isSvgShown() const { return svg_; }
    QImage picture() const { return picture_; }
    bool canHeal() const;

signals:
    void stateChanged();

private:
    void onArtifactChanged();
    void load();
    void onLoadError();
    void heal();
    void show(State state);

    std::shared_ptr<ImageArtifact> artifact_;
    std::optional<QString> backendArtifactId_;
    std::optional<QString> refreshUrl_;
    QString loadedUrl_;
    int generation_ = 0;
    bool healAttempted_ = false;
    bool healing_ = false;
    bool svg_ = false;
    QImage picture_;
    State state_ = State::loading;
    QStackedLayout* stack_;
    QWidget* loading_;
    QWidget* error_;
    QPointer<QWidget> canvas_;
};

class VideoArtifactView : public QWidget {
    Q_OBJECT
public:
    VideoArtifactView(std::shared_ptr<VideoArtifact> artifact, std::optional<QString> backendArtifactId,
                      std::optional<QString> refreshUrl, QWidget* parent = nullptr);
    ~VideoArtifactView() override;

    enum class State { loading, playing, failed };
    State state() const { return state_; }
    bool healAttempted() const { return healAttempted_; }
    bool isHealing() const { return healing_; }
    bool canHeal() const;
    // The controls' texts and the play/pause button (null until the player is shown).
    QString positionText() const;
    QString durationText() const;
    QWidget* playPauseButton() const;
    QWidget* openExternallyButton() const;

signals:
    void stateChanged();

private:
    void rebuild();
    void heal();
    void openExternally();

    std::shared_ptr<VideoArtifact> artifact_;
    std::optional<QString> backendArtifactId_;
    std::optional<QString> refreshUrl_;
    bool healAttempted_ = false;
    bool healing_ = false;
    State state_ = State::loading;
    QStackedLayout* stack_;
    QWidget* loading_;
    QWidget* error_;
    QPointer<QWidget> stage_;
};

class DownloadOnlyArtifactView : public QWidget {
    Q_OBJECT
public:
    DownloadOnlyArtifactView(QString url, DocumentFormat format, char16_t icon, QString subtitle, QString title,
                             std::optional<QString> backendArtifactId, QWidget* parent = nullptr);

    bool isSaving() const { return saving_; }
    const QString& currentUrl() const { return currentUrl_; }
    PrimaryButton* button() const { return button_; }
    // A press of the button.
    void download();

signals:
    void savingChanged();

private:
    void setSaving(bool saving);

    QString currentUrl_;
    DocumentFormat format_;
    QString title_;
    std::optional<QString> backendArtifactId_;
    bool saving_ = false;
    PrimaryButton* button_;
};

class EditingInStudioCard : public QWidget {
    Q_OBJECT
public:
    EditingInStudioCard(char16_t icon, std::function<void()> openEditor, QWidget* parent = nullptr);
    QWidget* openButton() const { return open_; }

private:
    QWidget* open_;
};

// Opens the image editor on the picture shown.
void openImageEditor(QWidget* context, const ImageArtifact& artifact, std::optional<QString> conversationId,
                     const QString& backendArtifactId, const QString& fileName);
