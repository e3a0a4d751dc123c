// The area of a web preview (PDF, magazine, deck): the document canvas colour, a web view that fills it, and the
// layers above it (a loading line, a message with "Try again", a preview's own overlay). The previews keep their
// state; the area only shows what they ask for (`showState`, or layer by layer).
//
// `showWeb(key, url)` keeps the web view while the key stays the same and makes a fresh one for a new key (a new
// address or a raised reload counter), so a retry never reuses a web view that failed; `dropWeb` removes it. The
// area passes on the view's reports: `loadStopped`, and load and HTTP errors of the main page only (failures of
// pictures and frames inside the page are dropped). Without a web view (the web library is missing) the load
// fails on the next turn. Reports of a replaced view never arrive.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class EmbeddedWebView;
class PreviewLoadingView;
class PreviewMessageView;

class PreviewWebArea : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool showPdf = false;
        bool autoplayMedia = false;
        // Injected at the start of every document of each web view.
        QStringList startScripts;
    };
    PreviewWebArea(Options options, QString loadingText, QWidget* parent = nullptr);

    void showWeb(const QString& key, const QUrl& url);
    void dropWeb();
    void setLoading(bool loading);
    // A message with "Try again"; none hides it.
    void setMessage(const std::optional<QString>& text, std::function<void()> retry = {});
    // What a preview asks for in one go: the web view of `key` and `url` unless the load failed or the link
    // expired, the loading line while loading and neither, and the expired or the failed message with "Try again"
    // running `retry`.
    struct State {
        QString key;
        QUrl url;
        bool loading = false;
        bool failed = false;
        bool expired = false;
        QString failedText;
    };
    void showState(const State& state, std::function<void()> retry);
    // A layer of the preview's own above the web view and under the loading line and the message.
    void setOverlay(QWidget* overlay);

    EmbeddedWebView* webView() const;
    const QString& webKey() const { return key_; }
    bool isLoadingShown() const;
    std::optional<QString> messageShown() const;
    PreviewMessageView* message() const { return message_; }

signals:
    void webCreated(EmbeddedWebView* view);
    void loadStopped();
    void mainFrameLoadError(const QString& description);
    void mainFrameHttpError(int status);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    Options options_;
    QString loadingText_;
    QString key_;
    QPointer<EmbeddedWebView> web_;
    QPointer<QWidget> overlay_;
    PreviewLoadingView* loading_;
    QPointer<PreviewMessageView> message_;
    int generation_ = 0;
};
