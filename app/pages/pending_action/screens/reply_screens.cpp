#include "pages/pending_action/screens/reply_screens.h"

#include "models/pending_action/email_send_routing.h"
#include "models/pending_action/email_send_routing_controller.h"
#include "pages/pending_action/pending_action_detail_host.h"
#include "pages/pending_action/pending_action_screens.h"
#include "platform/url_launcher.h"
#include "services/http/api_http_client.h"
#include "services/mailbox/mailbox_api.h"
#include "state/floating_composer_session.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/orlo_tokens.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/email/email_send_routing_card.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "theme/ui/elegant/surfaces/clean_container.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/change_notifier.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "utils/pending_action_platform.h"
#include "utils/pending_action_status.h"
#include "utils/reply_wording.h"
#include "utils/url_helpers.h"
#include "view_models/pending_action/reply_screen_views.h"
#include "widgets/pending_action/approval_card_parts.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// What the page keeps for the e-mail reply between drawings, and the busy flag's listeners: one per page,
// a child of the page widget, so it goes when the page goes.
class ReplyScreenState : public ChangeNotifier {
public:
    explicit ReplyScreenState(QObject* page)
        : ChangeNotifier(page)
        , emailReply(new TextEditingController(QString(), this))
    {
        setObjectName(QStringLiteral("replyScreenState"));
    }
    ~ReplyScreenState() override
    {
        if (routing)
            routing->release();
    }

    static ReplyScreenState& of(PendingActionDetailHost& host)
    {
        QWidget* page = host.pageWidget();
        if (auto* found = page->findChild<ReplyScreenState*>(QStringLiteral("replyScreenState"), Qt::FindDirectChildrenOnly))
            return *found;
        return *new ReplyScreenState(page);
    }

    TextEditingController* emailReply;
    EmailReplyDraftSeed seed;
    QPointer<EmailSendRoutingController> routing;
};

void replyScreenSetBusy(PendingActionDetailHost& host, bool busy)
{
    host.setSubmitting(busy);
    ReplyScreenState::of(host).notifyListeners();
}

// ---- small building blocks ----

ThemedLabel* replyLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

ThemedLabel* replyBody(const QString& text)
{
    return replyLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); }, [](const QWidget* c) { return AppTheme::txtPrimary(c); });
}

ThemedLabel* replySecondary(const QString& text)
{
    return replyLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); }, [](const QWidget* c) { return AppTheme::txtSecondary(c); });
}

ThemedLabel* replyDimmed(const QString& text)
{
    return replyLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); },
                      [](const QWidget* c) {
                          QColor dim = AppTheme::txtSecondary(c);
                          dim.setAlphaF(dim.alphaF() * 0.6);
                          return dim;
                      });
}

ThemedLabel* replyEmphasised(const QString& text)
{
    return replyLabel(text, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); },
                      [](const QWidget* c) { return AppTheme::txtPrimary(c); });
}

ThemedLabel* replySmall(const QString& text)
{
    return replyLabel(text, [](const QWidget*) { return AppTheme::caption(); }, [](const QWidget* c) { return AppTheme::txtSecondary(c); });
}

QWidget* replyColumn(const QList<QWidget*>& children, int gap = OrloSpacing::kSm)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget* child : children) {
        if (child)
            layout->addWidget(child);
    }
    return column;
}

QWidget* replyRow(const QList<QWidget*>& children, int gap = OrloSpacing::kSm, bool trailingStretch = true)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget* child : children) {
        if (child)
            layout->addWidget(child);
    }
    if (trailingStretch)
        layout->addStretch(1);
    return row;
}

// A bordered block on the card surface.
QWidget* replyBlock(const QList<QWidget*>& children)
{
    auto* block = new CleanContainer(CleanContainerParams {.padding = QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg),
                                                           .radius = OrloRadius::kLg});
    block->setChild(replyColumn(children, OrloSpacing::kMd));
    return block;
}

