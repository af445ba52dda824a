/*
 * Turns the graphics admin's flat list of display modes into sorted sizes with their refresh
 * rates, and drives a trial switch to one of them. Lookups go through FindResolution, which builds
 * the list on demand, so callers need no setup call. The selection is a pair of indexes into that
 * list, where -1 means not resolved yet; the getters replace -1 with the position of the running
 * mode. ApplyResolution stores the running mode and raises the pending flag, and further switches
 * are refused until AcceptResolution, RevertResolution or Shutdown clears it.
 */
#include "game/hud/ts_hudresolutionmanager2.h"

#include <algorithm>
#include <cmath>

#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"

namespace
{
    // 16:10, 16:9, 5:4 and 4:3, tried in this order, in single precision.
    constexpr TSF32 s_arrOfferedAspects[] = {1.6f, 1.7777778f, 1.25f, 1.3333334f};
    // Absolute difference between the ratios. 1366x768 gives 1.7786, within 0.001 of 16:9, and
    // passes; 1280x768 gives 1.6667, about 0.067 from 16:10, and is dropped.
    constexpr TSF32 s_fAspectTolerance    = 0.01f;
    constexpr TSU32 s_u32MinOfferedWidth  = 800;

    bool IsOfferedAspect(TSU32 a_u32Width, TSU32 a_u32Height)
    {
        if (a_u32Height == 0)
            return false;
        TSF32 const fAspect = static_cast<TSF32>(a_u32Width) / static_cast<TSF32>(a_u32Height);
        for (TSF32 const fOffered : s_arrOfferedAspects)
            if (std::fabs(fAspect - fOffered) < s_fAspectTolerance)
                return true;
        return false;
    }
} // namespace

gCHudResolutionManager2 & gCHudResolutionManager2::GetInstance()
{
    static gCHudResolutionManager2 s_Instance;
    return s_Instance;
}

void gCHudResolutionManager2::Shutdown()
{
    // An empty list is what makes BuildResolutions work again. The selection goes with it, since
    // old indexes need not fit the next list.
    m_arrResolutions.clear();
    m_iSelectedResolution  = -1;
    m_iSelectedRefreshRate = -1;
    m_bPending             = false;
    m_PreviousMode         = {};
}

TSI32 gCHudResolutionManager2::GetNumResolutions()
{
    BuildResolutions();
    return static_cast<TSI32>(m_arrResolutions.size());
}

bCPoint gCHudResolutionManager2::GetResolution(TSI32 a_iIndex)
{
    SResolution const * pEntry = FindResolution(a_iIndex);
    return pEntry ? pEntry->m_Size : bCPoint(0, 0);
}

TSI32 gCHudResolutionManager2::GetNumRefreshRates(TSI32 a_iIndex)
{
    SResolution const * pEntry = FindResolution(a_iIndex);
    return pEntry ? static_cast<TSI32>(pEntry->m_arrRefreshRates.size()) : 0;
}

TSU32 gCHudResolutionManager2::GetRefreshRate(TSI32 a_iIndex, TSI32 a_iRate)
{
    SResolution const * pEntry = FindResolution(a_iIndex);
    // The cast turns a negative index into a huge unsigned one, so a single comparison rejects
    // both ends: -1 becomes 4294967295.
    if (!pEntry || static_cast<TSU32>(a_iRate) >= pEntry->m_arrRefreshRates.size())
        return 0;
    return pEntry->m_arrRefreshRates[static_cast<TSU32>(a_iRate)];
}

TSI32 gCHudResolutionManager2::GetSelectedResolution()
{
    // The answer is stored, so this getter changes state. It yields 0 even when the list is empty,
    // so the index still has to go through FindResolution.
    if (m_iSelectedResolution == -1)
        m_iSelectedResolution = FindCurrentResolution();
    return m_iSelectedResolution;
}

TSI32 gCHudResolutionManager2::GetSelectedRefreshRate()
{
    if (m_iSelectedRefreshRate == -1)
        m_iSelectedRefreshRate = FindCurrentRefreshRate(GetSelectedResolution());
    return m_iSelectedRefreshRate;
}

