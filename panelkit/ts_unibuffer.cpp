/*
 * Holds text as units plus one terminating 0 in a vector and answers caret positions from a device
 * shaping of that text. An edit checks its arguments first, then frees the shaping, changes the
 * vector and lets Resize set the reported capacity, so a refused edit leaves text and shaping
 * alone. A vector without elements means no array, which goes with capacity 0. Caret queries run
 * through Query, which shapes on demand and keeps the result only while a CQueryScope is open.
 */
#include "panelkit/ts_unibuffer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "bedrock/kernel/ts_unicodestring.h"
#include "panelkit/ts_module.h"

namespace
{
    // Stands in while the vector has no elements, so callers and the device still get a terminated
    // string.
    constexpr TSWChar s_EmptyText[] = {0};
    constexpr TSWChar Space         = 0x0020;

    bool IsHighSurrogate(TSWChar a_Unit)
    {
        return a_Unit >= 0xD800 && a_Unit <= 0xDBFF;
    }

    bool IsLowSurrogate(TSWChar a_Unit)
    {
        return a_Unit >= 0xDC00 && a_Unit <= 0xDFFF;
    }
} // namespace

CRKUniBuffer::CRKUniBuffer()
    : m_pFont(nullptr), m_iCapacity(0), m_iGrowthStep(10), m_pAnalysis(nullptr), m_pAnalysisDevice(nullptr),
      m_iScopeDepth(0)
{
}

CRKUniBuffer::~CRKUniBuffer()
{
    FreeAnalysis();
}

// ---------------------------------------------------------------------------
// Storage
// ---------------------------------------------------------------------------

void CRKUniBuffer::SetGrowthStep(TSI32 a_iStep)
{
    m_iGrowthStep = std::max(a_iStep, 1);
}

TSI32 CRKUniBuffer::GetLength() const
{
    // The terminator is not counted. The empty case is tested first because size() - 1 would wrap
    // around.
    return m_arrText.empty() ? 0 : static_cast<TSI32>(m_arrText.size() - 1);
}

TSWChar const * CRKUniBuffer::GetTextPointer() const
{
    return m_arrText.empty() ? s_EmptyText : m_arrText.data();
}

TSWChar CRKUniBuffer::GetAt(TSI32 a_iIndex) const
{
    // Word scans and surrogate tests rely on the 0 for outside indices, as it matches neither a
    // space nor a surrogate.
    return a_iIndex >= 0 && a_iIndex < GetLength() ? m_arrText[static_cast<std::size_t>(a_iIndex)] : 0;
}

TSI32 CRKUniBuffer::CapacityFor(TSI32 a_iLength) const
{
    if (a_iLength < 0)
        return 0;
    // The result exceeds a_iLength + 1, leaving room for the terminator: step 10 and length 19
    // give 10 * (20 / 10 + 1) = 30. 64-bit arithmetic lets the limit check see a product that
    // would overflow TSI32.
    TSI64 i64Step     = m_iGrowthStep;
    TSI64 i64Capacity = i64Step * ((static_cast<TSI64>(a_iLength) + 1) / i64Step + 1);
    return i64Capacity > std::numeric_limits<TSI32>::max() ? 0 : static_cast<TSI32>(i64Capacity);
}

void CRKUniBuffer::Resize(TSI32 a_iLength)
{
    // Deleting the last unit passes 0 here, which gives one growth step rather than 0, so the
    // buffer still has an array holding just the terminator.
    m_iCapacity = CapacityFor(a_iLength);
    // The storage follows the text down again, so that a text that was long
    // once does not hold its memory for ever.
    if (m_arrText.capacity() > 4 * m_arrText.size() + 64)
        m_arrText.shrink_to_fit();
}

// ---------------------------------------------------------------------------
// Text operations
// ---------------------------------------------------------------------------

bCUnicodeString CRKUniBuffer::GetText() const
{
    return bCUnicodeString(GetTextPointer(), GetLength());
}

bCUnicodeString CRKUniBuffer::GetSubText(TSI32 a_iStart, TSI32 a_iEnd) const
{
    TSI32 iLength = GetLength();
    a_iStart      = std::clamp(a_iStart, 0, iLength);
    a_iEnd        = std::clamp(a_iEnd, 0, iLength);
    if (a_iStart >= a_iEnd)
        return bCUnicodeString();
    return bCUnicodeString(GetTextPointer() + a_iStart, a_iEnd - a_iStart);
}

