// The narrow-window form of a page's intro: one or two sentences and a follow-up link, shown on the
// first visit to the page only (the seen flag is stored under PageIntroCard::seenPrefsKey(id)).
//
// `PageIntroPhoneLine(card, pageName)`: the narrow-window line, shown on the first visit only (stores
// "pageIntroCard.seen.<id>"). Its link is "Ask Orlo about this page" (focuses the `FloatingComposerSession` of
// `AppScope`, seeded with `askQuestion(pageName)` unless a draft is there) when the installed
// `setComposerAlwaysRule(route)` says the composer always shows, else "More help" (`setHelpOpener`, default:
// navigate to "/help"); none on "/help" pages. The shell installs both rules.
#pragma once

#include "theme/ui/elegant/surfaces/page_intro_card.h"

#include <QWidget>

#include <functional>
#include <optional>

class FollowUpLink;

class PageIntroPhoneLine : public QWidget {
    Q_OBJECT
public:
    // Whether the floating composer shows on the route (its policy is "always"). Until the shell
    // installs its rule, no route counts as such and the line offers "More help".
    using ComposerAlwaysRule = std::function<bool(const QString& route)>;
    static void setComposerAlwaysRule(ComposerAlwaysRule rule);
    // Opens the help of the page that holds `context`. Until the shell installs its own, the help hub.
    using HelpOpener = std::function<void(QWidget* context)>;
    static void setHelpOpener(HelpOpener opener);

    PageIntroPhoneLine(PageIntroCardParams card, QString pageName, QWidget* parent = nullptr);

    // "What can I do on the \"<page>\" page?"
    static QString askQuestion(const QString& pageName);
    // The help hub's own pages: "/help" and anything under "/help/".
    static bool isHelpPath(const QString& path);

    const PageIntroCardParams& card() const { return card_; }
    QString pageName() const { return pageName_; }
    // Absent until the stored flag has been read.
    std::optional<bool> firstVisit() const { return firstVisit_; }
    QString text() const;
    // The link under the text; null until shown on a page outside the help hub.
    FollowUpLink* link() const { return link_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 0, 0 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void readFlag();
    void refreshLink();
    void askOrlo();
    void openHelp();
    qreal textHeight(qreal width) const;

    PageIntroCardParams card_;
    QString pageName_;
    std::optional<bool> firstVisit_;
    FollowUpLink* link_ = nullptr;
    QString linkRoute_;
};
