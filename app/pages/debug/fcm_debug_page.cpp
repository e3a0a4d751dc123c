#include "pages/debug/fcm_debug_page.h"

#include "models/wire_enums.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "services/notifications/fcm_diagnostics.h"
#include "services/notifications/notification_payload_tester.h"
#include "services/notifications/notification_service.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/theme_scope.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "toolkit/clock.h"
#include "toolkit/router.h"
#include "utils/json_read.h"

#include <QDateTime>
#include <QEasingCurve>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int kFcmLogHeight = 300;
constexpr int kFcmFailedListHeight = 200;
constexpr int kFcmScrollDelayMs = 100;
constexpr int kFcmScrollMs = 300;
constexpr qreal kFcmFailedRadius = OrloRadius::kMd;
constexpr qreal kFcmFailedBorderAlpha = 0.28;

// A history record's card: the error wash with a border of the error colour, painted from the tokens.
class FcmFailedRecordCard : public QWidget {
public:
    explicit FcmFailedRecordCard(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ColorMath::withAlpha(AppTheme::errorTextClr(this), kFcmFailedBorderAlpha), 1));
        painter.setBrush(AppTheme::errorBg(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kFcmFailedRadius, kFcmFailedRadius);
    }
};

TextStyle fcmCardTitleStyle(const QWidget* context) { return AppTheme::weighted(context, AppTheme::labelLarge().withWeight(600)); }
TextStyle fcmBodyStyle(const QWidget*) { return AppTheme::labelMedium(); }
TextStyle fcmSmallStyle(const QWidget*) { return AppTheme::caption(); }
TextStyle fcmRecordTitleStyle(const QWidget* context) { return AppTheme::weighted(context, AppTheme::labelMedium().withWeight(600)); }

QString fcmJsonText(const QJsonValue& value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isString())
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble())
        return QString::number(value.toDouble());
    return QStringLiteral("null");
}

QString fcmErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QLabel* fcmLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    return label;
}

} // namespace

FCMDebugPage::FCMDebugPage(QWidget* parent)
    : QWidget(parent)
    , clock_(&Clock::system())
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildTitleBar());

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false); // the page's ground shows through
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
    column->setSpacing(OrloSpacing::kLg);
    column->addWidget(buildActionsCard());
    column->addWidget(buildTesterCard());
    column->addWidget(buildFailedCard());
    column->addWidget(buildLogCard());
    column->addStretch(1);
    scroll->setWidget(body);
    body->setAutoFillBackground(false); // setWidget turned it on
    root->addWidget(scroll, 1);

    // The stock buttons and lists take the theme's palette, now and after every theme change.
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, &FCMDebugPage::applyThemePalette);
    applyThemePalette();

    QCoro::Task<> diagnostics = runInitialDiagnostics();
    QCoro::Task<> history = loadFailedNotifications();
    Q_UNUSED(diagnostics);
    Q_UNUSED(history);
}

FCMDebugPage::~FCMDebugPage() = default;

QWidget* FCMDebugPage::buildTitleBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("titleBar"));
    titleBar_ = bar;
    auto* row = new QHBoxLayout(bar);
    constexpr int kTitleBarPaddingV = 6;
    row->setContentsMargins(OrloSpacing::kSm, kTitleBarPaddingV, OrloSpacing::kSm, kTitleBarPaddingV);
    auto* back = new QToolButton;
    back->setObjectName(QStringLiteral("back"));
    back->setText(QStringLiteral("\u2190"));
    back->setToolTip(QStringLiteral("Back"));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &FCMDebugPage::goBack);
    row->addWidget(back);
    row->addWidget(fcmLabel(QStringLiteral("FCM Debug"), AppTheme::headingSmallOf, AppTheme::txtPrimary), 1);
    auto* refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("refresh"));
    refresh->setText(QStringLiteral("\u21bb"));
    refresh->setToolTip(QStringLiteral("Refresh"));
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, [this] {
        QCoro::Task<> running = runInitialDiagnostics();
        Q_UNUSED(running);
    });
    row->addWidget(refresh);
    auto* home = new QToolButton;
    home->setObjectName(QStringLiteral("home"));
    home->setText(QStringLiteral("\u2302"));
    home->setToolTip(QStringLiteral("Home"));
    home->setAutoRaise(true);
    connect(home, &QToolButton::clicked, this, &FCMDebugPage::goHome);
    row->addWidget(home);
    return bar;
}

