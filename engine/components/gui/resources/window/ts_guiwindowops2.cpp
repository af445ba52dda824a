// The window tree around a window, focus, modal loops, the tree-wide
// initialisation, population and edit passes, cloning and the drag
// defaults of the base.

#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/core/ts_locstring.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_scriptproxy.h"
#include "panelkit/ts_guiwnd.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The first engine window from the module window on, stepping with the
    // step given; null when none.
    eCGuiWindow2 * FirstEngineWindow(IRKGuiWnd2 * a_pWnd, IRKGuiWnd2 * (IRKGuiWnd2::*a_pfnStep)())
    {
        // The start window itself is tested before the first step, so sibling getters pass the
        // neighbour, not the window they are called on. Module windows without an engine window
        // are stepped over: for children X (module only), B (engine), Y (module only), walking
        // forward from X gives B.
        for (IRKGuiWnd2 * pWnd = a_pWnd; pWnd; pWnd = (pWnd->*a_pfnStep)())
            if (eCGuiWindow2 * pWindow = eCGuiWindow2::FromHandle(pWnd))
                return pWindow;
        return nullptr;
    }

    // The editor's computed "Class" entry: the window's class name, read
    // only.
    class CGuiWindowClassEntry : public bTPropertyConverter<bCString, bTPropertyTypeConverter<bCString>>
    {
    public:
        // The entry keeps a bare pointer and takes no reference, so it must not be used after its
        // window is gone.
        explicit CGuiWindowClassEntry(eCGuiWindow2 * a_pWindow) : m_pWindow(a_pWindow) {}

        bCString   GetPropertyName() const override { return bCString("Class"); }
        void       GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = "Design"; }
        void       GetPropertyDescription(bCString & a_strText) const override { a_strText = "Class name"; }
        TSBool     IsReadOnly() const override { return TSTrue; }
        TSBool     IsPatchable() const override { return TSFalse; }
        // Both ways of writing are closed: text is refused here, and SetTypedValue drops its value
        // without a word.
        TSBool     SetValueFromString(bCString const &) override { return TSFalse; }
        bCString * AccessTypedValue() override
        {
            // Read again on each access. The member only gives the returned pointer something to
            // point at, so a write through it never reaches the window and is lost at the next
            // access.
            m_strText = m_pWindow->GetClassName();
            return &m_strText;
        }
        void   SetTypedValue(bCString const &) override {}
        // Equality means the same window, not the same text: entries of two windows of one class
        // compare unequal.
        TSBool IsValueEqual(bCPropertyConverter & a_Other) override
        {
            auto * pOther = dynamic_cast<CGuiWindowClassEntry *>(&a_Other);
            return pOther && pOther->m_pWindow == m_pWindow;
        }
        bCObjectBase *         GetValueObject() override { return nullptr; }
        TSI32                  GetChildCount() override { return 0; }
        bCPropertyConverterPtr GetChild(TSI32) override { return bCPropertyConverterPtr(); }
        TSBool                 AddElement(bCPropertyConverter *) override { return TSFalse; }
        TSBool                 RemoveElement(bCPropertyConverter *) override { return TSFalse; }

    private:
        eCGuiWindow2 * m_pWindow;
        bCString       m_strText;
    };

    // The GUI module's drag cursor when it is an engine cursor of its own
    // image and overlay; null otherwise (a deferred cursor, none, or one of
    // others).
    eCGuiCursor2 * GuiDragCursor()
    {
        eCGuiModule2 *  pModule = eCGuiModule2::GetInstance();
        IRKGuiCursor2 * pDrag   = pModule ? pModule->GetDragCursor() : nullptr;
        void *          pEngine = nullptr;
        if (!pDrag || pDrag->QueryInterface(IID_eIGuiCursor2, &pEngine) != RK_S_OK || !pEngine)
            return nullptr;
        eIGuiCursor2 * pCursor = static_cast<eIGuiCursor2 *>(pEngine);
        // A successful QueryInterface added a reference. It is given back here, so callers get a
        // borrowed pointer and must not release it.
        pCursor->Release();
        // Another class may implement the same interface; the cast turns that case into null,
        // which callers take as nothing to do.
        return dynamic_cast<eCGuiCursor2 *>(pCursor);
    }

    // Holds the window for the time of a call that may release it.
    class CGuiWindowHold
    {
    public:
        explicit CGuiWindowHold(eCGuiWindow2 & a_Window) : m_Window(a_Window) { m_Window.AddReference(); }
        CGuiWindowHold(CGuiWindowHold const &)             = delete;
        CGuiWindowHold & operator=(CGuiWindowHold const &) = delete;
        ~CGuiWindowHold() { m_Window.ReleaseReference(); }

    private:
        eCGuiWindow2 & m_Window;
    };
} // namespace

