#include "view_models/documents/make_file_form_state.h"

MakeFileFormState::MakeFileFormState(QList<SourceTemplate> templates, std::optional<QString> preselect, QObject* parent)
    : ChangeNotifier(parent)
    , templates_(std::move(templates))
{
    const SourceTemplate* start = nullptr;
    for (const SourceTemplate& candidate : std::as_const(templates_))
        if (preselect && candidate.id == *preselect) {
            start = &candidate;
            break;
        }
    if (!start)
        for (const SourceTemplate& candidate : std::as_const(templates_))
            if (!candidate.mine && candidate.headers && !candidate.headers->isEmpty()) {
                start = &candidate;
                break;
            }
    if (!start && !templates_.isEmpty())
        start = &templates_.first();
    if (start) {
        chosen_ = *start;
        firstRow_ = start->headers.value_or(QStringList());
    }
}

void MakeFileFormState::setName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    notifyListeners();
}

void MakeFileFormState::choose(const SourceTemplate& sourceTemplate)
{
    chosen_ = sourceTemplate;
    firstRow_ = sourceTemplate.headers.value_or(QStringList());
    editing_.reset();
    notifyListeners();
}

void MakeFileFormState::startRenaming(int column)
{
    if (column < 0 || column >= firstRow_.size())
        return;
    editing_ = column;
    notifyListeners();
}

void MakeFileFormState::commitColumn(int column, const QString& text)
{
    if (column >= 0 && column < firstRow_.size()) {
        const QString trimmed = text.trimmed().left(kColumnMaxLength);
        if (trimmed.isEmpty())
            firstRow_.removeAt(column);
        else
            firstRow_[column] = trimmed;
    }
    editing_.reset();
    notifyListeners();
}

void MakeFileFormState::removeColumn(int column)
{
    if (column < 0 || column >= firstRow_.size())
        return;
    firstRow_.removeAt(column);
    if (editing_ && *editing_ >= column)
        editing_.reset();
    notifyListeners();
}

void MakeFileFormState::addColumn()
{
    if (!canAddColumn())
        return;
    firstRow_.append(QStringLiteral("Column %1").arg(firstRow_.size() + 1));
    editing_ = int(firstRow_.size()) - 1;
    notifyListeners();
}

bool MakeFileFormState::isChanged(int column) const
{
    const QStringList headers = chosen_.headers.value_or(QStringList());
    return column < 0 || column >= headers.size() || column >= firstRow_.size() || headers.at(column) != firstRow_.at(column);
}

bool MakeFileFormState::hasFirstRow() const
{
    return !chosen_.mine && chosen_.kind == QLatin1String("sheet") && chosen_.headers && !chosen_.headers->isEmpty();
}

std::optional<SourceMakeRequest> MakeFileFormState::request() const
{
    const QString name = name_.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    SourceMakeRequest made { .pickFile = false, .sourceTemplate = chosen_, .name = name };
    if (hasFirstRow()) {
        QStringList columns;
        for (const QString& column : firstRow_)
            if (!column.trimmed().isEmpty())
                columns.append(column.trimmed());
        made.firstRow = columns;
    }
    return made;
}
