#include "pages/account/account_deletion_page.h"

#include "config/team_context_seam.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "platform/url_launcher.h"
#include "services/auth/auth_service.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "toolkit/error_hooks.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/surfaces/elegant_banner.h"
#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/lists/elegant_row_skeleton.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/lists/elegant_setting_row.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/responsive/centered_views.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "shell/page_scaffold.h"
#include "utils/friendly_error.h"
#include "utils/operator_zone.h"
#include "utils/permission_utils.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Glyphs of the status card (icon font).
constexpr char16_t kDeletionEraseGlyph = 0xE18E;    // the bin: erasing, due, and the choice card
constexpr char16_t kDeletionWaitGlyph = 0xE23B;     // still working on the download, or it failed
constexpr char16_t kDeletionDatedGlyph = 0xE304;    // download ready, erase date known
constexpr char16_t kDeletionReadyGlyph = 0xE041;    // download ready, no date yet

const QString kDeletionStatusEmailFallback = QStringLiteral("your email");

QString deletionEllipsis(const char* text) { return QString::fromUtf8(text) + QChar(0x2026); }

ThemedLabel* deletionLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    return label;
}

ThemedLabel* deletionTitle(const QString& text)
{
    return deletionLabel(text, [](const QWidget* c) { return AppTheme::weighted(c, AppTheme::headingSmall()); },
                         &AppTheme::txtPrimary);
}

ThemedLabel* deletionBody(const QString& text)
{
    return deletionLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); }, &AppTheme::txtSecondary);
}

// A card with a column of children.
ElegantCard* deletionCard(const QList<QWidget*>& children, int spacing = OrloSpacing::kSm)
{
    auto* card = new ElegantCard(ElegantCardParams {});
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    card->setChild(column);
    return card;
}

// A glyph drawn in the secondary text colour.
class DeletionGlyph : public QWidget {
public:
    explicit DeletionGlyph(QChar glyph, QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(glyph)
    {
        setFixedSize(22, 22);
    }
    QChar glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AppIcons::paintGlyph(painter, rect(), glyph_, 18, AppTheme::txtSecondary(this));
    }

private:
    QChar glyph_;
};

// A quiet text button whose label is a themed label in `color`.
TextActionButton* deletionTextButton(const QString& text, std::function<void()> onPressed, ThemedLabel::ColorToken color,
                                     const QString& objectName)
{
    TextActionButtonParams params;
    params.onPressed = std::move(onPressed);
    auto* button = new TextActionButton(params);
    auto* label = new ThemedLabel(text, [](const QWidget* c) { return AppTheme::weighted(c, AppTheme::labelLarge()); },
                                  std::move(color));
    label->setAlignment(Qt::AlignCenter);
    button->setChild(label);
    button->setObjectName(objectName);
    return button;
}

bool deletionWordedError(const QString& code)
{
    static const QSet<QString> codes {
        QStringLiteral("not_found"), QStringLiteral("wrong_state"), QStringLiteral("not_allowed"),
        QStringLiteral("not_your_account"), QStringLiteral("unavailable"), QStringLiteral("server_error"),
        QStringLiteral("account_suspended"), QStringLiteral("account_deleted"),
    };
    return codes.contains(code);
}

} // namespace

AccountDeletionPage::AccountDeletionPage(QWidget* parent)
    : QWidget(parent)
    , clock_(&Clock::system())
    , code_(new TextEditingController({}, this))
    , codeFocus_(new FocusNode(this))
    , content_(new QWidget)
{
    setObjectName(QStringLiteral("AccountDeletionPage"));
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(OrloSpacing::kLg);

    auto* scroll = new CenteredScrollView(content_, 640, QMargins(OrloSpacing::kLg, OrloSpacing::kXxl, OrloSpacing::kLg, OrloSpacing::kXxxl));
    scroll->setFrameShape(QFrame::NoFrame);
    // The page paints its own ground; the scroll area and the widget it holds stay transparent.
    scroll->viewport()->setAutoFillBackground(false);
    if (scroll->widget())
        scroll->widget()->setAutoFillBackground(false);

    PageChrome chrome;
    chrome.title = QStringLiteral("Delete account");
    auto* scaffold = new PageScaffold(scroll, chrome);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);

    connect(code_, &TextEditingController::changed, this, &AccountDeletionPage::onCodeChanged);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &AccountDeletionPage::onApplicationStateChanged);
    OperatorZoneRebuild::attach(this, [this] { rebuild(); });
    // Stock widgets inside (the scroll area and its bands) get no application palette: give them the theme's.
    setPalette(AppTheme::of(this).palette());
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, [this] {
        setPalette(AppTheme::of(this).palette());
        update();
    });

    loading_ = !isTeamMode();
    rebuild();
}

