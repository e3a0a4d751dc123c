// Behaviour of the content card (header strip, sections, links, story bodies) and its gallery of screens.
#pragma once

#include <QObject>

class ContentCardTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void headerStripOpensDecisionsOnlyWhenThereAreSome();
    void chevronNamesTheDecisionCount();
    void sectionsToggleAndKeepTheirFlagsForNewInputs();
    void linksOpenTaggedThroughTheLauncher();
    void storyUpdatesNeverShowTheMessageText();
};
