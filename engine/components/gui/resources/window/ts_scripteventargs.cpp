/*
 * Builds the argument objects that carry a control's state to a script and back. A Spawn allocates
 * memory, constructs the object in it, reads the common window fields and then the fields of its
 * own kind, and returns it with one reference for the caller. Without a live window the fields
 * keep their defaults, apart from the script data, which is passed in directly. The same objects
 * answer for the data-object interface, so a drag can carry them.
 */
#include "engine/components/gui/resources/window/ts_scripteventargs.h"

#include <new>

#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/resources/window/ts_scriptedit.h"
#include "engine/components/gui/resources/window/ts_scriptlistctrl.h"
#include "engine/components/gui/resources/window/ts_scriptprogressbar.h"
#include "engine/components/gui/resources/window/ts_scriptradiobutton.h"
#include "engine/components/gui/resources/window/ts_scriptstatic.h"
#include "engine/components/gui/resources/window/ts_scripttrackbar.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"

namespace
{
    // A list row's text is read into this many units (one more stays a
    // terminator); the window text is cut to it too.
    constexpr TSI32 s_iArgsRowTextUnits = 256;

    // An object of the kind in memory of the memory admin; null without.
    template <class TArgs, class TMake> TArgs * NewEventArgs(TMake a_Make)
    {
        // The constructors are private, so this free function cannot call them. Each Spawn passes
        // a lambda, which has its class's access and constructs the object in this memory.
        void * pMemory = g_RKAllocObject(sizeof(TArgs));
        if (!pMemory)
            return nullptr;
        return a_Make(pMemory);
    }
} // namespace

eCScriptEventArgs::eCScriptEventArgs(void * a_pScriptData) : m_pScriptData(a_pScriptData) {}

// Copies the script data and both parameters as plain values: the copy points at the same outside
// data as its source and owns none of it.
eCScriptEventArgs::eCScriptEventArgs(eCScriptEventArgs const & a_Source)
    : CFXUnknown(a_Source), m_strControlText(a_Source.m_strControlText), m_u32WindowID(a_Source.m_u32WindowID),
      m_bVisible(a_Source.m_bVisible), m_bEnabled(a_Source.m_bEnabled), m_iDlgResult(a_Source.m_iDlgResult),
      m_pScriptData(a_Source.m_pScriptData), m_iMsgID(a_Source.m_iMsgID), m_iParamA(a_Source.m_iParamA),
      m_iParamB(a_Source.m_iParamB)
{
}

// Assigns only the fields declared in this class. The CFXUnknown part is left alone, so what the
// base keeps for the target object is not overwritten by the source's.
eCScriptEventArgs & eCScriptEventArgs::operator=(eCScriptEventArgs const & a_Source)
{
    m_strControlText = a_Source.m_strControlText;
    m_u32WindowID    = a_Source.m_u32WindowID;
    m_bVisible       = a_Source.m_bVisible;
    m_bEnabled       = a_Source.m_bEnabled;
    m_iDlgResult     = a_Source.m_iDlgResult;
    m_pScriptData    = a_Source.m_pScriptData;
    m_iMsgID         = a_Source.m_iMsgID;
    m_iParamA        = a_Source.m_iParamA;
    m_iParamB        = a_Source.m_iParamB;
    return *this;
}

eCScriptEventArgs::~eCScriptEventArgs() = default;

eCScriptEventArgs * eCScriptEventArgs::Spawn(eCGuiWindow2 * a_pWindow, void * a_pScriptData)
{
    void * pMemory = g_RKAllocObject(sizeof(eCScriptEventArgs));
    if (!pMemory)
        return nullptr;
    // Placement new only constructs, so the null check above must come first.
    eCScriptEventArgs * pArgs = ::new (pMemory) eCScriptEventArgs(a_pScriptData);
    pArgs->ReadWindow(a_pWindow);
    pArgs->AddRef();
    return pArgs;
}

void eCScriptEventArgs::ReadWindow(eCGuiWindow2 * a_pWindow)
{
    // A null or windowless control leaves the text empty, the identifier at 0xFFFFFFFF and both
    // flags false. The Spawn methods rely on this check and call without one of their own.
    if (!a_pWindow || !a_pWindow->IsWindow())
        return;
    m_strControlText = a_pWindow->GetText();
    m_u32WindowID    = a_pWindow->GetID();
    m_bVisible       = a_pWindow->GetVisible();
    // The window stores the opposite sense: a disabled window gives false here.
    m_bEnabled       = !a_pWindow->GetDisabled();
}

