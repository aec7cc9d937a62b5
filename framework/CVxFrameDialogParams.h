// CVxFrameDialogParams: the creation record of a dialog: the common record and whether the
// stylus can drag the dialog about.
#pragma once

#include "framework/CVxFrameParams.h"

class CVxFrameDialogParams : public CVxFrameParams {
public:
    bool m_movable = false;
};
