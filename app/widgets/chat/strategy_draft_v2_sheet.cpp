#include "widgets/chat/strategy_draft_v2_sheet.h"

#include "config/brand_config.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "widgets/chat/source_cadence_row.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kStrategyRibbonGlyph = 0xE180;   // target
constexpr char16_t kStrategyWatchGlyph = 0xE0BA;    // eye
constexpr char16_t kStrategyRoutineGlyph = 0xE145;  // refresh-cw
constexpr char16_t kStrategyCalendarGlyph = 0xE063; // calendar
constexpr int kStrategyBadgeSize = 32;
constexpr int kStrategySectionSquare = 22;
constexpr int kStrategyActionHeight = 36;

// The ribbon's round badge: the accent tint with the glyph in the accent.
class StrategyRibbonBadge : public QWidget {
public:
    explicit StrategyRibbonBadge(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(kStrategyBadgeSize, kStrategyBadgeSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::accentTint());
        painter.drawEllipse(QRectF(rect()));
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(kStrategyRibbonGlyph), 16, AppTheme::accent());
    }
};

// A section label's icon: a small square tinted with the accent.
class StrategySectionSquare : public QWidget {
public:
    StrategySectionSquare(char16_t glyph, QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(glyph)
    {
        setFixedSize(kStrategySectionSquare, kStrategySectionSquare);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::accentTint());
        painter.drawRoundedRect(QRectF(rect()), OrloRadius::kXs, OrloRadius::kXs);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(glyph_), 13, AppTheme::accent());
    }

private:
    char16_t glyph_;
};

// A glyph drawn in the secondary text colour.
class StrategyLineGlyph : public QWidget {
public:
    StrategyLineGlyph(char16_t glyph, QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(glyph)
    {
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AppIcons::paintGlyph(painter, QRectF(rect()), QChar(glyph_), 16, AppTheme::txtSecondary(this));
    }

private:
    char16_t glyph_;
};

// A hairline in the card separator colour.
class StrategyHairline : public QWidget {
public:
    StrategyHairline()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::hitlSeparatorColor(this));
    }
};

// A routine's line: its name, then "  ·  " and its schedule in smaller, lighter words; wraps as one text.
class StrategyRoutineLabel : public ThemedLabel {
public:
    StrategyRoutineLabel(QString name, QString cadence)
        : ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodyMedium(); },
                      [](const QWidget* c) { return AppTheme::txtPrimary(c); })
        , name_(std::move(name))
        , cadence_(std::move(cadence))
    {
        setObjectName(QStringLiteral("strategyRoutineLine"));
        setWordWrap(true);
        setTextFormat(Qt::RichText);
        rebuild();
    }

protected:
    bool event(QEvent* event) override
    {
        const bool handled = ThemedLabel::event(event);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::Show)
            rebuild();
        return handled;
    }

private:
    void rebuild()
    {
        QString html = name_.toHtmlEscaped();
        if (!cadence_.isEmpty())
            html += QStringLiteral("&nbsp;&nbsp;·&nbsp;&nbsp;<span style=\"font-size:%1px; color:%2\">%3</span>")
                        .arg(AppTheme::caption().size)
                        .arg(AppTheme::txtTertiary(this).name(), cadence_.toHtmlEscaped());
        if (html != text())
            setText(html);
    }

    QString name_;
    QString cadence_;
};

QWidget* strategySectionLabel(char16_t glyph, const QString& title)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("strategySectionLabel"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrloSpacing::kSm);
    layout->addWidget(new StrategySectionSquare(glyph));
    auto* label = new ThemedLabel(title, [](const QWidget*) { return AppTheme::labelLarge().withWeight(700); },
                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    layout->addWidget(label, 1);
    return row;
}

} // namespace

