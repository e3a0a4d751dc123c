// Cards that stand in for a link written alone in assistant text: an in-app entity (fetched and
// summarised), a document, a picture or a video; anything else is a plain underlined link.
//
// `LinkCardRouter::buildLinkCard(href, text)` gives the view for a standalone link (never null, 4 px above and
// below): `EntityLinkCard` (skeleton, then the fetched title and summary, or the plain link when the fetch gives
// nothing or fails; fetches once, ignores a result after removal), `FileLinkCard`, `ImageLinkCard` (44 px thumbnail
// through `ImageLoader`), `VideoLinkCard`, or a `PlainLinkView` (in-app paths pushed on the router, others through
// `withUtmSource` and `UrlLauncher`).
//
// Seams (`LinkCardHooks::instance()`, `reset()`): `fetch` (default `fetchEntityLinkDisplay`: GET /tasks, /goals,
// /decisions, /notes, /reports, /contacts over `ApiHttpClient`, team members through
// `TeamService::getTeamMemberDetails`), `detectFormat` (default `detectLinkDocumentFormat`: the panel's
// format name of `DocumentFormatDetector::fromUrl`: extension, then `format`/`ext` query, then a signed PDF tail) and `openInPanel` — empty until the artifact side panel exists;
// while it is empty, file and video cards open outside and picture cards open `MediaViewer`. The panel's owner sets
// it (and, on a failed open, may close the panel by its own generation check).
//
// Tests: `tests/chat_links/` (classification table, wordings, views with hooks, the service fetch against the
// stand-in service); shots `chat_link_cards_{light,dark}`.
#pragma once

#include "services/chat/link_preview_service.h"
#include "theme/pressable_widget.h"
#include "widgets/chat/link_classification.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <QCoroTask>
#include <functional>
#include <optional>


struct EntityLinkDisplay {
    QString title;
    QString subtitle;
    bool operator==(const EntityLinkDisplay&) const = default;
};

// The wordings of the cards; `today` stands for the current local date.
namespace LinkCardText {
QString shortDate(const QDate& date, const QDate& today = QDate::currentDate());
QString prettyTaskStatus(const QString& status);
QString describeTask(const LinkedTask& task, const QDate& today = QDate::currentDate());
QString describeGoal(const LinkedGoal& goal, const QDate& today = QDate::currentDate());
QString describeDecision(const LinkedDecision& decision);
bool isPlaybookNote(const LinkedNote& note);
QString describeNote(const LinkedNote& note, const QDate& today = QDate::currentDate());
QString describeReport(const LinkedReport& report);
QString describeContact(const LinkedContact& contact);

EntityLinkDisplay displayOf(const LinkedTask& task);
EntityLinkDisplay displayOf(const LinkedGoal& goal);
EntityLinkDisplay displayOf(const LinkedDecision& decision, const QString& linkText);
EntityLinkDisplay displayOf(const LinkedNote& note);
EntityLinkDisplay displayOf(const LinkedReport& report);
EntityLinkDisplay displayOf(const LinkedContact& contact);
// Nothing when the member map has no usable name.
std::optional<EntityLinkDisplay> teamMemberDisplay(const QJsonObject& member);

// File card: the label, else the URL's last non-empty decoded segment ("PDF document" for "pdf"), else "File".
QString fileTitle(const QString& url, const std::optional<QString>& label);
QString fileSubtitle(LinkKind kind, const QString& url, const std::optional<QString>& extension);
// Picture and video cards: the label, else the last non-empty decoded segment, else `fallback`.
QString mediaTitle(const QString& url, const std::optional<QString>& label, const QString& fallback);
// The glyph of an entity kind.
QChar entityGlyph(LinkKind kind);
}

// Where the cards reach outside themselves. Tests and the owners of the artifact side panel put their
// own functions in place.
struct LinkCardHooks {
    // The entity's title and summary; nothing when it is missing. May throw.
    using Fetch = std::function<QCoro::Task<std::optional<EntityLinkDisplay>>(LinkKind kind, QString id, QString linkText)>;
    // The document format the side panel would use for an address; nothing when it knows none.
    using DetectFormat = std::function<std::optional<QString>(const QString& url)>;
    // Opens the address in the side panel; throws when the load fails.
    using OpenInPanel = std::function<QCoro::Task<>(QWidget* context, QString url, std::optional<QString> title,
                                                    std::optional<QString> formatHint)>;
    Fetch fetch;
    DetectFormat detectFormat;
    OpenInPanel openInPanel;   // empty: there is no side panel, links open outside

