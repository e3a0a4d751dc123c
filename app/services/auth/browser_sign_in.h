// Sign-in with an outside identity provider in the system browser. The browser is sent to the
// provider's start page on the authentication host with our loopback address as the way back; the
// one-shot listener below takes the single callback (GET on "/" carrying the attempt's state) and the app
// trades its one-time code, together with the secret verifier whose digest it sent, for tokens. When no
// listener can be bound or no browser opened, an in-app web sign-in ends on the landing page instead.
//
//     auto listener = LoopbackAuthListener::bind(state);          // nullptr when binding failed
//     DesktopAuthTransport::openInBrowser(startUrl);
//     const std::optional<QUrl> callback = co_await listener->waitForCallback();
//
// The platform parts (opening the browser, the in-app web sign-in, bringing the window to the front) are
// seams on DesktopAuthTransport that tests replace.
//
// Browser sign-in (`auth_service_browser.cpp`, `browser_sign_in.h`): `signInWithProvider(provider, onWaitingEnded,
// onWaitingStarted)` binds a `LoopbackAuthListener` for the attempt's state, opens the provider's start page in the
// browser and trades the callback's one-time code plus the verifier for tokens at `/oauth/desktop-exchange`, then
// runs `tryAutoLogin`. The listener accepts only a GET on "/" whose `state` matches; anything else gets 404 and the
// wait goes on (240 s on the service's clock). The in-app fallback and `linkProvider` refuse a landing address
// without the attempt's state; closing the in-app window ends a sign-in as `waitCancelled`. Failures are reported fire-and-forget to `/oauth/desktop-signin-report` on a bare
// client.
#pragma once

#include "models/wire_enum.h"
#include "toolkit/clock.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class Clock;
class QTcpServer;
class QTcpSocket;
class QWidget;

enum class DesktopAuthTransportMode { loopback, webviewLanding };
enum class LoopbackAuthEndReason { callbackReceived, timedOut, canceled };
QString toWire(LoopbackAuthEndReason reason);

// What the in-app web sign-in is handed.
struct WebSignInOptions {
    QString callbackScheme;
    QString callbackHost;
    QString callbackPath;
    bool ephemeralSession = true;
    qint64 timeoutMs = 300000;
    bool useInAppWebView = true;
    bool silentSignIn = false;
    // Shown when the sign-in is done.
    QString donePageHtml;
};

// The user closed the in-app web sign-in. Its text holds "CANCELED", which callers match.
class WebSignInCanceled : public std::runtime_error {
public:
    WebSignInCanceled()
        : std::runtime_error("CANCELED: the sign-in window was closed")
    {
    }
};

class DesktopAuthTransport {
public:
    DesktopAuthTransport() = delete;

    // The authentication base URL followed by /oauth/desktop-landing.
    static QString landingUrl();
    // The scheme of the authentication base URL.
    static QString callbackScheme();
    static WebSignInOptions options();
    // 32 random bytes, URL-safe Base64 without padding (43 characters).
    static QString generateVerifier();
    // Lower-case hex SHA-256 of the verifier's UTF-8 bytes.
    static QString challengeFor(const QString& verifier);
    // 32 characters from a-z, A-Z, 0-9.
    static QString generateState();
    // The provider's start page: origin, state, brand, both return addresses (URL-encoded).
    static QString startUrl(const QString& provider, const QString& state, const QString& returnAddress);

    // The transport last used (initially loopback).
    static DesktopAuthTransportMode lastDesktopMode();
    static void setLastDesktopMode(DesktopAuthTransportMode mode);

    // ---- platform seams ----
    // Opens an address in the default browser; false when it could not. Default: QDesktopServices.
    using BrowserOpener = std::function<bool(const QUrl&)>;
    static bool openInBrowser(const QUrl& address);
    static void setBrowserOpener(BrowserOpener opener);
    // Runs the in-app web sign-in from `start` and gives the address of the first page that matches the
    // options' callback; throws WebSignInCanceled when the user closes it, another exception when it
    // fails. The start-up installs the in-app web view (app/widgets/auth/web_sign_in_window.h); until
    // then the default throws, and the fallback ends as a failed sign-in.
    using WebSignIn = std::function<QCoro::Task<QUrl>(QUrl start, WebSignInOptions options)>;
    static QCoro::Task<QUrl> authenticateInApp(QUrl start);
    static void setWebSignIn(WebSignIn webSignIn);
    // Brings the application window to the front. Default: raises and activates the active (else first
    // visible) top-level window.
    static void bringWindowToFront();
    static void setWindowToFront(std::function<void()> toFront);
    // Default seams and mode back (tests).
    static void resetForTest();
};

