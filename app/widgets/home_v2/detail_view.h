// The views of one detail block (`DetailBlockView` picks by kind): `DetailText` (an upper-case label over
// the value), `DetailMeter` (label, percentage and a bar), `DetailRows` (rows separated by space, or by a
// ridge before a row with a signal) of `DetailRowView` (a leading mark from `detailRowLeading`, title,
// subtitle and, for a signal row, its signal line).
#pragma once

#include "models/home/preview_item.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class HighlightedText;

QWidget* detailBlockView(const WidgetDetailBlock& block, const QColor& accent, QWidget* parent = nullptr);

class DetailText : public QWidget {
    Q_OBJECT
public:
    DetailText(std::optional<QString> label, QString value, QWidget* parent = nullptr);
    HighlightedText* labelLabel() const { return label_; }
    HighlightedText* valueLabel() const { return value_; }

private:
    HighlightedText* label_ = nullptr;
    HighlightedText* value_ = nullptr;
};

class DetailMeter : public QWidget {
    Q_OBJECT
public:
    DetailMeter(QString label, double value, PreviewTone tone, QWidget* parent = nullptr);
    double fraction() const { return fraction_; }
    QString percentText() const;
    QWidget* bar() const { return bar_; }

private:
    double fraction_;
    PreviewTone tone_;
    QWidget* bar_ = nullptr;
};

class DetailRowView : public QWidget {
    Q_OBJECT
public:
    DetailRowView(WidgetDetailRow row, QColor accent, QWidget* parent = nullptr);
    bool isSignalRow() const { return row_.signal.has_value(); }
    QWidget* leading() const { return leading_; }
    HighlightedText* titleLabel() const { return title_; }
    HighlightedText* subtitleLabel() const { return subtitle_; }

private:
    WidgetDetailRow row_;
    QWidget* leading_ = nullptr;
    HighlightedText* title_ = nullptr;
    HighlightedText* subtitle_ = nullptr;
};

class DetailRows : public QWidget {
    Q_OBJECT
public:
    DetailRows(QList<WidgetDetailRow> rows, QColor accent, QWidget* parent = nullptr);
    QList<DetailRowView*> rowViews() const { return rows_; }

private:
    QList<DetailRowView*> rows_;
};

// The leading mark of a plain detail row: its SVG icon, else an accent dot, or its marker's tone dot.
QWidget* detailRowLeading(const WidgetDetailRow& row, const QColor& accent, QWidget* parent = nullptr);