AccountDeletionPage::~AccountDeletionPage()
{
    pollTimer_.stop();
    cooldownTicker_.stop();
}

bool AccountDeletionPage::isTeamMode() const { return PermissionUtils::isTeamMember(TeamContextSeam::currentTeam()); }

QDateTime AccountDeletionPage::now() const { return clock_->now(); }

QString AccountDeletionPage::userEmail() const
{
    const auto& user = AuthService::instance().currentUser();
    if (!user || user->email.trimmed().isEmpty())
        return kDeletionStatusEmailFallback;
    return user->email;
}

// ---- Wording ---------------------------------------------------------------------------------------------

QString AccountDeletionPage::whenFromToday(const QDateTime& eraseAfter, const QDateTime& now, const QTimeZone& zone)
{
    const QDate end = eraseAfter.toTimeZone(zone).date();
    const QDate start = now.toTimeZone(zone).date();
    const qint64 days = start.daysTo(end);
    if (days < 1)
        return QStringLiteral("today");
    if (days == 1)
        return QStringLiteral("tomorrow");
    return QStringLiteral("in ") + QString::number(days) + QStringLiteral(" days");
}

AccountDeletionPage::StateCopy AccountDeletionPage::stateCopy(const AccountDeletion& s, const QDateTime& now,
                                                              const QTimeZone& zone)
{
    const bool failed = s.status == QLatin1String("FAILED");
    if (s.status == QLatin1String("ERASING") || (failed && s.failedPhase == QStringLiteral("ERASE")))
        return { kDeletionEraseGlyph, QStringLiteral("Your account is being deleted now."),
                 QStringLiteral("This can't be stopped.") };
    if (failed)
        return { kDeletionWaitGlyph, QStringLiteral("We couldn't make your download yet."),
                 QStringLiteral("We're on it. Nothing is deleted until your download is ready.") };
    if (s.isDue(now))
        return { kDeletionEraseGlyph, QStringLiteral("Your account will be deleted within the hour."),
                 s.canCancel ? QStringLiteral("You can still cancel until it starts.")
                             : QStringLiteral("This can't be undone.") };
    if (s.status == QLatin1String("EXPORT_READY") && s.eraseAfter) {
        const QString date = QLocale().toString(s.eraseAfter->toTimeZone(zone).date(), QStringLiteral("d MMM yyyy"));
        return { kDeletionDatedGlyph, QStringLiteral("Your account will be deleted on ") + date + QLatin1Char('.'),
                 QStringLiteral("Your download is ready. Save it before then ") + QChar(0x2014) + QStringLiteral(" that's ")
                     + whenFromToday(*s.eraseAfter, now, zone) + QLatin1Char('.') };
    }
    if (s.status == QLatin1String("EXPORT_READY"))
        return { kDeletionReadyGlyph, QStringLiteral("Your download is ready."),
                 QStringLiteral("Save it now. We'll email you the date your account will be deleted.") };
    return { kDeletionWaitGlyph, QStringLiteral("We're making your download."),
             QStringLiteral("We'll email you when it's ready. You'll then have 7 days to save it before your account is deleted.") };
}

QString AccountDeletionPage::messageFor(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure& failure) {
        if (failure.body().isObject()) {
            const QJsonObject body = failure.body().toObject();
            const QJsonValue message = body.value(QLatin1String("message"));
            const QString text = message.isString() ? message.toString().trimmed() : QString();
            const bool worded = body.value(QLatin1String("status")).toString() == QLatin1String("refused")
                || deletionWordedError(body.value(QLatin1String("error")).toString())
                || (failure.status() == 400 && failure.path().contains(QLatin1String("/delete-account/confirm")));
            if (!text.isEmpty() && worded)
                return text;
        }
    } catch (...) {
        return friendlyErrorMessage(error);
    }
    return friendlyErrorMessage(error);
}

