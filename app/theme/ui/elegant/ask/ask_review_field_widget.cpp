#include "theme/ui/elegant/ask/ask_review_field_widget.h"

#include "theme/ui/elegant/ask/ask_control.h"
#include "theme/ui/elegant/ask/ask_widget_parts.h"
#include "models/pending_action/email_send_routing_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/ask/ask_date_field.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/email/email_send_routing_card.h"
#include "theme/ui/elegant/fields/elegant_number_field.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "theme/ui/elegant/pickers/date_time_picker.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr char16_t kReviewApprovedGlyph = 0xE06C; // check
constexpr char16_t kReviewDeclinedGlyph = 0xE1B2; // x
constexpr char16_t kReviewPlaceholderGlyph = 0xE1C0; // broken picture
constexpr int kReviewNumberWidth = 260;
constexpr int kReviewIconBox = 28;



QString reviewDayLabel(const QString& isoDay)
{
    const QDate day = QDate::fromString(isoDay, Qt::ISODate);
    return day.isValid() ? QLocale().toString(day, QStringLiteral("ddd, d MMM yyyy")) : isoDay;
}

// The record's panel: a rounded box of the secondary background.
class AskReviewPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bgSecondary(this));
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kMd, OrloRadius::kMd);
    }
};

// The preview's picture at 16:9, cropped to fill; a tinted box with a placeholder when it cannot load.
class AskReviewPicture : public QWidget {
public:
    AskReviewPicture(const QString& url, const QString& alt, QWidget* parent)
        : QWidget(parent)
        , picture_(new NetworkPicture(url, NetworkPictureFit::cover, NetworkPictureBackdrop::none, true, this))
    {
        picture_->setCornerRadius(OrloRadius::kSm);
        picture_->setAccessibleName(alt);
        setAccessibleName(alt);
        QObject::connect(picture_, &NetworkPicture::failed, this, [this] {
            picture_->hide();
            update();
        });
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return QSize(320, 180); }

protected:
    void resizeEvent(QResizeEvent*) override { picture_->setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override
    {
        if (picture_->isVisible())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::inkTint(this));
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(kReviewPlaceholderGlyph), 28, AppTheme::txtTertiary(this));
    }

private:
    NetworkPicture* picture_;
};

} // namespace

std::optional<AskReviewFieldWidget::TypedLine> AskReviewFieldWidget::TypedLine::of(const AskMetaLine& line)
{
    if (!line.kind)
        return std::nullopt;
    TypedLine typed;
    typed.kind = *line.kind;
    if (*line.kind == AskMetaKind::number) {
        const std::optional<double> number = askMetaNumber(line.value);
        const QString text = askMetaNumberText(number);
        if (!number || text.isEmpty())
            return std::nullopt;
        typed.original = text;
        typed.unit = line.unit;
        typed.min = line.min;
        typed.max = line.max;
        return typed;
    }
    const std::optional<QString> day = askMetaDay(line.value);
    if (!day)
        return std::nullopt;
    typed.original = *day;
    typed.minDay = line.minDay ? askMetaDay(*line.minDay) : std::nullopt;
    typed.maxDay = line.maxDay ? askMetaDay(*line.maxDay) : std::nullopt;
    return typed;
}

bool AskReviewFieldWidget::TypedLine::isValid(const QString& text) const
{
    if (kind == AskMetaKind::number)
        return askMetaNumberValid(askMetaNumber(text), min, max);
    const std::optional<QString> day = askMetaDay(text);
    if (!day)
        return false;
    // ISO days compare as texts.
    if (minDay && *day < *minDay)
        return false;
    if (maxDay && *day > *maxDay)
        return false;
    return true;
}

AskReviewFieldWidget::AskReviewFieldWidget(AskReviewField field, std::optional<AskAnswer> answer, OnChanged onChanged,
                                           AskStakes stakes, bool enabled, bool multiStep, std::optional<QString> submitLabel,
                                           QWidget* parent)
    : QWidget(parent)
    , field_(std::move(field))
    , answer_(std::move(answer))
    , onChanged_(std::move(onChanged))
    , stakes_(stakes)
    , enabled_(enabled)
    , multiStep_(multiStep)
    , submitLabel_(std::move(submitLabel))
{
    seed();
    build();
    refresh();
}

AskReviewFieldWidget::~AskReviewFieldWidget()
{
    if (routing_) {
        routing_->disconnect(this);
        routing_->release();
    }
}

QString AskReviewFieldWidget::metaKey(const QString& label)
{
    return QStringLiteral("meta:") + label.trimmed().toLower();
}

