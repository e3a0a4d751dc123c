#include "models/interrupts/form_proposal_payload_v1.h"

#include "models/proposals/blueprint_key.h"
#include "utils/json_read.h"

#include <QJsonArray>

namespace {

QList<QJsonObject> formProposalObjectsOf(const QJsonValue& list)
{
    QList<QJsonObject> objects;
    for (const QJsonValue& element : list.toArray()) {
        if (element.isObject())
            objects.append(element.toObject());
    }
    return objects;
}

// "TEAM" or "ANYONE" in canonical form for either word in any letter case; nothing for other text.
std::optional<QString> formProposalAccessOf(const QString& text)
{
    if (text.compare(FormProposalPayloadV1::kAccessTeam, Qt::CaseInsensitive) == 0)
        return FormProposalPayloadV1::kAccessTeam;
    if (text.compare(FormProposalPayloadV1::kAccessAnyone, Qt::CaseInsensitive) == 0)
        return FormProposalPayloadV1::kAccessAnyone;
    return std::nullopt;
}

} // namespace

QJsonObject FormProposalPayloadV1::form() const
{
    return json::readObject(raw_, blueprintKey());
}

QString FormProposalPayloadV1::title() const
{
    return json::readString(form(), u"title");
}

std::optional<QString> FormProposalPayloadV1::intro() const
{
    return json::optString(form(), u"intro");
}

QList<QJsonObject> FormProposalPayloadV1::fields() const
{
    return formProposalObjectsOf(form().value(QStringLiteral("fields")));
}

bool FormProposalPayloadV1::isReadable() const
{
    const QJsonObject s = form();
    return s.value(QStringLiteral("title")).isString() && s.value(QStringLiteral("fields")).isArray();
}

QString FormProposalPayloadV1::kind() const
{
    return json::readString(raw_, u"kind");
}

QList<FormKindOption> FormProposalPayloadV1::kindOptions() const
{
    QList<FormKindOption> options;
    for (const QJsonObject& option : formProposalObjectsOf(raw_.value(QStringLiteral("kindOptions")))) {
        const QJsonValue kind = option.value(QStringLiteral("kind"));
        const QJsonValue label = option.value(QStringLiteral("label"));
        if (kind.isString() && label.isString())
            options.append({kind.toString(), label.toString()});
    }
    return options;
}

QString FormProposalPayloadV1::access() const
{
    const auto read = formProposalAccessOf(json::readString(raw_, u"access"));
    return read == kAccessAnyone ? kAccessAnyone : kAccessTeam;
}

std::optional<QString> FormProposalPayloadV1::subtreeLabel() const
{
    const auto scope = json::optObject(raw_, u"accessScope");
    return scope ? json::optString(*scope, u"subtreeLabel") : std::nullopt;
}

QString FormProposalPayloadV1::destinationLabel() const
{
    if (const auto destination = json::optObject(raw_, u"destination")) {
        const QString label = json::readString(*destination, u"label");
        if (!label.trimmed().isEmpty())
            return label;
    }
    return kDefaultDestinationLabel;
}

bool FormProposalPayloadV1::isEdit() const
{
    return json::readString(raw_, u"mode") == QLatin1String("edit");
}

QList<QJsonObject> FormProposalPayloadV1::ops() const
{
    return formProposalObjectsOf(raw_.value(QStringLiteral("ops")));
}

QJsonObject FormProposalPayloadV1::withEdits(const QString& chosenAccess, const QString& chosenKind,
                                             const QHash<QString, QString>& editedLabels,
                                             const QHash<QString, QStringList>& editedOptions,
                                             const QHash<QString, bool>& editedRequired,
                                             const QString& editedTitle) const
{
    QJsonArray editedFields;
    for (QJsonObject field : fields()) {
        const QString id = json::readIdText(field, u"id");
        const QString label = editedLabels.value(id).trimmed();
        if (!label.isEmpty())
            field.insert(QStringLiteral("label"), label);
        if (const auto required = editedRequired.constFind(id); required != editedRequired.cend())
            field.insert(QStringLiteral("required"), *required);
        if (const auto options = editedOptions.constFind(id);
            options != editedOptions.cend() && !options->isEmpty())
            field.insert(QStringLiteral("options"), QJsonArray::fromStringList(*options));
        editedFields.append(field);
    }

    QJsonObject payload = raw_;
    QJsonObject editedForm = form();
    if (const QString title = editedTitle.trimmed(); !title.isEmpty())
        editedForm.insert(QStringLiteral("title"), title);
    editedForm.insert(QStringLiteral("fields"), editedFields);
    payload.insert(blueprintKey(), editedForm);

    for (const FormKindOption& option : kindOptions()) {
        if (option.kind == chosenKind) {
            payload.insert(QStringLiteral("kind"), chosenKind);
            break;
        }
    }
    if (const auto access = formProposalAccessOf(chosenAccess))
        payload.insert(QStringLiteral("access"), *access);
    return payload;
}
