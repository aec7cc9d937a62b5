// CVxFrameFileListItem: the row and the path it owns.
#include "framework/CVxFrameFileListItem.h"

CVxFrameFileListItem::CVxFrameFileListItem(CVxFrameFileListItemParams& params)
    : CVxFrameListitem(params), m_path(std::move(params.m_path)) {
    if (m_path == nullptr) {
        m_path = std::make_unique<FilePath>();
    }
}

CVxFrameFileListItem::~CVxFrameFileListItem() = default;
