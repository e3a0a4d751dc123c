#include "widgets/proposals/form_proposal_card.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "widgets/proposals/proposal_redraw_focus.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kFormNumberWidth = 22;

QString formQuestionId(const QJsonObject& question)
{
    const QJsonValue id = question.value(QLatin1String("id"));
    return id.isString() ? id.toString() : QString();
}

QString formQuestionType(const QJsonObject& question)
{
    const QJsonValue type = question.value(QLatin1String("type"));
    return type.isString() ? type.toString() : QStringLiteral("text");
}

ThemedLabel* formLabel(const QString& text, bool secondary, const char* name)
{
    auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodySmall(); },
                                  [secondary](const QWidget* context) { return secondary ? AppTheme::txtSecondary(context) : AppTheme::txtTertiary(context); });
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A thin line between question rows.
class FormRowDivider : public QWidget {
public:
    FormRowDivider()
    {
        setFixedHeight(1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bdrNeutral(this));
    }
};

// The rounded, hairline-bordered box of the questions.
class FormQuestionsBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::bdrNeutral(this), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kMd, OrloRadius::kMd);
    }
};

// The pill as assistive technology sees it: a toggle button, checked while the question is required.
class FormRequiredPillAccessible : public QAccessibleWidget {
public:
    explicit FormRequiredPillAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = static_cast<const FormRequiredPill*>(widget())->isRequired();
        return state;
    }
};

QAccessibleInterface* formRequiredPillAccessibleFactory(const QString& key, QObject* object)
{
    if (key != QLatin1String("FormRequiredPill") || !object || !object->isWidgetType())
        return nullptr;
    return new FormRequiredPillAccessible(static_cast<QWidget*>(object));
}

} // namespace

// ---- FormRequiredPill --------------------------------------------------------------------------------

FormRequiredPill::FormRequiredPill(bool required, std::function<void()> onToggle, QWidget* parent)
    : PressableWidget(parent)
    , required_(required)
    , onToggle_(std::move(onToggle))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(OrloSpacing::kSm, 2, OrloSpacing::kSm, 2);
    label_ = new ThemedLabel(required ? QStringLiteral("Required") : QStringLiteral("Optional"),
                             [](const QWidget*) { return AppTheme::labelSmall().withWeight(600); },
                             [required](const QWidget* context) { return required ? AppTheme::txtPrimary(context) : AppTheme::txtTertiary(context); });
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label_);
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(formRequiredPillAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setAccessibleName(QStringLiteral("Required"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString FormRequiredPill::text() const
{
    return label_->text();
}

void FormRequiredPill::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor border = AppTheme::bdrNeutral(this);
        painter.setPen(QPen(border, 1));
        QColor fill = AppTheme::txtPrimary(this);
        fill.setAlphaF(required_ ? 0.12 : 0.0);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        paintPressWash(painter, int(box.height() / 2));
    }
    PressableWidget::paintEvent(event);
}

void FormRequiredPill::trigger()
{
    if (onToggle_)
        onToggle_();
}

// ---- FormProposalCard --------------------------------------------------------------------------------

FormProposalCard::FormProposalCard(FormProposalPayloadV1 payload, const ProposalCardKeyPtr& key, QWidget* parent)
    : QWidget(parent)
    , payload_(std::move(payload))
    , title_(new TextEditingController(payload_.title(), this))
    , kind_(payload_.kind())
    , access_(payload_.access())
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("formProposalCard"));
    layout_->setContentsMargins(0, 0, 0, 0);
    const QPointer<FormProposalCard> self(this);
    for (const QJsonObject& question : payload_.fields()) {
        const QString id = formQuestionId(question);
        if (id.isEmpty() || labels_.contains(id))
            continue; // a question without its own id cannot be edited; it goes back as proposed
        const QJsonValue label = question.value(QLatin1String("label"));
        labels_.insert(id, new TextEditingController(label.isString() ? label.toString() : QString(), this));
        required_.insert(id, question.value(QLatin1String("required")) == QJsonValue(true));
        if (isChoiceType(formQuestionType(question))) {
            QStringList texts;
            for (const QJsonValue& option : question.value(QLatin1String("options")).toArray())
                if (option.isString())
                    texts.append(option.toString());
            auto* editor = new TextEditingController(texts.join(QLatin1Char('\n')), this);
            options_.insert(id, editor);
            optionsSeen_.insert(id, editor->text());
            connect(editor, &TextEditingController::changed, this, [self, id, editor] {
                // The option count and summary follow the typing; a move of the cursor changes nothing.
                if (!self || self->optionsSeen_.value(id) == editor->text())
                    return;
                self->optionsSeen_.insert(id, editor->text());
                self->rebuild();
            });
        }
    }
    if (key)
        key->attach(this);
    rebuild();
}

