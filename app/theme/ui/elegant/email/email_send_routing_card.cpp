#include "theme/ui/elegant/email/email_send_routing_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/mailbox_provider_icon.h"
#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"
#include "theme/shimmer_loader.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/fields/elegant_checkbox.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/router.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using RoutingTarget = EmailSendRoutingController::AddTarget;

constexpr char16_t kRoutingBlockerGlyph = 0xE077; // circle-alert
constexpr int kRoutingCardPadding = 20;
constexpr int kRoutingShimmerWidth = 220;
constexpr int kRoutingShimmerHeight = 23;

ThemedLabel* routingLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color, QWidget* parent)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color), parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void routingClear(QWidget* holder)
{
    QLayout* layout = holder->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            while (QLayoutItem* innerItem = inner->takeAt(0)) {
                if (QWidget* w = innerItem->widget()) {
                    w->hide();
                    w->deleteLater();
                }
                delete innerItem;
            }
        }
        delete item;
    }
}

} // namespace

// One address of To or Cc: a checkbox and the address, struck through and faint while unticked. The row
// and the box both report the opposite tick.
class EmailRoutingRecipientRow : public PressableWidget {
public:
    EmailRoutingRecipientRow(const QString& address, bool ticked, bool enabled, std::function<void(bool)> onChange,
                             QWidget* parent)
        : PressableWidget(parent)
        , address_(address)
        , ticked_(ticked)
        , enabled_(enabled)
        , onChange_(std::move(onChange))
    {
        setFocusPolicy(Qt::StrongFocus);
        setCheckable(false);
        setAccessibleName(address);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kXs);
        ElegantCheckboxParams box;
        box.value = ticked;
        box.semanticLabel = address;
        if (enabled)
            box.onChanged = [this](bool) { trigger(); };
        row->addWidget(new ElegantCheckbox(box, this));
        row->addStretch(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(ElegantCheckbox::kTarget);
    }
    const QString& address() const { return address_; }
    bool ticked() const { return ticked_; }

protected:
    bool acceptsPress() const override { return enabled_; }
    void trigger() override
    {
        const auto change = onChange_;
        if (enabled_ && change)
            change(!ticked_);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        TextStyle style = AppTheme::bodyMedium();
        QFont font = style.font();
        font.setStrikeOut(!ticked_);
        painter.setFont(font);
        painter.setPen(ticked_ ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this));
        const QRectF text(ElegantCheckbox::kTarget + OrloSpacing::kXs, 0, width() - ElegantCheckbox::kTarget - OrloSpacing::kXs,
                          height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(address_, Qt::ElideRight, text.width()));
    }

private:
    QString address_;
    bool ticked_;
    bool enabled_;
    std::function<void(bool)> onChange_;
};

