// Small blocks the project and check-in cards share: a wrapping row of widgets and the "I'd like to
// clarify" block of the assistant's open questions.
#pragma once

#include <QList>
#include <QStringList>

class QWidget;

namespace proposal_shared_views {

// The widgets in order, wrapped over as many lines as needed, `gap` apart both ways.
QWidget* wrapRow(const QList<QWidget*>& widgets, int gap);
// The section label "I'd like to clarify" over one bullet row per question; null when there are none.
QWidget* clarifyBlock(const QStringList& questions, const char* objectName);

} // namespace proposal_shared_views
