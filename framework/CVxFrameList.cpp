// CVxFrameList: the rows' layout and scrolling, selection, the stylus and the painting.
#include "framework/CVxFrameList.h"

#include "foundation/Handler.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameScrollBar.h"
#include "framework/CVxTheme.h"
#include "media/Image.h"
#include "media/StylusState.h"

#include <cstdint>

// The scroll handler must be created before CreateScrollBar, which connects it.
CVxFrameList::CVxFrameList(const CVxFrameListParams& params)
    : CVxFrame(params), m_hasScrollBar(params.m_scrollBar), m_singleSelect(params.m_singleSelect) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_style = theme->List();
    }
    m_addedSignal = CreateSignal(u"", u"");
    m_activateSignal = CreateSignal(u"", u"");
    m_deselectedSignal = CreateSignal(u"", u"");
    m_selectedSignal = CreateSignal(u"", u"");
    m_scrollHandler = CreateHandler(
        u"", u"", new MemberDelegate<CVxFrameList>(this, &CVxFrameList::OnScrollBarChanged));
    if (m_hasScrollBar) {
        CreateScrollBar();
    }
}

// Rows live in m_items and not in the child list, so the list itself must delete, lay out, paint
// and pass events to them. The scroll bar is an ordinary child.
CVxFrameList::~CVxFrameList() {
    m_items.DeleteAll();
}

void CVxFrameList::CreateScrollBar() {
    CVxFrameScrollBarParams params;
    params.m_draggable = true;
    params.m_autoHide = true;
    params.m_vertical = true;
    // The range and thumb set here last only until LayoutChildren replaces them with values in
    // pixels of row height.
    params.m_min = 0.0f;
    params.m_max = 100.0f;
    params.m_thumbStart = 40.0f;
    params.m_thumbEnd = 60.0f;
    params.m_focusable = true;
    m_scrollBar = new CVxFrameScrollBar(params);
    AddChild(m_scrollBar);
    m_scrollBar->ChangedSignal()->Connect(m_scrollHandler);
}

// The row and the list's parent travel as integers, so a receiver has to cast them back to
// pointers; the sender is the list.
void CVxFrameList::FireFor(Signal* signal, CVxFrameListitem* item) {
    signal->Fire(0, reinterpret_cast<intptr_t>(item), this,
                 reinterpret_cast<intptr_t>(GetParent()));
}

void CVxFrameList::RequestLayout() {
    Relayout();
    CVxFrame::RequestLayout();
}

// The summed height of the rows, which may differ from one another, and not the height of the
// frame. LayoutChildren compares the two to decide how far the list can scroll.
int CVxFrameList::GetHeight() {
    int total = 0;
    for (CVxFrameListitem* item : m_items) {
        total += item->GetHeight();
    }
    return total;
}

void CVxFrameList::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    const int total = GetHeight();
    const int height = bottom - top;
    // The offset is zero or negative: the distance the first row lies above the list's top. With
    // 300 pixels of rows in a height of 100 it is kept within -200 to 0, so removing rows or
    // enlarging the list cannot leave a gap below the last row.
    if (total < height) {
        m_scrollOffset = 0.0f;
    } else if (m_scrollOffset < static_cast<float>(height - total)) {
        m_scrollOffset = static_cast<float>(height - total);
    } else if (m_scrollOffset > 0.0f) {
        m_scrollOffset = 0.0f;
    }
    int itemsRight = right;
    if (m_scrollBar != nullptr) {
        const int width = m_scrollBar->Thickness();
        m_scrollBar->SetBounds(right - width - 1, top + 1, right - 1, bottom - 1);
        m_scrollBar->SetRange(0.0f, static_cast<float>(total));
        // When everything fits, the thumb spans the whole range. Otherwise it covers the visible
        // part: offset -50 in a height of 100 gives a thumb from 50 to 150.
        if (height >= total) {
            m_scrollBar->SetThumb(0.0f, static_cast<float>(total));
        } else {
            m_scrollBar->SetThumb(-m_scrollOffset, -m_scrollOffset + static_cast<float>(height));
        }
        // Asked only after the range and thumb are set. A bar that is not needed gives up the
        // focus, so direction keys skip it, and the rows get the full width.
        const bool shown = m_scrollBar->IsNeeded();
        m_scrollBar->SetFocusable(shown);
        if (shown) {
            itemsRight = right - width;
        }
    }
    // ItemAt cuts the offset to whole pixels in the same way; the two must agree or taps would
    // land on the wrong row.
    int y = top + static_cast<int>(m_scrollOffset);
    for (CVxFrameListitem* item : m_items) {
        const int rowHeight = item->GetHeight();
        item->SetBounds(left, y, itemsRight, y + rowHeight);
        y += rowHeight;
    }
}

