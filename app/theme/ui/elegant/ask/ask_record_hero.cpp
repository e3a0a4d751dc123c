#include "theme/ui/elegant/ask/ask_record_hero.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/text_style.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kAskHeroGlyph = 18;
constexpr int kAskHeroPadding = OrloSpacing::kMd;

QFont askHeroFont() { return AppTheme::bodyMedium().withWeight(600).font(); }

QRect askHeroTextRect(const QRect& box)
{
    return box.adjusted(kAskHeroPadding + kAskHeroGlyph + OrloSpacing::kSm, kAskHeroPadding, -kAskHeroPadding, -kAskHeroPadding);
}

} // namespace

AskRecordHero::AskRecordHero(AskRecordRef record, QWidget* parent)
    : QWidget(parent)
    , record_(std::move(record))
{
    setObjectName(QStringLiteral("askRecordHero"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(line(record_));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString AskRecordHero::line(const AskRecordRef& record)
{
    QString text = (record.thing.isEmpty() ? record.kind : record.thing);
    text.replace(QLatin1Char('-'), QLatin1Char(' '));
    text = text.trimmed();
    if (text.isEmpty())
        return record.who;
    const QChar first = text.front().toLower();
    const bool vowel = QStringLiteral("aeiou").contains(first);
    const QString head = (vowel ? QStringLiteral("An ") : QStringLiteral("A ")) + text;
    return record.who.isEmpty() ? head : head + QStringLiteral(" from ") + record.who;
}

QString AskRecordHero::glyphKey(const AskRecordRef& record)
{
    const QString& kind = record.kind;
    if (kind == QLatin1String("email") || kind == QLatin1String("email-reply"))
        return QStringLiteral("email");
    if (kind == QLatin1String("dm"))
        return QStringLiteral("message");
    if (kind == QLatin1String("lead") || kind == QLatin1String("lead-batch"))
        return QStringLiteral("lead");
    return kind; // "comment", "review" and any other action icon key
}

QChar AskRecordHero::glyph(const AskRecordRef& record) { return AppIcons::forActionIconKey(glyphKey(record)); }

QSize AskRecordHero::sizeHint() const { return {320, heightForWidth(320)}; }

int AskRecordHero::heightForWidth(int width) const
{
    const QRect text = askHeroTextRect(QRect(0, 0, width, 10000));
    const QFontMetrics metrics(askHeroFont());
    const int height = metrics.boundingRect(text, Qt::TextWordWrap, line(record_)).height();
    return std::max(height, kAskHeroGlyph) + 2 * kAskHeroPadding;
}

void AskRecordHero::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), OrloRadius::kMd, OrloRadius::kMd);
    painter.fillPath(panel, AppTheme::bgSecondary(this));
    AppIcons::paintGlyph(painter, QRectF(kAskHeroPadding, kAskHeroPadding, kAskHeroGlyph, kAskHeroGlyph), glyph(record_),
                         kAskHeroGlyph, AppTheme::txtSecondary(this));
    painter.setFont(askHeroFont());
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(askHeroTextRect(rect()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, line(record_));
}