EmailSendRoutingCard::EmailSendRoutingCard(EmailSendRoutingController* controller, bool enabled, bool bare, QWidget* parent)
    : QWidget(parent)
    , controller_(controller)
    , enabled_(enabled)
    , bare_(bare)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    if (bare_) {
        outer->addWidget(content);
    } else {
        ElegantCardParams cardParams;
        cardParams.padding = QMargins(kRoutingCardPadding, kRoutingCardPadding, kRoutingCardPadding, kRoutingCardPadding);
        auto* card = new ElegantCard(cardParams, this);
        card->setChild(content);
        outer->addWidget(card);
    }
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kSm);

    column->addWidget(new ElegantSectionLabel(QStringLiteral("From"), false, content));
    from_ = new QWidget(content);
    fromLayout_ = new QVBoxLayout(from_);
    fromLayout_->setContentsMargins(0, 0, 0, 0);
    fromLayout_->setSpacing(OrloSpacing::kSm);
    column->addWidget(from_);

    recipients_ = new QWidget(content);
    auto* recipients = new QVBoxLayout(recipients_);
    recipients->setContentsMargins(0, 0, 0, 0);
    recipients->setSpacing(OrloSpacing::kXs);
    recipients->addWidget(new ElegantDivider(QMargins(0, OrloSpacing::kXs, 0, OrloSpacing::kXs), 0.06, recipients_));
    recipients->addWidget(new ElegantSectionLabel(QStringLiteral("To"), false, recipients_));
    toEmpty_ = routingLabel(QStringLiteral("No one in To yet."), [](const QWidget*) { return AppTheme::bodySmall(); },
                            &AppTheme::txtSecondary, recipients_);
    recipients->addWidget(toEmpty_);
    const auto rowsHolder = [this]() {
        auto* holder = new QWidget(recipients_);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        return holder;
    };
    const auto addHolder = [this](RoutingTarget target, QWidget** action) {
        auto* holder = new QWidget(recipients_);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(OrloSpacing::kXs);
        ElegantRowActionParams params;
        params.label = QStringLiteral("Add someone");
        params.tooltip = target == RoutingTarget::to ? QStringLiteral("Add someone to To") : QStringLiteral("Add someone to Cc");
        *action = ElegantRowAction::quiet(params, holder);
        layout->addWidget(*action, 0, Qt::AlignLeft);
        return holder;
    };
    toRows_ = rowsHolder();
    recipients->addWidget(toRows_);
    toAddHolder_ = addHolder(RoutingTarget::to, &toAddAction_);
    recipients->addWidget(toAddHolder_);
    recipients->addWidget(new ElegantSectionLabel(QStringLiteral("Cc"), false, recipients_));
    ccRows_ = rowsHolder();
    recipients->addWidget(ccRows_);
    ccAddHolder_ = addHolder(RoutingTarget::cc, &ccAddAction_);
    recipients->addWidget(ccAddHolder_);
    column->addWidget(recipients_);

    addText_ = new TextEditingController({}, this);
    addFocus_ = new FocusNode(this);
    addRow_ = new QWidget(recipients_);
    auto* addRow = new QHBoxLayout(addRow_);
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->setSpacing(OrloSpacing::kSm);
    addField_ = new ElegantTextField({}, addRow_);
    addRow->addWidget(addField_, 1, Qt::AlignTop);
    addButton_ = new CleanButton({}, addRow_);
    addRow->addWidget(addButton_, 0, Qt::AlignTop);
    addRow_->hide();
    connect(addFocus_, &FocusNode::focusChanged, this, [this](bool focused) {
        if (!focused && open_ != RoutingTarget::none && !settling_)
            settle();
    });

    blocker_ = new QWidget(content);
    auto* blockerRow = new QHBoxLayout(blocker_);
    blockerRow->setContentsMargins(0, OrloSpacing::kXs, 0, 0);
    blockerRow->setSpacing(OrloSpacing::kXs + 2);
    blockerRow->addWidget(new ElegantGlyphBox(QChar(kRoutingBlockerGlyph), 14, QSize(16, 16), &AppTheme::txtSecondary, blocker_),
                          0, Qt::AlignTop);
    blockerLabel_ = routingLabel({}, [](const QWidget*) { return AppTheme::bodySmall(); }, &AppTheme::txtSecondary, blocker_);
    blockerRow->addWidget(blockerLabel_, 1);
    column->addWidget(blocker_);

    if (controller_) {
        connect(controller_, &ChangeNotifier::changed, this, &EmailSendRoutingCard::rebuild);
        // Rebuilt over a living controller: its typed address comes back in its field.
        if (controller_->addTarget() != RoutingTarget::none && !controller_->addText().trimmed().isEmpty()) {
            const QString text = controller_->addText();
            open_ = controller_->addTarget();
            addText_->setText(text);
        } else {
            controller_->setAddField(RoutingTarget::none, {});
        }
    }
    rebuild();
}

EmailSendRoutingCard::~EmailSendRoutingCard()
{
    // The field's focus going away is no settling: the controller stays with its host as it is.
    settling_ = true;
    addFocus_->disconnect(this);
}

QString EmailSendRoutingCard::reasonSentence(const QString& reason)
{
    if (reason == QLatin1String("no_mailbox"))
        return QStringLiteral("No mailbox is connected yet. Connect one to send this reply.");
    if (reason == QLatin1String("source_mailbox_unavailable"))
        return QStringLiteral("The mailbox this email came in on is disconnected. Reconnect it to send this reply.");
    if (reason == QLatin1String("mailbox_cannot_send"))
        return QStringLiteral("Your mailbox is connected without permission to send. Reconnect it to allow sending.");
    return QStringLiteral("I couldn't check your mailboxes just now. Connect or reconnect a mailbox, then open this again.");
}

QString EmailSendRoutingCard::connectLabel(const QString& reason)
{
    if (reason == QLatin1String("source_mailbox_unavailable") || reason == QLatin1String("mailbox_cannot_send"))
        return QStringLiteral("Reconnect the mailbox");
    return QStringLiteral("Connect a mailbox");
}

