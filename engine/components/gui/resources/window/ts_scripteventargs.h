#ifndef TS_SCRIPTEVENTARGS_H_INCLUDED
#define TS_SCRIPTEVENTARGS_H_INCLUDED

// eCScriptEventArgs: the one value that passes between a script-bound GUI
// window and the script that handles one of its events. The window makes a
// fresh object filled with its own state, hands its address to the script
// as the script's integer, and afterwards applies the fields back to itself
// (OnScriptEvent): visible, enabled and the dialogue result through the
// window base, the rest through the control that made it. The object is a
// counted framework object and a GUI data object, so that the same object
// can travel as the payload of a drag started from a script.
//
// Scripts narrow the address with a checked cast; the class's type
// information is exported so that the cast works across libraries.

#include <cstdint>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "engine_export.h"
#include "panelkit/ts_guidevice.h"
#include "winframe/ts_unknown.h"

class eCGuiWindow2;
class eCScriptEdit;
class eCScriptRadioButton;
class eCScriptListCtrl;
class eCScriptProgressbar;
class eCScriptStatic;
class eCScriptTrackbar;

// What a drag does to a script-bound static or list, as its script sees it.
enum eEDragAction : TSI32
{
    // No drag action; also set once a drag has ended, before its result.
    eEDragAction_None = -1,
    // A drag is about to start here; the script allows it with non-zero.
    eEDragAction_Begin = 0,
    eEDragAction_Enter = 1,
    eEDragAction_Leave = 3,
    eEDragAction_Drop  = 4
};

// How a drag started from a script-bound static or list ended.
enum eEDropResult : TSI32
{
    eEDropResult_None      = -1,
    eEDropResult_Dropped   = 0,
    eEDropResult_Cancelled = 1,
    eEDropResult_Failed    = 2
};

// {8467F3DD-8501-4AF7-9C77-EF514EA7D9F0}
constexpr RKGUID IID_IRKGuiDataObject2 = {0x8467F3DD, 0x8501, 0x4AF7, {0x9C, 0x77, 0xEF, 0x51, 0x4E, 0xA7, 0xD9, 0xF0}};

class ENGINE_EXPORT eCScriptEventArgs : public CFXUnknown, public virtual IRKGuiDataObject2
{
public:
    // A new object holding one reference for the caller, with the window's
    // text, identifier, visibility and enabled state when it has a live
    // window; the defaults otherwise. Null when no memory can be had.
    static eCScriptEventArgs * Spawn(eCGuiWindow2 * a_pWindow, void * a_pScriptData);

    eCScriptEventArgs(eCScriptEventArgs const & a_Source);
    eCScriptEventArgs & operator=(eCScriptEventArgs const & a_Source);
    ~eCScriptEventArgs() override;

public:
    TSU32 AddRef() override { return CFXUnknown::AddRef(); }
    TSU32 Release() override { return CFXUnknown::Release(); }
    // The data-object identifier answers this object; the rest is the
    // framework base's.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    bCUnicodeString const & GetControlText() const { return m_strControlText; }
    void                    SetControlText(bCUnicodeString const & a_strText) { m_strControlText = a_strText; }
    TSU32                   GetWindowID() const { return m_u32WindowID; }
    bool                    GetVisible() const { return m_bVisible; }
    void                    SetVisible(bool a_bVisible) { m_bVisible = a_bVisible; }
    bool                    GetEnabled() const { return m_bEnabled; }
    void                    SetEnabled(bool a_bEnabled) { m_bEnabled = a_bEnabled; }
    // -1 (also given as 0xFFFFFFFF): no result.
    TSI32  GetDlgResult() const { return m_iDlgResult; }
    void   SetDlgResult(TSU32 a_u32Result) { m_iDlgResult = static_cast<TSI32>(a_u32Result); }
    void * GetScriptData() const { return m_pScriptData; }
    void   SetScriptData(void * a_pData) { m_pScriptData = a_pData; }
    TSI32  GetMsgID() const { return m_iMsgID; }
    void   SetMsgID(TSI32 a_iID) { m_iMsgID = a_iID; }
    // Pointer-wide: a parameter often carries a pointer.
    std::intptr_t GetParamA() const { return m_iParamA; }
    void          SetParamA(std::intptr_t a_iParam) { m_iParamA = a_iParam; }
    std::intptr_t GetParamB() const { return m_iParamB; }
    void          SetParamB(std::intptr_t a_iParam) { m_iParamB = a_iParam; }

protected:
    explicit eCScriptEventArgs(void * a_pScriptData);
    // The common fields from the window.
    void ReadWindow(eCGuiWindow2 * a_pWindow);

private:
    bCUnicodeString m_strControlText;
    TSU32           m_u32WindowID = 0xFFFFFFFF;
    bool            m_bVisible    = false;
    bool            m_bEnabled    = false;
    TSI32           m_iDlgResult  = -1;
    void *          m_pScriptData = nullptr;
    TSI32           m_iMsgID      = -1;
    std::intptr_t   m_iParamA     = 0;
    std::intptr_t   m_iParamB     = 0;
};