void AskReviewFieldWidget::addOriginal(const QString& key, const QString& text)
{
    if (!originals_.contains(key))
        keys_.append(key);
    originals_.insert(key, text);
}

void AskReviewFieldWidget::seed()
{
    const AskReviewPreview& preview = field_.preview;
    for (const AskMetaLine& line : preview.meta) {
        if (const auto typed = TypedLine::of(line))
            typed_.insert(metaKey(line.label), *typed);
        else
            typed_.remove(metaKey(line.label));
    }
    if (preview.routing) {
        QJsonObject payload = *preview.routing;
        if (answer_ && answer_->routing) {
            for (auto it = answer_->routing->begin(); it != answer_->routing->end(); ++it)
                payload.insert(it.key(), it.value());
        }
        if (const auto routing = EmailSendRouting::fromPayload(payload)) {
            routing_ = new EmailSendRoutingController(*routing, {}, this);
            connect(routing_, &ChangeNotifier::changed, this, [this] {
                refresh();
                reportEdits();
            });
        }
    }
    if (preview.title)
        addOriginal(QStringLiteral("title"), *preview.title);
    for (const AskMetaLine& line : preview.meta) {
        const QString key = metaKey(line.label);
        addOriginal(key, typed_.contains(key) ? typed_.value(key).original : line.value);
    }
    if (preview.body)
        addOriginal(QStringLiteral("body"), *preview.body);
    for (const AskEditableSlot& slot : field_.editable)
        addOriginal(slot.id, slot.value);
    for (const QString& key : keys_) {
        const QString start = answer_ && answer_->edits && answer_->edits->contains(key) ? answer_->edits->value(key)
                                                                                        : originals_.value(key);
        parts_.insert(key, new TextEditingController(start, this));
    }
}

bool AskReviewFieldWidget::editable() const
{
    return enabled_ && !isDecided();
}

