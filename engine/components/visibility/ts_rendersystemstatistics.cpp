// The render-system admin's statistics pages: "Renderer", the figures of
// culling, extraction and execution of the current statistics period, and
// its child "Frustum Items", the entities the current camera extracted.

#include "bedrock/kernel/ts_timer.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxstatistic.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "engine/components/visibility/ts_renderstatistics.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_statistic.h"

namespace
{
    // Colour and indent of the four line levels: headings, figures and two
    // levels of break-down.
    struct SLevel
    {
        TSU32 m_u32Colour;
        TSI32 m_iIndent;
    };
    // Indexed by the level passed to Line, so a level must lie between 0 and 3. Nothing checks it.
    constexpr SLevel s_arrLevels[] = {{0xFFFFFFFF, 0}, {0xFFFFFF00, 20}, {0xFFFF8000, 40}, {0xFF808080, 60}};

    // The name of the room's entity the current camera stands in; empty
    // when it stands in none.
    TSBool FindCameraRoomName(bCString & a_strName)
    {
        // On TSFalse a_strName is not written, so the caller has to go by the return value. The
        // room is searched for afresh from the camera's position and not taken from the culling's
        // own result.
        eCCameraBase *  pCamera  = eCRuntimeState::sGetCurrentCamera();
        eCPortalAdmin * pPortals = eCPortalAdmin::GetInstance();
        if (!pCamera || !pPortals)
            return TSFalse;
        eCPortalRoom_PS * pRoom   = pPortals->FindPortalRoom(pCamera->GetPosition());
        // The cast reaches GetEntity through the const property-set base. A room without an entity
        // has no name to show and is reported like no room at all.
        eCEntity const *  pEntity = pRoom ? static_cast<eCEntityPropertySet const *>(pRoom)->GetEntity() : nullptr;
        if (!pEntity)
            return TSFalse;
        a_strName = pEntity->GetName();
        return TSTrue;
    }

    // Ticks as milliseconds, alone or with their share of the parent.
    class CTimeText
    {
    public:
        // The frequency becomes a double before the division, which keeps the fraction. At
        // 10,000,000 ticks per second this gives 10.0, and 25,000 ticks then come out as 25,000 /
        // 10.0 / 1000.0, shown as "2.50 MS".
        CTimeText() : m_dTicksPerMicrosecond(static_cast<double>(bCTimer::QueryPerformanceFrequency()) / 1000000.0) {}

        bCString Time(TSU64 a_u64Ticks) const
        {
            return bCString::GetFormattedString("%4.2f MS", Milliseconds(a_u64Ticks));
        }
        bCString Share(TSU64 a_u64Ticks, TSU64 a_u64Parent) const
        {
            // Multiplying first keeps the integer division from giving 0 for every part smaller
            // than its parent. The result is cut, not rounded: 2 of 3 ticks gives 200 / 3 = 66, so
            // the shares of one parent may add up to less than 100. A parent of 0 gives 0 and
            // avoids the division.
            TSI32 const iShare = a_u64Parent ? static_cast<TSI32>(a_u64Ticks * 100u / a_u64Parent) : 0;
            return bCString::GetFormattedString("%4.2f MS (%i%%)", Milliseconds(a_u64Ticks), iShare);
        }

    private:
        double Milliseconds(TSU64 a_u64Ticks) const
        {
            // A frequency of 0 yields 0.0 instead of a division by zero.
            return m_dTicksPerMicrosecond > 0.0 ? static_cast<double>(a_u64Ticks) / m_dTicksPerMicrosecond / 1000.0
                                                : 0.0;
        }

        double m_dTicksPerMicrosecond;
    };

    // Shows the figures and uses them up: each Update writes the lines and then zeroes the
    // counters, so a period lasts from one Update to the next and may span several frames. A
    // second Update with no rendering in between shows zeros. The page refers to the admin and
    // must not outlive it.
    class eCStatisticRenderer : public eCStatisticText
    {
    public:
        explicit eCStatisticRenderer(eCRenderSystemAdmin & a_Admin)
            : eCStatisticText(bCString("Renderer")), m_Admin(a_Admin)
        {
        }

        // While the page is shown the device counts its draw calls.
        eCStatisticView * CreateView(eCGuiWindow2 * a_pParent) override
        {
            // Without a graphics module there is no gauge to hand over, so the page falls back to
            // the plain text view.
            eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
            if (!pGfx)
                return eCStatisticText::CreateView(a_pParent);
            return CreateViewOfKind(eEStatisticViewKind_Gauge, *this, a_pParent, &pGfx->GetAccessToGauge());
        }

