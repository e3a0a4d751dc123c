#include "shell/template_library_scaffold.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/ui/elegant/lists/list_row_parts.h"
#include "shell/setup_list_page.h"
#include "theme/ui/responsive/centered_views.h"
#include "theme/ui/responsive/responsive_utils.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A glyph of the icon font at a size, in a colour token (or a fixed colour), optionally on a rounded tint.
class TemplateLibraryGlyph : public QWidget {
public:
    TemplateLibraryGlyph(QChar glyph, qreal glyphSize, int box, std::function<QColor(const QWidget*)> color,
                         bool tinted = false, QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(glyph)
        , glyphSize_(glyphSize)
        , color_(std::move(color))
        , tinted_(tinted)
    {
        setFixedSize(box, box);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = color_(this);
        if (tinted_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ColorMath::withAlpha(color, 0.12));
            painter.drawRoundedRect(QRectF(rect()), OrloRadius::kLg, OrloRadius::kLg);
        }
        AppIcons::paintGlyph(painter, QRectF(rect()), glyph_, glyphSize_, color);
    }

private:
    QChar glyph_;
    qreal glyphSize_;
    std::function<QColor(const QWidget*)> color_;
    bool tinted_;
};

QColor templateLibraryAccent(const QWidget*) { return AppTheme::accent(); }

QWidget* templateLibraryColumnHolder(QVBoxLayout** column)
{
    auto* holder = new QWidget;
    *column = new QVBoxLayout(holder);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(0);
    return holder;
}

ElegantCardParams templateLibraryCardParams(int padding)
{
    ElegantCardParams params;
    params.padding = QMargins(padding, padding, padding, padding);
    params.elevation = ElegantElevation::standard;
    params.radius = OrloRadius::kSm;
    return params;
}

} // namespace

// ---- pure rules -------------------------------------------------------------------------------------

QStringList TemplateLibraryView::categoryOrder(const QStringList& categories)
{
    QStringList order;
    bool anyEmpty = false;
    for (const QString& key : categories) {
        if (key.isEmpty())
            anyEmpty = true;
        else if (!order.contains(key))
            order.append(key);
    }
    if (anyEmpty)
        order.append(QString());
    return order;
}

QString TemplateLibraryView::categoryLabel(const QString& key)
{
    if (key.isEmpty())
        return QStringLiteral("Other");
    QStringList words;
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    for (const QString& part : key.split(separators, Qt::SkipEmptyParts))
        words.append(part.left(1).toUpper() + part.mid(1).toLower());
    return words.join(QLatin1Char(' '));
}

bool TemplateLibraryView::matchesSearch(const QString& query, const QString& title, const QString& category,
                                        const QString& description)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return true;
    return title.toLower().contains(q) || category.toLower().contains(q) || description.toLower().contains(q);
}

QList<int> TemplateLibraryView::filteredIndices(const QList<TemplateLibraryEntry>& entries, const QString& query,
                                                const std::optional<QString>& category)
{
    QList<int> shown;
    for (int i = 0; i < entries.size(); ++i) {
        const TemplateLibraryEntry& entry = entries[i];
        if (category && entry.category != *category)
            continue;
        if (matchesSearch(query, entry.title, entry.category, entry.description))
            shown.append(i);
    }
    return shown;
}

int TemplateLibraryView::cardWidthFor(int columns, int width)
{
    if (columns <= 1)
        return qMax(0, width);
    return qMax(0, (width - kSpacing) / 2);
}

// ---- the scaffold -----------------------------------------------------------------------------------

TemplateLibraryView::TemplateLibraryView(TemplateLibraryViewParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page_ = buildPage();
    layout->addWidget(page_);
    connect(&search_, &ChangeNotifier::changed, this, &TemplateLibraryView::refreshBody);
}

TemplateLibraryView::~TemplateLibraryView()
{
    // The page's rows and toolbar read the search controller: let them go first.
    disconnect(&search_, nullptr, this, nullptr);
    delete page_;
}

void TemplateLibraryView::setViewParams(TemplateLibraryViewParams params)
{
    params_ = std::move(params);
    applyToPage();
}