void CVxFrameList::OnScrollBarChanged(const EventArgs&) {
    // The reverse of the thumb set in LayoutChildren: a thumb starting at 50 means offset -50. The
    // new layout clamps it and moves the rows.
    m_scrollOffset = -m_scrollBar->ThumbStart();
    Relayout();
}

// Walks the row heights from the scroll offset. Bottom edges are exclusive, so a point on the
// border of two rows belongs to the lower one.
CVxFrameListitem* CVxFrameList::ItemAt(int x, int y) {
    const Rect& r = GetRect();
    if (x < r.left || x >= r.right) {
        return nullptr;
    }
    int rowTop = r.top + static_cast<int>(m_scrollOffset);
    for (CVxFrameListitem* item : m_items) {
        const int rowBottom = rowTop + item->GetHeight();
        if (y >= rowTop && y < rowBottom) {
            return item;
        }
        rowTop = rowBottom;
    }
    return nullptr;
}

// The list keeps every event that lands on it: one that no row takes goes no further, to a
// frame lying behind the list.
void CVxFrameList::OnStylus() {
    StylusState& stylus = StylusState::Instance();
    CVxFrame* capture = stylus.Capture();
    if (capture != nullptr && capture != this) {
        stylus.SetHandled(false);
        return;
    }
    CVxFrameListitem* item = ItemAt(stylus.LastX(), stylus.LastY());
    // The frame walk marked the event handled before calling here, so returning early still keeps
    // it in the list.
    if (item == nullptr) {
        return;
    }
    if (stylus.IsUp()) {
        OnItemUp(item);
    } else if (stylus.IsDown()) {
        OnItemDown(item);
    } else if (stylus.IsMove()) {
        OnItemMove(item);
    } else if (stylus.IsSecondTap()) {
        OnItemDoubleTap(item);
    }
    // PassToItem clears the mark, so it is set again even when the row did not want the event.
    stylus.SetHandled(true);
}

void CVxFrameList::DispatchStylus() {
    CVxFrame::DispatchStylus();
    if (!IsVisible() || !IsEnabled()) {
        return;
    }
    StylusState& stylus = StylusState::Instance();
    // While a frame inside a row holds the capture, the base walk does not count the list as hit
    // and leaves the event unhandled; this loop then brings it to the rows.
    for (int i = 0; i < m_items.Count() && !stylus.Handled(); ++i) {
        m_items.GetAt(i)->DispatchStylus();
    }
}

void CVxFrameList::PassToItem(CVxFrameListitem* item) {
    // The frame walk ignores an event already marked handled, so the mark is cleared first.
    // Afterwards it tells whether the row took the event.
    StylusState::Instance().SetHandled(false);
    item->DispatchStylus();
}

void CVxFrameList::OnItemDown(CVxFrameListitem* item) {
    PassToItem(item);
}

void CVxFrameList::OnItemMove(CVxFrameListitem* item) {
    PassToItem(item);
}

void CVxFrameList::OnItemUp(CVxFrameListitem* item) {
    StylusState& stylus = StylusState::Instance();
    const Rect& r = item->GetRect();
    // The press and the release must both lie in the same row, so a drag from one row to another
    // selects nothing.
    if (stylus.Pressed() || !r.Contains(stylus.DownX(), stylus.DownY()) ||
        !r.Contains(stylus.LastX(), stylus.LastY())) {
        return;
    }
    PassToItem(item);
    // A control inside the row gets the release first; the row is clicked only if nothing there
    // took it.
    if (!stylus.Handled()) {
        ActivateItem(item);
        stylus.SetHandled(true);
    }
}

void CVxFrameList::OnItemDoubleTap(CVxFrameListitem* item) {
    OpenItem(item);
}

// This is the single tap: it changes the selection and does not fire the activate signal, which
// comes from OpenItem.
void CVxFrameList::ActivateItem(CVxFrameListitem* item) {
    ClickItem(item);
    Invalidate();
}

// Selects first, so receivers of the activate signal find the row already selected.
bool CVxFrameList::OpenItem(CVxFrameListitem* item) {
    if (!SelectItem(item)) {
        return false;
    }
    FireFor(m_activateSignal, item);
    return true;
}

// The list takes ownership of the row. The added signal fires when the row is in the list but
// before the layout has placed it. Null is ignored.
void CVxFrameList::AddItem(CVxFrameListitem* item) {
    if (item == nullptr) {
        return;
    }
    item->SetParent(this);
    m_items.Add(item);
    FireFor(m_addedSignal, item);
    Relayout();
}

