// CVxFrameFileDialog: the panel with its own title and the record's filter.
#include "framework/CVxFrameFileDialog.h"

CVxFrameFileDialog::CVxFrameFileDialog(const CVxFrameFileDialogParams& params)
    : CVxFramePanel(params), m_filter(params.m_filter) {
    Title().Set(u"Select Document");
}

CVxFrameFileDialog::~CVxFrameFileDialog() = default;
