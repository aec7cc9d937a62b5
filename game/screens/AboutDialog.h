// AboutDialog: the logo, the version "V2.00" and the maker's notice, with "OK", which closes
// it, and "Help", which tells in the dialog's own message box where the game manual is. The
// game-play screen creates it once, hidden, modal and not movable, with a message child, and
// shows it from its About button. The greater/less variant has no "Help".
#pragma once

#include "framework/CVxFrameDialog.h"

class CVxFrameLabel;
class CVxFrameSkinButton;
class EventArgs;
class LogoImage;

class AboutDialog : public CVxFrameDialog {
public:
    static constexpr const char16_t* kHelpText =
        u"We are revising the way that we provide help files on your device, as we wish to "
        u"minimise storage requirements yet improve quality. An update will be made available "
        u"shortly to remedy this.\r\rYour PDF game manual is now installed in the Start menu on "
        u"your PC.";
    static constexpr std::uint32_t kHelpColour = 0xC83232;

    explicit AboutDialog(const CVxFrameDialogParams& params);
    ~AboutDialog() override;

    // A centred label in the theme's text font, added as a child.
    virtual CVxFrameLabel* CreateLabel(const char16_t* text);
    virtual LogoImage* CreateLogo();
    virtual void Close();
    virtual void OnHelp();

    CVxFrameSkinButton* OkButton() const { return m_ok; }
    CVxFrameSkinButton* HelpButton() const { return m_help; }
    LogoImage* Logo() const { return m_logo; }
    CVxFrameLabel* NoticeLabel() const { return m_notice; }
    CVxFrameLabel* VersionLabel() const { return m_version; }

    int OnVisibleChange(bool visible) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    void OnOkClicked(const EventArgs& args);
    void OnHelpClicked(const EventArgs& args);

    LogoImage* m_logo = nullptr;
    CVxFrameSkinButton* m_ok = nullptr;
    CVxFrameSkinButton* m_help = nullptr;
    CVxFrameLabel* m_notice = nullptr;
    CVxFrameLabel* m_version = nullptr;
};
