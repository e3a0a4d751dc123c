#include "widgets/dashboard/section_label.h"

EditableSectionLabel::EditableSectionLabel(QString label, QString standardLabel,
                                           std::function<void(std::optional<QString>)> onRename, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), standardLabel_(std::move(standardLabel)), onRename_(std::move(onRename))
{
}

QString EditableSectionLabel::restText() const { return label_.toUpper(); }
void EditableSectionLabel::startEditing() { }
void EditableSectionLabel::commit() { }
void EditableSectionLabel::cancel() { }
bool EditableSectionLabel::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }
void EditableSectionLabel::showEditing(bool) { }
