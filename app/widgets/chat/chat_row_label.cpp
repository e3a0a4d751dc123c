#include "widgets/chat/chat_row_label.h"

#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/operator_zone.h"

#include <QEvent>
#include <QLocale>
#include <QPainter>

ChatRowLabel::ChatRowLabel(const QString& text, Style style, ColorToken color, QWidget* parent)
    : QLabel(text, parent)
    , style_(style)
    , color_(std::move(color))
{
    setTextFormat(Qt::PlainText);
    // Inside a button the inherited background role would turn the text to the button text colour.
    setForegroundRole(QPalette::WindowText);
    connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, &ChatRowLabel::refresh);
    refresh();
}

void ChatRowLabel::setColorToken(ColorToken color)
{
    color_ = std::move(color);
    refresh();
}

void ChatRowLabel::refresh()
{
    TextStyle text = AppTheme::bodyMedium().withSize(style_.size).withWeight(style_.weight);
    if (style_.letterSpacing != 0)
        text = text.withLetterSpacing(style_.letterSpacing);
    QFont font = text.font();
    font.setItalic(style_.italic);
    if (font != this->font())
        setFont(font);
    if (color_) {
        const QColor color = color_(this);
        if (palette().color(QPalette::WindowText) != color) {
            QPalette p = palette();
            p.setColor(QPalette::WindowText, color);
            p.setColor(QPalette::Text, color);
            setPalette(p);
        }
    }
}

bool ChatRowLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        refresh();
    return QLabel::event(event);
}

ChatRowGlyph::ChatRowGlyph(QChar glyph, int size, ChatRowLabel::ColorToken color, QWidget* parent)
    : QWidget(parent)
    , glyph_(glyph)
    , size_(size)
    , color_(std::move(color))
{
    setFixedSize(size, size);
}

void ChatRowGlyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    AppIcons::paintGlyph(p, QRectF(rect()), glyph_, size_, color_(this));
}

QString chatClockTime(const QDateTime& instant)
{
    if (!instant.isValid())
        return {};
    const QDateTime local = OperatorZone::instance().local(instant);
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(local.time(), QStringLiteral("h:mm AP"));
}
