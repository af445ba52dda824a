#ifndef TS_TOOLTIP_H_INCLUDED
#define TS_TOOLTIP_H_INCLUDED

// CRKToolTip: the module's tool-tip window, class "ToolTip". It knows tools
// (rectangles of windows, or whole windows with TTF_IDISHWND), grouped per
// window, each with a text. It learns where the mouse is from messages
// relayed to it (TTM_RELAYEVENT) or by taking over the message procedure of
// a tool's window (TTF_SUBCLASS). After the mouse came to rest on a tool it
// waits the initial delay (the double-click time unless set), checked at
// each relayed WM_PAINT, then shows itself 15 pixels right of and below the
// tracked point (left of or above it at the parent's edges) with the tool's
// text, reports TTN_SHOW and fits its size to the text; TTN_POP reports the
// hide. It never becomes active or takes the focus and is transparent for
// hit tests.
//
// Windows in records and relayed messages are checked against the module's
// live windows; a group never touches a window that is gone. A group that
// has taken over a window's procedure gives it back when its last
// TTF_SUBCLASS tool goes, when the window's WM_DESTROY is relayed and when
// the tool tip ends; a group that is removed while its procedure runs is
// freed only after that call returned. Records of a size other than the
// three sizes of this build (ts_guitooltip.h) are refused.

#include "panelkit/ts_guitooltip.h"
#include "panelkit/ts_wnd.h"

class CRKDC;
class CRKToolTip;

// One tool.
struct SRKTool
{
    TSU32           m_u32Flags = 0;
    std::uintptr_t  m_Id       = 0;
    tagRECT         m_Rect     = {0, 0, 0, 0};
    bCUnicodeString m_strText;
    LPARAM          m_lValue    = 0;
    bool            m_bTracking = false;
};

// The tools of one window, and the takeover of its message procedure.
class CRKToolTipItemGroup : public IRKGuiMsgProc2
{
public:
    CRKToolTipItemGroup(CRKWnd * a_pWnd);
    virtual ~CRKToolTipItemGroup();
    CRKToolTipItemGroup(CRKToolTipItemGroup const &)             = delete;
    CRKToolTipItemGroup & operator=(CRKToolTipItemGroup const &) = delete;

    // While taken over: relays the window's messages to the tool tip, then
    // answers what the previous procedure answers (the window's default
    // procedure when it had none).
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    // The window's interface address: the group's key.
    IRKGuiWnd2 * GetKey() const { return m_pKey; }
    // The window while it lives (the same window, not a later one at its
    // address); null after.
    CRKWnd * GetLiveWindow() const;
    bool     IsStale() const;
    TSI32    FindTool(std::uintptr_t a_Id) const;

    // Takes the procedure over while a tool has TTF_SUBCLASS, gives it back
    // when none has.
    void UpdateTakeover(CRKToolTip * a_pToolTip);
    void GiveBack();
    bool IsTakenOver() const { return m_pToolTip != nullptr; }
    // Freed now, or after the procedure call that runs.
    void Release();

    std::vector<SRKTool> m_arrTools;
    TSI32                m_iCurrentTool;

private:
    IRKGuiWnd2 *     m_pKey;
    TSU64            m_u64Serial;
    CRKToolTip *     m_pToolTip;  // set while taken over
    IRKGuiMsgProc2 * m_pPrevious; // the procedure before the takeover
    TSI32            m_iCalls;
    bool             m_bReleased;
};

class CRKToolTipView
{
public:
    explicit CRKToolTipView(CRKToolTip * a_pTip) : m_pTip(a_pTip) {}
    virtual ~CRKToolTipView()                          = default;
    CRKToolTipView(CRKToolTipView const &)             = delete;
    CRKToolTipView & operator=(CRKToolTipView const &) = delete;

    virtual void Paint(CRKDC * a_pDC);
    virtual void PaintBackground(CRKDC *) {}

protected:
    CRKToolTip * m_pTip;
};

class CRKSimpleToolTipView : public CRKToolTipView
{
public:
    using CRKToolTipView::CRKToolTipView;
};

