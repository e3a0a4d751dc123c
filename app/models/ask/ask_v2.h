// An ask: a short stepper of one to five questions that the assistant puts to the user inside a
// conversation (interrupt payload kind "ask-v2"). Each step has a prompt and one typed field: a choice,
// free text, a number, a range, a rating, a ranking, a date and time, yes or no, files, or the review of a
// record to approve, edit or decline. The model is immutable and never written back: what returns is the
// answers (`AskAnswers`, ask_answers.h).
//
// Reading is strict about structure and lenient about detail, and never throws whatever it is given:
// - the ask needs a non-blank `title` and a `steps` list of 1 to 5 items that all read; a step needs a
//   string `id`, a string `prompt` and a readable `field`; anything else missing gives no ask;
// - optional members of a wrong JSON type count as absent: texts must be strings (trimmed, blank is
//   absent), integers are numbers truncated toward zero (min 2.9 reads 2), numbers are used unchanged,
//   flags are only the JSON value true (the string "true" and the number 1 are false);
// - unreadable list items (options, meta lines, editable slots) are dropped; a choice with no option,
//   a ranking with fewer than two, a range whose max is not above its min, a rating whose scale is not
//   5 or 10, a date-time step without readable settings and a review without a readable preview make the
//   step, and so the ask, unreadable.
// When `fromJson` gives none, `hasUnknownFieldKind` tells a payload this version cannot show (a field
// kind outside the ten) from a broken one.
//
// `InviteAsk` is unrelated but shares the name: a question the user can put to the assistant about a
// calendar invitation, read from the invite model's `asks` list.
//
// Tests: tests/ask_models/ask_v2_test.cpp (payloads in tests/ask_models/fixtures/).
#pragma once

#include "models/ask/question_card_date_time_v1.h"
#include "models/conversation_about.h"
#include "models/wire_enum.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>

struct QuestionCardPayloadV1;

// What answering risks. Unknown wire strings read as `normal`.
enum class AskStakes { normal, irreversible, money, time };
// The control a choice asks for; `automatic` is the wire string "auto". Unknown strings read as `automatic`.
enum class AskPresentation { automatic, chips, list, tiles, segmented, dropdown };
// Unknown strings read as `neutral`.
enum class AskOptionTone { neutral, destructive, caution };
enum class AskChoiceMode { one, many };
enum class AskMetaKind { number, date };
// The ten field kinds, in the order of their wire names and of `AskField::Value`'s alternatives.
enum class AskFieldKind { choice, text, number, range, rating, rank, datetime, yesno, file, review };

QString toWire(AskStakes value);
QString toWire(AskPresentation value);
QString toWire(AskOptionTone value);
QString toWire(AskChoiceMode value);
QString toWire(AskMetaKind value);
QString toWire(AskFieldKind value);
template <>
std::optional<AskStakes> fromWire<AskStakes>(const QString& wire);
template <>
std::optional<AskPresentation> fromWire<AskPresentation>(const QString& wire);
template <>
std::optional<AskOptionTone> fromWire<AskOptionTone>(const QString& wire);
template <>
std::optional<AskChoiceMode> fromWire<AskChoiceMode>(const QString& wire);
template <>
std::optional<AskMetaKind> fromWire<AskMetaKind>(const QString& wire);
template <>
std::optional<AskFieldKind> fromWire<AskFieldKind>(const QString& wire);

// A picture: given by `url` or by a library `assetId` (which only makes it readable and is not kept).
struct AskImage {
    std::optional<QString> url;
    QString alt;

    static std::optional<AskImage> fromJson(const QJsonValue& json);
    friend bool operator==(const AskImage&, const AskImage&) = default;
};

struct AskOption {
    QString value; // what the answer records (untrimmed)
    QString label; // what the user sees (untrimmed)
    std::optional<QString> description;
    std::optional<QString> icon; // an action icon key
    std::optional<AskImage> image;
    std::optional<QString> badge;
    std::optional<QString> group;
    AskOptionTone tone = AskOptionTone::neutral;
    bool isDefault = false; // wire key "default"

    static std::optional<AskOption> fromJson(const QJsonValue& json);
    // The readable options of a list, in order; anything but a list gives none.
    static QList<AskOption> listFromJson(const QJsonValue& json);
    friend bool operator==(const AskOption&, const AskOption&) = default;
};

// The user's standing rule that caused the ask.
struct AskRule {
    QString name;
    QString action;

    static std::optional<AskRule> fromJson(const QJsonValue& json);
    friend bool operator==(const AskRule&, const AskRule&) = default;
};

// The record an ask is about: its type ("email", "email-reply", "dm", "lead-batch"... or an action icon
// key), what it is in words and where or whom it comes from.
struct AskRecordRef {
    QString kind;
    QString thing;
    QString who;

    static std::optional<AskRecordRef> fromJson(const QJsonValue& json);
    friend bool operator==(const AskRecordRef&, const AskRecordRef&) = default;
};

// A labelled fact of a review preview; number lines carry a unit and bounds, date lines the earliest and
// latest allowed day (texts).
struct AskMetaLine {
    QString label;
    QString value;
    std::optional<AskMetaKind> kind; // none: a plain line
    std::optional<QString> unit;
    std::optional<double> min;         // number lines
    std::optional<double> max;
    std::optional<QString> minDay;     // date lines
    std::optional<QString> maxDay;

    static std::optional<AskMetaLine> fromJson(const QJsonValue& json);
    friend bool operator==(const AskMetaLine&, const AskMetaLine&) = default;
};

