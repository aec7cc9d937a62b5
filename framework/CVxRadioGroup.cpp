// CVxRadioGroup: the members' checked signals all lead to one handler of the group.
#include "framework/CVxRadioGroup.h"

#include "foundation/CallbackDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameButton.h"

namespace {

// Every member's checked signal leads to the one handler made in the constructor, which carries
// the group pointer back through this function to OnMemberChecked. Add links both ways, the button
// to the group and the signal to the handler, and the destructor and Forget undo those links from
// either side.
void CallOnMemberChecked(void* group, const EventArgs& args) {
    static_cast<CVxRadioGroup*>(group)->OnMemberChecked(args);
}

} // namespace

CVxRadioGroup::CVxRadioGroup()
    : m_handler(CreateHandler(u"", u"", new CallbackDelegate(CallOnMemberChecked, this))) {}

// The event-owner part then removes the handler and its links from the members' signals.
CVxRadioGroup::~CVxRadioGroup() {
    // Members point back at the group, so the pointer is cleared before the group goes; otherwise
    // a member destroyed later would call Forget on a dead object.
    for (int i = 0; i < m_members.Count(); ++i) {
        m_members.GetAt(i)->Get()->SetGroup(nullptr);
    }
    m_members.DeleteAll();
}

void CVxRadioGroup::Add(CVxFrameButton* button) {
    m_members.AddRef(button);
    button->SetGroup(this);
    button->CheckedSignal()->Connect(m_handler);
}

void CVxRadioGroup::UncheckAll() {
    for (int i = 0; i < m_members.Count(); ++i) {
        m_members.GetAt(i)->Get()->Uncheck();
    }
}

void CVxRadioGroup::OnMemberChecked(const EventArgs& args) {
    if (!m_enabled) {
        return;
    }
    for (int i = 0; i < m_members.Count(); ++i) {
        CVxFrameButton* member = m_members.GetAt(i)->Get();
        if (member != args.Sender()) {
            member->Uncheck();
        }
    }
}

void CVxRadioGroup::CheckAll() {
    for (int i = 0; i < m_members.Count(); ++i) {
        m_members.GetAt(i)->Get()->Check();
    }
}

void CVxRadioGroup::Forget(CVxFrameButton* button) {
    // Walking down keeps the indexes still to be visited valid after a removal, so a button added
    // twice loses both entries.
    for (int i = m_members.Count() - 1; i >= 0; --i) {
        if (m_members.GetAt(i)->Get() == button) {
            m_members.RemoveAt(i);
        }
    }
}
