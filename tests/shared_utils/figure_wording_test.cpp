#include "test_registry.h"

#include "device_tz.h"
#include "utils/figure_wording.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

const QLocale kFigureIndia(QLocale::English, QLocale::India);
const QLocale kFigureBritain(QLocale::English, QLocale::UnitedKingdom);

// Missing values are carried in the tables as NaN.
std::optional<double> figureArg(double value)
{
    return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

std::optional<QString> figureCurrency(const QString& code)
{
    return code.isNull() ? std::nullopt : std::optional<QString>(code);
}

} // namespace

class FigureWordingTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(kFigureBritain); }

    void moneyCompact_data()
    {
        const double missing = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing amount") << missing << QStringLiteral("USD") << QStringLiteral("\u2014");
        QTest::newRow("-0.4 rounds to zero without a sign") << -0.4 << QStringLiteral("USD") << QStringLiteral("$0");
        QTest::newRow("-0.6 rounds away from zero") << -0.6 << QStringLiteral("USD") << QStringLiteral("\u2212$1");
        QTest::newRow("half rounds away from zero") << 1234.5 << QStringLiteral("EUR") << QStringLiteral("€1,235");
        QTest::newRow("9999 stays exact") << 9999.0 << QStringLiteral("USD") << QStringLiteral("$9,999");
        QTest::newRow("10000 turns compact") << 10000.0 << QStringLiteral("USD") << QStringLiteral("$10K");
        QTest::newRow("one decimal kept") << 12500.0 << QStringLiteral("usd") << QStringLiteral("$12.5K");
        QTest::newRow("two decimals at most") << 4560000.0 << QStringLiteral("USD") << QStringLiteral("$4.56Mn");
        QTest::newRow("negative rupees in lakhs") << -120000.0 << QStringLiteral("INR") << QStringLiteral("\u2212₹1.2L");
        QTest::newRow("1000K steps up to 1Mn") << 999950.0 << QStringLiteral("USD") << QStringLiteral("$1Mn");
        QTest::newRow("100L steps up to 1Cr") << 9999999.0 << QStringLiteral("INR") << QStringLiteral("₹1Cr");
        QTest::newRow("1000Mn steps up to 1Bn") << 999999999.0 << QStringLiteral("USD") << QStringLiteral("$1Bn");
        QTest::newRow("largest unit never steps") << 2500000000.0 << QStringLiteral("INR") << QStringLiteral("₹250Cr");
        QTest::newRow("code as symbol takes a blank") << 15000.0 << QStringLiteral("CHF") << QStringLiteral("CHF 15K");
        QTest::newRow("unknown code upper-cased") << 1500.0 << QStringLiteral("xyz") << QStringLiteral("XYZ 1,500");
        QTest::newRow("no currency, no symbol") << 12345.0 << QString() << QStringLiteral("12.3K");
        QTest::newRow("INR groups the Indian way anywhere") << 9999.0 << QStringLiteral("INR") << QStringLiteral("₹9,999");
    }
    void moneyCompact()
    {
        QFETCH(double, amount);
        QFETCH(QString, currency);
        QFETCH(QString, text);
        for (const QByteArray& device : deviceZonesUnderTest()) {
            DeviceTzScope tz(device);
            QCOMPARE(formatMoneyCompact(figureArg(amount), figureCurrency(currency)), text);
        }
    }

    void moneyExact_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("USD") << 2 << QStringLiteral("\u2014");
        QTest::newRow("lakh grouping with decimals") << 123456.5 << QStringLiteral("INR") << 2 << QStringLiteral("₹1,23,456.50");
        QTest::newRow("tiny negative shows no minus") << -0.004 << QStringLiteral("USD") << 2 << QStringLiteral("$0.00");
        QTest::newRow("negative with decimals") << -1234.567 << QStringLiteral("USD") << 2 << QStringLiteral("\u2212$1,234.57");
        QTest::newRow("whole rupees") << 1234567.0 << QStringLiteral("INR") << 0 << QStringLiteral("₹12,34,567");
        QTest::newRow("whole dollars") << 1234567.0 << QStringLiteral("USD") << 0 << QStringLiteral("$1,234,567");
        QTest::newRow("negative whole rounds away") << -2.5 << QStringLiteral("EUR") << 0 << QStringLiteral("\u2212€3");
        QTest::newRow("code symbol with decimals") << 1000000.0 << QStringLiteral("CHF") << 1 << QStringLiteral("CHF 1,000,000.0");
    }
    void moneyExact()
    {
        QFETCH(double, amount);
        QFETCH(QString, currency);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(formatMoneyExact(figureArg(amount), figureCurrency(currency), decimals), text);
    }

    void countsFollowTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("n");
        QTest::addColumn<QString>("compact");
        QTest::addColumn<QString>("exact");
        QTest::addColumn<QString>("dollars");
        const double missing = std::numeric_limits<double>::quiet_NaN();
        const QString dash = QStringLiteral("\u2014");
        QTest::newRow("missing") << kFigureBritain << missing << dash << dash << dash;
        QTest::newRow("four digits alike in India") << kFigureIndia << 9999.0 << QStringLiteral("9,999") << QStringLiteral("9,999")
                                                    << QStringLiteral("$9,999");
        QTest::newRow("lakhs in India, also for dollars") << kFigureIndia << 123456.0 << QStringLiteral("1.23L")
                                                          << QStringLiteral("1,23,456") << QStringLiteral("$1.23L");
        QTest::newRow("thousands elsewhere") << kFigureBritain << 123456.0 << QStringLiteral("123K") << QStringLiteral("123,456")
                                             << QStringLiteral("$123K");
        QTest::newRow("negative count") << kFigureBritain << -12345.0 << QStringLiteral("\u221212.3K") << QStringLiteral("\u221212,345")
                                        << QStringLiteral("\u2212$12.3K");
        QTest::newRow("rounded first") << kFigureBritain << 999.6 << QStringLiteral("1,000") << QStringLiteral("1,000")
                                       << QStringLiteral("$1,000");
    }
    void countsFollowTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, n);
        QFETCH(QString, compact);
        QFETCH(QString, exact);
        QFETCH(QString, dollars);
        QLocale::setDefault(locale);
        QCOMPARE(formatCountCompact(figureArg(n)), compact);
        QCOMPARE(formatCountExact(figureArg(n)), exact);
        QCOMPARE(formatMoneyCompact(figureArg(n), QStringLiteral("USD")), dollars);
    }

    void groupThousandsPlacesCommas_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0");
        QTest::newRow("three digits") << qint64(999) << QStringLiteral("999");
        QTest::newRow("four digits") << qint64(1000) << QStringLiteral("1,000");
        QTest::newRow("negative millions") << qint64(-1234567) << QStringLiteral("\u22121,234,567");
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << QStringLiteral("9,223,372,036,854,775,807");
    }
    void groupThousandsPlacesCommas()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(groupThousands(n), text);
    }

    void relativeTime_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        const qint64 day = 86400;
        QTest::newRow("in the future") << qint64(-300) << QStringLiteral("just now");
        QTest::newRow("9 s") << qint64(9) << QStringLiteral("just now");
        QTest::newRow("10 s") << qint64(10) << QStringLiteral("10s ago");
        QTest::newRow("59 s") << qint64(59) << QStringLiteral("59s ago");
        QTest::newRow("60 s") << qint64(60) << QStringLiteral("1m ago");
        QTest::newRow("59 min 59 s") << qint64(3599) << QStringLiteral("59m ago");
        QTest::newRow("1 h") << qint64(3600) << QStringLiteral("1h ago");
        QTest::newRow("23 h 59 min") << qint64(day - 60) << QStringLiteral("23h ago");
        QTest::newRow("1 day") << day << QStringLiteral("1d ago");
        QTest::newRow("29 days") << 29 * day << QStringLiteral("29d ago");
        QTest::newRow("30 days") << 30 * day << QStringLiteral("1mo ago");
        QTest::newRow("59 days") << 59 * day << QStringLiteral("1mo ago");
        QTest::newRow("364 days") << 364 * day << QStringLiteral("12mo ago");
        QTest::newRow("365 days") << 365 * day << QStringLiteral("1y ago");
        QTest::newRow("800 days") << 800 * day << QStringLiteral("2y ago");
    }
    void relativeTime()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // Both sides of the spring change in New York and in London.
        const QList<QDateTime> nows = { QDateTime(QDate(2024, 3, 10), QTime(7, 30), Qt::UTC),
            QDateTime(QDate(2024, 3, 31), QTime(1, 0, 5), Qt::UTC) };
        for (const QByteArray& device : deviceZonesUnderTest()) {
            DeviceTzScope tz(device);
            for (const QDateTime& now : nows) {
                const QDateTime localNow = now.toLocalTime();
                QCOMPARE(formatRelativeTime(localNow.addSecs(-secondsAgo), now), text);
            }
        }
        QCOMPARE(formatRelativeTime(std::nullopt), QStringLiteral("Never"));
    }
};

QUENBY_TEST(FigureWordingTest)

#include "figure_wording_test.moc"
