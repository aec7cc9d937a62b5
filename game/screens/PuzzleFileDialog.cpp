// PuzzleFileDialog: building and laying out the dialog, the save folder, and its answers.
#include "game/screens/PuzzleFileDialog.h"

#include "foundation/FilePath.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "foundation/String.h"
#include "framework/CVxFrameFileList.h"
#include "framework/CVxFrameFileListItem.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameText.h"
#include "framework/CVxMessageBox.h"
#include "framework/CVxTheme.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/GameState.h"
#include "game/Options.h"
#include "game/PuzzleFile.h"
#include "game/WriteFailure.h"
#include "media/Graphics.h"
#include "media/SoundManager.h"
#include "platform/DeviceFiles.h"
#include "platform/RegistryKey.h"
#include "platform/ReplacementFile.h"

#include <cctype>
#include <cerrno>
#include <string>
#include <string_view>

namespace {

constexpr const char16_t* kNamePlaceholder = u"Enter file name";
constexpr int kFileListOpacity = 150;

std::u16string_view View(const String& s) {
    return s.Buffer() ? std::u16string_view(s.Buffer()) : std::u16string_view();
}

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// Makes every folder on the path that is missing, from the root down; failures (a folder that
// exists, a refused name) are left for the list and the save to find.
void CreateFolders(std::u16string_view path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if ((i == path.size() || IsSeparator(path[i])) && !IsSeparator(path[i - 1])) {
            DeviceFiles::CreateFolder(path.substr(0, i));
        }
    }
}

// The save folder the registry names, without its trailing separators. The dialog makes the
// key when it is missing, as it opens it with create semantics; the start-up sweep only looks.
std::u16string SaveFolderText(bool makeKey) {
    std::u16string text;
    RegistryKey key;
    const RegistryKey::Result opened =
        makeKey
            ? key.Create(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::Read)
            : key.Open(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::Read);
    if (opened == RegistryKey::Result::Ok) {
        if (key.QueryString(u"Save", text, PuzzleFileDialog::kSaveValueBytes) !=
            RegistryKey::Result::Ok) {
            text.clear();
        }
        key.Close();
    }
    if (text.empty()) {
        text = PuzzleFileDialog::kDefaultFolder;
    }
    const std::size_t last = text.find_last_not_of(u"\\/");
    text.resize(last == std::u16string::npos ? 0 : last + 1);
    return text;
}

// What the box tells of a save that failed with the host's error number (0: none, the name was
// refused): the name is blamed only where the host's error may be the name's.
std::u16string CreateFailedText(int error) {
    switch (error) {
    case 0:
    case EINVAL:
    case EISDIR:
    case ENAMETOOLONG:
    case EILSEQ:
        return PuzzleFile::kCreateFailedText;
    default:
        break;
    }
    std::string reason = WriteFailure(error);
    reason.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(reason.front())));
    // The first line as the name's text has it, the reason in place of the second.
    const std::u16string_view named = PuzzleFile::kCreateFailedText;
    std::u16string text(named.substr(0, named.rfind(u'\r') + 1));
    text.append(reason.begin(), reason.end());
    return text + u'.';
}

} // namespace

PuzzleFileDialog::PuzzleFileDialog(const CVxFrameDialogParams& params, GameFlow& flow)
    : CVxFrameDialog(params), m_flow(flow), m_board(&flow.TheBoard()) {
    m_keyboardDone = CreateSignal(u"", u"");
    m_keyboardWanted = CreateSignal(u"", u"");
    Handler* onOk = CreateHandler(
        u"", u"", new MemberDelegate<PuzzleFileDialog>(this, &PuzzleFileDialog::OnOkClicked));
    Handler* onDelete = CreateHandler(
        u"", u"", new MemberDelegate<PuzzleFileDialog>(this, &PuzzleFileDialog::OnDeleteClicked));
    Handler* onCancel = CreateHandler(
        u"", u"", new MemberDelegate<PuzzleFileDialog>(this, &PuzzleFileDialog::OnCancelClicked));
    m_title = CreateTitle();
    m_fileList = CreateFileList();
    m_ok = CreateSkinButton(u"OK", CVxTheme::DialogButtonSkin(), this);
    m_delete = CreateSkinButton(u"Delete", CVxTheme::DialogButtonSkin(), this);
    m_cancel = CreateSkinButton(u"Cancel", CVxTheme::DialogButtonSkin(), this);
    m_nameField = CreateNameField();
    m_ok->ClickSignal()->Connect(onOk);
    m_delete->ClickSignal()->Connect(onDelete);
    m_cancel->ClickSignal()->Connect(onCancel);
    // Enter in the name field saves, as OK would; a double tap on a row loads it.
    m_nameField->EnterSignal()->Connect(onOk);
    m_fileList->ActivateSignal()->Connect(CreateHandler(
        u"", u"", new MemberDelegate<PuzzleFileDialog>(this, &PuzzleFileDialog::OnRowActivated)));
    if (CVxMessageBox* box = MessageBox()) {
        box->OkSignal()->Connect(CreateHandler(
            u"", u"",
            new MemberDelegate<PuzzleFileDialog>(this, &PuzzleFileDialog::OnErrorClosed)));
    }
}

