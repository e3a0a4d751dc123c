// The artifacts the panel shows without editing them in place: pictures, videos, audio clips, PDF, Word and
// PowerPoint files, slide decks and magazines. Each is made from a URL by the panel controller.
//
// Video and audio own a player (artifact_player.h) and start playing as soon as it is ready. Download links
// expire, so pictures, videos and audio switch to a fresh link with `reloadFrom` without being rebuilt; the
// fingerprint keeps naming the first link. A video's late answer from a player it has replaced is dropped by
// its init generation. A video pauses when the panel is hidden and does not resume when it is shown again;
// audio keeps playing. After `dispose`, `reloadFrom` and every player callback do nothing.
#pragma once

#include "services/artifact_panel/artifact_model.h"

#include <QPointer>
#include <QString>

#include <optional>

class ArtifactAudioPlayer;
class ArtifactVideoPlayer;

class ImageArtifact : public Artifact {
    Q_OBJECT
public:
    explicit ImageArtifact(QString url, QObject* parent = nullptr);
    QString kind() const override { return QStringLiteral("image"); }
    QString fingerprint() const override { return QStringLiteral("image:") + url_; }
    // The URL it was made with, and the one it shows now.
    const QString& url() const { return url_; }
    const QString& currentUrl() const { return currentUrl_; }
    bool isDisposed() const { return disposed_; }
    void reloadFrom(const QString& freshUrl);
    void dispose() override;

private:
    QString url_;
    QString currentUrl_;
    bool disposed_ = false;
};

class VideoArtifact : public Artifact {
    Q_OBJECT
public:
    // Starts loading `url` at once.
    explicit VideoArtifact(QString url, QObject* parent = nullptr);
    ~VideoArtifact() override;
    QString kind() const override { return QStringLiteral("video"); }
    QString fingerprint() const override { return fingerprint_; }
    const QString& url() const { return url_; }
    const QString& currentUrl() const { return currentUrl_; }
    ArtifactVideoPlayer* player() const { return player_; }
    bool isInitialized() const { return initialized_; }
    bool hasError() const { return hasError_; }
    bool isReloading() const { return reloading_; }
    bool isDisposed() const { return disposed_; }
    int initGeneration() const { return initGeneration_; }
    void reloadFrom(const QString& freshUrl);
    void onVisibilityChanged(bool visible) override;
    void dispose() override;

private:
    void start(const QString& url);
    void fail();

    QString url_;
    QPointer<ArtifactVideoPlayer> player_;
    QString fingerprint_;
    QString currentUrl_;
    bool initialized_ = false;
    bool hasError_ = false;
    bool disposed_ = false;
    int initGeneration_ = 0;
    bool reloading_ = false;
};

class AudioArtifact : public Artifact {
    Q_OBJECT
public:
    // Starts loading `url` at once.
    explicit AudioArtifact(QString url, QObject* parent = nullptr);
    ~AudioArtifact() override;
    QString kind() const override { return QStringLiteral("audio"); }
    QString fingerprint() const override { return fingerprint_; }
    const QString& url() const { return url_; }
    const QString& currentUrl() const { return currentUrl_; }
    ArtifactAudioPlayer* player() const { return player_; }
    bool hasError() const { return hasError_; }
    bool isReloading() const { return reloading_; }
    bool isDisposed() const { return disposed_; }
    void reloadFrom(const QString& freshUrl);
    void dispose() override;

private:
    QString url_;
    QPointer<ArtifactAudioPlayer> player_;
    QString fingerprint_;
    QString currentUrl_;
    bool hasError_ = false;
    bool disposed_ = false;
    bool reloading_ = false;
};

// PDF, Word and PowerPoint files: only their URL.
class UrlOnlyArtifact : public Artifact {
    Q_OBJECT
public:
    UrlOnlyArtifact(QString kind, QString url, QObject* parent = nullptr);
    QString kind() const override { return kind_; }
    QString fingerprint() const override { return kind_ + QLatin1Char(':') + url_; }
    const QString& url() const { return url_; }

private:
    QString kind_;
    QString url_;
};

class PdfArtifact : public UrlOnlyArtifact {
    Q_OBJECT
public:
    explicit PdfArtifact(QString url, QObject* parent = nullptr)
        : UrlOnlyArtifact(QStringLiteral("pdf"), std::move(url), parent)
    {
    }
};

class DocxArtifact : public UrlOnlyArtifact {
    Q_OBJECT
public:
    explicit DocxArtifact(QString url, QObject* parent = nullptr)
        : UrlOnlyArtifact(QStringLiteral("docx"), std::move(url), parent)
    {
    }
    // The one sentence of its download-only view.
    static QString downloadSentence() { return QStringLiteral("Ready to download. Word documents open in Word or Pages."); }
};

class PptxArtifact : public UrlOnlyArtifact {
    Q_OBJECT
public:
    explicit PptxArtifact(QString url, QObject* parent = nullptr)
        : UrlOnlyArtifact(QStringLiteral("pptx"), std::move(url), parent)
    {
    }
    static QString downloadSentence() { return QStringLiteral("Ready to download. Presentations open in PowerPoint or Keynote."); }
};

// A deck or magazine stored on the server; the server fingerprint is the content hash of its last known
// version (the expected hash of the editors' next save).
class ServerDocumentArtifact : public Artifact {
    Q_OBJECT
public:
    ServerDocumentArtifact(QString kind, QString backendArtifactId, QString title, QString downloadUrl,
                           std::optional<QString> serverFingerprint, QObject* parent = nullptr);
    QString kind() const override { return kind_; }
    // "<kind>:<backend id>:<server fingerprint or unknown>"
    QString fingerprint() const override;
    const QString& backendArtifactId() const { return backendArtifactId_; }
    const QString& title() const { return title_; }
    const QString& downloadUrl() const { return downloadUrl_; }
    const std::optional<QString>& serverFingerprint() const { return serverFingerprint_; }
    // Clears the server fingerprint before a reload from the server.
    void forgetFingerprint();

protected:
    void storeAfterSave(const QString& fingerprint, const QString& downloadUrl);

private:
    QString kind_;
    QString backendArtifactId_;
    QString title_;
    QString downloadUrl_;
    std::optional<QString> serverFingerprint_;
};

class DeckArtifact : public ServerDocumentArtifact {
    Q_OBJECT
public:
    DeckArtifact(QString backendArtifactId, QString title, QString downloadUrl, std::optional<QString> serverFingerprint,
                 QObject* parent = nullptr)
        : ServerDocumentArtifact(QStringLiteral("deck"), std::move(backendArtifactId), std::move(title),
                                 std::move(downloadUrl), std::move(serverFingerprint), parent)
    {
    }
    void updateAfterSave(const QString& fingerprint, const QString& downloadUrl) { storeAfterSave(fingerprint, downloadUrl); }
};

class MagazineArtifact : public ServerDocumentArtifact {
    Q_OBJECT
public:
    MagazineArtifact(QString backendArtifactId, QString title, QString downloadUrl, std::optional<QString> serverFingerprint,
                     QObject* parent = nullptr)
        : ServerDocumentArtifact(QStringLiteral("magazine"), std::move(backendArtifactId), std::move(title),
                                 std::move(downloadUrl), std::move(serverFingerprint), parent)
    {
    }
    // The pagination is the magazine editor's to keep; only the fingerprint and the link are stored here.
    template <typename Pagination>
    void updateAfterSave(const QString& fingerprint, const Pagination&, const QString& downloadUrl)
    {
        storeAfterSave(fingerprint, downloadUrl);
    }
};