void CRKUniBuffer::SetText(bCUnicodeString const & a_strText)
{
    FreeAnalysis();
    m_arrText.clear();
    m_iCapacity             = 0;
    TSWChar const * pText   = a_strText.GetText();
    TSI32           iLength = static_cast<TSI32>(std::find(pText, pText + a_strText.GetLength(), TSWChar(0)) - pText);
    if (iLength == 0 || CapacityFor(iLength) == 0)
    {
        // clear() keeps the vector's memory, so it is given back here, for an empty text as well
        // as for one too long to count.
        m_arrText.shrink_to_fit();
        return;
    }
    m_arrText.assign(pText, pText + iLength);
    m_arrText.push_back(0);
    Resize(iLength);
}

// Sets the reported capacity without reserving vector memory. The value lasts until the next edit,
// whose Resize derives it from the length again.
bool CRKUniBuffer::Reserve(TSI32 a_iLength, bool a_bKeep)
{
    TSI32 iCapacity = CapacityFor(a_iLength);
    if (iCapacity == 0)
        return false;
    if (iCapacity == m_iCapacity)
        return true;
    FreeAnalysis();
    if (m_arrText.empty() || !a_bKeep)
        m_arrText.assign(1, 0);
    else if (GetLength() > iCapacity - 1)
    {
        // One unit of the capacity goes to the terminator: with step 10, Reserve(5, true) on 25
        // units gives capacity 10 and keeps the first 9.
        m_arrText.resize(static_cast<std::size_t>(iCapacity - 1));
        m_arrText.push_back(0);
    }
    m_iCapacity = iCapacity;
    return true;
}

bool CRKUniBuffer::InsertChar(TSI32 a_iIndex, TSWChar a_Char)
{
    TSI32 iLength = GetLength();
    if (a_iIndex < 0 || a_iIndex > iLength || a_Char == 0 || CapacityFor(iLength + 1) == 0)
        return false;
    FreeAnalysis();
    // The terminator must exist before the insert, so that an insert at index iLength lands in
    // front of it.
    if (m_arrText.empty())
        m_arrText.assign(1, 0);
    m_arrText.insert(m_arrText.begin() + a_iIndex, a_Char);
    Resize(iLength + 1);
    return true;
}

// Erases a single unit; removing a surrogate pair whole takes DeleteRange over both units.
bool CRKUniBuffer::DeleteChar(TSI32 a_iIndex)
{
    TSI32 iLength = GetLength();
    if (!HasArray() || a_iIndex < 0 || a_iIndex >= iLength)
        return false;
    FreeAnalysis();
    m_arrText.erase(m_arrText.begin() + a_iIndex);
    Resize(iLength - 1);
    return true;
}

bool CRKUniBuffer::DeleteRange(TSI32 a_iFrom, TSI32 a_iTo)
{
    if (!HasArray())
        return false;
    TSI32 iLength = GetLength();
    // Reversed indices work: 7 and 3 on ten units erase units 3 to 6 and leave six. Clamping to
    // iLength keeps the terminator out of the erased range.
    TSI32 iLow    = std::clamp(std::min(a_iFrom, a_iTo), 0, iLength);
    TSI32 iHigh   = std::clamp(std::max(a_iFrom, a_iTo), 0, iLength);
    if (iLow == iHigh)
        return false;
    FreeAnalysis();
    m_arrText.erase(m_arrText.begin() + iLow, m_arrText.begin() + iHigh);
    Resize(iLength - (iHigh - iLow));
    return true;
}

TSI32 CRKUniBuffer::PrevWordStart(TSI32 a_iIndex) const
{
    TSI32 iLength = GetLength();
    if (!HasArray() || a_iIndex < 0)
        return 0;
    if (a_iIndex > iLength)
        return iLength;
    // Finds a non-space that follows a space, so runs of spaces are crossed: in "ab  cd", index 6
    // gives 4, and 4 gives 0.
    for (TSI32 j = a_iIndex - 1; j >= 1; --j)
        if (GetAt(j) != Space && GetAt(j - 1) == Space)
            return j;
    return 0;
}

TSI32 CRKUniBuffer::NextWordStart(TSI32 a_iIndex) const
{
    TSI32 iLength = GetLength();
    if (!HasArray() || a_iIndex < 0)
        return 0;
    if (a_iIndex > iLength)
        return iLength;
    // The search begins one past a_iIndex: in "ab cd", index 0 gives 3, and 3 gives the length, 5.
    for (TSI32 j = a_iIndex + 1; j < iLength; ++j)
        if (GetAt(j) == Space)
            return j + 1;
    return iLength;
}

// ---------------------------------------------------------------------------
// Surrogate pairs
// ---------------------------------------------------------------------------

bool CRKUniBuffer::IsInsidePair(TSI32 a_iIndex) const
{
    // For the units D83D DE00 only index 1 is inside. A surrogate without its partner counts as a
    // character of its own.
    return a_iIndex > 0 && a_iIndex < GetLength() && IsHighSurrogate(GetAt(a_iIndex - 1)) &&
           IsLowSurrogate(GetAt(a_iIndex));
}

