#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

namespace
{
    // How high (cm) a character may jump up or down on free navigation, by
    // species: people climb most, beasts less, the rest (and a species
    // number no table knows) hardly at all. A person without hit points is
    // helped over less.
    std::intptr_t GetMaxFreeNavJumpHeightDiff(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                              std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSNpc const        Npc(Call.Self);
        switch (static_cast<gESpecies>(Npc.PropertySpecies))
        {
        case gESpecies_Human:
            return PSSkills(Call.Self).GetHitPoints() == 0 ? 200 : 450;
        case gESpecies_Lizard:
        case gESpecies_Ashbeast:
        case gESpecies_Dragonfly:
        case gESpecies_Skeleton:
        case gESpecies_Swampmummy:
        case gESpecies_Skeleton_Tame:
        case gESpecies_Gnome:
        case gESpecies_Vulture:
        case gESpecies_Ogre:
        case gESpecies_Ogre_Tame:
            return 300;
        case gESpecies_Brontok:
        case gESpecies_Wolf_Tame:
        case gESpecies_Lurker:
        case gESpecies_Mantis:
        case gESpecies_Scorpion:
        case gESpecies_Rotworm:
        case gESpecies_Boar:
        case gESpecies_Wolf:
        case gESpecies_Stingrat:
        case gESpecies_Zezarodizev:
            return 200;
        default:
            return 50;
        }
    }

    // How far (cm) across a free navigation jump may reach, for everyone.
    std::intptr_t GetMaxFreeNavJumpXZDiff(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 750;
    }

    gCScriptRegistration const s_RegGetMaxFreeNavJumpHeightDiff("GetMaxFreeNavJumpHeightDiff",
                                                                &GetMaxFreeNavJumpHeightDiff, __FILE__);
    gCScriptRegistration const s_RegGetMaxFreeNavJumpXZDiff("GetMaxFreeNavJumpXZDiff", &GetMaxFreeNavJumpXZDiff,
                                                            __FILE__);
} // namespace
