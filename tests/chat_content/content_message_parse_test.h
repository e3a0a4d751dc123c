// The table-driven cases of the source-item parser and the card's derived values.
#pragma once

#include <QObject>

class ContentMessageParseTest : public QObject {
    Q_OBJECT
private slots:
    void extractsMarkers_data();
    void extractsMarkers();
    void formatsDates_data();
    void formatsDates();
    void scorePillTextAndBands();
    void firstMeaningfulLineAndLegacyPost();
    void summariesAreNeverShownTwice_data();
    void summariesAreNeverShownTwice();
    void platformsAndStoryKinds_data();
    void platformsAndStoryKinds();
    void postDetails();
    void headlineVideoTitleAndDate();
    void matchedDecisionRows();
};