// A light bordered box around a text (quotes, drafts, snippets).
QWidget* replyLightBox(QWidget* content)
{
    auto* box = new CleanContainer(CleanContainerParams {.padding = QMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd),
                                                         .radius = OrloRadius::kMd});
    box->setChild(content);
    return box;
}

QWidget* replyLightText(const QString& text)
{
    return replyLightBox(replyBody(text));
}

QWidget* replySectionLabel(const QString& text)
{
    return new ElegantSectionLabel(text);
}

// The small label chip of the review block.
QWidget* replyDetailChip(const QString& text)
{
    auto* chip = new ElegantTagChip(text);
    chip->setAccessibleName(text);
    return chip;
}

QWidget* replyGlyphLine(char16_t glyph, const QString& text, ThemedLabel::ColorToken color)
{
    auto* icon = new ElegantGlyphBox(QChar(glyph), 16, QSize(18, 18), color);
    auto* label = replyLabel(text, [](const QWidget*) { return AppTheme::bodyMedium(); }, color);
    return replyRow({icon, label}, OrloSpacing::kSm);
}

char16_t replyIcon(const char* key)
{
    return AppIcons::forActionIconKey(QString::fromLatin1(key)).unicode();
}

// "What I am seeing" with the time-sensitive chip and the reason, for direct messages and comments.
QWidget* replySeeingCard(bool timeSensitive, const QString& reason)
{
    QList<QWidget*> heading {replySectionLabel(QStringLiteral("What I am seeing"))};
    if (timeSensitive)
        heading << new ElegantToneChip(QStringLiteral("Time-sensitive"), ElegantTone::critical);
    QList<QWidget*> children {replyRow(heading, OrloSpacing::kSm)};
    if (!reason.isEmpty())
        children << replyBody(reason);
    return replyBlock(children);
}

// The draft of a direct-message or comment reply: an editable field on the page's draft only while the
// row is open and the composer mode is "You"; otherwise the text, read-only.
QWidget* replyDraftCard(PendingActionDetailHost& host, bool settled)
{
    TextEditingController& draft = host.draftController();
    const QString text = draft.text();
    const QString title = !settled && text.isEmpty() ? QStringLiteral("Your reply") : QStringLiteral("My drafted reply");
    QList<QWidget*> children {replySectionLabel(title)};
    if (!settled && host.lastComposerMode() == ComposerMode::you) {
        ElegantTextFieldParams params;
        params.controller = &draft;
        params.hint = QStringLiteral("Edit the draft…");
        params.minLines = 4;
        params.maxLines = 16;
        params.keyboardType = ElegantKeyboardType::multiline;
        params.textCapitalization = ElegantCapitalization::none;
        params.enabled = !host.regenerating();
        auto* field = new ElegantTextField(params);
        field->setAccessibleName(QStringLiteral("Draft reply"));
        field->setObjectName(QStringLiteral("replyDraftField"));
        children << field;
    } else if (text.isEmpty()) {
        children << replyLightBox(replySecondary(settled ? QStringLiteral("No draft.") : QStringLiteral("No draft for this one. Type your reply, then send.")));
    } else {
        children << replyLightText(text);
    }
    return replyBlock(children);
}

// One line of a conversation window: who and when, then the words.
QWidget* replyConversationRow(const ReplyConversationLine& line)
{
    QString who = line.outbound ? QStringLiteral("You") : QStringLiteral("Them");
    QList<QWidget*> head {replyLabel(who, [](const QWidget*) { return AppTheme::caption().withWeight(700); },
                                     [](const QWidget* c) { return AppTheme::txtPrimary(c); })};
    if (!line.at.isEmpty())
        head << replySmall(humanizeReviewDate(line.at));
    QWidget* words = line.outbound ? static_cast<QWidget*>(replySecondary(line.text)) : static_cast<QWidget*>(replyBody(line.text));
    return replyColumn({replyRow(head, OrloSpacing::kSm), words}, OrloSpacing::kXs);
}

