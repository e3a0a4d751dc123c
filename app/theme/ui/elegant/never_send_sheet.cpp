#include "theme/ui/elegant/never_send_sheet.h"

#include "pages/common/themed_label.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_sheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A bullet row: a 5-across dot in txtPrimary, 7 below the top and 8 before the text.
class NeverSendBulletRow : public QWidget {
public:
    explicit NeverSendBulletRow(const QString& text, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("NeverSendRow"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(5 + 8, 0, 0, 0);
        row->setSpacing(0);
        auto* label = new ThemedLabel(text, [](const QWidget*) { return AppTheme::bodyMedium().withHeight(1.4); },
                                      AppTheme::txtPrimary, this);
        label->setObjectName(QStringLiteral("NeverSendRowText"));
        label->setWordWrap(true);
        row->addWidget(label, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::txtPrimary(this));
        painter.drawEllipse(QRectF(0, 7, 5, 5));
    }
};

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
    column->addSpacing(12);
    for (const QString& item : neverSendItems()) {
        column->addWidget(new NeverSendBulletRow(item, body));
        column->addSpacing(8);
    }
    column->addSpacing(8);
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
