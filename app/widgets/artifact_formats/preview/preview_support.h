// What the artifact panel's read-only previews share:
// - `PreviewWebSurface`: where the previews get their web view. By default the web-media library's view
//   (loaded on first use); null when the library cannot be loaded, which a preview shows as a failed load.
//   Tests install a fake that they drive by hand.
// - `PreviewLinkHooks`: the link requests of the previews. `refreshArtifactUrl` heals a view's expired
//   signed link (the vendor refresh link when there is one, else the live panel controller's signed link of
//   the backend id); `refreshSignedUrl` asks the panel controller alone; `openExternally` hands an address to
//   the system opener (http and https only, `isSafeOutsideAddress`). Each answers none when it cannot.
// - `PreviewGlyph`: a glyph of the icon font in a fixed box, in a colour token.
// - `PreviewLoadingView` (a spinner over one line) and `PreviewMessageView` (an icon, a line and a quiet
//   "Try again" button in the accent colour), the states every preview draws on the document canvas.
// - `deckErrorMessage`: the wording of a failed deck or magazine request: an `ArtifactIOError`'s own text, an
//   expired link "That link timed out. Please try again.", else the friendly text.
// - `previewFreshArtifactUrl` and `previewFreshSignedUrl`: the link hooks asked on a preview's behalf; a failure
//   is logged and answers none, as does an empty link.
// - `chromeHidingScript(css)`: a script that adds a style element holding `css` (passed as a JSON string, so
//   nothing in it can end the script) to the page's head, or its root element, as soon as one exists.
//
// Diagnostics go to the debug console under "[ArtifactPreview]". Tests: tests/artifact_previews/.
#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class EmbeddedWebView;
struct EmbeddedWebSettings;

namespace PreviewWebSurface {
using Factory = std::function<EmbeddedWebView*(const EmbeddedWebSettings& settings, QWidget* parent)>;
// The installed factory; empty: the web-media library's view.
Factory& factory();
// A new web view, or null when none can be made.
EmbeddedWebView* create(const EmbeddedWebSettings& settings, QWidget* parent);
} // namespace PreviewWebSurface

struct PreviewLinkHooks {
    using Refresh = std::function<QCoro::Task<std::optional<QString>>(std::optional<QString> backendId,
                                                                      std::optional<QString> refreshUrl)>;
    using RefreshSigned = std::function<QCoro::Task<std::optional<QString>>(QString backendId)>;
    Refresh refreshArtifactUrl;
    RefreshSigned refreshSignedUrl;
    // True when the address was handed to the system.
    std::function<bool(const QUrl& address)> openExternally;

    static PreviewLinkHooks& instance();
    // Puts the defaults back.
    static void reset();
};

// One glyph of the icon font drawn centred in a fixed box of `size`; it lets the pointer through.
class PreviewGlyph : public QWidget {
public:
    PreviewGlyph(char16_t glyph, int size, std::function<QColor(const QWidget*)> color, QWidget* parent = nullptr);
    void setGlyph(char16_t glyph);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char16_t glyph_;
    int size_;
    std::function<QColor(const QWidget*)> color_;
};

class PreviewLoadingView : public QWidget {
    Q_OBJECT
public:
    PreviewLoadingView(const QString& text, QWidget* parent = nullptr);
    const QString& text() const { return text_; }

private:
    QString text_;
};

class PreviewMessageView : public QWidget {
    Q_OBJECT
public:
    PreviewMessageView(const QString& text, std::function<void()> retry, QWidget* parent = nullptr);
    const QString& text() const { return text_; }
    QWidget* retryButton() const { return retry_; }

private:
    QString text_;
    QWidget* retry_ = nullptr;
};

QString deckErrorMessage(const std::exception_ptr& error);
QString chromeHidingScript(const QString& css);
// Whether a status code means the signed link expired (401, 403, 410).
bool isExpiredLinkStatus(int status);
// The hooks' `refreshArtifactUrl` and `refreshSignedUrl`, answering none for an empty link and for a failure,
// which is logged as "<what> link refresh failed".
QCoro::Task<std::optional<QString>> previewFreshArtifactUrl(std::optional<QString> backendId, std::optional<QString> refreshUrl,
                                                            const char* what);
QCoro::Task<std::optional<QString>> previewFreshSignedUrl(QString backendId, const char* what);