QWidget* replyConversationContext(const QList<ReplyConversationLine>& lines, const QString& preview)
{
    if (!lines.isEmpty()) {
        QList<QWidget*> rows;
        for (const ReplyConversationLine& line : lines)
            rows << replyConversationRow(line);
        return replyColumn(rows, OrloSpacing::kMd);
    }
    if (!preview.isEmpty())
        return replyLightText(preview);
    return replyDimmed(QStringLiteral("Message not available"));
}

// The send-mode line: a fixed label column and the value.
QWidget* replyKvRow(const QString& value)
{
    constexpr int kLabelWidth = 96;
    auto* label = replySecondary(QStringLiteral("Send mode"));
    label->setFixedWidth(kLabelWidth);
    auto* row = replyRow({label, replyBody(value)}, OrloSpacing::kSm, false);
    return row;
}

QWidget* replyTemplateNotice()
{
    auto* icon = new ElegantGlyphBox(QChar(replyIcon("template")), 18, QSize(22, 22), [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    auto* text = replyBody(QStringLiteral("Outside the 24-hour reply window. Pick an approved WhatsApp template to use."));
    // No template list is offered yet: the button is shown, always disabled (it has no action).
    auto* choose = new CleanButton(CleanButtonParams {.text = QStringLiteral("Choose"), .variant = CleanButtonVariant::outline});
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kMd);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    layout->addWidget(choose, 0, Qt::AlignVCenter);
    return replyLightBox(row);
}

QWidget* replyParentPostRow(const QString& text, const QString& address)
{
    if (!text.isEmpty()) {
        auto* on = replyLabel(QStringLiteral("On the post"), [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); },
                              [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        return replyColumn({on, replySecondary(text)}, OrloSpacing::kXs);
    }
    if (!address.isEmpty()) {
        auto* link = new CleanButton(CleanButtonParams {.onPressed = [address] { ReplyScreens::openExternalUrl(address); },
                                                        .text = QStringLiteral("View the original post"),
                                                        .glyph = QChar(replyIcon("open")),
                                                        .variant = CleanButtonVariant::ghost});
        link->setAccessibleName(QStringLiteral("View the original post"));
        return replyRow({link});
    }
    return replyDimmed(QStringLiteral("Post text not available"));
}

QWidget* replyBlocksOr(PendingActionDetailHost& host, bool settled, const QString& status, const QString& primary, bool approveEnabled = true)
{
    if (settled)
        return host.alreadyProcessedCard(status);
    return host.approveRejectRow(host.primaryLabel(primary), approveEnabled);
}

// ---- the by-hand posting panel of review replies ----

void replyOpenPlatform(const QJsonObject& row)
{
    if (const auto scheme = platformAppScheme(row); scheme && ReplyScreens::openExternalUrl(*scheme))
        return;
    if (const auto web = platformWebUrl(row))
        ReplyScreens::openExternalUrl(*web);
}

QWidget* replyManualPanel(PendingActionDetailHost& host, const QJsonObject& row, const ReviewReplyView& review, bool settlesHandOff)
{
    const QString name = platformName(row);
    QString hint;
    if (settlesHandOff) {
        hint = name.isEmpty() ? QStringLiteral("Once you have posted this reply, mark it done here so I can track it.")
                              : QStringLiteral("Once you have posted this reply on ") + name + QStringLiteral(", mark it done here so I can track it.");
    } else {
        hint = name.isEmpty() ? QStringLiteral("Approve the reply here, then post it and mark it posted.")
                              : QStringLiteral("Approve the reply here, then post it on ") + name + QStringLiteral(" and mark it posted.");
    }
    QPointer<QWidget> page = host.pageWidget();
    PendingActionDetailHost* hostPtr = &host;
    QList<QWidget*> children;
    if (!review.draft.isEmpty()) {
        const QString draft = review.draft;
        children << host.actionButton(replyIcon("draft"), QStringLiteral("Copy Text"), [page, draft] {
            QApplication::clipboard()->setText(draft);
            if (page)
                showSuccess(page, QStringLiteral("Text copied"));
        });
    }
    if (review.showsOrderId())
        children << replyColumn({replySectionLabel(QStringLiteral("Order ID")), replyEmphasised(review.reviewName)}, OrloSpacing::kXs);
    if (platformWebUrl(row)) {
        children << new ElegantDivider;
        auto* open = new CleanButton(CleanButtonParams {.onPressed = [row] { replyOpenPlatform(row); },
                                                        .text = QStringLiteral("Open ") + name,
                                                        .glyph = QChar(replyIcon("open")),
                                                        .variant = CleanButtonVariant::secondary});
        open->setAccessibleName(QStringLiteral("Open ") + name);
        open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        children << open;
    }
    children << replySecondary(hint);

    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(OrloSpacing::kSm);
    buttonRow->addStretch(1);
    CleanButton* decline = nullptr;
    if (!settlesHandOff) {
        decline = new CleanButton(CleanButtonParams {.text = host.declineLabel(QStringLiteral("Decline")), .variant = CleanButtonVariant::outline});
        buttonRow->addWidget(decline);
    }
    auto* submit = new PrimaryButton;
    buttonRow->addWidget(submit);
    children << buttons;

    const QString submitLabel = settlesHandOff ? QStringLiteral("Mark as posted") : QStringLiteral("Approve reply");
    ReplyScreenState* state = &ReplyScreenState::of(host);
    auto refresh = [page, hostPtr, decline, submit, submitLabel, settlesHandOff] {
        if (!page)
            return;
        const bool busy = hostPtr->submitting();
        if (decline) {
            CleanButtonParams params = decline->params();
            params.onPressed = busy ? std::function<void()>() : [hostPtr, page] { QCoro::connect(hostPtr->showRejectDialogGeneralized(), page.data(), [] {}); };
            decline->setParams(params);
            decline->setAccessibleName(params.text);
        }
        PrimaryButtonParams params;
        params.height = 40;
        params.text = busy ? QStringLiteral("Saving...") : submitLabel;
        if (!busy) {
            if (settlesHandOff)
                params.onPressed = [hostPtr, page] { QCoro::connect(ReplyScreens::markHandedOffPosted(*hostPtr), page.data(), [] {}); };
            else
                params.onPressed = [hostPtr, page] {
                    QCoro::connect(hostPtr->approveGeneralized(QStringLiteral("Reply approved"), true), page.data(), [] {});
                };
        }
        submit->setParams(params);
        submit->setAccessibleName(params.text);
    };
    refresh();
    QObject::connect(state, &ChangeNotifier::changed, buttons, refresh);
    return replyBlock({replyColumn(children, OrloSpacing::kMd)});
}

// ---- the e-mail decision row ----

class EmailReplyButtons : public QWidget {
public:
    EmailReplyButtons(PendingActionDetailHost& host, ReplyScreenState& state)
        : host_(host)
        , state_(&state)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrloSpacing::kSm);
        layout->addStretch(1);
        skip_ = new CleanButton(CleanButtonParams {.variant = CleanButtonVariant::outline});
        send_ = new PrimaryButton;
        layout->addWidget(skip_);
        layout->addWidget(send_);
        connect(&state, &ChangeNotifier::changed, this, [this] { refresh(); });
        if (state.routing)
            connect(state.routing.data(), &ChangeNotifier::changed, this, [this] { refresh(); });
        refresh();
    }

    void refresh()
    {
        const bool busy = host_.submitting();
        PendingActionDetailHost* host = &host_;
        CleanButtonParams skip = skip_->params();
        skip.text = host_.declineLabel(QStringLiteral("Skip"));
        skip.onPressed = busy ? std::function<void()>() : [this, host] { QCoro::connect(host->showRejectDialogGeneralized(), this, [] {}); };
        skip_->setParams(skip);
        skip_->setAccessibleName(skip.text);

        PrimaryButtonParams send;
        send.height = 40;
        const bool routed = !state_ || !state_->routing || state_->routing->canSend();
        if (busy) {
            send.text = QStringLiteral("Sending...");
        } else {
            send.text = host_.primaryLabel(QStringLiteral("Send reply"));
            if (routed)
                send.onPressed = [this, host] { QCoro::connect(ReplyScreens::approveEmailReply(*host), this, [] {}); };
        }
        send_->setParams(send);
        send_->setAccessibleName(send.text);
    }

private:
    PendingActionDetailHost& host_;
    QPointer<ReplyScreenState> state_;
    CleanButton* skip_;
    PrimaryButton* send_;
};

