// The artifact panel's previews of a PDF and of a magazine issue: their signed addresses loaded into a web view
// (`PreviewWebArea`), with the main page's load watched.
//
// `PdfArtifactView`: a strip with "Open in browser" and "Copy link" ("Link copied") over the area. "Loading PDF…"
// while loading. HTTP 401, 403 or 410 asks once for a fresh link (`PreviewLinkHooks::refreshArtifactUrl`, only when
// the view has a backend id or a refresh link, never while one is in flight) and reloads in a fresh web view; a second
// expiry, or a refresh without an address, shows "This preview timed out. Refresh to reload it."; other failures
// "Couldn't load this PDF. Try again.". "Try again" reloads the same address (after a failure) or asks for a fresh link
// (after an expiry). The attempt mark is cleared by a load that finished without an HTTP error, and by "Try again"
// after a failure.
//
// `MagazineArtifactView`: the same area alone ("Loading issue…", "Couldn't load this issue. Try again."); its healing
// asks the panel controller for the signed link (`refreshSignedUrl`), once until "Try again", which reloads
// the last address without asking.
//
// Every web view is keyed by the kind, the current address and a reload counter that only grows. Every report checks
// that the view still exists. `exportMagazinePdf` saves the issue as "<title>.pdf" through the save dialog ("Saved";
// a cancelled dialog shows nothing; "Couldn't export this issue" with the server's words, else "Could not export").
// `openMagazineEditor` pushes "/documents/magazine/<id>/editor" with the artifact. Tests: tests/artifact_previews/.
#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class MagazineArtifact;
class PdfArtifact;
class PreviewWebArea;

class PdfArtifactView : public QWidget {
    Q_OBJECT
public:
    PdfArtifactView(std::shared_ptr<PdfArtifact> artifact, std::optional<QString> backendArtifactId,
                    std::optional<QString> refreshUrl, QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    bool isFailed() const { return failed_; }
    bool isExpired() const { return expired_; }
    bool healAttempted() const { return healAttempted_; }
    bool isHealing() const { return healing_; }
    int reloadCounter() const { return reloads_; }
    const QString& currentUrl() const { return currentUrl_; }
    bool canHeal() const;
    PreviewWebArea* area() const { return area_; }
    QWidget* openInBrowserButton() const { return openButton_; }
    QWidget* copyLinkButton() const { return copyButton_; }

    void retry();
    void copyLink();
    void openExternally();

signals:
    void stateChanged();

private:
    void render();
    void onHttpError(int status);
    void handleExpiry();
    void askForFreshLink(bool fromRetry);

    std::shared_ptr<PdfArtifact> artifact_;
    std::optional<QString> backendArtifactId_;
    std::optional<QString> refreshUrl_;
    bool loading_ = true;
    bool failed_ = false;
    bool expired_ = false;
    bool healAttempted_ = false;
    bool healing_ = false;
    bool httpErrorSeen_ = false;
    int reloads_ = 0;
    QString currentUrl_;
    PreviewWebArea* area_;
    QWidget* openButton_;
    QWidget* copyButton_;
};

class MagazineArtifactView : public QWidget {
    Q_OBJECT
public:
    explicit MagazineArtifactView(std::shared_ptr<MagazineArtifact> artifact, QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    bool isFailed() const { return failed_; }
    bool isExpired() const { return expired_; }
    bool healAttempted() const { return healAttempted_; }
    int reloadCounter() const { return reloads_; }
    QString currentUrl() const;
    PreviewWebArea* area() const { return area_; }

    void retry();

signals:
    void stateChanged();

private:
    void render();
    void handleExpiry();

    std::shared_ptr<MagazineArtifact> artifact_;
    bool loading_ = true;
    bool failed_ = false;
    bool expired_ = false;
    bool healAttempted_ = false;
    int reloads_ = 0;
    std::optional<QString> refreshedUrl_;
    PreviewWebArea* area_;
};

// Never throws; reports through toasts at the panel's report context (else `context`).
QCoro::Task<> exportMagazinePdf(QPointer<QWidget> context, std::shared_ptr<MagazineArtifact> magazine, QString title);
void openMagazineEditor(QWidget* context, const std::shared_ptr<MagazineArtifact>& magazine);
