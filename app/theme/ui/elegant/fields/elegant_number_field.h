// A text field for one number, with optional bounds, a unit after the input and a currency symbol before
// it. What the user types is read leniently (thousands commas are ignored) and reported on every edit as
// a number, or nothing; an error line shows when the text is not a number or lies outside the bounds.
// When the bounded range is small (at most 30 steps) − and + steppers sit on both sides of the field.
// The caller owns the number: the field reports changes and follows a new `value` passed back.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class ElegantIconButton;
class ElegantRowAction;
class ElegantTextField;
class TextEditingController;

// A whole number or a real one. Numbers compare by value across both kinds (5 equals 5.0).
class ElegantNumber {
public:
    ElegantNumber(int value = 0) : value_(qint64(value)) { }
    ElegantNumber(qint64 value) : value_(value) { }
    ElegantNumber(double value) : value_(value) { }

    bool isInteger() const { return std::holds_alternative<qint64>(value_); }
    qint64 toInteger() const;
    double toDouble() const;

    friend bool operator==(const ElegantNumber& a, const ElegantNumber& b);
    friend bool operator<(const ElegantNumber& a, const ElegantNumber& b);
    friend bool operator>(const ElegantNumber& a, const ElegantNumber& b) { return b < a; }
    // Whole numbers stay whole unless the result leaves the 64-bit range.
    friend ElegantNumber operator+(const ElegantNumber& a, const ElegantNumber& b);
    friend ElegantNumber operator-(const ElegantNumber& a, const ElegantNumber& b);
    friend ElegantNumber operator*(const ElegantNumber& a, const ElegantNumber& b);

private:
    std::variant<qint64, double> value_;
};

struct ElegantNumberFieldParams {
    std::optional<ElegantNumber> value {};
    std::function<void(std::optional<ElegantNumber> value)> onChanged {};   // after every edit and every step
    std::optional<QString> unit {};        // after the input
    std::optional<QString> currency {};    // a currency code; its symbol goes before the input
    std::optional<ElegantNumber> min {};
    std::optional<ElegantNumber> max {};
    std::optional<ElegantNumber> step {};  // 1 when absent
    std::optional<QString> hint {};
    bool enabled = true;
    bool dense = false;
};

class ElegantNumberField : public QWidget {
    Q_OBJECT
public:
    explicit ElegantNumberField(ElegantNumberFieldParams params = {}, QWidget* parent = nullptr);
    ~ElegantNumberField() override;

    const ElegantNumberFieldParams& params() const { return params_; }
    // A `value` different from the last one replaces the text, unless the text already reads as it.
    void setParams(ElegantNumberFieldParams params);

    // "INR" → "₹", "USD" → "$", "EUR" → "€", "GBP" → "£", "JPY" → "¥", "AED" → "د.إ" (any case); any
    // other code in upper case.
    static QString symbolFor(const QString& currency);
    // No number gives the empty text; 5 and 5.0 give "5"; 2.5 gives "2.5". No thousands separators.
    static QString format(const std::optional<ElegantNumber>& number);
    // Trims, drops every ","; a whole number, else a real one, else nothing ("1,000" → 1000, "-" → none).
    static std::optional<ElegantNumber> parse(const QString& text);
    // "Enter a number.", "At least <min>.", "At most <max>." or none (blank text is not an error).
    static std::optional<QString> errorFor(const QString& text, const ElegantNumberFieldParams& params);
    static bool hasSteppers(const ElegantNumberFieldParams& params);
    // `hint`, else "<min>–<max>" when both bounds are given, else none.
    static std::optional<QString> hintFor(const ElegantNumberFieldParams& params);

    ElegantTextField* field() const { return field_; }
    TextEditingController* controller() const { return controller_; }
    QString text() const;
    std::optional<QString> error() const;
    bool showsSteppers() const;
    bool canDecrease() const;
    bool canIncrease() const;
    // The stepper controls, when shown (icon buttons, or row actions when dense).
    QWidget* decreaseButton() const { return decrease_; }
    QWidget* increaseButton() const { return increase_; }

    // What the steppers do: from the number in the field (else `min`, else 0) one step down or up,
    // held inside the bounds, written into the field and reported.
    void bump(int direction);

private:
    void refresh();
    void onEdited(const QString& text);
    void set(ElegantNumber number);
    void rebuildSteppers();

    ElegantNumberFieldParams params_;
    TextEditingController* controller_;
    ElegantTextField* field_;
    QPointer<QWidget> decrease_;
    QPointer<QWidget> increase_;
    bool steppersDense_ = false;
};
