// The card of a source-item answer (news article, post, video): a header strip with the source, score,
// date and matched decisions, the item itself or the message text, a lead summary and two collapsible
// sections, "Extended Summary" and "Why this matters". Inputs never change from inside; the three open
// flags live as long as the card and survive new inputs.
//
// `ContentMessageCard(content, metadata, createdAt)`: the card; `setInputs` keeps the three open flags (matched
// decisions, "Extended Summary", "Why this matters"). Object names of its parts (`contentCardHeader`,
// `contentCardDecisionsChevron`, `contentCardExtendedRow`, `contentCardWhyRow`, `contentCardSourceMaterial`...) are
// stable for tests. Markdown is drawn by the transcript's markdown view (`chatMarkdownView`), data visuals included. Assets
// `assets/icons/news.svg` and `linkedin.svg` were added.
//
// Tests: `tests/chat_content/`; shots `content_card_{news,post,video,plain}_{light,dark}.png`.
#pragma once

#include "widgets/chat/content_message_parse.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class ShadowCaster;

class ContentMessageCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 14;
    static constexpr int kChevronMs = 180;

    ContentMessageCard(QString content, QJsonObject metadata, QDateTime createdAt, QWidget* parent = nullptr);

    // New inputs for a shown card: rebuilt, open flags kept.
    void setInputs(QString content, QJsonObject metadata, QDateTime createdAt);

    const ContentCardModel& model() const { return model_; }
    bool decisionsOpen() const { return decisionsOpen_; }
    bool extendedSummaryOpen() const { return extendedOpen_; }
    bool whyThisMattersOpen() const { return whyOpen_; }

    // The card's rounded shape in its own coordinates.
    QPainterPath shape() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildSourceMaterial();
    QWidget* buildSection(const QString& label, const QString& hideName, const QString& showName, bool open,
        bool wasOpen, const char* objectName, void (ContentMessageCard::*toggle)());
    void toggleDecisions();
    void toggleExtended();
    void toggleWhy();

    QString content_;
    QJsonObject metadata_;
    QDateTime createdAt_;
    ContentCardModel model_;
    bool decisionsOpen_ = false;
    bool extendedOpen_ = false;
    bool whyOpen_ = false;
    // The flag that flipped last, with its old value, so that its chevron animates from where it was.
    int lastToggled_ = -1;
    QVBoxLayout* layout_;
    QPointer<QWidget> body_;
    ShadowCaster* shadow_;
};