void AskReviewFieldWidget::build()
{
    const AskReviewPreview& preview = field_.preview;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);

    auto* panel = new AskReviewPanel(this);
    auto* panelRow = new QHBoxLayout(panel);
    panelRow->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    panelRow->setSpacing(OrloSpacing::kMd);
    const QString iconKey = preview.icon.value_or(preview.kind.isEmpty() ? QStringLiteral("generic") : preview.kind);
    panelRow->addWidget(new ElegantGlyphBox(AppIcons::forActionIconKey(iconKey), 18, QSize(kReviewIconBox, kReviewIconBox),
                                            &AppTheme::txtSecondary, panel),
                        0, Qt::AlignTop);
    column->addWidget(panel);

    const auto inlineField = [this](const QString& key, QWidget* parent, std::optional<int> maxLines, bool multiline,
                                    ElegantCapitalization capitalization, std::optional<TextStyle> style) {
        ElegantTextFieldParams params;
        params.controller = parts_.value(key);
        params.inlineMode = true;
        params.inlineStyle = style;
        params.minLines = 1;
        params.maxLines = maxLines;
        params.keyboardType = multiline ? ElegantKeyboardType::multiline : ElegantKeyboardType::text;
        params.textCapitalization = capitalization;
        params.onChanged = [this](const QString&) {
            refresh();
            reportEdits();
        };
        auto* field = new ElegantTextField(params, parent);
        field->setAccessibleName(partName(key));
        inlineFields_.append(field);
        return field;
    };

    const auto shownMeta = [this](const AskMetaLine& line) {
        if (!routing_)
            return true;
        const QString label = line.label.trimmed().toLower();
        return label != QLatin1String("to") && label != QLatin1String("cc") && label != QLatin1String("from");
    };
    bool anyMeta = false;
    for (const AskMetaLine& line : preview.meta)
        anyMeta = anyMeta || shownMeta(line);

    const bool bodyAlone = !preview.title && !anyMeta && !routing_;
    if (bodyAlone) {
        if (preview.body) {
            bodyField_ = inlineField(QStringLiteral("body"), panel, std::nullopt, true, ElegantCapitalization::sentences, std::nullopt);
            panelRow->addWidget(bodyField_, 1);
        }
    }
    content_ = new QWidget(panel);
    auto* content = new QVBoxLayout(content_);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(OrloSpacing::kSm);
    panelRow->addWidget(content_, 1);
    content_->setVisible(!bodyAlone || (preview.image && preview.image->url));

    if (preview.title)
        content->addWidget(inlineField(QStringLiteral("title"), content_, 2, false, ElegantCapitalization::sentences,
                                       AppTheme::bodyLarge().withWeight(700)));
    for (const AskMetaLine& line : preview.meta) {
        if (!shownMeta(line))
            continue;
        const QString key = metaKey(line.label);
        auto* row = new QWidget(content_);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(OrloSpacing::kSm);
        auto* label = ask_widget_parts::plainLabel(line.label, [](const QWidget*) { return AppTheme::labelSmall(); }, &AppTheme::txtSecondary, row);
        label->setFixedWidth(96);
        rowLayout->addWidget(label, 0, Qt::AlignTop);
        const auto typed = typed_.find(key);
        if (typed == typed_.end()) {
            rowLayout->addWidget(inlineField(key, row, 2, false, ElegantCapitalization::none, std::nullopt), 1);
        } else if (typed->kind == AskMetaKind::date) {
            auto* day = new AskDateField({}, row);
            dayFields_.insert(key, day);
            rowLayout->addWidget(day, 0, Qt::AlignLeft | Qt::AlignTop);
            rowLayout->addStretch(1);
        } else {
            auto* holder = new QWidget(row);
            auto* holderColumn = new QVBoxLayout(holder);
            holderColumn->setContentsMargins(0, 0, 0, 0);
            holderColumn->setSpacing(2);
            auto* number = new ElegantNumberField({}, holder);
            number->setMaximumWidth(kReviewNumberWidth);
            numberFields_.insert(key, number);
            holderColumn->addWidget(number, 0, Qt::AlignLeft);
            auto* warning = ask_widget_parts::plainLabel(QStringLiteral("Enter a number."), [](const QWidget*) { return AppTheme::caption(); },
                                        &AppTheme::warningClr, holder);
            numberWarnings_.insert(key, warning);
            holderColumn->addWidget(warning);
            rowLayout->addWidget(holder, 1);
        }
        metaRows_.insert(key, row);
        content->addWidget(row);
    }
    if (routing_) {
        routingCard_ = new EmailSendRoutingCard(routing_, editable(), true, content_);
        content->addWidget(routingCard_);
    }
    if (preview.body && !bodyAlone) {
        bodyField_ = inlineField(QStringLiteral("body"), content_, std::nullopt, true, ElegantCapitalization::sentences, std::nullopt);
        content->addWidget(bodyField_);
    }
    if (preview.image && preview.image->url)
        content->addWidget(new AskReviewPicture(*preview.image->url, preview.image->alt, content_));

    for (const AskEditableSlot& slot : field_.editable) {
        auto* slotBox = new QWidget(this);
        auto* slotColumn = new QVBoxLayout(slotBox);
        slotColumn->setContentsMargins(0, 0, 0, 0);
        slotColumn->setSpacing(2);
        slotColumn->addWidget(ask_widget_parts::plainLabel(slot.label, [](const QWidget*) { return AppTheme::labelSmall(); }, &AppTheme::txtSecondary, slotBox));
        slotColumn->addWidget(inlineField(slot.id, slotBox, slot.multiline ? std::nullopt : std::optional<int>(2), slot.multiline,
                                          ElegantCapitalization::sentences, std::nullopt));
        column->addWidget(slotBox);
    }

    edited_ = ask_widget_parts::plainLabel({}, [](const QWidget*) { return AppTheme::caption(); }, &AppTheme::txtSecondary, this);
    column->addWidget(edited_);

    actions_ = new QWidget(this);
    auto* actions = new QHBoxLayout(actions_);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(OrloSpacing::kSm);
    actions->addStretch(1);
    decline_ = ElegantRowAction::quiet({QStringLiteral("Decline")}, actions_);
    actions->addWidget(decline_);
    ElegantRowActionParams approveParams {approveLabel()};
    if (multiStep_)
        approve_ = ElegantRowAction::quiet(approveParams, actions_);
    else if (stakes_ == AskStakes::irreversible)
        approve_ = ElegantRowAction::irreversible(approveParams, actions_);
    else
        approve_ = ElegantRowAction::primary(approveParams, actions_);
    actions->addWidget(approve_);
    column->addWidget(actions_);

    decided_ = new QWidget(this);
    auto* decided = new QHBoxLayout(decided_);
    decided->setContentsMargins(0, 0, 0, 0);
    decided->setSpacing(OrloSpacing::kXs + 2);
    decidedApproved_ = new ElegantGlyphBox(QChar(kReviewApprovedGlyph), 16, QSize(18, 18), &AppTheme::healthUp, decided_);
    decidedDeclined_ = new ElegantGlyphBox(QChar(kReviewDeclinedGlyph), 16, QSize(18, 18), &AppTheme::txtSecondary, decided_);
    decided->addWidget(decidedApproved_);
    decided->addWidget(decidedDeclined_);
    decidedText_ = ask_widget_parts::plainLabel({}, [](const QWidget*) { return AppTheme::bodyMedium().withWeight(600); }, &AppTheme::txtPrimary, decided_);
    decided->addWidget(decidedText_, 1);
    change_ = ElegantRowAction::quiet({QStringLiteral("Change")}, decided_);
    decided->addWidget(change_);
    column->addWidget(decided_);
}