// --- the computed property --------------------------------------------------------------------

TSI32 eCGuiWindow2::GetNativePropertyCount() const
{
    // Must agree with GetNativePropertyAt, which answers index 0 alone and gives an empty pointer
    // for any other.
    return 1;
}

bCPropertyConverterPtr eCGuiWindow2::GetNativePropertyAt(TSI32 a_iIndex)
{
    if (a_iIndex != 0)
        return bCPropertyConverterPtr();
    return bCPropertyConverterPtr(new CGuiWindowClassEntry(this));
}

// --- the tree ------------------------------------------------------------------------------------

eCGuiWindow2 * eCGuiWindow2::GetParent() const
{
    // Looks at the direct module parent only. Unlike the sibling and child getters it does not
    // step on, so a parent without an engine window gives null.
    return IsWindow() ? FromHandle(GetHandle()->GetParent()) : nullptr;
}

eCGuiWindow2 * eCGuiWindow2::GetPrevSibling() const
{
    return IsWindow() ? FirstEngineWindow(GetHandle()->GetPrevSibling(), &IRKGuiWnd2::GetPrevSibling) : nullptr;
}

eCGuiWindow2 * eCGuiWindow2::GetNextSibling() const
{
    return IsWindow() ? FirstEngineWindow(GetHandle()->GetNextSibling(), &IRKGuiWnd2::GetNextSibling) : nullptr;
}

eCGuiWindow2 * eCGuiWindow2::GetFirstChild() const
{
    // Enters at the front and steps forward; GetLastChild enters at the back and steps backward.
    // Start and step must match, or engine windows beyond a module-only one would be missed.
    return IsWindow() ? FirstEngineWindow(GetHandle()->GetFirstChild(), &IRKGuiWnd2::GetNextSibling) : nullptr;
}

eCGuiWindow2 * eCGuiWindow2::GetLastChild() const
{
    return IsWindow() ? FirstEngineWindow(GetHandle()->GetLastChild(), &IRKGuiWnd2::GetPrevSibling) : nullptr;
}

// May return this window itself, when no engine window stands before it among its siblings.
eCGuiWindow2 * eCGuiWindow2::GetFirstSibling() const
{
    return IsWindow() ? FirstEngineWindow(GetHandle()->GetFirstSibling(), &IRKGuiWnd2::GetNextSibling) : nullptr;
}

eCGuiWindow2 * eCGuiWindow2::GetLastSibling() const
{
    return IsWindow() ? FirstEngineWindow(GetHandle()->GetLastSibling(), &IRKGuiWnd2::GetPrevSibling) : nullptr;
}

eCGuiWindow2 * eCGuiWindow2::GetDlgItem(TSU32 a_u32ID) const
{
    return IsWindow() ? FromHandle(GetHandle()->GetDlgItem(a_u32ID)) : nullptr;
}

TSBool eCGuiWindow2::SetParent(eCGuiWindow2 * a_pParent)
{
    if (!IsWindow() || !a_pParent || !a_pParent->IsWindow() || a_pParent == this)
        return TSFalse;
    eCGuiWindow2 * pOld = GetParent();
    if (!GetHandle()->SetParent(a_pParent->GetHandle()))
        return TSFalse;
    // The reference an engine parent holds moves with the window.
    if (!m_bParentHeld)
    {
        // Taken once, however often the window moves: the first SetParent adds a reference and
        // sets the flag, a later move to another parent finds the flag set and adds none. A move
        // the module refuses has already returned and changes nothing.
        AddReference();
        m_bParentHeld = TSTrue;
    }
    (void)pOld;
    return TSTrue;
}

// --- focus and modal loops ------------------------------------------------------------------------

TSBool eCGuiWindow2::SetFocus()
{
    if (!IsWindow())
        return TSFalse;
    return GetHandle()->SetFocus() == GetHandle();
}

TSBool eCGuiWindow2::HasFocus() const
{
    CFXWnd * pFocus = CFXWnd::GetFocus();
    // Handles are compared, not wrapper objects, so the answer does not depend on which CFXWnd the
    // focus call returns.
    return IsWindow() && pFocus && pFocus->GetSafeHandle() == GetHandle();
}

TSBool eCGuiWindow2::Focus()
{
    eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
    if (!IsWindow() || !pDevice)
        return TSFalse;
    bCRect Rect;
    m_pWnd->GetWindowRect(Rect);
    // Puts the device's focus position at the middle of the window: a rectangle from 100 to 300
    // across and 50 to 90 down gives (200, 70).
    pDevice->SetFocusPos((Rect.GetLeft() + Rect.GetRight()) / 2, (Rect.GetTop() + Rect.GetBottom()) / 2);
    return TSTrue;
}