// ---- Lifecycle -------------------------------------------------------------------------------------------

void AccountDeletionPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (firstShown_)
        return;
    firstShown_ = true;
    QPointer<AccountDeletionPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && !self->isTeamMode())
            self->startLoad(false);
    });
}

void AccountDeletionPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}

void AccountDeletionPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool expanded = ResponsiveUtils::isExpanded(this);
    if (expanded != expanded_) {
        expanded_ = expanded;
        rebuild();
    }
}

void AccountDeletionPage::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive && loadedOnce_ && !isTeamMode())
        startLoad(true);
}

void AccountDeletionPage::startLoad(bool quiet) { ErrorHooks::guardDetached(load(quiet)); }

QCoro::Task<> AccountDeletionPage::load(bool quiet)
{
    QPointer<AccountDeletionPage> self(this);
    if (!quiet) {
        if (!status_)
            loading_ = true;
        loadError_ = nullptr;
        rebuild();
    }
    std::optional<AccountDeletion> result;
    std::exception_ptr failure;
    try {
        result = co_await AuthService::instance().accountDeletionStatus();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    loading_ = false;
    if (failure) {
        if (!loadedOnce_)
            loadError_ = failure;
        rebuild();
        co_return;
    }
    status_ = result;
    loadError_ = nullptr;
    loadedOnce_ = true;
    schedulePoll();
    rebuild();
}

void AccountDeletionPage::schedulePoll()
{
    pollTimer_.stop();
    if (!status_)
        return;
    if (!status_->isBuilding() && !status_->isDue(now()))
        return;
    QPointer<AccountDeletionPage> self(this);
    pollTimer_ = clock_->singleShot(kPollMs, this, [self] {
        if (self)
            self->startLoad(true);
    });
}

void AccountDeletionPage::startCooldown()
{
    cooldown_ = kCooldownSeconds;
    cooldownTicker_.stop();
    QPointer<AccountDeletionPage> self(this);
    cooldownTicker_ = clock_->periodic(1000, this, [self] {
        if (!self)
            return;
        if (self->cooldown_ <= 1) {
            self->cooldownTicker_.stop();
            self->cooldown_ = 0;
        } else {
            --self->cooldown_;
        }
        self->applyCooldown();
    });
}

void AccountDeletionPage::setSkipExport(bool skip)
{
    if (skipExport_ == skip || !busyAction_.isEmpty())
        return;
    skipExport_ = skip;
    rebuild();
}

void AccountDeletionPage::goBack()
{
    step_ = Step::choose;
    code_->clear();
    error_.reset();
    rebuild();
}

void AccountDeletionPage::onCodeChanged()
{
    if (!error_)
        return;
    // Typing clears the error; the field stays as it is (and keeps the focus).
    error_.reset();
    if (auto* banner = content_->findChild<QWidget*>(QStringLiteral("errorBanner"))) {
        banner->hide();
        banner->deleteLater();
    }
    emit rebuilt();
}

// ---- Actions ---------------------------------------------------------------------------------------------

void AccountDeletionPage::startAction(QCoro::Task<> task) { ErrorHooks::guardDetached(std::move(task)); }

QCoro::Task<> AccountDeletionPage::run(QString action, std::function<QCoro::Task<>()> work)
{
    if (!busyAction_.isEmpty())
        co_return;
    QPointer<AccountDeletionPage> self(this);
    busyAction_ = action;
    error_.reset();
    rebuild();
    std::exception_ptr failure;
    try {
        co_await work();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        error_ = messageFor(failure);
    busyAction_.clear();
    rebuild();
}

QCoro::Task<> AccountDeletionPage::sendCode()
{
    QPointer<AccountDeletionPage> self(this);
    const QString name = QStringLiteral("send");
    std::function<QCoro::Task<>()> work = [self]() -> QCoro::Task<> {
        co_await AuthService::instance().requestAccountDeletion();
        if (!self)
            co_return;
        self->step_ = Step::code;
        self->code_->clear();
        self->startCooldown();
    };
    co_await run(name, work);
}

QCoro::Task<> AccountDeletionPage::confirm()
{
    const QString code = code_->text().trimmed();
    if (code.size() != kCodeLength) {
        error_ = QStringLiteral("Enter the 6-digit code from your email.");
        rebuild();
        co_return;
    }
    QPointer<AccountDeletionPage> self(this);
    const bool skip = skipExport_;
    const QString name = QStringLiteral("confirm");
    std::function<QCoro::Task<>()> work = [self, code, skip]() -> QCoro::Task<> {
        std::optional<AccountDeletion> result = co_await AuthService::instance().confirmAccountDeletion(code, skip);
        if (!result) {
            std::optional<AccountDeletion> fetched = co_await AuthService::instance().accountDeletionStatus();
            result = fetched;
        }
        if (!self)
            co_return;
        if (!result) {
            self->error_ = QStringLiteral("Something went wrong. Please try again.");
            co_return;
        }
        self->status_ = result;
        self->step_ = Step::choose;
        self->code_->clear();
        self->schedulePoll();
    };
    co_await run(name, work);
}

QCoro::Task<> AccountDeletionPage::download()
{
    QPointer<AccountDeletionPage> self(this);
    const QString name = QStringLiteral("download");
    std::function<QCoro::Task<>()> work = [self]() -> QCoro::Task<> {
        const std::optional<QString> address = co_await AuthService::instance().accountDeletionDownloadUrl();
        if (!self)
            co_return;
        bool opened = false;
        // Only web addresses leave for the browser: a server answer never opens a local file or program.
        const std::optional<QUrl> url = address ? parseWebAddress(*address) : std::nullopt;
        if (url && (url->scheme() == QLatin1String("https") || url->scheme() == QLatin1String("http"))) {
            try {
                opened = UrlLauncher::open(*url);
            } catch (...) {
                opened = false;
            }
        }
        if (!opened)
            self->error_ = QStringLiteral("We couldn't open your download. Please try again.");
    };
    co_await run(name, work);
}

QCoro::Task<> AccountDeletionPage::cancelDeletion()
{
    QPointer<AccountDeletionPage> self(this);
    const QString name = QStringLiteral("cancel");
    std::function<QCoro::Task<>()> work = [self]() -> QCoro::Task<> {
        co_await AuthService::instance().cancelAccountDeletion();
        ApiHttpClient::clearDeletionPendingRoute();
        if (!self)
            co_return;
        self->status_.reset();
        self->step_ = Step::choose;
        self->skipExport_ = false;
        self->pollTimer_.stop();
        showSuccess(self, QStringLiteral("Deletion cancelled"), QStringLiteral("Everything is back the way it was."));
    };
    co_await run(name, work);
}

QCoro::Task<> AccountDeletionPage::deleteNow()
{
    if (!status_ || !busyAction_.isEmpty())
        co_return;
    QPointer<AccountDeletionPage> self(this);
    ElegantConfirmOptions options;
    options.body = status_->canDownload
        ? QStringLiteral("Make sure you have saved your download. Everything is deleted within the hour, and this can't be undone.")
        : QStringLiteral("Everything is deleted within the hour, and this can't be undone.");
    options.cancelLabel = QStringLiteral("Not yet");
    options.destructive = true;
    const QString confirmLabel = QStringLiteral("Delete now");
    const QString question = QStringLiteral("Delete your account now?");
    const std::optional<bool> answer = co_await showElegantConfirm(confirmLabel, this, question, options);
    if (!self || !answer.value_or(false))
        co_return;
    const QString name = QStringLiteral("deleteNow");
    std::function<QCoro::Task<>()> work = [self]() -> QCoro::Task<> {
        const std::optional<AccountDeletion> result = co_await AuthService::instance().deleteAccountNow();
        if (!self)
            co_return;
        if (result)
            self->status_ = result;
        self->schedulePoll();
    };
    co_await self->run(name, work);
}

// ---- Views -----------------------------------------------------------------------------------------------

void AccountDeletionPage::clearContent()
{
    while (QLayoutItem* item = contentLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

void AccountDeletionPage::rebuild()
{
    const bool codeHadFocus = codeFocus_->hasFocus();
    clearContent();
    expanded_ = ResponsiveUtils::isExpanded(this);
    QWidget* body = nullptr;
    if (isTeamMode())
        body = buildTeamNote();
    else if (loading_)
        body = buildLoading();
    else if (loadError_)
        body = new FriendlyErrorView(loadError_, QStringLiteral("I couldn't check your account"),
                                     [this] { startLoad(false); });
    else if (status_)
        body = buildDuring();
    else if (step_ == Step::code)
        body = buildCodeStep();
    else
        body = buildChoiceStep();
    contentLayout_->addWidget(body);
    contentLayout_->addStretch(1);
    if (content_->isVisible())
        body->show();
    if (codeHadFocus && step_ == Step::code && !status_)
        codeFocus_->requestFocus();
    emit rebuilt();
}

PrimaryButtonParams AccountDeletionPage::sendParams()
{
    PrimaryButtonParams send;
    if (busyAction_ == QLatin1String("send"))
        send.text = deletionEllipsis("Sending");
    else if (cooldown_ > 0)
        send.text = QStringLiteral("Email me a code (") + QString::number(cooldown_) + QStringLiteral("s)");
    else
        send.text = QStringLiteral("Email me a code");
    send.onPressed = resendAction();
    send.height = 44;
    return send;
}

QString AccountDeletionPage::resendText() const
{
    if (busyAction_ == QLatin1String("send"))
        return deletionEllipsis("Sending");
    if (cooldown_ > 0)
        return QStringLiteral("Send a new code (") + QString::number(cooldown_) + QStringLiteral("s)");
    return QStringLiteral("Send a new code");
}

std::function<void()> AccountDeletionPage::resendAction()
{
    if (!busyAction_.isEmpty() || cooldown_ > 0)
        return {};
    QPointer<AccountDeletionPage> self(this);
    return [self] {
        if (self)
            self->startAction(self->sendCode());
    };
}

void AccountDeletionPage::applyCooldown()
{
    // Only the two send controls change; the rest of the view (and the code the user types) stays.
    if (sendButton_)
        sendButton_->setParams(sendParams());
    if (resendButton_) {
        TextActionButtonParams params = resendButton_->params();
        params.onPressed = resendAction();
        resendButton_->setParams(params);
        if (auto* label = qobject_cast<QLabel*>(resendButton_->child()))
            label->setText(resendText());
    }
    emit rebuilt();
}

QWidget* AccountDeletionPage::buildTeamNote()
{
    auto* card = deletionCard({ deletionTitle(QStringLiteral("You're working in someone else's account")),
                                deletionBody(QStringLiteral("Switch back to your own account to delete it.")) });
    card->setObjectName(QStringLiteral("teamNote"));
    return card;
}

QWidget* AccountDeletionPage::buildLoading()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("loadingSkeleton"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kLg);
    layout->addWidget(new ElegantRowSkeleton(3, { 0.55, 0.9, 0.7 }));
    layout->addWidget(new ElegantRowSkeleton(2));
    return box;
}

QWidget* AccountDeletionPage::errorBanner()
{
    auto* banner = new ElegantBanner(*error_, ElegantBannerTone::error);
    banner->setObjectName(QStringLiteral("errorBanner"));
    return banner;
}

QWidget* AccountDeletionPage::actionRow(const QList<QWidget*>& buttons, const QList<QWidget*>& fullWidth)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("actions"));
    if (expanded_) {
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrloSpacing::kMd);
        for (QWidget* button : buttons)
            layout->addWidget(button, 0, Qt::AlignVCenter);
        layout->addStretch(1);
    } else {
        auto* layout = new QVBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrloSpacing::kSm);
        for (QWidget* button : buttons) {
            if (fullWidth.contains(button)) {
                layout->addWidget(button);
                // After the button has its parent: a button may settle its own size policy when moved.
                button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            } else {
                layout->addWidget(button, 0, Qt::AlignHCenter);
            }
        }
    }
    return row;
}

