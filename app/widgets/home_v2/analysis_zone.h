// A card's analysis: a lead line, up to three bullet points and the compiled-at note. The editorial look
// sets the lead as a serif headline; the plain look sits on a faint blue band. `pointsOnly` leaves the lead
// out (the docked tile shows it elsewhere) and, in the editorial look, the note too. Draws nothing without
// a lead or points.
#pragma once

#include "widgets/home_v2/tile_accordion.h"

#include <QList>
#include <QWidget>

class QLabel;
class ThemedLabel;
struct HomeWidgetAnalysis;

class AnalysisZone : public QWidget {
    Q_OBJECT
public:
    AnalysisZone(const HomeWidgetAnalysis& analysis, bool pointsOnly, QWidget* parent = nullptr);
    AnalysisZone(TileAnalysis analysis, bool pointsOnly, QWidget* parent = nullptr);

    bool isEmpty() const { return empty_; }
    bool isEditorial() const { return editorial_; }
    QLabel* leadLabel() const { return lead_; }
    QList<QWidget*> pointRows() const { return points_; }
    QLabel* noteLabel() const { return note_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The look follows the nearest editorial scope once the zone is placed.
    bool event(QEvent* event) override;

private:
    void build();

    TileAnalysis analysis_;
    bool pointsOnly_;
    bool empty_ = true;
    bool editorial_ = false;
    QLabel* lead_ = nullptr;
    QList<QWidget*> points_;
    QLabel* note_ = nullptr;
};