TSU32 eCScriptEventArgs::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    // The cast selects the data-object base, whose address can differ from that of the whole
    // object. A null a_ppOut skips this branch and is left to the base class.
    if (a_ppOut && a_ID == IID_IRKGuiDataObject2)
        return g_RKAnswerInterface(static_cast<IRKGuiDataObject2 *>(this), a_ppOut);
    return CFXUnknown::QueryInterface(a_ID, a_ppOut);
}

eCEditEventArgs::~eCEditEventArgs()               = default;
eCButtonEventArgs::~eCButtonEventArgs()           = default;
// The sender arguments are a plain pointer, so destroying a drag object does not release the
// dragged one.
eCDragEventArgsBase::~eCDragEventArgsBase()       = default;
eCListCtrlEventArgs::~eCListCtrlEventArgs()       = default;
eCProgressbarEventArgs::~eCProgressbarEventArgs() = default;
eCStaticEventArgs::~eCStaticEventArgs()           = default;
eCTrackbarEventArgs::~eCTrackbarEventArgs()       = default;

eCEditEventArgs * eCEditEventArgs::Spawn(eCScriptEdit * a_pEdit, void * a_pScriptData)
{
    eCEditEventArgs * pArgs = NewEventArgs<eCEditEventArgs>(
        [&](void * a_pMemory) { return ::new (a_pMemory) eCEditEventArgs(a_pScriptData); });
    if (!pArgs)
        return nullptr;
    pArgs->ReadWindow(a_pEdit);
    // ReadWindow's own check does not cover this read, so the test is repeated; without a live
    // window the focus flag stays false.
    if (a_pEdit && a_pEdit->IsWindow())
        pArgs->m_bFocus = a_pEdit->HasFocus();
    pArgs->AddRef();
    return pArgs;
}

eCButtonEventArgs * eCButtonEventArgs::Spawn(eCScriptRadioButton * a_pButton, void * a_pScriptData)
{
    eCButtonEventArgs * pArgs = NewEventArgs<eCButtonEventArgs>(
        [&](void * a_pMemory) { return ::new (a_pMemory) eCButtonEventArgs(a_pScriptData); });
    if (!pArgs)
        return nullptr;
    pArgs->ReadWindow(a_pButton);
    if (a_pButton && a_pButton->IsWindow())
    {
        // Comparing with the one checked state turns a state of several values into a bool.
        pArgs->m_bChecked            = static_cast<eECheckState>(a_pButton->GetCheckState()) == eECheckState_Checked;
        pArgs->m_strPushFaceNormal   = a_pButton->GetImgPushFaceNormal();
        pArgs->m_strPushFacePushed   = a_pButton->GetImgPushFacePushed();
        pArgs->m_strPushFaceHot      = a_pButton->GetImgPushFaceHot();
        pArgs->m_strPushFaceDisabled = a_pButton->GetImgPushFaceDisabled();
        // The overlay is held as an image object, unlike the push faces, so only its name goes to
        // the script.
        pArgs->m_strOverlay          = a_pButton->GetImgOverlay().GetName();
    }
    pArgs->AddRef();
    return pArgs;
}

eCListCtrlEventArgs * eCListCtrlEventArgs::Spawn(eCScriptListCtrl * a_pList, void * a_pScriptData)
{
    eCListCtrlEventArgs * pArgs = NewEventArgs<eCListCtrlEventArgs>(
        [&](void * a_pMemory) { return ::new (a_pMemory) eCListCtrlEventArgs(a_pScriptData); });
    if (!pArgs)
        return nullptr;
    // Must come before ReadList, which starts from the window text and replaces it only when a
    // selected row can be read.
    pArgs->ReadWindow(a_pList);
    if (a_pList && a_pList->IsWindow())
        pArgs->ReadList(a_pList);
    pArgs->AddRef();
    return pArgs;
}

