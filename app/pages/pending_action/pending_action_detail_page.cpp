#include "pages/pending_action/pending_action_detail_page.h"

#include "pages/pending_action/pending_action_screens.h"
#include "services/auth/auth_service.h"
#include "services/http/api_http_client.h"
#include "shell/app_scaffold.h"
#include "state/floating_composer_session.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/orlo_tokens.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/clean_container.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/friendly_error_view.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/responsive/centered_views.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "platform/url_launcher.h"
#include "utils/item_words.h"
#include "utils/operator_zone.h"
#include "utils/outside_address.h"
#include "utils/pending_action_status.h"
#include "utils/url_helpers.h"
#include "view_models/pending_action/approval_card_controller.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/pending_action/approval_card_hook.h"
#include "widgets/pending_action/approval_card_parts.h"
#include "widgets/pending_action/approval_card_stand_in.h"
#include "widgets/pending_action/outcome_navigation.h"
#include "toolkit/app_scope.h"
#include "toolkit/router.h"
#include "utils/pending_action_platform.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// A still placeholder box in the theme's shimmer colour.
class DetailSkeletonBox : public QWidget {
public:
    DetailSkeletonBox(std::optional<int> width, int height, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedHeight(height);
        if (width)
            setFixedWidth(*width);
        else
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::shimmerBg(this));
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
    }
};

// A square tile with one glyph.
class DetailGlyphTile : public QWidget {
public:
    DetailGlyphTile(QChar glyph, int size, int glyphSize, QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(glyph)
        , glyphSize_(glyphSize)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::inkTint(this));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        AppIcons::paintGlyph(painter, QRectF(rect()), glyph_, glyphSize_, AppTheme::txtPrimary(this));
    }

private:
    QChar glyph_;
    int glyphSize_;
};

ThemedLabel* detailLabel(const QString& text, TextStyle (*style)(), ThemedLabel::ColorToken color, int weight = 0)
{
    auto* label = new ThemedLabel(text, [style, weight](const QWidget*) { return weight ? style().withWeight(weight) : style(); }, std::move(color));
    label->setWordWrap(true);
    return label;
}

QWidget* detailBordered(QWidget* child, const QMargins& padding = QMargins(20, 20, 20, 20))
{
    CleanContainerParams params;
    params.padding = padding;
    auto* box = new CleanContainer(params);
    box->setChild(child);
    return box;
}

QString detailTrimmedText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble() || value.isBool())
        return value.toVariant().toString();
    return QString();
}

// What the four-slot head reads of a row: whether it asks a question, its conversation, and the record
// it is about.
struct DetailInterruptView {
    bool isQuestion = false;
    QString conversationId;
    QString recordWho;
    bool hasSourceRef = false;

    static DetailInterruptView fromAction(const QJsonObject& row)
    {
        const QJsonObject payload = pendingPayloadOf(row);
        DetailInterruptView view;
        const QString kind = payload.value(QLatin1String("payloadKind")).toString();
        view.isQuestion = kind == QLatin1String("question-card-v1") || kind == QLatin1String("ask-v2")
            || payload.value(QLatin1String("toolName")).toString() == QLatin1String("ask_operator")
            || payload.value(QLatin1String("questionCard")).isObject();
        for (const QJsonValue& value : { row.value(QLatin1String("conversationId")), payload.value(QLatin1String("conversationId")) }) {
            const QString text = detailTrimmedText(value);
            if (!text.isEmpty()) {
                view.conversationId = text;
                break;
            }
        }
        view.recordWho = detailTrimmedText(payload.value(QLatin1String("record")).toObject().value(QLatin1String("who")));
        const QJsonObject source = payload.value(QLatin1String("sourceRef")).toObject();
        view.hasSourceRef = !source.value(QLatin1String("messageIds")).toArray().isEmpty() || !source.value(QLatin1String("threadIds")).toArray().isEmpty();
        return view;
    }
    bool hasRecord() const { return !recordWho.isEmpty() || hasSourceRef; }
    QString recordLine() const { return recordWho.isEmpty() ? QString() : QStringLiteral("From ") + recordWho; }
};

} // namespace

PendingActionDetailPage::PendingActionDetailPage(QString pendingActionId, QWidget* parent)
    : QWidget(parent)
    , id_(std::move(pendingActionId))
    , state_(new ApprovalCardState(this))
    , controller_(new ApprovalCardController(this))
    , rejectReason_(new TextEditingController(QString(), this))
    , draft_(new TextEditingController(QString(), this))
{
    setObjectName(QStringLiteral("pendingActionDetailPage"));
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("pendingActionDetailBody"));
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(0);

    AppScaffoldParams params;
    params.title = QStringLiteral("Approval Required");
    params.heading = QStringLiteral("Awaiting Your Approval");
    QPointer<PendingActionDetailPage> self(this);
    params.breadcrumbs = {
        ElegantCrumb { QStringLiteral("All approvals"),
                       [self] {
                           if (!self)
                               return;
                           if (Router* router = Router::of(self))
                               router->go(QStringLiteral("/approvals"));
                       } },
        ElegantCrumb { QStringLiteral("This approval"), {} },
    };
    params.body = body_;
    params.scrollable = false;
    params.fullWidthBody = true;
    scaffold_ = new AppScaffold(std::move(params));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    rebuild();
}

PendingActionDetailPage::~PendingActionDetailPage()
{
    releaseComposerBinding();
    // The screens read the view model while they go.
    delete scaffold_;
}

QString PendingActionDetailPage::actionPath(const QString& tail) const
{
    return QStringLiteral("/pending-actions/") + url::pathSegment(id_) + tail;
}

QString PendingActionDetailPage::broadcastPath(const QString& tail) const
{
    return QStringLiteral("/broadcast/pending-actions/") + url::pathSegment(id_) + tail;
}

void PendingActionDetailPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_)
        return;
    started_ = true;
    QPointer<PendingActionDetailPage> self(this);
    screenContext_ = new SingleEntityScreenContext(
        this, QStringLiteral("pending_actions.detail"),
        [self]() -> std::optional<QJsonObject> {
            if (!self || self->state_->row().isEmpty())
                return std::nullopt;
            return self->serialize(self->state_->row());
        },
        [] { return QStringLiteral("This approval"); });
    OperatorZoneRebuild::attach(this, [self] {
        if (self)
            self->rebuild();
    });
    // Back on top while the composer carries another page's capabilities: declare the page's own again.
    if (Router* router = Router::of(this))
        connect(&router->location(), &ChangeNotifier::changed, this, [self] {
            if (!self || !self->composerCaps_ || !self->routeIsCurrent())
                return;
            FrameScheduler::afterFrame(self, [self] {
                if (self && self->composerSession_ && self->composerSession_->capabilities() != self->composerCaps_ && self->routeIsCurrent())
                    self->syncComposerBinding();
            });
        });
    startLoad(false);
}

void PendingActionDetailPage::mousePressEvent(QMouseEvent* event)
{
    dismissKeyboard();
    QWidget::mousePressEvent(event);
}

void PendingActionDetailPage::dismissKeyboard()
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void PendingActionDetailPage::startLoad(bool quiet)
{
    QCoro::connect(loadPendingAction(quiet), this, [](bool) {});
}

QJsonObject PendingActionDetailPage::serialize(const QJsonObject& row) const
{
    QJsonObject envelope { { QStringLiteral("id"), id_ } };
    for (const char* key : { "actionType", "platform", "status", "title" }) {
        const QJsonValue value = row.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull())
            envelope.insert(QLatin1String(key), value);
    }
    return envelope;
}

// ---- the row and the page state ----

QJsonObject PendingActionDetailPage::pendingAction() const
{
    return state_->row();
}

void PendingActionDetailPage::setPendingAction(const QJsonObject& row)
{
    state_->setRow(row);
}

bool PendingActionDetailPage::submitting() const
{
    return state_->busy();
}

void PendingActionDetailPage::setSubmitting(bool busy)
{
    if (state_->busy() == busy)
        return;
    state_->setBusy(busy);
    rebuild();
}

std::optional<QString> PendingActionDetailPage::pressedChoice() const
{
    return state_->pressedChoice();
}

void PendingActionDetailPage::setPressedChoice(const std::optional<QString>& choiceId)
{
    state_->setPressedChoice(choiceId);
}

bool PendingActionDetailPage::retrying() const
{
    return state_->retrying();
}

ComposerMode PendingActionDetailPage::lastComposerMode() const
{
    return static_cast<ComposerMode>(composerMode_);
}

// ---- loading ----

QCoro::Task<bool> PendingActionDetailPage::loadPendingAction(bool quiet)
{
    QPointer<PendingActionDetailPage> self(this);
    if (!quiet) {
        loading_ = true;
        error_.reset();
        rebuild();
    }
    HttpRequestOptions options;
    options.receiveTimeoutMs = kLoadTimeoutMs;
    const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(actionPath(QString())), options);
    if (!self)
        co_return false;
    const QJsonValue body = answer.data();
    const QJsonObject envelope = body.toObject();
    const bool good = answer.isSuccess() && body.isObject()
        && (envelope.value(QLatin1String("status")).toString() == QLatin1String("success") || envelope.value(QLatin1String("success")).toBool());
    // A success without a row (no "data" object, or one without an id) is no row to show.
    const QJsonValue data = envelope.value(QLatin1String("data"));
    const bool hasRow = data.isObject() && !detailTrimmedText(data.toObject().value(QLatin1String("id"))).isEmpty();
    if (!good || !hasRow) {
        if (good)
            qCWarning(lcUi) << "pending action answer without a row";
        if (quiet && !state_->row().isEmpty())
            co_return false;
        error_ = QStringLiteral("Failed to load pending action");
        loading_ = false;
        rebuild();
        syncComposerBinding();
        co_return false;
    }
    state_->adopt(data.toObject());
    loading_ = false;
    error_.reset();
    syncDraftEditController();
    rebuild();
    syncComposerBinding();
    if (usesFourSlots(state_->row()))
        QCoro::connect(writeOnOpenIfUnwritten(), this, [] {});
    co_return true;
}

void PendingActionDetailPage::refreshIfOutcome(const HttpResponse& failure)
{
    if (failure.hasStatus())
        startLoad(true);
}

void PendingActionDetailPage::syncDraftEditController()
{
    const QJsonObject row = state_->row();
    const QString type = row.value(QLatin1String("actionType")).toString().toUpper();
    if (row.isEmpty() || (type != QLatin1String("DM_REPLY") && type != QLatin1String("COMMENT_REPLY")))
        return;
    const QJsonValue value = pendingPayloadOf(row).value(QLatin1String("draftText"));
    const QString server = value.isString() ? value.toString() : detailTrimmedText(value);
    // The same draft again leaves the operator's unsent edits alone; a new one replaces them.
    if (lastSyncedDraftText_ && *lastSyncedDraftText_ == server)
        return;
    lastSyncedDraftText_ = server;
    draft_->setText(server);
}

void PendingActionDetailPage::setComposerSession(FloatingComposerSession* session)
{
    composerSession_ = session;
}

