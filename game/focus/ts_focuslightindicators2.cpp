/*
 * Shows the current focus entity to the player, by a flag on the entity or by a text on the
 * screen. The highlight indicator acts as soon as it receives a candidate, while the name
 * indicator only remembers it and draws later, in OnPostRender. Both hold the entity through a
 * proxy and look it up again at each use, and both ask the focus module for the player's option
 * when they are configurable. Without a focus module the option counts as on.
 */
#include "game/focus/ts_focuslightindicators2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_locstring.h"
#include "game/focus/ts_focusmodule2.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/interaction/ts_interaction_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusHighlightIndicator2, gCFocusIndicator2)
{
    TS_PROPERTY_MEMBER(gCFocusHighlightIndicator2, m_bConfigurable, "Configurable");
}

gCFocusHighlightIndicator2::gCFocusHighlightIndicator2() = default;

gCFocusHighlightIndicator2::~gCFocusHighlightIndicator2() = default;

void gCFocusHighlightIndicator2::SetEntityHighlight(eCEntity * a_pEntity, bool a_bOn)
{
    if (!a_pEntity)
        return;
    a_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Highlighted, a_bOn ? TSTrue : TSFalse);
    if (!a_pEntity->HasPropertySet(eEPropertySetType_NPC))
        return;
    // Children that are not entities become null in the cast and are dropped by the check at the
    // top. Going deeper than one level needs a child that is itself an NPC.
    for (eCNode::eCIterator it = a_pEntity->GetChildIterator(); it != eCNode::EndIterator(); ++it)
        SetEntityHighlight(dynamic_cast<eCEntity *>(*it), a_bOn);
}

void gCFocusHighlightIndicator2::Deactivate()
{
    // The proxy keeps its entity; clearing the flag once more on the next candidate does no harm.
    SetEntityHighlight(m_Highlighted.GetEntity(), false);
}

void gCFocusHighlightIndicator2::SetFocusCandidate(gSFocusCandidate const & a_Candidate)
{
    if (m_bConfigurable)
    {
        gCFocusModule2 const * pModule = gCFocusModule2::GetInstance();
        if (pModule && !pModule->IsFocusHighlightingActive())
            return;
    }
    // Clearing must come first: when the same entity stays in focus, the reverse order would leave
    // it unmarked.
    SetEntityHighlight(m_Highlighted.GetEntity(), false);
    m_Highlighted = a_Candidate.Entity;
    SetEntityHighlight(m_Highlighted.GetEntity(), true);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFocusNameIndicator2, gCFocusIndicator2)
{
    TS_PROPERTY_MEMBER(gCFocusNameIndicator2, m_bConfigurable, "Configurable");
}

gCFocusNameIndicator2::gCFocusNameIndicator2() = default;

gCFocusNameIndicator2::~gCFocusNameIndicator2() = default;

bEResult gCFocusNameIndicator2::PostInitializeProperties()
{
    bEResult const enuResult = gCFocusIndicator2::PostInitializeProperties();
    // The default is applied only after the base class has succeeded; on failure the member keeps
    // its value.
    if (enuResult == bEResult_Ok)
        m_bConfigurable = true;
    return enuResult;
}

void gCFocusNameIndicator2::SetFocusCandidate(gSFocusCandidate const & a_Candidate)
{
    m_Named = a_Candidate.Entity;
}

void gCFocusNameIndicator2::OnPostRender()
{
    if (m_bConfigurable)
    {
        gCFocusModule2 const * pModule = gCFocusModule2::GetInstance();
        if (pModule && !pModule->IsFocusNameActive())
            return;
    }
    eCEntity * pEntity = m_Named.GetEntity();
    if (!pEntity)
        return;
    eCGeometryEntity * pGeometry = pEntity->QueryGeometryEntity();
    if (!pGeometry)
        return;
    auto const * pInteraction =
        static_cast<gCInteraction_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Interaction));
    if (!pInteraction)
        return;
    bCVector vecWorld(0.0f);
    bCVector vecScreen(0.0f);
    // A false answer means this entity shows no name, and the offsets are not used.
    if (!pInteraction->GetFocusNameOffsets(vecWorld, vecScreen))
        return;
    // An entity named Chest looks up the key FO_Chest.
    bCString strKey("FO_");
    strKey += pGeometry->GetName();
    eCLocString const Text(strKey);
    gCGUIEntityRenderer::GetInstance()->AddScreenMessage(pEntity, vecWorld, vecScreen, Text.GetText(), TSTrue,
                                                         ms_u32NameColor, 1.0f);
}

// Inherits the empty notifications of gCFocusIndicator2, so candidates handed to it have no
// effect.
TS_IMPLEMENT_PROPERTYOBJECT(gCFocusHealthIndicator2, gCFocusIndicator2)

gCFocusHealthIndicator2::gCFocusHealthIndicator2() = default;

gCFocusHealthIndicator2::~gCFocusHealthIndicator2() = default;
