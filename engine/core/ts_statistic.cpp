/*
 * Links statistic nodes into a tree, gathers the lines of text statistics and turns the iteration
 * of a list statistic into rows that can be sorted. Views are made through a table with one
 * factory slot per kind: SetViewFactory fills a slot, and the CreateView methods reach it through
 * CreateViewOfKind. The tree is kept by sibling pointers alone, so linking goes through AddChild
 * and RemoveChild, which mend both neighbours. For lists, BuildRows comes first and SortRows then
 * reorders the finished rows without touching the iteration again.
 */
#include "engine/core/ts_statistic.h"

#include <algorithm>
#include <vector>

#include "bedrock/kernel/ts_unicodestring.h"

namespace
{
    // Filled by the GUI's registrar before main, read afterwards.
    eFStatisticViewFactory & FactoryOf(eEStatisticViewKind a_enuKind)
    {
        // A local static that starts as all null pointers, so registrars running during static
        // initialisation can use it in whatever order they run.
        static eFStatisticViewFactory s_arrFactories[eEStatisticViewKind_Count] = {};
        return s_arrFactories[a_enuKind];
    }
} // namespace

void eCStatistic::SetViewFactory(eEStatisticViewKind a_enuKind, eFStatisticViewFactory a_pfnFactory)
{
    // The enum has a fixed integer type, so a cast can bring in a value outside the list; Count
    // itself is refused too, being one past the last slot.
    if (a_enuKind < 0 || a_enuKind >= eEStatisticViewKind_Count)
        return;
    FactoryOf(a_enuKind) = a_pfnFactory;
}

eCStatisticView * eCStatistic::CreateViewOfKind(eEStatisticViewKind a_enuKind, eCStatistic & a_Statistic,
                                                eCGuiWindow2 * a_pParent, void * a_pContext)
{
    if (a_enuKind < 0 || a_enuKind >= eEStatisticViewKind_Count)
        return nullptr;
    eFStatisticViewFactory pfnFactory = FactoryOf(a_enuKind);
    return pfnFactory ? pfnFactory(a_Statistic, a_pParent, a_pContext) : nullptr;
}

eCStatisticView * eCStatisticText::CreateView(eCGuiWindow2 * a_pParent)
{
    return CreateViewOfKind(eEStatisticViewKind_Text, *this, a_pParent);
}

eCStatisticView * eCStatisticList::CreateView(eCGuiWindow2 * a_pParent)
{
    return CreateViewOfKind(eEStatisticViewKind_List, *this, a_pParent);
}

eCStatistic::eCStatistic(bCString const & a_strTitle)
    : m_strTitle(a_strTitle), m_pParent(nullptr), m_pFirstChild(nullptr), m_pPrevSibling(nullptr),
      m_pNextSibling(nullptr)
{
}

eCStatistic::~eCStatistic()
{
    Destroy();
}

void eCStatistic::AddChild(eCStatistic * a_pChild)
{
    if (!a_pChild)
        return;
    // A node cannot become its own descendant.
    for (eCStatistic * pNode = this; pNode; pNode = pNode->m_pParent)
        if (pNode == a_pChild)
            return;
    // Must come before the links are set: it clears the child's own pointers and, when the child
    // is already first here, changes m_pFirstChild. Adding a present child again therefore just
    // moves it to the head.
    a_pChild->RemoveFromParent();
    a_pChild->m_pParent      = this;
    a_pChild->m_pPrevSibling = nullptr;
    a_pChild->m_pNextSibling = m_pFirstChild;
    if (m_pFirstChild)
        m_pFirstChild->m_pPrevSibling = a_pChild;
    m_pFirstChild = a_pChild;
}

void eCStatistic::RemoveChild(eCStatistic * a_pChild)
{
    if (!a_pChild || a_pChild->m_pParent != this)
        return;
    if (a_pChild->m_pPrevSibling)
        a_pChild->m_pPrevSibling->m_pNextSibling = a_pChild->m_pNextSibling;
    else
        m_pFirstChild = a_pChild->m_pNextSibling;
    if (a_pChild->m_pNextSibling)
        a_pChild->m_pNextSibling->m_pPrevSibling = a_pChild->m_pPrevSibling;
    a_pChild->m_pParent      = nullptr;
    a_pChild->m_pPrevSibling = nullptr;
    a_pChild->m_pNextSibling = nullptr;
}

