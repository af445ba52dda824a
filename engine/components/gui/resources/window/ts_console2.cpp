#include "engine/components/gui/resources/window/ts_console2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/resources/window/ts_propertyeditor2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "panelkit/ts_guimodule.h"
#include "panelkit/ts_guiwnd.h"
#include "panelkit/ts_listctrl.h"
#include "platform/winsys/ts_winsys.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "winframe/ts_gui.h"

namespace
{
    TSWChar const s_cConsoleSpace     = u' ';
    TSWChar const s_cConsoleQuote     = u'\'';
    TSWChar const s_cConsoleLineFeed  = u'\n';
    char const    s_acConsolePrefix[] = "CON_";
    TSU32 const   s_u32ConsoleToggle  = 0x29;

    TSWChar const * const s_pConsoleNoScript     = u"Command can not be executed. No valid script function available.";
    TSWChar const * const s_pConsoleNoHelp       = u"no help available for this parameter.";
    TSWChar const * const s_pConsoleNoCompletion = u"no auto completion available for this parameter.";

    // The characters no GUI window is given, whatever key made them.
    TSBool ConsoleSwallowsCharacter(TSU32 a_u32Char)
    {
        return a_u32Char == 94 || a_u32Char == 226 || a_u32Char == 234 || a_u32Char == 238 || a_u32Char == 244 ||
               a_u32Char == 251;
    }

    // The desktop's client rectangle, or 1024 x 768 without a desktop.
    bCPoint ConsoleScreenSize()
    {
        CFXGui * pGui = CFXGui::GetInstance();
        if (IRKGuiWnd2 * pDesktop = pGui && *pGui ? pGui->GetDesktopWindow() : nullptr)
        {
            tagRECT Rect{};
            pDesktop->GetClientRect(Rect);
            return bCPoint(Rect.right - Rect.left, Rect.bottom - Rect.top);
        }
        return bCPoint(1024, 768);
    }

    void ConsoleEnableInput(bool a_bEnable)
    {
        if (eCGuiModule2 * pModule = eCGuiModule2::GetInstance())
            pModule->EnableInput(a_bEnable);
    }

    // One output line per tile of a fixed-size user grid.
    void ConsoleGridSettings(eCGuiListCtrl2 & a_List)
    {
        bTPropertyContainer<eEListView> enuView;
        enuView = eEListView_UserGrid;
        a_List.SetView(enuView);
        a_List.SetUGNoEmptyCols(TSTrue);
        a_List.SetUGNoWrapNext(TSTrue);
        a_List.SetUGPartialRows(TSFalse);
        a_List.SetUGNumSubItems(0);
        a_List.SetUGNumSubItemLines(0);
        a_List.SetUGItemBorder(bCRect(0, 0, 0, 0));
        a_List.SetIconSizeSmall(bCPoint(40, 40));
        a_List.SetIconSizeLarge(bCPoint(40, 40));
        bTPropertyContainer<eEListViewIconSize> enuIcon;
        enuIcon = eEListViewIconSize_FixedSize;
        a_List.SetUGIconSizeMode(enuIcon);
        bTPropertyContainer<eEListViewTileSize> enuTile;
        enuTile = eEListViewTileSize_FixedSize;
        a_List.SetTileSizeMode(enuTile);
        a_List.SetUGTileSizeMode(enuTile);
    }

    // The engine's window of the name as a child of the parent, or null
    // when it cannot be made. The parent's reference is the only one: the
    // frame owns its children.
    template <class T> T * ConsoleMakeChild(eCGuiWindow2 * a_pParent, char const * a_pcName, bCPoint const & a_Position)
    {
        T *          pWindow = new T;
        TSBool const bMade   = pWindow->Create(bCString(a_pcName), a_Position, a_pParent->GetHandle());
        pWindow->ReleaseReference();
        return bMade ? pWindow : nullptr;
    }
} // namespace

// --- the input line -----------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT(eCConsoleEdit2, eCGuiEdit2)

eCConsoleEdit2::eCConsoleEdit2() = default;

eCConsoleEdit2::~eCConsoleEdit2() = default;

TSBool eCConsoleEdit2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID == eEConsoleGameMessage_SetInput && a_iParamA)
    {
        SetText(*reinterpret_cast<bCUnicodeString const *>(a_iParamA));
        SetFocus();
        return TSTrue;
    }
    return eCGuiEdit2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

