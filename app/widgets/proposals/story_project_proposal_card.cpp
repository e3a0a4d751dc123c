#include "widgets/proposals/story_project_proposal_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "theme/ui/elegant/pickers/date_time_picker.h"
#include "theme/ui/elegant/pickers/picker_month_calendar.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "utils/json_writer.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "widgets/proposals/proposal_redraw_focus.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The boxes of the Type and Target date fields.
constexpr int kStoryBoxHeight = 40;
constexpr int kStoryBoxGlyph = 16;
constexpr char16_t kStoryCalendarGlyph = 0xE063; // calendar
constexpr char16_t kStoryAddGlyph = 0xE13D;      // plus
constexpr char16_t kStoryRemoveGlyph = 0xE1B2;   // x

// The rounded, bordered box both tappable fields draw, with the press wash inside.
void storyPaintBox(QPainter& painter, const QWidget* widget)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The look of the card's text fields: the card fill and a neutral border at a quarter of its strength.
    QColor border = AppTheme::bdrNeutral(widget);
    border.setAlphaF(border.alphaF() * 0.25);
    painter.setPen(QPen(border, 1));
    painter.setBrush(AppTheme::bgCard(widget));
    painter.drawRoundedRect(box, OrloRadius::kMd, OrloRadius::kMd);
}

// A glyph of the icon font in the secondary text colour, square.
class StoryGlyph : public QWidget {
public:
    StoryGlyph(char16_t glyph, int size, QWidget* parent = nullptr) : QWidget(parent), glyph_(glyph), size_(size)
    {
        setFixedSize(size, size);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(glyph_), size_, AppTheme::txtSecondary(this));
    }

private:
    char16_t glyph_;
    int size_;
};

// "Add chapter": a quiet text button with a plus.
QWidget* storyAddChapterButton(std::function<void()> onPressed)
{
    TextActionButtonParams params;
    params.onPressed = std::move(onPressed);
    params.padding = QMargins(OrloSpacing::kSm, OrloSpacing::kXs, OrloSpacing::kSm, OrloSpacing::kXs);
    auto* button = new TextActionButton(params);
    button->setObjectName(QStringLiteral("storyAddChapter"));
    button->setAccessibleName(QStringLiteral("Add chapter"));
    auto* child = new QWidget;
    auto* row = new QHBoxLayout(child);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrloSpacing::kXs);
    row->addWidget(new StoryGlyph(kStoryAddGlyph, 14));
    auto* label = new ThemedLabel(QStringLiteral("Add chapter"), [](const QWidget*) { return AppTheme::labelMedium(); },
                                  [](const QWidget* context) { return AppTheme::txtSecondary(context); });
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    button->setChild(child);
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(button);
    line->addStretch(1);
    return holder;
}

// The chapter texts trimmed, blank ones left out.
QStringList storyChapterTexts(const QList<TextEditingController*>& controllers)
{
    QStringList texts;
    for (const TextEditingController* controller : controllers) {
        const QString text = controller->text().trimmed();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

} // namespace

// ---- StoryWorkKindField ------------------------------------------------------------------------------

StoryWorkKindField::StoryWorkKindField(StoryWorkKind kind, std::function<void(StoryWorkKind)> onChosen, QWidget* parent)
    : PressableWidget(parent)
    , kind_(kind)
    , onChosen_(std::move(onChosen))
{
    setObjectName(QStringLiteral("storyKindField"));
    setAccessibleName(QStringLiteral("Type: ") + label(kind_));
    setFixedHeight(kStoryBoxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

StoryWorkKindField::~StoryWorkKindField()
{
    list_.dismiss();
}

QChar StoryWorkKindField::glyphOf(StoryWorkKind kind)
{
    switch (kind) {
    case StoryWorkKind::comic:
        return QChar(0xE0F6); // image
    case StoryWorkKind::book:
        return QChar(0xE05F); // book-open
    case StoryWorkKind::story:
        return QChar(0xE0CC); // file-text
    case StoryWorkKind::course:
        return QChar(0xE234); // graduation-cap
    }
    return QChar(AppIcons::kFallbackGlyph);
}

QSize StoryWorkKindField::sizeHint() const
{
    return { 240, kStoryBoxHeight };
}

void StoryWorkKindField::trigger()
{
    QList<ElegantPopupItem<StoryWorkKind>> items;
    for (const StoryWorkKind kind : storyWorkKinds()) {
        ElegantPopupItem<StoryWorkKind> item;
        item.value = kind;
        item.label = label(kind);
        item.icon = glyphOf(kind);
        item.selected = kind == kind_;
        items.append(item);
    }
    const QPointer<StoryWorkKindField> self(this);
    ElegantPopupOptions options;
    options.align = PopupAlign::start;
    list_ = showElegantPopup<StoryWorkKind>(this, this, items, [self](const StoryWorkKind& kind) {
        if (self && self->onChosen_)
            self->onChosen_(kind);
    }, options);
}

void StoryWorkKindField::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        storyPaintBox(painter, this);
        paintPressWash(painter, OrloRadius::kMd);
        const int pad = OrloSpacing::kMd;
        const QRectF icon(pad, (height() - kStoryBoxGlyph) / 2.0, kStoryBoxGlyph, kStoryBoxGlyph);
        AppIcons::paintGlyph(painter, icon, glyphOf(kind_), kStoryBoxGlyph, AppTheme::txtSecondary(this));
        const QRectF chevron(width() - pad - kStoryBoxGlyph, icon.top(), kStoryBoxGlyph, kStoryBoxGlyph);
        AppIcons::paintGlyph(painter, chevron, QChar(AppIcons::kChevronDown), kStoryBoxGlyph, AppTheme::txtTertiary(this));
        const TextStyle style = AppTheme::bodyMedium();
        painter.setFont(style.font());
        painter.setPen(AppTheme::txtPrimary(this));
        const QRectF text(icon.right() + OrloSpacing::kSm, 0, chevron.left() - icon.right() - 2 * OrloSpacing::kSm, height());
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, label(kind_));
    }
    PressableWidget::paintEvent(event);
}

