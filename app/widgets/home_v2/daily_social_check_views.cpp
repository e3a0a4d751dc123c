#include "widgets/home_v2/daily_social_check_views.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/shimmer_loader.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/figures/stat_tile.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/media/provider_glyph.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/operator_zone.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr char16_t kLinkArrow = 0xE06F;
const QString kEmDash = QStringLiteral("\u2014");

ThemedLabel::StyleToken styleOf(qreal size, int weight, std::optional<qreal> lineHeight = std::nullopt,
                                std::optional<qreal> letterSpacing = std::nullopt)
{
    return [=](const QWidget*) {
        TextStyle style = AppTheme::plainText(size, weight, lineHeight);
        if (letterSpacing)
            style.letterSpacing = letterSpacing;
        return style;
    };
}

ThemedLabel* themedLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A one-line label that cuts its text with an ellipsis at its width; its accessible name is the whole text.
class ElidingLabel : public ThemedLabel {
public:
    ElidingLabel(StyleToken style, ColorToken color)
        : ThemedLabel(QString(), std::move(style), std::move(color))
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setTextFormat(Qt::PlainText);
    }

    void setFullText(const QString& text)
    {
        full_ = text;
        setAccessibleName(text);
        elide();
    }
    const QString& fullText() const { return full_; }

    QSize minimumSizeHint() const override { return { 0, fontMetrics().height() }; }
    QSize sizeHint() const override
    {
        return { int(std::ceil(QFontMetricsF(font()).horizontalAdvance(full_))) + 2, fontMetrics().height() };
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ThemedLabel::resizeEvent(event);
        elide();
    }
    // The font settles when the label joins its window or the theme changes: cut the text again.
    void changeEvent(QEvent* event) override
    {
        ThemedLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            updateGeometry();
            elide();
        }
    }

private:
    void elide() { setText(fontMetrics().elidedText(full_, Qt::ElideRight, qMax(0, width()))); }

    QString full_;
};

