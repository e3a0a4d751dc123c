#include "theme/ui/elegant/fields/elegant_number_field.h"

#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/orlo_tokens.h"

#include <QHBoxLayout>
#include <QLocale>

#include <cmath>
#include <limits>

namespace {

constexpr char16_t kNumberMinusGlyph = 0xE11C;
constexpr char16_t kNumberPlusGlyph = 0xE13D;

bool numberAllowedChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char(',')
        || c == QLatin1Char('-');
}

// Lets through only digits, ".", "," and "-": anything else typed or pasted is dropped, and the cursor
// keeps its place among the characters that stay.
TextEditingValue numberFilter(const TextEditingValue&, const TextEditingValue& next)
{
    TextEditingValue kept;
    const auto keptBefore = [&next](int index) {
        int count = 0;
        for (int i = 0; i < index && i < next.text.size(); ++i)
            count += numberAllowedChar(next.text[i]) ? 1 : 0;
        return count;
    };
    for (QChar c : next.text)
        if (numberAllowedChar(c))
            kept.text.append(c);
    if (kept.text.size() == next.text.size())
        return next;
    kept.selectionStart = next.selectionStart < 0 ? -1 : keptBefore(next.selectionStart);
    kept.selectionEnd = next.selectionEnd < 0 ? -1 : keptBefore(next.selectionEnd);
    return kept;
}

} // namespace

qint64 ElegantNumber::toInteger() const
{
    if (isInteger())
        return std::get<qint64>(value_);
    return qint64(std::get<double>(value_));
}

double ElegantNumber::toDouble() const
{
    if (isInteger())
        return double(std::get<qint64>(value_));
    return std::get<double>(value_);
}

bool operator==(const ElegantNumber& a, const ElegantNumber& b)
{
    if (a.isInteger() && b.isInteger())
        return a.toInteger() == b.toInteger();
    return a.toDouble() == b.toDouble();
}

bool operator<(const ElegantNumber& a, const ElegantNumber& b)
{
    if (a.isInteger() && b.isInteger())
        return a.toInteger() < b.toInteger();
    return a.toDouble() < b.toDouble();
}

ElegantNumber operator+(const ElegantNumber& a, const ElegantNumber& b)
{
    qint64 sum = 0;
    if (a.isInteger() && b.isInteger() && !__builtin_add_overflow(a.toInteger(), b.toInteger(), &sum))
        return ElegantNumber(sum);
    return ElegantNumber(a.toDouble() + b.toDouble());
}

ElegantNumber operator-(const ElegantNumber& a, const ElegantNumber& b)
{
    qint64 difference = 0;
    if (a.isInteger() && b.isInteger() && !__builtin_sub_overflow(a.toInteger(), b.toInteger(), &difference))
        return ElegantNumber(difference);
    return ElegantNumber(a.toDouble() - b.toDouble());
}

ElegantNumber operator*(const ElegantNumber& a, const ElegantNumber& b)
{
    qint64 product = 0;
    if (a.isInteger() && b.isInteger() && !__builtin_mul_overflow(a.toInteger(), b.toInteger(), &product))
        return ElegantNumber(product);
    return ElegantNumber(a.toDouble() * b.toDouble());
}