TSI32 CRKUniBuffer::PrevCharIndex(TSI32 a_iIndex) const
{
    TSI32 iIndex = std::clamp(a_iIndex, 0, GetLength());
    if (iIndex == 0)
        return 0;
    // Steps back one unit, then one more if that landed between two halves: after a leading pair,
    // index 2 goes to 1 and then 0.
    --iIndex;
    return IsInsidePair(iIndex) ? iIndex - 1 : iIndex;
}

TSI32 CRKUniBuffer::NextCharIndex(TSI32 a_iIndex) const
{
    TSI32 iLength = GetLength();
    TSI32 iIndex  = std::clamp(a_iIndex, 0, iLength);
    if (iIndex == iLength)
        return iLength;
    ++iIndex;
    return IsInsidePair(iIndex) ? iIndex + 1 : iIndex;
}

TSI32 CRKUniBuffer::SnapToChar(TSI32 a_iIndex) const
{
    TSI32 iIndex = std::clamp(a_iIndex, 0, GetLength());
    return IsInsidePair(iIndex) ? iIndex - 1 : iIndex;
}

// ---------------------------------------------------------------------------
// Caret queries
// ---------------------------------------------------------------------------

template <class F> bool CRKUniBuffer::Query(IRKGuiFont2 * a_pFont, F a_Ask)
{
    CRKGuiModule2 * pModule = CRKGuiModule2::GetInstance();
    IRKGuiDevice2 * pDevice = pModule ? pModule->GetDevice() : nullptr;
    if (!pDevice)
        return false;
    // Font and device are compared by pointer. A failed shaping leaves m_pAnalysis null, so the
    // next query tries again, even inside a scope.
    if (!m_pAnalysis || a_pFont != m_pFont || pDevice != m_pAnalysisDevice)
        Analyse(a_pFont);
    // A failed shaping is still asked: the device answers 0 for it.
    a_Ask(pDevice, m_pAnalysis);
    if (m_iScopeDepth == 0)
        FreeAnalysis();
    return true;
}

bool CRKUniBuffer::CaretToX(IRKGuiFont2 * a_pFont, TSI32 a_iIndex, TSI32 & a_iX)
{
    return Query(a_pFont, [&](IRKGuiDevice2 * a_pDevice, void * a_pAnalysis)
                 { a_iX = a_pDevice->CaretToPixel(a_iIndex, a_pAnalysis); });
}

bool CRKUniBuffer::XToCaret(IRKGuiFont2 * a_pFont, TSI32 a_iX, TSI32 & a_iIndex)
{
    return Query(a_pFont, [&](IRKGuiDevice2 * a_pDevice, void * a_pAnalysis)
                 { a_iIndex = a_pDevice->PixelToCaret(a_iX, a_pAnalysis); });
}

bool CRKUniBuffer::Analyse(IRKGuiFont2 * a_pFont)
{
    FreeAnalysis();
    m_pFont                 = a_pFont;
    CRKGuiModule2 * pModule = CRKGuiModule2::GetInstance();
    IRKGuiDevice2 * pDevice = pModule ? pModule->GetDevice() : nullptr;
    if (!pDevice)
        return false;
    m_pAnalysis = pDevice->Analyze(a_pFont, GetTextPointer());
    if (!m_pAnalysis)
        return false;
    // The shaping goes back to the device that made it, whatever device the
    // module holds by then.
    m_pAnalysisDevice = pDevice;
    // This reference keeps the device alive until FreeAnalysis has handed the shaping back.
    m_pAnalysisDevice->AddRef();
    return true;
}

void CRKUniBuffer::FreeAnalysis()
{
    // Both members are cleared before the device is called, so a repeated call finds nothing to
    // free.
    void *          pAnalysis = std::exchange(m_pAnalysis, nullptr);
    IRKGuiDevice2 * pDevice   = std::exchange(m_pAnalysisDevice, nullptr);
    if (pDevice)
    {
        if (pAnalysis)
            pDevice->FreeAnalysis(pAnalysis);
        // Release comes last, since it may drop the final reference to the device that has just
        // freed the shaping.
        pDevice->Release();
    }
}

CRKUniBuffer::CQueryScope::CQueryScope(CRKUniBuffer & a_Buffer) : m_Buffer(a_Buffer)
{
    // Opening a scope shapes nothing; the first query does. Scopes may nest, and the buffer must
    // outlive them because they hold a reference to it.
    ++m_Buffer.m_iScopeDepth;
}

CRKUniBuffer::CQueryScope::~CQueryScope()
{
    // Only the outermost scope frees the shaping, so an inner one closing does not cost the outer
    // one a new shaping.
    if (--m_Buffer.m_iScopeDepth == 0)
        m_Buffer.FreeAnalysis();
}
