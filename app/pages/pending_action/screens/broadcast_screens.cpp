#include "pages/pending_action/screens/broadcast_screens.h"

#include "models/pending_action/broadcast_post.h"
#include "models/pending_action/recipient_send.h"
#include "pages/pending_action/pending_action_detail_host.h"
#include "pages/pending_action/pending_action_screens.h"
#include "pages/pending_action/screens/broadcast_screen_parts.h"
#include "pages/pending_action/screens/broadcast_screen_state.h"
#include "platform/url_launcher.h"
#include "services/broadcast_review/broadcast_review_api.h"
#include "services/http/http_client.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/color_math.h"
#include "theme/orlo_tokens.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "utils/pending_action_platform.h"
#include "utils/pending_action_status.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

constexpr int kBroadcastPillRadius = 16;
constexpr qreal kBroadcastPillAlpha = 0.10;
constexpr int kBroadcastStripHeight = MediaPlaceholderTile::kSide;
constexpr int kBroadcastOpenButtonHeight = 44;
constexpr int kBroadcastLeadingGlyphSize = 18;

QString& broadcastDownloadFolderOverride()
{
    static QString folder;
    return folder;
}

QString broadcastDownloadFolder()
{
    if (!broadcastDownloadFolderOverride().isEmpty())
        return broadcastDownloadFolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Starts an operation of the screens; the controls show the state again once it has started (the busy
// flag is set by then) and again when it ends.
void broadcastLaunch(PendingActionDetailHost& host, QCoro::Task<> task)
{
    QPointer<BroadcastScreenState> state(&BroadcastScreenState::of(host.pageWidget()));
    QCoro::connect(ErrorHooks::guardDetached(std::move(task)), state.data(), [state] {
        if (state)
            state->notify();
    });
    if (state)
        state->notify();
}

void broadcastSetBusy(PendingActionDetailHost& host, bool busy)
{
    host.setSubmitting(busy);
    BroadcastScreenState::of(host.pageWidget()).notify();
}

QString broadcastListKey(const QList<QJsonObject>& maps)
{
    QJsonArray list;
    for (const QJsonObject& map : maps)
        list.append(map);
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

bool broadcastSettled(const QJsonObject& row)
{
    return isSettled(row.value(QLatin1StringView("status")).toString(), canRetryOf(row));
}

ThemedLabel* broadcastLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, bool wrap = true)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(wrap);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

TextStyle broadcastSemiBold(const TextStyle& style) { return style.withWeight(QFont::DemiBold); }

ElegantCard* broadcastCard(QWidget* child)
{
    auto* card = new ElegantCard(ElegantCardParams { .bordered = true });
    card->setChild(child);
    return card;
}

QWidget* broadcastColumn(QVBoxLayout*& layout, int spacing = OrloSpacing::kSm)
{
    auto* column = new QWidget;
    layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return column;
}

// The platform pill: the glyph and the platform's name in its colour over a 10 % wash of it.
class BroadcastPlatformPill : public QWidget {
public:
    BroadcastPlatformPill(const QJsonObject& row)
        : color_(platformColor(row.value(QLatin1StringView("platform")).toString()))
    {
        setObjectName(QStringLiteral("platformPill"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kXs, OrloSpacing::kMd, OrloSpacing::kXs);
        layout->setSpacing(OrloSpacing::kSm);
        layout->addWidget(new PlatformGlyphView(row.value(QLatin1StringView("platform")).toString(), color_, 16, this));
        const QColor ink = color_;
        auto* name = new ThemedLabel(platformName(row), [](const QWidget*) { return broadcastSemiBold(AppTheme::bodySmall()); },
                                     [ink](const QWidget*) { return ink; }, this);
        name->setObjectName(QStringLiteral("platformName"));
        layout->addWidget(name);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const qreal radius = std::min<qreal>(kBroadcastPillRadius, height() / 2.0);
        path.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(path, ColorMath::withAlpha(color_, kBroadcastPillAlpha));
    }

private:
    QColor color_;
};

// The full-width secondary button of the manual panel: the leading glyph and "Open <platform>".
class BroadcastOpenButton : public PressableWidget {
public:
    BroadcastOpenButton(QWidget* glyph, const QString& text, std::function<void()> onPressed)
        : onPressed_(std::move(onPressed))
    {
        setObjectName(QStringLiteral("openPlatformButton"));
        setAccessibleName(text);
        setFixedHeight(kBroadcastOpenButtonHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(OrloSpacing::kLg, 0, OrloSpacing::kLg, 0);
        layout->setSpacing(OrloSpacing::kSm);
        layout->addStretch(1);
        if (glyph) {
            glyph->setParent(this);
            glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->addWidget(glyph);
        }
        auto* label = new ThemedLabel(text, [](const QWidget*) { return broadcastSemiBold(AppTheme::bodyMedium()); }, AppTheme::txtPrimary, this);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
        layout->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kSm, OrloRadius::kSm);
        painter.fillPath(path, isPressed() ? AppTheme::bgTertiary(this) : isHovered() ? AppTheme::bgLight1(this) : AppTheme::bgSecondary(this));
        painter.setPen(AppTheme::inkHairline(this));
        painter.drawPath(path);
    }
    void trigger() override
    {
        if (onPressed_)
            onPressed_();
    }

private:
    std::function<void()> onPressed_;
};

QWidget* broadcastMediaStrip(const QList<QJsonObject>& items, bool videos)
{
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrloSpacing::kSm);
    for (const QJsonObject& item : items) {
        const QString address = videos ? broadcast_post::videoTileAddress(item) : broadcast_post::imageTileAddress(item);
        row->addWidget(new MediaPictureTile(address, videos ? broadcast_screens::kVideoGlyph : broadcast_screens::kImageGlyph, videos));
    }
    row->addStretch(1);
    auto* scroller = new QScrollArea;
    scroller->setObjectName(videos ? QStringLiteral("videoStrip") : QStringLiteral("imageStrip"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setFixedHeight(kBroadcastStripHeight);
    scroller->setWidget(strip);
    scroller->viewport()->setAutoFillBackground(false);
    strip->setAutoFillBackground(false);
    return scroller;
}

QWidget* broadcastSummaryCard(const QJsonObject& row, QWidget* page)
{
    QVBoxLayout* layout = nullptr;
    QWidget* column = broadcastColumn(layout);
    auto* pillRow = new QHBoxLayout;
    pillRow->addWidget(new BroadcastPlatformPill(row));
    pillRow->addStretch(1);
    layout->addLayout(pillRow);
    auto* heading = broadcastLabel(broadcast_post::requesterHeading(row), &AppTheme::headingSmallOf, AppTheme::txtPrimary);
    heading->setObjectName(QStringLiteral("requesterHeading"));
    layout->addWidget(heading);
    const QString meta = broadcast_post::metaLine(row);
    if (!meta.isEmpty()) {
        auto* metaLabel = broadcastLabel(meta, [](const QWidget*) { return AppTheme::bodySmall(); }, AppTheme::txtSecondary);
        metaLabel->setObjectName(QStringLiteral("metaLine"));
        layout->addWidget(metaLabel);
    }
    if (broadcast_post::needsReconnect(row)) {
        layout->addWidget(broadcastLabel(QStringLiteral("This account isn't connected, so I can't send this yet."),
                                         [](const QWidget*) { return AppTheme::bodySmall(); }, AppTheme::warningClr));
        auto* reconnect = new TextActionButton(TextActionButtonParams {
            .onPressed = [guard = QPointer<QWidget>(page)] {
                if (!guard)
                    return;
                if (Router* router = Router::of(guard))
                    QCoro::connect(router->push(QStringLiteral("/settings/accounts")), guard.data(), [](const QVariant&) {});
            } });
        reconnect->setObjectName(QStringLiteral("reconnectButton"));
        const QString reconnectText = QStringLiteral("Reconnect it in Accounts & Connections");
        reconnect->setChild(new ThemedLabel(reconnectText, [](const QWidget*) { return broadcastSemiBold(AppTheme::bodySmall()); },
                                            AppTheme::actionTextClr));
        reconnect->setAccessibleName(reconnectText);
        auto* line = new QHBoxLayout;
        line->addWidget(reconnect);
        line->addStretch(1);
        layout->addLayout(line);
    }
    const QString expires = broadcast_post::expiresText(row);
    if (!expires.isEmpty()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(OrloSpacing::kXs);
        auto* clock = new QLabel(QString(QChar(broadcast_screens::kClockGlyph)));
        clock->setFont(AppIcons::glyphFont(12));
        line->addWidget(clock);
        auto* text = broadcastLabel(QStringLiteral("Expires: ") + expires, [](const QWidget*) { return AppTheme::caption(); }, AppTheme::txtSecondary, false);
        text->setObjectName(QStringLiteral("expiresLine"));
        line->addWidget(text);
        line->addStretch(1);
        layout->addLayout(line);
    }
    auto* card = broadcastCard(column);
    card->setObjectName(QStringLiteral("broadcastSummaryCard"));
    return card;
}

QWidget* broadcastContentCard(const QJsonObject& row)
{
    const QString text = broadcast_post::contentText(row);
    const QList<QJsonObject> images = broadcast_post::imageItems(row);
    const QList<QJsonObject> videos = broadcast_post::videoItems(row);
    const QList<QJsonObject> documents = broadcast_post::documentItems(row);
    if (text.isEmpty() && images.isEmpty() && videos.isEmpty() && documents.isEmpty())
        return nullptr;
    QVBoxLayout* layout = nullptr;
    QWidget* column = broadcastColumn(layout, OrloSpacing::kMd);
    layout->addWidget(new ElegantSectionLabel(QStringLiteral("Content Preview")));
    if (!text.isEmpty()) {
        auto* body = broadcastLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); }, AppTheme::txtBody);
        body->setObjectName(QStringLiteral("postText"));
        auto* box = new ElegantCard(ElegantCardParams { .padding = QMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd),
                                                        .bordered = true, .elevation = ElegantElevation::flat });
        box->setChild(body);
        layout->addWidget(box);
    }
    const auto section = [&](const QString& title) {
        layout->addWidget(broadcastLabel(title, [](const QWidget*) { return broadcastSemiBold(AppTheme::bodySmall()); }, AppTheme::txtSecondary));
    };
    if (!images.isEmpty()) {
        section(QStringLiteral("Images (%1)").arg(images.size()));
        layout->addWidget(broadcastMediaStrip(images, false));
        layout->addSpacing(OrloSpacing::kXs);
    }
    if (!videos.isEmpty()) {
        section(QStringLiteral("Videos (%1)").arg(videos.size()));
        layout->addWidget(broadcastMediaStrip(videos, true));
        layout->addSpacing(OrloSpacing::kXs);
    }
    if (!documents.isEmpty()) {
        section(QStringLiteral("Documents (%1)").arg(documents.size()));
        for (int i = 0; i < documents.size(); ++i) {
            auto* line = new QHBoxLayout;
            line->setSpacing(OrloSpacing::kSm);
            auto* icon = new QLabel(QString(QChar(broadcast_screens::kFileGlyph)));
            icon->setFont(AppIcons::glyphFont(16));
            line->addWidget(icon);
            const QString name = broadcast_post::documentLabel(documents.at(i), i + 1);
            auto* label = broadcastLabel(name, [](const QWidget*) { return AppTheme::bodySmall(); }, AppTheme::txtPrimary, false);
            label->setObjectName(QStringLiteral("documentLine"));
            label->setToolTip(name);
            label->setMinimumWidth(0);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            line->addWidget(label, 1);
            layout->addLayout(line);
        }
    }
    auto* card = broadcastCard(column);
    card->setObjectName(QStringLiteral("broadcastContentCard"));
    return card;
}

