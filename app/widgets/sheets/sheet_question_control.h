// The control that asks one set-up question of the spreadsheet connector: choice chips, a segmented
// switch, or a day picker with an optional "I don't know yet". It stores nothing: it reads the page's
// answer map and reports each change as a key and a value (an invalid QVariant clears the key); the page
// stores it and calls `setAnswers`.
//
// A fresh day question (no day stored and not put off) writes today under its key right after it is
// first shown, so it counts as answered without any input; the day view also reports its starting day.
//
// Tests: tests/sheets/sheet_question_test.cpp.
#pragma once

#include "widgets/sheets/sheet_question.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class DateTimeQuestion;
class QVBoxLayout;

class SheetQuestionControl : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kLaterKey = "placementLater";
    using OnChanged = std::function<void(const QString& key, const QVariant& value)>;

    SheetQuestionControl(SheetQuestion question, QVariantMap answers, OnChanged onChanged, bool allowLater,
                         QWidget* parent = nullptr);

    void setAnswers(QVariantMap answers);
    const SheetQuestion& question() const { return question_; }

    // A day question: a value (even an empty text) under its key, or the day put off; any other: a value
    // whose text is not empty.
    static bool isAnswered(const SheetQuestion& question, const QVariantMap& answers);
    // The device's date, year-month-day.
    static QString today();

    DateTimeQuestion* dayView() const { return dayView_; }

private:
    bool later() const;
    void rebuild();
    void reportDay(const std::optional<QString>& iso);

    SheetQuestion question_;
    QVariantMap answers_;
    OnChanged onChanged_;
    bool allowLater_;
    QVBoxLayout* column_ = nullptr;
    DateTimeQuestion* dayView_ = nullptr; // owned by the layout while shown
    std::optional<bool> builtLater_;
};