// Keeps the routing controller in step with the row: made on the first drawing of a row with routing
// (its first server check after that drawing), brought in step on later ones.
void replySyncRouting(PendingActionDetailHost& host, ReplyScreenState& state, const QJsonObject& payload)
{
    const std::optional<EmailSendRouting> routing = EmailSendRouting::fromPayload(payload);
    if (!routing)
        return;
    if (state.routing) {
        state.routing->syncFrom(*routing);
        return;
    }
    const QString id = host.pageId();
    auto* controller = new EmailSendRoutingController(*routing, [id] { return MailboxApi::sendingMailbox(id); }, &state);
    state.routing = controller;
    QPointer<ReplyScreenState> guard(&state);
    QPointer<EmailSendRoutingController> made(controller);
    FrameScheduler::afterFrame(&state, [guard, made] {
        if (!guard || !made || guard->routing != made)
            return;
        QCoro::connect(made->checkServer(), made.data(), [] {});
    });
}

} // namespace

// ---- review replies ----

QWidget* ReplyScreens::buildReviewReply(PendingActionDetailHost& host, const QJsonObject& row)
{
    const ReviewReplyView review = ReviewReplyView::fromRow(row);
    QList<QWidget*> blocks;
    blocks << host.actionTypeHeader(QStringLiteral("Reply to review"), replyIcon("review"), humanizeReviewProvider(review.provider), review.status);

    auto* stars = replyLabel(reviewStarsLine(review.rating), [](const QWidget*) { return AppTheme::headingMedium().withWeight(700); },
                             [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    stars->setAccessibleName(review.rating ? QStringLiteral("Rated %1 of 5").arg(*review.rating) : QStringLiteral("No rating"));
    QList<QWidget*> who;
    if (!review.subjectName.isEmpty())
        who << replyEmphasised(review.subjectName);
    if (!review.author.isEmpty())
        who << replySecondary(review.author);
    auto* head = new QWidget;
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(OrloSpacing::kLg);
    headRow->addWidget(stars, 0, Qt::AlignTop);
    if (!who.isEmpty())
        headRow->addWidget(replyColumn(who, OrloSpacing::kXxs), 1);
    else
        headRow->addStretch(1);
    QList<QWidget*> reviewBlock {head};
    const QStringList chips = review.chips();
    if (!chips.isEmpty()) {
        QList<QWidget*> chipWidgets;
        for (const QString& chip : chips)
            chipWidgets << replyDetailChip(chip);
        reviewBlock << replyRow(chipWidgets, OrloSpacing::kXs);
    }
    reviewBlock << (review.body.isEmpty() ? replyLightBox(replySecondary(QStringLiteral("(no review text — star rating only)"))) : replyLightText(review.body));
    if (!review.vendorUrl.isEmpty())
        reviewBlock << replySmall(review.vendorUrl);
    blocks << replyBlock(reviewBlock);

    blocks << replyBlock({replySectionLabel(QStringLiteral("My drafted reply")),
                          review.draft.isEmpty() ? replyLightBox(replySecondary(QStringLiteral("(no draft text)"))) : replyLightText(review.draft)});

    if (!review.settled) {
        if (supportsApiPosting(row))
            blocks << host.approveRejectRow(host.primaryLabel(QStringLiteral("Send reply")));
        else
            blocks << host.withRetryNotice(replyManualPanel(host, row, review, false));
    } else {
        blocks << host.alreadyProcessedCard(review.status);
    }
    if (awaitsManualPost(row))
        blocks << replyManualPanel(host, row, review, true);
    return host.pageListView(blocks);
}

QCoro::Task<> ReplyScreens::markHandedOffPosted(PendingActionDetailHost& host)
{
    if (host.submitting())
        co_return;
    QPointer<QWidget> page = host.pageWidget();
    PendingActionDetailHost* hostPtr = &host;
    replyScreenSetBusy(host, true);
    const QString path = QStringLiteral("/pending-actions/") + url::pathSegment(host.pageId()) + QStringLiteral("/approve");
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), HttpBody(), options);
    if (!page)
        co_return;
    if (answer.isSuccess()) {
        showSuccess(page, approveOutcomeLine(answer.data()).value_or(QStringLiteral("Marked as posted")));
        co_await hostPtr->loadPendingAction(false);
        if (!page)
            co_return;
    } else {
        hostPtr->refreshIfOutcome(answer);
        hostPtr->showApproveError(answer, QStringLiteral("Failed to mark as posted"));
    }
    replyScreenSetBusy(*hostPtr, false);
}