QWidget* broadcastApiActions(PendingActionDetailHost& host)
{
    PendingActionDetailHost* page = &host;
    BroadcastScreenState* state = &BroadcastScreenState::of(host.pageWidget());
    return new StateSlot(state, SIGNAL(changed()), [page] {
        const bool busy = page->submitting();
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrloSpacing::kSm);
        layout->addStretch(1);
        auto* decline = new CleanButton(CleanButtonParams {
            .onPressed = busy ? std::function<void()>() : [page] { broadcastLaunch(*page, page->showRejectDialog()); },
            .text = page->declineLabel(QStringLiteral("Decline")),
            .variant = CleanButtonVariant::outline });
        decline->setObjectName(QStringLiteral("declineButton"));
        layout->addWidget(decline);
        auto* post = new PrimaryButton(PrimaryButtonParams {
            .text = busy ? QStringLiteral("Posting...") : page->primaryLabel(QStringLiteral("Post Now")),
            .onPressed = busy ? std::function<void()>() : [page] { broadcastLaunch(*page, page->approve()); } });
        post->setObjectName(QStringLiteral("postNowButton"));
        layout->addWidget(post);
        return row;
    });
}

QWidget* broadcastDownloadButton(PendingActionDetailHost& host, const QList<QJsonObject>& items, const QString& word, char16_t glyph)
{
    PendingActionDetailHost* page = &host;
    BroadcastScreenState* state = &BroadcastScreenState::of(host.pageWidget());
    return new StateSlot(state, SIGNAL(changed()), [page, state, items, word, glyph] {
        const bool downloading = state->downloading();
        QWidget* button = page->actionButton(glyph, broadcast_post::downloadButtonLabel(word, items.size()),
                                             downloading ? std::function<void()>()
                                                         : [page, items, word] { broadcastLaunch(*page, broadcast_screens::downloadAllMedia(*page, items, word)); },
                                             downloading);
        button->setObjectName(QStringLiteral("download_") + word);
        return button;
    }, true);
}

