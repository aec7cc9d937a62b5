// CVxFrameList: a vertical list of rows with single or multiple selection and an optional
// auto-hiding vertical scroll bar. It reports through four signals (a row added, activated by a
// double tap, selected, deselected), each fired with value 0, the row as data, the list as
// sender and the list's parent as second data.
//
// The rows live in the list's own array, not among its children: the list stacks them from its
// top moved up by the scroll offset, paints them and hands them its stylus events itself. The
// scroll offset is 0 or negative and, like the scroll bar, follows the rows at every layout, so
// neither outlives rows that are removed or cleared. A tap selects (or toggles) the row only
// when it starts and ends on that row.
#pragma once

#include "foundation/PtrArray.h"
#include "framework/CVxFrame.h"
#include "framework/CVxFrameListParams.h"
#include "framework/CVxFrameListitem.h"
#include "framework/CVxListStyle.h"

class CVxFrameScrollBar;
class EventArgs;
class Handler;
class Signal;

class CVxFrameList : public CVxFrame {
public:
    explicit CVxFrameList(const CVxFrameListParams& params);
    ~CVxFrameList() override;

    PtrArray<CVxFrameListitem>& Items() { return m_items; }
    int Count() const { return m_items.Count(); }
    // Pixels the rows are moved up by: 0 or negative.
    float ScrollOffset() const { return m_scrollOffset; }
    CVxFrameScrollBar* ScrollBar() { return m_scrollBar; }
    bool IsSingleSelect() const { return m_singleSelect; }
    CVxListStyle& Style() { return m_style; }
    Signal* AddedSignal() { return m_addedSignal; }
    Signal* ActivateSignal() { return m_activateSignal; }
    Signal* DeselectedSignal() { return m_deselectedSignal; }
    Signal* SelectedSignal() { return m_selectedSignal; }

    void RequestLayout() override;
    // The rows' heights added up.
    int GetHeight() override;
    void OnStylus() override;
    void DispatchStylus() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

    virtual void ActivateItem(CVxFrameListitem* item);
    virtual void OnScrollBarChanged(const EventArgs& args);
    virtual void OnItemDoubleTap(CVxFrameListitem* item);
    virtual void OnItemDown(CVxFrameListitem* item);
    virtual void OnItemMove(CVxFrameListitem* item);
    virtual void OnItemUp(CVxFrameListitem* item);
    // The row under the point, or null.
    virtual CVxFrameListitem* ItemAt(int x, int y);
    // Selects the row and fires activate.
    virtual bool OpenItem(CVxFrameListitem* item);
    // The list takes the row.
    virtual void AddItem(CVxFrameListitem* item);
    // Selects the row (single selection) or toggles it.
    virtual bool ClickItem(CVxFrameListitem* item);
    // False for an index outside the rows.
    virtual bool SelectAt(int index);
    // Every operation given no row answers false and changes nothing.
    virtual bool SelectItem(CVxFrameListitem* item);
    virtual bool DeselectItem(CVxFrameListitem* item);
    virtual void DeselectAll();
    // Deletes the row; false for one that is not in the list.
    virtual bool RemoveItem(CVxFrameListitem* item);
    // Deletes every row, first to last.
    virtual void DeleteAllItems();
    // Deletes the selected row and selects the one now at its index, or else the one before.
    virtual bool RemoveSelectedItem();
    // The first selected row, or null; -1 for its index when there is none.
    virtual CVxFrameListitem* SelectedItem();
    virtual int SelectedIndex();
    virtual bool ToggleItem(CVxFrameListitem* item);
    virtual void CreateScrollBar();
    virtual void PaintBorder(Image* image, const Rect& clip, int alpha);
    virtual void PaintBackground(Image* image, const Rect& clip, int alpha);
    virtual void PaintItems(Image* image, const Rect& clip, int alpha);

private:
    // The stylus event handed to the row as if it had been hit itself.
    void PassToItem(CVxFrameListitem* item);
    void FireFor(Signal* signal, CVxFrameListitem* item);

    CVxListStyle m_style;
    PtrArray<CVxFrameListitem> m_items;
    float m_scrollOffset = 0.0f;
    CVxFrameScrollBar* m_scrollBar = nullptr;
    bool m_hasScrollBar;
    bool m_singleSelect;
    Signal* m_addedSignal;
    Signal* m_activateSignal;
    Signal* m_deselectedSignal;
    Signal* m_selectedSignal;
    Handler* m_scrollHandler;
};