FormProposalCard::~FormProposalCard() = default;

QWidget* FormProposalCard::forPayload(const FormProposalPayloadV1& payload, const ProposalCardKeyPtr& key)
{
    if (key)
        if (auto* live = key->live<FormProposalCard>())
            return live;
    return new FormProposalCard(payload, key);
}

QString FormProposalCard::heading() const
{
    return payload_.isEdit() ? QStringLiteral("Here's the change I'd make to your form") : QStringLiteral("Here's the form I'd make");
}

QString FormProposalCard::heroTitle() const
{
    const QString title = payload_.title();
    return title.isEmpty() ? QStringLiteral("Form") : title;
}

QStringList FormProposalCard::split(const QString& text)
{
    QStringList kept;
    for (const QString& piece : text.split(QLatin1Char('\n'))) {
        const QString option = piece.trimmed();
        if (!option.isEmpty() && !kept.contains(option))
            kept.append(option);
    }
    return kept;
}

QString FormProposalCard::typeWord(const QString& type)
{
    static const QHash<QString, QString> words {
        { "text", "Short answer" }, { "textarea", "Long answer" }, { "number", "Number" }, { "email", "Email" },
        { "phone", "Phone" },        { "date", "Date" },           { "time", "Time" },     { "single_choice", "Pick one" },
        { "multi_choice", "Pick any" }, { "dropdown", "List" },    { "location", "Location" }, { "photo", "Photo" },
        { "file", "File" },
    };
    return words.value(type, type);
}

bool FormProposalCard::isChoiceType(const QString& type)
{
    return type == QLatin1String("single_choice") || type == QLatin1String("multi_choice") || type == QLatin1String("dropdown");
}

QString FormProposalCard::labelOf(const QString& id) const
{
    const TextEditingController* editor = labels_.value(id);
    return editor ? editor->text() : id;
}

QString FormProposalCard::opWords(const QJsonObject& op) const
{
    const QString word = op.value(QLatin1String("op")).toString();
    const auto quoted = [](const QString& text) { return QStringLiteral("\u201C") + text + QStringLiteral("\u201D"); };
    const QString id = op.value(QLatin1String("id")).toString();
    if (word == QLatin1String("add")) {
        const QJsonValue label = op.value(QLatin1String("field")).toObject().value(QLatin1String("label"));
        const QString shown = label.isString() ? label.toString() : QString();
        return QStringLiteral("Add ") + quoted(shown.isEmpty() ? QStringLiteral("a question") : shown);
    }
    if (word == QLatin1String("replace"))
        return QStringLiteral("Change ") + quoted(labelOf(id));
    if (word == QLatin1String("remove"))
        return QStringLiteral("Remove ") + quoted(labelOf(id));
    return QStringLiteral("Put the questions in a new order");
}

QString FormProposalCard::accessHint() const
{
    const bool team = access_ == FormProposalPayloadV1::kAccessTeam;
    QString hint = team ? QStringLiteral("They sign in to Orlo first, so each answer carries their name.")
                        : QStringLiteral("No sign-in. Best for customers and contractors.");
    const QString subtree = payload_.subtreeLabel().value_or(QString());
    if (team && !subtree.isEmpty())
        hint += QStringLiteral(" Only ") + subtree + QLatin1Char('.');
    return hint;
}

std::optional<QJsonObject> FormProposalCard::composeEdited() const
{
    QHash<QString, QString> labels;
    for (auto it = labels_.cbegin(); it != labels_.cend(); ++it)
        labels.insert(it.key(), it.value()->text());
    QHash<QString, QStringList> options;
    for (auto it = options_.cbegin(); it != options_.cend(); ++it)
        options.insert(it.key(), split(it.value()->text()));
    return payload_.withEdits(access_, kind_, labels, options, required_, title_->text());
}

