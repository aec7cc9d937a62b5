// CVxFrameFileList: the folder's search, the rows it makes and their order.
#include "framework/CVxFrameFileList.h"

#include "foundation/FileSearch.h"
#include "foundation/Handler.h"
#include "foundation/MemberDelegate.h"
#include "framework/CVxFrameFileListItem.h"
#include "platform/FileFinder.h"

#include <string>

namespace {

// A folder row shows the folder's name as a path shows it.
constexpr char16_t kFolderMark[] = u"\\";

// Code unit by code unit, unsigned; a text that is a prefix of the other sorts first.
bool SortsAfter(const String& left, const String& right) {
    const char16_t* a = left.Buffer() != nullptr ? left.Buffer() : u"";
    const char16_t* b = right.Buffer() != nullptr ? right.Buffer() : u"";
    const int lengthA = left.Length();
    const int lengthB = right.Length();
    const int shorter = lengthA < lengthB ? lengthA : lengthB;
    for (int i = 0; i < shorter; ++i) {
        if (a[i] != b[i]) {
            return a[i] > b[i];
        }
    }
    return lengthA > lengthB;
}

bool IsFolderRow(CVxFrameListitem* item) {
    const auto* row = dynamic_cast<CVxFrameFileListItem*>(item);
    return row != nullptr && row->Path().IsFolderEntry();
}

} // namespace

CVxFrameFileList::CVxFrameFileList(const CVxFrameListParams& params)
    : CVxFrameList(params), m_path(u"\\"), m_filter(u"*.*") {
    m_compareHandler = CreateHandler(
        u"", u"", new MemberDelegate<CVxFrameFileList>(this, &CVxFrameFileList::CompareItems));
    Items().SetComparator(m_compareHandler->GetDelegate());
}

CVxFrameFileList::~CVxFrameFileList() {
    Items().SetComparator(nullptr);
}

// Folder rows, which only a list showing folders has, come before the files.
void CVxFrameFileList::CompareItems(const EventArgs&) {
    PtrArray<CVxFrameListitem>& items = Items();
    const bool leftFolder = IsFolderRow(items.Left());
    const bool rightFolder = IsFolderRow(items.Right());
    if (leftFolder != rightFolder) {
        items.SetGreater(rightFolder);
        return;
    }
    items.SetGreater(SortsAfter(items.Left()->Text(), items.Right()->Text()));
}

void CVxFrameFileList::AddRow(const FindData& found, bool folder) {
    CVxFrameFileListItemParams params;
    const String name(found.name.c_str());
    params.m_text.Assign(name);
    if (folder) {
        params.m_text.Append(kFolderMark);
    }
    params.m_path = std::make_unique<FilePath>();
    params.m_path->Set(name, m_path);
    params.m_path->SetFolderEntry(folder);
    AddItem(new CVxFrameFileListItem(params));
}

void CVxFrameFileList::AddFolderItem(const FindData& found) {
    AddRow(found, true);
}

void CVxFrameFileList::AddFileItem(const FindData& found) {
    AddRow(found, false);
}

// Every folder of the path, whatever the filter, in the finder's order; "." and ".." are never
// listed.
void CVxFrameFileList::AddFolderRows() {
    std::u16string pattern = m_path.Buffer() != nullptr ? m_path.Buffer() : u"";
    pattern += u"*";
    FileFinder finder;
    FindData found;
    for (bool more = finder.First(pattern, found); more; more = finder.Next(found)) {
        if (found.IsFolder() && found.name != u"." && found.name != u"..") {
            AddFolderItem(found);
        }
    }
    finder.Close();
}

void CVxFrameFileList::Refresh() {
    DeleteAllItems();
    FileSearch& search = FileSearch::Instance();
    search.SetFolder(m_path);
    search.SetPattern(m_filter);
    if (m_showFolders) {
        AddFolderRows();
    }
    FileFinder finder;
    FindData found;
    for (bool more = search.FindFirst(finder, found); more;
         more = FileSearch::FindNext(finder, found)) {
        AddFileItem(found);
    }
    finder.Close();
    Items().Sort();
    Relayout();
}

void CVxFrameFileList::SetPath(const String& path) {
    m_path.Assign(path);
    Refresh();
}

void CVxFrameFileList::Browse(const String& path, bool showFolders, const String& filter) {
    m_filter.Assign(filter);
    m_showFolders = showFolders;
    SetPath(path);
}
