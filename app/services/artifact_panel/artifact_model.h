// The records the artifact panel keeps about what it shows: the live `Artifact` object, where it came
// from (`ArtifactSource`), the `OpenArtifact` record, the `DocumentEditSession` of a document opened for
// in-place saving and the image editor's route payload. Plain data; no input or output.
#pragma once

#include "models/artifact_pre_open_signal.h"
#include "services/artifact_panel/document_format.h"
#include "toolkit/change_notifier.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

// Base of every object the panel can show. Listeners hear `changed()` when it changes.
class Artifact : public ChangeNotifier {
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;
    ~Artifact() override = default;

    // A short lower-case name of the kind: "image", "video", ..., "saga-review-grid", or a buffer's own.
    virtual QString kind() const = 0;
    // Identifies the content shown.
    virtual QString fingerprint() const = 0;
    // The panel was hidden (false) or shown again (true); nothing unless a kind overrides it.
    virtual void onVisibilityChanged(bool visible) { Q_UNUSED(visible); }
    // Releases players and listeners; the object is not used again afterwards.
    virtual void dispose() {}

    // The editable buffers (EditableArtifact) answer true and give their current content's bytes.
    virtual bool isEditable() const { return false; }
    virtual QByteArray serialize() const { return {}; }
};

// Where the open artifact's bytes came from, with the backend path that takes edited bytes when any.
struct UrlSource {
    QString url;
    std::optional<QString> saveUrl;
    friend bool operator==(const UrlSource&, const UrlSource&) = default;
};

// Made inside the application (bytes handed over, the live review grid).
struct InlineSource {
    friend bool operator==(const InlineSource&, const InlineSource&) = default;
};

using ArtifactSource = std::variant<UrlSource, InlineSource>;

// "UrlSource" or "InlineSource".
QString sourceTypeName(const ArtifactSource& source);
// The URL of a UrlSource, else nothing.
std::optional<QString> sourceUrl(const ArtifactSource& source);
// The save URL of a UrlSource that has one, else nothing.
std::optional<QString> sourceSaveUrl(const ArtifactSource& source);

struct OpenArtifact {
    // The panel's own identity of this showing (a fresh version-4 UUID), not the backend id.
    QString id;
    QString title;
    std::optional<QString> summary;
    ArtifactSource source = InlineSource {};
    // Absent only for the campaign review grid.
    std::optional<DocumentFormat> formatHint;
    // The live object, owned by the panel controller.
    std::shared_ptr<Artifact> artifact;
    std::optional<QString> backendArtifactId;
    std::optional<QString> openedFromConversationId;
    // GET on it yields a fresh link for artifacts whose link comes from an outside vendor.
    std::optional<QString> refreshUrl;

    // An editable artifact from a URL source with a save URL.
    bool canSaveToSource() const;
    // A fresh version-4 UUID without braces.
    static QString newId();
};

struct DocumentEditSession {
    std::optional<QString> backendArtifactId;
    // The hash of the last known server version: the expected hash of the next save.
    std::optional<QString> contentHash;
    // Absent until the lease is granted and again after it is lost.
    std::optional<QString> leaseToken;
    // The server's words when another editor holds the lease.
    std::optional<QString> lockMessage;
    // True once the first lease attempt has finished, whatever its outcome.
    bool ready = false;
    friend bool operator==(const DocumentEditSession&, const DocumentEditSession&) = default;
};

// The payload of "/documents/image/<documentId>/editor".
struct ImageEditorPageArgs {
    QString documentId;
    QString imageUrl;
    QString fileName;
    std::optional<QString> conversationId;
    friend bool operator==(const ImageEditorPageArgs&, const ImageEditorPageArgs&) = default;
};
