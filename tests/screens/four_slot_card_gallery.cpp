#include "api_session_fixture.h"
#include "card_gallery.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_approval_d_slots.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "view_models/pending_action/approval_card_state.h"
#include "view_models/pending_action/approval_edit_hint.h"
#include "widgets/pending_action/approval_card_d_slots.h"
#include "widgets/pending_action/approval_card_parts.h"
#include "widgets/pending_action/approval_overflow_button.h"
#include "widgets/pending_action/template_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

// The four-slot card layout: a reply open with its source and workings, the envelope unfolded, the body
// being edited and cleared, each body kind, and the template picker with a template chosen.
class FourSlotCardGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }
    void gallery_data() { testing_kit::addThemeRows(); }
    void gallery();
};

void FourSlotCardGalleryTest::gallery()
{
    QFETCH(bool, dark);
    ActiveTheme::instance().setDark(dark, false);
    testing_kit::FakeMotion motion;
    ApiSessionFixture fx(false);
    fx.storeTokens("access", "refresh", 3600 * 1000);
    seedApprovalDSlots(fx.service, LocalHost::General);
    ApprovalEditHint::resetForTests();
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    struct Shot {
        QString name;
        const char* id;
        int height;
        std::function<void(ApprovalCardDHost&)> host;
        std::function<void(ApprovalCardState&)> edits;
        std::function<bool(ApprovalCardDSlots&)> act; // drives the view; true once it is ready
    };
    const auto none = [](ApprovalCardDSlots&) { return true; };
    const auto click = [](const QString& name) {
        return [name](ApprovalCardDSlots& view) {
            QTest::qWaitFor([&] { auto* c = view.findChild<QWidget*>(name); return c && c->isVisible(); });
            return testing_kit::clickChild(&view, name);
        };
    };
    const QList<Shot> shots {
        { "four_slot_card_open", kFourSlotReplyId, 760, [](ApprovalCardDHost& h) { h.workingsOpenAtFirst = true; }, {}, click("dSlotsSourceToggle") },
        { "four_slot_card_envelope", kFourSlotReplyId, 620, {}, [](ApprovalCardState& s) { s.setCardEdit("subject", "Re: Saturday table"); }, none },
        { "four_slot_card_editing", kFourSlotReplyId, 560, {}, {}, [](ApprovalCardDSlots& view) {
              QTest::qWaitFor([&] { auto* c = view.findChild<QWidget*>("dSlotsBodyTap"); return c && c->isVisible(); });
              testing_kit::clickChild(&view, "dSlotsBodyTap");
              QTest::qWaitFor([&] { return view.findChild<ElegantTextField*>("dSlotsBodyEditor") != nullptr; });
              auto* field = view.findChild<ElegantTextField*>("dSlotsBodyEditor");
              if (auto* plain = qobject_cast<QPlainTextEdit*>(field ? field->editor() : nullptr)) {
                  plain->moveCursor(QTextCursor::End);
                  plain->insertPlainText(QStringLiteral(" We also have a high chair if you need one."));
              }
              return field != nullptr;
          } },
        { "four_slot_card_cleared", kFourSlotReplyId, 520, {}, [](ApprovalCardState& s) { s.setCardEdit("body", std::nullopt); }, none },
        { "four_slot_card_ticks", kFourSlotTicksId, 440, {}, {}, none },
        { "four_slot_card_change", kFourSlotChangeId, 340, {}, {}, none },
        { "four_slot_card_long", kFourSlotLongId, 420, {}, {}, none },
        { "four_slot_card_blanks", kFourSlotBlanksId, 320, {}, {}, none },
        { "four_slot_card_media", kFourSlotMediaId, 380, {}, {}, none },
        { "four_slot_card_email", kFourSlotEmailId, 380, {}, {}, click("dSlotsEnvelopeToggle") },
        { "four_slot_card_template_offer", kFourSlotTemplateId, 720, {}, {}, [](ApprovalCardDSlots& view) {
              return QTest::qWaitFor([&] { auto* p = view.findChild<TemplatePicker*>(); return p && p->phase() == TemplatePicker::Phase::loaded; });
          } },
        { "four_slot_card_template_chosen", kFourSlotTemplateId, 860, {}, {}, [](ApprovalCardDSlots& view) {
              TemplatePicker* picker = nullptr;
              QTest::qWaitFor([&] { picker = view.findChild<TemplatePicker*>(); return picker && picker->phase() == TemplatePicker::Phase::loaded; });
              if (!picker)
                  return false;
              picker->choose(0);
              QTest::qWaitFor([&] { return view.findChild<QWidget*>("dSlotsOwnWords") != nullptr; });
              return true;
          } },
    };

    for (const Shot& shot : shots) {
        ApprovalCardState state;
        state.setRow(fourSlotDemoRow(QString::fromLatin1(shot.id)));
        if (shot.edits)
            shot.edits(state);
        card_gallery::Page page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(24, 24, 24, 24);
        ElegantCard* frame = new ElegantCard(ElegantCardParams {});
        column->addWidget(frame);
        column->addStretch(1);
        QPointer<ApprovalCardDSlots> view;
        std::function<ApprovalCardDSlotsInputs()> inputs;
        inputs = [&]() {
            ApprovalCardDSlotsInputs in;
            in.state = &state;
            in.card = state.rowCard().value_or(CardV1 {});
            in.headline = in.card.headline;
            if (shot.host)
                shot.host(in.host);
            in.inset = 20;
            ApprovalDecisionRowParams params;
            params.label = QStringLiteral("Send");
            params.approveEnabled = state.timeEdits().has_value();
            params.approve = [] {};
            params.decline = [] {};
            auto* area = new QWidget;
            auto* row = new QHBoxLayout(area);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            row->addWidget(new ApprovalOverflowButton({ { QStringLiteral("Ask Orlo to change it"), [] {} },
                                                        { QStringLiteral("Open its page"), [] {} } }));
            row->addWidget(approvalDecisionRow(state, params));
            in.decisionArea = area;
            in.onChanged = [&] {
                if (view)
                    view->setInputs(inputs());
            };
            return in;
        };
        view = new ApprovalCardDSlots(inputs());
        frame->setChild(view);
        QVERIFY(testing_kit::showAt(&page, QSize(760, shot.height)));
        QVERIFY2(shot.act(*view), qPrintable(shot.name));
        QVERIFY(testing_kit::drainEvents());
        motion.settle();
        QVERIFY(testing_kit::drainEvents());
        testing_kit::saveShot(&page, shot.name + suffix);
    }
}

QUENBY_TEST(FourSlotCardGalleryTest)

#include "four_slot_card_gallery.moc"