PuzzleFileDialog::~PuzzleFileDialog() = default;

CVxFrameFileList* PuzzleFileDialog::CreateFileList() {
    CVxFrameListParams params;
    params.m_scrollBar = true;
    params.m_singleSelect = true;
    params.m_alpha = kFileListOpacity;
    auto* list = new CVxFrameFileList(params);
    AddChild(list);
    return list;
}

CVxFrameLabel* PuzzleFileDialog::CreateTitle() {
    CVxFrameLabelParams params;
    params.m_centred = true;
    params.m_text.Set(u"Load Puzzle");
    auto* label = new CVxFrameLabel(params);
    AddChild(label);
    return label;
}

CVxFrameText* PuzzleFileDialog::CreateNameField() {
    CVxFrameTextParams params;
    params.m_text.Set(kNamePlaceholder);
    params.m_clearOnFirstEdit = true;
    params.m_editable = true;
    params.m_scrollBar = false;
    params.m_singleLine = true;
    auto* field = new CVxFrameText(params);
    AddChild(field);
    return field;
}

void PuzzleFileDialog::SaveFolder(String& folder) {
    std::u16string text = SaveFolderText(true);
    CreateFolders(text);
    text.push_back(u'\\');
    folder.Set(text.c_str());
}

int PuzzleFileDialog::RemoveStaleTemporaries() {
    return ReplacementFile::RemoveStaleTemporaries(SaveFolderText(false) + u'\\');
}

void PuzzleFileDialog::Open(GameBoard& board, bool isLoad) {
    m_isLoad = isLoad;
    m_board = &board;
    if (isLoad) {
        m_title->Text().Set(u"Load Puzzle");
        m_nameField->SetVisible(false);
    } else {
        m_keyboardWanted->FireEmpty();
        m_title->Text().Set(u"Save Puzzle");
        m_nameField->SetVisible(true);
    }
    m_title->Invalidate();
    Relayout();
    String folder;
    SaveFolder(folder);
    m_fileList->Browse(folder, false, Pattern());
}

void PuzzleFileDialog::OnOk() {
    if (m_isLoad) {
        Load();
    } else {
        Save();
    }
}

void PuzzleFileDialog::OnDelete() {
    auto* item = dynamic_cast<CVxFrameFileListItem*>(m_fileList->SelectedItem());
    if (item == nullptr || !item->Path().Exists()) {
        return;
    }
    item->Path().Delete();
    m_fileList->RemoveItem(item);
}

void PuzzleFileDialog::OnCancel() {
    SetVisible(false);
    m_keyboardDone->FireEmpty();
}

void PuzzleFileDialog::Load() {
    auto* item = dynamic_cast<CVxFrameFileListItem*>(m_fileList->SelectedItem());
    if (item == nullptr || !item->Path().Exists()) {
        return;
    }
    PuzzleFile::Refusal refusal = PuzzleFile::Refusal::kInvalid;
    if (!m_board->LoadFromFile(item->Path(), &refusal)) {
        ShowError(PuzzleFile::RefusalText(refusal));
        return;
    }
    SetVisible(false);
    m_flow.EnterPlayMode();
    if (!SoundManager::Instance().IsSoundOff()) {
        m_flow.Screen().PlaySound(GameSound::kClick);
    }
    m_flow.RefreshBoard();
}

