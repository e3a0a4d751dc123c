// The payload of a "form-proposal-v1" interrupt: the assistant proposes a form (a set of questions the
// business wants answered) with where the answers go and who may answer. Wraps a copy of the raw payload
// map; every reader is lenient (a missing or mistyped key gives the stated default) and none changes it.
//
// Who may answer: `access()` reads "ANYONE" only when the payload says so, in any letter case; anything
// else, missing or unknown included, is the narrower "TEAM". The card confirms the reading back through
// withEdits, so a wider reading than the assistant proposed would open the form to everyone.
//
// withEdits builds the payload the confirm answer sends: the user's labels, options, required flags,
// title, kind and access applied to copies; every other key of the payload, its form and its questions is
// kept. (Objects here keep their keys sorted, as the payload map already does when it arrives.)
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One kind of form the user may choose.
struct FormKindOption {
    QString kind;
    QString label;

    friend bool operator==(const FormKindOption&, const FormKindOption&) = default;
};

class FormProposalPayloadV1 {
public:
    static inline const QString kAccessTeam = QStringLiteral("TEAM");
    static inline const QString kAccessAnyone = QStringLiteral("ANYONE");
    // Shown when the payload names no destination.
    static inline const QString kDefaultDestinationLabel = QStringLiteral("A new sheet in Orlo");

    static FormProposalPayloadV1 fromJson(const QJsonObject& payload) { return FormProposalPayloadV1(payload); }

    const QJsonObject& raw() const { return raw_; }

    // The proposed form (the payload's form object), else an empty object.
    QJsonObject form() const;
    // The form's title; "" when missing.
    QString title() const;
    // The form's intro when it is text.
    std::optional<QString> intro() const;
    // The questions: the objects of the form's fields, in order.
    QList<QJsonObject> fields() const;
    // True when the form's title is text and its fields a list.
    bool isReadable() const;
    // "kind"; "" when missing.
    QString kind() const;
    // The elements of "kindOptions" whose "kind" and "label" are both text, in order.
    QList<FormKindOption> kindOptions() const;
    // kAccessAnyone when "access" is "ANYONE" in any letter case, else kAccessTeam.
    QString access() const;
    // accessScope.subtreeLabel when it is text.
    std::optional<QString> subtreeLabel() const;
    // destination.label when it is text that is not blank, else kDefaultDestinationLabel.
    QString destinationLabel() const;
    // True when "mode" is "edit".
    bool isEdit() const;
    // The objects of "ops", in order, as they are.
    QList<QJsonObject> ops() const;

    // A copy of the payload with the user's edits:
    // - per question (by its "id"): a label that is not blank sets "label" (trimmed); a flag given for the
    //   id sets "required", false included; a non-empty option list sets "options";
    // - a title that is not blank sets the form's title (trimmed); its fields are the edited question list;
    // - `chosenKind` sets "kind" only when it is exactly one of kindOptions();
    // - `chosenAccess` sets "access" only when it is "TEAM" or "ANYONE" (any letter case; written in
    //   capitals); otherwise the proposed value stays.
    QJsonObject withEdits(const QString& chosenAccess, const QString& chosenKind,
                          const QHash<QString, QString>& editedLabels,
                          const QHash<QString, QStringList>& editedOptions,
                          const QHash<QString, bool>& editedRequired, const QString& editedTitle) const;

private:
    explicit FormProposalPayloadV1(QJsonObject raw) : raw_(std::move(raw)) { }

    QJsonObject raw_;
};
