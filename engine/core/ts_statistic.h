#ifndef TS_STATISTIC_H_INCLUDED
#define TS_STATISTIC_H_INCLUDED

// The statistics tree that the developers' statistics browser walks.
//
// eCStatistic is a titled node that owns its children. AddChild puts a child
// at the head of the list (after taking it from a former parent), so
// children are listed in the reverse order of their adding. Deleting a node
// deletes its children.
//
// eCStatisticText holds coloured, indented lines that its Update refills:
// topics (yellow, indent 0), values (white, 20), details (orange, 40),
// percentages coloured from green (0) over yellow (0.5) to red (1), and
// blank delimiter lines.
//
// eCStatisticList describes a table: columns, and an iteration over rows
// (FirstItem, NextItem, FilterItem) with a text and a sort value per cell.
// BuildRows turns the iteration into rows; SortRows orders them by one
// column: by text (UTF-16 units, at most 255 read), by the cells' sort
// values, or not at all, times the direction (1 ascending, -1 descending).
//
// Every node makes its own view for the browser (CreateView). The views are
// windows of the engine GUI, which stands above the statistics: a statistic
// asks for the view of its kind (CreateViewOfKind) and the GUI registers one
// factory per kind before main. A kind without a factory gives no view.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"

class eCGuiWindow2;
class eCStatisticView;
class eCStatistic;

// The views a statistic can ask for. A gauge view is a text view that keeps
// the graphics gauges counting while it lives; its context is the
// eCGfxGaugeAdmin.
enum eEStatisticViewKind : TSI32
{
    eEStatisticViewKind_Text  = 0,
    eEStatisticViewKind_List  = 1,
    eEStatisticViewKind_Gauge = 2,
    eEStatisticViewKind_Count = 3
};

// Makes a view of the kind showing the statistic in the parent window.
typedef eCStatisticView * (*eFStatisticViewFactory)(eCStatistic & a_Statistic, eCGuiWindow2 * a_pParent,
                                                    void * a_pContext);

class ENGINE_EXPORT eCStatistic
{
public:
    explicit eCStatistic(bCString const & a_strTitle = bCString());
    virtual ~eCStatistic();
    eCStatistic(eCStatistic const &)             = delete;
    eCStatistic & operator=(eCStatistic const &) = delete;

public:
    virtual eCStatisticView * CreateView(eCGuiWindow2 * a_pParent) = 0;

    // The factory of a kind (null removes it); a kind outside the list is
    // ignored.
    static void SetViewFactory(eEStatisticViewKind a_enuKind, eFStatisticViewFactory a_pfnFactory);
    // The view of the kind for the statistic; null when no factory serves
    // the kind.
    static eCStatisticView * CreateViewOfKind(eEStatisticViewKind a_enuKind, eCStatistic & a_Statistic,
                                              eCGuiWindow2 * a_pParent, void * a_pContext = nullptr);

    bCString const & GetTitle() const { return m_strTitle; }
    void             SetTitle(bCString const & a_strTitle) { m_strTitle = a_strTitle; }
    eCStatistic *    GetParent() const { return m_pParent; }
    eCStatistic *    GetFirstChild() const { return m_pFirstChild; }
    eCStatistic *    GetNextSibling() const { return m_pNextSibling; }
    eCStatistic *    GetPrevSibling() const { return m_pPrevSibling; }
    // Takes the child from a former parent and puts it first; null is
    // ignored, and so is the node itself or one of its ancestors.
    void AddChild(eCStatistic * a_pChild);
    // Takes the child out of the list without deleting it.
    void RemoveChild(eCStatistic * a_pChild);
    void RemoveFromParent();
    // Deletes every child, first to last.
    void DeleteChildren();

protected:
    void Create() {}
    void Destroy();
    // Forgets the links without deleting anything.
    void Invalidate();

private:
    bCString      m_strTitle;
    eCStatistic * m_pParent;
    eCStatistic * m_pFirstChild;
    eCStatistic * m_pPrevSibling;
    eCStatistic * m_pNextSibling;
};

struct eSStatisticTextItem
{
    bCString m_strText;
    TSU32    m_u32Color = 0; // 0xAARRGGBB
    TSI32    m_iIndent  = 0; // pixels from the left edge
};

class ENGINE_EXPORT eCStatisticText : public eCStatistic
{
public:
    static constexpr TSU32 ms_u32ColorTopic  = 0xFFFFFF00;
    static constexpr TSU32 ms_u32ColorValue  = 0xFFFFFFFF;
    static constexpr TSU32 ms_u32ColorDetail = 0xFFFF8800;

    // Red rises over the first half, green falls over the second:
    // 0 green, 0.5 yellow, 1 red.
    static TSU32 GetGradientColor(TSF32 a_fFraction);

    explicit eCStatisticText(bCString const & a_strTitle = bCString());
    ~eCStatisticText() override;

public:
    // A text view of this statistic in the parent window.
    eCStatisticView * CreateView(eCGuiWindow2 * a_pParent) override;
    // Refills the lines.
    virtual void Update() = 0;

    void AddTopic(bCString const & a_strText);
    void AddValue(bCString const & a_strText);
    void AddDetail(bCString const & a_strText);
    void AddValuePercentage(bCString const & a_strText, TSF32 a_fFraction);
    void AddDetailPercentage(bCString const & a_strText, TSF32 a_fFraction);
    void AddDelimiter();
    void AddItem(bCString const & a_strText, TSU32 a_u32Color, TSI32 a_iIndent);
    void RemoveAllItems() { m_arrItems.RemoveAll(); }

    TSI32                       GetItemCount() const { return m_arrItems.GetCount(); }
    eSStatisticTextItem const & GetItemAt(TSI32 a_iIndex) const { return m_arrItems[a_iIndex]; }

private:
    bTObjArray<eSStatisticTextItem> m_arrItems;
};

enum eEStatisticListSortMode : TSI32
{
    eEStatisticListSortMode_String = 0,
    eEStatisticListSortMode_Number = 1
};

// One row of a list view: a text and a sort value per column.
struct eSStatisticRow
{
    bTObjArray<bCString> m_arrTexts;
    bTValArray<TSI32>    m_arrData;
};

class ENGINE_EXPORT eCStatisticList : public eCStatistic
{
public:
    explicit eCStatisticList(bCString const & a_strTitle = bCString());
    ~eCStatisticList() override;

public:
    // A list view of this statistic in the parent window.
    eCStatisticView *               CreateView(eCGuiWindow2 * a_pParent) override;
    virtual TSI32                   GetColumnCount()               = 0;
    virtual bCString                GetColumnName(TSI32 a_iColumn) = 0;
    virtual TSBool                  FirstItem()                    = 0;
    virtual TSBool                  NextItem()                     = 0;
    virtual TSBool                  FilterItem() const; // true
    virtual bCString                GetItemText(TSI32 a_iColumn) = 0;
    virtual TSI32                   GetItemData(TSI32 a_iColumn) const; // 0
    virtual eEStatisticListSortMode GetSortMode(TSI32 a_iColumn);       // by text

    // The rows of the iteration: emptied, then one row per item the filter
    // lets through.
    void BuildRows(bTObjArray<eSStatisticRow> & a_arrRows);
    // Orders the rows by the column (see above); a column outside the table
    // leaves the order.
    void SortRows(bTObjArray<eSStatisticRow> & a_arrRows, TSI32 a_iColumn, TSI32 a_iDirection);
};

#endif
