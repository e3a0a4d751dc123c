#include "app_entry.h"

#include "root_view.h"
#include "theme/active_theme.h"
#include "theme/app_fonts.h"

#include <QVBoxLayout>
#include <QWidget>

void startApplication(QWidget* window, const QStringList& arguments)
{
    Q_UNUSED(arguments);
    AppFonts::ensureLoaded();
    ActiveTheme::instance().install();
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RootView(window));
}