bool PendingActionDetailPage::composerEligible() const
{
    const QJsonObject row = state_->row();
    if (row.isEmpty() || error_)
        return false;
    const QString type = row.value(QLatin1String("actionType")).toString().toUpper();
    if (type != QLatin1String("DM_REPLY") && type != QLatin1String("COMMENT_REPLY"))
        return false;
    if (row.value(QLatin1String("status")).toString().toUpper() != QLatin1String("PENDING"))
        return false;
    const QJsonObject payload = pendingPayloadOf(row);
    if (payload.value(QLatin1String("platform")).toString().toLower() == QLatin1String("whatsapp")
        && payload.value(QLatin1String("messageMode")).toString() == QLatin1String("template-required"))
        return false;
    const QJsonValue recipients = payload.value(QLatin1String("recipients"));
    return !(recipients.isArray() && !recipients.toArray().isEmpty());
}

bool PendingActionDetailPage::routeIsCurrent() const
{
    Router* router = Router::of(this);
    return !router || router->location().value() == QStringLiteral("/pending-action/") + url::pathSegment(id_);
}

void PendingActionDetailPage::syncComposerBinding()
{
    if (!isVisible())
        return;
    if (!composerEligible()) {
        releaseComposerBinding();
        return;
    }
    if (!routeIsCurrent())
        return;
    if (!composerSession_) {
        if (AppScope* scope = AppScope::of(this))
            composerSession_ = scope->model<FloatingComposerSession>();
    }
    if (!composerSession_)
        return;
    const QJsonObject row = state_->row();
    const QJsonObject payload = pendingPayloadOf(row);
    const QString platform = platformName(row);
    const QStringList signature {
        row.value(QLatin1String("actionType")).toString(), platform, row.value(QLatin1String("platform")).toString(),
        payload.value(QLatin1String("platform")).toString(), payload.value(QLatin1String("contactDisplay")).toString(),
        payload.value(QLatin1String("commentAuthorName")).toString(), state_->editableCardBody() ? QStringLiteral("1") : QStringLiteral("0"),
    };
    if (!composerCaps_ || signature != composerSignature_) {
        releaseComposerBinding();
        QPointer<PendingActionDetailPage> self(this);
        composerCaps_ = pendingActionDraftCapabilities(
            row, state_->editableCardBody(),
            [self](ComposerMode mode) {
                if (self)
                    self->onComposerModeSwitched(mode);
            },
            [self](const QString& text) {
                if (self)
                    self->handleComposerSend(text);
            },
            id_, platform);
        composerSignature_ = signature;
        if (!listeningToSession_) {
            listeningToSession_ = true;
            connect(composerSession_, &ChangeNotifier::changed, this, &PendingActionDetailPage::onComposerSessionChanged);
        }
    }
    composerSession_->declareCapabilities(composerCaps_, QStringLiteral("/pending-action/") + url::pathSegment(id_));
    composerMode_ = int(composerSession_->mode());
}

void PendingActionDetailPage::releaseComposerBinding()
{
    if (!composerCaps_)
        return;
    if (composerSession_)
        composerSession_->detach(composerCaps_.get());
    composerCaps_.reset();
    composerSignature_.clear();
}

void PendingActionDetailPage::onComposerSessionChanged()
{
    if (!isVisible() || !composerSession_ || !composerCaps_ || composerSession_->capabilities() != composerCaps_)
        return;
    if (int(composerSession_->mode()) == composerMode_)
        return;
    composerMode_ = int(composerSession_->mode());
    rebuild();
}

bool PendingActionDetailPage::cardBusy() const
{
    ApprovalCardHandle* card = controller_->card();
    return card && (card->cardState().busy() || card->cardState().writing());
}

void PendingActionDetailPage::onComposerModeSwitched(ComposerMode mode)
{
    if (mode != ComposerMode::aiRegen)
        return;
    if (submitting() || cardBusy()) {
        showInfo(this, QStringLiteral("One moment — the approval is still going through."));
        return;
    }
    QCoro::connect(regenerateDraft(std::nullopt), this, [] {});
}

void PendingActionDetailPage::handleComposerSend(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    if (submitting() || cardBusy()) {
        showInfo(this, QStringLiteral("One moment — the approval is still going through."));
        return;
    }
    const ComposerMode mode = composerSession_ ? composerSession_->mode() : lastComposerMode();
    if (mode == ComposerMode::aiRegen)
        return;
    if (mode == ComposerMode::youPlusAiRefine) {
        QCoro::connect(regenerateDraft(trimmed), this, [] {});
        return;
    }
    if (usesFourSlots(state_->row())) {
        controller_->setBody(trimmed);
    } else {
        draft_->setText(trimmed);
        rebuild();
    }
    showInfo(this, QStringLiteral("Draft updated. Tap Approve to send it."));
}

// ---- choosing the screen ----

bool PendingActionDetailPage::usesFourSlots(const QJsonObject& row)
{
    const QJsonObject payload = pendingPayloadOf(row);
    for (const QJsonValue& recipient : payload.value(QLatin1String("recipients")).toArray())
        if (recipient.isObject())
            return false;
    if (payload.value(QLatin1String("card")).isObject())
        return true;
    QString type = row.value(QLatin1String("actionType")).toString().toUpper();
    if (!row.contains(QLatin1String("actionType")))
        type = QStringLiteral("BROADCAST_POST");
    return !PendingActionScreens::types().contains(type);
}

void PendingActionDetailPage::rebuild()
{
    QWidget* next = nullptr;
    if (loading_)
        next = buildSkeletonContent();
    else if (error_)
        next = buildErrorState();
    else
        next = buildContent();
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = next;
    bodyLayout_->addWidget(next);
}

