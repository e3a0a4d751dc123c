#include "utils/currency_symbol.h"

#include <QHash>

QString currencySymbol(const std::optional<QString>& code)
{
    static const QHash<QString, QString> symbols = {
        { QStringLiteral("USD"), QStringLiteral("$") },
        { QStringLiteral("CAD"), QStringLiteral("C$") },
        { QStringLiteral("AUD"), QStringLiteral("A$") },
        { QStringLiteral("EUR"), QStringLiteral("€") },
        { QStringLiteral("GBP"), QStringLiteral("£") },
        { QStringLiteral("INR"), QStringLiteral("₹") },
        { QStringLiteral("JPY"), QStringLiteral("¥") },
        { QStringLiteral("CNY"), QStringLiteral("¥") },
        { QStringLiteral("KRW"), QStringLiteral("₩") },
        { QStringLiteral("BRL"), QStringLiteral("R$") },
        { QStringLiteral("MXN"), QStringLiteral("$") },
        { QStringLiteral("CHF"), QStringLiteral("CHF") },
        { QStringLiteral("SGD"), QStringLiteral("S$") },
        { QStringLiteral("HKD"), QStringLiteral("HK$") },
        { QStringLiteral("AED"), QStringLiteral("د.إ") },
        { QStringLiteral("SAR"), QStringLiteral("﷼") },
    };
    if (!code || code->trimmed().isEmpty())
        return QString();
    const QString upper = code->toUpper();
    return symbols.value(upper, upper);
}