void gCHudResolutionManager2::SelectResolution(TSI32 a_iIndex)
{
    // While nothing is selected, -1 equals the stored value and ends here; the getters resolve the
    // current mode later.
    if (a_iIndex == m_iSelectedResolution)
        return;
    // Read in hertz before the index changes, because a rate index means something only within its
    // own entry. With 144 Hz kept from {60, 75, 144}, index 2 becomes index 1 in {60, 144}.
    TSU32 const u32KeptRate    = GetRefreshRate(GetSelectedResolution(), GetSelectedRefreshRate());
    m_iSelectedResolution      = a_iIndex < 0 ? FindCurrentResolution() : a_iIndex;
    // Stays -1 when the new entry lacks the kept rate; GetSelectedRefreshRate then picks the
    // display's current rate, or position 0.
    m_iSelectedRefreshRate     = -1;
    SResolution const * pEntry = FindResolution(m_iSelectedResolution);
    if (!pEntry)
        return;
    auto const & arrRates = pEntry->m_arrRefreshRates;
    auto const   itRate   = std::find(arrRates.begin(), arrRates.end(), u32KeptRate);
    if (itRate != arrRates.end())
        m_iSelectedRefreshRate = static_cast<TSI32>(itRate - arrRates.begin());
}

void gCHudResolutionManager2::SelectRefreshRate(TSI32 a_iRate)
{
    // Stored as given; ApplyResolution refuses an index the entry lacks.
    m_iSelectedRefreshRate = a_iRate;
}

bool gCHudResolutionManager2::ApplyResolution()
{
    if (m_bPending)
        return false;
    // Unlike the getters, this does not resolve an unset resolution to the current mode; without a
    // selection there is nothing to switch to.
    SResolution const * pEntry = m_iSelectedResolution == -1 ? nullptr : FindResolution(m_iSelectedResolution);
    if (!pEntry)
        return false;
    TSI32 const iRate = GetSelectedRefreshRate();
    if (static_cast<TSU32>(iRate) >= pEntry->m_arrRefreshRates.size())
        return false;
    TSU32 const u32Rate = pEntry->m_arrRefreshRates[static_cast<TSU32>(iRate)];
    if (m_iSelectedResolution == FindCurrentResolution() && iRate == FindCurrentRefreshRate(m_iSelectedResolution))
        return false;
    eCApplication * pApp = eCApplication::GetInstance();
    if (!pApp)
        return false;
    m_bPending                                 = true;
    eCApplication::eSResolution const & Desc   = pApp->GetResolutionDesc();
    // Desc is a reference, so the running mode is copied field by field before the switch;
    // RevertResolution depends on these values.
    m_PreviousMode                             = {};
    m_PreviousMode.m_u32Adapter                = Desc.m_u32Adapter;
    m_PreviousMode.m_ModeDesc.m_u32Width       = Desc.m_u32Width;
    m_PreviousMode.m_ModeDesc.m_u32Height      = Desc.m_u32Height;
    m_PreviousMode.m_ModeDesc.m_u32RefreshRate = Desc.m_u32RefreshRate;
    m_PreviousMode.m_ModeDesc.m_u32Format      = Desc.m_u32Format;
    return pApp->SetResolutionEx(m_PreviousMode.m_u32Adapter, static_cast<TSU32>(pEntry->m_Size.GetX()),
                                 static_cast<TSU32>(pEntry->m_Size.GetY()), u32Rate, pApp->GetWindowMode()) != TSFalse;
}

void gCHudResolutionManager2::AcceptResolution()
{
    if (!m_bPending)
        return;
    if (eCApplication * pApp = eCApplication::GetInstance())
        pApp->SaveUserResolution();
    m_bPending = false;
}

void gCHudResolutionManager2::RevertResolution()
{
    if (!m_bPending)
        return;
    if (eCApplication * pApp = eCApplication::GetInstance())
        pApp->SetResolutionEx(m_PreviousMode.m_u32Adapter, m_PreviousMode.m_ModeDesc.m_u32Width,
                              m_PreviousMode.m_ModeDesc.m_u32Height, m_PreviousMode.m_ModeDesc.m_u32RefreshRate,
                              pApp->GetWindowMode());
    // Must follow the switch back: -1 looks up the mode the application reports at that moment.
    SelectResolution(-1);
    m_bPending = false;
}

gCHudResolutionManager2::SResolution * gCHudResolutionManager2::FindResolution(TSI32 a_iIndex)
{
    BuildResolutions();
    if (static_cast<TSU32>(a_iIndex) >= m_arrResolutions.size())
        return nullptr;
    // Points into the vector, so it holds only until Shutdown empties the list; BuildResolutions
    // leaves a filled list alone.
    return &m_arrResolutions[static_cast<TSU32>(a_iIndex)];
}