QWidget* PendingActionDetailPage::buildContent()
{
    const QJsonObject row = state_->row();
    const QJsonObject payload = pendingPayloadOf(row);
    QList<QJsonObject> recipients;
    for (const QJsonValue& recipient : payload.value(QLatin1String("recipients")).toArray())
        if (recipient.isObject())
            recipients.append(recipient.toObject());
    if (!recipients.isEmpty()) {
        if (PendingActionScreens::recipients())
            return PendingActionScreens::recipients()(*this, row);
        return buildNotBuilt(QStringLiteral("RECIPIENTS"));
    }
    QString type = row.value(QLatin1String("actionType")).toString().toUpper();
    if (!row.contains(QLatin1String("actionType")))
        type = QStringLiteral("BROADCAST_POST");
    if (usesFourSlots(row))
        return buildFourSlots(row);
    const PendingActionScreens::Builder& builder = PendingActionScreens::forType(type);
    if (builder)
        return builder(*this, row);
    return buildNotBuilt(type);
}

QWidget* PendingActionDetailPage::buildNotBuilt(const QString& actionType)
{
    auto* label = detailLabel(QStringLiteral("This kind of approval can't be shown here yet."), &AppTheme::bodyMedium, AppTheme::txtSecondary);
    label->setObjectName(QStringLiteral("pendingActionNotBuilt"));
    label->setAccessibleDescription(actionType);
    return pageListView({ detailBordered(label) });
}

// ---- building blocks ----

QWidget* PendingActionDetailPage::pageListView(const QList<QWidget*>& blocks)
{
    auto shared = std::make_shared<QList<QPointer<QWidget>>>();
    for (QWidget* block : blocks)
        shared->append(block);
    CenteredListViewParams params;
    params.itemCount = int(blocks.size());
    params.padding = QMargins(OrloSpacing::kXl, OrloSpacing::kXl, OrloSpacing::kXl, OrloSpacing::kXl);
    params.clearComposer = true;
    params.itemBuilder = [shared](QWidget*, int index) -> QWidget* {
        QWidget* block = index < shared->size() ? shared->at(index).data() : nullptr;
        if (!block)
            return new QWidget;
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        const bool last = index == shared->size() - 1;
        layout->setContentsMargins(0, 0, 0, last ? 32 : OrloSpacing::kXl);
        layout->addWidget(block);
        return holder;
    };
    auto* list = new CenteredListView(params);
    list->setObjectName(QStringLiteral("pendingActionPageList"));
    // Blocks not yet placed belong to the list, so that they go with it.
    for (QWidget* block : blocks)
        if (block && !block->parent())
            block->setParent(list);
    return list;
}

QWidget* PendingActionDetailPage::actionTypeHeader(const QString& title, char16_t iconGlyph, const QString& subtitle, const QString& status)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kLg);
    layout->addWidget(new DetailGlyphTile(QChar(iconGlyph ? iconGlyph : AppIcons::kFallbackGlyph), 40, 20), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* titleLabel = detailLabel(title, &AppTheme::headingSmall, AppTheme::txtPrimary, QFont::DemiBold);
    titleLabel->setObjectName(QStringLiteral("pendingActionHeaderTitle"));
    column->addWidget(titleLabel);
    if (!subtitle.isEmpty())
        column->addWidget(detailLabel(subtitle.toUpper(), &AppTheme::caption, AppTheme::txtSecondary));
    layout->addLayout(column, 1);
    if (!status.isEmpty() && !approvalChipHidden(state_->row(), status))
        layout->addWidget(statusChip(status), 0, Qt::AlignTop);
    QWidget* header = detailBordered(row);
    header->setObjectName(QStringLiteral("pendingActionHeader"));
    return header;
}

QWidget* PendingActionDetailPage::statusChip(const QString& status)
{
    return approvalStatusChip(status, approvalSends(state_->row()));
}

QWidget* PendingActionDetailPage::alreadyProcessedCard(const QString& status)
{
    return approvalProcessedLines(state_->row(), status, false);
}

QWidget* PendingActionDetailPage::retryNotice()
{
    return approvalRetryNotice(state_->row());
}

QWidget* PendingActionDetailPage::withRetryNotice(QWidget* block)
{
    return withApprovalRetryNotice(*state_, block);
}

QString PendingActionDetailPage::primaryLabel(const QString& label) const
{
    return state_->primaryLabel(label);
}

QString PendingActionDetailPage::declineLabel(const QString& label) const
{
    return state_->declineLabel(label);
}

QWidget* PendingActionDetailPage::actionButton(char16_t iconGlyph, const QString& label, std::function<void()> onPressed, bool isLoading)
{
    CleanButtonParams params;
    params.variant = CleanButtonVariant::outline;
    params.text = label;
    params.glyph = QChar(iconGlyph);
    params.loading = isLoading;
    params.onPressed = std::move(onPressed);
    auto* button = new CleanButton(params);
    button->setAccessibleName(label);
    return button;
}

QWidget* PendingActionDetailPage::cardBlock(bool approvesItself)
{
    QPointer<PendingActionDetailPage> self(this);
    return approvalCardBlock(
        *state_, approvesItself,
        [self] {
            if (self)
                FrameScheduler::afterFrame(self, [self] {
                    if (self)
                        self->rebuild();
                });
        },
        true);
}

QWidget* PendingActionDetailPage::decisionRow(bool approveEnabled, const QString& label, std::function<void()> onApprove)
{
    QPointer<PendingActionDetailPage> self(this);
    const QJsonObject row = state_->row();
    ApprovalDecisionRowParams params;
    params.approveEnabled = approveEnabled;
    params.label = label;
    params.approve = [self] {
        if (self)
            QCoro::connect(self->approveGeneralized(), self.data(), [] {});
    };
    params.primaryOverride = std::move(onApprove);
    params.decline = [self] {
        if (self)
            QCoro::connect(self->showRejectDialogGeneralized(), self.data(), [] {});
    };
    params.approvable = row.value(QLatin1String("approvable")) != QJsonValue(false);
    if (row.value(QLatin1String("openOnly")).toBool() && state_->open()) {
        params.openConversation = [self] {
            if (self)
                QCoro::connect(self->openConversation(), self.data(), [] {});
        };
    }
    return approvalDecisionRow(*state_, params);
}