void FormProposalCard::toggleOptions(const QString& id)
{
    if (open_ == id)
        open_.reset();
    else
        open_ = id;
    rebuild();
}

void FormProposalCard::toggleRequired(const QString& id)
{
    if (!required_.contains(id))
        return;
    required_[id] = !required_.value(id);
    rebuild();
}

void FormProposalCard::chooseKind(const QString& kind)
{
    kind_ = kind;
    rebuild();
}

void FormProposalCard::chooseAccess(const QString& access)
{
    access_ = access;
    rebuild();
}

QWidget* FormProposalCard::questionsBlock()
{
    const QPointer<FormProposalCard> self(this);
    auto* box = new FormQuestionsBox;
    box->setObjectName(QStringLiteral("formQuestions"));
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    int position = 0;
    for (const QJsonObject& question : payload_.fields()) {
        if (position > 0)
            rows->addWidget(new FormRowDivider);
        ++position;
        const QString id = formQuestionId(question);
        const QString type = formQuestionType(question);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
        line->setSpacing(OrloSpacing::kSm);
        ThemedLabel* number = formLabel(QString::number(position), false, "formQuestionNumber");
        number->setFixedWidth(kFormNumberWidth);
        number->setAlignment(Qt::AlignRight | Qt::AlignTop);
        line->addWidget(number, 0, Qt::AlignTop);

        auto* column = new QVBoxLayout;
        column->setSpacing(OrloSpacing::kXs);
        TextEditingController* label = labels_.value(id);
        if (label) {
            ProposalTextFieldParams field;
            field.controller = label;
            field.hint = QStringLiteral("The question");
            field.maxLength = 200;
            field.sentenceCapitalisation = true;
            QWidget* input = proposal_controls::textField(field);
            input->setObjectName(QStringLiteral("formLabelField_") + id);
            column->addWidget(input);
        } else {
            const QJsonValue text = question.value(QLatin1String("label"));
            column->addWidget(proposal_controls::readOnlyValue(text.isString() ? text.toString() : QString()));
        }
        auto* meta = new QHBoxLayout;
        meta->setSpacing(OrloSpacing::kXs);
        meta->addWidget(formLabel(typeWord(type), true, "formQuestionType"));
        TextEditingController* optionsEditor = options_.value(id);
        const bool open = optionsEditor && open_ == id;
        if (optionsEditor) {
            meta->addWidget(formLabel(QStringLiteral("\u00B7"), true, "formQuestionDot"));
            const qsizetype count = split(optionsEditor->text()).size();
            const QString linkText = open ? QStringLiteral("Done")
                                          : QString::number(count) + QStringLiteral(" option") + (count == 1 ? QString() : QStringLiteral("s"));
            TextActionButtonParams link;
            link.onPressed = [self, id] {
                if (self)
                    self->toggleOptions(id);
            };
            link.padding = QMargins(2, 0, 2, 0);
            auto* button = new TextActionButton(link);
            button->setObjectName(QStringLiteral("formOptionsLink_") + id);
            button->setAccessibleName(linkText);
            ThemedLabel* linkLabel = formLabel(linkText, true, "formOptionsLinkText");
            QFont underlined = linkLabel->font();
            underlined.setUnderline(true);
            linkLabel->setFont(underlined);
            linkLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
            button->setChild(linkLabel);
            meta->addWidget(button);
        }
        meta->addStretch(1);
        column->addLayout(meta);
        if (optionsEditor && !open) {
            const QStringList shown = split(optionsEditor->text());
            if (!shown.isEmpty()) {
                ThemedLabel* summary = formLabel(shown.join(QStringLiteral(" \u00B7 ")), true, "formOptionsSummary");
                summary->setWordWrap(false);
                summary->setMinimumWidth(1);
                summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                const QString full = summary->text();
                summary->setToolTip(full);
                column->addWidget(summary);
            }
        }
        if (open) {
            ProposalTextFieldParams field;
            field.controller = optionsEditor;
            field.hint = QStringLiteral("One option per line");
            field.minLines = 2;
            field.maxLines = 8;
            QWidget* input = proposal_controls::textField(field);
            input->setObjectName(QStringLiteral("formOptionsField_") + id);
            column->addWidget(input);
        }
        line->addLayout(column, 1);
        if (required_.contains(id)) {
            auto* pill = new FormRequiredPill(required_.value(id), [self, id] {
                if (self)
                    self->toggleRequired(id);
            });
            pill->setObjectName(QStringLiteral("formRequiredPill_") + id);
            line->addWidget(pill, 0, Qt::AlignTop);
        }
        rows->addWidget(row);
    }
    return box;
}