LRESULT eCConsoleEdit2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_u32Message == WM_PAINT)
    {
        CFXGui * pGui = CFXGui::GetInstance();
        if (pGui && *pGui)
        {
            IRKGuiWnd2 * pFocus = pGui->GetFocusWindow();
            if (!pFocus || pFocus == pGui->GetDesktopWindow())
                SetFocus();
        }
    }
    else if (a_u32Message == WM_KEYDOWN)
    {
        // The action may end the console: the line stays whole for it.
        TSI32  iResult = 0;
        TSBool bAction = TSTrue;
        AddReference();
        switch (static_cast<TSU32>(a_wParam))
        {
        case 9:
            iResult = OnComplete();
            break;
        case 13:
            iResult = OnExecute();
            break;
        case 38:
            iResult = OnHistoryBack();
            break;
        case 40:
            iResult = OnHistoryForward();
            break;
        default:
            bAction = TSFalse;
            break;
        }
        ReleaseReference();
        if (bAction)
            return iResult;
    }
    return eCGuiEdit2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

TSI32 eCConsoleEdit2::GetWordCount() const
{
    bCUnicodeString const strText = GetText();
    TSI32                 iCount  = 0;
    for (TSI32 i = 0; i < strText.GetLength(); ++i)
        if (strText[i] != s_cConsoleSpace && (i == 0 || strText[i - 1] == s_cConsoleSpace))
            ++iCount;
    return iCount;
}

bCUnicodeString eCConsoleEdit2::GetWord(TSI32 a_iIndex, TSI32 * a_piPosition) const
{
    bCUnicodeString const strText = GetText();
    TSI32                 iWord   = -1;
    TSI32 const           iLength = strText.GetLength();
    for (TSI32 i = 0; i < iLength; ++i)
    {
        if (strText[i] == s_cConsoleSpace || (i > 0 && strText[i - 1] != s_cConsoleSpace))
            continue;
        if (++iWord != a_iIndex)
            continue;
        TSI32 iEnd = i;
        while (iEnd < iLength && strText[iEnd] != s_cConsoleSpace)
            ++iEnd;
        if (a_piPosition)
            *a_piPosition = i;
        return strText.Mid(i, iEnd - i);
    }
    return bCUnicodeString();
}

TSI32 eCConsoleEdit2::FindWord(bCUnicodeString const & a_strWord) const
{
    TSI32 const iCount = GetWordCount();
    for (TSI32 i = 0; i < iCount; ++i)
        if (GetWord(i, nullptr) == a_strWord)
            return i;
    return -1;
}

TSI32 eCConsoleEdit2::GetArgumentCount() const
{
    TSI32 const iWords = GetWordCount();
    if (iWords == 0)
        return 0;
    bCUnicodeString const strText = GetText();
    return iWords - 1 + (strText[strText.GetLength() - 1] == s_cConsoleSpace ? 1 : 0);
}

void eCConsoleEdit2::ReplaceWord(TSI32 a_iIndex, bCUnicodeString const & a_strText)
{
    bCUnicodeString       strText   = GetText();
    TSI32                 iPosition = -1;
    bCUnicodeString const strWord   = GetWord(a_iIndex, &iPosition);
    if (iPosition >= 0)
    {
        strText.Delete(iPosition, strWord.GetLength());
        if (!a_strText.IsEmpty())
            strText.Insert(iPosition, a_strText.GetText());
    }
    else
        strText += a_strText;
    SetText(strText);
}

TSBool eCConsoleEdit2::Print(bCUnicodeString const & a_strText)
{
    eCGuiWindow2 * pParent = GetParent();
    if (a_strText.IsEmpty() || !pParent)
        return TSFalse;
    // The list takes the lines out of the text it is handed.
    bCUnicodeString strLines = a_strText;
    return pParent->SendGameMessage(eEConsoleGameMessage_Print, reinterpret_cast<std::intptr_t>(&strLines), 0);
}

