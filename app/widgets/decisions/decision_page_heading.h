// The heading of a page about one decision (its activity, its places, one of its actions): the title
// "Decisions I Make" and the crumbs "All decisions" (to the list), "This decision" (`back`, run only while
// the page lives) and `here`, the page itself.
#pragma once

#include <QString>

#include <functional>

class QVBoxLayout;
class QWidget;

void addDecisionSubpageHeading(QVBoxLayout* column, QWidget* page, std::function<void()> back, const QString& here);
