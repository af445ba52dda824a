#include "winframe/ts_dataexchange.h"

#include <cstdio>
#include <limits>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "winframe/ts_locstring.h"
#include "winframe/ts_wnd.h"

namespace
{
    bool IsBlank(char a_cChar)
    {
        return a_cChar == ' ' || (a_cChar >= '\t' && a_cChar <= '\r');
    }

    // Reads a number the way the C library's scan of "%d" or "%u" starts:
    // blanks, a sign, then digits up to the first other character. False
    // when no digit follows, and when the value lies outside [min, max].
    bool ParseNumber(bCString const & a_strText, TSI64 a_i64Min, TSI64 a_i64Max, TSI64 & a_i64Out)
    {
        char const * pcText  = a_strText.GetText();
        TSI32 const  iLength = a_strText.GetLength();
        TSI32        i       = 0;
        while (i < iLength && IsBlank(pcText[i]))
            ++i;
        bool bNegative = false;
        if (i < iLength && (pcText[i] == '+' || pcText[i] == '-'))
            bNegative = pcText[i++] == '-';
        if (i >= iLength || pcText[i] < '0' || pcText[i] > '9')
            return false;
        // Anything beyond 2^32 is out of every variable's range: stop there,
        // however many digits follow.
        constexpr TSI64 i64Cap   = TSI64(1) << 33;
        TSI64           i64Value = 0;
        for (; i < iLength && pcText[i] >= '0' && pcText[i] <= '9'; ++i)
            if (i64Value < i64Cap)
                i64Value = i64Value * 10 + (pcText[i] - '0');
        if (bNegative)
            i64Value = -i64Value;
        if (i64Value < a_i64Min || i64Value > a_i64Max)
            return false;
        a_i64Out = i64Value;
        return true;
    }

    template <class T> bool ExchangeNumber(CFXDataExchange * a_pDX, TSI32 a_iID, T & a_Value)
    {
        IRKGuiWnd2 * pCtrl = a_pDX ? a_pDX->PrepareCtrl(a_iID) : nullptr;
        if (!pCtrl)
            return false;
        if (!a_pDX->m_bSaveAndValidate)
        {
            char acText[255];
            if constexpr (std::numeric_limits<T>::is_signed)
                std::snprintf(acText, sizeof(acText), "%d", static_cast<int>(a_Value));
            else
                std::snprintf(acText, sizeof(acText), "%u", static_cast<unsigned>(a_Value));
            pCtrl->SetWindowTextA(bCString(acText));
            return true;
        }
        bCString strText;
        pCtrl->GetWindowTextA(strText);
        TSI64 i64Value = 0;
        if (!ParseNumber(strText, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), i64Value))
            return false;
        a_Value = static_cast<T>(i64Value);
        return true;
    }
} // namespace

IRKGuiWnd2 * CFXDataExchange::PrepareCtrl(TSI32 a_iID) const
{
    IRKGuiWnd2 * pDlg = CFXWnd::GetSafeHandle(m_pDlgWnd);
    return pDlg ? pDlg->GetDlgItem(static_cast<TSU32>(a_iID)) : nullptr;
}

bool RKX_DDX_Control(CFXDataExchange * a_pDX, TSI32 a_iID, CFXWnd & a_Control)
{
    if (!a_pDX || !a_pDX->PrepareCtrl(a_iID))
        return false;
    if (a_pDX->m_bSaveAndValidate || a_Control.IsWindow())
        return true;
    return a_Control.SubclassDlgItem(a_pDX->m_pDlgWnd, static_cast<TSU32>(a_iID));
}

bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, bCString & a_strValue)
{
    IRKGuiWnd2 * pCtrl = a_pDX ? a_pDX->PrepareCtrl(a_iID) : nullptr;
    if (!pCtrl)
        return false;
    if (a_pDX->m_bSaveAndValidate)
        pCtrl->GetWindowTextA(a_strValue);
    else
        pCtrl->SetWindowTextA(a_strValue);
    return true;
}

bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, bCUnicodeString & a_strValue)
{
    IRKGuiWnd2 * pCtrl = a_pDX ? a_pDX->PrepareCtrl(a_iID) : nullptr;
    if (!pCtrl)
        return false;
    if (a_pDX->m_bSaveAndValidate)
        pCtrl->GetWindowTextW(a_strValue);
    else
        pCtrl->SetWindowTextW(a_strValue);
    return true;
}

bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, CFXLocString & a_strValue)
{
    IRKGuiWnd2 * pCtrl = a_pDX ? a_pDX->PrepareCtrl(a_iID) : nullptr;
    if (!pCtrl)
        return false;
    if (!a_pDX->m_bSaveAndValidate)
        pCtrl->SetWindowTextW(a_strValue.GetText());
    return true;
}

bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, TSI32 & a_iValue)
{
    return ExchangeNumber(a_pDX, a_iID, a_iValue);
}

bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, TSU32 & a_u32Value)
{
    return ExchangeNumber(a_pDX, a_iID, a_u32Value);
}

bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, TSI16 & a_i16Value)
{
    return ExchangeNumber(a_pDX, a_iID, a_i16Value);
}

bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, TSU16 & a_u16Value)
{
    return ExchangeNumber(a_pDX, a_iID, a_u16Value);
}

bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, TSI8 & a_i8Value)
{
    return ExchangeNumber(a_pDX, a_iID, a_i8Value);
}

bool RKX_DDX_Text(CFXDataExchange * a_pDX, TSI32 a_iID, TSU8 & a_u8Value)
{
    return ExchangeNumber(a_pDX, a_iID, a_u8Value);
}