QWidget* PendingActionDetailPage::approveRejectRow(const QString& primaryLabel, bool approveEnabled, std::function<void()> onApprove)
{
    const bool approvesItself = !onApprove;
    QWidget* row = decisionRow(approveEnabled, primaryLabel, std::move(onApprove));
    QWidget* block = cardBlock(approvesItself);
    QWidget* result = row;
    if (block) {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrloSpacing::kXl);
        layout->addWidget(block);
        layout->addWidget(row);
        result = detailBordered(column);
    }
    result->setObjectName(QStringLiteral("pendingActionDecision"));
    return withRetryNotice(result);
}

QWidget* PendingActionDetailPage::buildSkeletonContent()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kLg);
    layout->addWidget(new DetailSkeletonBox(160, 20));
    layout->addWidget(new DetailSkeletonBox(std::nullopt, 14));
    layout->addWidget(new DetailSkeletonBox(std::nullopt, 14));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(OrloSpacing::kLg);
    buttons->addWidget(new DetailSkeletonBox(std::nullopt, 40));
    buttons->addWidget(new DetailSkeletonBox(std::nullopt, 40));
    layout->addLayout(buttons);
    QWidget* list = pageListView({ detailBordered(column) });
    list->setObjectName(QStringLiteral("pendingActionLoading"));
    return list;
}

QWidget* PendingActionDetailPage::buildErrorState()
{
    QPointer<PendingActionDetailPage> self(this);
    auto* view = new FriendlyErrorView(std::make_exception_ptr(std::runtime_error(error_.value_or(QStringLiteral("Something went wrong")).toStdString())),
                                       QStringLiteral("this approval"), [self] {
                                           if (self)
                                               self->startLoad(false);
                                       });
    view->setObjectName(QStringLiteral("pendingActionError"));
    return view;
}

// ---- approve and decline ----

QCoro::Task<> PendingActionDetailPage::approveGeneralized(QString successTitle, bool showHandlerMessage)
{
    if (submitting())
        co_return;
    setSubmitting(true);
    QPointer<PendingActionDetailPage> self(this);
    const QString draftText = state_->editableCardBody() ? QString() : draft_->text().trimmed();
    QJsonObject edits;
    if (const std::optional<EditPairs> pairs = state_->timeEdits())
        for (const auto& [key, value] : *pairs)
            edits.insert(key, value);
    if (const std::optional<QString> choice = state_->pressedChoice())
        edits.insert(QStringLiteral("__choice"), *choice);
    state_->setPressedChoice(std::nullopt);
    const bool batch = !state_->batchItems().isEmpty();
    QJsonObject itemEdits;
    if (batch) {
        const auto items = state_->itemEdits();
        if (!items) {
            setSubmitting(false);
            co_return;
        }
        for (const auto& [itemId, pairs] : *items) {
            QJsonObject item;
            for (const auto& [key, value] : pairs)
                item.insert(key, value);
            itemEdits.insert(itemId, item);
        }
    }
    QJsonObject body;
    if (!draftText.isEmpty())
        body.insert(QStringLiteral("draftText"), draftText);
    if (!batch && !edits.isEmpty())
        body.insert(QStringLiteral("edits"), edits);
    if (!itemEdits.isEmpty())
        body.insert(QStringLiteral("itemEdits"), itemEdits);
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(actionPath(QStringLiteral("/approve"))), body);
    if (!self)
        co_return;
    if (answer.isSuccess()) {
        const QJsonValue reply = answer.data();
        showSuccess(this, approveOutcomeLine(reply).value_or(successTitle),
                    showHandlerMessage ? approvalSuccessDetailMessage(reply) : std::nullopt);
        QCoro::Task<bool> reload = loadPendingAction(true);
        if (openWorkingConversation(this, reply, std::nullopt))
            QCoro::connect(std::move(reload), this, [](bool) {});
        else
            co_await reload;
        if (self)
            setSubmitting(false);
        co_return;
    }
    if (answer.hasStatus()) {
        refreshIfOutcome(answer);
        if (answer.status == 501) {
            const QJsonValue failure = answer.data();
            qCDebug(lcUi).noquote() << "pending-action approve 501: " + QString::fromUtf8(answer.body);
            const QJsonValue operatorMessage = failure.toObject().value(QLatin1String("operatorMessage"));
            const QString message = operatorMessage.isString() ? operatorMessage.toString().trimmed() : QString();
            if (!message.isEmpty())
                showWarning(this, QStringLiteral("Can't post there"), message);
            else
                showWarning(this, QStringLiteral("Not ready to send yet"),
                            approvalServerErrorMessage(answer).value_or(QStringLiteral("We are still wiring this up. Your draft is saved.")));
        } else {
            showApproveError(answer, QStringLiteral("Couldn't approve this"));
        }
    } else {
        showError(this, QStringLiteral("Couldn't approve this"), QStringLiteral("Please try again."));
    }
    setSubmitting(false);
}

void PendingActionDetailPage::showApproveError(const HttpResponse& failure, const QString& title)
{
    const std::optional<QString> line = approvalServerErrorMessage(failure);
    if (failure.hasStatus() && isMayHaveGoneOut(failure.data())) {
        showWarning(this, QStringLiteral("Check before you send it again"), line.value_or(QStringLiteral("It may already have gone out.")));
        return;
    }
    showError(this, title, line.value_or(QStringLiteral("Please try again.")));
}

