#include "theme/ui/elegant/fields/elegant_select.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"

#include <QAtomicInteger>
#include <QHBoxLayout>

namespace {

QString formsNextSelectKey()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("elegantSelect.%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

} // namespace

ElegantSelectBase::ElegantSelectBase(QWidget* parent)
    : QWidget(parent)
    , anchorKey_(formsNextSelectKey())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    trigger_ = new ElegantDropdownButton({}, this);
    row->addWidget(trigger_);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The plain fill is resolved from the theme: resolve it again when the theme changes.
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, [this] { applyLook(look_); });
}

void ElegantSelectBase::applyLook(ElegantSelectLook look)
{
    look_ = std::move(look);
    ElegantDropdownButtonParams button;
    button.anchorKey = anchorKey_;
    button.text = look_.text;
    button.height = look_.height;
    // A plain select sits on the secondary ground; a pill keeps the button's own card colour.
    if (look_.fillColor)
        button.fillColor = look_.fillColor;
    else if (!look_.pill)
        button.fillColor = AppTheme::bgSecondary(this);
    button.textColor = look_.textColor;
    button.pill = look_.pill;
    button.label = look_.leadingText;
    button.opacity = opacity();
    if (look_.enabled)
        button.onTap = [this] { open(); };
    trigger_->setParams(std::move(button));
    trigger_->setEnabled(look_.enabled);
    updateGeometry();
}

void ElegantSelectBase::open()
{
    if (!look_.enabled)
        return;
    if (!menu_.isDismissed())
        menu_.dismiss();
    menu_ = showMenu();
}
