#include "widgets/page_intro/page_intro_phone_line.h"
#include "toolkit/log_categories.h"

#include "services/chat/chat_service.h"
#include "state/floating_composer_session.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/buttons/follow_up_link.h"
#include "shell/page_route.h"
#include "toolkit/app_scope.h"
#include "toolkit/widgets/context_utils.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kPhoneLinePadSide = OrloSpacing::kLg;
constexpr qreal kPhoneLinePadTop = OrloSpacing::kMd;
constexpr qreal kPhoneLinePadBottom = OrloSpacing::kSm;
constexpr qreal kPhoneLineGapBelow = OrloSpacing::kMd;

TextStyle phoneLineTextStyle()
{
    return AppTheme::bodyMedium().withHeight(1.45);
}

PageIntroPhoneLine::ComposerAlwaysRule& phoneLineComposerRule()
{
    static PageIntroPhoneLine::ComposerAlwaysRule rule;
    return rule;
}

PageIntroPhoneLine::HelpOpener& phoneLineHelpOpener()
{
    static PageIntroPhoneLine::HelpOpener opener;
    return opener;
}

} // namespace

void PageIntroPhoneLine::setComposerAlwaysRule(ComposerAlwaysRule rule)
{
    phoneLineComposerRule() = std::move(rule);
}

void PageIntroPhoneLine::setHelpOpener(HelpOpener opener)
{
    phoneLineHelpOpener() = std::move(opener);
}

PageIntroPhoneLine::PageIntroPhoneLine(PageIntroCardParams card, QString pageName, QWidget* parent)
    : QWidget(parent)
    , card_(std::move(card))
    , pageName_(std::move(pageName))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    readFlag();
}

QString PageIntroPhoneLine::askQuestion(const QString& pageName)
{
    return QStringLiteral("What can I do on the \"") + pageName + QStringLiteral("\" page?");
}

bool PageIntroPhoneLine::isHelpPath(const QString& path)
{
    return path == QLatin1String("/help") || path.startsWith(QLatin1String("/help/"));
}

void PageIntroPhoneLine::readFlag()
{
    const QString key = PageIntroCard::seenPrefsKey(card_.id);
    bool opened = true;
    bool seen = false;
    try {
        seen = PageIntroFlagStore::current().read(key).value_or(false);
    } catch (...) {
        opened = false;
    }
    firstVisit_ = !seen;
    if (!seen && opened) {
        try {
            PageIntroFlagStore::current().write(key, true);
        } catch (...) {
            // Shown again next time; nothing to tell the user.
            qCDebug(lcUi).noquote() << QStringLiteral("[PageIntroPhoneLine] seen flag not saved: ")
                    + exceptionText(std::current_exception());
        }
    }
    if (!*firstVisit_)
        setVisible(false);
    refreshLink();
}

QString PageIntroPhoneLine::text() const
{
    if (card_.shortDescription && !card_.shortDescription->trimmed().isEmpty())
        return *card_.shortDescription;
    return card_.description;
}

void PageIntroPhoneLine::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshLink();
}

void PageIntroPhoneLine::refreshLink()
{
    if (firstVisit_ != true)
        return;
    const QString route = currentRoutePath(this);
    const bool wantLink = !isHelpPath(route);
    const bool ask = wantLink && phoneLineComposerRule() && phoneLineComposerRule()(route);
    const QString label = ask ? QStringLiteral("Ask Orlo about this page") : QStringLiteral("More help");
    if (link_ && (!wantLink || link_->label() != label)) {
        delete link_;
        link_ = nullptr;
    }
    if (wantLink && !link_) {
        if (ask)
            link_ = new FollowUpLink(label, [this] { askOrlo(); }, this);
        else
            link_ = new FollowUpLink(label, [this] { openHelp(); }, this);
        link_->show();
    }
    linkRoute_ = route;
    updateGeometry();
    resizeEvent(nullptr);
}

void PageIntroPhoneLine::askOrlo()
{
    AppScope* scope = AppScope::of(this);
    FloatingComposerSession* session = scope ? scope->model<FloatingComposerSession>() : nullptr;
    if (!session)
        return;
    if (!session->draft().trimmed().isEmpty())
        session->focus();
    else
        session->focus(askQuestion(pageName_));
}

void PageIntroPhoneLine::openHelp()
{
    if (phoneLineHelpOpener()) {
        phoneLineHelpOpener()(this);
        return;
    }
    QCoro::connect(ContextUtils::safeNavigate(QPointer<QWidget>(this), QStringLiteral("/help")), this, [] { });
}

qreal PageIntroPhoneLine::textHeight(qreal width) const
{
    const TextStyle style = phoneLineTextStyle();
    return FigureText::lines(style, text(), width - 2 * kPhoneLinePadSide).size() * style.lineHeight();
}

int PageIntroPhoneLine::heightForWidth(int width) const
{
    if (firstVisit_ != true)
        return 0;
    qreal h = kPhoneLinePadTop + textHeight(width);
    if (link_)
        h += link_->sizeHint().height();
    h += kPhoneLinePadBottom + 1 + kPhoneLineGapBelow;
    return int(std::ceil(h));
}

QSize PageIntroPhoneLine::sizeHint() const
{
    if (firstVisit_ != true)
        return { 0, 0 };
    const int w = qMax(width(), 320);
    return { w, heightForWidth(w) };
}

void PageIntroPhoneLine::resizeEvent(QResizeEvent*)
{
    if (!link_)
        return;
    const QSize hint = link_->sizeHint();
    link_->setGeometry(int(kPhoneLinePadSide), int(std::ceil(kPhoneLinePadTop + textHeight(width()))), hint.width(),
                       hint.height());
}

void PageIntroPhoneLine::paintEvent(QPaintEvent*)
{
    if (firstVisit_ != true)
        return;
    QPainter p(this);
    const TextStyle style = phoneLineTextStyle();
    const qreal inner = width() - 2 * kPhoneLinePadSide;
    const QStringList lines = FigureText::lines(style, text(), inner);
    FigureText::paint(p, QRectF(kPhoneLinePadSide, kPhoneLinePadTop, inner, lines.size() * style.lineHeight()), style,
                      AppTheme::txtSecondary(this), lines);
    const qreal blockBottom = height() - kPhoneLineGapBelow;
    p.fillRect(QRectF(0, blockBottom - 1, width(), 1), AppTheme::inkLine(this));
}
