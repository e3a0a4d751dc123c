// The state of the form that makes a new drive file from a template: the chosen template, the name, and,
// for a built-in sheet template with columns, the editable first row.
//
// - Start: the template whose id is the preselected one; else the first built-in template with columns;
//   else the first template. The first row is a copy of its columns (empty without).
// - `request()`: none while the trimmed name is empty; else the chosen template, the trimmed name and,
//   when `hasFirstRow()` (a built-in "sheet" template with columns), the columns trimmed with empty ones
//   left out. `changed()` follows every change; the form publishes the request after the frame.
// - Columns: `addColumn` (while fewer than 26) adds "Column <n>" and starts renaming it; `commitColumn`
//   puts the trimmed text in place, or removes the column when it is empty, and ends renaming;
//   `isChanged(i)` tells a column whose text differs from the template's column at that place.
//
// Tests: tests/source_browser/new_files_test.cpp.
#pragma once

#include "models/document_source.h"
#include "toolkit/change_notifier.h"
#include "view_models/documents/source_browser_model.h"

#include <optional>

class MakeFileFormState : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 26;
    static constexpr int kColumnMaxLength = 60;

    MakeFileFormState(QList<SourceTemplate> templates, std::optional<QString> preselect, QObject* parent = nullptr);

    const QList<SourceTemplate>& templates() const { return templates_; }
    const SourceTemplate& chosen() const { return chosen_; }
    const QString& name() const { return name_; }
    const QStringList& firstRow() const { return firstRow_; }
    std::optional<int> editing() const { return editing_; }

    void setName(const QString& name);
    void choose(const SourceTemplate& sourceTemplate);
    void startRenaming(int column);
    void commitColumn(int column, const QString& text);
    void removeColumn(int column);
    bool canAddColumn() const { return firstRow_.size() < kMaxColumns; }
    void addColumn();
    bool isChanged(int column) const;

    bool hasFirstRow() const;
    std::optional<SourceMakeRequest> request() const;

private:
    QList<SourceTemplate> templates_;
    SourceTemplate chosen_;
    QString name_;
    QStringList firstRow_;
    std::optional<int> editing_;
};
