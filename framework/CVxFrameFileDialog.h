// CVxFrameFileDialog: the panel titled "Select Document" that lists the files
// of one folder matching its filter ("*.*" unless the record says otherwise),
// one row per file in name order, letter case aside; folders are left out. A
// tap selects a row (one at a time, a second tap clears it); "OK" takes the
// selected file as the chosen one and "X" chooses nothing, and either then
// fires the panel's close signal for the owner to read ChosenFile.
//
// Only whole rows are shown; the scroll bar appears when they do not all fit
// and moves the list a row at a time. Nothing is read from the disk until a
// folder is set.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrameFileDialogParams.h"
#include "framework/CVxFramePanel.h"
#include "framework/CVxRadioGroup.h"

class CVxFrameButton;
class CVxFrameScrollBar;

class CVxFrameFileDialog : public CVxFramePanel {
public:
    explicit CVxFrameFileDialog(const CVxFrameFileDialogParams& params);
    ~CVxFrameFileDialog() override;

    // Lists the device folder (a backslash is added when it has none at its end);
    // the selection and the chosen file are cleared.
    virtual void SetFolder(const String& folder);
    // Lists the folder again, as the disk holds it now.
    virtual void Refresh();

    const String& Filter() const { return m_filter; }
    const String& Folder() const { return m_folder; }
    int FileCount() const { return m_rows.Count(); }
    // index 0 to FileCount() - 1: the file's name, without its folder.
    const String& FileName(int index);
    CVxFrameButton* Row(int index) { return m_rows.GetAt(index)->Get(); }
    // The first row shown.
    int FirstShown() const { return m_firstShown; }
    CVxFrameScrollBar* ScrollBar() const { return m_scrollBar; }
    // The device path of the selected row's file; empty with nothing selected.
    String SelectedFile();
    // What the last "OK" chose: empty after "X", after an "OK" with nothing
    // selected and before any answer.
    const String& ChosenFile() const { return m_chosen; }

    void OnOK() override;
    void OnCancel() override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    void DeleteRows();
    void OnScrollBarChanged(const EventArgs& args);
    void PlaceRows();
    // Rows that fit below the title bar.
    int VisibleRows();
    int RowHeight();

    String m_filter;
    String m_folder;
    String m_chosen;
    ItemRefArray<CVxFrameButton> m_rows;
    CVxRadioGroup m_group;
    CVxFrameScrollBar* m_scrollBar = nullptr;
    Handler* m_scrollHandler;
    int m_firstShown = 0;
};
