#include "widgets/campaign_review/saga_review_row_tile.h"

#include "models/json_text_form.h"
#include "services/campaign_review/saga_review_grid_artifact.h"
#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "theme/ui/elegant/media/network_picture.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kRowTileMediaSize = 64;

ThemedLabel* rowTileLabel(const QString& text, qreal size, int weight, ThemedLabel::ColorToken color, QWidget* parent = nullptr)
{
    auto* label = new ThemedLabel(text, [size, weight](const QWidget*) { return AppTheme::plainText(size, weight); }, std::move(color), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QColor rowTileAlpha(QColor color, qreal opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

ElegantTone rowTileChipTone(const QString& status)
{
    if (status == QLatin1String("EXECUTING"))
        return ElegantTone::info;
    if (status == QLatin1String("COMPLETED"))
        return ElegantTone::success;
    if (status == QLatin1String("FAILED"))
        return ElegantTone::critical;
    return ElegantTone::neutral;
}

// A label that keeps one line and ends with an ellipsis when it does not fit.
class RowTileElidedLabel : public QWidget {
public:
    RowTileElidedLabel(QString text, qreal size, int weight, ThemedLabel::ColorToken color, QWidget* parent = nullptr)
        : QWidget(parent)
        , text_(std::move(text))
        , style_(AppTheme::plainText(size, weight))
        , color_(std::move(color))
    {
        setMinimumWidth(1);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAccessibleName(text_);
    }
    const QString& text() const { return text_; }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(style_.font());
        return { metrics.horizontalAdvance(text_) + 2, metrics.height() + 2 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(style_.font());
        painter.setPen(color_(this));
        const QFontMetrics metrics(style_.font());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text_, Qt::ElideRight, width()));
    }

private:
    QString text_;
    TextStyle style_;
    ThemedLabel::ColorToken color_;
};

// The expand control: a chevron pointing down while closed and up while open.
class RowTileChevron : public PressableWidget {
public:
    explicit RowTileChevron(std::function<void()> onTap, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , onTap_(std::move(onTap))
    {
        setFixedSize(24, 24);
        setExpanded(false);
    }
    void setExpanded(bool expanded)
    {
        expanded_ = expanded;
        setAccessibleName(expanded ? QStringLiteral("Hide details") : QStringLiteral("Show details"));
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        PressableWidget::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (expanded_) {
            painter.translate(width() / 2.0, height() / 2.0);
            painter.rotate(180);
            painter.translate(-width() / 2.0, -height() / 2.0);
        }
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(AppIcons::kChevronDown), 16, AppTheme::txtTertiary(this));
    }
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }

private:
    std::function<void()> onTap_;
    bool expanded_ = false;
};

// One 64 by 64 item of the media strip.
class RowTileMediaItem : public QWidget {
public:
    explicit RowTileMediaItem(const SagaReviewMediaItem& item, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(kRowTileMediaSize, kRowTileMediaSize);
        const QString type = item.typeLower();
        setAccessibleName(item.name.value_or(type));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(OrloSpacing::kXs, OrloSpacing::kXs, OrloSpacing::kXs, OrloSpacing::kXs);
        column->setSpacing(2);
        const std::optional<QString> picture = item.thumbnailUrl ? item.thumbnailUrl : item.url;
        auto secondary = [](const QWidget* c) { return AppTheme::txtSecondary(c); };
        if (type == QLatin1String("document")) {
            column->addStretch(1);
            column->addWidget(new ElegantGlyphBox(AppIcons::forActionIconKey(QStringLiteral("document")), 20, QSize(20, 20), secondary), 0, Qt::AlignHCenter);
            if (item.name) {
                auto* name = new RowTileElidedLabel(*item.name, 9, 400, secondary);
                name->setObjectName(QStringLiteral("sagaReviewDocumentName"));
                column->addWidget(name);
            }
            column->addStretch(1);
            kind_ = QStringLiteral("document");
        } else if ((type == QLatin1String("image") || type == QLatin1String("gif")) && picture && !picture->isEmpty()) {
            column->setContentsMargins(0, 0, 0, 0);
            auto* view = new NetworkPicture(*picture, NetworkPictureFit::cover, NetworkPictureBackdrop::none, false);
            view->setCornerRadius(OrloRadius::kXs);
            column->addWidget(view);
            kind_ = QStringLiteral("picture");
        } else {
            const QString key = type == QLatin1String("video") ? QStringLiteral("reel") : QStringLiteral("file");
            column->addWidget(new ElegantGlyphBox(AppIcons::forActionIconKey(key), 24, QSize(24, 24), secondary), 0, Qt::AlignCenter);
            kind_ = type == QLatin1String("video") ? QStringLiteral("video") : QStringLiteral("file");
        }
        setObjectName(QStringLiteral("sagaReviewMedia_") + kind_);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rowTileAlpha(AppTheme::txtSecondary(this), 0.08));
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kXs, OrloRadius::kXs);
    }

