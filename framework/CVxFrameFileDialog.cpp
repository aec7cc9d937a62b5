// CVxFrameFileDialog: listing the folder into rows, choosing from them and
// scrolling them.
#include "framework/CVxFrameFileDialog.h"

#include "foundation/FileSearch.h"
#include "foundation/Handler.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameScrollBar.h"
#include "framework/CVxTheme.h"
#include "media/Image.h"

namespace {

// Rows without a theme.
constexpr int kRowHeight = 16;
// The caption's distance from the row's left edge.
constexpr int kCaptionInset = 3;

// A row of the listing: a toggle in the list item colours with its caption at
// the left.
class FileRow : public CVxFrameButton {
public:
    explicit FileRow(const CVxFrameButtonParams& params) : CVxFrameButton(params) {
        const CVxTheme* theme = CVxTheme::Instance();
        if (theme == nullptr) {
            return;
        }
        const CVxListitemStyle& item = theme->Listitem();
        CVxButtonStyle& style = Style();
        style.m_normalColour = item.m_backgroundColour;
        style.m_normalOpacity = item.m_backgroundOpacity;
        style.m_pressedColour = item.m_selectedColour;
        style.m_pressedOpacity = item.m_selectedOpacity;
        style.m_font = item.m_font;
    }

    void PaintCaption(Image* image, const Rect& clip, int alpha) override {
        const Rect& r = GetRect();
        Style().m_font.DrawText(Caption(), clip, alpha, r.left + kCaptionInset, r.top, r.right,
                                r.bottom, 0, 0, ScratchText(), image, false, true);
    }
};

} // namespace

CVxFrameFileDialog::CVxFrameFileDialog(const CVxFrameFileDialogParams& params)
    : CVxFramePanel(params), m_filter(params.m_filter) {
    Title().Set(u"Select Document");
    m_group.SetEnabled(true);
    auto* record = new CVxFrameScrollBarParams;
    record->m_draggable = true;
    record->m_autoHide = true;
    record->m_min = 0.0f;
    record->m_max = 0.0f;
    record->m_thumbStart = 0.0f;
    record->m_thumbEnd = 0.0f;
    m_scrollBar = new CVxFrameScrollBar(*record);
    delete record;
    AddChild(m_scrollBar);
    m_scrollHandler = CreateHandler(
        u"", u"",
        new MemberDelegate<CVxFrameFileDialog>(this, &CVxFrameFileDialog::OnScrollBarChanged));
    m_scrollBar->ChangedSignal()->Connect(m_scrollHandler);
}

// The rows go before the group, which they would otherwise tell of their end.
CVxFrameFileDialog::~CVxFrameFileDialog() {
    DeleteRows();
}

void CVxFrameFileDialog::SetFolder(const String& folder) {
    m_folder.Assign(folder);
    const int length = m_folder.Length();
    if (length == 0 || m_folder.Buffer()[length - 1] != u'\\') {
        m_folder.Append(u"\\");
    }
    Refresh();
}

void CVxFrameFileDialog::Refresh() {
    DeleteRows();
    m_chosen.Set(u"");
    FileSearch search;
    search.SetFolder(m_folder);
    search.SetPattern(m_filter);
    FileFinder finder;
    FindData found;
    for (bool more = search.FindFirst(finder, found); more;
         more = FileSearch::FindNext(finder, found)) {
        CVxFrameButtonParams record;
        record.m_toggle = true;
        record.m_focusable = true;
        record.m_caption.Set(found.name.c_str());
        auto* row = new FileRow(record);
        AddChild(row);
        m_group.Add(row);
        m_rows.AddRef(row);
    }
    finder.Close();
    m_firstShown = 0;
    Relayout();
    Invalidate();
}

void CVxFrameFileDialog::DeleteRows() {
    for (int i = m_rows.Count() - 1; i >= 0; --i) {
        RemoveChild(m_rows.GetAt(i)->Get());
    }
    m_rows.DeleteAll();
}

const String& CVxFrameFileDialog::FileName(int index) {
    return Row(index)->Caption();
}

String CVxFrameFileDialog::SelectedFile() {
    String path;
    for (int i = 0; i < m_rows.Count(); ++i) {
        CVxFrameButton* row = Row(i);
        if (row->IsPressed()) {
            path.Assign(m_folder);
            path.Append(row->Caption());
            break;
        }
    }
    return path;
}

void CVxFrameFileDialog::OnOK() {
    m_chosen = SelectedFile();
    CVxFramePanel::OnOK();
}

void CVxFrameFileDialog::OnCancel() {
    m_chosen.Set(u"");
    CVxFramePanel::OnCancel();
}

int CVxFrameFileDialog::RowHeight() {
    const CVxTheme* theme = CVxTheme::Instance();
    return theme != nullptr ? theme->Listitem().m_itemHeight : kRowHeight;
}

int CVxFrameFileDialog::VisibleRows() {
    const Rect& r = GetRect();
    const int height = r.bottom - 1 - (r.top + Style().m_titleHeight + 1);
    return height > 0 ? height / RowHeight() : 0;
}

// The thumb keeps the fraction a drag gives it; the rows follow its whole part.
void CVxFrameFileDialog::OnScrollBarChanged(const EventArgs&) {
    m_firstShown = static_cast<int>(m_scrollBar->ThumbStart());
    PlaceRows();
    Invalidate();
}

void CVxFrameFileDialog::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFramePanel::LayoutChildren(left, top, right, bottom);
    const int count = m_rows.Count();
    const int visible = VisibleRows();
    m_scrollBar->SetRange(0.0f, static_cast<float>(count));
    m_scrollBar->SetThumb(static_cast<float>(m_firstShown),
                          static_cast<float>(m_firstShown + (visible < count ? visible : count)));
    PlaceRows();
}

// The rows fill the panel below the title bar, inside the border; the scroll
// bar takes the right edge when they do not all fit. Rows before the first
// shown or past the last whole one that fits are hidden.
void CVxFrameFileDialog::PlaceRows() {
    const Rect r = GetRect();
    const int count = m_rows.Count();
    const int visible = VisibleRows();
    const int lastFirst = count > visible ? count - visible : 0;
    m_firstShown = m_firstShown < 0 ? 0 : (m_firstShown > lastFirst ? lastFirst : m_firstShown);

    const int listTop = r.top + Style().m_titleHeight + 1;
    int rowRight = r.right - 1;
    if (m_scrollBar->IsNeeded()) {
        rowRight -= m_scrollBar->Thickness();
        m_scrollBar->SetBounds(rowRight, listTop, r.right - 1, listTop + visible * RowHeight());
    } else {
        m_scrollBar->SetBounds(rowRight, listTop, rowRight, listTop);
    }
    for (int i = 0; i < count; ++i) {
        CVxFrameButton* row = Row(i);
        const int slot = i - m_firstShown;
        const bool shown = slot >= 0 && slot < visible;
        row->SetVisible(shown);
        if (shown) {
            const int rowTop = listTop + slot * RowHeight();
            row->SetBounds(r.left + 1, rowTop, rowRight, rowTop + RowHeight());
        }
    }
}