void eCListCtrlEventArgs::ReadList(eCScriptListCtrl * a_pList)
{
    SetImgBackground(a_pList->GetImgBackground());
    m_iItemCount = a_pList->GetItemCount();
    // A negative index means that no row is read below; the item data then stays null.
    m_iItemIndex = a_pList->GetSelectionIndex();
    // The selected row's first column and data; without a row the window
    // text stays, cut to the row buffer's length.
    TSWChar       aBuffer[s_iArgsRowTextUnits + 1] = {};
    tagUI_LVITEMW Item{};
    // Asks for the text and the row's data value in one call; lParam is that value.
    Item.mask       = LVIF_TEXT | LVIF_PARAM;
    Item.iItem      = m_iItemIndex;
    Item.iSubItem   = 0;
    Item.pszText    = aBuffer;
    Item.cchTextMax = s_iArgsRowTextUnits;
    if (m_iItemIndex >= 0 && a_pList->GetItem(Item))
    {
        // Ends the text at index 255 even if the call filled all 256 units, so a row of 300 units
        // gives at most 255.
        aBuffer[s_iArgsRowTextUnits - 1] = 0;
        m_pItemData                      = reinterpret_cast<void *>(Item.lParam);
        SetControlText(bCUnicodeString(aBuffer));
        return;
    }
    // Reached with no selection or when GetItem fails. A window text of 300 units is cut to its
    // first 256, while one of exactly 256 is kept whole.
    bCUnicodeString strText = GetControlText();
    if (strText.GetLength() > s_iArgsRowTextUnits)
    {
        strText = bCUnicodeString(strText.GetText(), s_iArgsRowTextUnits);
        SetControlText(strText);
    }
}

eCProgressbarEventArgs * eCProgressbarEventArgs::Spawn(eCScriptProgressbar * a_pBar, void * a_pScriptData)
{
    eCProgressbarEventArgs * pArgs = NewEventArgs<eCProgressbarEventArgs>(
        [&](void * a_pMemory) { return ::new (a_pMemory) eCProgressbarEventArgs(a_pScriptData); });
    if (!pArgs)
        return nullptr;
    pArgs->ReadWindow(a_pBar);
    // Without a live window the script sees the defaults: position 5 in the range 0 to 10, with
    // step 1.
    if (a_pBar && a_pBar->IsWindow())
    {
        pArgs->m_iPos      = a_pBar->GetPos();
        pArgs->m_iRangeMin = a_pBar->GetRangeMin();
        pArgs->m_iRangeMax = a_pBar->GetRangeMax();
        pArgs->m_iStep     = a_pBar->GetStep();
    }
    pArgs->AddRef();
    return pArgs;
}

eCStaticEventArgs * eCStaticEventArgs::Spawn(eCScriptStatic * a_pStatic, void * a_pScriptData)
{
    eCStaticEventArgs * pArgs = NewEventArgs<eCStaticEventArgs>(
        [&](void * a_pMemory) { return ::new (a_pMemory) eCStaticEventArgs(a_pScriptData); });
    if (!pArgs)
        return nullptr;
    pArgs->ReadWindow(a_pStatic);
    // The background name is the one field read beyond the common ones; the drag action and result
    // stay at None until the drag functions set them.
    if (a_pStatic && a_pStatic->IsWindow())
        pArgs->SetImgBackground(a_pStatic->GetImgBackground());
    pArgs->AddRef();
    return pArgs;
}

eCTrackbarEventArgs * eCTrackbarEventArgs::Spawn(eCScriptTrackbar * a_pBar, void * a_pScriptData)
{
    eCTrackbarEventArgs * pArgs = NewEventArgs<eCTrackbarEventArgs>(
        [&](void * a_pMemory) { return ::new (a_pMemory) eCTrackbarEventArgs(a_pScriptData); });
    if (!pArgs)
        return nullptr;
    pArgs->ReadWindow(a_pBar);
    // Without a live window the range stays 0 to 10 and the position 5.
    if (a_pBar && a_pBar->IsWindow())
    {
        pArgs->m_iRangeMin = a_pBar->GetRangeMin();
        pArgs->m_iRangeMax = a_pBar->GetRangeMax();
        pArgs->m_iPos      = a_pBar->GetPos();
    }
    pArgs->AddRef();
    return pArgs;
}