// ---- direct messages ----

QWidget* ReplyScreens::buildDirectMessageReply(PendingActionDetailHost& host, const QJsonObject& row)
{
    const DirectMessageReplyView dm = DirectMessageReplyView::fromRow(row);
    QList<QWidget*> blocks;
    blocks << host.actionTypeHeader(QStringLiteral("Direct message reply"), replyIcon("message"), dm.platform, dm.status);

    QList<QWidget*> contact {replySectionLabel(QStringLiteral("Who you are replying to")),
                             dm.contact.isEmpty() ? static_cast<QWidget*>(replyDimmed(QStringLiteral("Contact not available")))
                                                  : static_cast<QWidget*>(replyEmphasised(dm.contact))};
    if (!dm.messageMode.isEmpty())
        contact << replyKvRow(directMessageModeWords(dm.messageMode));
    contact << new ElegantDivider << replySectionLabel(QStringLiteral("What they said")) << replyConversationContext(dm.window, dm.inboundPreview);
    blocks << replyBlock(contact);

    if (dm.showsSeeingCard())
        blocks << replySeeingCard(dm.timeSensitive(), dm.criticalityReason);
    const bool needsTemplate = dm.needsTemplate();
    if (needsTemplate)
        blocks << replyBlock({replySectionLabel(QStringLiteral("Pick a template")), replyTemplateNotice()});
    else
        blocks << replyDraftCard(host, dm.settled);
    // A template-only reply cannot go out until a template is chosen; the free-text draft never does.
    blocks << replyBlocksOr(host, dm.settled, dm.status, needsTemplate ? QStringLiteral("Send template") : QStringLiteral("Send reply"), !needsTemplate);
    return host.pageListView(blocks);
}