// A part of a reviewed record that the user may rewrite.
struct AskEditableSlot {
    QString id;
    QString label;
    QString value;
    bool multiline = false;

    static std::optional<AskEditableSlot> fromJson(const QJsonValue& json);
    static QList<AskEditableSlot> listFromJson(const QJsonValue& json);
    friend bool operator==(const AskEditableSlot&, const AskEditableSlot&) = default;
};

// What a review step shows. Reads only with a title, a body, a meta line or a routing object.
struct AskReviewPreview {
    QString kind = QStringLiteral("generic");
    std::optional<QString> icon;
    std::optional<QString> title;
    QList<AskMetaLine> meta;
    std::optional<QString> body;
    std::optional<AskImage> image;
    std::optional<QJsonObject> routing; // the sending route of a message under review, as received

    static std::optional<AskReviewPreview> fromJson(const QJsonValue& json);
    friend bool operator==(const AskReviewPreview&, const AskReviewPreview&) = default;
};

struct AskChoiceField {
    AskChoiceMode mode = AskChoiceMode::one;
    QList<AskOption> options; // never empty
    std::optional<int> min;
    std::optional<int> max;
    bool allowOther = false;
    AskPresentation presentation = AskPresentation::automatic;
    friend bool operator==(const AskChoiceField&, const AskChoiceField&) = default;
};

struct AskTextField {
    bool multiline = false;
    std::optional<QString> placeholder;
    std::optional<QString> initial; // untrimmed
    friend bool operator==(const AskTextField&, const AskTextField&) = default;
};

struct AskNumberField {
    std::optional<QString> unit;
    std::optional<QString> currency;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> step;
    std::optional<double> initial;
    friend bool operator==(const AskNumberField&, const AskNumberField&) = default;
};

struct AskRangeField {
    double min = 0; // always below max
    double max = 1;
    std::optional<double> step;
    std::optional<std::pair<QString, QString>> labels; // low end, high end
    std::optional<double> initial;
    friend bool operator==(const AskRangeField&, const AskRangeField&) = default;
};

struct AskRatingField {
    int scale = 5; // 5 or 10
    std::optional<std::pair<QString, QString>> labels;
    friend bool operator==(const AskRatingField&, const AskRatingField&) = default;
};

struct AskRankField {
    QList<AskOption> options; // at least two
    friend bool operator==(const AskRankField&, const AskRankField&) = default;
};

struct AskDateTimeField {
    QuestionCardDateTimeV1 settings;
    friend bool operator==(const AskDateTimeField&, const AskDateTimeField&) = default;
};

struct AskYesNoField {
    std::optional<QString> yesLabel;
    std::optional<QString> noLabel;
    bool destructive = false; // `tone` "destructive"
    friend bool operator==(const AskYesNoField&, const AskYesNoField&) = default;
};

struct AskFileField {
    QStringList accept;
    std::optional<int> max;
    friend bool operator==(const AskFileField&, const AskFileField&) = default;
};

struct AskReviewField {
    AskReviewPreview preview;
    QList<AskEditableSlot> editable;
    friend bool operator==(const AskReviewField&, const AskReviewField&) = default;
};

// One typed field; the alternatives follow `AskFieldKind`.
struct AskField {
    using Value = std::variant<AskChoiceField, AskTextField, AskNumberField, AskRangeField, AskRatingField,
                               AskRankField, AskDateTimeField, AskYesNoField, AskFileField, AskReviewField>;
    Value value;

    AskFieldKind kind() const { return static_cast<AskFieldKind>(value.index()); }
    template <typename T>
    const T* as() const { return std::get_if<T>(&value); }

    static std::optional<AskField> fromJson(const QJsonValue& json);
    friend bool operator==(const AskField&, const AskField&) = default;
};

// A condition on another step's answer; how it is judged is `askStepVisible`'s (ask_control.h).
struct AskShowIf {
    QString step;
    QStringList anyOf;

    static std::optional<AskShowIf> fromJson(const QJsonValue& json);
    friend bool operator==(const AskShowIf&, const AskShowIf&) = default;
};

struct AskStep {
    QString id;     // untrimmed: answers are keyed by it
    QString prompt; // untrimmed, may be empty
    AskField field;
    std::optional<QString> help;
    std::optional<AskShowIf> showIf;
    bool optional = false;

    static std::optional<AskStep> fromJson(const QJsonValue& json);
    friend bool operator==(const AskStep&, const AskStep&) = default;
};

struct AskV2 {
    QString title;
    QList<AskStep> steps; // 1 to 5
    std::optional<QString> submitLabel; // `submit.label`
    std::optional<QString> eyebrow;
    std::optional<QString> intro;
    std::optional<AskRecordRef> about;
    std::optional<AskRule> rule;
    AskStakes stakes = AskStakes::normal;

    static std::optional<AskV2> fromJson(const QJsonValue& json);
    // True when some step's field is an object whose `kind` is a string outside the ten wire names.
    static bool hasUnknownFieldKind(const QJsonValue& json);
    // A one-step ask (step id "answer") made from an older question card; `rationale` becomes the intro.
    static AskV2 fromQuestionCardV1(const QuestionCardPayloadV1& payload, const std::optional<QString>& rationale = {});

    // The title, "|" and the step ids joined with ",": two asks with the same identity are the same question.
    QString identity() const;
    friend bool operator==(const AskV2&, const AskV2&) = default;
};

// A question the user can put to the assistant about a calendar invitation.
struct InviteAsk {
    QString label;
    QString query;
    std::optional<ConversationAbout> about; // from `tag`

    static std::optional<InviteAsk> fromJson(const QJsonValue& json);
};
