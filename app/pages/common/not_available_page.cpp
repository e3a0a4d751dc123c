#include "pages/common/not_available_page.h"

#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

NotAvailablePage::NotAvailablePage(const QString& screen, const QString& location, QWidget* parent)
    : QWidget(parent)
    , screen_(screen)
{
    setObjectName(QStringLiteral("NotAvailablePage"));
    setProperty("screen", screen);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(8);
    layout->addStretch(1);

    auto* title = new QLabel(titleForScreen(screen), this);
    title->setObjectName(QStringLiteral("NotAvailableTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto* message = new QLabel(tr("This screen is not available yet."), this);
    message->setObjectName(QStringLiteral("NotAvailableMessage"));
    message->setAlignment(Qt::AlignCenter);
    layout->addWidget(message);

    auto* where = new QLabel(location, this);
    where->setObjectName(QStringLiteral("NotAvailableLocation"));
    QFont mono = QFont(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(message->font().pointSizeF() * 0.9);
    where->setFont(mono);
    where->setForegroundRole(QPalette::PlaceholderText);
    where->setAlignment(Qt::AlignCenter);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);

    layout->addStretch(2);
}

QString NotAvailablePage::titleForScreen(const QString& screen)
{
    QString name = screen;
    static const QRegularExpression version(QStringLiteral("^V\\d+|V\\d+$"));
    name.remove(version);
    for (const auto& suffix : { QStringLiteral("Page"), QStringLiteral("Screen"), QStringLiteral("Route") }) {
        if (name.endsWith(suffix) && name.size() > suffix.size()) {
            name.chop(suffix.size());
            break;
        }
    }
    QString words;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (i > 0 && c.isUpper()) {
            const bool afterLower = name.at(i - 1).isLower() || name.at(i - 1).isDigit();
            const bool endsAcronym = name.at(i - 1).isUpper() && i + 1 < name.size() && name.at(i + 1).isLower();
            if (afterLower || endsAcronym)
                words += QLatin1Char(' ');
        }
        words += c;
    }
    return words;
}
