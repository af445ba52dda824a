/*
 * Implements a GUI window as a pair: an engine object that keeps settings and policy, and a
 * framework control object, the host, that runs the real window. A message enters at MsgProcW,
 * passes through the host to CHost::WindowProcW, is offered to OnWndMsg and, if declined, falls to
 * the framework's default handling. CreateWindowExW ties the real window to the engine object
 * through its user data, which FromHandle reads, and through its message procedure. Text,
 * position, style and element properties live in the real window, so their setters do nothing
 * before it exists. Lifetime is by reference count: an engine parent holds one reference, and
 * another is held while a message is routed.
 */
#include "engine/components/gui/resources/window/ts_guiwindow2.h"

#include <string_view>
#include <type_traits>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/audio/objects/ts_audiotypes.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "engine/components/gui/resources/window/ts_guitypeconverters2.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guimodule.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The editor's view of a tooltip text: its words in the current
    // language. Typing words stores them under the text's key when the
    // localisation table has it, else under a new key (the table's own, or
    // one made with the tooltip prefix); words that cannot be stored leave
    // the value as it was. Documents and streams keep the key (the type's
    // converter). One sub-property, "ID", is the key itself.
    TSBool GuiTipTextFromWords(bCString const & a_strWords, eCTipLocString & a_Value)
    {
        return a_Value.InsertText(a_strWords);
    }

    // A member property that differs from its base in the converter it hands out: CTextConverter
    // makes the string form the words, and its one child, CKeyConverter, gives access to the key.
    class CGuiTipTextProperty : public bTPropertyTypeMember<eCGuiWindow2, eCTipLocString>
    {
        typedef bTPropertyTypeMember<eCGuiWindow2, eCTipLocString> bCBase;

    public:
        using bCBase::bCBase;

        // The key as a string sub-property: read from the text each time,
        // written into a copy that is then assigned to the property.
        class CKeyConverter : public bTPropertyConverter<bCString, bTPropertyTypeConverter<bCString>>
        {
        public:
            explicit CKeyConverter(bTPropertyConverterTyped<eCTipLocString> * a_pParent) : m_pParent(a_pParent)
            {
                // The child works through the parent converter for as long as it lives, so it
                // keeps its own reference and gives it back in the destructor. Copying is deleted
                // because a copied pointer would be released twice.
                m_pParent->AddReference();
            }
            ~CKeyConverter() override { m_pParent->ReleaseReference(); }
            CKeyConverter(CKeyConverter const &)             = delete;
            CKeyConverter & operator=(CKeyConverter const &) = delete;

            bCString GetPropertyName() const override { return bCString("ID"); }
            void     GetPropertyCategory(bCString & a_strCategory) const override
            {
                m_pParent->GetPropertyCategory(a_strCategory);
            }
            void                   GetPropertyDescription(bCString & a_strText) const override { a_strText = "ID"; }
            TSBool                 IsReadOnly() const override { return m_pParent->IsReadOnly(); }
            TSBool                 IsPatchable() const override { return TSFalse; }
            TSBool                 IsChild() const override { return TSTrue; }
            bCPropertyConverterPtr GetParent() const override { return bCPropertyConverterPtr(m_pParent); }
            // The returned pointer leads to m_strKey, a buffer refilled on each call and valid
            // only while this converter lives. Writing through it does not change the text; a new
            // key has to go through SetTypedValue. With no value behind the parent the result is
            // null.
            bCString *             AccessTypedValue() override
            {
                eCTipLocString const * pText = m_pParent->AccessTypedValue();
                if (!pText)
                    return nullptr;
                m_strKey = pText->GetID();
                return &m_strKey;
            }
            void SetTypedValue(bCString const & a_strKey) override
            {
                eCTipLocString const * pText = m_pParent->AccessTypedValue();
                if (!pText)
                    return;
                // The key is changed in a copy, and the copy goes through the parent's
                // SetTypedValue, so the edit takes the same path as any other assignment to the
                // property instead of altering the stored text behind its back.
                eCTipLocString Text(*pText);
                Text.SetID(a_strKey);
                m_pParent->SetTypedValue(Text);
            }

        private:
            bTPropertyConverterTyped<eCTipLocString> * m_pParent;
            bCString                                   m_strKey;
        };

        class CTextConverter : public bCBase::bTPropertyConverterPropertyMember
        {
        public:
            using bCBase::bTPropertyConverterPropertyMember::bTPropertyConverterPropertyMember;

            // Turns typed words into a value in two stages: a copy takes the words, and only if
            // that succeeds is it assigned. False therefore means the property was not touched,
            // either because there is no value or because the words could not be stored.
            TSBool SetValueFromString(bCString const & a_strWords) override
            {
                eCTipLocString const * pValue = AccessTypedValue();
                if (!pValue)
                    return TSFalse;
                eCTipLocString Value(*pValue);
                if (!GuiTipTextFromWords(a_strWords, Value))
                    return TSFalse;
                SetTypedValue(Value);
                return TSTrue;
            }
            TSBool GetValueAsString(bCString & a_strWords) const override
            {
                // The cast is needed because AccessTypedValue is not const; the value is only read
                // here. Without a value the output is emptied and false is returned, so old
                // contents of a_strWords never pass for a result.
                eCTipLocString const * pValue = const_cast<CTextConverter *>(this)->AccessTypedValue();
                a_strWords                    = pValue ? bCString(pValue->GetPlainText()) : bCString();
                return pValue ? TSTrue : TSFalse;
            }
            // Has to agree with GetChild: one child, at index 0, while a value is reachable, and
            // none otherwise.
            TSI32                  GetChildCount() override { return AccessTypedValue() ? 1 : 0; }
            bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override
            {
                if (a_iIndex != 0 || !AccessTypedValue())
                    return bCPropertyConverterPtr();
                // The new child takes a reference on this converter, so this one stays alive as
                // long as the child is in use.
                return bCPropertyConverterPtr(new CKeyConverter(this));
            }
        };

        // Makes a new converter bound to the given object on every call, so converters for
        // different windows share no state, not even the key buffer.
        bCPropertyConverterPtr GetConverter(bCObjectBase * a_pObject) const override
        {
            return bCPropertyConverterPtr(new CTextConverter(this, a_pObject));
        }
    };
} // namespace

