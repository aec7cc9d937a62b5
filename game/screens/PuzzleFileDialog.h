// PuzzleFileDialog: loads a puzzle file into the game board or saves the board as one. It lists
// the save folder's "*.sdk" files, or "*.mvn" while the greater/less option is on; for saving
// it shows a file-name field and asks the game-play screen for the on-screen keyboard through
// its keyboard-wanted signal, and gives it back through keyboard-done.
//
// The save folder is the registry value "Save" of the game's key, or "\Puzzles\" in the user's
// data folder when the value is empty or missing; it always ends in exactly one backslash, so
// folder + name is a path, and it is created, every level of it, whenever it is looked up. A
// save goes through the atomic writer: a failed save keeps the old file. A typed name is one
// file name: one with folder separators or characters the file system refuses is not saved.
#pragma once

#include "framework/CVxFrameDialog.h"

class CVxFrameFileList;
class CVxFrameLabel;
class CVxFrameSkinButton;
class CVxFrameText;
class EventArgs;
class GameBoard;
class GameFlow;
class Signal;
class String;

class PuzzleFileDialog : public CVxFrameDialog {
public:
    // The folder used while the registry names none.
    static constexpr const char16_t* kDefaultFolder = u"\\Puzzles\\";
    // The "Save" value is read into a buffer of this many bytes.
    static constexpr int kSaveValueBytes = 255;

    PuzzleFileDialog(const CVxFrameDialogParams& params, GameFlow& flow);
    ~PuzzleFileDialog() override;

    // Removes what saves killed midway left in the save folder, making nothing; only while this
    // instance holds the single-instance lock. The number removed.
    static int RemoveStaleTemporaries();

    virtual CVxFrameFileList* CreateFileList();
    virtual CVxFrameLabel* CreateTitle();
    virtual CVxFrameText* CreateNameField();
    virtual void SaveFolder(String& folder);
    // Prepares the dialog for loading into or saving from the board; does not show it.
    virtual void Open(GameBoard& board, bool isLoad);
    virtual void OnOk();
    // Deletes the selected file at once, without a question.
    virtual void OnDelete();
    virtual void OnCancel();

    Signal* KeyboardWantedSignal() const { return m_keyboardWanted; }
    Signal* KeyboardDoneSignal() const { return m_keyboardDone; }
    CVxFrameLabel* TitleLabel() const { return m_title; }
    CVxFrameFileList* FileList() const { return m_fileList; }
    CVxFrameSkinButton* OkButton() const { return m_ok; }
    CVxFrameSkinButton* DeleteButton() const { return m_delete; }
    CVxFrameSkinButton* CancelButton() const { return m_cancel; }
    CVxFrameText* NameField() const { return m_nameField; }
    bool IsLoad() const { return m_isLoad; }

    int OnVisibleChange(bool visible) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    void Load();
    void Save();
    // "*.mvn" or "*.sdk" by the greater/less option.
    String Pattern() const;
    // The error in the dialog's own box, which covers the dialog until its "OK".
    void ShowError(const char16_t* text);
    void OnOkClicked(const EventArgs& args);
    void OnDeleteClicked(const EventArgs& args);
    void OnCancelClicked(const EventArgs& args);
    void OnRowActivated(const EventArgs& args);
    void OnErrorClosed(const EventArgs& args);

    GameFlow& m_flow;
    CVxFrameLabel* m_title = nullptr;
    CVxFrameFileList* m_fileList = nullptr;
    CVxFrameSkinButton* m_cancel = nullptr;
    CVxFrameSkinButton* m_ok = nullptr;
    CVxFrameSkinButton* m_delete = nullptr;
    CVxFrameText* m_nameField = nullptr;
    Signal* m_keyboardWanted = nullptr;
    Signal* m_keyboardDone = nullptr;
    bool m_isLoad = true;
    // Not owned; the flow's board until Open names one.
    GameBoard* m_board;
};