bool CVxFrameList::ClickItem(CVxFrameListitem* item) {
    if (item == nullptr) {
        return false;
    }
    return m_singleSelect ? SelectItem(item) : ToggleItem(item);
}

// An index out of range returns false and changes nothing, which RemoveSelectedItem relies on.
bool CVxFrameList::SelectAt(int index) {
    if (index < 0 || index >= m_items.Count()) {
        return false;
    }
    return SelectItem(m_items.GetAt(index));
}

bool CVxFrameList::SelectItem(CVxFrameListitem* item) {
    if (item == nullptr) {
        return false;
    }
    // With single selection, choosing the row that is already selected fires the deselected signal
    // and then the selected one. Otherwise the other rows keep their selection.
    if (m_singleSelect) {
        DeselectAll();
    }
    item->Select();
    FireFor(m_selectedSignal, item);
    Invalidate();
    return true;
}

bool CVxFrameList::DeselectItem(CVxFrameListitem* item) {
    // A row whose Deselect reports false fires no signal, so DeselectAll can call this on every
    // row.
    if (item == nullptr || !item->Deselect()) {
        return false;
    }
    FireFor(m_deselectedSignal, item);
    Invalidate();
    return true;
}

void CVxFrameList::DeselectAll() {
    for (CVxFrameListitem* item : m_items) {
        DeselectItem(item);
    }
}

bool CVxFrameList::ToggleItem(CVxFrameListitem* item) {
    if (item == nullptr) {
        return false;
    }
    if (m_singleSelect) {
        DeselectAll();
    }
    // Toggle's result picks the signal: true means the row is now selected.
    FireFor(item->Toggle() ? m_selectedSignal : m_deselectedSignal, item);
    Invalidate();
    return true;
}

bool CVxFrameList::RemoveItem(CVxFrameListitem* item) {
    const int index = item != nullptr ? m_items.IndexOf(item) : -1;
    if (index >= 0) {
        m_items.RemoveAt(index);
        Invalidate();
        Relayout();
    }
    return index >= 0;
}

// The layout afterwards takes the scroll offset and the scroll bar back to an empty list.
void CVxFrameList::DeleteAllItems() {
    while (m_items.Count() > 0) {
        m_items.RemoveAt(0);
    }
    Invalidate();
    Relayout();
}

bool CVxFrameList::RemoveSelectedItem() {
    const int index = SelectedIndex();
    if (index < 0) {
        return false;
    }
    RemoveItem(m_items.GetAt(index));
    // The row after the removed one has moved into its index and is selected. If the last of three
    // rows goes, index 2 is out of range and row 1 is taken; if the list is now empty both calls
    // fail, yet the result is still true.
    if (!SelectAt(index)) {
        SelectAt(index - 1);
    }
    return true;
}

CVxFrameListitem* CVxFrameList::SelectedItem() {
    const int index = SelectedIndex();
    return index >= 0 ? m_items.GetAt(index) : nullptr;
}

// Gives the first selected row when several are selected, and -1 when none is.
int CVxFrameList::SelectedIndex() {
    int index = 0;
    for (CVxFrameListitem* item : m_items) {
        if (item->IsSelected()) {
            return index;
        }
        ++index;
    }
    return -1;
}

void CVxFrameList::PaintSelf(Image* image, const Rect& clip, int alpha) {
    // Back to front: the rows cover the background, and the border is drawn last so that rows
    // cannot paint over it.
    PaintBackground(image, clip, alpha);
    PaintItems(image, clip, alpha);
    PaintBorder(image, clip, alpha);
}

void CVxFrameList::PaintBorder(Image* image, const Rect& clip, int alpha) {
    if (!m_style.m_borderShown) {
        return;
    }
    const Rect& r = GetRect();
    image->DrawRect(clip, Image::CombineOpacity(alpha, m_style.m_borderOpacity), r.left, r.top,
                    r.right, r.bottom, m_style.m_borderColour);
}

void CVxFrameList::PaintBackground(Image* image, const Rect& clip, int alpha) {
    if (!m_style.m_backgroundShown) {
        return;
    }
    const Rect& r = GetRect();
    image->FillRect(clip, Image::CombineOpacity(alpha, m_style.m_backgroundOpacity), r.left, r.top,
                    r.right, r.bottom, m_style.m_backgroundColour);
}

// Rows scrolled out of the list fall outside the clip and draw nothing.
void CVxFrameList::PaintItems(Image* image, const Rect& clip, int alpha) {
    for (CVxFrameListitem* item : m_items) {
        const Rect area = item->GetRect().Intersect(clip);
        if (!area.IsEmpty()) {
            item->Paint(image, area, Image::CombineOpacity(alpha, item->Alpha()));
        }
    }
}