QList<int> TemplateLibraryView::shownIndices() const
{
    return filteredIndices(params_.entries, search_.value(), category_);
}

QString TemplateLibraryView::categoryFilterLabel() const
{
    return category_ ? categoryLabel(*category_) : QStringLiteral("All categories");
}

ListControlsDropdown TemplateLibraryView::categoryFilter() const
{
    ListControlsDropdown dropdown;
    dropdown.label = categoryFilterLabel();
    dropdown.icon = QChar(kFilterGlyph);
    dropdown.valueType = QMetaType::fromType<QString>();
    ElegantPopupItem<QVariant> all;
    all.label = QStringLiteral("All categories");
    all.icon = QChar(kFilterGlyph);
    all.selected = !category_.has_value();
    dropdown.options.append(all);   // no value: an invalid QVariant
    QStringList categories;
    for (const TemplateLibraryEntry& entry : params_.entries)
        categories.append(entry.category);
    for (const QString& key : categoryOrder(categories)) {
        ElegantPopupItem<QVariant> item;
        item.value = QVariant(key);
        item.label = categoryLabel(key);
        item.icon = QChar(kCategoryGlyph);
        item.selected = category_ && *category_ == key;
        dropdown.options.append(item);
    }
    QPointer<const TemplateLibraryView> self(this);
    dropdown.onSelected = [self](const QVariant& value) {
        if (!self)
            return;
        auto* view = const_cast<TemplateLibraryView*>(self.data());
        view->chooseCategory(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    };
    return dropdown;
}

void TemplateLibraryView::chooseCategory(const std::optional<QString>& key)
{
    category_ = key;
    if (controls_) {
        ElegantListControlsParams controls = controls_->params();
        controls.filters = { categoryFilter() };
        controls_->setParams(controls);
    }
    refreshBody();
}

SetupListPage* TemplateLibraryView::buildPage()
{
    auto* page = new SetupListPage(SetupListPageParams {});
    page_ = page;
    applyToPage();
    return page;
}

void TemplateLibraryView::applyToPage()
{
    SetupListPageParams page;
    page.title = params_.title;
    page.introId = params_.pageId;
    page.introTitle = params_.title;
    page.introDescription = params_.description;
    page.introShort = params_.shortDescription;
    page.onRefresh = params_.onRefresh;
    page.loading = params_.loading;
    page.error = params_.error;
    page.itemCount = 1;
    page.skeletonCount = kSkeletonRows;
    page.itemBuilder = [this](QWidget*, int) -> QWidget* {
        auto* body = new TemplateLibraryBody(params_.icon);
        body_ = body;
        body->present(params_.entries, shownIndices());
        return body;
    };
    if (params_.error && !params_.error->isEmpty()) {
        page.errorBuilder = [this](const QString& error) -> QWidget* {
            CenteredListViewParams list;
            list.itemCount = 1;
            list.padding = QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg);
            list.clearComposer = true;
            list.itemBuilder = [this, error](QWidget*, int) -> QWidget* {
                QVBoxLayout* column = nullptr;
                QWidget* panel = templateLibraryColumnHolder(&column);
                panel->setObjectName(QStringLiteral("templateLibraryError"));
                auto* card = new ElegantCard(templateLibraryCardParams(16));
                auto tone = [card] {
                    ElegantCardParams p = card->params();
                    p.toneColor = AppTheme::warningClr(card);
                    card->setParams(p);
                };
                tone();
                connect(&ActiveTheme::instance(), &ChangeNotifier::changed, card, tone);
                auto* row = new QWidget;
                auto* rowLayout = new QHBoxLayout(row);
                rowLayout->setContentsMargins(0, 0, 0, 0);
                rowLayout->setSpacing(OrloSpacing::kSm);
                rowLayout->addWidget(new TemplateLibraryGlyph(QChar(kWarningGlyph), 18, 18, &AppTheme::warningClr), 0, Qt::AlignTop);
                auto* text = new ThemedLabel(error, [](const QWidget*) { return AppTheme::bodyMedium(); }, &AppTheme::txtPrimary);
                text->setWordWrap(true);
                text->setObjectName(QStringLiteral("templateLibraryErrorText"));
                rowLayout->addWidget(text, 1);
                card->setChild(row);
                column->addWidget(card);
                column->addSpacing(OrloSpacing::kLg);
                PrimaryButtonParams retry;
                retry.text = QStringLiteral("Try again");
                retry.borderRadius = OrloRadius::kMd;
                retry.height = 44;
                QPointer<SetupListPage> page(page_);
                retry.onPressed = [page] {
                    if (page)
                        page->refresh();
                };
                auto* button = new PrimaryButton(retry);
                button->setObjectName(QStringLiteral("templateLibraryRetry"));
                column->addWidget(button, 0, Qt::AlignHCenter);
                return panel;
            };
            return new CenteredListView(list);
        };
    }
    // One toolbar for the page's life: the page keeps it across rebuilds, so open popups stay attached.
    ElegantListControlsParams controls;
    controls.searchController = &search_;
    controls.searchHint = params_.searchHint;
    controls.filters = { categoryFilter() };
    controls.breakpoint = 640;
    if (controls_)
        controls_->setParams(controls);
    else
        controls_ = new ElegantListControls(controls);
    page.controls = controls_;
    page.showControls = !params_.entries.isEmpty();
    page_->setParams(page);
}