// Registers the editable properties. Those registered by member are reached directly in the object
// and work without a window; those registered by function go through a getter and setter, many of
// which act on the real window and so take effect only after creation.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiWindow2, eCGuiResource2)
{
    typedef eCGuiWindow2 W;
    TS_PROPERTY_MEMBER(W, m_strName, "Name", "Resource", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributeReadOnly);
    TS_PROPERTY_MEMBER(W, m_strToolTip, "ToolTip", "Appearance", "", bEPropertyType_Default, 0);
    // Built by hand because its converter is the class above. As a function-local static it is
    // constructed once and lives until the program ends.
    static CGuiTipTextProperty s_ToolTipText(&W::m_ToolTipText, bCString("ToolTipText"), bCString("Appearance"),
                                             bCString(""), bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(W, m_bAutoFocus, "AutoFocus", "Appearance", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(W, m_bKeyboardDisabled, "KeyboardDisabled", "Input", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(W, GetBorderExtent, SetBorderExtent, bCPropertyConverterRectIndent, "BorderExtent",
                          "Appearance", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(W, m_enuDock, "Dock", "Layout", "", bEPropertyType_Default, 0)
        .AddEnumValue("eEDock_None", eEDock_None)
        .AddEnumValue("eEDock_Left", eEDock_Left)
        .AddEnumValue("eEDock_Top", eEDock_Top)
        .AddEnumValue("eEDock_Right", eEDock_Right)
        .AddEnumValue("eEDock_Bottom", eEDock_Bottom)
        .AddEnumValue("eEDock_Fill", eEDock_Fill);
    TS_PROPERTY_MEMBER(W, m_bAutoSize, "AutoSize", "Layout", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(W, GetAnchorModeProperty, SetAnchorModeProperty, "AnchorMode", "Layout", "",
                     bEPropertyType_Default, 0)
        .AddEnumValue("eEAnchorMode_Default", eEAnchorMode_Default)
        .AddEnumValue("eEAnchorMode_Relative", eEAnchorMode_Relative);
    TS_PROPERTY_MEMBER(W, m_bAnchorLeft, "AnchorLeft", "Layout", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(W, m_bAnchorRight, "AnchorRight", "Layout", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(W, m_bAnchorTop, "AnchorTop", "Layout", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(W, m_bAnchorBottom, "AnchorBottom", "Layout", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(W, GetDispatchID, SetDispatchID, "DispatchID", "Resource", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(W, GetText, SetText, eCGuiWindowTextConverter, "Text", "Appearance", "",
                          bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(W, GetID, SetID, "ID", "Input", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(W, GetPositionProperty, SetPosition, "Position", "Appearance", "", bEPropertyType_Default, 0);
    // Goes through SetSizeProperty, which limits both values to the 16-bit range, and not through
    // SetSize, which passes them on unchanged.
    TS_PROPERTY_FUNC(W, GetSizeProperty, SetSizeProperty, "Size", "Appearance", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(W, GetBorder, SetBorder, "Border", "Appearance", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(W, GetDisabled, SetDisabled, "Disabled", "Input", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(W, GetVisible, SetVisibleProperty, "Visible", "Appearance", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(W, GetTransparent, SetTransparent, "Transparent", "Input", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(W, GetFontColorNormal, SetFontColorNormal, "FontColorNormal", "Font", "", bEPropertyType_Default,
                     0);
    TS_PROPERTY_FUNC(W, GetFontColorHot, SetFontColorHot, "FontColorHot", "Font", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(W, GetFontColorPushed, SetFontColorPushed, "FontColorPushed", "Font", "", bEPropertyType_Default,
                     0);
    TS_PROPERTY_FUNC(W, GetFontColorDisabled, SetFontColorDisabled, "FontColorDisabled", "Font", "",
                     bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(W, GetFont, SetFontProperty, eCGuiFontTypeConverter, "Font", "Font", "",
                          bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(W, GetCursor, SetCursor, eCGuiCursorTypeConverter, "Cursor", "Cursor", "",
                          bEPropertyType_Default, 0);
}

// The framework wrapper of an engine window: every message goes to the
// engine object first. The wrapper is of the kind's control class, so an
// engine control forwards to its operations.
class eCGuiWindow2::CHostLink
{
public:
    // Set by the host's constructor and cleared by the engine window's destructor. Null sends
    // messages straight to the framework's procedure.
    eCGuiWindow2 * m_pOwner = nullptr;
};

// Joins one framework control class with the link to the engine object. Since the full type
// differs for each control class, eCGuiWindow2 keeps two pointers to the same object: a CFXWnd
// pointer for window calls and a CHostLink pointer for cutting the owner off.
template <class TWrapper> class eCGuiWindow2::CHost : public TWrapper, public eCGuiWindow2::CHostLink
{
    // Whether the wrapper's class keeps the framework base's window
    // procedure and message dispatch (a pointer to a member names the class
    // that declares it): then a message that the base's own entry hands to
    // the default procedure (a move, a change of size, ...) is answered by
    // the base's shortcut, which makes the same calls without the map.
    static constexpr bool s_bKeepsBaseProcedures =
        std::is_same_v<decltype(&TWrapper::WindowProcW), LRESULT (CFXWnd::*)(TSU32, WPARAM, LPARAM)> &&
        std::is_same_v<decltype(&TWrapper::OnWndMsg), bool (CFXWnd::*)(TSU32, WPARAM, LPARAM, LRESULT *)>;

public:
    // Stores the pointer and nothing more. The owner is still under construction when MakeHost
    // runs, so it must not be called from here.
    explicit CHost(eCGuiWindow2 * a_pOwner) { m_pOwner = a_pOwner; }

    LRESULT WindowProcW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override
    {
        // A window with the keyboard switched off swallows key-down and
        // key-up messages before any handler sees them.
        if (m_pOwner && m_pOwner->GetKeyboardDisabled() &&
            (a_u32Message == WM_KEYDOWN || a_u32Message == WM_KEYUP || a_u32Message == WM_SYSKEYDOWN ||
             a_u32Message == WM_SYSKEYUP))
            return 0;
        if (!m_pOwner)
            return TWrapper::WindowProcW(a_u32Message, a_wParam, a_lParam);
        // The window stays whole until its own message is done, even when a
        // handler lets go of the last outside reference.
        // The window's own procedure holds it already while it routes a
        // message; messages that come by the framework alone (those of its
        // creation) are held here.
        eCGuiWindow2 * pOwner = m_pOwner;
        // m_iRouting is above 0 while MsgProcW is on the stack and has taken a reference; 0 means
        // that nobody holds the window for this message yet.
        TSBool const   bHold  = pOwner->m_iRouting == 0;
        if (bHold)
            pOwner->AddReference();
        // Starts at -1, so that is the answer when OnWndMsg returns true without writing a result,
        // as its cursor branch does.
        LRESULT Result = -1;
        LRESULT Answer = 0;
        // Three routes in order: the engine object, the base's shortcut, the wrapper's full
        // procedure. The shortcut needs a class that keeps the base procedures and a set bit for
        // the message. With bits 0x28, index 3 gives 0x28 >> 3 = 5, whose low bit is 1, so the
        // shortcut is taken; index 4 gives 2, low bit 0, so the full procedure runs. Testing iOwn
        // >= 0 first keeps a negative index out of the shift.
        if (pOwner->OnWndMsg(a_u32Message, a_wParam, a_lParam, &Result))
            Answer = Result;
        else if (TSI32 const iOwn = s_bKeepsBaseProcedures ? CFXWnd::OwnDefaultIndex(a_u32Message) : -1;
                 iOwn >= 0 && (OwnDefaultsUnmapped() >> iOwn & 1u))
            Answer = this->AnswerOwnDefault(iOwn);
        else
            Answer = TWrapper::WindowProcW(a_u32Message, a_wParam, a_lParam);
        // This may drop the last reference, and the engine window's destructor deletes this host
        // too. After it no member may be touched, which is why the answer waits in a local
        // variable.
        if (bHold)
            pOwner->ReleaseReference();
        return Answer;
    }

    // The base's shortcut messages that no map of the wrapper's class below
    // the base handles: the maps are the class's, the same for every host
    // of it.
    TSU32 OwnDefaultsUnmapped() const
    {
        // A static in a class template's method exists once per TWrapper, so the bits of
        // CHost<CFXEdit> and CHost<CFXButton> stay apart while all edit hosts share one value,
        // computed at the first call.
        static TSU32 const s_u32Unmapped = CFXWnd::OwnDefaultsUnmapped();
        return s_u32Unmapped;
    }

    // The framework's control classes hand a message on by their message
    // maps alone; the engine object, asked first, answers for its kind.
    bool HearsMessage(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message) override
    {
        // False promises that nobody here needs the message. That can be said only of this host's
        // own window, so any other handle, or none, gets true.
        if (!a_pWnd || a_pWnd != CFXWnd::GetSafeHandle(this))
            return true;
        // One yes is enough: the engine object's kind is asked first, the wrapper's maps after it.
        // In the shortcut bits 1 means "unmapped", so a message counts as heard there when its bit
        // is 0.
        if (m_pOwner && m_pOwner->KindHears(a_u32Message))
            return true;
        // The base's shortcut messages by the class's bits, read once.
        if (TSI32 const iOwn = CFXWnd::OwnDefaultIndex(a_u32Message); iOwn >= 0)
            return (OwnDefaultsUnmapped() >> iOwn & 1u) == 0;
        return TWrapper::MapHandlesMessage(a_u32Message);
    }
};

// Creates the host and returns it in both forms the owner needs: the framework object as the
// result, its link through a_pLink. The caller owns the object and deletes it through the CFXWnd
// pointer. It runs while m_pWnd is being initialised and fills m_pHostLink at that moment, so
// m_pHostLink must not gain an initialiser that runs after m_pWnd's, which would overwrite the
// link.
CFXWnd * eCGuiWindow2::MakeHost(eEGuiWindowHost a_enuHost, eCGuiWindow2 * a_pOwner, CHostLink *& a_pLink)
{
    switch (a_enuHost)
    {
    case eEGuiWindowHost_Button:
    {
        auto * pHost = new CHost<CFXButton>(a_pOwner);
        a_pLink      = pHost;
        return pHost;
    }
    case eEGuiWindowHost_Static:
    {
        auto * pHost = new CHost<CFXStatic>(a_pOwner);
        a_pLink      = pHost;
        return pHost;
    }
    case eEGuiWindowHost_Edit:
    {
        auto * pHost = new CHost<CFXEdit>(a_pOwner);
        a_pLink      = pHost;
        return pHost;
    }
    case eEGuiWindowHost_ProgressBar:
    {
        auto * pHost = new CHost<CFXProgressBar>(a_pOwner);
        a_pLink      = pHost;
        return pHost;
    }
    case eEGuiWindowHost_TrackBar:
    {
        auto * pHost = new CHost<CFXSliderCtrl>(a_pOwner);
        a_pLink      = pHost;
        return pHost;
    }
    case eEGuiWindowHost_ScrollBar:
    {
        auto * pHost = new CHost<CFXScrollBar>(a_pOwner);
        a_pLink      = pHost;
        return pHost;
    }
    case eEGuiWindowHost_ToolTip:
    {
        auto * pHost = new CHost<CFXToolTipCtrl>(a_pOwner);
        a_pLink      = pHost;
        return pHost;
    }
    // The default kind, the list control and any unlisted value share the list control host below
    // the switch, so a caller gets a usable host for every input.
    case eEGuiWindowHost_Default:
    case eEGuiWindowHost_ListCtrl:
    default:
        break;
    }
    auto * pHost = new CHost<CFXListCtrl>(a_pOwner);
    // The conversion to the link base may yield another address than the CFXWnd pointer. Both name
    // one object, so the link must never be deleted on its own.
    a_pLink      = pHost;
    return pHost;
}

namespace
{
    IRKGuiElement2 * WindowElement(IRKGuiWnd2 * a_pWnd, TSI32 a_iElement)
    {
        // Negative indices have to be turned away before the cast to unsigned, where -1 would
        // become a huge index. With a count of 9, indices 0 to 8 pass.
        if (!a_pWnd || a_iElement < 0 || a_iElement >= a_pWnd->GetElementCount())
            return nullptr;
        return a_pWnd->GetElement(static_cast<TSU32>(a_iElement));
    }

    // Window coordinates travel in 16-bit message words: a document's
    // positions, sizes and metrics are kept within them.
    TSI32 WindowCoordinate(TSI32 a_iValue, TSI32 a_iLowest)
    {
        // Clamps to a_iLowest at the bottom and 32767 at the top. With a lowest value of 0, as for
        // sizes, -5 becomes 0 and 40000 becomes 32767; with -32768, as for positions and metrics,
        // -5 stays as it is.
        return a_iValue < a_iLowest ? a_iLowest : (a_iValue > 32767 ? 32767 : a_iValue);
    }

    bCPoint WindowPoint(bCPoint const & a_Point, TSI32 a_iLowest)
    {
        return bCPoint(WindowCoordinate(a_Point.GetX(), a_iLowest), WindowCoordinate(a_Point.GetY(), a_iLowest));
    }

    // What GetImageStyle reports when there is no such element or no window.
    constexpr TSU32 s_u32WindowImageStyleNone = 27;
    // The text format bit for single-line text. It lies outside the low four bits that
    // GetTextStyle and SetTextStyle use, so the two settings share one word without disturbing
    // each other.
    constexpr TSU32 s_u32WindowSingleLine     = 0x20;
    // No size, no move, no z-order change, frame changed, no changing
    // notification.
    constexpr TSU32 s_u32WindowFrameChanged = 0x427;
} // namespace

eCGuiWindow2::eCGuiWindow2() : eCGuiWindow2(eEGuiWindowHost_Default) {}

// Creates the host at once but no real window; IsWindow stays false until one of the Create
// methods succeeds.
eCGuiWindow2::eCGuiWindow2(eEGuiWindowHost a_enuHost) : m_pWnd(MakeHost(a_enuHost, this, m_pHostLink))
{
    m_enuDock       = eEDock_None;
    m_enuAnchorMode = eEAnchorMode_Default;
}

eCGuiWindow2::eCGuiWindow2(eCGuiWindow2 const & a_Source) : eCGuiWindow2(a_Source, eEGuiWindowHost_Default) {}

// The copy gets a host of its own, of the kind the caller names, and no window. The one-argument
// form above therefore makes a default host whatever kind the source has. Text, position and
// colours that live in the source's real window are not carried over.
eCGuiWindow2::eCGuiWindow2(eCGuiWindow2 const & a_Source, eEGuiWindowHost a_enuHost)
    : eCGuiResource2(a_Source), m_pWnd(MakeHost(a_enuHost, this, m_pHostLink))
{
    m_enuDock       = eEDock_None;
    m_enuAnchorMode = eEAnchorMode_Default;
    operator=(a_Source);
}

// Copies settings only. The host, the real window and the parent's reference belong to each object
// and stay as they are, and so does the routing count.
eCGuiWindow2 & eCGuiWindow2::operator=(eCGuiWindow2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiResource2::operator=(a_Source);
    m_strName           = a_Source.m_strName;
    m_strToolTip        = a_Source.m_strToolTip;
    m_ToolTipText       = a_Source.m_ToolTipText;
    m_bAutoFocus        = a_Source.m_bAutoFocus;
    m_bKeyboardDisabled = a_Source.m_bKeyboardDisabled;
    m_enuDock           = a_Source.m_enuDock;
    m_bAutoSize         = a_Source.m_bAutoSize;
    m_bAnchorLeft       = a_Source.m_bAnchorLeft;
    m_bAnchorRight      = a_Source.m_bAnchorRight;
    m_bAnchorTop        = a_Source.m_bAnchorTop;
    m_bAnchorBottom     = a_Source.m_bAnchorBottom;
    m_enuAnchorMode     = a_Source.m_enuAnchorMode;
    m_fAnchorLeft       = a_Source.m_fAnchorLeft;
    m_fAnchorRight      = a_Source.m_fAnchorRight;
    m_fAnchorTop        = a_Source.m_fAnchorTop;
    m_fAnchorBottom     = a_Source.m_fAnchorBottom;
    m_FontHolder        = a_Source.m_FontHolder;
    m_CursorHolder      = a_Source.m_CursorHolder;
    m_strCursor         = a_Source.m_strCursor;
    // The layout state describes work in progress in one window, so it starts again at idle
    // instead of being copied.
    m_enuLayoutState    = eELayoutState_Idle;
    // Dock and anchors may have changed above, so the layout is told once, after all of them are
    // in place.
    NoteLayoutChange();
    return *this;
}

// Puts the layout defaults in place before the base class runs its own step: undocked, default
// anchor mode, held at the left and top edges only.
bEResult eCGuiWindow2::PostInitializeProperties()
{
    m_bKeyboardDisabled = TSFalse;
    SetDispatchID(0);
    m_enuDock       = eEDock_None;
    m_enuAnchorMode = eEAnchorMode_Default;
    m_bAnchorLeft   = TSTrue;
    m_bAnchorTop    = TSTrue;
    m_bAnchorRight  = TSFalse;
    m_bAnchorBottom = TSFalse;
    NoteLayoutChange();
    return eCGuiResource2::PostInitializeProperties();
}

eCGuiWindow2::~eCGuiWindow2()
{
    // No message reaches this object any more; the children it holds go
    // with its window.
    SetDispatchID(0);
    ForgetDragLinks();
    // From here CHost::WindowProcW takes its path without an owner. Messages sent while the window
    // is torn down below would otherwise call OnWndMsg on an object in destruction and take and
    // drop references on it.
    m_pHostLink->m_pOwner = nullptr;
    // The framework's own procedure takes the window's last messages: this
    // object is going.
    if (IRKGuiWnd2 * pHandle = GetHandle(); pHandle && pHandle->GetMsgProc() == static_cast<IRKGuiMsgProc2 *>(this))
        pHandle->SetMsgProc(m_pWnd);
    // Must come before the host is deleted: finding the children and destroying the window both go
    // through m_pWnd.
    DeleteWindow();
    delete m_pWnd;
    // No game message walk may keep this window in its list.
    RKWnd_NoteTreeChange();
}

bCString eCGuiWindow2::GetClassRawExt()
{
    return eCGuiResource2::GetClassRawExt();
}

bCString eCGuiWindow2::GetClassRawPath()
{
    // No separator is added in front, so the base path has to end with one: "x/" becomes
    // "x/windows/".
    return eCGuiResource2::GetClassRawPath() + "windows/";
}

bCString eCGuiWindow2::GetRawExt() const
{
    return GetClassRawExt();
}

bCString eCGuiWindow2::GetRawPath() const
{
    // The call is bound to this class at compile time. A kind with a directory of its own needs
    // its own version of this method as well as of GetClassRawPath.
    return GetClassRawPath();
}

// Builds the real window and links it to this object. PreCreateWindowW works on a copy, so the
// caller's record stays unchanged. If it refuses, an existing window is left alone; a failure
// after that point leaves this object without a window, since the old one has been deleted by
// then.
TSBool eCGuiWindow2::CreateWindowExW(tagUI_CREATESTRUCTW const & a_Record)
{
    tagUI_CREATESTRUCTW Copy = a_Record;
    if (!PreCreateWindowW(Copy))
        return TSFalse;
    DeleteWindow();
    CFXGui * pGui = CFXGui::GetInstance();
    if (!pGui || !*pGui)
        return TSFalse;
    eCGuiWindow2 * pParent = FromHandle(Copy.hwndParent);
    // The control identifier is the caller's, whatever the kind made of the
    // copy.
    TSI32 const iID = static_cast<TSI32>(reinterpret_cast<std::uintptr_t>(a_Record.hMenu));
    // Messages sent during this call reach the engine object through the host alone, because
    // neither the user data nor the message procedure is set yet; CHost::WindowProcW holds the
    // reference for them. FromHandle cannot find this window until the call has returned.
    if (!m_pWnd->CreateWindowExW(Copy.dwExStyle, Copy.lpszClass, Copy.lpszName, Copy.style, Copy.x, Copy.y, Copy.cx,
                                 Copy.cy, CFXWnd::FromHandle(Copy.hwndParent), iID, nullptr, 0))
        return TSFalse;
    // The module window's user data names the engine window that wraps it;
    // windows of others have none.
    GetHandle()->SetUserData(reinterpret_cast<std::uintptr_t>(this));
    // From now on every message passes through this window first.
    GetHandle()->SetMsgProc(static_cast<IRKGuiMsgProc2 *>(this));
    // An engine parent holds its own reference on the child until it lets
    // its children go.
    if (pParent && pParent != this)
    {
        // The flag records that this reference exists. ReleaseChildren and DeleteWindow both clear
        // it before releasing, so the reference is given back once. Under a parent that is not an
        // engine window no reference is taken, and the creator has to keep the object alive.
        AddReference();
        m_bParentHeld = TSTrue;
    }
    // Has to wait until the window exists, since fonts and colours are sent to it.
    InitElements();
    return TSTrue;
}

// Hook for a kind to change the creation record or to stop the creation by returning false. Any
// change to the control identifier is ignored.
TSBool eCGuiWindow2::PreCreateWindowW(tagUI_CREATESTRUCTW &)
{
    return TSTrue;
}

TSBool eCGuiWindow2::Create(IRKGuiWnd2 * a_pParent, bCPoint const & a_Position, bCString const & a_strName)
{
    // This form refuses to replace a live window, whereas CreateWindowExW called directly deletes
    // the old one first.
    if (IsWindow())
        return TSFalse;
    // Record.lpszName points into this string, so it has to stay in scope until CreateWindowExW
    // has returned.
    bCUnicodeString const strName(a_strName);
    TSU32                 u32Style = GetCreationStyle() | WS_VISIBLE;
    if (a_pParent)
        u32Style |= WS_CHILD;
    // Zeroed first, so what is not filled in below stays 0: width, height, extended style and
    // control identifier. A kind can supply its own values in PreCreateWindowW.
    tagUI_CREATESTRUCTW Record{};
    Record.lpszClass  = GetWndClassName();
    Record.lpszName   = strName.GetText();
    Record.style      = u32Style;
    Record.x          = a_Position.GetX();
    Record.y          = a_Position.GetY();
    Record.hwndParent = a_pParent;
    return CreateWindowExW(Record);
}

// A null parent is allowed and gives a window without WS_CHILD.
TSBool eCGuiWindow2::Create(eCGuiWindow2 * a_pParent, bCPoint const & a_Position, bCString const & a_strName)
{
    return Create(a_pParent ? a_pParent->GetHandle() : nullptr, a_Position, a_strName);
}

TSBool eCGuiWindow2::Create(bCString const &, bCPoint const &, IRKGuiWnd2 *)
{
    return TSFalse;
}

// Not the class name used for creation: that one comes from GetWndClassName and goes into the
// creation record.
bCUnicodeString eCGuiWindow2::GetWindowClass() const
{
    return bCUnicodeString(u"Generic");
}

TSBool eCGuiWindow2::IsChildInsertAllowed() const
{
    return TSFalse;
}

void eCGuiWindow2::InitElements()
{
    // Runs at each creation and replaces the name in m_FontHolder. A font set earlier, or copied
    // from another window, does not survive it and has to be set again after creation.
    SetFont(bCString("fnt_small"));
    SetFontColorNormal(bCByteAlphaColor(227, 170, 0, 255));
    SetFontColorHot(bCByteAlphaColor(255, 255, 255, 255));
    SetFontColorPushed(bCByteAlphaColor(255, 255, 255, 255));
    SetFontColorDisabled(bCByteAlphaColor(127, 127, 127, 255));
}

void eCGuiWindow2::Destroy()
{
    DeleteWindow();
}

// Gives back the references this window holds on its engine children, depth first. For a child A
// with its own child B, B is released before A. Children without the parent flag are passed over,
// and their own children are not visited.
void eCGuiWindow2::ReleaseChildren()
{
    if (!IsWindow())
        return;
    // The children are collected first because releasing one can destroy its window and unlink it
    // from the sibling chain being walked. The collected pointers stay valid, as each still stands
    // for an unreleased reference.
    std::vector<eCGuiWindow2 *> arrHeld;
    for (IRKGuiWnd2 * pChild = GetHandle()->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        eCGuiWindow2 * pWindow = FromHandle(pChild);
        if (pWindow && pWindow->m_bParentHeld)
        {
            // Cleared before the release, so that the child's own DeleteWindow finds no parent
            // reference to give back a second time.
            pWindow->m_bParentHeld = TSFalse;
            arrHeld.push_back(pWindow);
        }
    }
    for (eCGuiWindow2 * pWindow : arrHeld)
    {
        // The grandchildren go with the child's window, so their references
        // go first.
        pWindow->ReleaseChildren();
        pWindow->ReleaseReference();
    }
}

// Takes the window down in a fixed order: children's references, the real window, then the
// parent's reference. This object may be gone on return, so a caller that goes on using it needs a
// reference of its own.
void eCGuiWindow2::DeleteWindow()
{
    ReleaseChildren();
    // Remembered in a local and cleared at once: if a handler calls DeleteWindow again during the
    // destruction, the inner call sees false and does not release the same reference.
    TSBool const bParentHeld = m_bParentHeld;
    m_bParentHeld            = TSFalse;
    if (IsWindow())
    {
        // Needs the handle, so it comes before DestroyWindow. It also stops a parent from routing
        // notifications to this object while the window is going.
        GetHandle()->SetUserData(0);
        m_pWnd->DestroyWindow();
    }
    // The parent's reference goes last: it may be the last one.
    if (bParentHeld)
        ReleaseReference();
}

// Entry point for messages of the real window once CreateWindowExW has installed it. It passes
// them to the host, whose procedure comes back to OnWndMsg. A call for some other window, or with
// none existing, is answered with -1.
LRESULT eCGuiWindow2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    IRKGuiWnd2 * pHandle = GetHandle();
    if (!pHandle || a_pWnd != pHandle)
        return -1;
    // CHost::WindowProcW makes the same test for messages that reach the host by another way; here
    // the key is stopped before any framework code runs.
    if (m_bKeyboardDisabled && (a_u32Message == WM_KEYDOWN || a_u32Message == WM_KEYUP ||
                                a_u32Message == WM_SYSKEYDOWN || a_u32Message == WM_SYSKEYUP))
        return 0;
    // The window's last message: the framework's procedure lets go of the
    // module window as it does for windows of its own.
    if (a_u32Message == WM_NCDESTROY && pHandle->GetMsgProc() == static_cast<IRKGuiMsgProc2 *>(this))
        pHandle->SetMsgProc(m_pWnd);
    // The window stays whole until its own message is done, even when a
    // handler lets go of the last outside reference.
    AddReference();
    // A count and not a flag, because a handler may send its own window another message: 1 goes to
    // 2 and back to 1, and the outer message is still marked as held.
    ++m_iRouting;
    LRESULT const lResult = m_pWnd->MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    --m_iRouting;
    // Comes after the decrement and after the result is saved, because the object may be deleted
    // here.
    ReleaseReference();
    return lResult;
}

bool eCGuiWindow2::HearsMessage(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message)
{
    IRKGuiWnd2 * pHandle = GetHandle();
    // For a handle that is not this window's the answer is a cautious true.
    if (!pHandle || a_pWnd != pHandle)
        return true;
    // A layout's move answers for them (its kind and wrapper hear neither).
    if (m_bMoveSizeQuiet && (a_u32Message == WM_MOVE || a_u32Message == WM_SIZE))
        return false;
    return m_pWnd->HearsMessage(a_pWnd, a_u32Message);
}

// Answers for the engine side whether a message is worth sending. A kind that begins to handle one
// of the messages tested here must make the matching Handles method return true, or the message
// may never reach it. Messages not listed count as heard.
TSBool eCGuiWindow2::KindHears(TSU32 a_u32Message) const
{
    if (a_u32Message == WM_WINDOWPOSCHANGING || a_u32Message == WM_GETMINMAXINFO)
        return HandlesPositionChanging();
    if (a_u32Message == WM_WINDOWPOSCHANGED)
        return HandlesPositionChanged();
    // The quiet flag silences both together; OnWndMsg clears it as soon as one of them does
    // arrive.
    if (a_u32Message == WM_MOVE || a_u32Message == WM_SIZE)
        return !m_bMoveSizeQuiet;
    if (a_u32Message == WM_PAINT || a_u32Message == WM_ERASEBKGND || a_u32Message == WM_NCPAINT)
        return HandlesPaint();
    if (a_u32Message == WM_NCCALCSIZE)
        return HandlesClientArea();
    if (a_u32Message == WM_CANCELMODE)
        return HandlesCancelMode();
    if (a_u32Message == WM_SHOWWINDOW)
        return HandlesShowNotice();
    return TSTrue;
}

TSBool eCGuiWindow2::HandlesShowNotice() const
{
    return TSTrue;
}

TSBool eCGuiWindow2::HandlesCancelMode() const
{
    return TSTrue;
}

TSBool eCGuiWindow2::HandlesPaint() const
{
    return TSTrue;
}

TSBool eCGuiWindow2::HandlesClientArea() const
{
    return TSTrue;
}

// False here, unlike the neighbouring answers: a kind that works on WM_WINDOWPOSCHANGED has to say
// so by overriding this.
TSBool eCGuiWindow2::HandlesPositionChanged() const
{
    return TSFalse;
}

// KindHears goes by m_bMoveSizeQuiet for these two messages and does not ask this method. True
// fits OnWndMsg, which updates the anchors on both.
TSBool eCGuiWindow2::HandlesMoveSize() const
{
    return TSTrue;
}

eCGuiWindow2 * eCGuiWindow2::FromHandle(IRKGuiWnd2 * a_pWnd)
{
    // Set by CreateWindowExW and cleared before the window goes, so it
    // never names a window that is gone.
    return a_pWnd ? reinterpret_cast<eCGuiWindow2 *>(a_pWnd->GetUserData()) : nullptr;
}

// Asked of the host each time and not stored, so it follows the real window through creation and
// destruction.
IRKGuiWnd2 * eCGuiWindow2::GetHandle() const
{
    return m_pWnd->GetSafeHandle();
}

// Measures the whole window including its frame; GetClientRect gives the inner area. Without a
// window the result is (0, 0), which a real window of no size also gives.
bCPoint eCGuiWindow2::GetSize() const
{
    if (!IsWindow())
        return bCPoint(0, 0);
    bCRect Rect;
    m_pWnd->GetWindowRect(Rect);
    return Rect.GetMagnitude();
}

bCPoint eCGuiWindow2::GetPosition() const
{
    if (!IsWindow())
        return bCPoint(0, 0);
    bCRect Rect;
    m_pWnd->GetWindowRect(Rect);
    bCPoint Position = Rect.GetTopLeft();
    // The window rectangle is in screen coordinates. With a parent whose client area starts at
    // (100, 50), a window at screen (110, 70) is at (10, 20). Without a parent the screen position
    // is returned as it is.
    if (CFXWnd * pParent = m_pWnd->GetParent())
        pParent->ScreenToClient(Position);
    return Position;
}

void eCGuiWindow2::SetPosition(bCPoint const & a_Position)
{
    // The lowest value is -32768 because a window may lie partly to the left of or above its
    // parent's origin.
    if (IsWindow())
        m_pWnd->SetPosition(WindowPoint(a_Position, -32768));
}

void eCGuiWindow2::SetSizeProperty(bCPoint const & a_Size)
{
    // A size cannot be negative, so the lower limit is 0: (-20, 40000) is set as (0, 32767).
    SetSize(WindowPoint(a_Size, 0));
}

void eCGuiWindow2::SetSize(bCPoint const & a_Size)
{
    if (!IsWindow())
        return;
    // MoveWindow sets position and size together, so the current position is read back in the
    // parent's coordinates and passed in again; otherwise a change of size would also move the
    // window.
    bCPoint const Position = GetPosition();
    m_pWnd->MoveWindow(Position.GetX(), Position.GetY(), a_Size.GetX(), a_Size.GetY());
}

void eCGuiWindow2::SetVisible(TSBool a_bVisible)
{
    if (IsWindow())
        m_pWnd->ShowWindow(a_bVisible);
}

TSBool eCGuiWindow2::IsVisible() const
{
    return IsWindow() && m_pWnd->IsWindowVisible();
}

bCRect eCGuiWindow2::GetClientRect() const
{
    bCRect Rect(0, 0, 0, 0);
    if (IsWindow())
        m_pWnd->GetClientRect(Rect);
    return Rect;
}

bCUnicodeString eCGuiWindow2::GetText() const
{
    // The text is held by the real window alone: without one this is empty, and SetText has
    // nowhere to store its argument.
    return IsWindow() ? m_pWnd->GetWindowTextW() : bCUnicodeString();
}

void eCGuiWindow2::SetText(bCUnicodeString const & a_strText)
{
    if (IsWindow())
        m_pWnd->SetWindowTextW(a_strText);
}

TSU16 eCGuiWindow2::GetID() const
{
    // Keeps the low 16 bits, so 0x12345 is reported as 0x2345. 0xFFFF stands for "no window", and
    // a window with that identifier cannot be told apart from it.
    return IsWindow() ? static_cast<TSU16>(m_pWnd->GetDlgCtrlID()) : static_cast<TSU16>(0xFFFF);
}

void eCGuiWindow2::SetID(TSU16 const & a_u16ID)
{
    if (IsWindow())
        m_pWnd->SetDlgCtrlID(a_u16ID);
}

TSBool eCGuiWindow2::GetStyleFlag(TSU32 a_u32Bit) const
{
    return IsWindow() && (m_pWnd->GetStyle() & a_u32Bit) != 0;
}

void eCGuiWindow2::SetStyleFlag(TSU32 a_u32Bit, TSBool a_bOn)
{
    // The first argument holds the bits to remove, the second the bits to add. Switching the
    // border on gives (0, WS_BORDER), switching it off (WS_BORDER, 0); other style bits keep their
    // values.
    if (IsWindow())
        m_pWnd->ModifyStyle(a_bOn ? 0 : a_u32Bit, a_bOn ? a_u32Bit : 0, 0);
}

TSBool eCGuiWindow2::GetBorder() const
{
    return GetStyleFlag(WS_BORDER);
}

void eCGuiWindow2::SetBorder(TSBool const & a_bOn)
{
    SetStyleFlag(WS_BORDER, a_bOn);
}

TSBool eCGuiWindow2::GetDisabled() const
{
    return GetStyleFlag(WS_DISABLED);
}

void eCGuiWindow2::SetDisabled(TSBool const & a_bOn)
{
    SetStyleFlag(WS_DISABLED, a_bOn);
}

TSBool eCGuiWindow2::GetTransparent() const
{
    return IsWindow() && (m_pWnd->GetExStyle() & WS_EX_TRANSPARENT) != 0;
}

void eCGuiWindow2::SetTransparent(TSBool const & a_bOn)
{
    if (!IsWindow())
        return;
    // Read first and written back with one bit changed, because SetExStyle replaces the whole
    // word.
    TSU32 const u32Ex = GetHandle()->GetExStyle();
    GetHandle()->SetExStyle(a_bOn ? (u32Ex | WS_EX_TRANSPARENT) : (u32Ex & ~WS_EX_TRANSPARENT));
}

void eCGuiWindow2::SetToolTipText(eCTipLocString const & a_Text)
{
    // The change is enclosed by an enter and an exit notice, and both must carry the name the
    // property was registered under. Only the key is taken from a_Text.
    NotifyPropertyValueChangedEnterEx("ToolTipText", TSFalse);
    m_ToolTipText.SetID(a_Text.GetID());
    NotifyPropertyValueChangedExitEx("ToolTipText", TSFalse);
}

// --- drawing elements --------------------------------------------------------------------------

bCString eCGuiWindow2::GetImage(TSI32 a_iElement, TSI32 a_iState) const
{
    IRKGuiElement2 *   pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr;
    SRKGuiElementState State{};
    // The tests run from left to right and each relies on those before it: element, then state,
    // then image. Any gap gives an empty name.
    if (!pElement || a_iState < 0 || !pElement->GetState(static_cast<TSU32>(a_iState), &State) || !State.m_pImage)
        return bCString();
    return State.m_pImage->GetBitmapNameA();
}

void eCGuiWindow2::SetImage(TSI32 a_iElement, TSI32 a_iState, IRKGuiBitmap2 * a_pBitmap)
{
    IRKGuiElement2 *   pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr;
    SRKGuiElementState State{};
    // Reads the complete state first, because SetState below writes all of it back; filling in the
    // image alone would reset the state's other fields.
    if (!pElement || a_iState < 0 || !pElement->GetState(static_cast<TSU32>(a_iState), &State))
        return;
    State.m_pImage = a_pBitmap;
    pElement->SetState(static_cast<TSU32>(a_iState), &State);
}

bCString eCGuiWindow2::GetOverlay(TSI32 a_iElement, TSI32 a_iIndex) const
{
    IRKGuiElement2 * pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr;
    IRKGuiBitmap2 *  pBitmap  = nullptr;
    // An index past the end is left to GetImage, whose false return gives an empty name;
    // SetOverlay checks the count itself before writing.
    if (!pElement || a_iIndex < 0 || !pElement->GetImage(static_cast<TSU32>(a_iIndex), pBitmap) || !pBitmap)
        return bCString();
    return pBitmap->GetBitmapNameA();
}

void eCGuiWindow2::SetOverlay(TSI32 a_iElement, TSI32 a_iIndex, IRKGuiBitmap2 * a_pBitmap)
{
    IRKGuiElement2 * pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr;
    if (pElement && a_iIndex >= 0 && a_iIndex < pElement->GetImageCount())
        pElement->SetImage(static_cast<TSU32>(a_iIndex), a_pBitmap);
}

TSU32 eCGuiWindow2::GetImageStyle(TSI32 a_iElement) const
{
    IRKGuiElement2 * pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr;
    return pElement ? pElement->GetDrawFlags() : s_u32WindowImageStyleNone;
}

void eCGuiWindow2::SetImageStyle(TSI32 a_iElement, TSU32 a_u32Style)
{
    if (IRKGuiElement2 * pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr)
        pElement->SetDrawFlags(a_u32Style);
}

bCString eCGuiWindow2::GetElementFont(TSI32 a_iElement) const
{
    IRKGuiElement2 * pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr;
    IRKGuiFont2 *    pFont    = pElement ? pElement->GetFont() : nullptr;
    return pFont ? pFont->GetFontNameA() : bCString();
}

void eCGuiWindow2::SetElementFont(TSI32 a_iElement, IRKGuiFont2 * a_pFont)
{
    if (IRKGuiElement2 * pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr)
        pElement->SetFont(a_pFont);
}

TSI32 eCGuiWindow2::GetTextStyle(TSI32 a_iElement) const
{
    IRKGuiElement2 * pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr;
    // The low four bits are the text style; other format bits, such as the single-line one, are
    // masked out.
    return pElement ? static_cast<TSI32>(pElement->GetTextFormat() & 0xF) : 0;
}

void eCGuiWindow2::SetTextStyle(TSI32 a_iElement, TSI32 a_iAlign)
{
    // Replaces the low four bits and keeps the rest: format 0x21 with style 2 becomes 0x20 | 2 =
    // 0x22, so single-line text stays on. The style is or-ed in as given and has to lie between 0
    // and 15.
    if (IRKGuiElement2 * pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr)
        pElement->SetTextFormat(static_cast<TSU32>(a_iAlign) | (pElement->GetTextFormat() & ~0xFu));
}

TSBool eCGuiWindow2::GetElementSingleline(TSI32 a_iElement) const
{
    IRKGuiElement2 * pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr;
    return pElement && (pElement->GetTextFormat() & s_u32WindowSingleLine) != 0;
}

void eCGuiWindow2::SetElementSingleline(TSI32 a_iElement, TSBool a_bOn)
{
    if (IRKGuiElement2 * pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr)
    {
        // Only the one bit changes, so the text style survives: 0x22 switched off becomes 0x02.
        TSU32 const u32Format = pElement->GetTextFormat();
        pElement->SetTextFormat(a_bOn ? (u32Format | s_u32WindowSingleLine) : (u32Format & ~s_u32WindowSingleLine));
    }
}

bCPoint eCGuiWindow2::GetMetric(TSI32 a_iElement) const
{
    IRKGuiElement2 * pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr;
    return pElement ? pElement->GetSize() : bCPoint(0, 0);
}

void eCGuiWindow2::SetMetric(TSI32 a_iElement, bCPoint const & a_Size)
{
    // Unlike a window size, a metric may be negative, hence the lower limit of -32768.
    bCPoint const Size = WindowPoint(a_Size, -32768);
    if (IRKGuiElement2 * pElement = IsWindow() ? WindowElement(GetHandle(), a_iElement) : nullptr)
        pElement->SetSize(Size.GetX(), Size.GetY());
}

bCByteAlphaColor eCGuiWindow2::GetFontColor(TSI32 a_iState) const
{
    // The first element's colour in the state, as the module keeps it (its
    // bytes come back unchanged through the floats of the element's state).
    TSU8 au8Colour[4] = {0, 0, 0, 0};
    // A negative state, a missing window or a state the module cannot supply gives four zero
    // bytes, the same as a fully transparent black.
    if (a_iState < 0 || !IsWindow() ||
        !RKPanelkit_GetStateTint(GetHandle(), 0, static_cast<TSU32>(a_iState), au8Colour))
        return bCByteAlphaColor(0, 0, 0, 0);
    return bCByteAlphaColor(au8Colour[0], au8Colour[1], au8Colour[2], au8Colour[3]);
}

void eCGuiWindow2::SetFontColor(TSI32 a_iState, bCByteAlphaColor const & a_Color)
{
    if (!IsWindow() || a_iState < 0)
        return;
    // Every element that has the state gets the colour; one that has it
    // already is left alone (a document sets the colours the new window was
    // given: most elements are skipped). The module does it in one call.
    RKPanelkit_SetStateTint(GetHandle(), static_cast<TSU32>(a_iState), a_Color.GetRed(), a_Color.GetGreen(),
                            a_Color.GetBlue(), a_Color.GetAlpha());
}

bCRect eCGuiWindow2::GetBorderExtent() const
{
    // The rectangle carries four thicknesses, not corners: the widths of elements 0 and 4 are left
    // and right, the heights of 2 and 6 are top and bottom. Sizes (4, 9), (7, 3), (5, 9) and (7,
    // 6) give (4, 3, 5, 6).
    return bCRect(GetMetric(0).GetX(), GetMetric(2).GetY(), GetMetric(4).GetX(), GetMetric(6).GetY());
}

void eCGuiWindow2::SetBorderExtent(bCRect const & a_Extent)
{
    if (!IsWindow())
        return;
    // Each of the four elements has only the axis that forms the border changed; the other axis is
    // read back and kept, so the setter mirrors GetBorderExtent without disturbing the rest.
    SetMetric(0, bCPoint(a_Extent.GetLeft(), GetMetric(0).GetY()));
    SetMetric(2, bCPoint(GetMetric(2).GetX(), a_Extent.GetTop()));
    SetMetric(4, bCPoint(a_Extent.GetRight(), GetMetric(4).GetY()));
    SetMetric(6, bCPoint(GetMetric(6).GetX(), a_Extent.GetBottom()));
    // Comes after all four metrics, so that the frame is worked out once, with the final values.
    GetHandle()->SetWindowPos(nullptr, 0, 0, 0, 0, s_u32WindowFrameChanged);
}

// --- fonts, cursors, sounds ----------------------------------------------------------------------

void eCGuiWindow2::SetFont(bCString const & a_strFont)
{
    // The name goes into the holder even when there is no window; the resolved font is then passed
    // to the window if there is one.
    m_FontHolder.SetName(a_strFont);
    SetFont(GetResolvedFont());
}

IRKGuiFont2 * eCGuiWindow2::GetResolvedFont() const
{
    eCDeferredGuiFont2 * pFont = m_FontHolder.GetFont();
    return pFont ? static_cast<IRKGuiFont2 *>(pFont) : nullptr;
}

// Changes the font of the real window only. The name in m_FontHolder stays, so it can differ from
// the font in use after a direct call. The last argument of 0 asks for no immediate redraw.
void eCGuiWindow2::SetFont(IRKGuiFont2 * a_pFont)
{
    if (IsWindow())
        m_pWnd->SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(a_pFont), 0);
}

void eCGuiWindow2::SetCursor(bCString const & a_strCursor)
{
    // Kept beside the holder so that GetCursor can still return the assigned name when the holder
    // has no cursor for it.
    m_strCursor = a_strCursor;
    m_CursorHolder.SetName(a_strCursor);
}

bCString eCGuiWindow2::GetCursor() const
{
    return m_CursorHolder.GetCursor() ? m_CursorHolder.GetName() : m_strCursor;
}

TSBool eCGuiWindow2::PlaySoundA(bCString const & a_strName)
{
    // An empty name means "no sound" and counts as success, so callers need not treat it
    // separately.
    if (a_strName.IsEmpty())
        return TSTrue;
    return eCSoundResource2::Play2D(a_strName, eEAudioChannelGroup_GUI, 1.0f, nullptr);
}

TSU32 eCGuiWindow2::OnQueryContinueDrag(TSBool a_bEscape, TSU32 a_u32KeyState)
{
    // Bits 0 and 1 of the key state are tested before Escape and win over it: Escape with bit 0
    // set gives 0x00040100, Escape with neither bit gives 0x00040101, and no Escape with neither
    // bit gives 0.
    if (a_u32KeyState & 0x3)
        return 0x00040100;
    return a_bEscape ? 0x00040101 : 0;
}

LRESULT eCGuiWindow2::SendMessageW(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) const
{
    return m_pWnd->SendMessageW(a_u32Message, a_wParam, a_lParam);
}

// The engine's first look at a message. True ends the handling; false lets the host go on to the
// framework, so moves, changes of size and mouse moves are noted here and still handled there.
TSBool eCGuiWindow2::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    if (a_u32Message == WM_MOVE || a_u32Message == WM_SIZE)
    {
        // The message came (another procedure heard it): the rest of the
        // move's messages come as well.
        m_bMoveSizeQuiet = TSFalse;
        // Falls through to the false at the end, because the framework has to see the move or the
        // change of size too.
        UpdateAnchors();
    }
    else if (a_u32Message == WM_MOUSEMOVE && m_bAutoFocus && IsWindow())
        m_pWnd->SetFocus();
    else if (a_u32Message == WM_SETCURSOR)
    {
        // Takes over only if a cursor is available and the GUI is running; otherwise the framework
        // chooses the cursor.
        eCDeferredGuiCursor2 * pCursor = m_CursorHolder.GetCursor();
        CFXGui *               pGui    = CFXGui::GetInstance();
        if (pCursor && pGui && *pGui)
        {
            (*pGui)->SetCursor(static_cast<IRKGuiCursor2 *>(pCursor));
            return TSTrue;
        }
    }
    else if (a_u32Message == WM_COMMAND)
        return OnWndCmd(static_cast<TSU16>((a_wParam >> 16) & 0xFFFF));
    else if (a_u32Message == WM_NOTIFY && a_lParam)
    {
        tagUI_NMHDR *  pHeader = reinterpret_cast<tagUI_NMHDR *>(a_lParam);
        // Null for a sender that is not an engine window; the notification then stays with the
        // framework.
        eCGuiWindow2 * pChild  = FromHandle(pHeader->hwndFrom);
        // A notification goes to the engine child that sent it; the
        // child's own copy of it (reflected back) is not handled twice.
        if (pChild && pChild != this)
            return pChild->OnWndNotify(pHeader, a_pResult);
    }
    else if (a_u32Message == WM_DRAWITEM && a_lParam)
    {
        tagDRAWITEMSTRUCT * pRecord = reinterpret_cast<tagDRAWITEMSTRUCT *>(a_lParam);
        eCGuiWindow2 *      pChild  = FromHandle(reinterpret_cast<IRKGuiWnd2 *>(pRecord->hwndItem));
        // The child receives the same message with the same record, in which hwndItem names the
        // child itself. The comparison with this then stops it from forwarding to itself without
        // end.
        if (pChild && pChild != this)
            return pChild->OnWndMsg(a_u32Message, 0, a_lParam, a_pResult);
    }
    return TSFalse;
}

// Receives the upper 16 bits of the WM_COMMAND word parameter, the notification code: 0x03000005
// arrives as 0x0300. The control identifier in the lower half is not passed on. Returning true
// marks the command as handled.
TSBool eCGuiWindow2::OnWndCmd(TSU16)
{
    return TSFalse;
}

// Runs on the child that sent the notification, called from its parent's OnWndMsg. An
// implementation that returns true should also write the result, since the parent's host otherwise
// answers with its initial -1.
TSBool eCGuiWindow2::OnWndNotify(tagUI_NMHDR *, LRESULT *)
{
    return TSFalse;
}

// The window class passed to the framework when Create builds the real window; a kind that wraps
// another control class returns its own name.
TSWChar const * eCGuiWindow2::GetWndClassName() const
{
    return u"Frame";
}

// Style bits a kind wants from the start. Create adds WS_VISIBLE to them, and WS_CHILD when there
// is a parent.
TSU32 eCGuiWindow2::GetCreationStyle() const
{
    return 0;
}