// ---- comments ----

QWidget* ReplyScreens::buildCommentReply(PendingActionDetailHost& host, const QJsonObject& row)
{
    const CommentReplyView comment = CommentReplyView::fromRow(row);
    QList<QWidget*> blocks;
    blocks << host.actionTypeHeader(QStringLiteral("Comment reply"), replyIcon("comment"), comment.platform, comment.status);

    QList<QWidget*> commentBlock {replySectionLabel(QStringLiteral("The comment you are replying to"))};
    if (!comment.authorLine.isEmpty())
        commentBlock << replyEmphasised(comment.authorLine);
    if (!comment.headline.isEmpty())
        commentBlock << replySecondary(comment.headline);
    commentBlock << (comment.commentText.isEmpty() ? replyLightBox(replySecondary(QStringLiteral("(no comment text)"))) : replyLightText(comment.commentText));
    commentBlock << new ElegantDivider << replyParentPostRow(comment.parentPostText, comment.parentPostUrl);
    blocks << replyBlock(commentBlock);

    if (comment.showsSeeingCard())
        blocks << replySeeingCard(comment.timeSensitive(), comment.criticalityReason);
    blocks << replyDraftCard(host, comment.settled);
    blocks << replyBlocksOr(host, comment.settled, comment.status, QStringLiteral("Send reply"));
    return host.pageListView(blocks);
}

