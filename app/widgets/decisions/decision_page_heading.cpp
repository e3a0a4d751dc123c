#include "widgets/decisions/decision_page_heading.h"

#include "theme/ui/elegant/surfaces/elegant_breadcrumbs.h"
#include "theme/ui/elegant/surfaces/page_title.h"
#include "toolkit/router.h"

#include <QPointer>
#include <QVBoxLayout>

void addDecisionSubpageHeading(QVBoxLayout* column, QWidget* page, std::function<void()> back, const QString& here)
{
    column->addWidget(new ElegantPageTitle({ .title = QStringLiteral("Decisions I Make") }));
    const QPointer<QWidget> self(page);
    column->addWidget(new ElegantBreadcrumbs({ .crumbs = {
        { QStringLiteral("All decisions"), [self] {
             if (self)
                 if (Router* router = Router::of(self))
                     router->go(QStringLiteral("/decisions"));
         } },
        { QStringLiteral("This decision"), [self, back = std::move(back)] {
             if (self && back)
                 back();
         } },
        { here, {} } } }));
}