void TemplateLibraryView::refreshBody()
{
    if (body_)
        body_->present(params_.entries, shownIndices());
}

// ---- the body ---------------------------------------------------------------------------------------

TemplateLibraryBody::TemplateLibraryBody(QChar icon, QWidget* parent)
    : QWidget(parent)
    , icon_(icon)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TemplateLibraryBody::present(const QList<TemplateLibraryEntry>& entries, const QList<int>& shown)
{
    delete single_;
    qDeleteAll(cards_);
    cards_.clear();
    if (entries.isEmpty()) {
        mode_ = Mode::empty;
        single_ = buildEmpty();
    } else if (shown.isEmpty()) {
        mode_ = Mode::noMatch;
        single_ = buildNoMatch();
    } else {
        mode_ = Mode::grid;
        for (int index : shown) {
            QWidget* card = buildCard(entries[index]);
            card->setParent(this);
            card->show();
            cards_.append(card);
        }
    }
    if (single_) {
        single_->setParent(this);
        single_->show();
    }
    place(width(), true);
    updateGeometry();
}

QWidget* TemplateLibraryBody::buildEmpty()
{
    QVBoxLayout* outer = nullptr;
    QWidget* holder = templateLibraryColumnHolder(&outer);
    holder->setObjectName(QStringLiteral("templateLibraryEmpty"));
    outer->setContentsMargins(0, OrloSpacing::kSm, 0, 0);
    auto* card = new ElegantCard(templateLibraryCardParams(20));
    QVBoxLayout* column = nullptr;
    QWidget* content = templateLibraryColumnHolder(&column);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(OrloSpacing::kSm);
    rowLayout->addWidget(new TemplateLibraryGlyph(icon_, 18, 18, &templateLibraryAccent));
    rowLayout->addWidget(new ThemedLabel(QStringLiteral("Nothing available right now"),
                                         [](const QWidget*) { return AppTheme::bodyLarge().withWeight(600); },
                                         &AppTheme::txtPrimary),
                         1);
    column->addWidget(row);
    column->addSpacing(OrloSpacing::kSm);
    column->addWidget(new ListRowText(QStringLiteral("I couldn't find anything to show. Try again in a moment."),
                                      AppTheme::bodySmall().withHeight(1.45), &AppTheme::txtSecondary, 0));
    card->setChild(content);
    outer->addWidget(card);
    return holder;
}

QWidget* TemplateLibraryBody::buildNoMatch()
{
    QVBoxLayout* column = nullptr;
    QWidget* holder = templateLibraryColumnHolder(&column);
    holder->setObjectName(QStringLiteral("templateLibraryNoMatch"));
    column->setContentsMargins(0, OrloSpacing::kXxl, 0, 0);
    auto* text = new ThemedLabel(QStringLiteral("Nothing matches your search or filter."),
                                 [](const QWidget*) { return AppTheme::bodySmall(); }, &AppTheme::txtSecondary);
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    return holder;
}