QWidget* AccountDeletionPage::buildChoiceStep()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("chooseStep"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kLg);
    const bool busy = !busyAction_.isEmpty();

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(OrloSpacing::kMd);
    headerRow->addWidget(new DeletionGlyph(kDeletionEraseGlyph), 0, Qt::AlignTop);
    auto* texts = new QWidget;
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    constexpr int kTextGap = 6;
    textColumn->setSpacing(kTextGap);
    textColumn->addWidget(deletionTitle(skipExport_ ? QStringLiteral("Everything is deleted for good, within the hour.")
                                                    : QStringLiteral("We'll make a download of your data first.")));
    textColumn->addWidget(deletionBody(skipExport_ ? QStringLiteral("There is no download, and no way to get anything back.")
                                                   : QStringLiteral("You'll have 7 days to save it. Then everything is deleted for good.")));
    headerRow->addWidget(texts, 1);
    auto* card = deletionCard({ header });
    card->setObjectName(QStringLiteral("choiceCard"));
    layout->addWidget(card);

    QPointer<AccountDeletionPage> self(this);
    ElegantSettingRowParams row;
    row.icon = QChar(0xE041);
    row.title = QStringLiteral("Your data");
    row.description = skipExport_ ? QStringLiteral("Only skip it if you already have what you need.")
                                  : QStringLiteral("We email you when it's ready. You can cancel any time before your account is deleted.");
    ElegantChoiceChipsParams<bool> choice;
    choice.options = { { .value = false, .label = QStringLiteral("Download my data first") },
                       { .value = true, .label = QStringLiteral("Skip the download") } };
    choice.value = skipExport_;
    choice.enabled = !busy;
    choice.onChanged = [self](const bool& skip) {
        if (self)
            self->setSkipExport(skip);
    };
    auto* chips = new ElegantChoiceChips<bool>(choice);
    chips->setObjectName(QStringLiteral("dataChoice"));
    row.control = chips;
    layout->addWidget(new ElegantSettingRow(row));

    if (error_)
        layout->addWidget(errorBanner());
    layout->addWidget(deletionBody(QStringLiteral("To make sure it's you, we'll email a code to ") + userEmail()
                                   + QLatin1Char('.')));

    auto* sendButton = new PrimaryButton(sendParams());
    sendButton->setObjectName(QStringLiteral("sendCode"));
    sendButton_ = sendButton;
    layout->addWidget(actionRow({ sendButton }, { sendButton }));
    return box;
}

