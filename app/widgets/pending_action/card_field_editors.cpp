#include "widgets/pending_action/card_field_editors.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_switch.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/question_card/date_time_question.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/pending_action/card_cadence_field.h"
#include "widgets/pending_action/card_list_field.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <limits>
#include <utility>

namespace card_field_checks {

std::optional<QString> moneyValue(const QString& typed)
{
    static const QRegularExpression amount(QStringLiteral("^\\d+(\\.\\d+)?$"));
    const QString text = typed.trimmed();
    if (!amount.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || number > 1e12)
        return std::nullopt;
    return text;
}

bool isEmail(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?!\\.)(?!.*\\.\\.)([A-Za-z0-9_'+\\-\\.]*)[A-Za-z0-9_+-]@([A-Za-z0-9][A-Za-z0-9\\-]*\\.)+[A-Za-z]{2,}$"));
    return pattern.match(text).hasMatch();
}

bool isPhone(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{10,15}$"));
    return pattern.match(text).hasMatch();
}

bool isListEmail(const QString& text)
{
    // No white space, angle brackets, commas, semicolons, quotes, backslashes or control characters.
    static const QString bad = QStringLiteral("[^\\s@<>,;\"'\\\\\\x{00}-\\x{1f}\\x{7f}]");
    static const QRegularExpression pattern(QStringLiteral("^%1{1,64}@%1+\\.%1+$").arg(bad));
    return pattern.match(text).hasMatch();
}

std::optional<QString> textValue(const CardFieldV1& field, const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return field.required ? std::nullopt : std::optional<QString>(QString());
    if (field.format == QStringLiteral("email") && !isEmail(text))
        return std::nullopt;
    if (field.format == QStringLiteral("phone") && !isPhone(text))
        return std::nullopt;
    return text;
}

QString noteFor(const CardFieldV1& field)
{
    if (field.kind == CardFieldKind::money)
        return QStringLiteral("Enter an amount, like 1500 or 1500.50.");
    if (field.format == QStringLiteral("email"))
        return QStringLiteral("Enter an email address, like name@example.com.");
    if (field.format == QStringLiteral("phone"))
        return QStringLiteral("Use digits only, with the country code first, like 919876543210.");
    return field.label + QStringLiteral(" can't be empty.");
}

int textCapOf(const CardFieldV1& field)
{
    if (field.maxLength && *field.maxLength >= 0)
        return int(qMin<qint64>(*field.maxLength, std::numeric_limits<int>::max()));
    return field.kind == CardFieldKind::longtext ? kLongTextCap : kTextCap;
}

QString capToCodeUnits(const QString& text, int max)
{
    if (max < 0 || text.size() <= max)
        return text;
    int keep = max;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep);
}

TextInputFormatter codeUnitCap(int max)
{
    return [max](const TextEditingValue& oldValue, const TextEditingValue& newValue) -> TextEditingValue {
        if (newValue.text.size() <= max || newValue.text.size() <= oldValue.text.size())
            return newValue;
        TextEditingValue cut;
        cut.text = capToCodeUnits(newValue.text, max);
        cut.selectionStart = cut.selectionEnd = int(cut.text.size());
        return cut;
    };
}

TextInputFormatter moneyCharacters()
{
    return [](const TextEditingValue&, const TextEditingValue& newValue) -> TextEditingValue {
        static const QRegularExpression others(QStringLiteral("[^0-9.]"));
        if (!newValue.text.contains(others))
            return newValue;
        // Drop the refused characters; the cursor keeps its place among the kept ones.
        TextEditingValue kept;
        const int cursor = newValue.selectionEnd < 0 ? int(newValue.text.size()) : newValue.selectionEnd;
        kept.text = newValue.text;
        kept.text.remove(others);
        const int place = int(QString(newValue.text.left(cursor)).remove(others).size());
        kept.selectionStart = kept.selectionEnd = place;
        return kept;
    };
}

QString listJson(const QStringList& list)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

bool listFits(const QStringList& list)
{
    return list.size() <= kListMaxEntries && listJson(list).size() <= kListMaxJsonChars;
}

bool isPeopleList(const CardFieldV1& field)
{
    return field.multiple && field.kind != CardFieldKind::choice
        && (field.keyedBy == QStringLiteral("email") || field.keyedBy == QStringLiteral("phone") || field.keyedBy == QStringLiteral("contact"));
}

bool isPeopleLine(const CardFieldV1& field)
{
    return isPeopleList(field) && !field.readOnly && field.label.size() <= 8 && !field.inferred;
}

} // namespace card_field_checks