        // The period's lines; the period ends here.
        void Update() override
        {
            // A reference and not a copy, so that the Clear below resets the same counters the
            // filters and databases write into.
            eSRenderStatistics & Figures = m_Admin.GetRenderStatistics();
            // Lines are added one by one, so the previous update's lines must go first or the page
            // would grow each time.
            RemoveAllItems();
            AddCulling(Figures);
            AddExtraction(Figures);
            // Must run before AddShadows, which measures its render time against the total stored
            // here.
            AddPerformance(Figures);
            AddShadows(Figures);
            // Cleared only after every section has read its figures.
            Figures.Clear();
        }

    private:
        void Line(TSI32 a_iLevel, bCString const & a_strText)
        {
            AddItem(a_strText, s_arrLevels[a_iLevel].m_u32Colour, s_arrLevels[a_iLevel].m_iIndent);
        }
        // "<label><count>".
        void Count(TSI32 a_iLevel, char const * a_pcLabel, TSU32 a_u32Count)
        {
            // The cast gives "%i" the signed argument it expects.
            Line(a_iLevel, bCString(a_pcLabel) + bCString::GetFormattedString("%i", static_cast<TSI32>(a_u32Count)));
        }
        // "<label><time> (<draws>)".
        void Draws(TSI32 a_iLevel, char const * a_pcLabel, bCString const & a_strTime, TSU32 a_u32Draws)
        {
            Line(a_iLevel, bCString(a_pcLabel) + a_strTime +
                               bCString::GetFormattedString(" (%i)", static_cast<TSI32>(a_u32Draws)));
        }

        void AddCulling(eSRenderStatistics const & a_Figures)
        {
            // Adds the four reasons for which the frustum filters reject something. With 10, 5, 3
            // and 2 rejected out of 50 tested, the line reads "Tested/Culled: 50/20".
            TSU32 const u32Culled =
                a_Figures.m_Culling.m_u32CameraSphereCulled + a_Figures.m_Culling.m_u32DistanceCulled +
                a_Figures.m_Culling.m_u32FrustumSphereCulled + a_Figures.m_Culling.m_u32FrustumBoxCulled;
            Line(0, "Culling");
            Line(1, bCString::GetFormattedString("Tested/Culled: %i/%i",
                                                 static_cast<TSI32>(a_Figures.m_Culling.m_u32Tested),
                                                 static_cast<TSI32>(u32Culled)));
            Count(1, "Camera Sphere Culled: ", a_Figures.m_Culling.m_u32CameraSphereCulled);
            Count(1, "Distance Culled: ", a_Figures.m_Culling.m_u32DistanceCulled);
            Count(1, "Frustum Sphere Culled: ", a_Figures.m_Culling.m_u32FrustumSphereCulled);
            Count(1, "Frustum Box Culled: ", a_Figures.m_Culling.m_u32FrustumBoxCulled);
            // Counted by the databases and not by the filters, so it stands beside the culled sum
            // above and is not part of it.
            Count(1, "Portal Room Culled: ", a_Figures.m_Passes.m_u32PortalRoomCulled);
            bCString strRoom;
            if (FindCameraRoomName(strRoom))
                Line(1, bCString::GetFormattedString("Camera in room: %s", strRoom.GetText()));
            else
                Line(1, "Camera not in room");
        }

        void AddExtraction(eSRenderStatistics const & a_Figures)
        {
            Line(0, "Extraction:");
            Count(1, "Entities: ", a_Figures.m_Passes.m_u32ExtractedEntities);
            // This sum counts render operations, not entities, so it need not match the line
            // above. With 10 z-pass, 12 solid, 3 alpha and 1 refracted operations it shows 26.
            Count(1, "All: ",
                  a_Figures.m_Passes.m_u32ZPassOps + a_Figures.m_Passes.m_u32SolidOps +
                      a_Figures.m_Passes.m_u32AlphaOps + a_Figures.m_Passes.m_u32RefractedOps);
            Count(1, "Z Pass: ", a_Figures.m_Passes.m_u32ZPassOps);
            Count(1, "Solid: ", a_Figures.m_Passes.m_u32SolidOps);
            Count(1, "Alpha: ", a_Figures.m_Passes.m_u32AlphaOps);
            Count(1, "Refracted: ", a_Figures.m_Passes.m_u32RefractedOps);
        }