// The edit's arguments: whether the edit has the input focus. A set flag
// gives the edit the focus afterwards; a cleared one takes nothing away.
class ENGINE_EXPORT eCEditEventArgs : public eCScriptEventArgs
{
public:
    static eCEditEventArgs * Spawn(eCScriptEdit * a_pEdit, void * a_pScriptData);
    eCEditEventArgs(eCEditEventArgs const & a_Source)             = default;
    eCEditEventArgs & operator=(eCEditEventArgs const & a_Source) = default;
    ~eCEditEventArgs() override;

    bool GetFocus() const { return m_bFocus; }
    void SetFocus(bool a_bFocus) { m_bFocus = a_bFocus; }

private:
    explicit eCEditEventArgs(void * a_pScriptData) : eCScriptEventArgs(a_pScriptData) {}
    bool m_bFocus = false;
};

// The radio button's arguments: the check and the bitmap names of the four
// push faces and of the overlay.
class ENGINE_EXPORT eCButtonEventArgs : public eCScriptEventArgs
{
public:
    static eCButtonEventArgs * Spawn(eCScriptRadioButton * a_pButton, void * a_pScriptData);
    eCButtonEventArgs(eCButtonEventArgs const & a_Source)             = default;
    eCButtonEventArgs & operator=(eCButtonEventArgs const & a_Source) = default;
    ~eCButtonEventArgs() override;

    // True only for a checked button; an indeterminate one reads false.
    bool     GetChecked() const { return m_bChecked; }
    void     SetChecked(bool a_bChecked) { m_bChecked = a_bChecked; }
    bCString GetImgPushFaceNormal() const { return m_strPushFaceNormal; }
    void     SetImgPushFaceNormal(bCString const & a_strName) { m_strPushFaceNormal = a_strName; }
    bCString GetImgPushFacePushed() const { return m_strPushFacePushed; }
    void     SetImgPushFacePushed(bCString const & a_strName) { m_strPushFacePushed = a_strName; }
    bCString GetImgPushFaceHot() const { return m_strPushFaceHot; }
    void     SetImgPushFaceHot(bCString const & a_strName) { m_strPushFaceHot = a_strName; }
    bCString GetImgPushFaceDisabled() const { return m_strPushFaceDisabled; }
    void     SetImgPushFaceDisabled(bCString const & a_strName) { m_strPushFaceDisabled = a_strName; }
    bCString GetImgOverlay() const { return m_strOverlay; }
    void     SetImgOverlay(bCString const & a_strName) { m_strOverlay = a_strName; }

private:
    explicit eCButtonEventArgs(void * a_pScriptData) : eCScriptEventArgs(a_pScriptData) {}
    bool     m_bChecked = false;
    bCString m_strPushFaceNormal;
    bCString m_strPushFacePushed;
    bCString m_strPushFaceHot;
    bCString m_strPushFaceDisabled;
    bCString m_strOverlay;
};

// What the draggable script-bound controls share: the drag's state and the
// background image. The sender arguments point at the dragged object when a
// drag that carries an event-argument object enters or drops; they are a
// plain pointer, valid only while the script runs: a script must not keep
// it.
class ENGINE_EXPORT eCDragEventArgsBase : public eCScriptEventArgs
{
public:
    eCDragEventArgsBase(eCDragEventArgsBase const & a_Source)             = default;
    eCDragEventArgsBase & operator=(eCDragEventArgsBase const & a_Source) = default;
    ~eCDragEventArgsBase() override;

    // The dragged object, held by nobody here: valid only while the script
    // runs; a script must not keep it.
    eCScriptEventArgs * GetSenderArgs() const { return m_pSenderArgs; }
    void                SetSenderArgs(eCScriptEventArgs * a_pArgs) { m_pSenderArgs = a_pArgs; }
    eEDragAction        GetDragAction() const { return m_enuDragAction; }
    void                SetDragAction(eEDragAction a_enuAction) { m_enuDragAction = a_enuAction; }
    eEDropResult        GetDropResult() const { return m_enuDropResult; }
    void                SetDropResult(eEDropResult a_enuResult) { m_enuDropResult = a_enuResult; }
    bCString            GetImgBackground() const { return m_strBackground; }
    void                SetImgBackground(bCString const & a_strName) { m_strBackground = a_strName; }

protected:
    explicit eCDragEventArgsBase(void * a_pScriptData) : eCScriptEventArgs(a_pScriptData) {}

private:
    eCScriptEventArgs * m_pSenderArgs   = nullptr;
    eEDragAction        m_enuDragAction = eEDragAction_None;
    eEDropResult        m_enuDropResult = eEDropResult_None;
    bCString            m_strBackground;
};