QCoro::Task<std::optional<bool>> PendingActionDetailPage::askDeclineReason()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("pendingActionDeclineBody"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kMd);
    layout->addWidget(detailLabel(QStringLiteral("Optional: provide a reason"), &AppTheme::bodyMedium, AppTheme::txtSecondary));
    ElegantTextFieldParams field;
    field.controller = rejectReason_;
    field.hint = QStringLiteral("Reason (optional)");
    field.maxLines = 3;
    auto* input = new ElegantTextField(field);
    input->setObjectName(QStringLiteral("pendingActionDeclineReason"));
    layout->addWidget(input);
    ElegantConfirmOptions options;
    options.bodyWidget = body;
    options.destructive = true;
    options.cancelLabel = QStringLiteral("Cancel");
    co_return co_await showElegantConfirm(QStringLiteral("Decline"), this, QStringLiteral("Decline this draft"), options);
}

QCoro::Task<> PendingActionDetailPage::showRejectDialogGeneralized()
{
    QPointer<PendingActionDetailPage> self(this);
    if (!retrying() && !state_->row().value(QLatin1String("openOnly")).toBool()) {
        const std::optional<bool> answer = co_await askDeclineReason();
        if (!self || !answer.value_or(false))
            co_return;
    }
    co_await rejectGeneralized();
}

QCoro::Task<> PendingActionDetailPage::showRejectDialog()
{
    QPointer<PendingActionDetailPage> self(this);
    if (!retrying()) {
        const std::optional<bool> answer = co_await askDeclineReason();
        if (!self || !answer.value_or(false))
            co_return;
    }
    co_await reject();
}

namespace {

QJsonObject detailReasonBody(const QString& reason)
{
    return reason.isEmpty() ? QJsonObject() : QJsonObject { { QStringLiteral("reason"), reason } };
}

} // namespace

QCoro::Task<> PendingActionDetailPage::rejectGeneralized()
{
    co_await rejectAt(actionPath(QStringLiteral("/reject")));
}

QCoro::Task<> PendingActionDetailPage::approve()
{
    if (submitting())
        co_return;
    setSubmitting(true);
    QPointer<PendingActionDetailPage> self(this);
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(broadcastPath(QStringLiteral("/approve"))), HttpBody());
    if (!self)
        co_return;
    if (answer.isSuccess()) {
        showSuccess(this, approveOutcomeLine(answer.data()).value_or(QStringLiteral("Approved")));
        co_await loadPendingAction(true);
        if (!self)
            co_return;
    } else {
        refreshIfOutcome(answer);
        showApproveError(answer, QStringLiteral("Couldn't approve this"));
    }
    setSubmitting(false);
}

QCoro::Task<> PendingActionDetailPage::reject()
{
    co_await rejectAt(broadcastPath(QStringLiteral("/reject")));
}

QCoro::Task<> PendingActionDetailPage::rejectAt(QString path)
{
    if (submitting())
        co_return;
    setSubmitting(true);
    QPointer<PendingActionDetailPage> self(this);
    const QString reason = rejectReason_->text().trimmed();
    const bool wasRetrying = retrying();
    const bool openOnly = state_->row().value(QLatin1String("openOnly")).toBool();
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), detailReasonBody(reason));
    if (!self)
        co_return;
    if (answer.isSuccess()) {
        showWarning(this, (wasRetrying || openOnly) ? QStringLiteral("Dismissed") : QStringLiteral("Declined"));
        co_await loadPendingAction(true);
        if (!self)
            co_return;
    } else {
        showError(this, wasRetrying ? QStringLiteral("Couldn't dismiss this") : QStringLiteral("Couldn't decline this"),
                  approvalServerErrorMessage(answer).value_or(QStringLiteral("Please try again.")));
    }
    setSubmitting(false);
}

QCoro::Task<> PendingActionDetailPage::openConversation()
{
    QPointer<PendingActionDetailPage> self(this);
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(actionPath(QStringLiteral("/thread"))), QJsonObject());
    if (!self)
        co_return;
    const QString conversation = detailTrimmedText(answer.data().toObject().value(QLatin1String("data")).toObject().value(QLatin1String("conversationId")));
    Router* router = Router::of(this);
    if (!answer.isSuccess() || conversation.isEmpty() || !router) {
        showError(this, QStringLiteral("Couldn't open the conversation"));
        co_return;
    }
    QCoro::connect(router->push(QStringLiteral("/conversation/") + url::pathSegment(conversation)), this, [](const QVariant&) {});
}

// ---- regeneration ----

QCoro::Task<> PendingActionDetailPage::regenerateDraft(std::optional<QString> guidance)
{
    const QString trimmed = guidance.value_or(QString()).trimmed();
    if (usesFourSlots(state_->row())) {
        if (controller_->takeUnwritten()) {
            showInfo(this, QStringLiteral("Write the take first"), QStringLiteral("Then tell me what to change."));
            co_return;
        }
        controller_->regenerate(trimmed);
        co_return;
    }
    if (regenerating_)
        co_return;
    regenerating_ = true;
    rebuild();
    QPointer<PendingActionDetailPage> self(this);
    const QJsonObject body = trimmed.isEmpty() ? QJsonObject() : QJsonObject { { QStringLiteral("guidance"), trimmed } };
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(actionPath(QStringLiteral("/regenerate-draft"))), body);
    if (!self)
        co_return;
    const QJsonObject envelope = answer.object();
    const QJsonValue data = envelope.value(QLatin1String("data"));
    if (answer.isSuccess() && envelope.value(QLatin1String("status")).toString() == QLatin1String("success") && data.isObject()) {
        state_->adoptRegenerated(data.toObject());
        syncDraftEditController();
        regenerating_ = false;
        rebuild();
        syncComposerBinding();
        showSuccess(this, QStringLiteral("Draft updated"));
        co_return;
    }
    showError(this, QStringLiteral("Couldn't update the draft"),
              answer.hasStatus() ? approvalServerErrorMessage(answer).value_or(QStringLiteral("Please try again.")) : QStringLiteral("Please try again."));
    regenerating_ = false;
    rebuild();
}

