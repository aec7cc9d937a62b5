// CVxFrameFileListItem: a row of a file list that also owns the path of the file (or, for a
// folder row, the folder) it shows.
#pragma once

#include "foundation/FilePath.h"
#include "framework/CVxFrameFileListItemParams.h"
#include "framework/CVxFrameListitem.h"

#include <memory>

class CVxFrameFileListItem : public CVxFrameListitem {
public:
    // Takes the record's path; a record without one gives an empty path.
    explicit CVxFrameFileListItem(CVxFrameFileListItemParams& params);
    ~CVxFrameFileListItem() override;

    FilePath& Path() { return *m_path; }
    const FilePath& Path() const { return *m_path; }

private:
    std::unique_ptr<FilePath> m_path;
};
