// Pictures and videos full screen, one page each: zoom for pictures, share and save actions, and a
// video's still with an "Open video" button (videos are never played inside the application).
#pragma once

#include "theme/ui/elegant/media/media_asset.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ElegantIconButton;
class QLabel;
class QStackedWidget;

enum class MediaAction { none, save, share };

enum class MediaGallerySaveResult { saved, accessDenied, failed };

// Where "Save to photos" and "Share" hand the bytes. The defaults write into the user's pictures folder
// and offer the file on the clipboard; tests put their own in place.
class MediaPlatform {
public:
    using GallerySaver = std::function<MediaGallerySaveResult(const QByteArray& bytes, const QString& fileName)>;
    // True when the file was handed over; false or a throw is a failure.
    using Sharer = std::function<bool(const QByteArray& bytes, const QString& fileName, const QString& mimeType)>;
    // The bytes at an address; throws on failure.
    using Fetcher = std::function<QCoro::Task<QByteArray>(QUrl url)>;

    static void setGallerySaver(GallerySaver saver);   // empty: the default
    static void setSharer(Sharer sharer);              // empty: the default
    static void setFetcher(Fetcher fetcher);           // empty: the application's HTTP client

    static MediaGallerySaveResult saveToGallery(const QByteArray& bytes, const QString& fileName);
    static bool share(const QByteArray& bytes, const QString& fileName, const QString& mimeType);
    static QCoro::Task<QByteArray> fetch(QUrl url);
};

class MediaViewer : public QWidget {
    Q_OBJECT
public:
    MediaViewer(QList<MediaAsset> assets, int startIndex, QWidget* parent = nullptr);
    ~MediaViewer() override;

    // Shows the viewer over `context`'s whole window; finishes when it closes.
    static QCoro::Task<> open(QWidget* context, QList<MediaAsset> assets, int startIndex);

    const QList<MediaAsset>& assets() const { return assets_; }
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);
    MediaAction runningAction() const { return action_; }
    // "2 / 5".
    QString titleText() const;
    bool showsActions() const;
    ElegantIconButton* shareButton() const { return shareButton_; }
    ElegantIconButton* saveButton() const { return saveButton_; }
    ElegantIconButton* closeButton() const { return closeButton_; }
    // The page of item `index` once built ("image:<i>:<url>" or "video:<i>:<url>" as object name).
    QWidget* pageAt(int index) const;
    QWidget* currentPage() const { return pageAt(currentIndex_); }

    // The last non-empty path segment of the address, else "image.jpg".
    static QString filenameFor(const QString& url);
    // By the part after the last "." (lower case): png, gif, webp, heic, else image/jpeg.
    static QString mimeTypeFor(const QString& fileName);
    static QString pageKey(const MediaAsset& asset, int index);

    QSize sizeHint() const override;

public slots:
    void saveCurrent();
    void shareCurrent();

signals:
    void closeRequested();
    // The running action changed (started or ended).
    void actionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QCoro::Task<> runSave(MediaAsset asset);
    QCoro::Task<> runShare(MediaAsset asset);
    void refreshBar();
    QWidget* buildPage(int index);
    bool stillShown() const;

    QList<MediaAsset> assets_;
    int currentIndex_ = 0;
    MediaAction action_ = MediaAction::none;
    QStackedWidget* pager_;
    QList<QWidget*> pages_;
    QLabel* title_;
    ElegantIconButton* closeButton_;
    ElegantIconButton* shareButton_;
    ElegantIconButton* saveButton_;
    QWidget* shareSpinner_;
    QWidget* saveSpinner_;
    QWidget* actions_;
    int wheelAccumulator_ = 0;
};
