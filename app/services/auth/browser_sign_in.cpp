#include "services/auth/browser_sign_in.h"

#include "config/brand_config.h"
#include "services/http/api_http_client.h"
#include "toolkit/clock.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QGuiApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWindow>

#include <exception>
#include <stdexcept>

namespace {

DesktopAuthTransportMode gLastDesktopMode = DesktopAuthTransportMode::loopback;

bool browserSignInDefaultOpener(const QUrl& address)
{
    return QDesktopServices::openUrl(address);
}

QCoro::Task<QUrl> browserSignInNoWebView(QUrl, WebSignInOptions)
{
    throw std::runtime_error("in-app web sign-in is not available in this build");
    co_return QUrl();
}

void browserSignInDefaultToFront()
{
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) {
        for (QWindow* candidate : QGuiApplication::topLevelWindows()) {
            if (candidate->isVisible() && (candidate->type() == Qt::Window || candidate->type() == Qt::Dialog)) {
                window = candidate;
                break;
            }
        }
    }
    if (!window)
        return;
    if (window->windowStates() & Qt::WindowMinimized)
        window->showNormal();
    window->raise();
    window->requestActivate();
}

DesktopAuthTransport::BrowserOpener gBrowserOpener = browserSignInDefaultOpener;
DesktopAuthTransport::WebSignIn gWebSignIn = browserSignInNoWebView;
std::function<void()> gWindowToFront = browserSignInDefaultToFront;

QString browserSignInAuthBase()
{
    QString base = ApiHttpClient::baseUrlFor(MicroserviceHost::Auth);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString browserSignInEncoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

const char kBrowserSignInDonePage[] =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Access Granted</title></head>"
    "<body style=\"margin:0;display:flex;align-items:center;justify-content:center;height:100vh;"
    "font-family:system-ui,-apple-system,'Segoe UI',Roboto,Helvetica,Arial,sans-serif\">"
    "<div style=\"font-size:2rem;padding:2em;text-align:center\">You may now close this page</div>"
    "</body></html>";

} // namespace

QString toWire(LoopbackAuthEndReason reason)
{
    switch (reason) {
    case LoopbackAuthEndReason::callbackReceived:
        return QStringLiteral("callbackReceived");
    case LoopbackAuthEndReason::timedOut:
        return QStringLiteral("timedOut");
    case LoopbackAuthEndReason::canceled:
        return QStringLiteral("canceled");
    }
    return {};
}

QString toWire(LinkProviderOutcome outcome)
{
    switch (outcome) {
    case LinkProviderOutcome::success:
        return QStringLiteral("success");
    case LinkProviderOutcome::cancelled:
        return QStringLiteral("cancelled");
    case LinkProviderOutcome::failed:
        return QStringLiteral("failed");
    }
    return {};
}

QString toWire(ProviderSignInEnd end)
{
    switch (end) {
    case ProviderSignInEnd::signedIn:
        return QStringLiteral("signedIn");
    case ProviderSignInEnd::emailStep:
        return QStringLiteral("emailStep");
    case ProviderSignInEnd::failed:
        return QStringLiteral("failed");
    case ProviderSignInEnd::waitCancelled:
        return QStringLiteral("waitCancelled");
    case ProviderSignInEnd::declined:
        return QStringLiteral("declined");
    case ProviderSignInEnd::notProvisioned:
        return QStringLiteral("notProvisioned");
    }
    return {};
}

// ---- transport -----------------------------------------------------------------------------------------

QString DesktopAuthTransport::landingUrl()
{
    return browserSignInAuthBase() + QStringLiteral("/oauth/desktop-landing");
}

QString DesktopAuthTransport::callbackScheme()
{
    return QUrl(browserSignInAuthBase()).scheme();
}