ElegantNumberField::ElegantNumberField(ElegantNumberFieldParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , controller_(new TextEditingController(format(params_.value), this))
    , field_(new ElegantTextField({}, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrloSpacing::kXs);
    row->addWidget(field_, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(controller_, &TextEditingController::changed, this, [this] { refresh(); });
    refresh();
}

ElegantNumberField::~ElegantNumberField() = default;

void ElegantNumberField::setParams(ElegantNumberFieldParams params)
{
    const std::optional<ElegantNumber> previous = params_.value;
    params_ = std::move(params);
    if (params_.value != previous) {
        // Text the user typed (such as "1,000") stays when it already reads as the new number.
        if (parse(controller_->text()) != params_.value)
            controller_->setText(format(params_.value));
    }
    refresh();
}

QString ElegantNumberField::symbolFor(const QString& currency)
{
    const QString code = currency.toUpper();
    if (code == QLatin1String("INR"))
        return QStringLiteral("₹");
    if (code == QLatin1String("USD"))
        return QStringLiteral("$");
    if (code == QLatin1String("EUR"))
        return QStringLiteral("€");
    if (code == QLatin1String("GBP"))
        return QStringLiteral("£");
    if (code == QLatin1String("JPY"))
        return QStringLiteral("¥");
    if (code == QLatin1String("AED"))
        return QStringLiteral("د.إ");
    return code;
}

QString ElegantNumberField::format(const std::optional<ElegantNumber>& number)
{
    if (!number)
        return {};
    if (number->isInteger())
        return QString::number(number->toInteger());
    const double d = number->toDouble();
    if (std::isfinite(d) && d == std::trunc(d)) {
        if (std::fabs(d) < 9.2e18)
            return QString::number(qint64(d));
        return QString::number(d, 'f', 0);
    }
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

std::optional<ElegantNumber> ElegantNumberField::parse(const QString& text)
{
    QString cleaned = text.trimmed();
    cleaned.remove(QLatin1Char(','));
    if (cleaned.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 whole = cleaned.toLongLong(&ok);
    if (ok)
        return ElegantNumber(whole);
    const double real = cleaned.toDouble(&ok);
    if (ok && std::isfinite(real))
        return ElegantNumber(real);
    return std::nullopt;
}

std::optional<QString> ElegantNumberField::errorFor(const QString& text, const ElegantNumberFieldParams& params)
{
    const std::optional<ElegantNumber> number = parse(text);
    if (!number)
        return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(QStringLiteral("Enter a number."));
    if (params.min && *number < *params.min)
        return QStringLiteral("At least ") + format(params.min) + QLatin1Char('.');
    if (params.max && *number > *params.max)
        return QStringLiteral("At most ") + format(params.max) + QLatin1Char('.');
    return std::nullopt;
}

bool ElegantNumberField::hasSteppers(const ElegantNumberFieldParams& params)
{
    if (!params.min || !params.max || !(*params.max > *params.min))
        return false;
    const double step = params.step.value_or(ElegantNumber(1)).toDouble();
    const double steps = (params.max->toDouble() - params.min->toDouble()) / step;
    return !std::isnan(steps) && steps <= 30;
}

std::optional<QString> ElegantNumberField::hintFor(const ElegantNumberFieldParams& params)
{
    if (params.hint)
        return params.hint;
    if (params.min && params.max)
        return format(params.min) + QStringLiteral("–") + format(params.max);
    return std::nullopt;
}

QString ElegantNumberField::text() const
{
    return controller_->text();
}

std::optional<QString> ElegantNumberField::error() const
{
    return errorFor(controller_->text(), params_);
}

bool ElegantNumberField::showsSteppers() const
{
    return hasSteppers(params_);
}

bool ElegantNumberField::canDecrease() const
{
    if (!params_.enabled)
        return false;
    const std::optional<ElegantNumber> number = parse(controller_->text());
    return !number || !params_.min || *number > *params_.min;
}

bool ElegantNumberField::canIncrease() const
{
    if (!params_.enabled)
        return false;
    const std::optional<ElegantNumber> number = parse(controller_->text());
    return !number || !params_.max || *number < *params_.max;
}

void ElegantNumberField::bump(int direction)
{
    const ElegantNumber base = parse(controller_->text()).value_or(params_.min.value_or(ElegantNumber(0)));
    const ElegantNumber step = params_.step.value_or(ElegantNumber(1));
    set(base + step * ElegantNumber(direction < 0 ? -1 : 1));
}

void ElegantNumberField::set(ElegantNumber number)
{
    if (params_.min && number < *params_.min)
        number = *params_.min;
    if (params_.max && number > *params_.max)
        number = *params_.max;
    controller_->setText(format(number));
    const QPointer<ElegantNumberField> self(this);
    if (const auto report = params_.onChanged)
        report(number);
    if (self)
        refresh();
}

void ElegantNumberField::onEdited(const QString& text)
{
    const QPointer<ElegantNumberField> self(this);
    if (const auto report = params_.onChanged)
        report(parse(text));
    if (self)
        refresh();
}

void ElegantNumberField::rebuildSteppers()
{
    const bool wanted = showsSteppers();
    const bool haveKind = decrease_ && increase_ && steppersDense_ == params_.dense;
    if (!wanted || !haveKind) {
        // A stepper may be in the middle of its own click: let it finish before it goes.
        for (QPointer<QWidget>* button : { &decrease_, &increase_ }) {
            if (*button) {
                (*button)->hide();
                (*button)->deleteLater();
            }
            *button = nullptr;
        }
    }
    if (!wanted)
        return;
    auto* row = static_cast<QHBoxLayout*>(layout());
    const auto pressed = [this](int direction, bool allowed) -> std::function<void()> {
        if (!allowed)
            return {};
        return [this, direction] { bump(direction); };
    };
    const std::function<void()> down = pressed(-1, canDecrease());
    const std::function<void()> up = pressed(1, canIncrease());
    if (params_.dense) {
        ElegantRowActionParams less;
        less.label = QStringLiteral("−");
        less.tooltip = QStringLiteral("Less");
        less.onPressed = down;
        ElegantRowActionParams more;
        more.label = QStringLiteral("+");
        more.tooltip = QStringLiteral("More");
        more.onPressed = up;
        if (!decrease_) {
            decrease_ = ElegantRowAction::quiet(less, this);
            increase_ = ElegantRowAction::quiet(more, this);
            row->insertWidget(0, decrease_, 0, Qt::AlignVCenter);
            row->addWidget(increase_, 0, Qt::AlignVCenter);
        } else {
            static_cast<ElegantRowAction*>(decrease_.data())->setParams(less);
            static_cast<ElegantRowAction*>(increase_.data())->setParams(more);
        }
    } else {
        ElegantIconButtonParams less;
        less.icon = kNumberMinusGlyph;
        less.tooltip = QStringLiteral("Less");
        less.onPressed = down;
        ElegantIconButtonParams more;
        more.icon = kNumberPlusGlyph;
        more.tooltip = QStringLiteral("More");
        more.onPressed = up;
        if (!decrease_) {
            decrease_ = new ElegantIconButton(less, this);
            increase_ = new ElegantIconButton(more, this);
            row->insertWidget(0, decrease_, 0, Qt::AlignVCenter);
            row->addWidget(increase_, 0, Qt::AlignVCenter);
        } else {
            static_cast<ElegantIconButton*>(decrease_.data())->setParams(less);
            static_cast<ElegantIconButton*>(increase_.data())->setParams(more);
        }
    }
    decrease_->setObjectName(QStringLiteral("numberField.decrease"));
    increase_->setObjectName(QStringLiteral("numberField.increase"));
    steppersDense_ = params_.dense;
}

void ElegantNumberField::refresh()
{
    ElegantTextFieldParams field;
    field.controller = controller_;
    field.hint = hintFor(params_);
    field.errorText = error();
    if (params_.currency)
        field.prefixText = symbolFor(*params_.currency);
    field.suffixText = params_.unit;
    field.maxLines = 1;
    field.keyboardType = ElegantKeyboardType::signedDecimalNumber;
    field.textCapitalization = ElegantCapitalization::none;
    field.enabled = params_.enabled;
    field.readOnly = false;
    field.autofocus = false;
    field.dense = params_.dense;
    field.inputFormatters = { numberFilter };
    field.onChanged = [this](const QString& text) { onEdited(text); };
    // Skip the field's own refresh when nothing it draws has changed (every keystroke lands here).
    const ElegantTextFieldParams& now = field_->params();
    const bool same = now.controller == field.controller && now.hint == field.hint && now.errorText == field.errorText
        && now.prefixText == field.prefixText && now.suffixText == field.suffixText && now.enabled == field.enabled
        && now.dense == field.dense && now.onChanged;
    if (!same)
        field_->setParams(std::move(field));
    rebuildSteppers();
}