    static LinkCardHooks& instance();
    // Restores the service fetch and the default format detector, and removes the panel.
    static void reset();
};

// The entity fetch over the application's services (GET /tasks/<id>, /goals/<id>, ...).
QCoro::Task<std::optional<EntityLinkDisplay>> fetchEntityLinkDisplay(LinkKind kind, QString id, QString linkText);
// The default format detector: the panel's format name ("markdown", "pdf", ...) of
// DocumentFormatDetector::fromUrl (the path's extension, the `format` or `ext` query parameter, a signed PDF tail).
std::optional<QString> detectLinkDocumentFormat(const QString& url);

namespace LinkCardRouter {
// The view for a standalone link (href and text as the markdown view found them); never null.
QWidget* buildLinkCard(const QString& href, const QString& text, QWidget* parent = nullptr);
}

// Names each card's inner row as an object name so tests and accessibility can find the parts.
class LinkCardRow : public QWidget {
    Q_OBJECT
public:
    enum class Leading { icon, tile, thumbnail };
    struct Params {
        Leading leading = Leading::icon;
        QChar glyph;
        QString thumbnailUrl;
        QString title;
        QString subtitle;
        QChar trailing;
        bool skeleton = false;
    };
    explicit LinkCardRow(Params params, QWidget* parent = nullptr);
    const Params& params() const { return params_; }
    enum class ThumbState { loading, ready, failed };
    ThumbState thumbState() const { return thumbState_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void thumbnailSettled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Params params_;
    ThumbState thumbState_ = ThumbState::loading;
    QImage thumb_;
};

// The underlined link with no card; in-app paths go to the router, others to the browser.
class PlainLinkView : public PressableWidget {
    Q_OBJECT
public:
    // `logPrefix` tells the in-app router view from the entity card's fallback in the log.
    enum class Origin { router, entityFallback };
    PlainLinkView(QString href, QString text, Origin origin, QWidget* parent = nullptr);
    QString href() const { return href_; }
    QString text() const { return text_; }
    void activate();
    QSize sizeHint() const override;

protected:
    void trigger() override { activate(); }
    // The ring follows the text, not the width the layout gives the link.
    QRectF focusRingRect() const override;
    qreal focusRingRadius() const override { return 4; }
    void paintEvent(QPaintEvent* event) override;

private:
    QString href_;
    QString text_;
    Origin origin_;
};

class EntityLinkCard : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, shown, failed };
    EntityLinkCard(LinkKind kind, QString entityId, QString href, QString text, QWidget* parent = nullptr);
    State state() const { return state_; }
    LinkKind kind() const { return kind_; }
    std::optional<QString> title() const { return title_; }
    std::optional<QString> subtitle() const { return subtitle_; }
    QWidget* content() const { return content_; }

signals:
    void settled();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> fetchOnce();
    void rebuild();

    LinkKind kind_;
    QString entityId_;
    QString href_;
    QString text_;
    State state_ = State::loading;
    bool started_ = false;
    std::optional<QString> title_;
    std::optional<QString> subtitle_;
    QWidget* content_ = nullptr;
};

// The base of the file, picture and video cards: a kit card holding one row.
class MediaLinkCard : public QWidget {
    Q_OBJECT
public:
    LinkCardRow* row() const { return row_; }
    QString url() const { return url_; }
    std::optional<QString> label() const { return label_; }
    // What a tap does; public so tests and keyboard activation can call it.
    virtual void activate() = 0;

protected:
    MediaLinkCard(QString url, std::optional<QString> label, QWidget* parent);
    void place(LinkCardRow::Params params, int padding);
    QString url_;
    std::optional<QString> label_;
    LinkCardRow* row_ = nullptr;
};

class FileLinkCard : public MediaLinkCard {
    Q_OBJECT
public:
    FileLinkCard(LinkKind kind, QString url, std::optional<QString> label, std::optional<QString> extension,
                 QWidget* parent = nullptr);
    bool panelWouldOpen() const;
    void activate() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    QCoro::Task<> handleTap();
    LinkKind kind_;
    std::optional<QString> extension_;
};

class ImageLinkCard : public MediaLinkCard {
    Q_OBJECT
public:
    ImageLinkCard(QString url, std::optional<QString> label, QWidget* parent = nullptr);
    void activate() override;

private:
    QCoro::Task<> openInPanel();
};

class VideoLinkCard : public MediaLinkCard {
    Q_OBJECT
public:
    VideoLinkCard(QString url, std::optional<QString> label, QWidget* parent = nullptr);
    void activate() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    QCoro::Task<> handleTap();
};