ElegantCard* FCMDebugPage::card(const QString& title, QWidget* headerExtra)
{
    ElegantCardParams params;
    params.bordered = true;
    auto* frame = new ElegantCard(params);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    constexpr int kSectionGap = 10;
    layout->setSpacing(kSectionGap);
    auto* header = new QHBoxLayout;
    header->addWidget(fcmLabel(title, fcmCardTitleStyle, AppTheme::txtPrimary), 1);
    if (headerExtra)
        header->addWidget(headerExtra);
    layout->addLayout(header);
    frame->setChild(content);
    return frame;
}

QVBoxLayout* FCMDebugPage::cardColumn(ElegantCard* card)
{
    return static_cast<QVBoxLayout*>(card->child()->layout());
}

QPushButton* FCMDebugPage::actionButton(const QString& text, const QString& objectName)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    busyButtons_.append(button);
    return button;
}

QWidget* FCMDebugPage::buildActionsCard()
{
    ElegantCard* frame = card(QStringLiteral("FCM Actions"));
    QVBoxLayout* layout = cardColumn(frame);
    auto* grid = new QGridLayout;
    struct Action {
        const char* text;
        const char* name;
        QCoro::Task<> (FCMDebugPage::*run)();
    };
    const Action actions[] = {
        {"Register Device", "registerDevice", &FCMDebugPage::registerDevice},
        {"Verify Server Credentials", "verifyCredentials", &FCMDebugPage::verifyServerCredentials},
        {"Request Permissions", "requestPermissions", &FCMDebugPage::requestPermissions},
        {"Send Test Notification", "sendTest", &FCMDebugPage::sendTestNotification},
    };
    int index = 0;
    for (const Action& action : actions) {
        QPushButton* button = actionButton(QString::fromLatin1(action.text), QString::fromLatin1(action.name));
        const auto run = action.run;
        connect(button, &QPushButton::clicked, this, [this, run] {
            QCoro::Task<> running = (this->*run)();
            Q_UNUSED(running);
        });
        grid->addWidget(button, index / 2, index % 2);
        ++index;
    }
    layout->addLayout(grid);
    return frame;
}

QWidget* FCMDebugPage::buildTesterCard()
{
    ElegantCard* frame = card(QStringLiteral("Notification Payload Tester"));
    QVBoxLayout* layout = cardColumn(frame);
    layout->addWidget(fcmLabel(QStringLiteral("Test different notification types locally:"), fcmBodyStyle, AppTheme::txtSecondary));
    auto* grid = new QGridLayout;
    constexpr int kButtonGap = 6;
    grid->setSpacing(kButtonGap);
    int index = 0;
    for (NotificationType type : NotificationPayloadTester::allTypes()) {
        const QString member = toWire(type);
        QPushButton* button = actionButton(member, QStringLiteral("tester_") + member);
        connect(button, &QPushButton::clicked, this, [this, type] {
            QCoro::Task<> running = testNotification(type);
            Q_UNUSED(running);
        });
        grid->addWidget(button, index / 3, index % 3);
        ++index;
    }
    layout->addLayout(grid);
    return frame;
}

QWidget* FCMDebugPage::buildFailedCard()
{
    QPushButton* clear = actionButton(QStringLiteral("Clear History"), QStringLiteral("clearHistory"));
    connect(clear, &QPushButton::clicked, this, [this] {
        QCoro::Task<> running = clearHistory();
        Q_UNUSED(running);
    });
    ElegantCard* frame = card(QStringLiteral("Failed Notifications"), clear);
    QVBoxLayout* layout = cardColumn(frame);
    failedContent_ = new QWidget;
    failedBody_ = new QVBoxLayout(failedContent_);
    failedBody_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(failedContent_);
    rebuildFailedList();
    return frame;
}

