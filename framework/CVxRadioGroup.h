// CVxRadioGroup: makes a set of toggle buttons mutually exclusive: when one member becomes
// checked every other member is unchecked. Tapping the checked member unchecks it like any
// toggle and the group does not check it again, so a group can end with no member checked.
//
// Not a frame: the buttons belong to their parent frames and the group keeps plain references.
// A member destroyed before the group leaves it; a group destroyed first leaves its members
// working as independent toggles. The group does nothing until it is enabled.
#pragma once

#include "foundation/EventOwner.h"
#include "foundation/ItemRefArray.h"

class CVxFrameButton;
class EventArgs;
class Handler;

class CVxRadioGroup : public EventOwner {
public:
    CVxRadioGroup();
    ~CVxRadioGroup() override;

    virtual void Add(CVxFrameButton* button);
    virtual void UncheckAll();
    // Unchecks every member but the one that fired.
    virtual void OnMemberChecked(const EventArgs& args);
    // With the group enabled only the last member stays checked.
    virtual void CheckAll();

    // Called by a member that is being destroyed.
    void Forget(CVxFrameButton* button);
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    int Count() const { return m_members.Count(); }
    CVxFrameButton* Member(int index) { return m_members.GetAt(index)->Get(); }

private:
    bool m_enabled = false;
    Handler* m_handler;
    ItemRefArray<CVxFrameButton> m_members;
};
