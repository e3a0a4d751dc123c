// The band that opens a page with what the page is for (and an example). The user hides it for good per
// page with its close button; the choice lives in the preference store under dismissedPrefsKey(id).
// Until the stored flag has been read the card takes no space and draws nothing.
//
// `PageIntroCard(PageIntroCardParams{id, title, description, shortDescription, kicker, example})`: the band that
// opens a page; reads "pageIntroCard.dismissed.<id>" on creation (unreadable store: shown) and takes no space while
// hidden; `dismiss()` hides it at once and stores true (a failed write is ignored). `dismissedPrefsKey(id)`,
// `seenPrefsKey(id)`, `layOut(width, expanded)` (the geometry). The flags go through
// `PageIntroFlagStore::current()` (the preferences; tests `install` a store of their own).
#pragma once

#include "theme/orlo_tokens.h"
#include "theme/pressable_widget.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

struct PageIntroCardParams {
    QString id;                                 // stable id of the page's intro ("calendar")
    QString title;
    QString description;
    std::optional<QString> shortDescription;    // shorter form for the phone line
    std::optional<QString> kicker;              // lead-in above the title ("What is on your")
    std::optional<QString> example;             // shown after "e.g., "
};

// Where the intro controls keep their two boolean flags. read() answers nothing for a missing key and
// throws when the store cannot be read; write() throws when it cannot write.
class PageIntroFlagStore {
public:
    virtual ~PageIntroFlagStore() = default;
    virtual std::optional<bool> read(const QString& key) = 0;
    virtual void write(const QString& key, bool value) = 0;

    // The store in force: the application's preferences unless a test installed another (nullptr
    // restores the preferences).
    static PageIntroFlagStore& current();
    static void install(std::shared_ptr<PageIntroFlagStore> store);
};

class PageIntroDismissButton;

class PageIntroCard : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t kLeadGlyph = 0xE412;
    static constexpr int kGapBelow = OrloSpacing::kXl;

    explicit PageIntroCard(PageIntroCardParams params, QWidget* parent = nullptr);

    static QString dismissedPrefsKey(const QString& id);
    static QString seenPrefsKey(const QString& id);

    const PageIntroCardParams& params() const { return params_; }
    // Absent until the stored flag has been read.
    std::optional<bool> dismissed() const { return dismissed_; }
    bool isShowingCard() const { return dismissed_.has_value() && !*dismissed_; }
    // Hides the card at once and stores the choice (a failed write is ignored).
    void dismiss();
    PageIntroDismissButton* dismissButton() const { return dismissButton_; }

    // Where everything goes for a card `width` wide, on a wide (expanded) or narrow window.
    struct Layout {
        qreal height = 0;                       // band + the gap under it
        QRectF band;
        QRectF glyph;
        QRectF titleStack;
        QRectF rule;                            // empty on a narrow window
        QRectF description;
        QRectF dismiss;
        QStringList kickerLines;
        QStringList titleLines;
        QStringList descriptionLines;
        QStringList exampleLines;
    };
    Layout layOut(qreal width, bool expanded) const;
    bool hasKicker() const;
    bool hasExample() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void readFlag();
    void apply();
    bool expanded() const;

    PageIntroCardParams params_;
    std::optional<bool> dismissed_;
    PageIntroDismissButton* dismissButton_;
};

// The close button of the card: a 16-point close glyph with 6 of padding, a wash while hovered.
class PageIntroDismissButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 28;
    explicit PageIntroDismissButton(std::function<void()> onPressed, QWidget* parent = nullptr);
    Q_INVOKABLE void activate();
    QSize sizeHint() const override { return { kSize, kSize }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void trigger() override { activate(); }

private:
    std::function<void()> onPressed_;
};
