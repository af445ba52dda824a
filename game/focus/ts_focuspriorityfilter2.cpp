/*
 * Turns an integer priority into a pass decision and a score. The base class's OnFilter does this
 * for the whole family, and the derived classes override only the virtual GetPriority it calls.
 * Both overrides ask a script first and fall back to the base priority when that script is not
 * valid.
 */
#include "game/focus/ts_focuspriorityfilter2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/interaction/ts_interaction_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCFocusInteractPriorityFilter2, gCFocusInteractFilter2)

gCFocusInteractPriorityFilter2::gCFocusInteractPriorityFilter2() = default;

gCFocusInteractPriorityFilter2::~gCFocusInteractPriorityFilter2() = default;

TSI32 gCFocusInteractPriorityFilter2::GetPriority(eCEntity *, eCEntity *)
{
    return gEFocusPriority_Normal;
}

// Pass and score are separate answers: priority 1 passes with score 0, while a rejected candidate
// also gets 0. The normal priority 3 gives (3 - 1) / 6, about 0.33.
bool gCFocusInteractPriorityFilter2::OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity *,
                                              eCGeometryEntity * a_pCandidate, TSF32 * a_pScore, bCMatrix const *)
{
    TSI32 const iPriority = GetPriority(a_pPosition, a_pCandidate);
    TSF32       fRaw      = 0.0f;
    bool const  bPass     = iPriority > 0;
    if (bPass)
        fRaw = static_cast<TSF32>(iPriority - 1) / 6.0f;
    if (a_pScore)
        *a_pScore = fRaw;
    return bPass;
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusInteractGlobalScriptPriorityFilter2, gCFocusInteractPriorityFilter2)
{
    TS_PROPERTY_MEMBER(gCFocusInteractGlobalScriptPriorityFilter2, m_PriorityScript, "PriorityScript");
}

gCFocusInteractGlobalScriptPriorityFilter2::gCFocusInteractGlobalScriptPriorityFilter2() = default;

gCFocusInteractGlobalScriptPriorityFilter2::~gCFocusInteractGlobalScriptPriorityFilter2() = default;

// The script's result is used as the priority itself, so a script rejects a candidate by returning
// 0 or less. Its entity arguments come in the reverse order of this method's parameters.
TSI32 gCFocusInteractGlobalScriptPriorityFilter2::GetPriority(eCEntity * a_pPosition, eCEntity * a_pCandidate)
{
    if (m_PriorityScript.IsScriptValid())
        return m_PriorityScript.CallScript(a_pCandidate, a_pPosition, 0);
    // The class name in the call bypasses virtual dispatch; a plain GetPriority call would recurse
    // into this override without end.
    return gCFocusInteractPriorityFilter2::GetPriority(a_pPosition, a_pCandidate);
}

TS_IMPLEMENT_PROPERTYOBJECT(gCFocusInteractScriptPriorityFilter2, gCFocusInteractPriorityFilter2)

gCFocusInteractScriptPriorityFilter2::gCFocusInteractScriptPriorityFilter2() = default;

gCFocusInteractScriptPriorityFilter2::~gCFocusInteractScriptPriorityFilter2() = default;

TSI32 gCFocusInteractScriptPriorityFilter2::GetPriority(eCEntity * a_pPosition, eCEntity * a_pCandidate)
{
    // The cast relies on the property set type asked for. Without a candidate or an interaction
    // set the pointer is null, and the normal priority applies.
    auto const * pInteraction =
        a_pCandidate
            ? static_cast<gCInteraction_PS const *>(a_pCandidate->GetPropertySet(eEPropertySetType_Interaction))
            : nullptr;
    if (pInteraction && pInteraction->GetFocusPriorityScript().IsScriptValid())
        return pInteraction->GetFocusPriorityScript().CallScript(a_pCandidate, a_pPosition, 0);
    return gCFocusInteractPriorityFilter2::GetPriority(a_pPosition, a_pCandidate);
}
