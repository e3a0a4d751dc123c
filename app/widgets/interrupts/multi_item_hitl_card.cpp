#include "widgets/interrupts/multi_item_hitl_card.h"

#include "models/chat/message.h"
#include "services/chat/chat_service.h"
#include "shell/artifact_panel_calls.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/orlo_tokens.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/surfaces/elegant_accordion.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/friendly_error.h"
#include "widgets/chat/chat_markdown.h"
#include "widgets/interrupts/multi_item_field_editors.h"

#include <QCoroTask>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace {

constexpr int kMultiItemPillHeight = 26;

ThemedLabel* multiItemLabel(const QString& text, TextStyle (*style)(), QColor (*color)(const QWidget*), bool wrap = true)
{
    auto* label = new ThemedLabel(text, [style](const QWidget*) { return style(); }, [color](const QWidget* c) { return color(c); });
    label->setWordWrap(wrap);
    return label;
}

// The type of a caught error, readable where the compiler lets us demangle it.
QString multiItemErrorType(const std::exception& error)
{
    const char* mangled = typeid(error).name();
#if defined(__GNUG__)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    if (status == 0 && readable)
        return QString::fromUtf8(readable.get());
#endif
    return QString::fromUtf8(mangled);
}

// The text of a link button, in the accent (a label inside a button would take the button's text role).
ThemedLabel* multiItemLinkLabel(const QString& text, int weight)
{
    auto* label = new ThemedLabel(text, [weight](const QWidget*) { return AppTheme::labelMedium().withWeight(weight); },
                                  [](const QWidget* c) { return AppTheme::accentText(c, AppTheme::accent()); });
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

// The warning mark of the edit refusal notice.
class MultiItemWarningGlyph : public QWidget {
public:
    MultiItemWarningGlyph() { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(AppIcons::kAlert), 14, AppTheme::warningClr(this));
    }
};

// The card's frame in the approval-card colours.
class MultiItemFrame : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::hitlBorderColor(this), 1));
        painter.setBrush(AppTheme::hitlCardBg(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kLg, OrloRadius::kLg);
    }
};

QWidget* multiItemRefusalNotice(const QString& text)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("multiItemRefusal"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kSm);
    layout->addWidget(new MultiItemWarningGlyph, 0, Qt::AlignTop);
    layout->addWidget(multiItemLabel(text, AppTheme::bodySmall, AppTheme::txtSecondary), 1);
    return row;
}

} // namespace

MultiItemHitlCardParams MultiItemHitlCardParams::fromMessage(const Message& message, ChatService* chat)
{
    MultiItemHitlCardParams params;
    params.interruptId = message.interruptId.value_or(message.id);
    params.items = message.multiItemHitlItems();
    params.header = message.multiItemHeader().value_or(message.content);
    params.mandateContext = message.multiItemMandateContext();
    const QJsonValue refused = message.meta(QStringLiteral("editRefused"));
    if (refused.isString())
        params.editRefused = refused.toString();
    if (chat) {
        params.submit = [service = QPointer<ChatService>(chat)](const QString& interruptId, const QString& command, ChatResumeEventPtr event) {
            [](QPointer<ChatService> chat, QString id, QString action, ChatResumeEventPtr resume) -> QCoro::Task<> {
                if (!chat)
                    co_return;
                const bool sent = co_await chat->sendInterruptResponse(std::move(id), std::move(action), std::move(resume));
                if (!sent)
                    qCDebug(lcHitl).noquote() << QStringLiteral("[MultiItemHitlCard] the answer was not sent");
            }(service, interruptId, command, std::move(event));
        };
    }
    return params;
}

// ---- MultiItemPill ----

