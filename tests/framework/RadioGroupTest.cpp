// The radio group over toggle buttons tapped through the application: exclusivity, ending
// with none checked, the disabled group, CheckAll and UncheckAll, and either side destroyed
// first.
#include "ControlBench.h"

#include "framework/CVxFrameButton.h"
#include "framework/CVxRadioGroup.h"

#include <memory>

namespace {

class RadioGroupTest : public ControlBench {
public:
    // The base set-up runs first because Place and Listen work on the bench. The buttons are 40
    // wide and 50 apart, at 0 to 40, 50 to 90 and 100 to 140, so no tap can hit two of them.
    void SetUp() override {
        ControlBench::SetUp();
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            CVxFrameButtonParams params;
            params.m_toggle = true;
            members[i] = Place(new CVxFrameButton(params), {i * 50, 0, i * 50 + 40, 30});
            Listen(members[i]->CheckedSignal(), std::string(names[i]) + " checked");
            Listen(members[i]->UncheckedSignal(), std::string(names[i]) + " unchecked");
        }
        group = std::make_unique<CVxRadioGroup>();
        group->SetEnabled(true);
        for (CVxFrameButton* member : members) {
            group->Add(member);
        }
    }
    // The group goes first, while the bench is still up; the opposite order has a test of its own
    // at the end.
    void TearDown() override {
        group.reset();
        ControlBench::TearDown();
    }
    void TapMember(int i) { Tap(i * 50 + 10, 10); }
    // Lists the pressed buttons in the order A, B, C, whatever order they were tapped in. It reads
    // all three pointers, so it can't be used once a member has been set to null.
    std::string Checked() {
        std::string checked;
        for (int i = 0; i < 3; ++i) {
            if (members[i]->IsPressed()) {
                checked += static_cast<char>('A' + i);
            }
        }
        return checked;
    }

    // Plain pointers to buttons that live under the root: removing one there destroys it, and its
    // entry must then be cleared by hand.
    CVxFrameButton* members[3] = {};
    std::unique_ptr<CVxRadioGroup> group;
};

TEST_F(RadioGroupTest, TappingAMemberUnchecksOnlyTheOneCheckedBefore) {
    TapMember(0);
    events.clear();
    TapMember(2);
    // The order matters: C reports its own check before the group unchecks A, so a listener to the
    // first event can still find both pressed.
    EXPECT_EQ((Events{"C checked", "A unchecked"}), events) << "B stays silent";
    EXPECT_EQ("C", Checked());
}

TEST_F(RadioGroupTest, TappingTheCheckedMemberLeavesNoneChecked) {
    TapMember(1);
    TapMember(1);
    EXPECT_EQ("", Checked());
    TapMember(0);
    EXPECT_EQ("A", Checked()) << "the group goes on working after ending empty";
}

TEST_F(RadioGroupTest, ADisabledGroupLeavesTheMembersIndependent) {
    group->SetEnabled(false);
    TapMember(0);
    TapMember(1);
    EXPECT_EQ("AB", Checked());
}

TEST_F(RadioGroupTest, CheckAllLeavesTheLastCheckedAndUncheckAllNone) {
    // Operations are member pointers, so one loop runs both on the same group. With the group
    // enabled, CheckAll checks the members in turn and each check undoes the one before, leaving
    // C; disabled, all three stay.
    struct Row {
        const char* name;
        bool enabled;
        void (CVxRadioGroup::*operation)();
        std::string checked;
    };
    const Row rows[] = {
        {"check all", true, &CVxRadioGroup::CheckAll, "C"},
        {"check all while disabled", false, &CVxRadioGroup::CheckAll, "ABC"},
        {"uncheck all", true, &CVxRadioGroup::UncheckAll, ""},
    };
    for (const Row& row : rows) {
        // Every row starts from A alone, checked while the group is enabled.
        members[0]->Check();
        group->SetEnabled(row.enabled);
        (group.get()->*row.operation)();
        EXPECT_EQ(row.checked, Checked()) << row.name;
        // The group is enabled again and emptied, so a row that ended with ABC doesn't leak into
        // the next.
        group->SetEnabled(true);
        group->UncheckAll();
    }
}

TEST_F(RadioGroupTest, TheGroupGoneTheButtonsArePlainToggles) {
    group.reset();
    TapMember(0);
    TapMember(1);
    EXPECT_EQ("AB", Checked());
}

TEST_F(RadioGroupTest, AMemberDestroyedFirstLeavesTheGroup) {
    TapMember(1);
    Root()->RemoveChild(members[1]);
    // The button no longer exists, so from here on only indexes 0 and 2 may be used.
    members[1] = nullptr;
    ASSERT_EQ(2, group->Count());
    TapMember(0);
    TapMember(2);
    EXPECT_TRUE(!members[0]->IsPressed() && members[2]->IsPressed());
    // Going through all members again would touch the destroyed one if the group still held it.
    // With A and C left, C is the last and stays checked.
    group->CheckAll();
    EXPECT_TRUE(!members[0]->IsPressed() && members[2]->IsPressed());
}

} // namespace
