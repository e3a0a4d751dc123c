// The shared screen of the libraries of ready-made things (flows, goals, check-ins): a setup list page
// whose one row lays the entries out as cards in a grid, with a search field and a category filter above
// it, and loading, empty, no-match and error states. The page loads the entries and hands them over with
// accessors; the scaffold keeps only the search text and the chosen category.
//
//     auto* page = new TemplateLibraryScaffold<Goal>({
//         .title = "Goal library", ..., .entries = goals_, .loading = loading_,
//         .titleOf = [](const Goal& g) { return g.title; }, ...});
//     ... page->setParams(newParams);   // the page's rebuild
//
// Tests: `tests/kit_cards/`; shots `reading_card_*`, `image_tiles_*`,
// `template_library_{wide,narrow,empty,error}_*`.
#pragma once

#include "theme/ui/elegant/lists/list_controls.h"
#include "toolkit/value_notifier.h"
#include "theme/orlo_tokens.h"

#include <QChar>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantListControls;
class SetupListPage;
struct ListControlsDropdown;

// One entry as the scaffold sees it: its texts and builders, whatever the page's entry type is.
struct TemplateLibraryEntry {
    QString title {};
    QString description {};
    QString category {};                                    // the raw category key; empty: "Other"
    std::function<QWidget*(QWidget* context)> meta {};      // the meta line
    std::function<QWidget*(QWidget* context)> trailing {};  // the trailing action
    std::function<void()> pick {};                          // empty: the card does not react to taps
};

struct TemplateLibraryViewParams {
    QString title {};
    QString description {};
    QString pageId {};
    QString shortDescription {};
    QString searchHint {};
    QChar icon {};
    QList<TemplateLibraryEntry> entries {};
    bool loading = false;
    std::optional<QString> error {};
    std::function<QCoro::Task<>()> onRefresh {};
};

class TemplateLibraryBody;

// The scaffold itself, over entries already turned into TemplateLibraryEntry records.
class TemplateLibraryView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = OrloSpacing::kLg;
    static constexpr int kSkeletonRows = 4;
    static constexpr char16_t kFilterGlyph = 0xE0DC;
    static constexpr char16_t kCategoryGlyph = 0xE598;
    static constexpr char16_t kWarningGlyph = 0xE193;

    explicit TemplateLibraryView(TemplateLibraryViewParams params, QWidget* parent = nullptr);
    ~TemplateLibraryView() override;

    const TemplateLibraryViewParams& viewParams() const { return params_; }
    // The page's rebuild: the search text and the chosen category stay.
    void setViewParams(TemplateLibraryViewParams params);

    // The pure rules.
    // Keys in the order first seen; the empty key, when any entry has it, last.
    static QStringList categoryOrder(const QStringList& categories);
    // "" reads "Other"; otherwise the parts between "-" and "_" capitalised and joined with spaces.
    static QString categoryLabel(const QString& key);
    // Trimmed, lower-cased query found in the title, the raw category key or the description.
    static bool matchesSearch(const QString& query, const QString& title, const QString& category, const QString& description);
    // Indices of the entries shown, in the entries' order.
    static QList<int> filteredIndices(const QList<TemplateLibraryEntry>& entries, const QString& query,
                                      const std::optional<QString>& category);
    // Card width for the measured width: W on one column, (W − 16) / 2 on two.
    static int cardWidthFor(int columns, int width);

    // View state and parts.
    ValueNotifier<QString>* searchController() { return &search_; }
    std::optional<QString> chosenCategory() const { return category_; }
    // What a choice in the category filter does (none: all categories).
    void chooseCategory(const std::optional<QString>& key);
    QString categoryFilterLabel() const;
    ListControlsDropdown categoryFilter() const;
    QList<int> shownIndices() const;

    SetupListPage* page() const { return page_; }
    ElegantListControls* controls() const { return controls_; }
    TemplateLibraryBody* body() const { return body_; }

private:
    SetupListPage* buildPage();
    void applyToPage();
    void refreshBody();

    TemplateLibraryViewParams params_;
    ValueNotifier<QString> search_;
    std::optional<QString> category_;
    SetupListPage* page_ = nullptr;
    QPointer<ElegantListControls> controls_;
    QPointer<TemplateLibraryBody> body_;
};

// The library's one row: the default empty card, the grid of entry cards or the no-match line.
class TemplateLibraryBody : public QWidget {
    Q_OBJECT
public:
    enum class Mode { empty, grid, noMatch };

    TemplateLibraryBody(QChar icon, QWidget* parent = nullptr);

    void present(const QList<TemplateLibraryEntry>& entries, const QList<int>& shown);
    Mode mode() const { return mode_; }
    // The entry cards in order (grid mode).
    QList<QWidget*> cards() const { return cards_; }
    int columns() const { return columns_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;
    QWidget* buildEmpty();
    QWidget* buildNoMatch();
    QWidget* buildCard(const TemplateLibraryEntry& entry);

    QChar icon_;
    Mode mode_ = Mode::empty;
    QPointer<QWidget> single_;          // the empty card or the no-match line
    QList<QWidget*> cards_;
    mutable int columns_ = 1;
};

// The page's view over its own entry type.
template <typename T>
struct TemplateLibraryScaffoldParams {
    QString title {};
    QString description {};
    QString pageId {};
    QString shortDescription {};
    QString searchHint {};
    QChar icon {};
    QList<T> entries {};
    bool loading = false;
    std::optional<QString> error {};
    std::function<QCoro::Task<>()> onRefresh {};
    std::function<QString(const T&)> titleOf {};
    std::function<QString(const T&)> descriptionOf {};
    std::function<QString(const T&)> categoryOf {};
    std::function<QWidget*(QWidget* context, const T&)> metaBuilder {};
    std::function<QWidget*(QWidget* context, const T&)> trailingBuilder {};
    std::function<void(const T&)> onPick {};                // empty: cards do not react to taps
};

template <typename T>
class TemplateLibraryScaffold : public TemplateLibraryView {
public:
    explicit TemplateLibraryScaffold(TemplateLibraryScaffoldParams<T> params, QWidget* parent = nullptr)
        : TemplateLibraryView(convert(params), parent)
    {
    }

    void setParams(const TemplateLibraryScaffoldParams<T>& params) { setViewParams(convert(params)); }

    static TemplateLibraryViewParams convert(const TemplateLibraryScaffoldParams<T>& params)
    {
        TemplateLibraryViewParams view;
        view.title = params.title;
        view.description = params.description;
        view.pageId = params.pageId;
        view.shortDescription = params.shortDescription;
        view.searchHint = params.searchHint;
        view.icon = params.icon;
        view.loading = params.loading;
        view.error = params.error;
        view.onRefresh = params.onRefresh;
        for (const T& entry : params.entries) {
            TemplateLibraryEntry record;
            record.title = params.titleOf ? params.titleOf(entry) : QString();
            record.description = params.descriptionOf ? params.descriptionOf(entry) : QString();
            record.category = params.categoryOf ? params.categoryOf(entry) : QString();
            if (params.metaBuilder)
                record.meta = [build = params.metaBuilder, entry](QWidget* context) { return build(context, entry); };
            if (params.trailingBuilder)
                record.trailing = [build = params.trailingBuilder, entry](QWidget* context) { return build(context, entry); };
            if (params.onPick)
                record.pick = [pick = params.onPick, entry] { pick(entry); };
            view.entries.append(std::move(record));
        }
        return view;
    }
};