TSI32 gCHudResolutionManager2::FindCurrentResolution()
{
    BuildResolutions();
    eCApplication const * pApp = eCApplication::GetInstance();
    if (!pApp)
        return 0;
    eCApplication::eSResolution const & Desc = pApp->GetResolutionDesc();
    for (std::size_t i = 0; i < m_arrResolutions.size(); ++i)
    {
        bCPoint const & Size = m_arrResolutions[i].m_Size;
        if (static_cast<TSU32>(Size.GetX()) == Desc.m_u32Width && static_cast<TSU32>(Size.GetY()) == Desc.m_u32Height)
            return static_cast<TSI32>(i);
    }
    return 0;
}

TSI32 gCHudResolutionManager2::FindCurrentRefreshRate(TSI32 a_iIndex)
{
    SResolution const *   pEntry = FindResolution(a_iIndex);
    eCApplication const * pApp   = eCApplication::GetInstance();
    if (!pEntry || !pApp)
        return 0;
    auto const & arrRates = pEntry->m_arrRefreshRates;
    auto const   itRate   = std::find(arrRates.begin(), arrRates.end(), pApp->GetResolutionDesc().m_u32RefreshRate);
    return itRate == arrRates.end() ? 0 : static_cast<TSI32>(itRate - arrRates.begin());
}

int gCHudResolutionManager2::CompareResolutions(void *, void const * a_pA, void const * a_pB)
{
    // Width decides first and height breaks ties: 1280x720, 1280x1024, 1600x900.
    bCPoint const & A = static_cast<SResolution const *>(a_pA)->m_Size;
    bCPoint const & B = static_cast<SResolution const *>(a_pB)->m_Size;
    if (A.GetX() != B.GetX())
        return A.GetX() < B.GetX() ? -1 : 1;
    if (A.GetY() != B.GetY())
        return A.GetY() < B.GetY() ? -1 : 1;
    return 0;
}

void gCHudResolutionManager2::BuildResolutions()
{
    // There is no separate built flag, so an attempt that yielded nothing is repeated at the next
    // lookup.
    if (!m_arrResolutions.empty())
        return;
    eCGfxAdmin const * pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx)
        return;
    TSU32 u32Count = 0;
    if (pGfx->GetContextCount(u32Count) != bEResult_Ok)
        return;
    for (TSU32 u32Context = 0; u32Context < u32Count; ++u32Context)
    {
        eCGfxShared::eSGfxContextDesc Context{};
        if (pGfx->EnumContext(u32Context, Context) != bEResult_Ok)
            continue;
        eCGfxShared::eSGfxModeDesc const & Mode = Context.m_ModeDesc;
        if (Context.m_u32Adapter != 0 || Mode.m_u32Width < s_u32MinOfferedWidth ||
            !IsOfferedAspect(Mode.m_u32Width, Mode.m_u32Height))
            continue;
        // Searched from the back, so a mode repeating the size added last is found at once.
        auto itEntry = std::find_if(m_arrResolutions.rbegin(), m_arrResolutions.rend(),
                                    [&Mode](SResolution const & a_Entry)
                                    {
                                        return static_cast<TSU32>(a_Entry.m_Size.GetX()) == Mode.m_u32Width &&
                                               static_cast<TSU32>(a_Entry.m_Size.GetY()) == Mode.m_u32Height;
                                    });
        if (itEntry == m_arrResolutions.rend())
        {
            SResolution Entry;
            Entry.m_Size = bCPoint(static_cast<TSI32>(Mode.m_u32Width), static_cast<TSI32>(Mode.m_u32Height));
            Entry.m_arrRefreshRates.push_back(Mode.m_u32RefreshRate);
            m_arrResolutions.push_back(std::move(Entry));
            // push_back can move the entries, so itEntry must not be used after it.
            continue;
        }
        auto & arrRates = itEntry->m_arrRefreshRates;
        // Inserting at the lower bound keeps the rates ascending and free of duplicates: 72 goes
        // between 60 and 75, a second 60 is dropped.
        auto   itAt     = std::lower_bound(arrRates.begin(), arrRates.end(), Mode.m_u32RefreshRate);
        if (itAt == arrRates.end() || *itAt != Mode.m_u32RefreshRate)
            arrRates.insert(itAt, Mode.m_u32RefreshRate);
    }
    // Sorted only once the list is complete, so the indexes callers receive stay fixed until
    // Shutdown.
    std::stable_sort(m_arrResolutions.begin(), m_arrResolutions.end(),
                     [](SResolution const & a_A, SResolution const & a_B)
                     { return CompareResolutions(nullptr, &a_A, &a_B) < 0; });
}