QWidget* broadcastManualActions(PendingActionDetailHost& host, const QJsonObject& row)
{
    broadcast_screens::ManualSendActions actions;
    actions.hint = broadcast_post::manualPostHint(platformName(row));
    actions.textToCopy = broadcast_post::contentText(row);
    const QList<QJsonObject> images = broadcast_post::imageItems(row);
    const QList<QJsonObject> videos = broadcast_post::videoItems(row);
    const QList<QJsonObject> documents = broadcast_post::documentItems(row);
    if (!images.isEmpty())
        actions.extraControls.append(broadcastDownloadButton(host, images, QStringLiteral("images"), broadcast_screens::kImageGlyph));
    if (!videos.isEmpty())
        actions.extraControls.append(broadcastDownloadButton(host, videos, QStringLiteral("videos"), broadcast_screens::kVideoGlyph));
    if (!documents.isEmpty())
        actions.extraControls.append(broadcastDownloadButton(host, documents, QStringLiteral("documents"), broadcast_screens::kFileGlyph));
    PendingActionDetailHost* page = &host;
    actions.onDecline = [page] { broadcastLaunch(*page, page->showRejectDialog()); };
    actions.onSubmit = [page] { broadcastLaunch(*page, broadcast_screens::approveManualPost(*page)); };
    actions.leadingGlyph = broadcast_screens::platformGlyphView(row, AppTheme::txtPrimary(host.pageWidget()), kBroadcastLeadingGlyphSize);
    actions.offerOpenButton = true;
    return broadcast_screens::buildManualSendActions(host, std::move(actions));
}

