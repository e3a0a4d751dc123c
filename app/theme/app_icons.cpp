#include "theme/app_icons.h"

#include "theme/app_fonts.h"

#include <QFont>
#include <QHash>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <array>

QChar AppIcons::forActionIconKey(const QString& key)
{
    static const QHash<QString, char16_t> table = {
        { QStringLiteral("open"), 0xE0B9 },
        { QStringLiteral("ask"), 0xE568 },
        { QStringLiteral("search"), 0xE151 },
        { QStringLiteral("play"), 0xE13C },
        { QStringLiteral("check"), 0xE06C },
        { QStringLiteral("done"), 0xE07C },
        { QStringLiteral("close"), 0xE1B2 },
        { QStringLiteral("snooze"), 0xE23B },
        { QStringLiteral("reschedule"), 0xE304 },
        { QStringLiteral("unschedule"), 0xE2BE },
        { QStringLiteral("dismiss"), 0xE084 },
        { QStringLiteral("assign"), 0xE469 },
        { QStringLiteral("draft"), 0xE31F },
        { QStringLiteral("add"), 0xE13D },
        { QStringLiteral("edit"), 0xE1F9 },
        { QStringLiteral("remove"), 0xE18E },
        { QStringLiteral("send"), 0xE152 },
        { QStringLiteral("post"), 0xE235 },
        { QStringLiteral("call"), 0xE133 },
        { QStringLiteral("react"), 0xE0F2 },
        { QStringLiteral("connect"), 0xE380 },
        { QStringLiteral("watch"), 0xE0BA },
        { QStringLiteral("toggle"), 0xE18B },
        { QStringLiteral("reply"), 0xE22A },
        { QStringLiteral("accept"), 0xE2B7 },
        { QStringLiteral("decline"), 0xE2BE },
        { QStringLiteral("propose"), 0xE2BC },
        { QStringLiteral("pause"), 0xE07F },
        { QStringLiteral("resume"), 0xE080 },
        { QStringLiteral("archive"), 0xE041 },
        { QStringLiteral("adjust"), 0xE29A },
        { QStringLiteral("convert"), 0xE417 },
        { QStringLiteral("enroll"), 0xE46C },
        { QStringLiteral("stop"), 0xE083 },
        { QStringLiteral("mark-sent"), 0xE361 },
        { QStringLiteral("notify"), 0xE059 },
        { QStringLiteral("whatsapp"), 0xE116 },
        { QStringLiteral("template"), 0xE207 },
        { QStringLiteral("sms"), 0xE117 },
        { QStringLiteral("email"), 0xE10F },
        { QStringLiteral("message"), 0xE575 },
        { QStringLiteral("comment"), 0xE117 },
        { QStringLiteral("review"), 0xE176 },
        { QStringLiteral("broadcast"), 0xE142 },
        { QStringLiteral("audience"), 0xE1A4 },
        { QStringLiteral("poster"), 0xE0F6 },
        { QStringLiteral("reel"), 0xE29B },
        { QStringLiteral("meme"), 0xE164 },
        { QStringLiteral("audio"), 0xE118 },
        { QStringLiteral("deck"), 0xE4AE },
        { QStringLiteral("magazine"), 0xE348 },
        { QStringLiteral("document"), 0xE0CC },
        { QStringLiteral("page"), 0xE12C },
        { QStringLiteral("file"), 0xE0C0 },
        { QStringLiteral("form"), 0xE086 },
        { QStringLiteral("widget"), 0xE0FF },
        { QStringLiteral("contact"), 0xE468 },
        { QStringLiteral("company"), 0xE290 },
        { QStringLiteral("lead"), 0xE46C },
        { QStringLiteral("deal"), 0xE5C0 },
        { QStringLiteral("task"), 0xE1D0 },
        { QStringLiteral("project"), 0xE0D7 },
        { QStringLiteral("goal"), 0xE4A5 },
        { QStringLiteral("note"), 0xE598 },
        { QStringLiteral("reminder"), 0xE03A },
        { QStringLiteral("event"), 0xE2B9 },
        { QStringLiteral("clock"), 0xE087 },
        { QStringLiteral("rule"), 0xE0E2 },
        { QStringLiteral("routine"), 0xE146 },
        { QStringLiteral("sequence"), 0xE1D1 },
        { QStringLiteral("playbook"), 0xE05F },
        { QStringLiteral("campaign"), 0xE235 },
        { QStringLiteral("ad"), 0xE485 },
        { QStringLiteral("invoice"), 0xE3D3 },
        { QStringLiteral("payment"), 0xE052 },
        { QStringLiteral("expense"), 0xE204 },
        { QStringLiteral("budget"), 0xE13A },
        { QStringLiteral("payroll"), 0xE097 },
        { QStringLiteral("stock"), 0xE129 },
        { QStringLiteral("sensor"), 0xE497 },
    };
    return QChar(table.value(key, kFallbackGlyph));
}