TSBool eCConsoleEdit2::DoBuiltInCommand(bCUnicodeString const & a_strWord)
{
    bCString const strWord(a_strWord);
    if (strWord.CompareNoCase("clear") == 0)
    {
        if (eCGuiWindow2 * pParent = GetParent())
        {
            pParent->SendGameMessage(eEConsoleGameMessage_Clear, 0, 0);
            SetText(bCUnicodeString());
        }
        return TSTrue;
    }
    if (strWord.CompareNoCase("list") == 0)
    {
        eCScriptFunctionMap & Map = eCScriptFunctionMap::GetInstance();
        bCString const        strPrefix(s_acConsolePrefix);
        bCString              strName;
        bCString              strList;
        for (;;)
        {
            bCString strNext = Map.FindNextScript(strName, strPrefix);
            if (strNext == strName)
                break;
            strName = strNext;
            strNext.Remove(s_acConsolePrefix);
            strList += "'";
            strList += strNext;
            strList += "'\n";
        }
        if (!strList.IsEmpty())
            Print(bCUnicodeString(strList));
        return TSTrue;
    }
    return TSFalse;
}

TSBool eCConsoleEdit2::CheckCommand(bCString const & a_strScript)
{
    m_CommandScript.SetScript(a_strScript);
    TSBool const bValid = m_CommandScript.IsScriptValid();
    m_CommandScript.Clear();
    if (!bValid)
        Print(bCUnicodeString(s_pConsoleNoScript));
    return bValid;
}

TSBool eCConsoleEdit2::CallCommand(bCString const & a_strScript, eEConsoleCommandMode a_enuMode)
{
    m_CommandScript.SetScript(a_strScript);
    if (!m_CommandScript.IsScriptValid())
    {
        m_CommandScript.Clear();
        return TSFalse;
    }
    TSI32 const iArguments = GetArgumentCount();
    m_Command.m_arrArguments.RemoveAll();
    for (TSI32 i = 1; i <= iArguments; ++i)
        m_Command.m_arrArguments.Add(GetWord(i, nullptr));
    m_Command.m_iMode = a_enuMode;
    m_Command.m_strOutput.Clear();

    // The script may do anything to the GUI: the line stays whole for it.
    AddReference();
    std::intptr_t const iResult =
        m_CommandScript.CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&m_Command));

    switch (a_enuMode)
    {
    case eEConsoleCommandMode_Help:
    {
        Print(iResult == 0 ? bCUnicodeString(s_pConsoleNoHelp) : m_Command.m_strOutput);
        bCUnicodeString strText = GetText();
        TSI32 const     iHelp   = strText.Find(u"help", 0);
        if (iHelp >= 0)
        {
            strText.Delete(iHelp, 4);
            SetText(strText);
        }
        break;
    }
    case eEConsoleCommandMode_Complete:
        if (iResult != 0)
        {
            TSI32 const iLast = m_Command.m_arrArguments.GetCount() - 1;
            ReplaceWord(iArguments, iLast >= 0 ? m_Command.m_arrArguments[iLast] : bCUnicodeString());
        }
        else
            Print(bCUnicodeString(s_pConsoleNoCompletion));
        break;
    case eEConsoleCommandMode_Execute:
    default:
    {
        bCUnicodeString strLine(u"'");
        strLine += GetText();
        strLine += iResult != 0 ? u"' done." : u"' failed.";
        if (!m_Command.m_strOutput.IsEmpty())
        {
            strLine += s_cConsoleLineFeed;
            strLine += m_Command.m_strOutput;
        }
        Print(strLine);
        SetText(bCUnicodeString());
        break;
    }
    }
    ReleaseReference();
    return TSTrue;
}

TSI32 eCConsoleEdit2::OnExecute()
{
    bCUnicodeString const strCommand = GetWord(0, nullptr);
    if (DoBuiltInCommand(strCommand))
        return 1;
    bCString const strScript = bCString(s_acConsolePrefix) + bCString(strCommand);
    if (!CheckCommand(strScript))
        return 0;
    // "help" after the command word asks the script for help instead.
    TSBool      bHelp  = TSFalse;
    TSI32 const iWords = GetWordCount();
    for (TSI32 i = 1; i < iWords && !bHelp; ++i)
        bHelp = GetWord(i, nullptr) == bCUnicodeString(u"help");
    CallCommand(strScript, bHelp ? eEConsoleCommandMode_Help : eEConsoleCommandMode_Execute);
    return 1;
}

