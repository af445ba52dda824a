#include "game/character/ts_npc_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/script/ts_scriptroutine_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCNPC_PS, eCEntityPropertySet)

namespace
{
    constexpr TSU16 g_u16NPCVersion = 1;

    bool HasAIMode(gCNPC_PS const & a_NPC, gEAIMode a_enuMode)
    {
        eCEntity const * pEntity = a_NPC.GetEntity();
        if (!pEntity)
            return false;
        auto const * pRoutine =
            static_cast<gCScriptRoutine_PS const *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine));
        return pRoutine && pRoutine->GetAIMode() == a_enuMode;
    }
} // namespace

TSU16 gCNPC_PS::GetVersion() const
{
    return g_u16NPCVersion;
}

TSBool gCNPC_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCNPC_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16NPCVersion);
}

bool gCNPC_PS::IsDead() const
{
    return HasAIMode(*this, gEAIMode_Dead);
}

bool gCNPC_PS::IsDown() const
{
    return HasAIMode(*this, gEAIMode_Down);
}