StrategyDraftV2Sheet::StrategyDraftV2Sheet(StrategyDraftPayloadV2 draft, bool busy, std::function<void()> onFinalize,
                                           std::function<void()> onRefine, QWidget* parent)
    : QWidget(parent)
    , draft_(std::move(draft))
    , busy_(busy)
    , onFinalize_(std::move(onFinalize))
    , onRefine_(std::move(onRefine))
    , refine_(new TextActionButton)
    , refineLabel_(new ThemedLabel(QStringLiteral("Tweak something"), [](const QWidget*) { return AppTheme::buttonLabel(); },
                                   [](const QWidget* c) { return AppTheme::txtSecondary(c); }))
    , finalize_(new PrimaryButton)
{
    setObjectName(QStringLiteral("strategyDraftSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);

    // Ribbon.
    auto* ribbon = new QHBoxLayout;
    ribbon->setSpacing(OrloSpacing::kMd);
    ribbon->addWidget(new StrategyRibbonBadge, 0, Qt::AlignVCenter);
    auto* ribbonText = new QVBoxLayout;
    ribbonText->setSpacing(0);
    ribbonText->addWidget(new ThemedLabel(QStringLiteral("Ready to go live"), [](const QWidget*) { return AppTheme::labelLarge().withWeight(600); },
                                          [](const QWidget* c) { return AppTheme::txtPrimary(c); }));
    auto* byline = new ThemedLabel(BrandConfig::appName() + QStringLiteral(" · just now"), [](const QWidget*) { return AppTheme::caption(); },
                                   [](const QWidget* c) { return AppTheme::txtTertiary(c); });
    byline->setObjectName(QStringLiteral("strategyByline"));
    ribbonText->addWidget(byline);
    ribbon->addLayout(ribbonText, 1);
    column->addLayout(ribbon);

    // Headline and summary.
    auto* headlineLabel = new ThemedLabel(headline(), [](const QWidget*) { return AppTheme::headingSmall().withWeight(700); },
                                     [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    headlineLabel->setObjectName(QStringLiteral("strategyHeadline"));
    headlineLabel->setWordWrap(true);
    headlineLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(headlineLabel);
    const QString narrative = draft_.proposedNarrative.trimmed();
    if (!narrative.isEmpty()) {
        auto* summary = new ThemedLabel(narrative, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                        [](const QWidget* c) { return AppTheme::txtSecondary(c); });
        summary->setObjectName(QStringLiteral("strategySummary"));
        summary->setWordWrap(true);
        summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(summary);
    }

    // What the plan watches, does and follows.
    if (!draft_.streams.isEmpty() || !draft_.routines.isEmpty()) {
        column->addWidget(new StrategyHairline);
        QList<CommittedStreamRef> watch;
        QList<CommittedStreamRef> calendars;
        for (const CommittedStreamRef& stream : draft_.streams)
            (stream.isCalendar() ? calendars : watch).append(stream);
        auto* blocks = new QVBoxLayout;
        blocks->setSpacing(OrloSpacing::kSm);
        // A small gap between neighbouring blocks only: none between the watched sources and the key
        // dates when the plan has no routines.
        int previousBlock = -2;
        const auto startBlock = [&](int block, char16_t glyph, const QString& title) {
            if (previousBlock == block - 1)
                blocks->addSpacing(OrloSpacing::kSm);
            previousBlock = block;
            sectionTitles_.append(title);
            blocks->addWidget(strategySectionLabel(glyph, title));
        };
        if (!watch.isEmpty()) {
            startBlock(0, kStrategyWatchGlyph, QStringLiteral("What I'll watch for you"));
            for (const CommittedStreamRef& stream : watch) {
                auto* row = new SourceCadenceRow(stream);
                watchRows_.append(row);
                blocks->addWidget(row);
            }
        }
        if (!draft_.routines.isEmpty()) {
            startBlock(1, kStrategyRoutineGlyph, QStringLiteral("What I'll do"));
            for (const CommittedRoutineRef& routine : draft_.routines) {
                const QString cadence = routine.cadenceLabel.trimmed();
                const QString plain = cadence.isEmpty() ? routine.name : routine.name + QStringLiteral("  ·  ") + cadence;
                routineLines_.append(plain);
                auto* line = new QWidget;
                auto* lineLayout = new QHBoxLayout(line);
                lineLayout->setContentsMargins(0, 0, 0, 0);
                lineLayout->setSpacing(OrloSpacing::kSm);
                lineLayout->addWidget(new StrategyLineGlyph(kStrategyRoutineGlyph), 0, Qt::AlignTop);
                auto* text = new StrategyRoutineLabel(routine.name, cadence);
                text->setAccessibleName(plain);
                lineLayout->addWidget(text, 1);
                blocks->addWidget(line);
            }
        }
        if (!calendars.isEmpty()) {
            startBlock(2, kStrategyCalendarGlyph, QStringLiteral("Key dates"));
            for (const CommittedStreamRef& stream : calendars) {
                auto* row = new SourceCadenceRow(stream);
                calendarRows_.append(row);
                blocks->addWidget(row);
            }
        }
        column->addLayout(blocks);
    }

    // The answers.
    column->addWidget(new StrategyHairline);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(OrloSpacing::kSm);
    actions->addStretch(1);
    // Inside a button a label would paint with the button's text role; it keeps its own colour.
    refineLabel_->setForegroundRole(QPalette::WindowText);
    refine_->setChild(refineLabel_);
    refine_->setAccessibleName(QStringLiteral("Tweak something"));
    refine_->setObjectName(QStringLiteral("strategyRefine"));
    actions->addWidget(refine_);
    finalize_->setObjectName(QStringLiteral("strategyFinalize"));
    finalize_->setAccessibleName(QStringLiteral("Lock it in"));
    actions->addWidget(finalize_);
    column->addLayout(actions);
    refreshActions();
}

QString StrategyDraftV2Sheet::headline() const
{
    const QString name = draft_.proposedName.trimmed();
    return name.isEmpty() ? QStringLiteral("Your plan") : name;
}

QStringList StrategyDraftV2Sheet::sectionTitles() const
{
    return sectionTitles_;
}

QStringList StrategyDraftV2Sheet::routineLines() const
{
    return routineLines_;
}

void StrategyDraftV2Sheet::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    refreshActions();
}

void StrategyDraftV2Sheet::refreshActions()
{
    TextActionButtonParams refine = refine_->params();
    refine.onPressed = busy_ || !onRefine_ ? std::function<void()>() : onRefine_;
    refine_->setParams(refine);
    // A disabled answer reads lighter.
    if (busy_)
        refineLabel_->setColorToken([](const QWidget* c) { return AppTheme::txtTertiary(c); });
    else
        refineLabel_->setColorToken([](const QWidget* c) { return AppTheme::txtSecondary(c); });
    PrimaryButtonParams finalize;
    finalize.text = QStringLiteral("Lock it in");
    finalize.onPressed = busy_ || !onFinalize_ ? std::function<void()>() : onFinalize_;
    finalize.height = kStrategyActionHeight;
    finalize.padding = QMargins(OrloSpacing::kLg, OrloSpacing::kSm, OrloSpacing::kLg, OrloSpacing::kSm);
    finalize_->setParams(finalize);
}
