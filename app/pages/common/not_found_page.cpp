#include "pages/common/not_found_page.h"

#include "toolkit/router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A large muted "?" in a ring.
class NotFoundPageGlyph : public QWidget {
public:
    explicit NotFoundPageGlyph(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(72, 72);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor muted = palette().color(QPalette::PlaceholderText);
        painter.setPen(QPen(muted, 3));
        painter.drawEllipse(rect().adjusted(3, 3, -3, -3));
        QFont font = this->font();
        font.setPixelSize(36);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("?"));
    }
};

} // namespace

NotFoundPage::NotFoundPage(const QString& location, std::function<QString()> homeRoute, QWidget* parent)
    : QWidget(parent)
    , location_(location)
    , homeRoute_(std::move(homeRoute))
{
    setObjectName(QStringLiteral("NotFoundPage"));
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Top bar: back control and title.
    auto* topBar = new QWidget(this);
    topBar->setObjectName(QStringLiteral("NotFoundTopBar"));
    topBar->setFixedHeight(52);
    auto* barLayout = new QHBoxLayout(topBar);
    barLayout->setContentsMargins(12, 0, 12, 0);
    auto* back = new QToolButton(topBar);
    back->setObjectName(QStringLiteral("NotFoundBack"));
    back->setArrowType(Qt::LeftArrow);
    back->setAutoRaise(true);
    back->setToolTip(tr("Back"));
    connect(back, &QToolButton::clicked, this, &NotFoundPage::goHome);
    barLayout->addWidget(back);
    auto* title = new QLabel(tr("Page not found"), topBar);
    title->setObjectName(QStringLiteral("NotFoundTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    barLayout->addWidget(title, 1);
    layout->addWidget(topBar);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(32, 32, 32, 32);
    body->setSpacing(12);
    body->addStretch(1);
    body->addWidget(new NotFoundPageGlyph(this), 0, Qt::AlignHCenter);

    auto* heading = new QLabel(tr("We couldn't find that page"), this);
    heading->setObjectName(QStringLiteral("NotFoundHeading"));
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    body->addWidget(heading);

    auto* where = new QLabel(location, this);
    where->setObjectName(QStringLiteral("NotFoundLocation"));
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(heading->font().pointSizeF() / 1.5 * 0.9);
    where->setFont(mono);
    where->setForegroundRole(QPalette::PlaceholderText);
    where->setAlignment(Qt::AlignCenter);
    where->setTextFormat(Qt::PlainText);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->addWidget(where);

    auto* goHome = new QPushButton(tr("Go home"), this);
    goHome->setObjectName(QStringLiteral("NotFoundGoHome"));
    goHome->setDefault(true);
    goHome->setMinimumWidth(140);
    connect(goHome, &QPushButton::clicked, this, &NotFoundPage::goHome);
    body->addSpacing(8);
    body->addWidget(goHome, 0, Qt::AlignHCenter);
    body->addStretch(2);
    layout->addLayout(body, 1);
}

void NotFoundPage::goHome()
{
    Router* router = Router::of(this);
    if (!router)
        return;
    router->go(homeRoute_ ? homeRoute_() : QStringLiteral("/login"));
}