TSI32 eCConsoleEdit2::OnComplete()
{
    bCString const strPrefix(s_acConsolePrefix);
    bCString const strScript = strPrefix + bCString(GetWord(0, nullptr));
    if (GetArgumentCount() > 0)
    {
        CallCommand(strScript, eEConsoleCommandMode_Complete);
        return 1;
    }
    eCScriptFunctionMap & Map     = eCScriptFunctionMap::GetInstance();
    bCString              strNext = Map.FindNextScript(strScript, strPrefix);
    if (strNext == strScript)
        strNext = Map.FindNextScript(strPrefix, strPrefix);
    if (!strNext.IsEmpty())
    {
        strNext.Remove(s_acConsolePrefix);
        ReplaceWord(0, bCUnicodeString(strNext));
    }
    return 1;
}

TSI32 eCConsoleEdit2::OnHistoryBack()
{
    eCGuiWindow2 *  pParent = GetParent();
    bCUnicodeString strLine;
    if (!pParent ||
        !pParent->SendGameMessage(eEConsoleGameMessage_HistoryBack, reinterpret_cast<std::intptr_t>(&strLine), 0))
        return 0;
    SetText(strLine);
    return 1;
}

TSI32 eCConsoleEdit2::OnHistoryForward()
{
    eCGuiWindow2 *  pParent = GetParent();
    bCUnicodeString strLine;
    if (!pParent ||
        !pParent->SendGameMessage(eEConsoleGameMessage_HistoryForward, reinterpret_cast<std::intptr_t>(&strLine), 0))
        return 0;
    SetText(strLine);
    return 1;
}

// --- the output list ----------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT(eCConsoleListCtrl2, eCGuiListCtrl2)

eCConsoleListCtrl2::eCConsoleListCtrl2() = default;

eCConsoleListCtrl2::~eCConsoleListCtrl2() = default;

void eCConsoleListCtrl2::PrintLines(bCUnicodeString & a_strText)
{
    // Every piece becomes an item, the empty ones and the last one too.
    for (;;)
    {
        TSI32 const     iBreak = a_strText.Find(s_cConsoleLineFeed, 0);
        bCUnicodeString strLine;
        if (iBreak < 0)
        {
            strLine = a_strText;
            a_strText.Clear();
        }
        else
        {
            strLine = a_strText.Left(iBreak);
            a_strText.Delete(0, iBreak + 1);
        }
        tagUI_LVITEMW Item{};
        Item.mask    = LVIF_TEXT;
        Item.iItem   = -1;
        Item.pszText = const_cast<TSWChar *>(strLine.GetText());
        if (InsertItem(Item))
            SetSelectionIndex(GetItemCount() - 1);
        if (iBreak < 0)
            return;
    }
}

TSBool eCConsoleListCtrl2::FindHistory(TSI32 a_iStart, TSI32 a_iStep, bCUnicodeString & a_strText)
{
    TSI32 const iCount = GetItemCount();
    for (TSI32 i = a_iStart; i >= 0 && i < iCount; i += a_iStep)
    {
        bCUnicodeString strQuoted;
        if (!GetQuotedText(i, strQuoted))
            continue;
        SetSelectionIndex(i);
        a_strText = strQuoted;
        return TSTrue;
    }
    return TSFalse;
}

TSBool eCConsoleListCtrl2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    bCUnicodeString * pText = reinterpret_cast<bCUnicodeString *>(a_iParamA);
    switch (a_iID)
    {
    case eEConsoleGameMessage_Print:
        if (!pText)
            break;
        PrintLines(*pText);
        return TSTrue;
    case eEConsoleGameMessage_Clear:
        SetItemCount(0, 0);
        return TSTrue;
    case eEConsoleGameMessage_HistoryBack:
    {
        if (!pText)
            break;
        TSI32 const iSelection = GetSelectionIndex();
        return FindHistory(iSelection <= 1 ? 0 : iSelection - 1, -1, *pText);
    }
    case eEConsoleGameMessage_HistoryForward:
    {
        if (!pText)
            break;
        TSI32 const iLast  = GetItemCount() - 1;
        TSI32       iStart = GetSelectionIndex() + 1;
        if (iStart >= iLast)
            iStart = iLast;
        return FindHistory(iStart, 1, *pText);
    }
    default:
        break;
    }
    return eCGuiListCtrl2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

