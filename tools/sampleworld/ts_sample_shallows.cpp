// The sample's shallows and the creature the water's script calls up there.

#include "tools/sampleworld/ts_sample_shallows.h"

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_talk.h"

char const * const g_pcSampleShallowsName = "Sample_Shallows";

namespace
{
    char const * const g_pcShallowsFloorMesh = "Sample_ShallowsFloor._xmsh";
    // The scripts spawn the creature by this name.
    char const * const g_pcShallowsCreatureName = "Tideworm";
    // Where the template is put down, the floor's depth and the square's
    // half side: flat water lies over a floor above -250 cm, and a wader's
    // feet are 150 cm or more under its surface.
    bCVector const g_vecShallowsCentre(-2000.0f, 0.0f, 5500.0f);
    TSF32 const    g_fShallowsFloorY   = -200.0f;
    TSF32 const    g_fShallowsHalfSide = 500.0f;
    TSF32 const    g_fShallowsDepth    = 500.0f;

    bool ShallowsAdd(eCTemplateEntity & a_Template, eCEntityPropertySet * a_pSet)
    {
        bool const bDone = a_Template.AddPropertySet(a_pSet);
        a_pSet->ReleaseReference(); // the template holds its own reference
        return bDone;
    }

    bool ShallowsWritePool()
    {
        eCTemplateEntity * pPool = g_SampleCreateTemplate(g_pcSampleShallowsName);
        if (!pPool)
            return false;
        // The floor: a slab a metre thick whose top lies at the floor's
        // depth, seen and stood on.
        auto * pMesh = static_cast<eCMesh_PS *>(eCMesh_PS::CreateObject());
        pMesh->PostInitializeProperties();
        pMesh->SetMeshFileName(bCString(g_pcShallowsFloorMesh));
        bool   bDone           = ShallowsAdd(*pPool, pMesh);
        auto * pShapes         = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        pShapes->AccessGroup() = eECollisionGroup_Static;
        pShapes->AccessRange() = eEPhysicRangeType_World;
        bCVector const vecCentre(0.0f, g_fShallowsFloorY - 50.0f, 0.0f);
        bool const     bBox = pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, vecCentre,
                                                bCVector(g_fShallowsHalfSide, 50.0f, g_fShallowsHalfSide)) == bEResult_Ok;
        bDone               = ShallowsAdd(*pPool, pShapes) && bBox && bDone;
        // The water: its surface in world coordinates, where the template
        // is put down.
        auto * pWater = static_cast<gCWaterZone_PS *>(gCWaterZone_PS::CreateObject());
        pWater->PostInitializeProperties();
        pWater->SetDepthRange(g_fShallowsDepth);
        g_SampleSetSquareWater(*pWater, g_vecShallowsCentre, g_fShallowsHalfSide, 0.0f);
        bDone = ShallowsAdd(*pPool, pWater) && bDone;
        return g_SampleSaveAndReleaseTemplate(pPool, g_pcSampleShallowsName) && bDone;
    }

    // The creature: a character of the sample's walker with a routine, whom
    // the water's script gives the creature's routine.
    bool ShallowsWriteCreature()
    {
        eCTemplateEntity * pCreature = g_SampleCreateTemplate(g_pcShallowsCreatureName);
        if (!pCreature)
            return false;
        auto *                      pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
        eCEntityPropertySet * const arrSets[]  = {new gCCharacterMovement_PS, new gCNPC_PS,        new gCSkills_PS,
                                                  new gCScriptRoutine_PS,     new gCNavigation_PS, pAnimation,
                                                  new gCInventory_PS};
        bool                        bDone      = true;
        for (eCEntityPropertySet * pSet : arrSets)
        {
            pSet->PostInitializeProperties();
            if (pSet == pAnimation)
                pAnimation->SetResourceFilePath(bCString(g_SampleWalkerActor()));
            bDone = ShallowsAdd(*pCreature, pSet) && bDone;
        }
        return g_SampleSaveAndReleaseTemplate(pCreature, g_pcShallowsCreatureName) && bDone;
    }
} // namespace

bool g_WriteSampleShallowsTemplates()
{
    bCBox const Floor(bCVector(-g_fShallowsHalfSide, g_fShallowsFloorY - 100.0f, -g_fShallowsHalfSide),
                      bCVector(g_fShallowsHalfSide, g_fShallowsFloorY, g_fShallowsHalfSide));
    bool        bDone = g_SampleWriteBoxMesh(g_pcShallowsFloorMesh, Floor);
    bDone             = ShallowsWritePool() && bDone;
    return ShallowsWriteCreature() && bDone;
}
