#include <algorithm>
#include <cstdint>

#include "Scripts/Script/ts_pscollisionshape.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/Damage/ts_damagescripts.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_entity.h"

// Harm by things that move or burn: a falling log, a rolling stone, fire.
// A static thing never hurts; a moving thing only where its shape touches
// a character's movement or weapon shape (a body that falls as a rag-doll,
// which carries an animation, hurts wherever it lands). A victim at the
// end of its hit points dies and is pushed along the thing's flight.

namespace
{
    constexpr float g_fPhysicalKnockCap = 5000.0f;

    gCScriptByName const s_PhysicalDoDamage("DoDamage");
    gCScriptByName const s_PhysicalRagDollKill("RagDollKill");

    bool TouchesACharacter(Entity const & a_Thing)
    {
        eCEntity * pThing = a_Thing.GetInstance();
        if (pThing && pThing->GetPropertySet(eEPropertySetType_Animation))
            return true;
        PSCollisionShape const Shape(a_Thing);
        for (int i = 0; i < Shape.GetNumTouchingShapes(); ++i)
        {
            int const iGroup = Shape.GetTouchingShapeGroup(i);
            if (iGroup == eEShapeGroup_Movement || iGroup == eEShapeGroup_WeaponTrigger)
                return true;
        }
        return false;
    }

    std::intptr_t PhysicalHit(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                              std::intptr_t a_iDamage, bool a_bTouchTests)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (a_bTouchTests)
        {
            if (PSCollisionShape(Call.Self).GetCollisionGroup() == eECollisionGroup_Static)
                return 0;
            if (!TouchesACharacter(Call.Self))
                return 0;
        }
        if (s_PhysicalDoDamage(Call.Self, Call.Other, a_iDamage) == 0)
            return 0;
        if (PSSkills(Call.Other).GetHitPoints() < 1)
        {
            s_PhysicalRagDollKill(DamageAttackerOf(Call.Self), Call.Other, 0);
            bCVector const vecVelocity = Call.Self.GetVelocity();
            float const    fSpeedSq    = vecVelocity.GetSquareMagnitude();
            if (fSpeedSq > 1e-6f)
            {
                float const fStrength = std::min(vecVelocity.GetMagnitude(), g_fPhysicalKnockCap);
                PSAnimation(Call.Other).AddForceAtPos(vecVelocity.GetNormalized() * fStrength, Call.Self.GetPosition());
            }
            DamageStartRagDollDead(Call.Other);
        }
        return 1;
    }

    std::intptr_t DoPhysicalDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                   std::intptr_t a_iDamage)
    {
        return PhysicalHit(a_pUnit, a_pSelf, a_pOther, a_iDamage, true);
    }

    std::intptr_t DoFireDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                               std::intptr_t a_iDamage)
    {
        return PhysicalHit(a_pUnit, a_pSelf, a_pOther, a_iDamage, false);
    }

    gCScriptRegistration const s_RegDoPhysicalDamage("DoPhysicalDamage", &DoPhysicalDamage, __FILE__);
    gCScriptRegistration const s_RegDoFireDamage("DoFireDamage", &DoFireDamage, __FILE__);
} // namespace
