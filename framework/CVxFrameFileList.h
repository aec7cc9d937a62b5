// CVxFrameFileList: a list of the files of one folder whose names match a filter ("*.sdk"),
// rebuilt from nothing, with no row selected, by every Refresh. The platform's search matches
// names without regard to letter case and the list skips folders (unless asked to show them,
// as rows of their own ahead of the files); the rows are then sorted by name case-sensitively,
// code unit by code unit, so upper-case names come before lower-case ones: "Zeta.sdk" before
// "alpha.sdk". A folder that cannot be searched gives an empty list.
//
// The folder is a device path ending with a backslash; the filter is appended to it as it is.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrameList.h"

struct FindData;

class CVxFrameFileList : public CVxFrameList {
public:
    explicit CVxFrameFileList(const CVxFrameListParams& params);
    ~CVxFrameFileList() override;

    const String& Path() const { return m_path; }
    const String& Filter() const { return m_filter; }
    bool ShowsFolders() const { return m_showFolders; }

    virtual void AddFolderItem(const FindData& found);
    virtual void AddFileItem(const FindData& found);
    virtual void Refresh();
    virtual void SetPath(const String& path);
    virtual void Browse(const String& path, bool showFolders, const String& filter);
    // The rows' sort comparator: whether the array's left row sorts after its right one.
    virtual void CompareItems(const EventArgs& args);

private:
    void AddRow(const FindData& found, bool folder);
    void AddFolderRows();

    String m_path;
    String m_filter;
    bool m_showFolders = false;
    Handler* m_compareHandler;
};
