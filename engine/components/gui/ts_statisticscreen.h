#ifndef TS_STATISTICSCREEN_H_INCLUDED
#define TS_STATISTICSCREEN_H_INCLUDED

// The developers' statistics browser: the views that show one statistic,
// their controls, and the screen that walks the statistics tree.
//
// A text view paints the lines of an eCStatisticText top down, each at its
// indent and in its colour, and stops before the first line that would not
// fit whole. A list view shows an eCStatisticList as a table: one column per
// column of the statistic, all of equal width, rows rebuilt and sorted on
// every update; a click on a column header makes it the sort column and
// flips the direction (so the first click on any column sorts descending).
//
// The screen is a full-desktop frame with a navigation list on the left (250
// pixels) and a view panel filling the rest. The list shows the active
// statistic (prefixed ".. " when it has a parent; activating that row goes
// up) and its children (suffixed " .." when they have children of their
// own). Selecting a row shows that statistic's view; activating a child row
// makes it the active statistic. Hiding keeps the active statistic, so the
// next Show opens where the developer left. Views and the frame exist only
// while the screen is shown; the statistics tree outlives them.
//
// Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/core/ts_statistic.h"

class eCStatisticScreen;

class ENGINE_EXPORT eCStatisticView
{
public:
    eCStatisticView() = default;
    virtual ~eCStatisticView();
    eCStatisticView(eCStatisticView const &)             = delete;
    eCStatisticView & operator=(eCStatisticView const &) = delete;

public:
    virtual void SetStatistic(eCStatistic * a_pStatistic) { m_pStatistic = a_pStatistic; }
    virtual void Create(eCGuiWindow2 * a_pParent) = 0;
    virtual void Update()                         = 0;

    eCStatistic * GetStatistic() const { return m_pStatistic; }

protected:
    eCStatistic * m_pStatistic = nullptr;
};

class eCStatisticViewText;
class eCStatisticViewList;

// The text view's control: an owner-drawn static that paints the lines.
class ENGINE_EXPORT eCStatisticsStatic : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(eCStatisticsStatic, eCGuiStatic2)

public:
    eCStatisticsStatic();

    void                  SetView(eCStatisticViewText * a_pView) { m_pView = a_pView; }
    eCStatisticViewText * GetView() const { return m_pView; }
    TSBool                OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;

protected:
    TSU32 GetCreationStyle() const override;

private:
    TSBool                m_bDummy = TSFalse;
    eCStatisticViewText * m_pView  = nullptr;
};

// The list view's control: keeps the rows of the last update so that a
// header click sorts at once.
class ENGINE_EXPORT eCStatisticsListCtrl : public eCGuiListCtrl2
{
    TS_DECLARE_PROPERTYOBJECT(eCStatisticsListCtrl, eCGuiListCtrl2)

public:
    eCStatisticsListCtrl();
    // The shadowed small font once the window exists.
    void InitElements() override;

    using eCGuiListCtrl2::SetView;
    void                  SetView(eCStatisticViewList * a_pView) { m_pView = a_pView; }
    eCStatisticViewList * GetView() const { return m_pView; }
    TSI32                 GetSortColumn() const { return m_iSortColumn; }
    TSI32                 GetSortDirection() const { return m_iSortDirection; }
    TSBool                OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult) override;

    // Sorts the rows by the sort column and direction and shows them.
    void                               ShowRows(eCStatisticList * a_pStatistic, bTObjArray<eSStatisticRow> & a_arrRows);
    bTObjArray<eSStatisticRow> const & GetRows() const { return m_arrRows; }

protected:
    TSU32 GetCreationStyle() const override;

private:
    TSBool                     m_bDummy         = TSFalse;
    eCStatisticViewList *      m_pView          = nullptr;
    TSI32                      m_iSortColumn    = 0;
    TSI32                      m_iSortDirection = 1;
    bTObjArray<eSStatisticRow> m_arrRows;
};

// The screen's navigation list.
class ENGINE_EXPORT eCStatisticListCtrl : public eCGuiListCtrl2
{
    TS_DECLARE_PROPERTYOBJECT(eCStatisticListCtrl, eCGuiListCtrl2)

public:
    eCStatisticListCtrl();
    // The shadowed small font once the window exists.
    void InitElements() override;

    void                SetScreen(eCStatisticScreen * a_pScreen) { m_pScreen = a_pScreen; }
    eCStatisticScreen * GetScreen() const { return m_pScreen; }
    TSBool              OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult) override;

private:
    TSBool              m_bDummy  = TSFalse;
    eCStatisticScreen * m_pScreen = nullptr;
};

class ENGINE_EXPORT eCStatisticViewText : public eCStatisticView
{
public:
    eCStatisticViewText() = default;
    ~eCStatisticViewText() override;

public:
    void Create(eCGuiWindow2 * a_pParent) override;
    void Update() override;

    eCStatisticsStatic * GetControl() const { return m_pControl; }

private:
    eCStatisticsStatic * m_pControl = nullptr;
};

class ENGINE_EXPORT eCStatisticViewList : public eCStatisticView
{
public:
    eCStatisticViewList() = default;
    ~eCStatisticViewList() override;

public:
    void SetStatistic(eCStatistic * a_pStatistic) override;
    void Create(eCGuiWindow2 * a_pParent) override;
    void Update() override;

    eCStatisticsListCtrl * GetControl() const { return m_pControl; }

private:
    void BuildColumns();

    eCStatisticsListCtrl * m_pControl = nullptr;
};

class ENGINE_EXPORT eCStatisticScreen
{
public:
    static constexpr TSI32 ms_iNavigationWidth = 250;

    eCStatisticScreen() = default;
    ~eCStatisticScreen();
    eCStatisticScreen(eCStatisticScreen const &)             = delete;
    eCStatisticScreen & operator=(eCStatisticScreen const &) = delete;

public:
    void Create() {}
    void Destroy();
    // Forgets every member without ending anything.
    void Invalidate();

    void   Show();
    void   Hide();
    TSBool IsShown() const { return m_pFrame != nullptr; }
    void   Update();
    void   SetActiveStatistic(eCStatistic * a_pStatistic);
    void   ActivateView(eCStatistic * a_pStatistic);

    eCStatistic *         GetActiveStatistic() const { return m_pActiveStatistic; }
    eCStatisticView *     GetActiveView() const { return m_pActiveView; }
    eCGuiFrame2 *         GetFrame() const { return m_pFrame; }
    eCStatisticListCtrl * GetNavigationList() const { return m_pNavigation; }
    eCGuiPanel2 *         GetViewPanel() const { return m_pPanel; }

private:
    void DeleteActiveView();
    void CreateActiveView(eCStatistic * a_pStatistic);

    eCStatistic *         m_pActiveStatistic = nullptr;
    eCStatisticView *     m_pActiveView      = nullptr;
    eCGuiFrame2 *         m_pFrame           = nullptr;
    eCStatisticListCtrl * m_pNavigation      = nullptr;
    eCGuiPanel2 *         m_pPanel           = nullptr;
};

#endif