bool ReplyScreens::openExternalUrl(const QString& text)
{
    if (!replyLinkMayOpen(text, [](const QString& scheme) { return isAllowedPlatformAppScheme(scheme); })) {
        qCDebug(lcUi) << "[ReplyScreens] link refused";
        return false;
    }
    const std::optional<QUrl> address = parseWebAddress(text.trimmed());
    return address && UrlLauncher::open(*address);
}

// ---- e-mail replies ----

QWidget* ReplyScreens::buildEmailReply(PendingActionDetailHost& host, const QJsonObject& row)
{
    ReplyScreenState& state = ReplyScreenState::of(host);
    const EmailReplyView email = EmailReplyView::fromRow(row);
    if (const auto seeded = state.seed.take(state.emailReply->text(), email.draftReplyText))
        state.emailReply->setText(*seeded);
    replySyncRouting(host, state, pendingPayloadOf(row));
    const bool busy = host.submitting();

    QList<QWidget*> blocks;
    blocks << host.actionTypeHeader(email.subject, AppIcons::kMail, email.serviceWords(), email.status);

    QList<QWidget*> message;
    if (const QString line = email.senderLine(); !line.isEmpty())
        message << replyEmphasised(line);
    if (!email.senderTitle.isEmpty())
        message << replySecondary(email.senderTitle);
    if (!email.fromAddress.isEmpty())
        message << replySecondary(email.fromAddress);
    if (!email.receivedAt.isEmpty())
        message << replyGlyphLine(replyIcon("reschedule"), humanizeReviewDate(email.receivedAt), [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    if (!email.snippet.isEmpty())
        message << replyLightText(email.snippet);
    if (const QString thread = email.threadLine(); !thread.isEmpty())
        message << replySmall(thread);
    blocks << replyBlock(message);

    QList<QWidget*> reading {replySectionLabel(QStringLiteral("What I am seeing")), replyBody(email.readingText())};
    if (email.hasChipRow()) {
        QList<QWidget*> chips;
        if (!email.classification.isEmpty())
            chips << new ElegantToneChip(humanizeEmailClassification(email.classification), ElegantTone::info);
        if (email.confidence)
            chips << new ElegantToneChip(confidenceChipText(email.confidence), ElegantTone::neutral);
        reading << replyRow(chips, OrloSpacing::kXs);
    }
    blocks << replyBlock(reading);

    QList<QWidget*> next {replySectionLabel(QStringLiteral("What I would do next"))};
    if (email.showsSentReply()) {
        next << replyBody(QStringLiteral("I sent this reply")) << replyLightText(email.responseText);
        if (!email.respondedAt.isEmpty())
            next << replySmall(QStringLiteral("Sent ") + humanizeReviewDate(email.respondedAt));
    } else {
        next << replyBody(email.guidanceLine());
        ElegantTextFieldParams params;
        params.controller = state.emailReply;
        params.hint = QStringLiteral("Your reply");
        params.minLines = 6;
        params.maxLines = 16;
        params.keyboardType = ElegantKeyboardType::multiline;
        params.textCapitalization = ElegantCapitalization::none;
        params.enabled = !busy;
        auto* field = new ElegantTextField(params);
        field->setObjectName(QStringLiteral("emailReplyField"));
        field->setAccessibleName(QString::fromLatin1(kEmailReplyFieldName));
        // Busy follows the page's one flag: the field stays, its text too, only its editing pauses.
        QPointer<ElegantTextField> guarded(field);
        PendingActionDetailHost* hostPtr = &host;
        QObject::connect(&state, &ChangeNotifier::changed, field, [guarded, hostPtr] {
            if (!guarded || guarded->params().enabled == !hostPtr->submitting())
                return;
            ElegantTextFieldParams changed = guarded->params();
            changed.enabled = !hostPtr->submitting();
            guarded->setParams(changed);
        });
        next << field;
    }
    blocks << replyBlock(next);

    if (email.open && state.routing) {
        auto* routing = new EmailSendRoutingCard(state.routing, !busy, false);
        QPointer<EmailSendRoutingCard> card(routing);
        PendingActionDetailHost* hostPtr = &host;
        QObject::connect(&state, &ChangeNotifier::changed, routing, [card, hostPtr] {
            if (card)
                card->setEnabledCard(!hostPtr->submitting());
        });
        blocks << routing;
    }
    if (email.open)
        blocks << host.withRetryNotice(replyBlock({new EmailReplyButtons(host, state)}));
    else
        blocks << host.alreadyProcessedCard(email.status);
    return host.pageListView(blocks);
}

QCoro::Task<> ReplyScreens::approveEmailReply(PendingActionDetailHost& host)
{
    if (host.submitting())
        co_return;
    ReplyScreenState* state = &ReplyScreenState::of(host);
    if (state->routing && (state->routing->isChecking() || state->routing->blocker()))
        co_return;
    QPointer<QWidget> page = host.pageWidget();
    PendingActionDetailHost* hostPtr = &host;
    replyScreenSetBusy(host, true);

    std::optional<QString> mailbox;
    std::optional<QJsonObject> recipients;
    if (state->routing) {
        mailbox = state->routing->operatorMailboxChoice();
        recipients = state->routing->operatorRecipients();
    }
    const QJsonObject body = emailReplyApproveBody(state->emailReply->text(), mailbox, recipients);
    const QString path = QStringLiteral("/pending-actions/") + url::pathSegment(host.pageId()) + QStringLiteral("/approve");
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(path), body, options);
    if (!page)
        co_return;
    state = &ReplyScreenState::of(*hostPtr);
    if (answer.isSuccess()) {
        showSuccess(page, approveOutcomeLine(answer.data()).value_or(QStringLiteral("Reply sent")));
        co_await hostPtr->loadPendingAction(true);
        if (!page)
            co_return;
    } else if (answer.hasStatus()) {
        hostPtr->refreshIfOutcome(answer);
        if (answer.status == 501) {
            qCDebug(lcHitl).noquote() << QStringLiteral("email-reply approve 501: ") + QString::fromUtf8(answer.body);
            showWarning(page, QStringLiteral("Not ready to send yet"), QStringLiteral("We are still wiring this up. Your draft is saved."));
        } else {
            hostPtr->showApproveError(answer, QStringLiteral("Failed to send"));
            if (isMailboxRefusal(answer.data()) && state->routing) {
                QPointer<EmailSendRoutingController> routing = state->routing;
                QCoro::connect(routing->checkServer(), routing.data(), [] {});
            }
        }
    } else {
        qCDebug(lcHitl).noquote() << QStringLiteral("email-reply approve failed: ") + answer.failureText();
        showError(page, QStringLiteral("Failed to send"), approvalServerErrorMessage(answer).value_or(QStringLiteral("Please try again.")));
    }
    replyScreenSetBusy(*hostPtr, false);
}

void ReplyScreens::install()
{
    PendingActionScreens::forType(QStringLiteral("REVIEW_REPLY")) = &ReplyScreens::buildReviewReply;
    PendingActionScreens::forType(QStringLiteral("DM_REPLY")) = &ReplyScreens::buildDirectMessageReply;
    PendingActionScreens::forType(QStringLiteral("COMMENT_REPLY")) = &ReplyScreens::buildCommentReply;
    PendingActionScreens::forType(QStringLiteral("EMAIL_REPLY")) = &ReplyScreens::buildEmailReply;
}