// The list's arguments: the row count, a key, the selected row and its
// data, and whether the script fills the rows afterwards. The control text
// is the selected row's first column (at most 255 units), or the list's
// window text (cut to 256) when no row is selected.
class ENGINE_EXPORT eCListCtrlEventArgs : public eCDragEventArgsBase
{
public:
    static eCListCtrlEventArgs * Spawn(eCScriptListCtrl * a_pList, void * a_pScriptData);
    eCListCtrlEventArgs(eCListCtrlEventArgs const & a_Source)             = default;
    eCListCtrlEventArgs & operator=(eCListCtrlEventArgs const & a_Source) = default;
    ~eCListCtrlEventArgs() override;

    bool   GetUpdateData() const { return m_bUpdateData; }
    void   SetUpdateData(bool a_bUpdate) { m_bUpdateData = a_bUpdate; }
    TSI32  GetItemCount() const { return m_iItemCount; }
    void   SetItemCount(TSI32 a_iCount) { m_iItemCount = a_iCount; }
    TSI32  GetKeyCode() const { return m_iKeyCode; }
    void   SetKeyCode(TSI32 a_iCode) { m_iKeyCode = a_iCode; }
    TSI32  GetItemIndex() const { return m_iItemIndex; }
    void * GetItemData() const { return m_pItemData; }

private:
    explicit eCListCtrlEventArgs(void * a_pScriptData) : eCDragEventArgsBase(a_pScriptData) {}
    void ReadList(eCScriptListCtrl * a_pList);

    bool   m_bUpdateData = false;
    TSI32  m_iItemCount  = -1;
    TSI32  m_iKeyCode    = -1;
    TSI32  m_iItemIndex  = -1;
    void * m_pItemData   = nullptr;
};

class ENGINE_EXPORT eCProgressbarEventArgs : public eCScriptEventArgs
{
public:
    static eCProgressbarEventArgs * Spawn(eCScriptProgressbar * a_pBar, void * a_pScriptData);
    eCProgressbarEventArgs(eCProgressbarEventArgs const & a_Source)             = default;
    eCProgressbarEventArgs & operator=(eCProgressbarEventArgs const & a_Source) = default;
    ~eCProgressbarEventArgs() override;

    TSI32 GetPos() const { return m_iPos; }
    void  SetPos(TSI32 a_iPos) { m_iPos = a_iPos; }
    TSI32 GetRangeMin() const { return m_iRangeMin; }
    void  SetRangeMin(TSI32 a_iMin) { m_iRangeMin = a_iMin; }
    TSI32 GetRangeMax() const { return m_iRangeMax; }
    void  SetRangeMax(TSI32 a_iMax) { m_iRangeMax = a_iMax; }
    TSI32 GetStep() const { return m_iStep; }
    void  SetStep(TSI32 a_iStep) { m_iStep = a_iStep; }

private:
    explicit eCProgressbarEventArgs(void * a_pScriptData) : eCScriptEventArgs(a_pScriptData) {}
    TSI32 m_iPos      = 5;
    TSI32 m_iRangeMin = 0;
    TSI32 m_iRangeMax = 10;
    TSI32 m_iStep     = 1;
};

class ENGINE_EXPORT eCStaticEventArgs : public eCDragEventArgsBase
{
public:
    static eCStaticEventArgs * Spawn(eCScriptStatic * a_pStatic, void * a_pScriptData);
    eCStaticEventArgs(eCStaticEventArgs const & a_Source)             = default;
    eCStaticEventArgs & operator=(eCStaticEventArgs const & a_Source) = default;
    ~eCStaticEventArgs() override;

private:
    explicit eCStaticEventArgs(void * a_pScriptData) : eCDragEventArgsBase(a_pScriptData) {}
};

// The track bar's arguments; its control text is not applied.
class ENGINE_EXPORT eCTrackbarEventArgs : public eCScriptEventArgs
{
public:
    static eCTrackbarEventArgs * Spawn(eCScriptTrackbar * a_pBar, void * a_pScriptData);
    eCTrackbarEventArgs(eCTrackbarEventArgs const & a_Source)             = default;
    eCTrackbarEventArgs & operator=(eCTrackbarEventArgs const & a_Source) = default;
    ~eCTrackbarEventArgs() override;

    TSI32 GetRangeMin() const { return m_iRangeMin; }
    void  SetRangeMin(TSI32 a_iMin) { m_iRangeMin = a_iMin; }
    TSI32 GetRangeMax() const { return m_iRangeMax; }
    void  SetRangeMax(TSI32 a_iMax) { m_iRangeMax = a_iMax; }
    TSI32 GetPos() const { return m_iPos; }
    void  SetPos(TSI32 a_iPos) { m_iPos = a_iPos; }

private:
    explicit eCTrackbarEventArgs(void * a_pScriptData) : eCScriptEventArgs(a_pScriptData) {}
    TSI32 m_iRangeMin = 0;
    TSI32 m_iRangeMax = 10;
    TSI32 m_iPos      = 5;
};

#endif