QWidget* AccountDeletionPage::buildCodeStep()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("codeStep"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kLg);
    const bool busy = !busyAction_.isEmpty();
    QPointer<AccountDeletionPage> self(this);

    auto* card = deletionCard({
        deletionTitle(QStringLiteral("Check your email")),
        deletionBody(QStringLiteral("We sent a 6-digit code to ") + userEmail()
                     + QStringLiteral(". Enter it to delete your account.")),
        deletionBody(skipExport_ ? QStringLiteral("You chose to skip the download. Everything is deleted within the hour.")
                                 : QStringLiteral("We'll make your download first. You'll have 7 days to save it.")),
    });
    card->setObjectName(QStringLiteral("codeCard"));
    layout->addWidget(card);

    ElegantTextFieldParams field;
    field.controller = code_;
    field.focusNode = codeFocus_;
    field.label = QStringLiteral("Code");
    field.hint = QStringLiteral("000000");
    field.maxLines = 1;
    field.maxLength = kCodeLength;
    field.keyboardType = ElegantKeyboardType::number;
    field.textInputAction = ElegantInputAction::done;
    field.autofillHints = { QStringLiteral("oneTimeCode") };
    field.enabled = !busy;
    field.inputFormatters = { [](const TextEditingValue& oldValue, const TextEditingValue& newValue) {
        for (const QChar ch : newValue.text)
            if (!ch.isDigit() || ch.unicode() > 127)
                return oldValue;
        return newValue.text.size() > kCodeLength ? oldValue : newValue;
    } };
    field.onSubmitted = [self](const QString&) {
        if (self && self->busyAction_.isEmpty())
            self->startAction(self->confirm());
    };
    auto* codeField = new ElegantTextField(field);
    codeField->setObjectName(QStringLiteral("codeField"));
    layout->addWidget(codeField);

    if (error_)
        layout->addWidget(errorBanner());

    PrimaryButtonParams confirmParams;
    confirmParams.text = busyAction_ == QLatin1String("confirm") ? deletionEllipsis("Confirming")
                                                                   : QStringLiteral("Delete my account");
    confirmParams.destructive = true;
    confirmParams.height = 44;
    if (!busy)
        confirmParams.onPressed = [self] {
            if (self)
                self->startAction(self->confirm());
        };
    auto* confirmButton = new PrimaryButton(confirmParams);
    confirmButton->setObjectName(QStringLiteral("confirmDeletion"));

    auto* resendButton = deletionTextButton(resendText(), resendAction(), &AppTheme::txtPrimary, QStringLiteral("resendCode"));
    resendButton_ = resendButton;

    std::function<void()> back;
    if (!busy)
        back = [self] {
            if (self)
                self->goBack();
        };
    auto* backButton = deletionTextButton(QStringLiteral("Go back"), back, &AppTheme::txtSecondary, QStringLiteral("goBack"));
    layout->addWidget(actionRow({ confirmButton, resendButton, backButton }, { confirmButton }));
    return box;
}