WebSignInOptions DesktopAuthTransport::options()
{
    const QUrl landing(landingUrl());
    WebSignInOptions options;
    options.callbackScheme = callbackScheme();
    options.callbackHost = landing.host();
    options.callbackPath = landing.path();
    options.donePageHtml = QString::fromUtf8(kBrowserSignInDonePage);
    return options;
}

QString DesktopAuthTransport::generateVerifier()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString DesktopAuthTransport::challengeFor(const QString& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString DesktopAuthTransport::generateState()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString state;
    state.reserve(32);
    for (int i = 0; i < 32; ++i)
        state.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(62)]));
    return state;
}

QString DesktopAuthTransport::startUrl(const QString& provider, const QString& state, const QString& returnAddress)
{
    const QString encodedReturn = browserSignInEncoded(returnAddress);
    return url::joinPath(browserSignInAuthBase() + QStringLiteral("/oauth"), {provider})
        + QStringLiteral("?origin=mobile&state=") + browserSignInEncoded(state) + QStringLiteral("&brand=")
        + browserSignInEncoded(BrandConfig::brandKey()) + QStringLiteral("&successPath=") + encodedReturn
        + QStringLiteral("&failPath=") + encodedReturn;
}

DesktopAuthTransportMode DesktopAuthTransport::lastDesktopMode()
{
    return gLastDesktopMode;
}

void DesktopAuthTransport::setLastDesktopMode(DesktopAuthTransportMode mode)
{
    gLastDesktopMode = mode;
}

bool DesktopAuthTransport::openInBrowser(const QUrl& address)
{
    return gBrowserOpener(address);
}

void DesktopAuthTransport::setBrowserOpener(BrowserOpener opener)
{
    gBrowserOpener = opener ? std::move(opener) : BrowserOpener(browserSignInDefaultOpener);
}

QCoro::Task<QUrl> DesktopAuthTransport::authenticateInApp(QUrl start)
{
    const WebSignIn webSignIn = gWebSignIn;
    const WebSignInOptions settings = options();
    const QUrl landed = co_await webSignIn(start, settings);
    co_return landed;
}

void DesktopAuthTransport::setWebSignIn(WebSignIn webSignIn)
{
    gWebSignIn = webSignIn ? std::move(webSignIn) : WebSignIn(browserSignInNoWebView);
}

void DesktopAuthTransport::bringWindowToFront()
{
    gWindowToFront();
}

void DesktopAuthTransport::setWindowToFront(std::function<void()> toFront)
{
    gWindowToFront = toFront ? std::move(toFront) : std::function<void()>(browserSignInDefaultToFront);
}

void DesktopAuthTransport::resetForTest()
{
    gLastDesktopMode = DesktopAuthTransportMode::loopback;
    setBrowserOpener({});
    setWebSignIn({});
    setWindowToFront({});
}

// ---- listener ------------------------------------------------------------------------------------------

struct LoopbackAuthListener::Result {
    Completer<std::optional<QUrl>> completion;
    ClockTimer timeout;
};

LoopbackAuthListener::LoopbackAuthListener(QString expectedState, Clock* clock)
    : expectedState_(std::move(expectedState))
    , clock_(clock ? clock : &Clock::system())
    , result_(std::make_shared<Result>())
{
}

LoopbackAuthListener::~LoopbackAuthListener()
{
    result_->timeout.stop();
    close();
}

std::unique_ptr<LoopbackAuthListener> LoopbackAuthListener::bind(const QString& expectedState, Clock* clock)
{
    std::unique_ptr<LoopbackAuthListener> listener(new LoopbackAuthListener(expectedState, clock));
    auto* server = new QTcpServer(listener.get());
    if (!server->listen(QHostAddress(QHostAddress::LocalHost), 0)) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[LoopbackAuthListener] bind failed: ") + server->errorString();
        return nullptr;
    }
    listener->server_ = server;
    listener->port_ = server->serverPort();
    LoopbackAuthListener* self = listener.get();
    connect(server, &QTcpServer::newConnection, self, &LoopbackAuthListener::onNewConnection);
    connect(server, &QTcpServer::acceptError, self, &LoopbackAuthListener::onAcceptError);
    return listener;
}