void eCStatistic::RemoveFromParent()
{
    if (m_pParent)
        m_pParent->RemoveChild(this);
}

// The children are freed with delete, so one still attached at this point must have come from new.
void eCStatistic::DeleteChildren()
{
    while (eCStatistic * pChild = m_pFirstChild)
    {
        // Detaching moves m_pFirstChild on, which is what ends the loop. The child's destructor
        // then finds no parent to leave and deletes its own children in the same way, so the whole
        // subtree goes.
        RemoveChild(pChild);
        delete pChild;
    }
}

void eCStatistic::Destroy()
{
    DeleteChildren();
    RemoveFromParent();
}

// Clears this node's side only; parent, siblings and children keep their pointers to it.
void eCStatistic::Invalidate()
{
    m_pParent      = nullptr;
    m_pFirstChild  = nullptr;
    m_pPrevSibling = nullptr;
    m_pNextSibling = nullptr;
}

// Text statistics.

TSU32 eCStatisticText::GetGradientColor(TSF32 a_fFraction)
{
    // The doubled fraction is capped at 1, so one channel stays full while the other moves. At
    // 0.25 red is 0.5 * 255 = 127.5 before conversion, while green would be 1.5 and is capped to
    // 255.
    TSF64 const dRed     = std::min(2.0 * a_fFraction, 1.0) * 255.0;
    TSF64 const dGreen   = std::min(2.0 - 2.0 * a_fFraction, 1.0) * 255.0;
    TSU32 const u32Red   = static_cast<TSU32>(g_TruncToI32(dRed)) & 0xFF;
    TSU32 const u32Green = static_cast<TSU32>(g_TruncToI32(dGreen)) & 0xFF;
    return 0xFF000000 | (u32Red << 16) | (u32Green << 8);
}

eCStatisticText::eCStatisticText(bCString const & a_strTitle) : eCStatistic(a_strTitle) {}

eCStatisticText::~eCStatisticText() = default;

void eCStatisticText::AddItem(bCString const & a_strText, TSU32 a_u32Color, TSI32 a_iIndent)
{
    eSStatisticTextItem Item;
    Item.m_strText  = a_strText;
    Item.m_u32Color = a_u32Color;
    Item.m_iIndent  = a_iIndent;
    m_arrItems.Add(Item);
}

void eCStatisticText::AddTopic(bCString const & a_strText)
{
    AddItem(a_strText, ms_u32ColorTopic, 0);
}

void eCStatisticText::AddValue(bCString const & a_strText)
{
    AddItem(a_strText, ms_u32ColorValue, 20);
}

void eCStatisticText::AddDetail(bCString const & a_strText)
{
    AddItem(a_strText, ms_u32ColorDetail, 40);
}

void eCStatisticText::AddValuePercentage(bCString const & a_strText, TSF32 a_fFraction)
{
    AddItem(a_strText, GetGradientColor(a_fFraction), 20);
}

void eCStatisticText::AddDetailPercentage(bCString const & a_strText, TSF32 a_fFraction)
{
    AddItem(a_strText, GetGradientColor(a_fFraction), 40);
}

void eCStatisticText::AddDelimiter()
{
    AddItem(bCString(" "), 0, 0);
}

// List statistics.

eCStatisticList::eCStatisticList(bCString const & a_strTitle) : eCStatistic(a_strTitle) {}

eCStatisticList::~eCStatisticList() = default;

TSBool eCStatisticList::FilterItem() const
{
    return TSTrue;
}

TSI32 eCStatisticList::GetItemData(TSI32) const
{
    return 0;
}

eEStatisticListSortMode eCStatisticList::GetSortMode(TSI32)
{
    return eEStatisticListSortMode_String;
}