QFont AppIcons::glyphFont(qreal pixelSize)
{
    AppFonts::ensureLoaded();
    QFont font(AppFonts::iconFamily());
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void AppIcons::paintGlyph(QPainter& painter, const QRectF& box, QChar glyph, qreal pixelSize, const QColor& color)
{
    painter.save();
    painter.setFont(glyphFont(pixelSize));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, QString(glyph));
    painter.restore();
}

std::optional<QString> providerIconAsset(const std::optional<QString>& name, const std::optional<QString>& fallback)
{
    static const QHash<QString, QString> table = {
        { QStringLiteral("twitter"), QStringLiteral("assets/icons/x.svg") },
        { QStringLiteral("x"), QStringLiteral("assets/icons/x.svg") },
        { QStringLiteral("youtube"), QStringLiteral("assets/icons/youtube.svg") },
        { QStringLiteral("facebook"), QStringLiteral("assets/icons/facebook.svg") },
        { QStringLiteral("meta_ads"), QStringLiteral("assets/icons/facebook.svg") },
        { QStringLiteral("instagram"), QStringLiteral("assets/icons/instagram.svg") },
        { QStringLiteral("linkedin"), QStringLiteral("assets/icons/linkedin.svg") },
        { QStringLiteral("reddit"), QStringLiteral("assets/icons/reddit.svg") },
        { QStringLiteral("news"), QStringLiteral("assets/icons/news.svg") },
        { QStringLiteral("newspaper"), QStringLiteral("assets/icons/newspaper.svg") },
        { QStringLiteral("telegram"), QStringLiteral("assets/icons/telegram.svg") },
        { QStringLiteral("whatsapp"), QStringLiteral("assets/icons/whatsapp.svg") },
        { QStringLiteral("medium"), QStringLiteral("assets/icons/medium.svg") },
        { QStringLiteral("pinterest"), QStringLiteral("assets/icons/pinterest.svg") },
        { QStringLiteral("tiktok"), QStringLiteral("assets/icons/tiktok.svg") },
        { QStringLiteral("snapchat"), QStringLiteral("assets/icons/snapchat.svg") },
        { QStringLiteral("quora"), QStringLiteral("assets/icons/quora.svg") },
        { QStringLiteral("github"), QStringLiteral("assets/icons/github.svg") },
        { QStringLiteral("email"), QStringLiteral("assets/icons/email.svg") },
        { QStringLiteral("rtsp_camera"), QStringLiteral("assets/icons/automated.svg") },
        { QStringLiteral("manual_csv"), QStringLiteral("assets/icons/automated.svg") },
        { QStringLiteral("webhook_generic"), QStringLiteral("assets/icons/automated.svg") },
        { QStringLiteral("connection"), QStringLiteral("assets/icons/automated.svg") },
    };
    if (!name || name->isEmpty())
        return fallback;
    const auto found = table.constFind(name->toLower());
    if (found == table.constEnd())
        return fallback;
    return *found;
}

QString assetResourcePath(const QString& assetPath)
{
    return assetPath.startsWith(QLatin1Char(':')) ? assetPath : QStringLiteral(":/") + assetPath;
}

int stripPaletteHash(const QString& text)
{
    quint32 h = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        quint32 c = text.at(i).unicode();
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
            const quint32 low = text.at(i + 1).unicode();
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        h = (h * 31u + c) & 0x7FFFFFFFu;
    }
    return static_cast<int>(h);
}

QColor stripColorFor(const QString& identifier)
{
    static constexpr std::array<QRgb, 12> palette = {
        0xFF130303, 0xFFE53935, 0xFFFB8C00, 0xFFFFB300, 0xFF7CB342, 0xFF43A047,
        0xFF00897B, 0xFF00ACC1, 0xFF1E88E5, 0xFF3949AB, 0xFF8E24AA, 0xFFD81B60,
    };
    return QColor::fromRgba(palette[static_cast<size_t>(stripPaletteHash(identifier) % 12)]);
}

void paintTintedAsset(QPainter& painter, const QRectF& box, const QString& assetPath, const QColor& color)
{
    const QString resource = assetResourcePath(assetPath);
    if (box.isEmpty() || !QFile::exists(resource))
        return;
    QSvgRenderer renderer(resource);
    if (!renderer.isValid())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage layer((box.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter shape(&layer);
        shape.setRenderHint(QPainter::Antialiasing);
        renderer.render(&shape, QRectF(QPointF(0, 0), box.size()));
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shape.fillRect(QRectF(QPointF(0, 0), box.size()), color);
    }
    painter.drawImage(box.topLeft(), layer);
}
