#include "app_entry.h"

#include "root_view.h"

#include <QVBoxLayout>
#include <QWidget>

void startApplication(QWidget* window, const QStringList& arguments)
{
    Q_UNUSED(arguments);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RootView(window));
}
