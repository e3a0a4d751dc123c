#include "widgets/profile/currency_setter.h"

#include "services/http/http_failure.h"
#include "theme/toast.h"
#include "theme/ui/elegant/pickers/list_picker.h"
#include "utils/friendly_error.h"

#include <QPointer>

const QList<ElegantCurrencyChoice>& elegantCurrencyChoices()
{
    static const QList<ElegantCurrencyChoice> choices {
        { QStringLiteral("INR"), QStringLiteral("Indian rupee") },
        { QStringLiteral("USD"), QStringLiteral("US dollar") },
        { QStringLiteral("EUR"), QStringLiteral("Euro") },
        { QStringLiteral("GBP"), QStringLiteral("British pound") },
        { QStringLiteral("AED"), QStringLiteral("UAE dirham") },
        { QStringLiteral("SAR"), QStringLiteral("Saudi riyal") },
        { QStringLiteral("QAR"), QStringLiteral("Qatari riyal") },
        { QStringLiteral("KWD"), QStringLiteral("Kuwaiti dinar") },
        { QStringLiteral("OMR"), QStringLiteral("Omani rial") },
        { QStringLiteral("BHD"), QStringLiteral("Bahraini dinar") },
        { QStringLiteral("SGD"), QStringLiteral("Singapore dollar") },
        { QStringLiteral("MYR"), QStringLiteral("Malaysian ringgit") },
        { QStringLiteral("IDR"), QStringLiteral("Indonesian rupiah") },
        { QStringLiteral("THB"), QStringLiteral("Thai baht") },
        { QStringLiteral("PHP"), QStringLiteral("Philippine peso") },
        { QStringLiteral("LKR"), QStringLiteral("Sri Lankan rupee") },
        { QStringLiteral("BDT"), QStringLiteral("Bangladeshi taka") },
        { QStringLiteral("NPR"), QStringLiteral("Nepalese rupee") },
        { QStringLiteral("PKR"), QStringLiteral("Pakistani rupee") },
        { QStringLiteral("HKD"), QStringLiteral("Hong Kong dollar") },
        { QStringLiteral("CNY"), QStringLiteral("Chinese yuan") },
        { QStringLiteral("JPY"), QStringLiteral("Japanese yen") },
        { QStringLiteral("KRW"), QStringLiteral("South Korean won") },
        { QStringLiteral("AUD"), QStringLiteral("Australian dollar") },
        { QStringLiteral("NZD"), QStringLiteral("New Zealand dollar") },
        { QStringLiteral("CAD"), QStringLiteral("Canadian dollar") },
        { QStringLiteral("MXN"), QStringLiteral("Mexican peso") },
        { QStringLiteral("BRL"), QStringLiteral("Brazilian real") },
        { QStringLiteral("CHF"), QStringLiteral("Swiss franc") },
        { QStringLiteral("SEK"), QStringLiteral("Swedish krona") },
        { QStringLiteral("NOK"), QStringLiteral("Norwegian krone") },
        { QStringLiteral("DKK"), QStringLiteral("Danish krone") },
        { QStringLiteral("PLN"), QStringLiteral("Polish zloty") },
        { QStringLiteral("TRY"), QStringLiteral("Turkish lira") },
        { QStringLiteral("ZAR"), QStringLiteral("South African rand") },
        { QStringLiteral("NGN"), QStringLiteral("Nigerian naira") },
        { QStringLiteral("KES"), QStringLiteral("Kenyan shilling") },
        { QStringLiteral("EGP"), QStringLiteral("Egyptian pound") },
    };
    return choices;
}

QCoro::Task<std::optional<QString>> pickAndSaveDefaultCurrency(QWidget* context, std::optional<QString> currency)
{
    const QPointer<QWidget> view(context);
    QList<ElegantPickerItem<QString>> items;
    for (const ElegantCurrencyChoice& choice : elegantCurrencyChoices())
        items.append({ choice.code, choice.label() });
    const QString title = QStringLiteral("Default currency");
    const auto picked = co_await showElegantPicker<QString>(context, currency.value_or(QString()), items, title);
    if (!picked)
        co_return std::nullopt;
    const QString code = picked->value;
    if (currency && code == *currency)
        co_return std::nullopt;

    std::optional<HttpFailure> failure;
    try {
        co_await UserService::saveDefaultCurrency(code);
    } catch (const HttpFailure& error) {
        failure = error;
    }
    if (failure) {
        if (view) {
            showError(view, QStringLiteral("Could not save the default currency"),
                      friendlyErrorMessage(*failure, QStringLiteral("save the default currency")));
        }
        co_return std::nullopt;
    }
    if (view)
        showSuccess(view, QStringLiteral("Default currency saved"),
                    QStringLiteral("I use it only when a figure, a sheet row, an incoming order or an invoice I draft "
                                   "doesn't say its own currency."));
    co_return code;
}

QCoro::Task<DefaultCurrencyRead> readDefaultCurrency()
{
    co_return co_await UserService::readDefaultCurrency();
}
