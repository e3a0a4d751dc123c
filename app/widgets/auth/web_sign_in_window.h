// The in-app web sign-in: a window that shows the provider's pages in the in-app web view, in a private
// session, and ends when a page is sent to the callback address (the authentication host's landing page).
// That page is not loaded: its address carries the tokens, and the caller reads them from it.
//
//     WebSignInWindow::install();   // at start-up: becomes DesktopAuthTransport's in-app web sign-in
//
// `run(start, options)` opens the window and gives the callback address. It throws WebSignInCanceled when
// the user presses "Cancel" or closes the window, and std::runtime_error when the web view cannot be
// loaded or the options' time-out passes. A page that fails to load stays on screen (the user can cancel).
#pragma once

#include "services/auth/browser_sign_in.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <QCoroTask>

class EmbeddedWebMediaFactory;
class EmbeddedWebView;
class QLabel;
class QTimer;

class WebSignInWindow : public QWidget {
    Q_OBJECT
public:
    enum class End { none, callback, canceled, timedOut };

    WebSignInWindow(WebSignInOptions options, EmbeddedWebMediaFactory& engine, QWidget* parent = nullptr);
    ~WebSignInWindow() override;

    static void install();
    static QCoro::Task<QUrl> run(QUrl start, WebSignInOptions options);
    // Whether `url` is the callback of `options`: same scheme, host and path.
    static bool matchesCallback(const QUrl& url, const WebSignInOptions& options);
    // The window of the sign-in under way, if any.
    static WebSignInWindow* current();

    void start(const QUrl& url);
    void cancel();

    EmbeddedWebView* webView() const { return view_; }
    End end() const { return end_; }
    QUrl callback() const { return callback_; }

signals:
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void finish(End end, const QUrl& callback = {});

    WebSignInOptions options_;
    EmbeddedWebView* view_ = nullptr;
    QLabel* title_ = nullptr;
    QTimer* timeout_ = nullptr;
    End end_ = End::none;
    QUrl callback_;
};