TSBool eCConsoleListCtrl2::GetQuotedText(TSI32 a_iItem, bCUnicodeString & a_strText) const
{
    bCUnicodeString strItem;
    if (a_iItem < 0 || !GetItemText(a_iItem, strItem))
        return TSFalse;
    TSI32 const iOpen = strItem.Find(s_cConsoleQuote, 0);
    if (iOpen < 0)
        return TSFalse;
    TSI32 const iClose = strItem.Find(s_cConsoleQuote, iOpen + 1);
    if (iClose < iOpen + 2)
        return TSFalse;
    a_strText = strItem.Mid(iOpen + 1, iClose - iOpen - 1);
    return TSTrue;
}

void eCConsoleListCtrl2::OnItemActivate(tagUI_NMHDR * a_pHeader)
{
    if (!a_pHeader)
        return;
    TSI32 const     iItem = reinterpret_cast<tagUI_NMLISTVIEW const *>(a_pHeader)->iItem;
    bCUnicodeString strLine;
    if (!GetQuotedText(iItem, strLine))
        return;
    if (eCGuiWindow2 * pParent = GetParent())
        pParent->SendGameMessage(eEConsoleGameMessage_SetInput, reinterpret_cast<std::intptr_t>(&strLine), 0);
}

TSBool eCConsoleListCtrl2::OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult)
{
    if (a_pHeader && a_pHeader->code == LVN_ITEMACTIVATE)
        OnItemActivate(a_pHeader);
    return eCGuiListCtrl2::OnWndNotify(a_pHeader, a_pResult);
}

// --- the console --------------------------------------------------------------------------------

eCConsole2::eCConsole2(eIConsoleOwner * a_pOwner) : m_pOwner(a_pOwner) {}

eCConsole2::~eCConsole2()
{
    Destroy();
}

TSBool eCConsole2::IsValid() const
{
    return m_pFrame && m_pEdit && m_pList && m_pPropertyEditor;
}

TSBool eCConsole2::IsTestMode() const
{
    return m_pOwner && m_pOwner->IsInAdvancedTestMode();
}

void eCConsole2::Forget()
{
    m_pFrame          = nullptr;
    m_pEdit           = nullptr;
    m_pList           = nullptr;
    m_pPropertyEditor = nullptr;
}

TSBool eCConsole2::Create()
{
    if (IsValid())
        return TSFalse;
    // What an earlier Load left behind goes first.
    Destroy();
    eCGuiFrame2 * pFrame = new eCGuiFrame2;
    if (!pFrame->Create(bCString("CONSOLE_FRAME"), bCPoint(0, 0), nullptr))
    {
        pFrame->ReleaseReference();
        return TSFalse;
    }
    m_pFrame          = pFrame;
    m_pEdit           = ConsoleMakeChild<eCConsoleEdit2>(pFrame, "CONSOLE_EDIT", bCPoint(0, 200));
    m_pList           = ConsoleMakeChild<eCConsoleListCtrl2>(pFrame, "CONSOLE_LIST", bCPoint(0, 0));
    m_pPropertyEditor = ConsoleMakeChild<eCPropertyEditFrame2>(pFrame, "Property Editor", bCPoint(0, 250));
    if (IsValid())
    {
        Initialize();
        return TSTrue;
    }
    Destroy();
    return TSFalse;
}

TSBool eCConsole2::Load(bCString const & a_strName)
{
    if (IsValid() || a_strName.IsEmpty())
        return TSFalse;
    eCGuiWindow2 * pWindow = eCGuiWindow2::LoadWindowA(a_strName.GetText());
    if (!pWindow)
        return TSFalse;
    Destroy();
    m_pFrame = dynamic_cast<eCGuiFrame2 *>(pWindow);
    if (m_pFrame)
        for (eCGuiWindow2 * pChild = m_pFrame->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            if (!m_pEdit)
                m_pEdit = dynamic_cast<eCConsoleEdit2 *>(pChild);
            if (!m_pList)
                m_pList = dynamic_cast<eCConsoleListCtrl2 *>(pChild);
        }
    if (m_pFrame && m_pEdit && m_pList)
    {
        Initialize();
        return TSTrue;
    }
    Forget();
    pWindow->ReleaseReference();
    return TSFalse;
}

TSBool eCConsole2::SetUserFrame(bCString const & a_strName)
{
    Destroy();
    return Load(a_strName) || Create();
}