namespace {

constexpr int kFieldGap = 16;      // between fields and between times
constexpr int kControlGap = 8;     // label line to control
constexpr int kLineGap = 6;        // between the lines under a control
constexpr int kPeopleLabelWidth = 64;
constexpr int kSwitchGap = 12;

bool cardFieldIsTime(const CardFieldV1& field)
{
    return field.kind == CardFieldKind::datetime || field.kind == CardFieldKind::date;
}

ThemedLabel* cardFieldText(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

ThemedLabel* cardFieldSuggested()
{
    auto* label = new ThemedLabel(QStringLiteral("Suggested"), [](const QWidget*) { return AppTheme::labelSmall(); },
                                  [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    label->setObjectName(QStringLiteral("cardFieldSuggested"));
    return label;
}

// What a read-only field shows: its display, else its value or values, else a dash.
QString cardFieldShown(const CardFieldV1& field, const std::optional<QString>& value)
{
    if (!field.display.trimmed().isEmpty())
        return field.display;
    if (value && !value->isEmpty())
        return *value;
    if (!field.values.isEmpty())
        return field.values.join(QStringLiteral(", "));
    return QStringLiteral("—");
}

QWidget* cardFieldReadOnly(const QString& text)
{
    ThemedLabel* label = cardFieldText(text, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                       [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    label->setObjectName(QStringLiteral("cardFieldReadOnly"));
    return label;
}

QString cardFieldIdentity(const QString& prefix, const CardFieldV1& field)
{
    const QString server = field.multiple ? field.values.join(QLatin1Char(',')) : field.value.value_or(QString());
    return prefix + field.key + QLatin1Char('-') + server;
}

// Whether a reported value moves nothing from the current one (times by instant, others by text).
bool cardFieldSameValue(bool time, const std::optional<QString>& current, const std::optional<QString>& next)
{
    if (!current || !next)
        return !current && !next;
    if (!time)
        return *current == *next;
    EditableFieldV1 probe;
    probe.at = *current;
    return !probe.isChangedBy(*next);
}

// The focused control of a block that was hidden, for the block that replaces it.
struct CardFieldFocusNote {
    QString identity;
    int index = -1;
    int cursor = -1;
};
std::optional<CardFieldFocusNote>& cardFieldFocusNote()
{
    static std::optional<CardFieldFocusNote> note;
    return note;
}

// The parts of a control that take the keyboard focus, in creation order.
QList<QWidget*> cardFieldFocusables(const QWidget* control)
{
    QList<QWidget*> out;
    if (control->focusPolicy() & Qt::TabFocus)
        out.append(const_cast<QWidget*>(control));
    for (QWidget* child : control->findChildren<QWidget*>())
        if (child->focusPolicy() & Qt::TabFocus)
            out.append(child);
    return out;
}

// The 16 px warning glyph in the warning colour, 2 px from the top.
class CardFieldWarningGlyph : public QWidget {
public:
    CardFieldWarningGlyph() { setFixedSize(kSize, kSize + kTop); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AppIcons::paintGlyph(painter, QRectF(0, kTop, kSize, kSize), QChar(AppIcons::kAlert), kSize, AppTheme::warningClr(this));
    }

private:
    static constexpr int kSize = 16;
    static constexpr int kTop = 2;
};

} // namespace

// ---- one field ----

CardFieldEditor::CardFieldEditor(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
{
    const CardFieldV1& field = inputs_.field;
    setObjectName(QStringLiteral("cardField-") + field.key);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (field.kind == CardFieldKind::onOff) {
        column->addWidget(buildSwitchRow());
        return;
    }

    lines_ = new QWidget;
    lines_->setObjectName(QStringLiteral("cardFieldLines"));
    linesLayout_ = new QVBoxLayout(lines_);
    linesLayout_->setContentsMargins(0, kLineGap, 0, 0);
    linesLayout_->setSpacing(kLineGap);
    control_ = buildControl();

    if (card_field_checks::isPeopleLine(field)) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* labelColumn = new QVBoxLayout;
        labelColumn->setContentsMargins(0, kControlGap, 0, 0);
        auto* label = new ElegantSectionLabel(field.label);
        label->setFixedWidth(kPeopleLabelWidth);
        labelColumn->addWidget(label);
        labelColumn->addStretch(1);
        row->addLayout(labelColumn);
        auto* controlColumn = new QVBoxLayout;
        controlColumn->setContentsMargins(0, 0, 0, 0);
        controlColumn->setSpacing(0);
        controlColumn->addWidget(control_);
        controlColumn->addWidget(lines_);
        row->addLayout(controlColumn, 1);
        column->addLayout(row);
    } else {
        auto* head = new QHBoxLayout;
        head->setContentsMargins(0, 0, 0, 0);
        head->setSpacing(kControlGap);
        head->addWidget(new ElegantSectionLabel(field.label));
        if (field.inferred && !cardFieldIsTime(field))
            head->addWidget(cardFieldSuggested());
        head->addStretch(1);
        column->addLayout(head);
        column->addSpacing(kControlGap);
        column->addWidget(control_);
        column->addWidget(lines_);
    }
    refreshLines();
}

QStringList CardFieldEditor::lineTexts() const
{
    QStringList texts;
    if (!lines_)
        return texts;
    for (const ThemedLabel* line : lines_->findChildren<ThemedLabel*>(QString(), Qt::FindDirectChildrenOnly))
        texts.append(line->text());
    return texts;
}

void CardFieldEditor::refreshLines()
{
    if (!lines_)
        return;
    for (QWidget* old : lines_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    const CardFieldV1& field = inputs_.field;
    const auto add = [this](const QString& text, ThemedLabel::ColorToken color, const QString& name) {
        ThemedLabel* line = cardFieldText(text, [](const QWidget*) { return AppTheme::bodySmall(); }, std::move(color));
        line->setObjectName(name);
        linesLayout_->addWidget(line);
    };
    if (inputs_.invalid)
        add(card_field_checks::noteFor(field), [](const QWidget* c) { return AppTheme::warningClr(c); }, QStringLiteral("cardFieldNote"));
    if (field.why && !inputs_.edited)
        add(*field.why, [](const QWidget* c) { return AppTheme::txtSecondary(c); }, QStringLiteral("cardFieldWhy"));
    if (field.hint)
        add(*field.hint, [](const QWidget* c) { return AppTheme::txtTertiary(c); }, QStringLiteral("cardFieldHint"));
    lines_->setVisible(linesLayout_->count() > 0);
}

void CardFieldEditor::report(const std::optional<QString>& value)
{
    const CardFieldV1& field = inputs_.field;
    const bool time = cardFieldIsTime(field);
    // A value the host already holds changes nothing; an invalid entry of a field without a server value
    // is still news to a host that has no entry yet.
    if (cardFieldSameValue(time, inputs_.value, value) && (inputs_.present || value))
        return;
    // Show what the host will hold: the new value, its note when invalid, the why gone once edited.
    inputs_.present = true;
    inputs_.value = value;
    inputs_.invalid = !time && !value;
    inputs_.edited = !value || card_edits::changedBy(field, *value);
    refreshLines();
    if (const CardEditChanged changed = inputs_.onChanged)
        changed(field.key, value);
}

QWidget* CardFieldEditor::buildSwitchRow()
{
    const CardFieldV1& field = inputs_.field;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("cardSwitchRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* words = new QHBoxLayout;
    words->setSpacing(kControlGap);
    words->addWidget(cardFieldText(field.label, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                   [](const QWidget* c) { return AppTheme::txtPrimary(c); }));
    if (field.inferred)
        words->addWidget(cardFieldSuggested());
    words->addStretch(1);
    layout->addLayout(words, 1);
    layout->addSpacing(kSwitchGap);
    if (field.readOnly) {
        ThemedLabel* shown = cardFieldText(field.display, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                           [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        shown->setObjectName(QStringLiteral("cardFieldReadOnly"));
        layout->addWidget(shown);
        control_ = shown;
        return row;
    }
    const bool on = inputs_.value.value_or(field.value.value_or(QString())) == QStringLiteral("true");
    auto* toggle = new ElegantSwitch;
    toggle->setObjectName(QStringLiteral("card-switch-") + field.key);
    const QPointer<CardFieldEditor> self(this);
    const QPointer<ElegantSwitch> guarded(toggle);
    const auto params = [self, guarded](bool value) {
        ElegantSwitchParams p;
        p.value = value;
        p.label = value ? QStringLiteral("On") : QStringLiteral("Off");
        p.enabled = self ? self->inputs_.enabled : false;
        p.onChanged = [self, guarded](bool next) {
            if (!self || !guarded)
                return;
            ElegantSwitchParams again = guarded->params();
            again.value = next;
            again.label = next ? QStringLiteral("On") : QStringLiteral("Off");
            guarded->setParams(std::move(again));
            guarded->setAccessibleName(self->inputs_.field.label);
            self->report(next ? QStringLiteral("true") : QStringLiteral("false"));
        };
        return p;
    };
    toggle->setParams(params(on));
    toggle->setAccessibleName(field.label);
    layout->addWidget(toggle);
    control_ = toggle;
    return row;
}

QWidget* CardFieldEditor::buildControl()
{
    const CardFieldV1& field = inputs_.field;
    const std::optional<QString>& value = inputs_.value;
    const QPointer<CardFieldEditor> self(this);
    const auto readOnly = [&] { return cardFieldReadOnly(cardFieldShown(field, value)); };
    if (field.readOnly)
        return readOnly();

    if (field.multiple) {
        if (field.options.isEmpty() && !field.allowNew)
            return readOnly();
        CardListField::Inputs list;
        list.field = field;
        list.enabled = inputs_.enabled;
        list.values = inputs_.invalid ? QStringList() : value ? card_edits::decodeList(*value) : field.values;
        const bool required = field.required;
        list.onChanged = [self, required](const QStringList& values) {
            if (self)
                self->report(required && values.isEmpty() ? std::nullopt : std::optional<QString>(card_field_checks::listJson(values)));
        };
        auto* control = new CardListField(std::move(list));
        control->setObjectName(cardFieldIdentity(QStringLiteral("card-list-"), field));
        return control;
    }

    if (cardFieldIsTime(field)) {
        const std::optional<EditableFieldV1> time = field.asTime();
        if (!time)
            return readOnly();
        QuestionCardDateTimeV1 settings = time->toDateTimeSpec();
        if (value && !value->isEmpty())
            settings.value = *value;
        auto* control = new DateTimeQuestion(field.label, settings, !inputs_.enabled, true, [self](std::optional<QString> iso) {
            if (self)
                self->report(iso);
        });
        control->setObjectName(cardFieldIdentity(QStringLiteral("card-time-"), field));
        control->setAccessibleName(field.label);
        return control;
    }

    if (field.kind == CardFieldKind::money) {
        ElegantTextFieldParams params;
        params.initialValue = value.value_or(QString());
        params.accessibleName = field.label;
        if (field.currency && !field.currency->isEmpty())
            params.prefixText = *field.currency + QLatin1Char(' ');
        params.keyboardType = ElegantKeyboardType::decimalNumber;
        params.inputFormatters = { card_field_checks::moneyCharacters() };
        params.enabled = inputs_.enabled;
        params.onChanged = [self](const QString& text) {
            if (self)
                self->report(card_field_checks::moneyValue(text));
        };
        auto* control = new ElegantTextField(std::move(params));
        control->setObjectName(cardFieldIdentity(QStringLiteral("card-money-"), field));
        return control;
    }

    if (field.kind == CardFieldKind::text || field.kind == CardFieldKind::longtext) {
        const bool longText = field.kind == CardFieldKind::longtext;
        ElegantTextFieldParams params;
        params.initialValue = value.value_or(QString());
        params.accessibleName = field.label;
        if (field.writeOnDemand)
            params.hint = QStringLiteral("Write your own, or let Orlo write it");
        if (field.format == QStringLiteral("email"))
            params.keyboardType = ElegantKeyboardType::emailAddress;
        else if (field.format == QStringLiteral("phone"))
            params.keyboardType = ElegantKeyboardType::phone;
        else if (longText)
            params.keyboardType = ElegantKeyboardType::multiline;
        params.minLines = longText ? 2 : 1;
        params.maxLines = longText ? 6 : 1;
        params.inputFormatters = { card_field_checks::codeUnitCap(card_field_checks::textCapOf(field)) };
        params.enabled = inputs_.enabled;
        const CardFieldV1 copy = field;
        params.onChanged = [self, copy](const QString& text) {
            if (self)
                self->report(card_field_checks::textValue(copy, text));
        };
        auto* control = new ElegantTextField(std::move(params));
        control->setObjectName(cardFieldIdentity(QStringLiteral("card-text-"), field));
        return control;
    }

    if (field.kind == CardFieldKind::cadence) {
        const std::optional<CardCadence> cadence = card_edits::decodeCadence(value);
        if (!cadence)
            return readOnly();
        CardCadenceField::Inputs inputs;
        inputs.days = cadence->days;
        inputs.time = cadence->time;
        inputs.zone = field.zone;
        inputs.enabled = inputs_.enabled;
        inputs.onChanged = [self](const QString& text) {
            if (self)
                self->report(text);
        };
        auto* control = new CardCadenceField(std::move(inputs));
        control->setObjectName(cardFieldIdentity(QStringLiteral("card-cadence-"), field));
        return control;
    }

    // Choice and person (single).
    if (field.options.isEmpty())
        return readOnly();
    const QString placeholder = field.display.trimmed().isEmpty() ? QStringLiteral("Choose") : field.display;
    if (field.options.size() > 5) {
        auto* select = new ElegantSelect<QString>;
        const QPointer<ElegantSelect<QString>> guarded(select);
        ElegantSelectParams<QString> params;
        for (const CardOptionV1& option : field.options)
            params.options.append({ option.value, option.label });
        params.searchable = true;
        params.searchHint = QStringLiteral("Search");
        params.value = value;
        params.enabled = inputs_.enabled;
        params.placeholder = placeholder;
        params.menuWidth = 240;
        params.compact = true;
        params.onChanged = [self, guarded](const QString& picked) {
            if (guarded) {
                ElegantSelectParams<QString> again = guarded->params();
                again.value = picked;
                guarded->setParams(std::move(again));
            }
            if (self)
                self->report(picked);
        };
        select->setParams(std::move(params));
        select->setObjectName(cardFieldIdentity(QStringLiteral("card-select-"), field));
        select->setAccessibleName(field.label);
        return select;
    }
    auto* chips = new ElegantChoiceChips<QString>;
    const QPointer<ElegantChoiceChips<QString>> guarded(chips);
    ElegantChoiceChipsParams<QString> params;
    for (const CardOptionV1& option : field.options)
        params.options.append({ .value = option.value, .label = option.label, .detail = option.hint });
    params.value = value;
    params.placeholder = placeholder;
    params.searchHint = QStringLiteral("Search");
    params.enabled = inputs_.enabled;
    params.onChanged = [self, guarded](const QString& picked) {
        if (guarded) {
            ElegantChoiceChipsParams<QString> again = guarded->params();
            again.value = picked;
            guarded->setParams(std::move(again));
        }
        if (self)
            self->report(picked);
    };
    chips->setParams(std::move(params));
    chips->setObjectName(cardFieldIdentity(QStringLiteral("card-choice-"), field));
    chips->setAccessibleName(field.label);
    return chips;
}

// ---- the column of fields ----

CardFieldEditor::Inputs CardFieldsBlock::inputsFor(const CardFieldV1& field, bool enabled, const EditsMap& edits)
{
    CardFieldEditor::Inputs in;
    in.field = field;
    in.enabled = enabled;
    const auto typed = edits.constFind(field.key);
    const bool present = typed != edits.constEnd();
    in.present = present;
    in.value = present ? typed.value() : field.value;
    in.invalid = !cardFieldIsTime(field) && present && !typed.value();
    in.edited = present && (!typed.value() || card_edits::changedBy(field, *typed.value()));
    return in;
}

CardFieldsBlock::CardFieldsBlock(CardFieldsBlockInputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , edits_(inputs_.edits)
{
    setObjectName(QStringLiteral("cardFieldsBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kFieldGap);
    const QPointer<CardFieldsBlock> self(this);
    for (const CardFieldV1& field : inputs_.fields) {
        CardFieldEditor::Inputs in = inputsFor(field, inputs_.enabled, edits_);
        in.onChanged = [self](const QString& key, const std::optional<QString>& value) {
            if (!self)
                return;
            self->edits_.insert(key, value);
            if (const CardEditChanged changed = self->inputs_.onChanged)
                changed(key, value);
        };
        auto* editor = new CardFieldEditor(std::move(in));
        editors_.append(editor);
        column->addWidget(editor);
    }
}

CardFieldEditor* CardFieldsBlock::editorFor(const QString& key) const
{
    for (const QPointer<CardFieldEditor>& editor : editors_)
        if (editor && editor->inputs().field.key == key)
            return editor;
    return nullptr;
}

void CardFieldsBlock::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return;
    for (const QPointer<CardFieldEditor>& editor : editors_) {
        QWidget* control = editor ? editor->control() : nullptr;
        if (!control || (control != focus && !control->isAncestorOf(focus)))
            continue;
        CardFieldFocusNote note;
        note.identity = control->objectName();
        note.index = int(cardFieldFocusables(control).indexOf(focus));
        if (const auto* line = qobject_cast<const QLineEdit*>(focus))
            note.cursor = line->cursorPosition();
        else if (const auto* multi = qobject_cast<const QPlainTextEdit*>(focus))
            note.cursor = multi->textCursor().position();
        cardFieldFocusNote() = note;
        return;
    }
}

void CardFieldsBlock::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    std::optional<CardFieldFocusNote> note = std::exchange(cardFieldFocusNote(), std::nullopt);
    if (!note || note->index < 0)
        return;
    for (const QPointer<CardFieldEditor>& editor : editors_) {
        QWidget* control = editor ? editor->control() : nullptr;
        if (!control || control->objectName() != note->identity)
            continue;
        const QList<QWidget*> focusables = cardFieldFocusables(control);
        if (note->index >= focusables.size())
            return;
        QWidget* target = focusables.at(note->index);
        target->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(target); line && note->cursor >= 0)
            line->setCursorPosition(qMin(note->cursor, int(line->text().size())));
        else if (auto* multi = qobject_cast<QPlainTextEdit*>(target); multi && note->cursor >= 0) {
            QTextCursor cursor = multi->textCursor();
            cursor.setPosition(qMin(note->cursor, multi->document()->characterCount() - 1));
            multi->setTextCursor(cursor);
        }
        return;
    }
}

// ---- the column of times ----

EditableTimesBlock::EditableTimesBlock(EditableTimesBlockInputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , edits_(inputs_.edits)
{
    setObjectName(QStringLiteral("editableTimesBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QPointer<EditableTimesBlock> self(this);
    for (qsizetype i = 0; i < inputs_.times.size(); ++i) {
        const EditableFieldV1& time = inputs_.times[i];
        if (i > 0)
            column->addSpacing(kFieldGap);
        column->addWidget(new ElegantSectionLabel(time.label));
        column->addSpacing(kControlGap);
        QuestionCardDateTimeV1 settings = time.toDateTimeSpec();
        if (const auto typed = edits_.constFind(time.key); typed != edits_.constEnd() && typed.value() && !typed.value()->isEmpty())
            settings.value = *typed.value();
        const QString key = time.key;
        const QString at = time.at;
        auto* question = new DateTimeQuestion(time.label, settings, !inputs_.enabled, true, [self, key, at](std::optional<QString> iso) {
            if (!self)
                return;
            const auto typed = self->edits_.constFind(key);
            const std::optional<QString> current = typed != self->edits_.constEnd() ? typed.value() : std::optional<QString>(at);
            if (cardFieldSameValue(true, current, iso) && (typed != self->edits_.constEnd() || iso))
                return;
            self->edits_.insert(key, iso);
            if (const CardEditChanged changed = self->inputs_.onChanged)
                changed(key, iso);
        });
        question->setObjectName(QStringLiteral("time-") + time.key + QLatin1Char('-') + time.at);
        question->setAccessibleName(time.label);
        column->addWidget(question);
    }
}

// ---- the action tag and the refusal notice ----

QWidget* cardActionTag(const CardV1& card)
{
    if (!card.actionTag)
        return nullptr;
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("cardActionTag"));
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, kControlGap);
    auto* chip = new ElegantToneChip(*card.actionTag, ElegantTone::neutral);
    chip->setObjectName(QStringLiteral("cardActionTagChip"));
    layout->addWidget(chip);
    layout->addStretch(1);
    return holder;
}

QWidget* editRefusalNotice(const QString& line)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("editRefusalNotice"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kControlGap);
    layout->addWidget(new CardFieldWarningGlyph, 0, Qt::AlignTop);
    ThemedLabel* text = cardFieldText(line, [](const QWidget*) { return AppTheme::bodySmall(); },
                                      [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    text->setObjectName(QStringLiteral("editRefusalLine"));
    layout->addWidget(text, 1, Qt::AlignTop);
    return row;
}

void installCardFieldEditors()
{
    CardEditorHooks& hooks = CardEditorHooks::instance();
    hooks.cardFieldsBlock = [](const CardFieldsBlockInputs& inputs) -> QWidget* { return new CardFieldsBlock(inputs); };
    hooks.editableTimesBlock = [](const EditableTimesBlockInputs& inputs) -> QWidget* { return new EditableTimesBlock(inputs); };
    hooks.cardActionTag = &cardActionTag;
    hooks.editRefusalNotice = &editRefusalNotice;
}
