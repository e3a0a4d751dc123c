// The four-slot card a fully prepared pending action carries in its payload under `card` (and each item
// of a batch row, and the assistant's approval interrupts in chat): what approving will do, in a head,
// an envelope, a body and the rest, with the fields the operator may change first.
//
//     if (const std::optional<CardV1> card = CardV1::fromJson(payload.value(u"card"))) ...
//
// Reading is lenient towards the optional parts (a bad list entry is skipped, a bad optional block
// becomes none) and strict about the core: a card whose version is not the number 1, whose headline is
// blank, whose `fields` is not a list or any one of whose fields is bad is dropped whole, and the host
// shows the action without a card. A field is bad when it is not an object, its key is blank or its
// `kind` is none of the wire strings (matched exactly, case included). Readers never throw and keep
// no cache; the values are immutable once read. "Text of" a value is `jsonTextForm`: a string as it
// is, a number in its shortest decimal form, true/false as words.
//
// The editable times of actions without a card, and the functions turning typed values into the edits
// an approve sends, are in card_edits.h (`CardFieldV1::asTime` is defined there).
#pragma once

#include "models/wire_enum.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct EditableFieldV1;

// How a field is edited; the order is the matching order of the wire strings.
enum class CardFieldKind { datetime, date, person, money, text, longtext, choice, cadence, onOff };

// The wire string of a kind: its name, except "switch" for `onOff`. `fromWire<CardFieldKind>` matches it
// exactly (case included); anything else is none.
QString toWire(CardFieldKind kind);
template <>
std::optional<CardFieldKind> fromWire<CardFieldKind>(const QString& wire);

// One option of a choice or person field. Value and label are kept as sent (untrimmed) and must not be
// empty; an empty hint is none.
struct CardOptionV1 {
    QString value;
    QString label;
    std::optional<QString> hint;

    static std::optional<CardOptionV1> fromJson(const QJsonValue& json);
    friend bool operator==(const CardOptionV1&, const CardOptionV1&) = default;
};

// A one-shot choice; its id travels in the approve edits under "__choice".
struct CardChoiceV1 {
    QString id;
    QString label; // may be empty

    friend bool operator==(const CardChoiceV1&, const CardChoiceV1&) = default;
};

// One field of the card. `value` holds the single value as text; a list value is in `values` instead.
struct CardFieldV1 {
    QString key;
    CardFieldKind kind = CardFieldKind::text;
    QString label;   // the key when blank
    QString display; // the read-only rendering; never none
    std::optional<QString> value;
    QStringList values;
    bool multiple = false;
    bool allowNew = false;
    bool readOnly = false;
    std::optional<QString> keyedBy; // "email", "phone" or "contact" for lists of people
    std::optional<QString> format;  // "email" or "phone" for a single text
    bool required = false;
    std::optional<qint64> maxLength;
    bool writeOnDemand = false;
    std::optional<QString> slot; // "body", "envelope", or none for the rest
    std::optional<QString> why;
    std::optional<QString> hint;
    bool inferred = false;
    std::optional<QString> zone; // IANA zone name
    bool dateOnly = false;
    std::optional<QString> min; // window.min
    std::optional<QString> max; // window.max
    QList<CardOptionV1> options;
    std::optional<QString> currency;

    static std::optional<CardFieldV1> fromJson(const QJsonValue& json);
    // The field as an editable time: kinds datetime and date with a value only (card_edits.cpp).
    std::optional<EditableFieldV1> asTime() const;
    friend bool operator==(const CardFieldV1&, const CardFieldV1&) = default;
};

// A link of the workings: a standing rule or a voice preference that applied.
struct CardLinkV1 {
    QString id;    // as sent
    QString label; // trimmed

    // The entries of a list that are objects with a non-empty `id` text and a non-blank `label`.
    static QList<CardLinkV1> listFrom(const QJsonValue& json);
    friend bool operator==(const CardLinkV1&, const CardLinkV1&) = default;
};

// How the assistant worked; never read as an empty value (the reader gives none instead).
struct CardWorkingsV1 {
    std::optional<QString> why;
    QList<CardLinkV1> decisions;
    QList<CardLinkV1> voice;
    QStringList read;

    bool isEmpty() const;
    static std::optional<CardWorkingsV1> fromJson(const QJsonValue& json);
    friend bool operator==(const CardWorkingsV1&, const CardWorkingsV1&) = default;
};

// The blanks of a template body: the template text and the values it refers to by position.
struct CardBlanksV1 {
    struct Value {
        QString key;
        QString label;
        qint64 position = 0;
        QString value;
        friend bool operator==(const Value&, const Value&) = default;
    };
    QString text;
    QList<Value> values;

    static std::optional<CardBlanksV1> fromJson(const QJsonValue& json);
    friend bool operator==(const CardBlanksV1&, const CardBlanksV1&) = default;
};

// The item that set the action off.
struct CardSourceV1 {
    QString label;
    std::optional<QString> who;
    std::optional<QDateTime> at; // UTC
    std::optional<QString> excerpt;
    std::optional<QString> route; // threadRef.route
    std::optional<qint64> count;

    static std::optional<CardSourceV1> fromJson(const QJsonValue& json);
    friend bool operator==(const CardSourceV1&, const CardSourceV1&) = default;
};

struct CardV1 {
    struct Answer {
        QString id;
        QString label;
        std::optional<QString> hint;  // as sent
        std::optional<QString> press; // as sent
        friend bool operator==(const Answer&, const Answer&) = default;
    };
    struct Change {
        QString label;
        std::optional<QString> from;
        QString to;
        friend bool operator==(const Change&, const Change&) = default;
    };
    struct TemplatePick {
        std::optional<QString> name;     // of the current template
        std::optional<QString> language; // of the current template
        bool proposal = false;
        friend bool operator==(const TemplatePick&, const TemplatePick&) = default;
    };
    struct Media {
        QString url;  // always "https://..."
        QString kind; // "video" or "image"
        std::optional<QString> alt;
        friend bool operator==(const Media&, const Media&) = default;
    };

    QString headline;
    QList<CardFieldV1> fields;
    std::optional<QString> summary;
    QList<CardChoiceV1> choices;
    std::optional<QString> actionTag; // action.label
    std::optional<QString> envelopeLine;
    std::optional<QString> bodyKind;
    std::optional<CardSourceV1> sourceItem;
    std::optional<CardWorkingsV1> workings;
    std::optional<CardBlanksV1> blanks;
    QList<Answer> answers;
    QList<Change> changes;
    std::optional<QString> doorRoute;
    std::optional<QString> doorWord;
    std::optional<TemplatePick> templatePick;
    QList<Media> media;

    static std::optional<CardV1> fromJson(const QJsonValue& json);
    friend bool operator==(const CardV1&, const CardV1&) = default;
};