MultiItemPill::MultiItemPill(const QString& text, MultiItemPillTone tone, bool selected, std::function<void()> onPressed, QWidget* parent)
    : PressableWidget(parent)
    , text_(text)
    , tone_(tone)
    , selected_(selected)
    , onPressed_(std::move(onPressed))
{
    setAccessibleName(text);
    setCheckable(false);
    setFixedHeight(kMultiItemPillHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor MultiItemPill::fillColor() const
{
    if (!selected_)
        return Qt::transparent;
    switch (tone_) {
    case MultiItemPillTone::primary: return AppTheme::accent();
    case MultiItemPillTone::muted: return AppTheme::txtSecondary(this);
    case MultiItemPillTone::outline: return AppTheme::accentTint();
    }
    return Qt::transparent;
}

QColor MultiItemPill::textColor() const
{
    if (!selected_)
        return tone_ == MultiItemPillTone::primary ? AppTheme::accentText(this, AppTheme::accent()) : AppTheme::txtSecondary(this);
    switch (tone_) {
    case MultiItemPillTone::primary: return AppTheme::accentOn();
    case MultiItemPillTone::muted: return AppTheme::bgCard(this);
    case MultiItemPillTone::outline: return AppTheme::accentText(this, AppTheme::accent());
    }
    return AppTheme::txtPrimary(this);
}

QSize MultiItemPill::sizeHint() const
{
    const QFontMetrics metrics(AppTheme::labelMedium().withWeight(600).font());
    return QSize(metrics.horizontalAdvance(text_) + 2 * OrloSpacing::kMd, kMultiItemPillHeight);
}

void MultiItemPill::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    QColor border = AppTheme::bdrMedium(this);
    if (selected_ && tone_ == MultiItemPillTone::outline)
        border = AppTheme::accent();
    else if (selected_)
        border = fillColor();
    painter.setPen(QPen(border, selected_ && tone_ == MultiItemPillTone::outline ? 1.5 : 1));
    painter.setBrush(fillColor());
    painter.drawRoundedRect(box, radius, radius);
    paintPressWash(painter, radius);
    painter.setPen(textColor());
    painter.setFont(AppTheme::labelMedium().withWeight(600).font());
    painter.drawText(rect(), Qt::AlignCenter, text_);
    PressableWidget::paintEvent(event);
}

void MultiItemPill::trigger()
{
    if (onPressed_)
        onPressed_();
}

// ---- MultiItemHitlCard ----

MultiItemHitlCard::MultiItemHitlCard(MultiItemHitlCardParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , state_(params_.items, MultiItemFieldEditors::instance().editsFor)
{
    setObjectName(QStringLiteral("multiItemHitlCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, OrloSpacing::kMd, 0, OrloSpacing::kMd);
    auto* frame = new MultiItemFrame;
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
    column->setSpacing(OrloSpacing::kMd);

    auto* heading = new ThemedLabel(MultiItemDecisions::heading(int(state_.entries().size())),
                                    [](const QWidget*) { return AppTheme::labelSmall().withWeight(700); },
                                    [](const QWidget* c) { return AppTheme::hitlHeaderColor(c); });
    heading->setObjectName(QStringLiteral("multiItemHeading"));
    column->addWidget(heading);

    if (const auto from = MultiItemDecisions::fromDecisionLine(params_.mandateContext)) {
        auto* line = multiItemLabel(*from, AppTheme::bodySmall, AppTheme::txtSecondary);
        line->setObjectName(QStringLiteral("multiItemFromDecision"));
        column->addWidget(line);
    }
    if (!params_.header.trimmed().isEmpty()) {
        header_ = new QWidget;
        auto* holder = new QVBoxLayout(header_);
        holder->setContentsMargins(0, 0, 0, 0);
        column->addWidget(header_);
        rebuildHeader();
    }
    if (params_.editRefused && !params_.editRefused->trimmed().isEmpty())
        column->addWidget(multiItemRefusalNotice(params_.editRefused->trimmed()));

    if (state_.entries().size() >= 2) {
        auto* blanket = new QWidget;
        auto* row = new QHBoxLayout(blanket);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kSm);
        auto* approveAll = new MultiItemPill(QStringLiteral("Approve all"), MultiItemPillTone::primary, false, [this] { setBlanket(QStringLiteral("approve")); });
        approveAll->setObjectName(QStringLiteral("multiItemApproveAll"));
        auto* declineAll = new MultiItemPill(QStringLiteral("Decline all"), MultiItemPillTone::muted, false, [this] { setBlanket(QStringLiteral("reject")); });
        declineAll->setObjectName(QStringLiteral("multiItemDeclineAll"));
        row->addWidget(approveAll);
        row->addWidget(declineAll);
        row->addStretch(1);
        column->addWidget(blanket);
    }

    banner_ = buildBanner();
    banner_->hide();
    column->addWidget(banner_);

    column->addWidget(new ElegantDivider);
    items_ = new QWidget;
    itemsColumn_ = new QVBoxLayout(items_);
    itemsColumn_->setContentsMargins(0, 0, 0, 0);
    itemsColumn_->setSpacing(OrloSpacing::kLg);
    column->addWidget(items_);
    column->addWidget(new ElegantDivider);

    submit_ = new CleanButton({ .text = QStringLiteral("Submit decisions") });
    submit_->setObjectName(QStringLiteral("multiItemSubmit"));
    submit_->setAccessibleName(QStringLiteral("Submit decisions"));
    column->addWidget(submit_, 0, Qt::AlignRight);

    rebuildItems();
    refreshSubmit();
    // The markdown views take their colours when made.
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] {
        rebuildHeader();
        rebuildItems();
    });
}

void MultiItemHitlCard::rebuildHeader()
{
    if (!header_)
        return;
    while (QLayoutItem* item = header_->layout()->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    QWidget* header = chatMarkdownView(params_.header);
    header->setObjectName(QStringLiteral("multiItemHeader"));
    header_->layout()->addWidget(header);
}

void MultiItemHitlCard::setDecision(const QString& id, const QString& decision)
{
    state_.setDecision(id, decision);
    rebuildItems();
    refreshSubmit();
}

void MultiItemHitlCard::setBlanket(const QString& decision)
{
    state_.setBlanket(decision);
    rebuildItems();
    refreshSubmit();
}

void MultiItemHitlCard::toggleExpanded(const QString& id)
{
    if (!expanded_.remove(id))
        expanded_.insert(id);
    rebuildItems();
}

void MultiItemHitlCard::submit()
{
    if (!state_.canSubmit() || !params_.submit)
        return;
    auto event = std::make_shared<MultiItemDecisionsEventV1>(params_.interruptId, state_.answer());
    params_.submit(params_.interruptId, QString::fromLatin1(MultiItemDecisions::kCommand), std::move(event));
}

void MultiItemHitlCard::refreshSubmit()
{
    CleanButtonParams params = submit_->params();
    params.variant = state_.canSubmit() ? CleanButtonVariant::primary : CleanButtonVariant::secondary;
    if (state_.canSubmit())
        params.onPressed = [this] { submit(); };
    else
        params.onPressed = {};
    submit_->setParams(std::move(params));
}

void MultiItemHitlCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshBanner();
}

void MultiItemHitlCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshBanner();
}