QWidget* TemplateLibraryBody::buildCard(const TemplateLibraryEntry& entry)
{
    ElegantCardParams params = templateLibraryCardParams(16);
    params.onTap = entry.pick;
    auto* card = new ElegantCard(params);
    card->setObjectName(QStringLiteral("templateLibraryCard"));
    QVBoxLayout* column = nullptr;
    QWidget* content = templateLibraryColumnHolder(&column);

    auto* head = new QWidget;
    auto* headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    headLayout->setSpacing(OrloSpacing::kMd);
    headLayout->addWidget(new TemplateLibraryGlyph(icon_, 16, 36, &templateLibraryAccent, true), 0, Qt::AlignTop);
    auto* title = new ListRowText(entry.title, AppTheme::labelMedium().withWeight(600), &AppTheme::txtPrimary, 2);
    title->setObjectName(QStringLiteral("templateLibraryTitle"));
    headLayout->addWidget(title, 1, Qt::AlignTop);
    column->addWidget(head);

    if (!entry.description.trimmed().isEmpty()) {
        column->addSpacing(OrloSpacing::kSm);
        auto* description = new ListRowText(entry.description, AppTheme::bodySmall().withHeight(1.4), &AppTheme::txtSecondary, 2);
        description->setObjectName(QStringLiteral("templateLibraryDescription"));
        column->addWidget(description);
    }
    column->addSpacing(OrloSpacing::kSm);
    if (entry.meta) {
        if (QWidget* meta = entry.meta(card))
            column->addWidget(meta);
    }
    column->addSpacing(OrloSpacing::kLg);
    auto* foot = new QWidget;
    auto* footLayout = new QHBoxLayout(foot);
    footLayout->setContentsMargins(0, 0, 0, 0);
    footLayout->setSpacing(0);
    auto* chip = new ElegantToneChip(TemplateLibraryView::categoryLabel(entry.category), ElegantTone::neutral, false);
    chip->setObjectName(QStringLiteral("templateLibraryCategory"));
    footLayout->addWidget(chip, 0, Qt::AlignVCenter);
    footLayout->addStretch(1);
    if (entry.trailing) {
        if (QWidget* trailing = entry.trailing(card))
            footLayout->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    column->addWidget(foot);
    card->setChild(content);
    return card;
}

int TemplateLibraryBody::place(int width, bool apply) const
{
    if (width <= 0)
        return 0;
    if (single_) {
        const int h = single_->hasHeightForWidth() ? single_->heightForWidth(width) : single_->sizeHint().height();
        if (apply)
            single_->setGeometry(0, 0, width, h);
        return h;
    }
    columns_ = ResponsiveUtils::isExpanded(this) ? 2 : 1;
    const int cardWidth = TemplateLibraryView::cardWidthFor(columns_, width);
    int y = 0;
    for (int start = 0; start < cards_.size(); start += columns_) {
        int rowHeight = 0;
        const int end = qMin<int>(start + columns_, cards_.size());
        for (int i = start; i < end; ++i)
            rowHeight = qMax(rowHeight, cards_[i]->heightForWidth(cardWidth));
        if (apply) {
            for (int i = start; i < end; ++i)
                cards_[i]->setGeometry((i - start) * (cardWidth + TemplateLibraryView::kSpacing), y, cardWidth,
                                       cards_[i]->heightForWidth(cardWidth));
        }
        y += rowHeight + TemplateLibraryView::kSpacing;
    }
    return cards_.isEmpty() ? 0 : y - TemplateLibraryView::kSpacing;
}

int TemplateLibraryBody::heightForWidth(int width) const { return place(width, false); }

QSize TemplateLibraryBody::sizeHint() const
{
    const int w = width() > 0 ? width() : 600;
    return QSize(w, heightForWidth(w));
}

QSize TemplateLibraryBody::minimumSizeHint() const { return QSize(0, 0); }

void TemplateLibraryBody::resizeEvent(QResizeEvent*) { place(width(), true); }