void EmailSendRoutingCard::setEnabledCard(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    rebuild();
}

void EmailSendRoutingCard::rebuild()
{
    if (!controller_)
        return;
    rebuildFrom();
    rebuildRows();
    placeAddField();
    const EmailSendRouting& routing = controller_->routing();
    const std::optional<QString> blocker = controller_->blocker();
    const bool fromSaysIt = !routing.sendingAddress && !routing.hasMailboxToPick();
    const bool fieldSaysIt = !error_.isEmpty() && blocker == QString::fromUtf8(EmailSendRoutingController::kAddTyped);
    blocker_->setVisible(blocker.has_value() && !fromSaysIt && !fieldSaysIt);
    blockerLabel_->setText(blocker.value_or(QString()));
}

void EmailSendRoutingCard::rebuildFrom()
{
    routingClear(from_);
    const EmailSendRouting& routing = controller_->routing();
    if (controller_->isChecking()) {
        ShimmerLoaderParams shimmer;
        shimmer.width = kRoutingShimmerWidth;
        shimmer.height = kRoutingShimmerHeight;
        shimmer.radius = OrloRadius::kXs;
        fromLayout_->addWidget(new ShimmerLoader(shimmer, from_), 0, Qt::AlignLeft);
    } else if (routing.sendingAddress) {
        auto* row = new QHBoxLayout;
        row->setSpacing(OrloSpacing::kSm);
        row->addWidget(new MailboxProviderIcon(routing.sendingProvider, from_));
        row->addWidget(routingLabel(*routing.sendingAddress, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                    &AppTheme::txtPrimary, from_), 1);
        fromLayout_->addLayout(row);
    } else if (routing.hasMailboxToPick()) {
        fromLayout_->addWidget(routingLabel(QStringLiteral("Send from which mailbox?"),
                                            [](const QWidget*) { return AppTheme::bodyMedium(); }, &AppTheme::txtPrimary, from_));
        for (const EmailMailboxCandidate& candidate : routing.candidates) {
            if (!candidate.isDefault)
                continue;
            fromLayout_->addWidget(routingLabel(QStringLiteral("Your default for new emails is %1.").arg(candidate.address),
                                                [](const QWidget*) { return AppTheme::bodySmall(); }, &AppTheme::txtSecondary, from_));
            break;
        }
        ElegantChoiceChipsParams<QString> chips;
        for (const EmailMailboxCandidate& candidate : routing.candidates) {
            ElegantChoiceOption<QString> option;
            option.value = candidate.connectionId;
            option.label = candidate.address;
            const QString provider = candidate.provider;
            option.leading = [provider] { return new MailboxProviderIcon(provider); };
            chips.options.append(option);
        }
        chips.value = controller_->chosenMailbox();
        QPointer<EmailSendRoutingController> controller = controller_;
        chips.onChanged = [controller](const QString& id) {
            if (controller)
                controller->chooseMailbox(id);
        };
        chips.placeholder = QStringLiteral("Choose a mailbox");
        chips.searchHint = QStringLiteral("Search");
        chips.enabled = enabled_;
        fromLayout_->addWidget(new ElegantChoiceChips<QString>(chips, from_));
    } else {
        const QString reason = routing.reason.value_or(QString::fromUtf8(EmailSendRouting::kLookupFailed));
        fromLayout_->addWidget(routingLabel(reasonSentence(reason), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                            &AppTheme::txtBody, from_));
        CleanButtonParams button;
        button.text = connectLabel(reason);
        button.variant = CleanButtonVariant::outline;
        if (enabled_)
            button.onPressed = [this] { connectMailbox(); };
        fromLayout_->addWidget(new CleanButton(button, from_), 0, Qt::AlignLeft);
    }
}

void EmailSendRoutingCard::rebuildRows()
{
    const EmailSendRouting& routing = controller_->routing();
    recipients_->setVisible(routing.hasRecipients);
    if (!routing.hasRecipients)
        return;
    const auto fill = [this](QWidget* holder, const QList<EmailSendRoutingController::Row>& rows, bool toCc) {
        routingClear(holder);
        for (const auto& [address, ticked] : rows) {
            QPointer<EmailSendRoutingController> controller = controller_;
            const QString rowAddress = address;
            holder->layout()->addWidget(new EmailRoutingRecipientRow(address, ticked, enabled_,
                [controller, rowAddress, toCc](bool value) {
                    if (controller)
                        controller->setTicked(rowAddress, value, toCc);
                },
                holder));
        }
    };
    fill(toRows_, controller_->toRows(), false);
    fill(ccRows_, controller_->ccRows(), true);
    toEmpty_->setVisible(controller_->toRows().isEmpty());
}