// The position of the iteration lives in the statistic itself: FirstItem and NextItem move it, and
// the filter and cell getters take no row argument.
void eCStatisticList::BuildRows(bTObjArray<eSStatisticRow> & a_arrRows)
{
    // Updates rebuild lists of much the same length: room for as many rows
    // as before saves regrowing the array row by row.
    TSI32 const iPrevious = a_arrRows.GetCount();
    a_arrRows.RemoveAll();
    a_arrRows.Reserve(iPrevious);
    // Read once, so all rows get the same number of cells, with texts and sort values in step.
    TSI32 const iColumns = GetColumnCount();
    if (!FirstItem())
        return;
    do
    {
        // In a do-while loop, continue jumps to the condition, so NextItem still runs and a
        // filtered item is passed over.
        if (!FilterItem())
            continue;
        eSStatisticRow & Row = a_arrRows.AddNew();
        Row.m_arrTexts.Reserve(iColumns);
        Row.m_arrData.Reserve(iColumns);
        for (TSI32 c = 0; c < iColumns; ++c)
        {
            Row.m_arrTexts.Add(GetItemText(c));
            Row.m_arrData.Add(GetItemData(c));
        }
    } while (NextItem());
}

namespace
{
    // The cell's text as the list control holds it: UTF-16, at most 255
    // units compared.
    struct SSortKey
    {
        bCUnicodeString m_strText;
        TSI32           m_iData  = 0;
        // The row's position before sorting, used to fetch the row afterwards.
        TSI32           m_iIndex = 0;
    };

    // Compares unit by unit without regard to language or number value: "10" comes before "9", and
    // "Z" before "a". When one text begins with the other, the shorter is smaller; texts alike in
    // their first 255 units count as equal.
    TSI32 CompareTexts(bCUnicodeString const & a_strLeft, bCUnicodeString const & a_strRight)
    {
        TSI32 const      iLeft  = std::min<TSI32>(a_strLeft.GetLength(), 255);
        TSI32 const      iRight = std::min<TSI32>(a_strRight.GetLength(), 255);
        char16_t const * pLeft  = a_strLeft.GetText();
        char16_t const * pRight = a_strRight.GetText();
        for (TSI32 i = 0; i < iLeft && i < iRight; ++i)
            if (pLeft[i] != pRight[i])
                return pLeft[i] < pRight[i] ? -1 : 1;
        return iLeft == iRight ? 0 : (iLeft < iRight ? -1 : 1);
    }
} // namespace

void eCStatisticList::SortRows(bTObjArray<eSStatisticRow> & a_arrRows, TSI32 a_iColumn, TSI32 a_iDirection)
{
    TSI32 const iCount = a_arrRows.GetCount();
    if (iCount < 2 || a_iColumn < 0 || a_iColumn >= GetColumnCount())
        return;
    eEStatisticListSortMode const enuMode = GetSortMode(a_iColumn);
    if (enuMode != eEStatisticListSortMode_String && enuMode != eEStatisticListSortMode_Number)
        return;

    std::vector<SSortKey> arrKeys(static_cast<std::size_t>(iCount));
    for (TSI32 i = 0; i < iCount; ++i)
    {
        eSStatisticRow const & Row = a_arrRows[i];
        arrKeys[i].m_iIndex        = i;
        // A row too short for the column keeps the default key, an empty text and 0.
        if (a_iColumn < Row.m_arrTexts.GetCount())
        {
            if (enuMode == eEStatisticListSortMode_String)
                arrKeys[i].m_strText = bCUnicodeString(Row.m_arrTexts[a_iColumn].GetText());
            arrKeys[i].m_iData = Row.m_arrData[a_iColumn];
        }
    }
    auto const Less = [enuMode, a_iDirection](SSortKey const & a_Left, SSortKey const & a_Right)
    {
        // Widened to 64 bits because the difference may not fit in 32: 2000000000 - (-2000000000)
        // is 4000000000.
        TSI64 i64Order = enuMode == eEStatisticListSortMode_String
                             ? CompareTexts(a_Left.m_strText, a_Right.m_strText)
                             : static_cast<TSI64>(a_Left.m_iData) - static_cast<TSI64>(a_Right.m_iData);
        // The direction flips the sign of the order instead of reversing the result, so with the
        // stable sort equal rows keep their former sequence when descending too.
        return i64Order * a_iDirection < 0;
    };
    std::stable_sort(arrKeys.begin(), arrKeys.end(), Less);

    bTObjArray<eSStatisticRow> arrSorted;
    arrSorted.Reserve(iCount);
    // Each index occurs in exactly one key, so no row is moved from twice.
    for (SSortKey const & Key : arrKeys)
        arrSorted.Add(std::move(a_arrRows[Key.m_iIndex]));
    a_arrRows = std::move(arrSorted);
}