// A text of at most `maxLines` wrapped lines, the last cut with an ellipsis when more is left.
class DailyCheckClampedText : public QWidget {
public:
    DailyCheckClampedText(QString text, qreal size, qreal lineHeight, int maxLines, ThemedLabel::ColorToken color)
        : text_(std::move(text))
        , style_(AppTheme::plainText(size, 400, lineHeight))
        , maxLines_(maxLines)
        , color_(std::move(color))
    {
        setObjectName(QStringLiteral("dailyCheckClampedText"));
        setAccessibleName(text_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    QStringList shownLines(int width) const { return FigureText::lines(style_, text_, std::max(1, width), maxLines_); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return int(std::ceil(shownLines(width).size() * FigureText::lineHeight(style_)));
    }
    QSize sizeHint() const override { return { int(std::ceil(FigureText::width(style_, text_))), heightForWidth(320) }; }
    QSize minimumSizeHint() const override { return { 0, int(std::ceil(FigureText::lineHeight(style_))) }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        FigureText::paint(p, QRectF(rect()), style_, color_(this), shownLines(width()));
    }

private:
    QString text_;
    TextStyle style_;
    int maxLines_;
    ThemedLabel::ColorToken color_;
};

// A glyph of the icon font as a small fixed widget.
class LinkGlyph : public QWidget {
public:
    LinkGlyph(qreal size, ThemedLabel::ColorToken color, QWidget* parent = nullptr)
        : QWidget(parent)
        , size_(size)
        , color_(color)
    {
        setFixedSize(int(size), int(size));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        AppIcons::paintGlyph(p, QRectF(rect()), QChar(kLinkArrow), size_, color_(this));
    }

private:
    qreal size_;
    ThemedLabel::ColorToken color_;
};

ProviderGlyph* networkGlyph(const QString& network, bool muted, qreal opacity)
{
    auto* glyph = new ProviderGlyph({ .provider = network, .size = 20, .muted = muted, .opacity = opacity });
    glyph->setFixedSize(20, 20);
    return glyph;
}

QHBoxLayout* bareRow(int spacing)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

// "Compiled at …" of the check, once the operator's zone is known; empty otherwise.
QString dailyCheckCompiledLabel(const DailySocialCheck& check)
{
    const std::optional<QDateTime> compiled = check.compiledInstant();
    return compiled && OperatorZone::instance().isLoaded() ? compiledAtLabel(*compiled) : QString();
}

} // namespace

// ---- meta line ----

DailyCheckMeta::DailyCheckMeta(DailySocialCheck check, bool deck, QWidget* parent)
    : QWidget(parent)
    , check_(std::move(check))
    , deck_(deck)
{
    setObjectName(QStringLiteral("dailyCheckMeta"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label_ = new ElidingLabel(styleOf(12, 300, std::nullopt, 0.6), AppTheme::txtTertiary);
    layout->addWidget(label_);
    refresh();
    OperatorZoneRebuild::attach(this, [this] { refresh(); });
}

QString DailyCheckMeta::textFor(const DailySocialCheck& check, bool deck)
{
    QString text = QStringLiteral("For ") + check.dateLabel();
    if (deck)
        return text;
    if (const QString compiled = dailyCheckCompiledLabel(check); !compiled.isEmpty())
        text += QStringLiteral(" · ") + compiled;
    return text;
}

QString DailyCheckMeta::text() const { return static_cast<ElidingLabel*>(label_)->fullText(); }

void DailyCheckMeta::refresh()
{
    const QString text = textFor(check_, deck_);
    static_cast<ElidingLabel*>(label_)->setFullText(text);
    setAccessibleName(text);
}

// ---- compiled line ----

DailyCheckCompiledLine::DailyCheckCompiledLine(DailySocialCheck check, bool stacked, QWidget* parent)
    : QWidget(parent)
    , check_(std::move(check))
    , stacked_(stacked)
{
    setObjectName(QStringLiteral("dailyCheckCompiledLine"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label_ = themedLabel(QString(), styleOf(12, 400), AppTheme::txtTertiary);
    label_->setWordWrap(true);
    layout->addWidget(label_);
    refresh();
    OperatorZoneRebuild::attach(this, [this] { refresh(); });
}

QString DailyCheckCompiledLine::textFor(const DailySocialCheck& check, bool stacked)
{
    QStringList parts;
    if (const QString compiled = stacked ? dailyCheckCompiledLabel(check) : QString(); !compiled.isEmpty())
        parts.append(compiled);
    parts.append(check.checkedLine());
    return parts.join(QStringLiteral(" · "));
}

QString DailyCheckCompiledLine::text() const { return label_->text(); }

void DailyCheckCompiledLine::refresh() { label_->setText(textFor(check_, stacked_)); }

// ---- approvals link ----

DailyCheckApprovalsLink::DailyCheckApprovalsLink(int count, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dailyCheckApprovalsLink"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString text = QString::number(count) + QStringLiteral(" ready for your approval");
    button_ = new TextActionButton({ .onPressed = std::move(onTap), .padding = QMargins(0, 4, 0, 4), .borderRadius = 6 });
    button_->setObjectName(QStringLiteral("dailyCheckApprovalsButton"));
    button_->setAccessibleName(text);
    auto* content = new QWidget;
    auto* inner = bareRow(6);
    content->setLayout(inner);
    label_ = themedLabel(text, styleOf(14, 500), AppTheme::actionTextClr);
    label_->setForegroundRole(QPalette::WindowText);
    inner->addWidget(label_);
    inner->addWidget(new LinkGlyph(16, AppTheme::actionTextClr), 0, Qt::AlignVCenter);
    button_->setChild(content);
    layout->addWidget(button_, 0, Qt::AlignLeft);
}

QString DailyCheckApprovalsLink::text() const { return label_->text(); }

// ---- account row ----

namespace {

// The stacked layout's shared line: the name at the start and the short line at the end, at least 10
// apart; when both do not fit, the short line wraps under the name (2 below), cut to the width.
class DailyCheckSpreadLine : public QWidget {
public:
    DailyCheckSpreadLine(QWidget* name, ElidingLabel* line, QWidget* parent = nullptr)
        : QWidget(parent)
        , name_(name)
        , line_(line)
    {
        name_->setParent(this);
        line_->setParent(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    bool wraps(int width) const
    {
        return name_->sizeHint().width() + kMinGap + line_->sizeHint().width() > width;
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int nameHeight = name_->sizeHint().height();
        const int lineHeight = line_->sizeHint().height();
        return wraps(width) ? nameHeight + kRunGap + lineHeight : std::max(nameHeight, lineHeight);
    }
    QSize sizeHint() const override
    {
        return { name_->sizeHint().width() + kMinGap + line_->sizeHint().width(), heightForWidth(10000) };
    }
    QSize minimumSizeHint() const override { return { 0, heightForWidth(0) }; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void showEvent(QShowEvent*) override { place(); }

private:
    static constexpr int kMinGap = 10;
    static constexpr int kRunGap = 2;

    void place()
    {
        const QSize name = name_->sizeHint();
        const QSize line = line_->sizeHint();
        if (!wraps(width())) {
            const int h = height();
            name_->setGeometry(0, (h - name.height()) / 2, name.width(), name.height());
            line_->setGeometry(width() - line.width(), (h - line.height()) / 2, line.width(), line.height());
            return;
        }
        const int nameWidth = std::min(name.width(), width());
        name_->setGeometry(0, 0, nameWidth, name.height());
        line_->setGeometry(0, name.height() + kRunGap, width(), line.height());
    }

    QWidget* name_;
    ElidingLabel* line_;
};

} // namespace

DailyCheckAccountRow::DailyCheckAccountRow(const CheckAccount& account, bool stacked, std::function<void()> onOpen,
                                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dailyCheckAccountRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(0);
    row->addWidget(networkGlyph(account.network, false, 1), 0, Qt::AlignVCenter);
    row->addSpacing(10);

    const QString name = account.name();
    name_ = new TextActionButton({ .onPressed = std::move(onOpen), .padding = QMargins(), .borderRadius = 6 });
    name_->setObjectName(QStringLiteral("dailyCheckAccountName"));
    name_->setAccessibleName(name);
    auto* nameLabel = new ElidingLabel(styleOf(15, 600), AppTheme::txtPrimary);
    nameLabel->setFullText(name);
    name_->setChild(nameLabel);

    const CheckLine line = stacked ? account.shortLine() : account.longLine();
    auto* lineLabel = new ElidingLabel(styleOf(13, 400, 1.3), line.quiet ? AppTheme::txtTertiary : AppTheme::txtSecondary);
    lineLabel->setObjectName(QStringLiteral("dailyCheckAccountLine"));
    lineLabel->setFullText(line.text);
    line_ = lineLabel;

    if (stacked) {
        // The name keeps its own width (cut only when the row is narrower); the spread line places it.
        nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        row->addWidget(new DailyCheckSpreadLine(name_, lineLabel), 1, Qt::AlignVCenter);
        return;
    }
    name_->setFixedWidth(150);
    row->addWidget(name_, 0, Qt::AlignVCenter);
    row->addSpacing(10);
    row->addWidget(lineLabel, 1, Qt::AlignVCenter);
    row->addSpacing(10);
    const std::optional<QString> waiting = account.waitingLabel();
    trailing_ = themedLabel(waiting.value_or(kEmDash), styleOf(13, waiting ? 500 : 400, 1.3),
                            waiting ? AppTheme::txtPrimary : AppTheme::txtTertiary);
    trailing_->setObjectName(QStringLiteral("dailyCheckAccountWaiting"));
    row->addWidget(trailing_, 0, Qt::AlignVCenter);
}

QString DailyCheckAccountRow::lineText() const
{
    return static_cast<ElidingLabel*>(line_)->fullText();
}

// ---- muted line ----

DailyCheckMutedLine::DailyCheckMutedLine(const QString& network, const QString& text, qreal size, bool faded,
                                         QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , faded_(faded)
{
    setObjectName(QStringLiteral("dailyCheckMutedLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(networkGlyph(network, true, faded ? 0.5 : 1), 0, Qt::AlignTop);
    row->addWidget(new DailyCheckClampedText(text, size, 1.35, 2, AppTheme::txtTertiary), 1);
}

// ---- body ----

QString DailyCheckBody::leadHtml(const CheckLead& lead)
{
    QString html;
    if (!lead.head.isEmpty())
        html += QStringLiteral("<span style=\"font-weight:600\">%1</span>").arg(lead.head.toHtmlEscaped());
    html += lead.sentence.toHtmlEscaped();
    return html;
}

QList<CheckTile> DailyCheckBody::bodyTiles(const DailySocialCheck& check)
{
    return check.tiles({ .max = 3, .isShort = true });
}

DailyCheckBody::DailyCheckBody(DailyCheckBodyParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("dailyCheckBody"));
    const DailySocialCheck& check = params_.check;
    const bool deck = params_.deck;
    // The deck's narrow cards stack the rows; the plain card lays them out wide.
    const bool stacked = deck;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    column->addWidget(new DailyCheckCompiledLine(check, stacked));

    auto* lead = new ThemedLabel(leadHtml(check.lead()), styleOf(15, 400, 1.5), AppTheme::txtPrimary);
    lead->setObjectName(QStringLiteral("dailyCheckLead"));
    lead->setTextFormat(Qt::RichText);
    lead->setWordWrap(true);
    lead->setAccessibleName(check.lead().head + check.lead().sentence);
    const int drafted = check.drafted();
    if (drafted >= 1) {
        auto* link = new DailyCheckApprovalsLink(drafted, params_.onApprovals);
        if (deck) {
            auto* stack = new QVBoxLayout;
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(10);
            stack->addWidget(lead);
            stack->addWidget(link, 0, Qt::AlignLeft);
            column->addLayout(stack);
        } else {
            auto* beside = bareRow(16);
            beside->addWidget(lead, 1);
            beside->addWidget(link, 0, Qt::AlignTop);
            column->addLayout(beside);
        }
    } else {
        column->addWidget(lead);
    }

    auto* tiles = bareRow(deck ? 8 : 10);
    for (const CheckTile& tile : bodyTiles(check)) {
        auto* statTile = new ElegantStatTile(
            { .value = tile.value, .label = tile.label, .tone = ElegantTone::neutral, .compact = true, .onTap = params_.onOpen });
        statTile->setObjectName(QStringLiteral("dailyCheckTile_") + tile.key);
        statTile->setAccessibleName(tile.value + QLatin1Char(' ') + tile.label);
        statTile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        tiles->addWidget(statTile, 1);
    }
    column->addLayout(tiles);

    column->addWidget(new ElegantRidge);
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    for (qsizetype i = 0; i < check.accounts.size(); ++i) {
        if (i > 0)
            rows->addWidget(new ElegantRidge);
        rows->addWidget(new DailyCheckAccountRow(check.accounts.at(i), stacked, params_.onOpen));
    }
    column->addLayout(rows);

    if (!check.folded.isEmpty() || !check.notIn.isEmpty()) {
        column->addWidget(new ElegantRidge);
        auto* block = new QVBoxLayout;
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(8);
        for (const CheckFolded& folded : check.folded)
            block->addWidget(new DailyCheckMutedLine(folded.network, folded.line, 14, false));
        for (const CheckNotIn& notIn : check.notIn)
            block->addWidget(new DailyCheckMutedLine(notIn.network, notIn.line(), 13, true));
        column->addLayout(block);
    }
}

// ---- not in yet ----

int DailyCheckNotIn::moreCount(const DailySocialCheck& check)
{
    const int shown = int(qMin<qsizetype>(kShownRows, check.notIn.size()));
    return shown > 0 ? qMax(0, check.expected - shown) : 0;
}

DailyCheckNotIn::DailyCheckNotIn(const DailySocialCheck& check, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dailyCheckNotIn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* line = themedLabel(check.notInLine(), styleOf(14, 400, 1.4), AppTheme::txtSecondary);
    line->setObjectName(QStringLiteral("dailyCheckNotInLine"));
    line->setWordWrap(true);
    column->addWidget(line);

    const int shown = int(qMin<qsizetype>(kShownRows, check.notIn.size()));
    const int more = moreCount(check);
    for (int i = 0; i < shown; ++i) {
        const CheckNotIn& account = check.notIn.at(i);
        auto* row = bareRow(0);
        row->addWidget(networkGlyph(account.network, true, 0.5), 0, Qt::AlignVCenter);
        row->addSpacing(10);
        auto* name = new ElidingLabel(styleOf(14, 400, 1.35), AppTheme::txtTertiary);
        name->setObjectName(QStringLiteral("dailyCheckNotInName"));
        name->setFullText(social_check::accountNameOf(account.handle, account.networkLabel));
        name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        row->addWidget(name, 0, Qt::AlignVCenter);
        if (i == shown - 1 && more > 0) {
            auto* tail = themedLabel(QStringLiteral(" · and %1 more").arg(more), styleOf(12, 400), AppTheme::txtTertiary);
            tail->setObjectName(QStringLiteral("dailyCheckNotInMore"));
            row->addWidget(tail, 0, Qt::AlignVCenter);
        }
        row->addStretch(1);
        auto* dash = themedLabel(kEmDash, styleOf(12, 400), AppTheme::txtTertiary);
        row->addSpacing(10);
        row->addWidget(dash, 0, Qt::AlignVCenter);
        column->addLayout(row);
    }
}

// ---- loading ----

DailyCheckSkeleton::DailyCheckSkeleton(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dailyCheckSkeleton"));
    setAccessibleName(QStringLiteral("Loading"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new ShimmerLoader({ .height = 160, .radius = 16 }));
    column->addWidget(new ShimmerLoader({ .height = 220, .radius = 16 }));
}
