// A set-up question the server asks before it makes a spreadsheet with the spreadsheet connector (which
// subject a sheet belongs to, the day a batch was placed): the question, how it is asked ("radio" chips,
// a "segmented" switch or a "date" picker; any other text is chips) and its choices. Reading is strict:
// a text member of another JSON type, or `choices` that is not a list, fails the read; choices that are
// not objects are skipped.
//
// Tests: tests/sheets/sheet_question_test.cpp.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct SheetChoice {
    QString value;
    QString label;

    static std::optional<SheetChoice> fromJson(const QJsonObject& json, QString* error = nullptr);
    friend bool operator==(const SheetChoice&, const SheetChoice&) = default;
};

struct SheetQuestion {
    QString id;
    QString kind;
    QString question;
    QString control = QStringLiteral("radio");
    QList<SheetChoice> choices;
    QString answerKey;

    static std::optional<SheetQuestion> fromJson(const QJsonObject& json, QString* error = nullptr);
};
