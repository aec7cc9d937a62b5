// CVxFrameFileListItemParams: the creation record of a file list's row: the row's record and
// the file it names. The item built from it takes the path; a path no item took goes with the
// record.
#pragma once

#include "foundation/FilePath.h"
#include "framework/CVxFrameListitemParams.h"

#include <memory>

class CVxFrameFileListItemParams : public CVxFrameListitemParams {
public:
    std::unique_ptr<FilePath> m_path;
};