QCoro::Task<> broadcastReadShownSummary(PendingActionDetailHost& host, QString listKey)
{
    QPointer<QWidget> page(host.pageWidget());
    QPointer<BroadcastScreenState> state(&BroadcastScreenState::of(page));
    const int read = state->beginSummaryRead(listKey);
    const HttpResponse answer = co_await BroadcastReviewApi::recipientsSummary(host.pageId(), true);
    if (!page || !state)
        co_return;
    state->storeSummary(read, answer.isSuccess() ? RecipientsSummary::fromBody(answer.data()) : std::nullopt);
}

QCoro::Task<> broadcastDoApproveAll(PendingActionDetailHost& host, std::optional<QString> recipientsHash)
{
    if (host.submitting())
        co_return;
    QPointer<QWidget> page(host.pageWidget());
    broadcastSetBusy(host, true);
    const HttpResponse answer = co_await BroadcastReviewApi::approveAll(host.pageId(), recipientsHash);
    if (!page)
        co_return;
    if (answer.isSuccess()) {
        BroadcastScreenState::of(page).clearSelection();
        showSuccess(page, QStringLiteral("Sent to everyone"));
        co_await host.loadPendingAction(false);
    } else if (answer.status == 409) {
        showWarning(page, QStringLiteral("Recipients updated — review again"),
                    QStringLiteral("The list changed since I checked. Pull up the latest below."));
        co_await host.loadPendingAction(false);
    } else {
        qCInfo(lcBroadcast).noquote() << QStringLiteral("[BroadcastScreens] approve-all failed: ") + answer.failureText();
        showError(page, QStringLiteral("Could not approve all"), QStringLiteral("Please try again."));
    }
    if (!page)
        co_return;
    broadcastSetBusy(host, false);
}