QWidget* AccountDeletionPage::buildDuring()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("duringView"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kLg);
    const bool busy = !busyAction_.isEmpty();
    const AccountDeletion& s = *status_;
    QPointer<AccountDeletionPage> self(this);
    const StateCopy copy = stateCopy(s, now(), OperatorZone::instance().location());

    auto* head = new QWidget;
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(OrloSpacing::kSm);
    auto* glyph = new DeletionGlyph(copy.icon);
    glyph->setObjectName(QStringLiteral("stateIcon"));
    headRow->addWidget(glyph);
    headRow->addWidget(new ElegantSectionLabel(QStringLiteral("Deleting your account"), true));
    headRow->addStretch(1);
    auto* title = deletionTitle(copy.title);
    title->setObjectName(QStringLiteral("stateTitle"));
    auto* body = deletionBody(copy.body);
    body->setObjectName(QStringLiteral("stateBody"));
    auto* card = deletionCard({ head, title, body });
    card->setObjectName(QStringLiteral("statusCard"));

    QList<QWidget*> buttons;
    QList<QWidget*> fullWidth;
    if (s.canDownload) {
        PrimaryButtonParams params;
        params.text = busyAction_ == QLatin1String("download") ? deletionEllipsis("Opening") : QStringLiteral("Download my data");
        params.height = 44;
        if (!busy)
            params.onPressed = [self] {
                if (self)
                    self->startAction(self->download());
            };
        auto* button = new PrimaryButton(params);
        button->setObjectName(QStringLiteral("downloadData"));
        buttons.append(button);
        fullWidth.append(button);
    }
    if (s.canCancel) {
        CleanButtonParams params;
        params.text = QStringLiteral("Cancel deletion");
        params.variant = CleanButtonVariant::outline;
        params.height = 44;
        params.loading = busyAction_ == QLatin1String("cancel");
        if (!busy)
            params.onPressed = [self] {
                if (self)
                    self->startAction(self->cancelDeletion());
            };
        auto* button = new CleanButton(params);
        button->setObjectName(QStringLiteral("cancelDeletion"));
        buttons.append(button);
        fullWidth.append(button);
    }
    if (s.canDeleteNow && !s.isDue(now())) {
        std::function<void()> onPressed;
        if (!busy)
            onPressed = [self] {
                if (self)
                    self->startAction(self->deleteNow());
            };
        buttons.append(deletionTextButton(busyAction_ == QLatin1String("deleteNow") ? deletionEllipsis("Deleting")
                                                                                     : QStringLiteral("Delete now"),
                                          onPressed, &AppTheme::errorTextClr, QStringLiteral("deleteNow")));
    }
    if (!buttons.isEmpty())
        card->setFooter(actionRow(buttons, fullWidth));
    layout->addWidget(card);

    if (error_)
        layout->addWidget(errorBanner());

    auto* wait = new QWidget;
    wait->setObjectName(QStringLiteral("whileYouWait"));
    auto* waitColumn = new QVBoxLayout(wait);
    waitColumn->setContentsMargins(0, OrloSpacing::kSm, 0, 0);
    waitColumn->setSpacing(OrloSpacing::kSm);
    waitColumn->addWidget(new ElegantSectionLabel(QStringLiteral("While you wait")));
    waitColumn->addWidget(new ElegantBulletRow(QStringLiteral("Orlo has stopped working for you. Nothing is sent from your account.")));
    waitColumn->addWidget(new ElegantBulletRow(QStringLiteral("You can still sign in and look around, but changes are switched off.")));
    if (s.canCancel)
        waitColumn->addWidget(new ElegantBulletRow(QStringLiteral("If you cancel, everything starts again the way it was.")));
    layout->addWidget(wait);
    return box;
}