        void AddPerformance(eSRenderStatistics const & a_Figures)
        {
            CTimeText const Text;
            // Only the three top stages are added. The portal and world times are shown as shares
            // of culling, so adding them as well would count them twice.
            TSU64 const     u64Total =
                a_Figures.m_Passes.m_u64Culling + a_Figures.m_Passes.m_u64PrePasses + a_Figures.m_Passes.m_u64Execution;
            TSU64 const u64Culling = a_Figures.m_Passes.m_u64Culling;
            TSU64 const u64Portals = a_Figures.m_Passes.m_u64Portals;
            TSU64 const u64Pre     = a_Figures.m_Passes.m_u64PrePasses;
            TSU64 const u64Exec    = a_Figures.m_Passes.m_u64Execution;
            Line(0, bCString("Performance: ") + Text.Time(u64Total));
            Line(1, bCString("Culling:") + Text.Share(u64Culling, u64Total));
            // From here the share is taken of the enclosing stage and not of the total. With a
            // total of 10,000 ticks, culling of 4,000 and portals of 1,000, culling shows 40% and
            // portals 25%, and the four lines below then divide up those 1,000.
            Line(2, bCString("Portals: ") + Text.Share(u64Portals, u64Culling));
            Line(3, bCString("Find camera portal room: ") +
                        Text.Share(a_Figures.m_Passes.m_u64FindCameraRoom, u64Portals));
            Line(3,
                 bCString("Cull/add occluder portals: ") + Text.Share(a_Figures.m_Passes.m_u64Occluders, u64Portals));
            Line(3, bCString("Cull room portals: ") + Text.Share(a_Figures.m_Passes.m_u64OutdoorRoomWalks, u64Portals));
            Line(3, bCString("Cull portal rooms: ") + Text.Share(a_Figures.m_Passes.m_u64CameraRoomWalk, u64Portals));
            Line(2, bCString("World: ") + Text.Share(a_Figures.m_Passes.m_u64World, u64Culling));
            Line(1, bCString("PrePasses: ") + Text.Share(u64Pre, u64Total));
            Line(2, bCString("Requesting: ") + Text.Share(a_Figures.m_Passes.m_u64PrePassRequesting, u64Pre));
            Line(2, bCString("Executing: ") + Text.Share(a_Figures.m_Passes.m_u64PrePassExecuting, u64Pre));
            Draws(1, "Execution: ", Text.Share(u64Exec, u64Total), a_Figures.m_Passes.m_u32ExecutionDraws);
            // Requesting is measured against the execution time, while the drawing passes below
            // are measured against the whole total. The percentages under "Execution" therefore
            // have two different bases and cannot be added together.
            Line(2, bCString("Requesting: ") + Text.Share(a_Figures.m_Passes.m_u64Requesting, u64Exec));
            Draws(2, "ZPass: ", Text.Share(a_Figures.m_Passes.m_u64ZPass, u64Total),
                  a_Figures.m_Passes.m_u32ZPassDraws);
            Draws(2, "ShadowMask: ", Text.Share(a_Figures.m_Passes.m_u64ShadowMask, u64Total),
                  a_Figures.m_Passes.m_u32ShadowMaskDraws);
            Draws(2, "Solid: ", Text.Share(a_Figures.m_Passes.m_u64Solid, u64Total),
                  a_Figures.m_Passes.m_u32SolidDraws);
            Draws(2, "Alpha+Refracted: ", Text.Share(a_Figures.m_Passes.m_u64AlphaRefracted, u64Total),
                  a_Figures.m_Passes.m_u32AlphaRefractedDraws);
            // Kept in a member because AddShadows runs as a separate call and needs the same
            // total.
            m_u64LastTotal = u64Total;
        }