// ---- four-slot layout ----

QWidget* PendingActionDetailPage::buildFourSlots(const QJsonObject& row)
{
    const QString status = row.value(QLatin1String("status")).toString();
    QString line = detailTrimmedText(row.value(QLatin1String("line")));
    if (line == QLatin1String("Something to review"))
        line.clear();
    const std::optional<CardV1> card = state_->rowCard();
    const DetailInterruptView view = DetailInterruptView::fromAction(row);
    QString title;
    if (card && !card->headline.trimmed().isEmpty())
        title = card->headline.trimmed();
    else if (!line.isEmpty())
        title = line;
    else
        title = view.isQuestion ? QStringLiteral("A question for you") : QStringLiteral("Something to review");

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(OrloSpacing::kXl);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(20, 0, 20, 0);
    auto* titleLabel = detailLabel(title, &AppTheme::headingSmall, AppTheme::txtPrimary, QFont::DemiBold);
    titleLabel->setObjectName(QStringLiteral("pendingActionFourSlotTitle"));
    head->addWidget(titleLabel, 1);
    if (!status.isEmpty() && !approvalChipHidden(row, status))
        head->addWidget(statusChip(status), 0, Qt::AlignTop);
    layout->addLayout(head);
    if (view.hasRecord() && !view.recordLine().isEmpty()) {
        auto* record = detailLabel(view.recordLine(), &AppTheme::bodySmall, AppTheme::txtSecondary);
        record->setObjectName(QStringLiteral("pendingActionRecord"));
        record->setContentsMargins(20, 0, 20, 0);
        layout->addWidget(record);
    }
    if (QWidget* story = storyBlock(row, view.hasSourceRef, title)) {
        story->setContentsMargins(20, 0, 20, 0);
        layout->addWidget(story);
    }
    layout->addWidget(new ElegantRidge);

    QPointer<PendingActionDetailPage> self(this);
    ApprovalCardInputs inputs;
    inputs.pendingActionId = id_;
    inputs.key = QStringLiteral("approval-card-") + id_;
    inputs.chatPresentation = !(card && card->bodyKind);
    inputs.row = row;
    inputs.controller = controller_;
    inputs.rowReader = [self]() -> QCoro::Task<std::optional<QJsonObject>> {
        if (!self)
            co_return std::nullopt;
        co_return co_await self->readRowForCard();
    };
    inputs.rowRead = [self](const QJsonObject& read) {
        if (self)
            self->onCardRowChanged(read);
    };
    inputs.onOwnPage = true;
    inputs.offerOpenConversation = true;
    inputs.askReasonBeforeDecline = true;
    inputs.ridges = true;
    inputs.sideInset = 20;
    inputs.showSource = true;
    const bool question = view.isQuestion;
    const bool inConversation = !view.conversationId.isEmpty();
    inputs.extraActions = [self, question, inConversation](bool) -> QList<QWidget*> {
        if (!self)
            return {};
        return self->editDoor(question, inConversation);
    };
    QWidget* embedded = ApprovalCardHook::factory() ? ApprovalCardHook::factory()(inputs) : nullptr;
    if (!embedded) {
        // Without the review card the page offers its own decision controls under a plain card.
        inputs.extraActions = [self, question, inConversation](bool) -> QList<QWidget*> {
            if (!self)
                return {};
            QList<QWidget*> actions = self->editDoor(question, inConversation);
            actions.append(self->decisionRow(true, QStringLiteral("Approve"), {}));
            return actions;
        };
        embedded = new ApprovalCardStandIn(inputs);
    }
    embedded->setObjectName(inputs.key);
    layout->addWidget(embedded);

    ElegantCardParams cardParams;
    auto* frame = new ElegantCard(cardParams);
    frame->setObjectName(QStringLiteral("pendingActionFourSlots"));
    frame->setChild(column);
    QList<QWidget*> blocks { frame };
    QWidget* list = pageListView(blocks);
    return list;
}

