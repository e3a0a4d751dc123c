#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_approval_d_slots.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/clean_button.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/pending_action/approval_card.h"
#include "widgets/pending_action/approval_card_d_slots.h"
#include "widgets/pending_action/template_picker.h"

#include <QPlainTextEdit>
#include <QTest>

// The four-slot layout inside the approval card, reading its rows from the stand-in service: the card's
// approve follows the layout's edits, and the layout keeps its view state across the card's rebuilds.
class FourSlotCardHostTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;

    std::unique_ptr<ApprovalCard> openCard(const QString& id)
    {
        ApprovalCardParams params;
        params.id = id;
        params.showHeadline = true;
        params.showSource = true;
        params.clock = &fx_->clock;
        auto card = std::make_unique<ApprovalCard>(std::move(params));
        testing_kit::showAt(card.get(), QSize(820, 900));
        return card;
    }

    static CleanButton* primary(QWidget& root)
    {
        return root.findChild<CleanButton*>(QStringLiteral("approvalPrimary"));
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(true);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedApprovalDSlots(fx_->service, LocalHost::General);
    }
    void cleanup() { fx_.reset(); }

    void clearingTheBodyHoldsTheApproveBack()
    {
        auto card = openCard(kFourSlotReplyId);
        ApprovalCardDSlots* fourSlots = nullptr;
        QTRY_VERIFY((fourSlots = card->findChild<ApprovalCardDSlots*>(QStringLiteral("card-d-pa-four-reply"))));
        QTRY_VERIFY(primary(*card) && primary(*card)->isEnabledButton());

        QTest::qWaitFor([&] { auto* tap = fourSlots->findChild<QWidget*>("dSlotsBodyTap"); return tap && tap->isVisible(); });
        QVERIFY(testing_kit::clickChild(fourSlots, QStringLiteral("dSlotsBodyTap")));
        ElegantTextField* editor = nullptr;
        QTRY_VERIFY((editor = fourSlots->findChild<ElegantTextField*>(QStringLiteral("dSlotsBodyEditor"))));
        auto* plain = qobject_cast<QPlainTextEdit*>(editor->editor());
        QVERIFY(plain);
        plain->selectAll();
        plain->textCursor().removeSelectedText();
        QTRY_VERIFY(card->view().cardEdits().contains("body"));
        QTRY_VERIFY(primary(*card) && !primary(*card)->isEnabledButton());
        // The card rebuilt around the same layout: the edit is still open and typing goes on.
        QCOMPARE(card->findChild<ApprovalCardDSlots*>(QStringLiteral("card-d-pa-four-reply")), fourSlots);
        QVERIFY(fourSlots->editingBody());

        plain->insertPlainText(QStringLiteral("Yes, Saturday works."));
        QTRY_COMPARE(card->view().cardEdits().value("body"), std::optional<QString>("Yes, Saturday works."));
        QTRY_VERIFY(primary(*card) && primary(*card)->isEnabledButton());
    }

    void templatePickerInTheCard()
    {
        auto card = openCard(kFourSlotTemplateId);
        TemplatePicker* picker = nullptr;
        QTRY_VERIFY((picker = card->findChild<TemplatePicker*>()) && picker->phase() == TemplatePicker::Phase::loaded);
        picker->choose(1); // one slot, empty: no approve yet
        QTRY_VERIFY(card->view().cardEdits().contains("__template"));
        QTRY_VERIFY(primary(*card) && !primary(*card)->isEnabledButton());
        QCOMPARE(card->findChild<TemplatePicker*>(), picker);
        auto* value = picker->findChild<ElegantTextField*>(QStringLiteral("tpl-table_reminder-en-0"));
        QTRY_VERIFY(value && value->isVisible());
        testing_kit::typeText(value->editor(), QStringLiteral("Ben"));
        QTRY_COMPARE(card->view().cardEdits().value("var1"), std::optional<QString>("Ben"));
        QTRY_VERIFY(value->editor()->hasFocus()); // the card's rebuilds leave the focus where it was
        QTRY_VERIFY(primary(*card) && primary(*card)->isEnabledButton());
    }
};

QUENBY_TEST(FourSlotCardHostTest)
#include "four_slot_card_host_test.moc"