void AskReviewFieldWidget::setAnswer(std::optional<AskAnswer> answer)
{
    answer_ = std::move(answer);
    refresh();
}

void AskReviewFieldWidget::setCardEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    refresh();
}

QList<std::pair<QString, QString>> AskReviewFieldWidget::changed() const
{
    QList<std::pair<QString, QString>> out;
    for (const QString& key : keys_) {
        const QString now = parts_.value(key)->text().trimmed();
        if (now != originals_.value(key).trimmed())
            out.append({key, now});
    }
    return out;
}

bool AskReviewFieldWidget::blocked() const
{
    if (routing_ && routing_->blocker())
        return true;
    for (auto it = typed_.begin(); it != typed_.end(); ++it) {
        const TextEditingController* part = parts_.value(it.key());
        if (!part)
            continue;
        const QString text = part->text();
        if (text.trimmed() != originals_.value(it.key()).trimmed() && !it->isValid(text))
            return true;
    }
    return false;
}

std::optional<QJsonObject> AskReviewFieldWidget::routingAnswer() const
{
    if (!routing_)
        return std::nullopt;
    QJsonObject out;
    if (const auto recipients = routing_->operatorRecipients())
        out.insert(QStringLiteral("operatorRecipients"), *recipients);
    if (const auto mailbox = routing_->operatorMailboxChoice())
        out.insert(QStringLiteral("operatorMailboxChoice"), *mailbox);
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

QString AskReviewFieldWidget::approveLabel() const
{
    const bool edited = !changed().isEmpty();
    const QString plain = edited ? QStringLiteral("Approve with edits") : QStringLiteral("Approve");
    if (multiStep_)
        return plain;
    const QString given = submitLabel_.value_or(QString()).trimmed();
    if (!given.isEmpty())
        return given;
    if (stakes_ == AskStakes::irreversible)
        return QStringLiteral("Approve, cannot be undone");
    return plain;
}

QString AskReviewFieldWidget::partName(const QString& key) const
{
    if (key == QLatin1String("title"))
        return QStringLiteral("title");
    if (key == QLatin1String("body"))
        return QStringLiteral("message");
    if (key.startsWith(QLatin1String("meta:")))
        return key.mid(5);
    for (const AskEditableSlot& slot : field_.editable) {
        if (slot.id == key)
            return slot.label.toLower();
    }
    return key.toLower();
}

QString AskReviewFieldWidget::editedNames() const
{
    QStringList names;
    for (const auto& entry : changed())
        names.append(partName(entry.first));
    return names.join(QStringLiteral(", "));
}

AskAnswer AskReviewFieldWidget::editsAnswer() const
{
    AskAnswer answer;
    QMap<QString, QString> edits;
    for (const auto& [key, text] : changed())
        edits.insert(key, text);
    answer.edits = edits;
    answer.routing = routingAnswer();
    return answer;
}

void AskReviewFieldWidget::reportEdits()
{
    if (onChanged_)
        onChanged_(editsAnswer());
}

void AskReviewFieldWidget::approve()
{
    if (!enabled_)
        return;
    if (blocked()) {
        refresh();
        return;
    }
    AskAnswer answer = editsAnswer();
    answer.decision = QStringLiteral("approve");
    if (onChanged_)
        onChanged_(answer);
}

void AskReviewFieldWidget::decline()
{
    if (!enabled_)
        return;
    AskAnswer answer;
    answer.decision = QStringLiteral("decline");
    if (onChanged_)
        onChanged_(answer);
}

void AskReviewFieldWidget::reopen()
{
    if (!enabled_)
        return;
    reportEdits();
}

QCoro::Task<void> AskReviewFieldWidget::pickDay(QString key)
{
    const auto typed = typed_.find(key);
    TextEditingController* part = parts_.value(key);
    if (typed == typed_.end() || !part || !editable())
        co_return;
    const std::optional<QDate> first = typed->minDay ? std::optional<QDate>(QDate::fromString(*typed->minDay, Qt::ISODate)) : std::nullopt;
    const std::optional<QDate> last = typed->maxDay ? std::optional<QDate>(QDate::fromString(*typed->maxDay, Qt::ISODate)) : std::nullopt;
    QDate initial = QDate::fromString(askMetaDay(part->text()).value_or(typed->original), Qt::ISODate);
    if (!initial.isValid())
        initial = QDate::currentDate();
    if (first && initial < *first)
        initial = *first;
    if (last && initial > *last)
        initial = *last;
    ElegantDatePickerOptions options;
    options.firstDate = first;
    options.lastDate = last;
    QPointer<AskReviewFieldWidget> self(this);
    const std::optional<QDateTime> picked =
        co_await showElegantDatePicker(this, QDateTime(initial, QTime(0, 0), Qt::UTC), QStringLiteral("Pick a date"), options);
    if (!self || !picked)
        co_return;
    TextEditingController* still = self->parts_.value(key);
    if (!still)
        co_return;
    still->setText(picked->date().toString(Qt::ISODate));
    self->refresh();
    self->reportEdits();
}

void AskReviewFieldWidget::refresh()
{
    const bool canEdit = editable();
    for (QWidget* widget : std::as_const(inlineFields_)) {
        auto* field = static_cast<ElegantTextField*>(widget);
        if (field->params().readOnly == !canEdit)
            continue;
        ElegantTextFieldParams params = field->params();
        params.readOnly = !canEdit;
        field->setParams(params);
    }
    for (auto it = numberFields_.begin(); it != numberFields_.end(); ++it) {
        const QString key = it.key();
        const TypedLine& typed = typed_[key];
        const QString text = parts_.value(key)->text();
        ElegantNumberFieldParams params;
        params.value = ask_widget_parts::numberFieldValue(askMetaNumber(text));
        params.unit = typed.unit;
        if (typed.min)
            params.min = ask_widget_parts::numberFieldValue(typed.min);
        if (typed.max)
            params.max = ask_widget_parts::numberFieldValue(typed.max);
        params.enabled = canEdit;
        params.dense = true;
        params.onChanged = [this, key](std::optional<ElegantNumber> value) {
            TextEditingController* part = parts_.value(key);
            if (!part)
                return;
            part->setText(askMetaNumberText(value ? std::optional<double>(value->toDouble()) : std::nullopt));
            refresh();
            reportEdits();
        };
        if (it.value()->params().value != params.value || it.value()->params().enabled != params.enabled)
            it.value()->setParams(params);
        else if (!it.value()->params().onChanged)
            it.value()->setParams(params);
        numberWarnings_.value(key)->setVisible(text.trimmed().isEmpty());
    }
    for (auto it = dayFields_.begin(); it != dayFields_.end(); ++it) {
        const QString key = it.key();
        const QString text = parts_.value(key)->text();
        const std::optional<QString> day = askMetaDay(text);
        AskDateFieldParams params;
        params.label = day ? reviewDayLabel(*day) : (text.trimmed().isEmpty() ? reviewDayLabel(typed_[key].original) : text);
        params.enabled = canEdit;
        params.onTap = [this, key] { pickDay(key); };
        it.value()->setParams(params);
    }
    if (routingCard_)
        routingCard_->setEnabledCard(canEdit);

    const bool decided = isDecided();
    const QString names = editedNames();
    edited_->setVisible(!decided && !names.isEmpty());
    edited_->setText(QStringLiteral("Edited: ") + names);

    actions_->setVisible(!decided);
    ElegantRowActionParams declineParams {QStringLiteral("Decline")};
    if (enabled_)
        declineParams.onPressed = [this] { decline(); };
    decline_->setParams(declineParams);
    ElegantRowActionParams approveParams {approveLabel()};
    if (enabled_ && !blocked())
        approveParams.onPressed = [this] { approve(); };
    approve_->setParams(approveParams);

    decided_->setVisible(decided);
    const bool approved = decided && answer_->decision == QLatin1String("approve");
    decidedApproved_->setVisible(approved);
    decidedDeclined_->setVisible(decided && !approved);
    const bool withEdits = answer_ && answer_->edits && !answer_->edits->isEmpty();
    decidedText_->setText(approved ? (withEdits ? QStringLiteral("Approved with edits") : QStringLiteral("Approved"))
                                   : QStringLiteral("Declined"));
    ElegantRowActionParams changeParams {QStringLiteral("Change")};
    if (enabled_)
        changeParams.onPressed = [this] { reopen(); };
    change_->setParams(changeParams);
}