        void AddShadows(eSRenderStatistics const & a_Figures)
        {
            CTimeText const Text;
            Line(0, "Shadows:");
            Count(1, "Entities: ", a_Figures.m_Passes.m_u32ShadowEntities);
            Count(1, "RenderOp's: ", a_Figures.m_Passes.m_u32ShadowRenderOps);
            Line(1, bCString("Culling Time: ") + Text.Time(a_Figures.m_Passes.m_u64ShadowCulling));
            Line(1, bCString("Execution Time: ") + Text.Time(a_Figures.m_Passes.m_u64ShadowExecution));
            // The parent is the shadow execution time, which the line above shows without a share.
            Line(2, bCString("Requesting: ") +
                        Text.Share(a_Figures.m_Passes.m_u64ShadowRequesting, a_Figures.m_Passes.m_u64ShadowExecution));
            // Measured against the performance total, to which the shadow times are not added. The
            // figure compares shadow drawing with the rest of the work and can exceed 100: 3,000
            // ticks against a total of 2,000 shows 150%.
            Draws(2, "Render: ", Text.Share(a_Figures.m_Passes.m_u64ShadowRender, m_u64LastTotal),
                  a_Figures.m_Passes.m_u32ShadowRenderDraws);
        }

        eCRenderSystemAdmin & m_Admin;
        TSU64                 m_u64LastTotal = 0; // the performance total of this update
    };

    // One row per entity the current camera's database extracted.
    class eCStatisticFrustumItems : public eCStatisticList
    {
    public:
        eCStatisticFrustumItems() : eCStatisticList(bCString("Frustum Items")) {}

        TSI32    GetColumnCount() override { return 2; }
        bCString GetColumnName(TSI32 a_iColumn) override
        {
            return bCString(a_iColumn == 0 ? "Name" : a_iColumn == 1 ? "View Range" : "");
        }
        TSBool FirstItem() override
        {
            // Each walk begins by taking the current camera's database again, so a change of
            // camera shows up at the next walk. The rows that follow stay with this database even
            // if the camera changes meanwhile.
            m_pDatabase = eCRenderSystemAdmin::GetCurrentCameraDatabase();
            m_iItem     = 0;
            // An empty list or a missing database gives TSFalse at once, and the walk has no rows.
            return m_pDatabase && m_iItem < m_pDatabase->GetExtractedItems().GetCount();
        }
        TSBool NextItem() override
        {
            ++m_iItem;
            // The count is read again at each step, so a list that has become shorter during the
            // walk ends it early.
            return m_pDatabase && m_iItem < m_pDatabase->GetExtractedItems().GetCount();
        }
        bCString GetItemText(TSI32 a_iColumn) override
        {
            eCGeometryEntity const * pEntity = CurrentEntity();
            // A row whose item or entity is null keeps its place and shows empty cells.
            if (!pEntity)
                return bCString();
            if (a_iColumn == 0)
                return pEntity->GetName();
            if (a_iColumn == 1)
                return bCString::GetFormattedString("%.1f", static_cast<double>(pEntity->GetViewRange()));
            return bCString();
        }
        TSI32 GetItemData(TSI32 a_iColumn) const override
        {
            eCGeometryEntity const * pEntity = CurrentEntity();
            // The range is cut to a whole number: 12.7 gives 12 here, while the cell's text shows
            // "12.7". The name column and a missing entity give 0.
            return a_iColumn == 1 && pEntity ? static_cast<TSI32>(pEntity->GetViewRange()) : 0;
        }
        eEStatisticListSortMode GetSortMode(TSI32 a_iColumn) override
        {
            // View ranges compare as numbers, since as text "100" would come before "20". Any
            // other column compares as text.
            return a_iColumn == 1 ? eEStatisticListSortMode_Number : eEStatisticListSortMode_String;
        }

    private:
        eCGeometryEntity const * CurrentEntity() const
        {
            // After the last row the index equals the count, and the list may also have shrunk
            // since FirstItem. Both cases give null here, so the cell methods need only this one
            // test.
            if (!m_pDatabase || m_iItem >= m_pDatabase->GetExtractedItems().GetCount())
                return nullptr;
            eCFrustumElementItem const * pItem = m_pDatabase->GetExtractedItems()[m_iItem];
            return pItem ? pItem->GetEntity() : nullptr;
        }

        // Not owned. It is set by FirstItem and used by the calls after it, so the database must
        // live until the walk is over.
        eCFrustumDatabase * m_pDatabase = nullptr;
        TSI32               m_iItem     = 0;
    };
} // namespace

eCStatistic * eCRenderSystemAdmin::CreateStatistics()
{
    // The renderer page gets this admin, whose figures it reads and clears. The child page needs
    // no admin, because it finds the current camera's database through a static method. The caller
    // receives only the parent page, with the child attached.
    eCStatisticRenderer * pRenderer = new eCStatisticRenderer(*this);
    pRenderer->AddChild(new eCStatisticFrustumItems);
    return pRenderer;
}