void PuzzleFileDialog::Save() {
    m_nameField->CommitText();
    const String name(m_nameField->GetSourceText());
    String folder;
    SaveFolder(folder);
    FilePath file;
    file.Set(name, folder);
    file.SetExtension(Pattern());
    // One name inside the save folder, never a path that leads elsewhere: the name as typed is
    // checked too, as cutting it at its first "." could hide a separator ("../x" gives ".sdk").
    int error = 0;
    const bool saved = DeviceFiles::IsValidName(View(name), false) &&
                       DeviceFiles::IsValidName(View(file.Name()), false) &&
                       PuzzleFile::Save(m_board->Grid(), m_board->Descriptor(),
                                        m_flow.TheOptions().m_greaterLess != 0, file, &error);
    if (!saved) {
        ShowError(CreateFailedText(error).c_str());
        return;
    }
    SetVisible(false);
    m_flow.LeaveFileMode();
    m_keyboardDone->FireEmpty();
}

String PuzzleFileDialog::Pattern() const {
    return String(m_flow.TheOptions().m_greaterLess != 0 ? u"*.mvn" : u"*.sdk");
}

void PuzzleFileDialog::ShowError(const char16_t* text) {
    // The action key answers the box, not the field behind it; OnErrorClosed resumes the edit.
    m_nameField->EndEdit();
    SetMessageColour(kErrorColour);
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        ResourceRef font(theme->TextFont());
        SetMessageFont(&font);
    }
    ShowMessageString(String(text), false);
}

void PuzzleFileDialog::OnOkClicked(const EventArgs&) {
    OnOk();
}

void PuzzleFileDialog::OnDeleteClicked(const EventArgs&) {
    OnDelete();
}

void PuzzleFileDialog::OnCancelClicked(const EventArgs&) {
    OnCancel();
}

void PuzzleFileDialog::OnRowActivated(const EventArgs&) {
    if (m_isLoad) {
        Load();
    }
}

void PuzzleFileDialog::OnErrorClosed(const EventArgs&) {
    if (!m_isLoad && IsVisible()) {
        m_nameField->BeginEdit();
    }
}

int PuzzleFileDialog::OnVisibleChange(bool visible) {
    if (visible && !IsVisible()) {
        String seedLine;
        m_board->Descriptor().WriteSeedLine(seedLine);
        SwitchFocus(m_cancel);
        m_nameField->CommitText();
        // Cleared before the edit begins, or the first typed character would join it.
        if (!m_isLoad) {
            m_nameField->ClearPlaceholder();
        }
        if (m_flow.TheOptions().m_saveNameIsSeed != 0) {
            m_nameField->SetText(seedLine);
        }
        // Only a field that is shown edits: the editing field takes the action key.
        if (!m_isLoad) {
            m_nameField->BeginEdit();
        }
    } else if (!visible && IsVisible()) {
        m_nameField->EndEdit();
        ReleaseStylusHeldInside();
        RestoreFocus();
    }
    return CVxFrameDialog::OnVisibleChange(visible);
}

// Sizes are for 240 x 320 screens and double on hi-res ones.
void PuzzleFileDialog::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrameDialog::LayoutChildren(left, top, right, bottom);
    const int s = Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
    const CVxButtonStyle& style = m_ok->Style();
    const int w = style.m_buttonWidth;
    const int h = style.m_buttonHeight;
    m_title->SetBounds(left, top + 2 * s, right, top + 19 * s);
    const int gap = (m_isLoad ? 30 : 47) * s;
    m_fileList->SetBounds(left + 10 * s, top + 20 * s, right - 10 * s, bottom - gap);
    m_nameField->SetBounds(left + 10 * s, bottom - gap, right - 10 * s, bottom - gap + 17 * s);
    const int o = (right - left - 3 * w) / 4;
    const int buttonTop = bottom - 5 * s - h;
    m_cancel->SetBounds(left + o, buttonTop, left + o + w, bottom - 5 * s);
    m_delete->SetBounds(left + 2 * o + w, buttonTop, left + 2 * o + 2 * w, bottom - 5 * s);
    m_ok->SetBounds(left + 3 * o + 2 * w, buttonTop, left + 3 * o + 3 * w, bottom - 5 * s);
}
