// The sample's magic barriers: templates of a red and a blue wall of light
// that a play script sets down, and the two spells that break them. A
// barrier has two uses: the player's touch (the touch scripts: while it
// stands "Closed" his use walks him to it, empties his hands and has him
// look it over) and the magic use of its colour's spell (its test asks for
// that spell in his left hand and a barrier still closed; the cast takes
// it to "Destroyed"). The colour is the barrier's use type, which the
// spell's focus priority script asks, so a spell's focus never finds a
// barrier of the other colour.

#include "tools/sampleworld/ts_sample_barriers.h"

#include <initializer_list>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphactionscript.h"
#include "game/stategraph/ts_stategraphstate.h"
#include "tools/sampleworld/ts_sample_magic.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleRedBarrierName       = "Sample_RedBarrier";
char const * const g_pcSampleBlueBarrierName      = "Sample_BlueBarrier";
char const * const g_pcSampleRedBarrierSpellName  = "It_Cast_RedBarrier";
char const * const g_pcSampleBlueBarrierSpellName = "It_Cast_BlueBarrier";

namespace
{
    char const * const g_pcBarrierMesh = "Sample_MagicBarrier._xmsh";

    // A wall two metres wide and two and a half high, a hand thick; one
    // stands to look it over 80 cm before it, on the side it faces (a
    // spawned entity faces the player who brought it in).
    bCVector const g_vecBarrierHalf(100.0f, 125.0f, 5.0f);
    TSF32 const    g_fBarrierStand = 80.0f;
    // A barrier's spell is dearer than the open-lock spell.
    TSI32 const g_iBarrierSpellMana  = 20;
    TSI32 const g_iBarrierSpellValue = 90;

    struct SBarrier
    {
        char const *         m_pcName;
        gEInteractionUseType m_enuUseType;
        char const *         m_pcCan;
        char const *         m_pcInteract;
    };
    SBarrier const g_arrBarriers[] = {
        {g_pcSampleRedBarrierName, gEInteractionUseType_RedBarrier, "CanInteract_RedBarrier", "Interact_RedBarrier"},
        {g_pcSampleBlueBarrierName, gEInteractionUseType_BlueBarrier, "CanInteract_BlueBarrier",
         "Interact_BlueBarrier"},
    };

    template <typename T> T * BarrierNew()
    {
        auto * pSet = static_cast<T *>(T::CreateObject());
        pSet->PostInitializeProperties();
        return pSet;
    }

    bool BarrierAdd(eCTemplateEntity & a_Barrier, eCEntityPropertySet * a_pSet)
    {
        bool const bDone = a_Barrier.AddPropertySet(a_pSet);
        a_pSet->ReleaseReference(); // the template holds its own reference
        return bDone;
    }

