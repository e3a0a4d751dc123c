#include "widgets/auth/web_sign_in_window.h"

#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "toolkit/log_categories.h"
#include "toolkit/widgets/embedded_web_media.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroSignal>

#include <stdexcept>

namespace {

QPointer<WebSignInWindow> gWebSignInWindow;

} // namespace

WebSignInWindow::WebSignInWindow(WebSignInOptions options, EmbeddedWebMediaFactory& engine, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , options_(std::move(options))
{
    gWebSignInWindow = this;
    setWindowTitle(QStringLiteral("Sign in"));
    setObjectName(QStringLiteral("webSignInWindow"));
    resize(520, 680);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppTheme::bg(this));
    setPalette(palette);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 8, 8);
    title_ = new QLabel(this);
    title_->setFont(AppTheme::bodyMedium().font());
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, AppTheme::txtSecondary(this));
    title_->setPalette(titlePalette);
    header->addWidget(title_, 1);
    CleanButtonParams cancelParams;
    cancelParams.text = QStringLiteral("Cancel");
    cancelParams.variant = CleanButtonVariant::ghost;
    cancelParams.onPressed = [this] { cancel(); };
    auto* cancelButton = new CleanButton(cancelParams, this);
    cancelButton->setObjectName(QStringLiteral("webSignInCancel"));
    header->addWidget(cancelButton);
    column->addLayout(header);

    EmbeddedWebSettings settings;
    settings.privateSession = options_.ephemeralSession;
    view_ = engine.createWebView(settings, this);
    column->addWidget(view_, 1);
    view_->setNavigationStop([this](const QUrl& url) { return matchesCallback(url, options_); });
    connect(view_, &EmbeddedWebView::navigationStopped, this, [this](const QUrl& url) { finish(End::callback, url); });
    // Should the engine load the callback page after all (a redirect it did not ask about), its address
    // is taken all the same.
    connect(view_, &EmbeddedWebView::urlChanged, this, [this](const QUrl& url) {
        if (matchesCallback(url, options_))
            finish(End::callback, url);
    });
    connect(view_, &EmbeddedWebView::titleChanged, title_, &QLabel::setText);

    timeout_ = new QTimer(this);
    timeout_->setSingleShot(true);
    connect(timeout_, &QTimer::timeout, this, [this] { finish(End::timedOut); });
}

WebSignInWindow::~WebSignInWindow() = default;

WebSignInWindow* WebSignInWindow::current() { return gWebSignInWindow.data(); }

bool WebSignInWindow::matchesCallback(const QUrl& url, const WebSignInOptions& options)
{
    return url.isValid() && url.scheme().compare(options.callbackScheme, Qt::CaseInsensitive) == 0
        && url.host().compare(options.callbackHost, Qt::CaseInsensitive) == 0 && url.path() == options.callbackPath;
}

void WebSignInWindow::install()
{
    DesktopAuthTransport::setWebSignIn(&WebSignInWindow::run);
}

void WebSignInWindow::start(const QUrl& url)
{
    if (options_.timeoutMs > 0)
        timeout_->start(int(std::min<qint64>(options_.timeoutMs, std::numeric_limits<int>::max())));
    view_->load(url);
}

void WebSignInWindow::cancel() { finish(End::canceled); }

void WebSignInWindow::closeEvent(QCloseEvent* event)
{
    finish(End::canceled);
    QWidget::closeEvent(event);
}

void WebSignInWindow::finish(End end, const QUrl& callback)
{
    if (end_ != End::none)
        return;
    end_ = end;
    callback_ = callback;
    timeout_->stop();
    // Nothing more of the provider's pages, and no request to the callback address.
    view_->setNavigationStop([](const QUrl&) { return true; });
    hide();
    emit ended();
}

QCoro::Task<QUrl> WebSignInWindow::run(QUrl start, WebSignInOptions options)
{
    EmbeddedWebMediaFactory* engine = EmbeddedWebMedia::factory();
    if (!engine)
        throw std::runtime_error("the in-app web view is not available: " + EmbeddedWebMedia::errorString().toStdString());
    if (!options.useInAppWebView)
        qCDebug(lcAuth).noquote() << QStringLiteral("[WebSignInWindow] only the in-app web view is offered here");

    // A window of its own (no parent), so that nothing else can delete it while the sign-in waits.
    QPointer<WebSignInWindow> window = new WebSignInWindow(std::move(options), *engine);
    window->start(start);
    window->show();
    window->raise();
    window->activateWindow();
    if (window->end() == End::none)
        co_await qCoro(window.data(), &WebSignInWindow::ended);
    const End end = window->end();
    const QUrl callback = window->callback();
    window->deleteLater();
    switch (end) {
    case End::callback:
        co_return callback;
    case End::canceled:
        throw WebSignInCanceled();
    case End::timedOut:
    case End::none:
        break;
    }
    throw std::runtime_error("the in-app sign-in timed out");
}