QWidget* FCMDebugPage::buildLogCard()
{
    ElegantCard* frame = card(QStringLiteral("Diagnostic Logs"));
    QVBoxLayout* layout = cardColumn(frame);
    // A terminal: the log is always shown in the dark theme's ground and text.
    auto* terminal = new ThemeScope(AppTheme::darkTheme());
    terminal->setObjectName(QStringLiteral("logTerminal"));
    auto* terminalLayout = new QVBoxLayout(terminal);
    terminalLayout->setContentsMargins(0, 0, 0, 0);
    logView_ = new QListWidget(terminal);
    logView_->setObjectName(QStringLiteral("logView"));
    logView_->setFixedHeight(kFcmLogHeight);
    logView_->setSelectionMode(QAbstractItemView::NoSelection);
    logView_->setFocusPolicy(Qt::NoFocus);
    logView_->setWordWrap(true);
    logView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    logView_->setFrameShape(QFrame::NoFrame);
    QPalette palette = logView_->palette();
    palette.setColor(QPalette::Base, AppTheme::bg(terminal));
    palette.setColor(QPalette::Text, AppTheme::txtPrimary(terminal));
    logView_->setPalette(palette);
    logView_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    terminalLayout->addWidget(logView_);
    layout->addWidget(terminal);
    return frame;
}

void FCMDebugPage::rebuildFailedList()
{
    while (QLayoutItem* item = failedBody_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (failed_.isEmpty()) {
        failedBody_->addWidget(fcmLabel(QStringLiteral("No failed notifications recorded"), fcmBodyStyle, AppTheme::txtSecondary));
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("failedList"));
    scroll->setFixedHeight(kFcmFailedListHeight);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);
    const QDateTime now = QDateTime::currentDateTime();
    for (const QJsonObject& record : failed_) {
        auto* entry = new FcmFailedRecordCard;
        entry->setObjectName(QStringLiteral("failedRecord"));
        auto* lines = new QVBoxLayout(entry);
        constexpr int kRecordPaddingH = 10;
        lines->setContentsMargins(kRecordPaddingH, OrloSpacing::kSm, kRecordPaddingH, OrloSpacing::kSm);
        lines->setSpacing(OrloSpacing::kXxs);
        const QJsonObject notification = record.value(QStringLiteral("notification")).toObject();
        const QJsonValue title = notification.value(QStringLiteral("title"));
        lines->addWidget(fcmLabel(title.isString() ? title.toString() : QStringLiteral("Unknown notification"),
            fcmRecordTitleStyle, AppTheme::txtPrimary));
        const QJsonValue body = notification.value(QStringLiteral("body"));
        if (body.isString())
            lines->addWidget(fcmLabel(body.toString(), fcmBodyStyle, AppTheme::txtBody));
        lines->addWidget(fcmLabel(QStringLiteral("Error: ") + record.value(QStringLiteral("error")).toVariant().toString(),
            fcmSmallStyle, AppTheme::errorTextClr));
        lines->addWidget(fcmLabel(recordTimeLine(record, now), fcmSmallStyle, AppTheme::txtSecondary));
        const QJsonValue messageId = record.value(QStringLiteral("messageId"));
        lines->addWidget(fcmLabel(QStringLiteral("ID: ") + (messageId.isString() ? messageId.toString() : QStringLiteral("Unknown")),
            fcmSmallStyle, AppTheme::txtSecondary));
        column->addWidget(entry);
    }
    column->addStretch(1);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);
    failedBody_->addWidget(scroll);
}

void FCMDebugPage::applyThemePalette()
{
    const QPalette palette = AppTheme::of(this).palette();
    if (palette != this->palette())
        setPalette(palette);
}

void FCMDebugPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
    if (titleBar_)
        painter.fillRect(QRect(0, titleBar_->geometry().bottom(), width(), 1), AppTheme::inkHairline(this));
}

QString FCMDebugPage::recordTimeLine(const QJsonObject& record, const QDateTime& now)
{
    QDate date = now.date();
    QTime time = now.time();
    const QJsonValue raw = record.value(QStringLiteral("timestamp"));
    if (raw.isString()) {
        // The values as written: a time with a zone shows its UTC values, one without shows itself.
        const json::IsoTimestamp parsed = json::IsoTimestamp::parse(raw.toString());
        if (parsed.isValid()) {
            date = parsed.utc.date();
            time = parsed.utc.time();
        }
    }
    return QStringLiteral("Time: %1/%2 %3:%4").arg(date.day()).arg(date.month()).arg(time.hour()).arg(time.minute());
}