// ---- StoryDateField ----------------------------------------------------------------------------------

StoryDateField::StoryDateField(QString shown, std::function<void()> onPressed, QWidget* parent)
    : PressableWidget(parent)
    , shown_(std::move(shown))
    , onPressed_(std::move(onPressed))
{
    setObjectName(QStringLiteral("storyDateField"));
    setAccessibleName(QStringLiteral("Target date: ") + shownText());
    setFixedHeight(kStoryBoxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString StoryDateField::shownText() const
{
    return shown_.trimmed().isEmpty() ? QStringLiteral("Not set") : shown_;
}

QSize StoryDateField::sizeHint() const
{
    return { 240, kStoryBoxHeight };
}

void StoryDateField::trigger()
{
    if (onPressed_)
        onPressed_();
}

void StoryDateField::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        storyPaintBox(painter, this);
        paintPressWash(painter, OrloRadius::kMd);
        const int pad = OrloSpacing::kMd;
        const QRectF icon(pad, (height() - kStoryBoxGlyph) / 2.0, kStoryBoxGlyph, kStoryBoxGlyph);
        AppIcons::paintGlyph(painter, icon, QChar(kStoryCalendarGlyph), kStoryBoxGlyph, AppTheme::txtSecondary(this));
        painter.setFont(AppTheme::bodyMedium().font());
        const bool blank = shown_.trimmed().isEmpty();
        painter.setPen(blank ? AppTheme::txtTertiary(this) : AppTheme::txtPrimary(this));
        painter.drawText(QRectF(icon.right() + OrloSpacing::kSm, 0, width() - icon.right() - OrloSpacing::kSm - pad, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, shownText());
    }
    PressableWidget::paintEvent(event);
}

// ---- StoryProjectProposalCard ------------------------------------------------------------------------

StoryProjectProposalCard::StoryProjectProposalCard(StoryProjectProposalPayloadV1 payload, QString heading, const ProposalCardKeyPtr& key,
                                                   QWidget* parent)
    : QWidget(parent)
    , payload_(std::move(payload))
    , heading_(std::move(heading))
    , workKind_(payload_.workKind)
    , targetDate_(payload_.targetDate)
    , title_(new TextEditingController(payload_.title, this))
    , premise_(new TextEditingController(payload_.premise, this))
    , characters_(new TextEditingController(payload_.characters, this))
    , setting_(new TextEditingController(payload_.setting, this))
    , visualStyle_(new TextEditingController(payload_.visualStyle, this))
    , cadence_(new TextEditingController(payload_.cadence.value_or(QString()), this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("storyProjectProposalCard"));
    layout_->setContentsMargins(0, 0, 0, 0);
    for (const QString& chapter : payload_.chapterPlan)
        chapters_.append(new TextEditingController(chapter, this));
    if (key)
        key->attach(this);
    rebuild();
}

StoryProjectProposalCard::~StoryProjectProposalCard() = default;

QString StoryProjectProposalCard::heroTitle() const
{
    const QString title = title_->text().trimmed();
    return title.isEmpty() ? blankTitle(workKind_) : title;
}

StoryProjectProposalPayloadV1 StoryProjectProposalCard::composeEditedSpec() const
{
    StoryProjectProposalPayloadV1 blueprint;
    blueprint.proposalId = payload_.proposalId;
    blueprint.workKind = workKind_;
    blueprint.title = title_->text().trimmed();
    blueprint.premise = premise_->text().trimmed();
    blueprint.characters = characters_->text().trimmed();
    blueprint.setting = setting_->text().trimmed();
    blueprint.visualStyle = visualStyle_->text().trimmed();
    blueprint.chapterPlan = storyChapterTexts(chapters_);
    const QString cadence = cadence_->text().trimmed();
    if (!cadence.isEmpty())
        blueprint.cadence = cadence;
    if (targetDate_ && !targetDate_->trimmed().isEmpty())
        blueprint.targetDate = *targetDate_;
    return blueprint;
}

QJsonObject StoryProjectProposalCard::editedJson() const
{
    return QJsonDocument::fromJson(composeEditedSpec().toJson().toJson()).object();
}

void StoryProjectProposalCard::toggleEditing()
{
    editing_ = !editing_;
    rebuild();
}

void StoryProjectProposalCard::setWorkKind(StoryWorkKind kind)
{
    workKind_ = kind;
    rebuild();
}

void StoryProjectProposalCard::addChapter()
{
    chapters_.append(new TextEditingController(QString(), this));
    rebuild();
}

void StoryProjectProposalCard::removeChapter(int index)
{
    if (index < 0 || index >= chapters_.size())
        return;
    TextEditingController* removed = chapters_.takeAt(index);
    // The field that shows it goes with the old frame, after this event.
    removed->deleteLater();
    rebuild();
}

void StoryProjectProposalCard::setTargetDate(const QDate& date)
{
    targetDate_ = story_target_date::store(date);
    rebuild();
}

QCoro::Task<void> StoryProjectProposalCard::pickTargetDate()
{
    const QPointer<StoryProjectProposalCard> self(this);
    const QDate today = elegantPickerToday();
    const story_target_date::PickerRange range = story_target_date::pickerRange(targetDate_, today);
    ElegantDatePickerOptions options;
    options.firstDate = range.first;
    options.lastDate = range.last;
    const std::optional<QDateTime> picked = co_await showElegantDatePicker(this, QDateTime(range.initial, QTime(0, 0)),
                                                                           QStringLiteral("Target date"), options);
    if (!self || !picked)
        co_return;
    self->setTargetDate(picked->date());
}

void StoryProjectProposalCard::rebuild()
{
    // A change is made inside the old frame's controls: it goes once the event that made it is over.
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    const QPointer<StoryProjectProposalCard> self(this);
    using Builder = std::function<QWidget*(QWidget*)>;
    const auto textField = [](TextEditingController* controller, const char* placeholder, int maxLines, const char* name) -> Builder {
        return [controller, placeholder, maxLines, name](QWidget*) -> QWidget* {
            ProposalTextFieldParams params;
            params.controller = controller;
            params.hint = QString::fromUtf8(placeholder);
            params.maxLines = maxLines;
            QWidget* field = proposal_controls::textField(params);
            field->setObjectName(QLatin1String(name));
            return field;
        };
    };
    const auto readOnly = [](const QString& text) -> Builder { return [text](QWidget*) { return proposal_controls::readOnlyValue(text); }; };
    const auto supporting = [](const QString& text) -> Builder {
        return [text](QWidget*) { return proposal_controls::supportingValue(text, true); };
    };
    const auto editingHint = [this](const char* hint) { return editing_ ? std::optional<QString>(QString::fromUtf8(hint)) : std::nullopt; };

    InteractiveProposalCardParams params;
    params.heading = heading_;
    params.heroTitle = heroTitle();
    params.headingTrailing = new ProposalEditModeToggle(editing_, [self] {
        if (self)
            self->toggleEditing();
    });
    params.headingTrailing->setObjectName(QStringLiteral("storyEditToggle"));

    params.fields.append({ QStringLiteral("workKind"), QStringLiteral("Type"), std::nullopt,
                           editing_ ? Builder([this, self](QWidget*) -> QWidget* {
                               return new StoryWorkKindField(workKind_, [self](StoryWorkKind kind) {
                                   if (self)
                                       self->setWorkKind(kind);
                               });
                           })
                                    : readOnly(label(workKind_)) });
    if (editing_)
        params.fields.append({ QStringLiteral("title"), QStringLiteral("Title"), std::nullopt,
                               textField(title_, "What should I call it?", 1, "storyTitleField") });
    params.fields.append({ QStringLiteral("premise"), QStringLiteral("Premise"), std::nullopt,
                           editing_ ? textField(premise_, "What is this about?", 3, "storyPremiseField") : supporting(premise_->text()) });
    params.fields.append({ QStringLiteral("characters"), QStringLiteral("Characters"), std::nullopt,
                           editing_ ? textField(characters_, "Who is in it?", 3, "storyCharactersField") : supporting(characters_->text()) });
    params.fields.append({ QStringLiteral("setting"), QStringLiteral("Setting"), std::nullopt,
                           editing_ ? textField(setting_, "Where and when does it happen?", 2, "storySettingField") : supporting(setting_->text()) });
    params.fields.append({ QStringLiteral("visualStyle"), QStringLiteral("Visual style"), std::nullopt,
                           editing_ ? textField(visualStyle_, "How should it look?", 2, "storyVisualStyleField")
                                    : supporting(visualStyle_->text()) });

    Builder chapters;
    if (editing_) {
        chapters = [this, self](QWidget*) -> QWidget* {
            auto* list = new QWidget;
            list->setObjectName(QStringLiteral("storyChapterEditor"));
            auto* rows = new QVBoxLayout(list);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(OrloSpacing::kSm);
            for (int i = 0; i < chapters_.size(); ++i) {
                auto* row = new QHBoxLayout;
                row->setSpacing(OrloSpacing::kSm);
                ProposalTextFieldParams field;
                field.controller = chapters_.at(i);
                field.hint = QStringLiteral("Chapter %1 title").arg(i + 1);
                field.maxLines = 1;
                QWidget* input = proposal_controls::textField(field);
                input->setObjectName(QStringLiteral("storyChapterField_%1").arg(i));
                row->addWidget(input, 1);
                ElegantIconButtonParams remove;
                remove.icon = kStoryRemoveGlyph;
                remove.tooltip = QStringLiteral("Remove chapter %1").arg(i + 1);
                remove.size = 16;
                remove.filled = false;
                remove.compact = true;
                remove.onPressed = [self, i] {
                    if (self)
                        self->removeChapter(i);
                };
                auto* button = new ElegantIconButton(remove);
                button->setObjectName(QStringLiteral("storyRemoveChapter_%1").arg(i));
                row->addWidget(button);
                rows->addLayout(row);
            }
            rows->addWidget(storyAddChapterButton([self] {
                if (self)
                    self->addChapter();
            }));
            return list;
        };
    } else {
        chapters = [texts = storyChapterTexts(chapters_)](QWidget*) -> QWidget* {
            if (texts.isEmpty())
                return proposal_controls::readOnlyValue(QString());
            auto* list = new QWidget;
            list->setObjectName(QStringLiteral("storyChapterList"));
            auto* rows = new QVBoxLayout(list);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(OrloSpacing::kXs);
            for (const QString& text : texts)
                rows->addWidget(new ElegantBulletRow(text));
            return list;
        };
    }
    params.fields.append({ QStringLiteral("chapterPlan"), QStringLiteral("Chapters"), editingHint("The planned reading order."), chapters });

    if (editing_ || !cadence_->text().trimmed().isEmpty())
        params.fields.append({ QStringLiteral("cadence"), QStringLiteral("Cadence"),
                               editingHint("Optional \u2014 how often you'll add to it."),
                               editing_ ? textField(cadence_, "e.g. \"One page every week\"", 1, "storyCadenceField")
                                        : readOnly(cadence_->text()) });
    const QString shownDate = story_target_date::format(targetDate_);
    if (editing_ || (targetDate_ && !targetDate_->trimmed().isEmpty()))
        params.fields.append({ QStringLiteral("targetDate"), QStringLiteral("Target date"), editingHint("Optional."),
                               editing_ ? Builder([self, shownDate](QWidget*) -> QWidget* {
                                   return new StoryDateField(shownDate, [self] {
                                       if (self)
                                           ErrorHooks::guardDetached(self->pickTargetDate());
                                   });
                               })
                                        : readOnly(shownDate) });

    frame_ = new InteractiveProposalCard(std::move(params), this);
    layout_->addWidget(frame_);
    proposal_redraw_focus::restore(frame_, focusPlace);
}
