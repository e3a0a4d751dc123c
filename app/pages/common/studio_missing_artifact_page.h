// Shown by a studio editor location reached without the artifact it edits (typed, restored or opened
// without it): says what could not be opened instead of failing.
#pragma once

#include <QWidget>

class StudioMissingArtifactPage : public QWidget {
    Q_OBJECT
public:
    StudioMissingArtifactPage(const QString& title, const QString& message, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
