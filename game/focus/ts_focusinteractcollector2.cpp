/*
 * Gathers the entities the player could interact with and gives each a score. CollectFocus makes
 * the cheap checks on component, entity flags and item state first, and only the survivors reach
 * RateCandidate, which runs the filter list. Accepted entities are appended in the order of the
 * interaction list, unsorted. The filter list is the only state, and neither method changes it.
 */
#include "game/focus/ts_focusinteractcollector2.h"

#include <string>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/interaction/ts_interactionadmin.h"
#include "game/inventory/ts_item_ps.h"

namespace
{
    // The filter list's text is its count, as for every array; it is read
    // from its elements, never from text.
    struct gSFocusFilterArrayText
    {
        static void ValueToText(bTRefPropertyArray<gCFocusInteractFilter2 *> const & a_arrFilters, bCString & a_strText)
        {
            a_strText = "Array[";
            a_strText += bCString(std::to_string(a_arrFilters.GetCount()).c_str());
            a_strText += "]";
        }
        // Refuses every text, so setting the property from a string leaves the filters as they
        // are.
        static TSBool TextToValue(bCString const &, bTRefPropertyArray<gCFocusInteractFilter2 *> &) { return TSFalse; }
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusInteractCollector2, gCFocusCollector2)
{
    TS_PROPERTY_MEMBER_CONV(gCFocusInteractCollector2, m_arrFilters, gSFocusFilterArrayText, "Filters");
}

gCFocusInteractCollector2::gCFocusInteractCollector2() = default;

gCFocusInteractCollector2::~gCFocusInteractCollector2()
{
    m_arrFilters.RemoveAll();
}

void gCFocusInteractCollector2::CollectFocus(gSFocusContext const &         a_Context,
                                             bTObjArray<gSFocusCandidate> & a_arrCandidates)
{
    for (gCInteractionAdmin::gCIterator it; it.IsValid(); ++it)
    {
        gCInteraction_PS * pInteraction = *it;
        if (!pInteraction || pInteraction->GetFocusPriority().GetValue() == gEFocusPriority_None)
            continue;
        eCEntity * pEntity = pInteraction->GetEntity();
        if (!pEntity || pEntity == a_Context.Player || pEntity == a_Context.Camera)
            continue;
        // Both bits must be set: flags of 0x82 pass, 0x80 alone does not.
        if ((pEntity->GetEntityFlags().m_u32Bits & ms_u32NeededFlags) != ms_u32NeededFlags)
            continue;
        // Entities without an item property set skip this check and stay in the running.
        if (auto const * pItem = static_cast<gCItem_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Item)))
            if (!pItem->IsVisible() || pItem->GetSlot() != 0)
                continue;
        TSF32 fScore = 0.0f;
        if (RateCandidate(a_Context, pInteraction, fScore))
        {
            // Adds to whatever the list already holds; nothing here empties it.
            gSFocusCandidate & Candidate = a_arrCandidates.AddNew();
            Candidate.Entity.SetEntity(pEntity);
            Candidate.Score = fScore;
        }
    }
}

// a_fScore is written only once all filters have run, so an early rejection leaves it alone, while
// a sum of 0 or less is written and still answers false. An empty filter list sums to 0 and
// therefore accepts nothing.
bool gCFocusInteractCollector2::RateCandidate(gSFocusContext const & a_Context, gCInteraction_PS * a_pInteraction,
                                              TSF32 & a_fScore)
{
    if (!a_pInteraction)
        return false;
    eCGeometryEntity * pCandidate = a_pInteraction->GetGeometryEntity();
    eCGeometryEntity * pCamera    = a_Context.Camera ? a_Context.Camera->QueryGeometryEntity() : nullptr;
    eCGeometryEntity * pPlayer    = a_Context.Player ? a_Context.Player->QueryGeometryEntity() : nullptr;
    TSI32 const        iUseType   = static_cast<TSI32>(a_pInteraction->GetUseType().GetValue());
    TSF32              fSum       = 0.0f;
    TSI32 const        iCount     = m_arrFilters.GetCount();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        gCFocusInteractFilter2 * pFilter = m_arrFilters[i];
        // Skipped before the sources are looked up, so a disabled filter, or one for another use
        // type, cannot drop the candidate because a camera or player is absent.
        if (!pFilter || !pFilter->IsEnabled() || !pFilter->IsUseTypeAccepted(iUseType))
            continue;
        eCGeometryEntity * pPosition  = nullptr;
        eCGeometryEntity * pDirection = nullptr;
        switch (pFilter->GetSource())
        {
        case gEFocusSource_Camera:
            pPosition  = pCamera;
            pDirection = pCamera;
            break;
        case gEFocusSource_Player:
            pPosition  = pPlayer;
            pDirection = pPlayer;
            break;
        case gEFocusSource_PlayerPosCameraDir:
        case gEFocusSource_CameraPosPlayerDir:
            pPosition  = pPlayer;
            pDirection = pCamera;
            break;
        case gEFocusSource_Auto:
        {
            gCCameraAdmin const * pCameraAdmin = gCCameraAdmin::GetInstance();
            pPosition                          = pPlayer;
            // The position is the player's in either case; the direction follows the camera only
            // while the camera admin exists and reports movement in camera space.
            pDirection = pCameraAdmin && pCameraAdmin->IsCharacterMoveInCameraSpaceEnabled() ? pCamera : pPlayer;
            break;
        }
        // An unknown source leaves both pointers null, which rejects the candidate below.
        default:
            break;
        }
        // The filters read both sources: without them the candidate cannot
        // be rated.
        if (!pPosition || !pDirection)
            return false;
        TSF32 fValue = 0.0f;
        if (!pFilter->Filter(pPosition, pDirection, pCandidate, &fValue, &a_Context.Matrix))
            return false;
        // The value is already weighted: factor 2 with raw score 0.4 and factor 1 with raw score
        // 0.5 add up to 1.3. A failed filter that is not exclusive adds 0.
        fSum += fValue;
    }
    a_fScore = fSum;
    return fSum > 0.0f;
}