QWidget* PendingActionDetailPage::storyBlock(const QJsonObject& row, bool hasSourceRef, const QString& title)
{
    if (state_->actionType() != QLatin1String("DECISION_DRAFT") || hasSourceRef)
        return nullptr;
    const QJsonObject payload = pendingPayloadOf(row);
    QStringList lines;
    for (const QString& part : detailTrimmedText(payload.value(QLatin1String("sourceSummary"))).split(QLatin1Char('\n'))) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    QString address = detailTrimmedText(payload.value(QLatin1String("eventUrl")));
    if (address.isEmpty())
        address = detailTrimmedText(payload.value(QLatin1String("referentUrl")));
    const QJsonObject seeing = payload.value(QLatin1String("seeing")).toObject();
    const QString lead = detailTrimmedText(seeing.value(QLatin1String("lead")));
    QStringList points;
    for (const QJsonValue& point : seeing.value(QLatin1String("points")).toArray()) {
        const QJsonObject object = point.toObject();
        const QString label = detailTrimmedText(object.value(QLatin1String("label")));
        const QString text = detailTrimmedText(object.value(QLatin1String("text")));
        if (!label.isEmpty() || !text.isEmpty())
            points.append(QStringLiteral("- **") + label + QStringLiteral(":** ") + text);
    }
    if (lines.isEmpty() && address.isEmpty() && lead.isEmpty() && points.isEmpty())
        return nullptr;
    const QString headline = detailTrimmedText(payload.value(QLatin1String("headline")));
    const QString trimmedTitle = title.trimmed();
    const auto isTitle = [&](const QString& line) {
        if (line == headline || line == title)
            return true;
        return trimmedTitle.size() > 40 ? line.left(40) == trimmedTitle.left(40) : line == trimmedTitle;
    };
    const bool compact = lines.size() <= 3;
    QStringList shown;
    for (const QString& line : lines)
        if (!line.startsWith(QLatin1String("http")) && !isTitle(line))
            shown.append(line);
    const QString text = shown.join(compact ? QStringLiteral(" · ") : QStringLiteral("\n"));
    const QUrl url(address, QUrl::StrictMode);
    // Only web addresses over https leave for the browser.
    const bool hasAction = !address.isEmpty() && isSafeOutsideAddress(url);

    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("pendingActionStory"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);
    QWidget* action = nullptr;
    if (hasAction) {
        ElegantRowActionParams params;
        params.label = QStringLiteral("Open the story");
        params.icon = char16_t(0xE0B9); // external-link
        params.onPressed = [url] { UrlLauncher::open(url); };
        action = ElegantRowAction::quiet(params);
        action->setObjectName(QStringLiteral("pendingActionOpenStory"));
    }
    if (compact) {
        if (!text.isEmpty() || action) {
            auto* row = new QHBoxLayout;
            auto* label = detailLabel(text.isEmpty() ? QStringLiteral("The story") : text, &AppTheme::bodySmall, AppTheme::txtSecondary);
            label->setObjectName(QStringLiteral("pendingActionStoryText"));
            row->addWidget(label, 1);
            if (action)
                row->addWidget(action);
            column->addLayout(row);
        }
    } else {
        auto* label = detailLabel(text, &AppTheme::bodySmall, AppTheme::txtSecondary);
        label->setObjectName(QStringLiteral("pendingActionStoryText"));
        column->addWidget(label);
        if (action)
            column->addWidget(action, 0, Qt::AlignLeft);
    }
    const bool showLead = !lead.isEmpty() && lead != trimmedTitle;
    if (showLead || !points.isEmpty()) {
        column->addWidget(new ElegantSectionLabel(QStringLiteral("What I am seeing")));
        if (showLead)
            column->addWidget(detailLabel(lead, &AppTheme::bodyMedium, AppTheme::txtPrimary));
        if (!points.isEmpty()) {
            auto* label = detailLabel(points.join(QLatin1Char('\n')), &AppTheme::bodyMedium, AppTheme::txtPrimary);
            label->setTextFormat(Qt::MarkdownText);
            column->addWidget(label);
        }
    }
    return block;
}

QList<QWidget*> PendingActionDetailPage::editDoor(bool question, bool inConversation)
{
    const QJsonObject row = state_->row();
    if (!state_->open() || state_->retrying() || state_->takeUnwritten() || question || inConversation
        || row.value(QLatin1String("openOnly")).toBool())
        return {};
    const std::optional<CardV1> card = state_->orloCard();
    if (card && card->bodyKind && !state_->isSenderCheck() && state_->batchItems().isEmpty() && state_->editableCardBody())
        return {};
    QPointer<PendingActionDetailPage> self(this);
    ElegantRowActionParams params;
    params.label = QStringLiteral("Edit");
    if (!submitting())
        params.onPressed = [self] {
            if (self)
                QCoro::connect(self->openConversation(), self.data(), [] {});
        };
    auto* edit = ElegantRowAction::quiet(params);
    edit->setObjectName(QStringLiteral("pendingActionEdit"));
    return { edit };
}

QCoro::Task<std::optional<QJsonObject>> PendingActionDetailPage::readRowForCard()
{
    QPointer<PendingActionDetailPage> self(this);
    const bool read = co_await loadPendingAction(true);
    if (!self || !read)
        co_return std::nullopt;
    co_return state_->row();
}

void PendingActionDetailPage::onCardRowChanged(const QJsonObject& row)
{
    if (row == state_->row())
        return;
    state_->adopt(row);
    syncDraftEditController();
    QPointer<PendingActionDetailPage> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (self)
            self->rebuild();
    });
    syncComposerBinding();
}

QCoro::Task<bool> PendingActionDetailPage::viewerManagesRow()
{
    const QString leader = detailTrimmedText(state_->row().value(QLatin1String("leaderId")));
    if (leader.isEmpty())
        co_return true;
    AuthService& auth = AuthService::instance();
    auto ownId = [&auth]() -> std::optional<QString> {
        if (auth.cachedSessionContext() && !auth.cachedSessionContext()->userId.isEmpty())
            return auth.cachedSessionContext()->userId;
        if (auth.currentUser() && !auth.currentUser()->id.isEmpty())
            return auth.currentUser()->id;
        return std::nullopt;
    };
    std::optional<QString> own = ownId();
    if (!own) {
        QPointer<PendingActionDetailPage> self(this);
        co_await auth.fetchSessionContext();
        if (!self)
            co_return false;
        own = ownId();
        if (!own)
            co_return false;
    }
    const std::optional<QString> confirmed = auth.confirmedLeaderId();
    const QString acting = confirmed && !confirmed->isEmpty() ? *confirmed : *own;
    co_return acting == leader;
}

QCoro::Task<> PendingActionDetailPage::writeOnOpenIfUnwritten()
{
    if (wroteTakeOnOpen_ || !state_->takeUnwritten())
        co_return;
    QPointer<PendingActionDetailPage> self(this);
    const bool manages = co_await viewerManagesRow();
    if (!self || !manages || wroteTakeOnOpen_)
        co_return;
    FrameScheduler::afterFrame(this, [self] {
        if (!self || self->wroteTakeOnOpen_)
            return;
        if (self->controller_->writeTake())
            self->wroteTakeOnOpen_ = true;
    });
}
