// CVxFrameFileDialogParams: the creation record of the file dialog: the panel's
// record (its text unused: the dialog has its own title) and the file filter.
#pragma once

#include "foundation/String.h"
#include "framework/CVxTextParams.h"

class CVxFrameFileDialogParams : public CVxTextParams {
public:
    String m_filter{u"*.*"};
};