QWidget* broadcastRecipientActions(PendingActionDetailHost& host, int count)
{
    PendingActionDetailHost* page = &host;
    BroadcastScreenState* state = &BroadcastScreenState::of(host.pageWidget());
    return new StateSlot(state, SIGNAL(changed()), [page, state, count] {
        const bool busy = page->submitting();
        QVBoxLayout* layout = nullptr;
        QWidget* column = broadcastColumn(layout, OrloSpacing::kSm);
        auto* halves = new QHBoxLayout;
        halves->setSpacing(OrloSpacing::kSm);
        auto* all = new PrimaryButton(PrimaryButtonParams {
            .text = busy ? QStringLiteral("Sending…") : QStringLiteral("Approve all"),
            .onPressed = busy ? std::function<void()>() : [page, count] { broadcastLaunch(*page, broadcast_screens::approveAllWithFriction(*page, count)); },
            .width = std::numeric_limits<qreal>::infinity() });
        all->setObjectName(QStringLiteral("approveAllButton"));
        halves->addWidget(all, 1);
        const qsizetype selected = state->selection().size();
        auto* some = new CleanButton(CleanButtonParams {
            .onPressed = busy || selected == 0 ? std::function<void()>()
                                               : [page] { broadcastLaunch(*page, broadcast_screens::approveSelectedRecipients(*page)); },
            .text = recipient_send::approveSelectedLabel(int(selected)),
            .height = 44,
            .variant = CleanButtonVariant::outline });
        some->setObjectName(QStringLiteral("approveSelectedButton"));
        halves->addWidget(some, 1);
        layout->addLayout(halves);
        // After the parent change: buttons settle their own size policy when they get a parent.
        some->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* decline = new TextActionButton(TextActionButtonParams {
            .onPressed = busy ? std::function<void()>() : [page] { broadcastLaunch(*page, page->showRejectDialogGeneralized()); } });
        decline->setObjectName(QStringLiteral("declineAllButton"));
        decline->setAccessibleName(QStringLiteral("Decline all"));
        decline->setChild(new ThemedLabel(QStringLiteral("Decline all"), [](const QWidget*) { return broadcastSemiBold(AppTheme::bodySmall()); },
                                          AppTheme::txtSecondary));
        auto* declineRow = new QHBoxLayout;
        declineRow->addStretch(1);
        declineRow->addWidget(decline);
        layout->addLayout(declineRow);
        return column;
    });
}

} // namespace

void installBroadcastScreens()
{
    PendingActionScreens::forType(QStringLiteral("BROADCAST_POST")) = &broadcast_screens::buildBroadcastContent;
    PendingActionScreens::recipients() = &broadcast_screens::buildRecipientsContent;
}