private:
    QString kind_;
};

QWidget* rowTileMediaStrip(const QList<SagaReviewMediaItem>& media)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sagaReviewMediaStrip"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(kRowTileMediaSize);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrloSpacing::kSm);
    for (const SagaReviewMediaItem& item : media)
        row->addWidget(new RowTileMediaItem(item));
    row->addStretch(1);
    scroll->setWidget(strip);
    scroll->setWidgetResizable(true);
    return scroll;
}

QWidget* rowTileResultDetail(const SagaReviewMap& result)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("sagaReviewResultDetail"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kXs);
    column->addWidget(new ElegantSectionLabel(QStringLiteral("What happened")));
    const QString transcript = sagaReviewTextForm(result.value(QStringLiteral("transcript")));
    if (!transcript.isEmpty()) {
        auto* text = rowTileLabel(transcript, 14, 400, [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        text->setObjectName(QStringLiteral("sagaReviewTranscript"));
        text->setWordWrap(true);
        // At most four lines: the height is held to four lines of the text.
        text->setMaximumHeight(QFontMetrics(AppTheme::plainText(14, 400).font()).lineSpacing() * 4);
        column->addWidget(text);
    }
    if (result.contains(QStringLiteral("audioUrl")) && !result.value(QStringLiteral("audioUrl")).isNull()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(OrloSpacing::kXs);
        auto secondary = [](const QWidget* c) { return AppTheme::txtSecondary(c); };
        line->addWidget(new ElegantGlyphBox(AppIcons::forActionIconKey(QStringLiteral("audio")), 14, QSize(14, 14), secondary));
        auto* label = rowTileLabel(QStringLiteral("Recording available"), 14, 400, secondary);
        label->setObjectName(QStringLiteral("sagaReviewRecording"));
        line->addWidget(label);
        line->addStretch(1);
        column->addLayout(line);
    }
    return box;
}

TextActionButton* rowTileButton(const QString& text, ThemedLabel** labelOut = nullptr)
{
    auto* button = new TextActionButton;
    auto* label = rowTileLabel(text, 14, 500, [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    button->setChild(label);
    button->setAccessibleName(text);
    if (labelOut)
        *labelOut = label;
    return button;
}

} // namespace

// Empties a layout: its widgets are hidden at once and deleted later, nested layouts likewise.
void sagaReviewClearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            sagaReviewClearLayout(inner);
        }
        delete item;
    }
}

// ---- SagaReviewRowCheckbox