void FCMDebugPage::addLog(const QString& line)
{
    logLines_.append(line);
    logView_->addItem(line);
}

void FCMDebugPage::scrollLogToEnd()
{
    QPointer<FCMDebugPage> self(this);
    clock_->callAfter(kFcmScrollDelayMs, this, [self] {
        if (!self)
            return;
        QScrollBar* bar = self->logView_->verticalScrollBar();
        auto* animation = new QPropertyAnimation(bar, "value", bar);
        animation->setDuration(kFcmScrollMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setStartValue(bar->value());
        animation->setEndValue(bar->maximum());
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void FCMDebugPage::setBusy(bool busy)
{
    busy_ = busy;
    for (QPushButton* button : std::as_const(busyButtons_))
        button->setEnabled(!busy);
}

void FCMDebugPage::goBack()
{
    Router* router = Router::of(this);
    if (!router || !isVisible())
        return;
    if (router->canPop())
        router->pop();
    else
        router->go(QStringLiteral("/dashboard"));
}

void FCMDebugPage::goHome()
{
    if (Router* router = Router::of(this); router && isVisible())
        router->go(QStringLiteral("/dashboard"));
}

QCoro::Task<> FCMDebugPage::runInitialDiagnostics()
{
    QPointer<FCMDebugPage> self(this);
    setBusy(true);
    addLog(QStringLiteral("\U0001F4CA Running initial FCM diagnostics..."));
    try {
        const QJsonObject diagnostics = co_await FCMDiagnostics::getTokenDiagnostics();
        if (!self)
            co_return;
        addLog(QStringLiteral("\u2705 Initial diagnostics complete"));
        addLog(QStringLiteral("\U0001F4F1 Build mode: ") + diagnostics.value(QStringLiteral("buildMode")).toString(QStringLiteral("null")));
        addLog(QStringLiteral("\U0001F527 Platform: ") + diagnostics.value(QStringLiteral("platform")).toString(QStringLiteral("null")));
        if (diagnostics.value(QStringLiteral("fcmToken")).toString().isEmpty())
            addLog(QStringLiteral("\u26a0\ufe0f FCM token not available"));
    } catch (...) {
        if (!self)
            co_return;
        addLog(QStringLiteral("\u274c Error running diagnostics: ") + fcmErrorText(std::current_exception()));
    }
    setBusy(false);
    scrollLogToEnd();
    emit actionFinished();
}

QCoro::Task<> FCMDebugPage::loadFailedNotifications()
{
    QPointer<FCMDebugPage> self(this);
    addLog(QStringLiteral("\U0001F4CB Loading failed notifications history..."));
    try {
        const QList<QJsonObject> records = co_await NotificationService::instance().getFailedNotifications();
        if (!self)
            co_return;
        failed_ = records;
        rebuildFailedList();
        addLog(QStringLiteral("\u2705 Loaded %1 failed notification records").arg(records.size()));
    } catch (...) {
        if (!self)
            co_return;
        addLog(QStringLiteral("\u274c Error loading failed notifications: ") + fcmErrorText(std::current_exception()));
    }
    scrollLogToEnd();
    emit actionFinished();
}

QCoro::Task<> FCMDebugPage::clearHistory()
{
    QPointer<FCMDebugPage> self(this);
    setBusy(true);
    addLog(QStringLiteral("\U0001F9F9 Clearing failed notifications history..."));
    try {
        co_await NotificationService::instance().clearFailedNotifications();
        if (!self)
            co_return;
        failed_.clear();
        rebuildFailedList();
        addLog(QStringLiteral("\u2705 Failed notifications history cleared"));
    } catch (...) {
        if (!self)
            co_return;
        addLog(QStringLiteral("\u274c Error clearing failed notifications: ") + fcmErrorText(std::current_exception()));
    }
    setBusy(false);
    scrollLogToEnd();
    emit actionFinished();
}

QCoro::Task<> FCMDebugPage::registerDevice()
{
    QPointer<FCMDebugPage> self(this);
    setBusy(true);
    addLog(QStringLiteral("\U0001F4F2 Registering device..."));
    try {
        co_await NotificationService::instance().registerDevice();
        if (!self)
            co_return;
        addLog(QStringLiteral("\u2705 Device registration request sent"));
    } catch (...) {
        if (!self)
            co_return;
        addLog(QStringLiteral("\u274c Error registering device: ") + fcmErrorText(std::current_exception()));
    }
    setBusy(false);
    scrollLogToEnd();
    emit actionFinished();
}

QCoro::Task<> FCMDebugPage::verifyServerCredentials()
{
    QPointer<FCMDebugPage> self(this);
    setBusy(true);
    addLog(QStringLiteral("\U0001F50D Verifying server FCM credentials..."));
    try {
        const QJsonObject result = co_await FCMDiagnostics::verifyServerCredentials();
        if (!self)
            co_return;
        if (result.value(QStringLiteral("success")).toBool()) {
            addLog(QStringLiteral("\u2705 Server credentials verification successful"));
            addLog(QStringLiteral("\U0001F4CA Server response: ") + fcmJsonText(result.value(QStringLiteral("serverResponse"))));
        } else {
            addLog(QStringLiteral("\u274c Server credentials verification failed"));
            addLog(QStringLiteral("\u274c Error: ") + result.value(QStringLiteral("error")).toString());
        }
    } catch (...) {
        if (!self)
            co_return;
        addLog(QStringLiteral("\u274c Error verifying server credentials: ") + fcmErrorText(std::current_exception()));
    }
    setBusy(false);
    scrollLogToEnd();
    emit actionFinished();
}

QCoro::Task<> FCMDebugPage::requestPermissions()
{
    setBusy(true);
    addLog(QStringLiteral("\U0001F514 Requesting notification permissions..."));
    // The push-messaging client belongs to the default app of the push library, which is never set
    // up on the desktop.
    addLog(QStringLiteral("\u274c Error requesting permissions: ")
           + QStringLiteral("No push-messaging app has been created on this platform (push delivery is not set up)"));
    setBusy(false);
    emit actionFinished();
    co_return;
}

QCoro::Task<> FCMDebugPage::sendTestNotification()
{
    QPointer<FCMDebugPage> self(this);
    setBusy(true);
    addLog(QStringLiteral("\U0001F514 Sending test notification..."));
    try {
        const QJsonObject result = co_await FCMDiagnostics::sendTestNotification();
        if (!self)
            co_return;
        if (result.value(QStringLiteral("success")).toBool()) {
            addLog(QStringLiteral("\u2705 Test notification sent successfully"));
            addLog(QStringLiteral("\U0001F4CA Server response: ") + fcmJsonText(result.value(QStringLiteral("serverResponse"))));
        } else {
            addLog(QStringLiteral("\u274c Test notification failed"));
            addLog(QStringLiteral("\u274c Error: ") + result.value(QStringLiteral("error")).toString());
        }
    } catch (...) {
        if (!self)
            co_return;
        addLog(QStringLiteral("\u274c Error sending test notification: ") + fcmErrorText(std::current_exception()));
    }
    setBusy(false);
    scrollLogToEnd();
    emit actionFinished();
}

QCoro::Task<> FCMDebugPage::testNotification(NotificationType type)
{
    QPointer<FCMDebugPage> self(this);
    const QString member = toWire(type);
    addLog(QStringLiteral("\U0001F514 Testing ") + member + QStringLiteral(" notification locally..."));
    std::optional<QString> failure;
    try {
        failure = co_await NotificationPayloadTester::simulateNotification(
            QStringLiteral("This is a test notification for ") + member, member.toUpper() + QStringLiteral(" Test"), type);
    } catch (...) {
        failure = fcmErrorText(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure) {
        addLog(QStringLiteral("\u274c Error creating test notification: ") + *failure);
    } else {
        addLog(QStringLiteral("\u2705 Local ") + member + QStringLiteral(" notification created"));
        addLog(QStringLiteral("\U0001F4F1 Tap the notification to test navigation"));
    }
    emit actionFinished();
}