void FormProposalCard::rebuild()
{
    const proposal_redraw_focus::Place focusPlace = proposal_redraw_focus::placeOfFocus(frame_);
    if (frame_) {
        frame_->hide();
        frame_->deleteLater();
    }
    const QPointer<FormProposalCard> self(this);

    InteractiveProposalCardParams params;
    params.heading = heading();
    params.heroTitle = heroTitle();

    const QList<QJsonObject> ops = payload_.ops();
    if (payload_.isEdit() && !ops.isEmpty()) {
        QStringList lines;
        for (const QJsonObject& op : ops)
            lines.append(opWords(op));
        params.fields.append({ QStringLiteral("ops"), QStringLiteral("What changes"), std::nullopt, [lines](QWidget*) {
                                  auto* list = new QWidget;
                                  auto* column = new QVBoxLayout(list);
                                  column->setContentsMargins(0, 0, 0, 0);
                                  column->setSpacing(OrloSpacing::kXs);
                                  for (const QString& text : lines)
                                      column->addWidget(proposal_controls::readOnlyValue(text));
                                  return list;
                              } });
    }
    params.fields.append({ QStringLiteral("spec.title"), QStringLiteral("Title"), payload_.intro(), [this](QWidget*) {
                              ProposalTextFieldParams field;
                              field.controller = title_;
                              field.hint = QStringLiteral("Form title");
                              field.maxLength = 120;
                              field.sentenceCapitalisation = true;
                              QWidget* input = proposal_controls::textField(field);
                              input->setObjectName(QStringLiteral("formTitleField"));
                              return input;
                          } });
    params.fields.append({ QStringLiteral("spec.fields"), QStringLiteral("Questions \u00B7 ") + QString::number(payload_.fields().size()),
                           QStringLiteral("To add, remove or reorder a question, ask in the chat."), [this](QWidget*) { return questionsBlock(); } });
    const QList<FormKindOption> kinds = payload_.kindOptions();
    if (!payload_.isEdit() && !kinds.isEmpty()) {
        const QString current = kind_;
        params.fields.append({ QStringLiteral("kind"), QStringLiteral("Files under"), QStringLiteral("Your decisions for this area see every answer as it comes in."),
                               [self, kinds, current](QWidget*) -> QWidget* {
                                   ElegantChoiceChipsParams<QString> chips;
                                   for (const FormKindOption& option : kinds)
                                       chips.options.append({ .value = option.kind, .label = option.label });
                                   chips.value = current;
                                   chips.onChanged = [self](const QString& kind) {
                                       if (self)
                                           self->chooseKind(kind);
                                   };
                                   auto* picker = new ElegantChoiceChips<QString>(chips);
                                   picker->setObjectName(QStringLiteral("formKind"));
                                   return picker;
                               } });
    }
    params.fields.append({ QStringLiteral("access"), QStringLiteral("Who can fill it in"), accessHint(), [self, access = access_](QWidget*) -> QWidget* {
                              ElegantSegmentedControlParams segments;
                              segments.options = { { FormProposalPayloadV1::kAccessAnyone, QStringLiteral("Anyone with the link") },
                                                   { FormProposalPayloadV1::kAccessTeam, QStringLiteral("Your team") } };
                              segments.value = access;
                              segments.onChanged = [self](const QVariant& value) {
                                  if (self)
                                      self->chooseAccess(value.toString());
                              };
                              auto* control = new ElegantSegmentedControl(segments);
                              control->setObjectName(QStringLiteral("formAccess"));
                              return control;
                          } });
    const QString destination = payload_.destinationLabel();
    params.fields.append({ QStringLiteral("destination"), QStringLiteral("Answers go to"),
                           payload_.isEdit() ? std::nullopt : std::optional<QString>(QStringLiteral("You get the link as soon as you approve.")),
                           [destination](QWidget*) { return proposal_controls::readOnlyValue(destination); } });

    frame_ = new InteractiveProposalCard(std::move(params), this);
    layout_->addWidget(frame_);
    proposal_redraw_focus::restore(frame_, focusPlace);
}