void eCConsole2::Destroy()
{
    eCGuiFrame2 * pFrame = m_pFrame;
    Forget();
    // The frame's children go with it.
    if (pFrame)
    {
        pFrame->DeleteWindow();
        pFrame->ReleaseReference();
    }
}

TSBool eCConsole2::IsVisible() const
{
    return m_pFrame && m_pFrame->GetVisible();
}

void eCConsole2::Show()
{
    if (!IsTestMode())
        return;
    bCPoint const Screen = ConsoleScreenSize();
    TSI32 const   iWidth = Screen.GetX();
    if (m_pFrame)
    {
        TSBool const bWasVisible = m_pFrame->GetVisible();
        if (IRKGuiWnd2 * pWnd = m_pFrame->GetHandle())
            pWnd->BringToFront();
        m_pFrame->SetVisible(TSTrue);
        m_pFrame->SetSize(Screen);
        if (m_pEdit)
        {
            m_pEdit->SetSize(bCPoint(iWidth, 24));
            m_pEdit->SetFocus();
        }
        if (m_pList)
        {
            m_pList->SetSize(bCPoint(iWidth, 200));
            m_pList->SetUGTileSize(bCPoint(iWidth - 24, 24));
        }
        m_pFrame->PerformLayout();
        if (!bWasVisible)
            ConsoleEnableInput(true);
    }
}

void eCConsole2::Hide()
{
    if (m_pFrame)
    {
        TSBool const bWasVisible = m_pFrame->GetVisible();
        m_pFrame->SetVisible(TSFalse);
        if (bWasVisible)
            ConsoleEnableInput(false);
    }
    ShowPropertyEditor(eCEntityProxy(), TSFalse);
}

void eCConsole2::ShowPropertyEditor(eCEntityProxy const & a_Entity, TSBool a_bShow)
{
    if (!m_pPropertyEditor)
        return;
    bCPoint const Screen = ConsoleScreenSize();
    m_pPropertyEditor->SetVisible(a_bShow);
    m_pPropertyEditor->SetPosition(bCPoint(0, 250));
    m_pPropertyEditor->SetSize(bCPoint(Screen.GetX(), 300));
    m_pPropertyEditor->SetEntity(a_Entity);
    if (m_pFrame)
        m_pFrame->PerformLayout();
}

TSBool eCConsole2::OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    TSU32 const u32Scan = (static_cast<TSU32>(a_lParam) >> 16) & 0xFF;
    if (a_uMessage == WM_KEYDOWN)
    {
        if (u32Scan != s_u32ConsoleToggle)
            return TSFalse;
        if (IsVisible())
            Hide();
        else
            Show();
        return TSTrue;
    }
    if (a_uMessage == WM_CHAR)
        return ConsoleSwallowsCharacter(static_cast<TSU32>(a_wParam) & 0xFFFF) || u32Scan == s_u32ConsoleToggle;
    return TSFalse;
}

void eCConsole2::Initialize()
{
    RAWINPUTDEVICE Keyboard{};
    Keyboard.usUsagePage = 1;
    Keyboard.usUsage     = 6;
    Keyboard.dwFlags     = 0;
    Keyboard.hwndTarget  = nullptr;
    RegisterRawInputDevices(&Keyboard, 1, sizeof(Keyboard));

    if (m_pFrame)
    {
        m_pFrame->SetAutoFocus(TSFalse);
        m_pFrame->SetVisible(TSFalse);
        m_pFrame->SetCaption(TSFalse);
        m_pFrame->SetBorder(TSFalse);
        m_pFrame->SetMinimizeBox(TSFalse);
        m_pFrame->SetMaximizeBox(TSFalse);
        m_pFrame->SetImgBackground(bCString());
    }
    if (m_pEdit)
    {
        m_pEdit->SetAutoFocus(TSFalse);
        m_pEdit->SetVisible(TSTrue);
        m_pEdit->SetText(bCUnicodeString());
        m_pEdit->SetImgBackground(bCString("Con_Background_Edit"));
        m_pEdit->SetImgSelection(bCString("Con_Selection_Edit"));
    }
    if (m_pList)
    {
        m_pList->SetAutoFocus(TSFalse);
        m_pList->SetVisible(TSTrue);
        ConsoleGridSettings(*m_pList);
        m_pList->SetImgBackground(bCString("Con_Background"));
    }
    if (m_pPropertyEditor)
        m_pPropertyEditor->SetVisible(TSFalse);
}