void MultiItemHitlCard::refreshBanner()
{
    const bool shown = ResponsiveUtils::isExpanded(this) && state_.anyPosts() && state_.reviewFileUrl().has_value();
    if (shown == bannerShown_)
        return;
    bannerShown_ = shown;
    banner_->setVisible(shown);
    rebuildItems();
}

QWidget* MultiItemHitlCard::buildBanner()
{
    const int total = state_.totalActions();
    auto* banner = new QWidget;
    banner->setObjectName(QStringLiteral("multiItemReviewBanner"));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrloSpacing::kMd);
    row->addWidget(multiItemLabel(QStringLiteral("%1 posts ready for your review").arg(total), AppTheme::bodyMedium, AppTheme::txtPrimary), 1);
    auto* link = new TextActionButton({ .onPressed = [this] { openReviewFile(); } });
    link->setObjectName(QStringLiteral("multiItemReviewLink"));
    const QString linkText = QStringLiteral("Review all %1 posts").arg(total);
    link->setChild(multiItemLinkLabel(linkText, 600));
    link->setAccessibleName(linkText);
    row->addWidget(link);
    return banner;
}

void MultiItemHitlCard::openReviewFile()
{
    const std::optional<QString> url = state_.reviewFileUrl();
    if (!url)
        return;
    [](QPointer<MultiItemHitlCard> self, QString address) -> QCoro::Task<> {
        auto& panel = ArtifactPanelCalls::instance();
        const int generation = panel.loadGeneration ? panel.loadGeneration() : 0;
        std::optional<QString> failure;
        try {
            if (!panel.openFromUrl)
                throw std::runtime_error("the artifact panel is not available");
            co_await panel.openFromUrl(address, QStringLiteral("Broadcast review"), QStringLiteral("csv"), std::nullopt, std::nullopt);
        } catch (const std::exception& error) {
            qCDebug(lcHitl).noquote() << QStringLiteral("[MultiItemHitlCard] _openCsvInPanel failed: ") + multiItemErrorType(error)
                    + QStringLiteral(": ") + exceptionText(std::current_exception());
            failure = friendlyErrorMessage(error);
        } catch (...) {
            qCDebug(lcHitl).noquote() << QStringLiteral("[MultiItemHitlCard] _openCsvInPanel failed: ") + exceptionText(std::current_exception());
            failure = friendlyErrorMessage(std::current_exception());
        }
        if (!failure)
            co_return;
        // The open started one load of its own; a later one belongs to someone else.
        if ((!panel.loadGeneration || panel.loadGeneration() <= generation + 1) && panel.cancelLoading)
            panel.cancelLoading(QString());
        if (self)
            showError(self, QStringLiteral("Could not open the review file"), *failure);
    }(QPointer<MultiItemHitlCard>(this), *url);
}

