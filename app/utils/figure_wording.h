// The house style for figures: money, counts and "how long ago". A negative value starts with the minus
// sign U+2212, a missing value is the em dash U+2014, digits are grouped with ",", in thousands or in the
// Indian lakh and crore system.
//
// Figures, calendar wording (`utils/calendar_wording.h`), device zone suggestion, step summary, playbook chapters,
// `withUtmSource` (`utils/outbound_link.h`, own hosts in `OutboundLinkSettings`) and item words are pure functions.
// Calendar rows: `models/tracked_event.h`.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

enum class NumberSystem {
    indian, // 1,23,45,678; compact units Cr, L, K
    international, // 12,345,678; compact units Bn, Mn, K
};

// `indian` when the territory of the current locale is India, otherwise `international`.
NumberSystem operatorNumberSystem();
// `indian` for INR (any case), otherwise operatorNumberSystem().
NumberSystem numberSystemFor(const std::optional<QString>& currency);

// 12,345,678; "−1,000" for a negative number.
QString groupThousands(qint64 n);

// Short money text for decks, tiles and cells: "$9,999", "$12.5K", "−₹1.2L", "CHF 1.5K".
QString formatMoneyCompact(const std::optional<double>& amount, const std::optional<QString>& currency);
// Full money text, grouped, with `decimals` fixed decimals when above 0: "₹1,23,456.50".
QString formatMoneyExact(const std::optional<double>& amount, const std::optional<QString>& currency, int decimals = 0);
// Short count text in the locale's number system: "9,999", "12.3K", "4.5L".
QString formatCountCompact(const std::optional<double>& n);
// Full grouped count text in the locale's number system.
QString formatCountExact(const std::optional<double>& n);

// "Never", "just now", "45s ago", "5m ago", "3h ago", "12d ago", "1mo ago", "1y ago", measured to `now`.
QString formatRelativeTime(const std::optional<QDateTime>& t, const QDateTime& now);
// The same, measured to the device clock.
QString formatRelativeTime(const std::optional<QDateTime>& t);