    // Seen by its mesh, in the way of the rays (a line of sight, a way's
    // test, a flight) by a static box of its size, and worked from before
    // it, facing it.
    bool BarrierAddBody(eCTemplateEntity & a_Barrier)
    {
        auto * pMesh = BarrierNew<eCMesh_PS>();
        pMesh->SetMeshFileName(bCString(g_pcBarrierMesh));
        bool   bDone           = BarrierAdd(a_Barrier, pMesh);
        auto * pShapes         = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        pShapes->AccessGroup() = eECollisionGroup_Static;
        pShapes->AccessRange() = eEPhysicRangeType_World;
        bCVector const vecCentre(0.0f, g_vecBarrierHalf.GetY(), 0.0f);
        bool const     bBox       = pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, vecCentre,
                                                      g_vecBarrierHalf) == bEResult_Ok;
        bDone                     = BarrierAdd(a_Barrier, pShapes) && bBox && bDone;
        auto *             pStand = static_cast<gCNavOffset_PS *>(gCNavOffset_PS::CreateObject());
        bCQuaternion const quatFacing(0.0f, 1.0f, 0.0f, 0.0f);
        pStand->AccessOffsetPose().Add(bCMotion(bCVector(0.0f, 0.0f, g_fBarrierStand), quatFacing));
        return BarrierAdd(a_Barrier, pStand) && bDone;
    }

    // "Closed", and once broken "Destroyed" for good, whose actions take it
    // out of the drawing and out of the way of a walk or a ray.
    bool BarrierAddStates(eCTemplateEntity & a_Barrier)
    {
        auto *              pGraph     = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
        gCStateGraphState * pClosed    = pGraph->InsertNewState(bCString("Closed"));
        gCStateGraphState * pDestroyed = pGraph->InsertNewState(bCString("Destroyed"));
        if (pClosed && pDestroyed)
        {
            pClosed->AddTransition(pDestroyed);
            for (char const * pcScript : {"EventDisableRendering", "EventDisableCollision"})
            {
                auto * pAction =
                    static_cast<gCStateGraphActionCallScript *>(gCStateGraphActionCallScript::CreateObject());
                pAction->SetEnterScript(eCScriptProxyScript(bCString(pcScript)));
                pDestroyed->AddAction(pAction);
                pAction->ReleaseReference(); // the state holds its own reference
            }
        }
        pGraph->SetDefaultState(bCString("Closed"));
        bool const bDone = pClosed && pDestroyed;
        return BarrierAdd(a_Barrier, pGraph) && bDone;
    }

    // The touch by hand and the spell of its colour.
    bool BarrierAddUses(eCTemplateEntity & a_Barrier, SBarrier const & a_Kind)
    {
        g_SampleAddInteractionUse(a_Barrier, a_Kind.m_enuUseType,
                                  {gEInteractionType_Interact_Player, gEInteractionType_Magic});
        auto * pUse = static_cast<gCInteraction_PS *>(a_Barrier.GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 2)
            return false;
        gCInteraction * pTouch = pUse->GetInteractionAt(0);
        pTouch->SetCanInteractScript(eCScriptProxyScript(bCString("CanInteract_Player_TouchBarrier")));
        pTouch->SetPreInteractScript(gCScriptProxyAIFunction(bCString("PreInteract_Player_TouchBarrier")));
        pTouch->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_Player_TouchBarrier")));
        gCInteraction * pSpell = pUse->GetInteractionAt(1);
        pSpell->SetCanInteractScript(eCScriptProxyScript(bCString(a_Kind.m_pcCan)));
        pSpell->SetPreInteractScript(gCScriptProxyAIFunction(bCString("PreInteract_Magic_Object")));
        pSpell->SetInteractScript(gCScriptProxyAIFunction(bCString(a_Kind.m_pcInteract)));
        return true;
    }

    bool BarrierWriteTemplate(SBarrier const & a_Kind)
    {
        eCTemplateEntity * pBarrier = g_SampleCreateTemplate(a_Kind.m_pcName);
        if (!pBarrier)
            return false;
        bool bDone = BarrierAddBody(*pBarrier);
        bDone      = BarrierAddStates(*pBarrier) && bDone;
        bDone      = BarrierAddUses(*pBarrier, a_Kind) && bDone;
        return g_SampleSaveAndReleaseTemplate(pBarrier, a_Kind.m_pcName) && bDone;
    }
} // namespace

bool g_WriteSampleBarrierTemplates()
{
    bCVector const vecLow(-g_vecBarrierHalf.GetX(), 0.0f, -g_vecBarrierHalf.GetZ());
    bCVector const vecHigh(g_vecBarrierHalf.GetX(), 2.0f * g_vecBarrierHalf.GetY(), g_vecBarrierHalf.GetZ());
    bool           bDone = g_SampleWriteBoxMesh(g_pcBarrierMesh, bCBox(vecLow, vecHigh));
    for (SBarrier const & Kind : g_arrBarriers)
        bDone = BarrierWriteTemplate(Kind) && bDone;
    // Each spell's focus mode is named after its colour: the focus
    // library's "RedBarrier" and "BlueBarrier".
    bDone = g_SampleWriteObjectSpell(g_pcSampleRedBarrierSpellName, "redbarrier", g_iBarrierSpellMana,
                                     g_iBarrierSpellValue) &&
            bDone;
    return g_SampleWriteObjectSpell(g_pcSampleBlueBarrierSpellName, "bluebarrier", g_iBarrierSpellMana,
                                    g_iBarrierSpellValue) &&
           bDone;
}