TextEditingController* MultiItemHitlCard::feedbackController(const QString& id)
{
    TextEditingController*& controller = feedback_[id];
    if (!controller)
        controller = new TextEditingController(state_.feedback(id), this);
    return controller;
}

void MultiItemHitlCard::rebuildItems()
{
    QString focused;
    if (QWidget* at = focusWidget(); at && items_->isAncestorOf(at))
        focused = at->objectName();
    while (QLayoutItem* item = itemsColumn_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < state_.entries().size(); ++i) {
        QWidget* item = buildItem(i, state_.entries().at(i));
        itemsColumn_->addWidget(item);
        item->show();
    }
    if (!focused.isEmpty()) {
        for (QWidget* candidate : items_->findChildren<QWidget*>(focused)) {
            if (candidate->isVisibleTo(this)) {
                candidate->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}

QWidget* MultiItemHitlCard::buildItem(int index, const MultiItemEntry& entry)
{
    const QString id = entry.id;
    auto* item = new QWidget;
    item->setObjectName(QStringLiteral("multiItemRow:%1").arg(index));
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);

    auto* title = new ThemedLabel(QStringLiteral("%1. %2").arg(index + 1).arg(entry.summary),
                                  [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); },
                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("multiItemSummary"));
    column->addWidget(title);

    if (!entry.posts.isEmpty()) {
        column->addWidget(buildPosts(entry));
    } else if (entry.hasDetail() || entry.hasPayload()) {
        const bool open = expanded_.contains(id);
        auto* link = new TextActionButton({ .onPressed = [this, id] { toggleExpanded(id); },
                                            .padding = QMargins(0, OrloSpacing::kXxs, 0, OrloSpacing::kXxs) });
        const QString text = open ? QStringLiteral("Hide details") : QStringLiteral("Show details");
        link->setChild(multiItemLinkLabel(text, 500));
        link->setAccessibleName(text);
        link->setObjectName(QStringLiteral("multiItemDetails:%1").arg(index));
        column->addWidget(link, 0, Qt::AlignLeft);
        if (open) {
            QWidget* body = nullptr;
            if (entry.hasDetail()) {
                body = chatMarkdownView(entry.detail, MarkdownWidgetVariant::standard);
            } else {
                auto* json = new QLabel(entry.payloadJson());
                QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
                mono.setPixelSize(12);
                json->setFont(mono);
                QPalette palette = json->palette();
                palette.setColor(QPalette::WindowText, AppTheme::txtSecondary(this));
                json->setPalette(palette);
                json->setTextInteractionFlags(Qt::TextSelectableByMouse);
                json->setWordWrap(true);
                body = json;
            }
            body->setObjectName(QStringLiteral("multiItemDetailBody"));
            column->addWidget(body);
        }
    }

    const std::optional<QString> decision = state_.decision(id);
    auto* pills = new QWidget;
    auto* pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, OrloSpacing::kXs, 0, 0);
    pillRow->setSpacing(OrloSpacing::kSm);
    const struct {
        const char* text;
        const char* decision;
        MultiItemPillTone tone;
    } choices[] = { { "Approve", "approve", MultiItemPillTone::primary },
                    { "Decline", "reject", MultiItemPillTone::muted },
                    { "Rework", "rework", MultiItemPillTone::outline } };
    for (const auto& choice : choices) {
        const QString value = QLatin1String(choice.decision);
        auto* pill = new MultiItemPill(QLatin1String(choice.text), choice.tone, decision == value,
                                       [this, id, value] { setDecision(id, value); });
        pill->setObjectName(QStringLiteral("multiItemPill:%1:%2").arg(index).arg(value));
        pillRow->addWidget(pill);
    }
    pillRow->addStretch(1);
    column->addWidget(pills);

    const bool approvingArea = decision != QStringLiteral("reject") && decision != QStringLiteral("rework");
    const MultiItemEditables editables = MultiItemEditables::of(state_.itemFor(id));
    if (approvingArea && !editables.isEmpty()) {
        MultiItemEditAreaInputs inputs { state_.itemFor(id), editables, state_.edits(id),
                                         [this, id](const QString& key, const std::optional<QString>& value) {
                                             state_.setEdit(id, key, value);
                                             refreshSubmit();
                                         } };
        column->addWidget(multiItemEditArea(inputs));
    }
    if (decision == QStringLiteral("rework")) {
        ElegantTextFieldParams params;
        params.controller = feedbackController(id);
        params.hint = QStringLiteral("What should change about this action? (optional)");
        params.minLines = 2;
        params.maxLines = 2;
        params.maxLength = MultiItemDecisions::kFeedbackMaxLength;
        params.onChanged = [this, id](const QString& text) { state_.setFeedback(id, text); };
        auto* field = new ElegantTextField(std::move(params));
        field->setObjectName(QStringLiteral("multiItemFeedback:%1").arg(index));
        field->setAccessibleName(QStringLiteral("What should change about this action?"));
        column->addWidget(field);
    }
    return item;
}