QString LoopbackAuthListener::redirectUri() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(port_) + QLatin1Char('/');
}

LoopbackAuthListener::Pending* LoopbackAuthListener::pendingFor(QTcpSocket* socket)
{
    for (Pending& entry : pending_) {
        if (entry.socket == socket)
            return &entry;
    }
    return nullptr;
}

void LoopbackAuthListener::onNewConnection()
{
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        if (!socket)
            break;
        // Room for the newcomer: the oldest connection still sending nothing useful goes. A browser
        // sends its request at once, so only idle or trickling connections are ever dropped.
        while (int(pending_.size()) >= kMaxOpenConnections)
            dropConnection(pending_.front().socket);
        Pending entry;
        entry.socket = socket;
        entry.deadline = clock_->singleShot(kRequestHeadTimeoutMs, socket, [this, socket] { dropConnection(socket); });
        pending_.push_back(std::move(entry));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            std::erase_if(pending_, [socket](const Pending& entry) { return entry.socket == socket; });
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackAuthListener::onAcceptError(QAbstractSocket::SocketError error)
{
    // The server stopped accepting. Out of descriptors (other connections or files hold them all) or a
    // connection reset before it was taken is no reason to give up the sign-in: free a descriptor by
    // dropping the oldest idle connection and take connections again shortly.
    // Formatted without a stream: with the descriptors used up, nothing here should need to open one.
    qCDebug(lcAuth, "[LoopbackAuthListener] accept error: %s", qUtf8Printable(server_->errorString()));
    if (error != QAbstractSocket::SocketResourceError && error != QAbstractSocket::NetworkError) {
        complete(std::nullopt);
        return;
    }
    if (!pending_.empty())
        dropConnection(pending_.front().socket);
    acceptRetry_ = clock_->singleShot(kAcceptRetryMs, this, [this] {
        if (!closed_ && server_)
            server_->resumeAccepting();
    });
}

void LoopbackAuthListener::dropConnection(QTcpSocket* socket)
{
    std::erase_if(pending_, [socket](const Pending& entry) { return entry.socket == socket; });
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

void LoopbackAuthListener::onReadable(QTcpSocket* socket)
{
    Pending* found = pendingFor(socket);
    if (!found)
        return;
    QByteArray& buffer = found->head;
    buffer.append(socket->readAll());
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (buffer.size() > kMaxRequestHeadBytes)
            handleRequest(socket, {}, {});
        return;
    }
    const QByteArray requestLine = buffer.left(buffer.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/"))
        handleRequest(socket, {}, {});
    else
        handleRequest(socket, parts[0], parts[1]);
}

void LoopbackAuthListener::handleRequest(QTcpSocket* socket, const QByteArray& method, const QByteArray& target)
{
    std::erase_if(pending_, [socket](const Pending& entry) { return entry.socket == socket; });
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    const auto answer = [socket](const QByteArray& head) {
        // An answered connection finishes writing on its own, also after the listener is gone.
        socket->setParent(nullptr);
        socket->write(head + "Content-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
    };
    const auto notFound = [&answer] { answer("HTTP/1.1 404 Not Found\r\n"); };

    // Only the one callback of this attempt counts: a GET on "/" with our state. Anything else (another
    // tab, a probe, a page guessing the port) is turned away and the wait goes on.
    if (handled_ || result_->completion.isCompleted() || method != "GET" || !target.startsWith('/')) {
        notFound();
        return;
    }
    const qsizetype queryAt = target.indexOf('?');
    const QByteArray rawPath = queryAt < 0 ? target : target.left(queryAt);
    const QByteArray rawQuery = queryAt < 0 ? QByteArray() : target.mid(queryAt + 1);
    const QUrlQuery query(QString::fromUtf8(rawQuery));
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    if (rawPath != "/" || expectedState_.isEmpty() || state != expectedState_) {
        notFound();
        return;
    }

    QUrl callback;
    callback.setScheme(QStringLiteral("http"));
    callback.setHost(QStringLiteral("127.0.0.1"));
    callback.setPort(port_);
    callback.setPath(QString::fromUtf8(rawPath), QUrl::TolerantMode);
    if (!rawQuery.isEmpty())
        callback.setQuery(QString::fromUtf8(rawQuery), QUrl::TolerantMode);
    handled_ = true;

    QString landing = DesktopAuthTransport::landingUrl();
    if (query.hasQueryItem(QStringLiteral("error")) || query.queryItemValue(QStringLiteral("status")) == QLatin1String("error"))
        landing += QStringLiteral("?error=1");
    answer("HTTP/1.1 302 Found\r\ncache-control: no-store\r\nlocation: " + QUrl(landing).toEncoded()
           + "\r\nReferrer-Policy: no-referrer\r\n");
    try {
        DesktopAuthTransport::bringWindowToFront();
    } catch (const std::exception& error) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[LoopbackAuthListener] window-to-front failed (non-fatal): ")
                + QString::fromUtf8(error.what());
    }
    if (!result_->completion.isCompleted())
        endReason_ = LoopbackAuthEndReason::callbackReceived;
    complete(callback);
}

void LoopbackAuthListener::complete(std::optional<QUrl> callback)
{
    if (result_->completion.isCompleted())
        return;
    result_->timeout.stop();
    result_->completion.complete(std::move(callback));
}

QCoro::Task<std::optional<QUrl>> LoopbackAuthListener::waitForCallback(qint64 timeoutMs)
{
    QPointer<LoopbackAuthListener> self(this);
    const std::shared_ptr<Result> result = result_;
    if (!result->completion.isCompleted()) {
        result->timeout = clock_->singleShot(timeoutMs, this, [this] {
            if (result_->completion.isCompleted())
                return;
            if (!endReason_)
                endReason_ = LoopbackAuthEndReason::timedOut;
            complete(std::nullopt);
        });
    }
    std::optional<QUrl> callback = co_await result->completion.wait();
    if (self)
        self->close();
    co_return callback;
}

void LoopbackAuthListener::cancel()
{
    if (result_->completion.isCompleted())
        return;
    endReason_ = LoopbackAuthEndReason::canceled;
    complete(std::nullopt);
}

std::function<void()> LoopbackAuthListener::cancelAction()
{
    QPointer<LoopbackAuthListener> self(this);
    return [self] {
        if (self)
            self->cancel();
    };
}

void LoopbackAuthListener::close()
{
    if (closed_ || !server_)
        return;
    closed_ = true;
    acceptRetry_.stop();
    server_->close();
    // Connections not answered yet are dropped.
    std::vector<QTcpSocket*> open;
    for (const Pending& entry : pending_)
        open.push_back(entry.socket);
    pending_.clear();
    for (QTcpSocket* socket : open)
        socket->abort();
}

// ---- embedded browser profile and the X link guard -----------------------------------------------------

QCoro::Task<> WindowsAuthWebviewReset::clear(QString temporaryFolder)
{
    const QString folder = (temporaryFolder.isEmpty() ? QDir::tempPath() : temporaryFolder) + QStringLiteral("/EBWebView");
    for (int attempt = 1; attempt <= 3; ++attempt) {
        QDir profile(folder);
        if (!profile.exists() || profile.removeRecursively())
            co_return;
        if (attempt == 3) {
            qCDebug(lcAuth).noquote() << QStringLiteral("[WindowsAuthWebviewReset] clear failed (non-fatal): could not remove ")
                    + folder;
            co_return;
        }
        co_await sleepOn(Clock::system(), 300);
    }
}

QCoro::Task<bool> XLinkHijackGuard::guardOrProceed(QWidget*, QString)
{
    // No installed app captures sign-in links here.
    co_return true;
}