SagaReviewRowCheckbox::SagaReviewRowCheckbox(QWidget* parent)
    : PressableWidget(parent)
    , look_(new AnimatedValue(0, kMotionMs, QEasingCurve::OutCubic, this))
{
    setFixedSize(kBox, kBox);
    setAccessibleName(QStringLiteral("Select"));
    connect(look_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void SagaReviewRowCheckbox::setState(bool selected, std::function<void()> onTap)
{
    const bool changed = selected != selected_;
    selected_ = selected;
    onTap_ = std::move(onTap);
    if (changed)
        look_->animateTo(selected ? 1 : 0);
    if (!onTap_)
        clearPointerState();
    update();
}

void SagaReviewRowCheckbox::trigger()
{
    if (onTap_)
        onTap_();
}

void SagaReviewRowCheckbox::paintEvent(QPaintEvent* event)
{
    PressableWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    if (!onTap_) {
        painter.setPen(QPen(rowTileAlpha(AppTheme::txtTertiary(this), 0.3), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, OrloRadius::kXs, OrloRadius::kXs);
        return;
    }
    const qreal t = look_->value();
    const QColor on = AppTheme::color(this, OrloColor::teamTileDark);
    const QColor off = rowTileAlpha(AppTheme::txtSecondary(this), 0.5);
    auto mix = [t](const QColor& a, const QColor& b) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
    };
    painter.setPen(QPen(mix(off, on), 1.5));
    painter.setBrush(rowTileAlpha(on, t));
    painter.drawRoundedRect(box, OrloRadius::kXs, OrloRadius::kXs);
    if (t > 0.01) {
        painter.setOpacity(t);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(AppIcons::kCheck), 14, AppTheme::accentOn());
    }
}

// ---- SagaReviewRowTile

SagaReviewRowTile::SagaReviewRowTile(SagaReviewRow row, bool odd, std::shared_ptr<SagaReviewGridArtifact> artifact, QWidget* parent)
    : QWidget(parent)
    , row_(std::move(row))
    , odd_(odd)
    , artifact_(std::move(artifact))
{
    setObjectName(QStringLiteral("sagaReviewRow_") + row_.postId);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(kSideMargin, kLineMargin, kSideMargin, kLineMargin);
    line->setSpacing(OrloSpacing::kMd);
    checkbox_ = new SagaReviewRowCheckbox;
    line->addWidget(checkbox_, 0, Qt::AlignTop);
    textBox_ = new QWidget;
    textColumn_ = new QVBoxLayout(textBox_);
    textColumn_->setContentsMargins(0, 0, 0, 0);
    textColumn_->setSpacing(2);
    line->addWidget(textBox_, 1);
    auto* chipHolder = new QWidget;
    chipSlot_ = new QHBoxLayout(chipHolder);
    chipSlot_->setContentsMargins(0, 0, 0, 0);
    line->addWidget(chipHolder, 0, Qt::AlignTop);
    auto* chevron = new RowTileChevron([this] { setExpanded(!expanded_); });
    chevron->setObjectName(QStringLiteral("sagaReviewExpand"));
    chevron_ = chevron;
    line->addWidget(chevron_, 0, Qt::AlignTop);
    column->addLayout(line);

    for (const QString& name : row_.variables.keys) {
        names_.append(name);
        controllers_.insert(name, new TextEditingController(sagaReviewTextForm(row_.variables.value(name)), this));
    }
    refreshLine();
}

SagaReviewRowTile::~SagaReviewRowTile() = default;

std::optional<QString> SagaReviewRowTile::statusChipText(const QString& status)
{
    if (status == QLatin1String("EXECUTING"))
        return QStringLiteral("Sending");
    if (status == QLatin1String("COMPLETED"))
        return QStringLiteral("Done");
    if (status == QLatin1String("FAILED"))
        return QStringLiteral("Didn't go through");
    if (status == QLatin1String("EXPIRED"))
        return QStringLiteral("Held back");
    return std::nullopt;
}

QString SagaReviewRowTile::subtitle(const SagaReviewRow& row)
{
    if (!row.variables.isEmpty()) {
        QStringList parts;
        for (const QString& name : row.variables.keys.mid(0, 3))
            parts << name + QStringLiteral(": ") + sagaReviewTextForm(row.variables.value(name), QStringLiteral("null"));
        return parts.join(QStringLiteral(" · "));
    }
    return sagaReviewTextForm(row.content.value(QStringLiteral("text")));
}

QString SagaReviewRowTile::resultSummary(const SagaReviewMap& result)
{
    if (const auto outcome = jsonTextForm(result.value(QStringLiteral("callOutcome"))))
        return *outcome;
    if (result.contains(QStringLiteral("transcript")) && !result.value(QStringLiteral("transcript")).isNull())
        return QStringLiteral("Call completed");
    return QStringLiteral("Delivered");
}

TextEditingController* SagaReviewRowTile::variableController(const QString& name) const { return controllers_.value(name); }

void SagaReviewRowTile::setRow(SagaReviewRow row, bool odd)
{
    const SagaReviewRow previous = std::move(row_);
    row_ = std::move(row);
    odd_ = odd;
    syncControllers(previous);
    refreshLine();
    if (expanded_)
        refreshDetail();
    update();
}

void SagaReviewRowTile::syncControllers(const SagaReviewRow& previous)
{
    QStringList names;
    QHash<QString, TextEditingController*> kept;
    for (const QString& name : row_.variables.keys) {
        names.append(name);
        const QString fresh = sagaReviewTextForm(row_.variables.value(name));
        TextEditingController* controller = controllers_.take(name);
        if (!controller) {
            controller = new TextEditingController(fresh, this);
        } else {
            // A field the operator left alone follows the server; an edited one keeps the typed text.
            const QString loaded = sagaReviewTextForm(previous.variables.value(name));
            if (controller->text() == loaded && controller->text() != fresh)
                controller->setText(fresh);
        }
        kept.insert(name, controller);
    }
    for (TextEditingController* gone : std::as_const(controllers_))
        gone->deleteLater();
    controllers_ = kept;
    names_ = names;
}

void SagaReviewRowTile::refreshLine()
{
    const bool ready = row_.isReady();
    QPointer<SagaReviewRowTile> self(this);
    checkbox_->setState(artifact_ && artifact_->isSelected(row_.postId),
                        ready ? std::function<void()>([self] {
                            if (self && self->artifact_)
                                self->artifact_->toggleSelected(self->row_.postId);
                        })
                              : std::function<void()>());
    const QString recipient = row_.target.handle.value_or(row_.target.name);
    checkbox_->setAccessibleName(QStringLiteral("Select ") + recipient);

    sagaReviewClearLayout(textColumn_);
    auto* head = new QHBoxLayout;
    head->setSpacing(OrloSpacing::kSm);
    auto* who = new RowTileElidedLabel(recipient, 16, 500, [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    who->setObjectName(QStringLiteral("sagaReviewRecipient"));
    head->addWidget(who, 1);
    if (row_.target.phone) {
        auto* phone = rowTileLabel(*row_.target.phone, 14, 400, [](const QWidget* c) { return AppTheme::txtTertiary(c); });
        phone->setObjectName(QStringLiteral("sagaReviewPhone"));
        head->addWidget(phone);
    }
    textColumn_->addLayout(head);
    const QString sub = subtitle(row_);
    if (!sub.isEmpty()) {
        auto* label = rowTileLabel(sub, 14, 400, [](const QWidget* c) { return AppTheme::txtTertiary(c); });
        label->setObjectName(QStringLiteral("sagaReviewSubtitle"));
        label->setWordWrap(true);
        label->setMaximumHeight(QFontMetrics(AppTheme::plainText(14, 400).font()).lineSpacing() * 2);
        label->setMinimumWidth(1);
        textColumn_->addWidget(label);
    }
    for (const SagaReviewFlag& flag : row_.flags) {
        auto* label = rowTileLabel(flag.message, 14, 400, [](const QWidget* c) { return AppTheme::errorTextClr(c); });
        label->setObjectName(QStringLiteral("sagaReviewFlag"));
        label->setWordWrap(true);
        label->setMinimumWidth(1);
        textColumn_->addWidget(label);
    }
    if (row_.result) {
        auto* summary = new QHBoxLayout;
        summary->setSpacing(OrloSpacing::kXs);
        summary->addWidget(new ElegantGlyphBox(QChar(AppIcons::kCheck), 12, QSize(12, 12), [](const QWidget* c) { return AppTheme::txtPrimary(c); }));
        auto* text = new RowTileElidedLabel(resultSummary(*row_.result), 14, 500, [](const QWidget* c) { return AppTheme::txtPrimary(c); });
        text->setObjectName(QStringLiteral("sagaReviewResultSummary"));
        summary->addWidget(text, 1);
        textColumn_->addLayout(summary);
    }

    sagaReviewClearLayout(chipSlot_);
    if (const auto chip = statusChipText(row_.status)) {
        auto* widget = new ElegantToneChip(*chip, rowTileChipTone(row_.status));
        widget->setObjectName(QStringLiteral("sagaReviewStatusChip"));
        chipSlot_->addWidget(widget);
    }
}

void SagaReviewRowTile::setExpanded(bool expanded)
{
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    static_cast<RowTileChevron*>(chevron_)->setExpanded(expanded);
    if (expanded) {
        refreshDetail();
    } else if (detail_) {
        detail_->hide();
    }
}

void SagaReviewRowTile::refreshDetail()
{
    if (!detail_) {
        detail_ = new QWidget(this);
        detail_->setObjectName(QStringLiteral("sagaReviewDetail"));
        detail_->setAttribute(Qt::WA_StyledBackground, false);
        auto* column = new QVBoxLayout(detail_);
        column->setContentsMargins(kDetailLeft, OrloSpacing::kSm, kSideMargin, kSideMargin);
        column->setSpacing(OrloSpacing::kMd);
        contentLabel_ = rowTileLabel({}, 16, 400, [](const QWidget* c) { return AppTheme::txtPrimary(c); });
        contentLabel_->setObjectName(QStringLiteral("sagaReviewContent"));
        contentLabel_->setWordWrap(true);
        contentLabel_->setMinimumWidth(1);
        contentLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(contentLabel_);
        fieldsBox_ = new QWidget;
        auto* fields = new QVBoxLayout(fieldsBox_);
        fields->setContentsMargins(0, 0, 0, 0);
        fields->setSpacing(OrloSpacing::kSm);
        column->addWidget(fieldsBox_);
        buttonsRow_ = new QWidget;
        auto* buttons = new QHBoxLayout(buttonsRow_);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(OrloSpacing::kSm);
        buttons->addStretch(1);
        holdButton_ = rowTileButton(QStringLiteral("Hold this one"));
        holdButton_->setObjectName(QStringLiteral("sagaReviewHold"));
        saveButton_ = rowTileButton(QStringLiteral("Save changes"), &saveLabel_);
        saveButton_->setObjectName(QStringLiteral("sagaReviewSave"));
        buttons->addWidget(holdButton_);
        buttons->addWidget(saveButton_);
        column->addWidget(buttonsRow_);
        auto* extras = new QWidget;
        extrasSlot_ = new QVBoxLayout(extras);
        extrasSlot_->setContentsMargins(0, 0, 0, 0);
        extrasSlot_->setSpacing(OrloSpacing::kMd);
        column->addWidget(extras);
        static_cast<QVBoxLayout*>(layout())->addWidget(detail_);
    }
    const QString text = sagaReviewTextForm(row_.content.value(QStringLiteral("text")));
    contentLabel_->setText(text);
    contentLabel_->setVisible(!text.isEmpty());
    rebuildFields();
    refreshButtons();
    sagaReviewClearLayout(extrasSlot_);
    if (!row_.media.isEmpty())
        extrasSlot_->addWidget(rowTileMediaStrip(row_.media));
    if (row_.result)
        extrasSlot_->addWidget(rowTileResultDetail(*row_.result));
    extrasSlot_->parentWidget()->setVisible(!row_.media.isEmpty() || row_.result);
    detail_->show();
}

void SagaReviewRowTile::rebuildFields()
{
    const bool ready = row_.isReady();
    if (fieldNames_ == names_ && fieldsEnabled_ == ready)
        return;
    auto* fields = static_cast<QVBoxLayout*>(fieldsBox_->layout());
    if (fieldNames_ != names_) {
        sagaReviewClearLayout(fields);
        for (const QString& name : names_) {
            ElegantTextFieldParams params;
            params.controller = controllers_.value(name);
            params.label = name;
            params.enabled = ready;
            params.readOnly = !ready;
            auto* field = new ElegantTextField(params);
            field->setObjectName(QStringLiteral("sagaReviewField_") + name);
            fields->addWidget(field);
        }
    } else {
        for (auto* field : fieldsBox_->findChildren<ElegantTextField*>(QString(), Qt::FindDirectChildrenOnly)) {
            ElegantTextFieldParams params = field->params();
            params.enabled = ready;
            params.readOnly = !ready;
            field->setParams(params);
        }
    }
    fieldNames_ = names_;
    fieldsEnabled_ = ready;
    fieldsBox_->setVisible(!names_.isEmpty());
}

void SagaReviewRowTile::refreshButtons()
{
    if (!buttonsRow_)
        return;
    const bool show = row_.isReady() && !names_.isEmpty();
    buttonsRow_->setVisible(show);
    QPointer<SagaReviewRowTile> self(this);
    TextActionButtonParams hold;
    if (!saving_)
        hold.onPressed = [self] {
            if (self)
                self->holdThisOne();
        };
    holdButton_->setParams(hold);
    TextActionButtonParams save;
    if (!saving_)
        save.onPressed = [self] {
            if (self)
                self->saveVariables();
        };
    saveButton_->setParams(save);
    const QString saveText = saving_ ? QStringLiteral("Saving…") : QStringLiteral("Save changes");
    saveLabel_->setText(saveText);
    saveButton_->setAccessibleName(saveText);
}

QCoro::Task<> SagaReviewRowTile::saveVariables()
{
    if (!artifact_ || saving_)
        co_return;
    saving_ = true;
    refreshButtons();
    SagaReviewFields fields;
    for (const QString& name : std::as_const(names_))
        fields.append({ name, controllers_.value(name) ? controllers_.value(name)->text() : QString() });
    QPointer<SagaReviewRowTile> self(this);
    const std::shared_ptr<SagaReviewGridArtifact> artifact = artifact_;
    const bool saved = co_await artifact->editRowVariables(row_.postId, std::move(fields));
    if (!self)
        co_return;
    saving_ = false;
    refreshButtons();
    if (saved)
        showSuccess(this, QStringLiteral("Saved"));
    else
        showError(this, QStringLiteral("Couldn't save that — try again."));
}

QCoro::Task<> SagaReviewRowTile::holdThisOne()
{
    if (!artifact_)
        co_return;
    QPointer<SagaReviewRowTile> self(this);
    const std::shared_ptr<SagaReviewGridArtifact> artifact = artifact_;
    const bool held = co_await artifact->skipRow(row_.postId);
    if (!self)
        co_return;
    if (held)
        showInfo(this, QStringLiteral("Held this one back"));
    else
        showError(this, QStringLiteral("Couldn't do that — try again."));
}

void SagaReviewRowTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (odd_)
        painter.fillRect(rect(), rowTileAlpha(AppTheme::txtPrimary(this), 0.04));
    if (expanded_ && detail_ && detail_->isVisible()) {
        QColor wash = AppTheme::accent();
        wash.setAlphaF(0.03);
        painter.fillRect(detail_->geometry(), wash);
    }
}