namespace broadcast_screens {

void setDownloadFolderForTests(const QString& folder) { broadcastDownloadFolderOverride() = folder; }

QWidget* platformGlyphView(const QJsonObject& row, const QColor& color, int size)
{
    return new PlatformGlyphView(row.value(QLatin1StringView("platform")).toString(), color, size);
}

QWidget* buildBroadcastContent(PendingActionDetailHost& host, const QJsonObject& row)
{
    QList<QWidget*> blocks;
    blocks.append(broadcastSummaryCard(row, host.pageWidget()));
    if (QWidget* content = broadcastContentCard(row))
        blocks.append(content);
    const QString status = row.value(QLatin1StringView("status")).toString();
    if (broadcastSettled(row)) {
        blocks.append(host.alreadyProcessedCard(status));
        return host.pageListView(blocks);
    }
    if (host.retrying())
        blocks.append(host.retryNotice());
    QWidget* actions = supportsApiPosting(row) ? broadcastApiActions(host) : broadcastManualActions(host, row);
    auto* card = broadcastCard(actions);
    card->setObjectName(QStringLiteral("broadcastActionCard"));
    blocks.append(card);
    return host.pageListView(blocks);
}

QWidget* buildManualSendActions(PendingActionDetailHost& host, ManualSendActions actions)
{
    QVBoxLayout* layout = nullptr;
    QWidget* column = broadcastColumn(layout, OrloSpacing::kMd);
    column->setObjectName(QStringLiteral("manualSendActions"));
    QPointer<QWidget> page(host.pageWidget());
    if (!actions.textToCopy.isEmpty()) {
        const QString text = actions.textToCopy;
        QWidget* copy = host.actionButton(kCopyGlyph, QStringLiteral("Copy Text"), [page, text] {
            QGuiApplication::clipboard()->setText(text);
            if (page)
                showSuccess(page, QStringLiteral("Text copied"));
        });
        copy->setObjectName(QStringLiteral("copyTextButton"));
        layout->addWidget(copy);
        // After the parent change: buttons settle their own size policy when they get a parent.
        copy->setSizePolicy(QSizePolicy::Expanding, copy->sizePolicy().verticalPolicy());
    }
    for (QWidget* extra : actions.extraControls) {
        layout->addWidget(extra);
        extra->setSizePolicy(QSizePolicy::Expanding, extra->sizePolicy().verticalPolicy());
    }
    const QJsonObject row = host.pendingAction();
    if (actions.offerOpenButton) {
        layout->addWidget(new ElegantDivider);
        layout->addWidget(new BroadcastOpenButton(actions.leadingGlyph, QStringLiteral("Open ") + platformName(row),
                                                  [row] { openPlatform(row); }));
    } else if (actions.leadingGlyph) {
        actions.leadingGlyph->deleteLater();
    }
    auto* hint = broadcastLabel(actions.hint, [](const QWidget*) { return AppTheme::bodySmall(); }, AppTheme::txtSecondary);
    hint->setObjectName(QStringLiteral("manualHint"));
    layout->addWidget(hint);

    PendingActionDetailHost* pageHost = &host;
    BroadcastScreenState* state = &BroadcastScreenState::of(host.pageWidget());
    const auto onDecline = actions.onDecline;
    const auto onSubmit = actions.onSubmit;
    const QString submitLabel = actions.submitLabel;
    layout->addWidget(new StateSlot(state, SIGNAL(changed()), [pageHost, onDecline, onSubmit, submitLabel] {
        const bool busy = pageHost->submitting();
        auto* row = new QWidget;
        auto* buttons = new QHBoxLayout(row);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(OrloSpacing::kSm);
        buttons->addStretch(1);
        if (onDecline) {
            auto* decline = new CleanButton(CleanButtonParams { .onPressed = busy ? std::function<void()>() : onDecline,
                                                                .text = pageHost->declineLabel(QStringLiteral("Decline")),
                                                                .variant = CleanButtonVariant::outline });
            decline->setObjectName(QStringLiteral("declineButton"));
            buttons->addWidget(decline);
        }
        auto* submit = new PrimaryButton(PrimaryButtonParams { .text = busy ? QStringLiteral("Saving...") : submitLabel,
                                                               .onPressed = busy ? std::function<void()>() : onSubmit });
        submit->setObjectName(QStringLiteral("submitButton"));
        buttons->addWidget(submit);
        return row;
    }));
    return column;
}

bool openPlatform(const QJsonObject& row)
{
    const auto tryOpen = [](const std::optional<QString>& address) {
        if (!address)
            return false;
        const std::optional<QUrl> url = parseWebAddress(*address);
        if (!url)
            return false;
        try {
            return UrlLauncher::open(*url);
        } catch (const std::exception& error) {
            qCWarning(lcBroadcast).noquote() << QStringLiteral("[BroadcastScreens] opening the platform failed: ") + QString::fromUtf8(error.what());
            return false;
        }
    };
    return tryOpen(platformAppScheme(row)) || tryOpen(platformWebUrl(row));
}

QWidget* buildRecipientsContent(PendingActionDetailHost& host, const QJsonObject& row)
{
    BroadcastScreenState& state = BroadcastScreenState::of(host.pageWidget());
    const QList<QJsonObject> maps = recipient_send::recipientMaps(row);
    const bool settled = broadcastSettled(row);
    const QString status = row.value(QLatin1StringView("status")).toString();
    if (!settled) {
        const QString listKey = broadcastListKey(maps);
        if (!state.readingSummaryFor(listKey))
            QCoro::connect(ErrorHooks::guardDetached(broadcastReadShownSummary(host, listKey)), &state, [] {});
    }
    int approved = 0;
    for (const QJsonObject& map : maps)
        approved += RecipientEntry::fromJson(map).approved ? 1 : 0;

    QList<QWidget*> blocks;
    blocks.append(host.actionTypeHeader(QStringLiteral("Multi-recipient send"), kRecipientsGlyph, QString(), status));

    QVBoxLayout* layout = nullptr;
    QWidget* column = broadcastColumn(layout, OrloSpacing::kSm);
    layout->addWidget(broadcastLabel(QStringLiteral("Who I'll send to"), [](const QWidget*) { return broadcastSemiBold(AppTheme::bodyMedium()); },
                                     AppTheme::txtPrimary));
    auto* countLine = broadcastLabel(recipient_send::countLine(int(maps.size()), approved), [](const QWidget*) { return AppTheme::bodySmall(); },
                                     AppTheme::txtSecondary);
    countLine->setObjectName(QStringLiteral("recipientCountLine"));
    layout->addWidget(countLine);
    auto* group = new QButtonGroup(column);
    group->setExclusive(false);
    BroadcastScreenState* statePtr = &state;
    for (const QJsonObject& map : maps) {
        const QString key = RecipientEntry::fromJson(map).key;
        std::function<void()> onTap;
        if (!settled)
            onTap = [statePtr, key] { statePtr->toggleRecipient(key); };
        auto* recipientRow = new RecipientCheckboxRow(map, state.selection().contains(key), std::move(onTap));
        QObject::connect(&state, &BroadcastScreenState::changed, recipientRow,
                         [recipientRow, statePtr, key] { recipientRow->setSelected(statePtr->selection().contains(key)); });
        group->addButton(recipientRow);
        layout->addWidget(recipientRow);
    }
    auto* listCard = broadcastCard(column);
    listCard->setObjectName(QStringLiteral("recipientListCard"));
    blocks.append(listCard);

    if (settled) {
        blocks.append(host.alreadyProcessedCard(status));
    } else {
        auto* actions = broadcastCard(broadcastRecipientActions(host, int(maps.size())));
        actions->setObjectName(QStringLiteral("recipientActionCard"));
        blocks.append(actions);
    }
    return host.pageListView(blocks);
}

QCoro::Task<> approveManualPost(PendingActionDetailHost& host)
{
    if (host.submitting())
        co_return;
    QPointer<QWidget> page(host.pageWidget());
    broadcastSetBusy(host, true);
    const HttpResponse answer = co_await BroadcastReviewApi::markPosted(host.pageId(), QDateTime::currentDateTimeUtc());
    if (!page)
        co_return;
    if (answer.isSuccess()) {
        showSuccess(page, QStringLiteral("Marked as posted"));
        co_await host.loadPendingAction(true);
        if (!page)
            co_return;
    } else {
        host.refreshIfOutcome(answer);
        host.showApproveError(answer, QStringLiteral("Failed to mark as posted"));
    }
    broadcastSetBusy(host, false);
}

QCoro::Task<> downloadAllMedia(PendingActionDetailHost& host, QList<QJsonObject> items, QString pluralWord)
{
    QPointer<QWidget> page(host.pageWidget());
    QPointer<BroadcastScreenState> state(&BroadcastScreenState::of(page));
    if (items.isEmpty() || state->downloading())
        co_return;
    state->setDownloading(true);
    const QString folder = broadcastDownloadFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        qCWarning(lcBroadcast).noquote() << QStringLiteral("[BroadcastScreens] no documents folder to download into");
        state->setDownloading(false);
        co_return;
    }
    const MediaDownloadTally tally = co_await BroadcastReviewApi::downloadAll(items, folder, QDateTime::currentMSecsSinceEpoch());
    if (!page || !state)
        co_return;
    const QString text = broadcast_post::downloadToastText(tally.downloaded, tally.failed, pluralWord);
    if (tally.failed == 0)
        showSuccess(page, text);
    else
        showWarning(page, text);
    state->setDownloading(false);
}