QWidget* MultiItemHitlCard::buildPosts(const MultiItemEntry& entry)
{
    const QString id = entry.id;
    const int count = int(entry.posts.size());
    const int shown = bannerShown_ && count > kPostsShownBesideBanner ? kPostsShownBesideBanner : count;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);
    for (int i = 0; i < shown; ++i) {
        const MultiItemPost& post = entry.posts.at(i);
        column->addWidget(multiItemLabel(post.name, [] { return AppTheme::bodySmall().withWeight(700); }, AppTheme::txtPrimary));
        if (!post.handle.isEmpty())
            column->addWidget(multiItemLabel(QStringLiteral("@") + post.handle, AppTheme::caption, AppTheme::txtSecondary));
        auto* text = multiItemLabel(post.text, AppTheme::bodySmall, AppTheme::txtBody);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
        if (i < shown - 1 || shown < count)
            column->addWidget(new ElegantDivider);
    }
    if (shown < count) {
        auto* more = multiItemLabel(QStringLiteral("+ %1 more, see full review above").arg(count - shown), AppTheme::caption,
                                    AppTheme::txtSecondary);
        more->setObjectName(QStringLiteral("multiItemMorePosts"));
        column->addWidget(more);
    }
    auto* header = multiItemLabel(MultiItemDecisions::postsTitle(count), AppTheme::labelMedium, AppTheme::txtPrimary, false);
    ElegantAccordionParams params;
    params.expanded = expanded_.contains(id);
    params.headerPadding = QMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
    params.bodyPadding = QMargins(OrloSpacing::kMd, 0, OrloSpacing::kMd, OrloSpacing::kMd);
    params.onToggle = [this, id](bool) { toggleExpanded(id); };
    auto* accordion = new ElegantAccordion(header, body, params);
    accordion->setObjectName(QStringLiteral("multiItemPosts"));
    return accordion;
}
