// The items of the paired charts of the money pages: `PairedBar`, one period with two values side by side
// (on the spending page out and in, with their bar texts), and `PairedRow`, one labelled row of a current
// value against its usual value. Plain immutable records; a quiet row's label is drawn in secondary text.
#pragma once

#include <QString>

#include <optional>

struct PairedBar {
    QString label;                       // the period
    std::optional<double> first;
    std::optional<double> second;
    std::optional<QString> firstText;    // e.g. "Out " and the formatted amount
    std::optional<QString> secondText;
    bool operator==(const PairedBar&) const = default;
};

struct PairedRow {
    QString label;
    double current = 0;
    std::optional<double> usual;
    QString valueText;
    bool quiet = false;
    bool operator==(const PairedRow&) const = default;
};
