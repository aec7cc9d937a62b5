// CVxFrameFileDialog: the panel titled "Select Document" that carries a file
// filter ("*.*" unless its record says otherwise). Nothing reads the filter:
// the main window keeps one of these as its default client, which the game
// replaces with its own, so it is never shown in the game.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrameFileDialogParams.h"
#include "framework/CVxFramePanel.h"

class CVxFrameFileDialog : public CVxFramePanel {
public:
    explicit CVxFrameFileDialog(const CVxFrameFileDialogParams& params);
    ~CVxFrameFileDialog() override;

    const String& Filter() const { return m_filter; }

private:
    String m_filter;
};