class CRKBalloonToolTipView : public CRKToolTipView
{
public:
    using CRKToolTipView::CRKToolTipView;
    void PaintBackground(CRKDC * a_pDC) override;
};

class CRKToolTip : public CRKWnd
{
public:
    class CRKToolTipClass;
    static constexpr TSI32 BalloonElement = 8;
    static constexpr TSI32 TextElement    = 14;
    static constexpr TSI32 ElementCount   = 15;
    static constexpr TSI32 BucketCount    = 43;
    static constexpr TSI32 Offset         = 15;

    enum EState : TSI32
    {
        EState_Hidden  = 0,
        EState_Waiting = 1,
        EState_Shown   = 2
    };

    CRKToolTip();
    ~CRKToolTip() override;

    static CRKWndClass * GetClass();

    TSU32 GetStyle() override;

    void          OnDestroy() override;
    CRKWndClass * GetWndClass() override;
    bool          InitElements() override;
    bool          CanActivate() override { return false; }
    bool          CanFocus() override { return false; }
    bool          WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    void          OnPaint(IRKGuiDC2 * a_pDC) override;
    void          OnPaintBackground(IRKGuiDC2 * a_pDC) override;
    bool          IsTransparent() override { return true; }
    void          ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle) override;
    bool          ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags) override;

    // The text of the tool under the mouse; empty without one.
    bCUnicodeString GetCurrentText() const;
    TSI32           GetToolCount() const;
    EState          GetState() const { return m_enuState; }
    TSU32           GetInitialDelay() const { return m_u32InitialDelay; }
    tagPOINT        GetTrackedPoint() const { return m_Tracked; }
    bool            IsActive() const { return m_bActive; }

    void PopUp();
    void Pop();
    // Moves the tip beside the tracked point.
    void Place();
    // Sizes the tip to the current tool's text.
    void FitSize();

private:
    template <class R> bool AddTool(R const * a_pRecord);
    template <class R> bool GetToolInfo(R * a_pRecord, bool a_bCurrent);
    template <class R> void SetToolInfo(R const * a_pRecord);
    template <class R> bool EnumTools(std::size_t a_Index, R * a_pRecord);
    // The group and tool a record names; false when there is none.
    template <class R> bool      Lookup(R const * a_pRecord, CRKToolTipItemGroup *& a_pGroup, TSI32 & a_iTool);
    template <class R> SRKTool * ToolOf(R const * a_pRecord);
    template <class R> void      DeleteTool(R const * a_pRecord);
    template <class R>
    bool HandleToolMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT & a_lResult);

    void Relay(tagUI_MSG const * a_pMsg);
    void MouseStep(IRKGuiWnd2 * a_pKey, WPARAM a_wParam, LPARAM a_lParam);
    // Whether the point (in the window's client coordinates) lies on the tool.
    bool HitsTool(SRKTool const & a_Tool, CRKWnd * a_pWnd, TSI32 a_iX, TSI32 a_iY) const;

    std::vector<CRKToolTipItemGroup *> & Bucket(IRKGuiWnd2 * a_pKey);
    CRKToolTipItemGroup *                FindGroup(IRKGuiWnd2 * a_pKey);
    // The group of a live window; a group left at its address by an earlier
    // window is dropped.
    CRKToolTipItemGroup * GroupOf(CRKWnd * a_pWnd);
    void                  RemoveGroup(CRKToolTipItemGroup * a_pGroup);
    void                  RemoveAllGroups();
    void                  ChooseView();

    std::vector<CRKToolTipItemGroup *> m_aBuckets[BucketCount];
    CRKToolTipItemGroup *              m_pCurrentGroup;
    bool                               m_bActive;
    TSU32                              m_u32InitialDelay;
    tagPOINT                           m_Tracked;
    EState                             m_enuState;
    TSU32                              m_u32WaitStart;
    CRKToolTipView *                   m_pView;
    CRKSimpleToolTipView               m_SimpleView;
    CRKBalloonToolTipView              m_BalloonView;
    TSU32                              m_u32Style;
};

#endif
