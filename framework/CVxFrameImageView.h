// CVxFrameImageView: one cell of an image strip (a row of equal cells), or the top-left
// rectangle of a whole image, drawn centred in the frame over an optional background. The
// optional "<" and ">" buttons step through the cells, never past either end, hiding the
// button that would; each change is written through the cell link and fired as cell changed.
//
// A tap on a button steps once, on its click. Held down, the button arms the stylus
// auto-repeat with the view as its owner (a first repeat after 20 frames, then every 10); each
// repeated press steps, and the release that ends a press that has repeated steps no more.
//
// Zoom and pan (a drag, two scroll bars and a zoom slider) work as well, though the program
// turns none of them on. The cell count is fixed at construction from the image's width.
#pragma once

#include "framework/CVxFrame.h"
#include "framework/CVxFrameImageViewParams.h"
#include "framework/CVxImageViewStyle.h"
#include "media/ResourceRef.h"

#include <cstdint>

class CVxFrameButton;
class CVxFrameScrollBar;
class CVxFrameSlider;
class EventArgs;
class Handler;
class Signal;

class CVxFrameImageView : public CVxFrame {
public:
    static constexpr int kRepeatInterval = 10;

    explicit CVxFrameImageView(const CVxFrameImageViewParams& params);
    ~CVxFrameImageView() override;

    int Cell() const { return m_cell; }
    int CellCount() const { return m_cellCount; }
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    float Zoom() const { return m_zoom; }
    float PanX() const { return m_panX; }
    float PanY() const { return m_panY; }
    // Where the last paint drew the image, on the screen.
    const Rect& DrawnRect() const { return m_drawn; }
    CVxImageViewStyle& Style() { return m_style; }
    CVxFrameButton* PrevButton() { return m_prevButton; }
    CVxFrameButton* NextButton() { return m_nextButton; }
    CVxFrameSlider* ZoomSlider() { return m_zoomSlider; }
    CVxFrameScrollBar* VerticalScrollBar() { return m_verticalScrollBar; }
    CVxFrameScrollBar* HorizontalScrollBar() { return m_horizontalScrollBar; }

    void OnStylus() override;
    void OnReleaseResources() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

    // Loads the image; without it the cell size becomes 0 and nothing is drawn.
    virtual bool CheckImage();
    virtual void SetImage(const ResourceRef& image);
    // Created on first request; the view never fires it.
    virtual Signal* FirstSignal();
    virtual Signal* CellChangedSignal();
    virtual void FireCellChanged();
    // One step back or forward, as a click or a repeat of "<" or ">" makes it.
    virtual void OnPrevButton();
    virtual void OnNextButton();
    virtual void OnVerticalScroll(const EventArgs& args);
    virtual void OnHorizontalScroll(const EventArgs& args);
    virtual void OnZoomSlider(const EventArgs& args);
    virtual void SetCell(int index);
    virtual void Pan();
    virtual void PaintBackground(Image* image, const Rect& clip, int alpha);
    virtual void PaintImage(Image* image, const Rect& clip, int alpha, const Rect& source,
                            int anchorX, int anchorY);
    virtual void UpdateScrollBars();
    virtual void CreatePrevButton();
    virtual void CreateNextButton();
    virtual void CreateHorizontalScrollBar();
    virtual void CreateVerticalScrollBar();
    virtual void CreateZoomSlider();

private:
    using Step = void (CVxFrameImageView::*)();

    void OnPrevClicked(const EventArgs& args);
    void OnNextClicked(const EventArgs& args);
    void OnPrevPressed(const EventArgs& args);
    void OnNextPressed(const EventArgs& args);
    // The press of a button: the first arms the repeat, each repeated one steps.
    void HoldButton(CVxFrameButton* button, Step step);
    void ClickButton(Step step);
    // A step that reached a new cell.
    void CellStepped();
    void UpdateButtons();
    CVxFrameButton* CreateButton(const char16_t* caption, Handler* onClick, Handler* onPress);
    CVxFrameScrollBar* CreateScrollBar(bool vertical, Handler* onChange);

    CVxImageViewStyle m_style;
    ResourceRef m_image;
    bool m_hasButtons;
    bool m_pan;
    bool m_clampPan;
    bool m_hasZoomSlider;
    bool m_hasVerticalScrollBar;
    bool m_hasHorizontalScrollBar;
    int32_t m_cell;
    int32_t m_cellHeight;
    int32_t m_cellWidth;
    int32_t m_cellCount = 0;
    int32_t* m_cellLink;
    float m_panX;
    float m_panY;
    float m_zoom;
    float m_defaultZoom;
    float m_maxZoom;
    Rect m_margins;
    bool m_anchorTopLeft;
    Rect m_drawn;
    // The current press has run the button's action through the repeat.
    bool m_repeated = false;

    CVxFrameButton* m_prevButton = nullptr;
    CVxFrameButton* m_nextButton = nullptr;
    CVxFrameSlider* m_zoomSlider = nullptr;
    CVxFrameScrollBar* m_verticalScrollBar = nullptr;
    CVxFrameScrollBar* m_horizontalScrollBar = nullptr;
    Handler* m_prevHandler;
    Handler* m_nextHandler;
    Handler* m_verticalHandler;
    Handler* m_horizontalHandler;
    Handler* m_zoomHandler;
    Handler* m_prevPressHandler;
    Handler* m_nextPressHandler;
    Signal* m_firstSignal = nullptr;
    Signal* m_cellChangedSignal = nullptr;
};