TSI32 eCGuiWindow2::RunModal(TSI32 a_iFlags)
{
    if (!IsWindow())
        return -1;
    // The loop can run handlers that drop the last outside reference; the hold keeps this object
    // alive until the call has returned.
    CGuiWindowHold Hold(*this);
    OnEnterModal();
    // Asked again because an OnEnterModal override may have destroyed the window, and m_pWnd is
    // used next. The caller sees -1, as for a window that was never there.
    if (!IsWindow())
        return -1;
    return m_pWnd->RunModalLoop(static_cast<TSU32>(a_iFlags));
}

void eCGuiWindow2::EndModal(TSI32 a_iResult)
{
    if (IsWindow())
        m_pWnd->EndModalLoop(a_iResult);
}

TSBool eCGuiWindow2::IsModal() const
{
    return IsWindow() && (m_pWnd->GetFlags() & CFXWnd::ms_u32ModalRunning) != 0;
}

void eCGuiWindow2::OnEnterModal() {}

// --- tree passes ---------------------------------------------------------------------------------

void eCGuiWindow2::Initialize()
{
    CGuiWindowHold Hold(*this);
    // Children come first, at every depth, so a window's own OnInitialize finds its whole subtree
    // initialised.
    for (eCGuiWindow2 * pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        pChild->Initialize();
    OnInitialize();
}

void eCGuiWindow2::OnInitialize()
{
    // An override that does not call this base version leaves its window's text untranslated.
    LocalizeWindowText();
}

void eCGuiWindow2::LocalizeWindowText()
{
    // While the editor runs the text stays the key itself; replacing it would lose the key from
    // the window.
    if (!IsWindow() || eCRuntimeState::sIsEditorRunning())
        return;
    eCLocString const Key{bCString(GetText())};
    // Text that is no known ID is taken as plain text and stays as it is, so unlocalised captions
    // pass through unchanged.
    if (Key.GetID().IsEmpty() || !Key.ExistsID())
        return;
    SetText(Key.GetPlainText());
}

void eCGuiWindow2::Populate()
{
    if (!IsWindow())
        return;
    CGuiWindowHold Hold(*this);
    for (eCGuiWindow2 * pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        pChild->OnPopulate();
    OnPopulate();
}

void eCGuiWindow2::OnPopulate() {}

void eCGuiWindow2::Edit(TSBool a_bOn)
{
    if (!IsWindow())
        return;
    CGuiWindowHold Hold(*this);
    for (eCGuiWindow2 * pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        pChild->Edit(a_bOn);
    OnEdit(a_bOn);
}

void eCGuiWindow2::OnEdit(TSBool) {}

// --- script events -------------------------------------------------------------------------------

TSBool eCGuiWindow2::CallScriptEvent(eCScriptProxyScript & a_Script, eCScriptEventArgs * a_pArgs, TSI32 * a_pResult)
{
    // On this path a_pResult is not written, so callers must look at the return value before they
    // use it.
    if (!a_Script.IsScriptValid())
        return TSFalse;
    // The script may release the window, yet OnScriptEvent still has to run on it afterwards.
    CGuiWindowHold Hold(*this);
    // The event's answer is a number: the low 32 bits of the script's result.
    TSI32 const iResult =
        static_cast<TSI32>(a_Script.CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(a_pArgs)));
    OnScriptEvent(a_pArgs, iResult);
    if (a_pResult)
        *a_pResult = iResult;
    return TSTrue;
}

void eCGuiWindow2::OnScriptEvent(eCScriptEventArgs * a_pArgs, TSI32)
{
    if (!a_pArgs)
        return;
    // What the script left in the arguments is written back to the window, even if it changed
    // nothing. The enabled state is stored here as its opposite, disabled.
    SetVisible(a_pArgs->GetVisible());
    SetDisabled(!a_pArgs->GetEnabled());
    TSI32 const iDlgResult = a_pArgs->GetDlgResult();
    // -1 stands for no dialog result and keeps any loop running; every other value, 0 included,
    // can end one.
    if (iDlgResult == -1)
        return;
    // The window's own loop goes first, then that of its direct parent. A button in a modal dialog
    // whose script sets 1 thus ends the dialog's loop with 1; ancestors further up are not asked.
    if (IsModal())
        EndModal(iDlgResult);
    else if (eCGuiWindow2 * pParent = GetParent(); pParent && pParent->IsModal())
        pParent->EndModal(iDlgResult);
}

eCScriptEventArgs * eCGuiWindow2::GenerateEventArgs()
{
    return eCScriptEventArgs::Spawn(this, nullptr);
}

// --- cloning -------------------------------------------------------------------------------------

eCGuiWindow2 * eCGuiWindow2::Clone(eCGuiWindow2 * a_pParent)
{
    // A class the registry cannot make gives no copy.
    bCPropertyObjectTypeBase const * pType = GetObjectType();
    if (!pType || !pType->GetFactory())
        return nullptr;
    bCObjectBase * pObject = bCPropertyObjectTypeBase::QueryNewObject(GetClassName().GetText());
    if (!pObject)
        return nullptr;
    // Checked before the static_cast below, which would not notice an object of an unrelated
    // class.
    if (!pObject->IsKindOf(&eCGuiWindow2::GetThisType()))
    {
        pObject->ReleaseReference();
        return nullptr;
    }
    eCGuiWindow2 * pCopy = static_cast<eCGuiWindow2 *>(pObject);
    // The copy needs its window before its children can be cloned, since they are created under
    // its handle. Without a parent it is created with a null one.
    if (!pCopy->Create(bCString(), bCPoint(0, 0), a_pParent ? a_pParent->GetHandle() : nullptr))
    {
        pCopy->ReleaseReference();
        return nullptr;
    }
    if (!GetFileTitleA().IsEmpty())
        pCopy->SetFileTitleA(bCString("Copy of ") + GetFileTitleA());
    pCopy->CopyFrom(*this, TSFalse);
    // The copy made its own parts when it was created.
    for (eCGuiWindow2 * pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        if (eCGuiWindow2 * pChildCopy = pChild->IsDocumentChild() ? pChild->Clone(pCopy) : nullptr)
            // The copy's parent holds it.
            pChildCopy->ReleaseReference();
    // Child copies pass through here too, each going behind those cloned before it: children A, B,
    // C end with B behind A and C behind B.
    if (pCopy->IsWindow())
        pCopy->m_pWnd->SendToBack();
    // The caller receives the copy's reference and has to release it, as the child loop above
    // does.
    return pCopy;
}

eCGuiWindow2 * eCGuiWindow2::Clone()
{
    // Without an engine parent this passes null, and the copy is created without a parent.
    return Clone(GetParent());
}

// --- drag and drop defaults ----------------------------------------------------------------------

TSBool eCGuiWindow2::OnDrop(IRKGuiDataObject2 *, TSU32, tagPOINT, TSU32 *)
{
    return TSFalse;
}

TSBool eCGuiWindow2::OnDragEnter(IRKGuiDataObject2 *, TSU32, tagPOINT, TSU32 *)
{
    // Entering and hovering are accepted by default while OnDrop refuses, so a class that takes
    // drops must override OnDrop. The effect pointer is left untouched in all three.
    return TSTrue;
}

TSBool eCGuiWindow2::OnDragOver(TSU32, tagPOINT, TSU32 *)
{
    return TSTrue;
}

void eCGuiWindow2::OnDragResult(IRKGuiDataObject2 *, TSU32) {}

IRKGuiDataObject2 * eCGuiWindow2::CreateDragData()
{
    return nullptr;
}

TSBool eCGuiWindow2::OnGiveFeedback(eCGuiDropSource2 *, TSU32 a_u32Effect)
{
    // Effect 0 means no drop is possible here and shows the disabled mark; any other effect clears
    // it with an empty name.
    if (eCGuiCursor2 * pCursor = GuiDragCursor())
        pCursor->SetImgOverlay(a_u32Effect == 0 ? bCString("img_ovl_itemdisabled") : bCString());
    return TSTrue;
}

TSBool eCGuiWindow2::OnDragLeave()
{
    // Clears the mark OnGiveFeedback may have set, which would otherwise stay on the cursor after
    // it left this window.
    if (eCGuiCursor2 * pCursor = GuiDragCursor())
        pCursor->SetImgOverlay(bCString());
    return TSTrue;
}

IRKGuiCursor2 * eCGuiWindow2::CreateDragCursor(TSI32 a_iX, TSI32 a_iY)
{
    eCGuiCursor2 * pCursor = new eCGuiCursor2;
    // Writing through an Access method announces nothing by itself, so each such write stands
    // between an Enter and an Exit call with the same property name.
    pCursor->NotifyPropertyValueChangedEnterEx("HotSpot", TSFalse);
    pCursor->AccessHotSpot() = bCPoint(a_iX, a_iY);
    pCursor->NotifyPropertyValueChangedExitEx("HotSpot", TSFalse);
    pCursor->NotifyPropertyValueChangedEnterEx("IconSize", TSFalse);
    pCursor->AccessIconSize() = bCPoint(32, 32);
    pCursor->NotifyPropertyValueChangedExitEx("IconSize", TSFalse);
    bTPropertyContainer<eEGuiCursorSize> enuSize;
    enuSize = eEGuiCursorSize_Independent;
    pCursor->SetCursorSize(enuSize);
    pCursor->SetImgImage(bCString("IC_It_Dummy"));
    // The new cursor is handed over without being released here.
    return static_cast<IRKGuiCursor2 *>(pCursor);
}