void EmailSendRoutingCard::placeAddField()
{
    const auto actionParams = [this](RoutingTarget target) {
        ElegantRowActionParams params;
        params.label = QStringLiteral("Add someone");
        params.tooltip = target == RoutingTarget::to ? QStringLiteral("Add someone to To") : QStringLiteral("Add someone to Cc");
        if (enabled_)
            params.onPressed = [this, target] { openAdd(target); };
        return params;
    };
    static_cast<ElegantRowAction*>(toAddAction_)->setParams(actionParams(RoutingTarget::to));
    static_cast<ElegantRowAction*>(ccAddAction_)->setParams(actionParams(RoutingTarget::cc));
    toAddAction_->setVisible(open_ != RoutingTarget::to);
    ccAddAction_->setVisible(open_ != RoutingTarget::cc);

    ElegantTextFieldParams field;
    field.controller = addText_;
    field.focusNode = addFocus_;
    field.label = QStringLiteral("Email address");
    field.keyboardType = ElegantKeyboardType::emailAddress;
    field.textInputAction = ElegantInputAction::done;
    field.autocorrect = false;
    field.enableSuggestions = false;
    field.textCapitalization = ElegantCapitalization::none;
    field.enabled = enabled_;
    field.dense = true;
    if (!error_.isEmpty())
        field.errorText = error_;
    field.onChanged = [this](const QString& text) {
        if (!controller_ || open_ == RoutingTarget::none)
            return;
        const bool hadError = !error_.isEmpty();
        error_.clear();
        controller_->setAddField(open_, text);
        if (hadError)
            rebuild();
    };
    field.onSubmitted = [this](const QString&) { settle(); };
    addField_->setParams(field);
    CleanButtonParams add;
    add.text = QStringLiteral("Add");
    add.variant = CleanButtonVariant::ghost;
    if (enabled_)
        add.onPressed = [this] { settle(); };
    static_cast<CleanButton*>(addButton_)->setParams(add);

    QWidget* holder = open_ == RoutingTarget::to ? toAddHolder_ : open_ == RoutingTarget::cc ? ccAddHolder_ : nullptr;
    if (!holder) {
        addRow_->hide();
        return;
    }
    if (addRow_->parentWidget() != holder) {
        addRow_->setParent(holder);
        holder->layout()->addWidget(addRow_);
    }
    addRow_->show();
}

void EmailSendRoutingCard::openAdd(RoutingTarget target)
{
    if (!controller_ || target == RoutingTarget::none)
        return;
    if (open_ != RoutingTarget::none && !settle())
        return;
    open_ = target;
    error_.clear();
    settling_ = true;
    addText_->setText({});
    settling_ = false;
    controller_->setAddField(target, {});
    rebuild();
    QPointer<EmailSendRoutingCard> self(this);
    FrameScheduler::afterFrame(this, [self, target] {
        if (self && self->open_ == target)
            self->addFocus_->requestFocus();
    });
}

bool EmailSendRoutingCard::settle()
{
    if (open_ == RoutingTarget::none || !controller_)
        return true;
    const QString text = addText_->text();
    if (!text.trimmed().isEmpty()) {
        const std::optional<QString> error = controller_->addAddress(text, open_ == RoutingTarget::cc);
        if (error) {
            error_ = *error;
            rebuild();
            return false;
        }
    }
    closeAdd();
    return true;
}

void EmailSendRoutingCard::closeAdd()
{
    settling_ = true;
    open_ = RoutingTarget::none;
    error_.clear();
    addText_->setText({});
    if (controller_)
        controller_->setAddField(RoutingTarget::none, {});
    settling_ = false;
    rebuild();
}

QCoro::Task<void> EmailSendRoutingCard::connectMailbox()
{
    Router* router = Router::of(this);
    if (!router)
        co_return;
    QPointer<EmailSendRoutingCard> self(this);
    co_await router->push(QString::fromUtf8(kAccountsRoute));
    if (!self || !self->controller_)
        co_return;
    QPointer<EmailSendRoutingController> controller = self->controller_;
    co_await controller->checkServer();
}
