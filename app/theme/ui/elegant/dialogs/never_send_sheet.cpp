#include "theme/ui/elegant/dialogs/never_send_sheet.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/elegant_bullet_row.h"
#include "theme/ui/elegant/dialogs/elegant_sheet.h"

#include <QVBoxLayout>

namespace {

QWidget* neverSendBody()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("NeverSendBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* intro = new ThemedLabel(QStringLiteral("No matter what a decision says, these always wait for you."),
                                  [](const QWidget*) { return AppTheme::bodySmall(); }, AppTheme::txtSecondary, body);
    intro->setObjectName(QStringLiteral("NeverSendIntro"));
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(OrloSpacing::kMd);
    for (const QString& item : neverSendItems()) {
        auto* row = new ElegantBulletRow(item, std::nullopt, body);
        row->setObjectName(QStringLiteral("NeverSendRow"));
        row->textLabel()->setObjectName(QStringLiteral("NeverSendRowText"));
        column->addWidget(row);
        column->addSpacing(OrloSpacing::kSm);
    }
    column->addSpacing(OrloSpacing::kSm);
    column->addStretch(1); // rows hug their text when the sheet is taller than the list
    return body;
}

} // namespace

QStringList neverSendItems()
{
    return {
        QStringLiteral("Anything urgent"),
        QStringLiteral("A reply to a competitor, or a media outlet you're tracking"),
        QStringLiteral("A blank draft, since there's nothing to send"),
        QStringLiteral("Anything Orlo itself isn't sure is safe to send unprompted"),
        QStringLiteral("A reply that states a price, a percentage, a date, or that something was already done"),
        QStringLiteral("A reply that states something as fact without Orlo checking it first"),
        QStringLiteral("A conversation where sending failed in the last day"),
    };
}

void showNeverSendSheet(QWidget* context)
{
    ElegantSheetOptions options;
    options.scrollable = true;
    // Not awaited: the sheet stays open on its own.
    showElegantSheet(neverSendBody(), context, QStringLiteral("Orlo will never send these on its own"), options);
}