QCoro::Task<> approveSelectedRecipients(PendingActionDetailHost& host)
{
    QPointer<QWidget> page(host.pageWidget());
    BroadcastScreenState& state = BroadcastScreenState::of(page);
    if (host.submitting() || state.selection().isEmpty())
        co_return;
    const QStringList keys = state.selection().keys();
    broadcastSetBusy(host, true);
    const HttpResponse answer = co_await BroadcastReviewApi::approveRecipients(host.pageId(), keys);
    if (!page)
        co_return;
    if (answer.isSuccess()) {
        BroadcastScreenState::of(page).clearSelection();
        showSuccess(page, QStringLiteral("Approved"));
        co_await host.loadPendingAction(false);
        if (!page)
            co_return;
    } else {
        showError(page, QStringLiteral("Could not approve those recipients"), QStringLiteral("Please try again."));
    }
    broadcastSetBusy(host, false);
}

QCoro::Task<> approveAllWithFriction(PendingActionDetailHost& host, int count)
{
    if (host.submitting())
        co_return;
    QPointer<QWidget> page(host.pageWidget());
    const QString listKey = broadcastListKey(recipient_send::recipientMaps(host.pendingAction()));
    std::optional<RecipientsSummary> summary = BroadcastScreenState::of(page).summaryFor(listKey);
    const bool readOnTap = !summary;
    if (readOnTap) {
        broadcastSetBusy(host, true);
        const HttpResponse answer = co_await BroadcastReviewApi::recipientsSummary(host.pageId());
        if (!page)
            co_return;
        broadcastSetBusy(host, false);
        if (!answer.isSuccess()) {
            showError(page, QStringLiteral("Could not load the recipient summary"), QStringLiteral("Please try again."));
            co_return;
        }
        summary = RecipientsSummary::fromBody(answer.data());
        if (!summary) {
            showError(page, QStringLiteral("No recipient summary available"));
            co_return;
        }
    }
    const ApproveAllPlan plan = ApproveAllPlan::of(*summary, count);
    // A summary read only now may describe a list that changed after this one was shown: the operator then
    // confirms the server's count whatever it is.
    if (!plan.ask && !readOnTap) {
        co_await broadcastDoApproveAll(host, plan.recipientsHash);
        co_return;
    }
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kSm);
    auto* question = broadcastLabel(recipient_send::confirmBody(plan.total), [](const QWidget*) { return AppTheme::bodyMedium(); }, AppTheme::txtBody);
    question->setObjectName(QStringLiteral("confirmBody"));
    layout->addWidget(question);
    if (!plan.mixLine.isEmpty()) {
        auto* mix = broadcastLabel(plan.mixLine, [](const QWidget*) { return AppTheme::bodySmall(); }, AppTheme::txtSecondary);
        mix->setObjectName(QStringLiteral("channelMixLine"));
        layout->addWidget(mix);
    }
    ElegantConfirmOptions options;
    options.bodyWidget = body;
    options.cancelLabel = QStringLiteral("Cancel");
    const std::optional<bool> confirmed = co_await showElegantConfirm(QStringLiteral("Send to all"), page, QStringLiteral("Send to all of them?"), options);
    if (!page || !confirmed.value_or(false))
        co_return;
    co_await broadcastDoApproveAll(host, plan.recipientsHash.value_or(QString()));
}

} // namespace broadcast_screens