// One loopback listener per attempt, owned by the code that bound it.
class LoopbackAuthListener : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultTimeoutMs = 240000;
    static constexpr qsizetype kMaxRequestHeadBytes = 16 * 1024;
    // At most this many connections wait for their request head; past it the oldest one is dropped, so
    // that a flood of idle connections cannot use up the process's descriptors.
    static constexpr int kMaxOpenConnections = 16;
    // A connection that has not sent its whole request head this long after it was accepted is dropped.
    static constexpr qint64 kRequestHeadTimeoutMs = 5000;
    // After an accept error (out of descriptors, say) accepting starts again this much later.
    static constexpr qint64 kAcceptRetryMs = 250;

    // Listens on 127.0.0.1 on a port the system picks, for the callback carrying `expectedState`.
    // nullptr when binding failed. Time-outs run on `clock` (the system clock by default).
    static std::unique_ptr<LoopbackAuthListener> bind(const QString& expectedState, Clock* clock = nullptr);
    ~LoopbackAuthListener() override;

    quint16 port() const { return port_; }
    // http://127.0.0.1:<port>/
    QString redirectUri() const;

    // The callback address; nothing on time-out, cancel or a listen error. Closes the listener in every
    // case.
    QCoro::Task<std::optional<QUrl>> waitForCallback(qint64 timeoutMs = kDefaultTimeoutMs);
    // Ends the wait with `canceled` when it is still open.
    void cancel();
    // cancel() as a callable that is safe to keep after the listener is gone.
    std::function<void()> cancelAction();
    // Closes the server (open connections dropped) once.
    void close();

    std::optional<LoopbackAuthEndReason> endReason() const { return endReason_; }
    bool handled() const { return handled_; }
    bool isClosed() const { return closed_; }

private:
    explicit LoopbackAuthListener(QString expectedState, Clock* clock);
    void onNewConnection();
    void onAcceptError(QAbstractSocket::SocketError error);
    void onReadable(QTcpSocket* socket);
    // Aborts a connection that has not been answered.
    void dropConnection(QTcpSocket* socket);
    // True when the request is the callback; answers the socket either way.
    void handleRequest(QTcpSocket* socket, const QByteArray& method, const QByteArray& target);
    void complete(std::optional<QUrl> callback);

    struct Result;
    // A connection still sending its request head.
    struct Pending {
        QTcpSocket* socket = nullptr;
        QByteArray head;
        ClockTimer deadline;
    };
    Pending* pendingFor(QTcpSocket* socket);

    QString expectedState_;
    Clock* clock_;
    QTcpServer* server_ = nullptr;
    quint16 port_ = 0;
    bool handled_ = false;
    bool closed_ = false;
    std::optional<LoopbackAuthEndReason> endReason_;
    std::shared_ptr<Result> result_;
    std::vector<Pending> pending_; // oldest first
    ClockTimer acceptRetry_;
};

enum class LinkProviderOutcome { success, cancelled, failed };
QString toWire(LinkProviderOutcome outcome);

struct LinkProviderResult {
    LinkProviderOutcome outcome = LinkProviderOutcome::failed;
    std::optional<QString> message;
};

// How a sign-in with a provider ended. A user who cancels the wait for the browser, or turns the X
// sign-in down, ends it with an outcome like any other.
enum class ProviderSignInEnd {
    signedIn,
    // A temporary account: the e-mail step comes next (AuthService::temporaryUserState holds its state).
    emailStep,
    failed,
    // The user cancelled the wait for the browser.
    waitCancelled,
    // The user turned the X sign-in down.
    declined,
    // The account does not exist yet (`description` says why).
    notProvisioned,
};
QString toWire(ProviderSignInEnd end);

struct ProviderSignInResult {
    static constexpr const char* kNotProvisionedDescription =
        "Your account has not been provisioned yet. Please contact your organization administrator to obtain access.";

    ProviderSignInEnd end = ProviderSignInEnd::failed;
    // The server's description of a notProvisioned end.
    QString description;

    // Signed in, or taken to the e-mail step.
    bool succeeded() const { return end == ProviderSignInEnd::signedIn || end == ProviderSignInEnd::emailStep; }
    bool cancelled() const { return end == ProviderSignInEnd::waitCancelled || end == ProviderSignInEnd::declined; }
};

// Removes the embedded browser's profile folder (EBWebView in the temporary folder): up to three
// attempts 300 ms apart; a last failure is only logged.
class WindowsAuthWebviewReset {
public:
    static QCoro::Task<> clear(QString temporaryFolder = {});
};

// Asked before an X sign-in: whether an installed X app would capture the sign-in link. Nothing on
// this platform captures links, so the sign-in goes on.
class XLinkHijackGuard {
public:
    static QCoro::Task<bool> guardOrProceed(QWidget* context, QString provider);
};
