#include "game/combat/ts_combatai.h"

#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatAI, gCCombatObject)
{
    TS_PROPERTY_MEMBER(gCCombatAI, m_enuCombatWalkMode, "CombatWalkMode", "AI",
                       "The walk mode for this ai while fighting", bEPropertyType_Default, 0)
        .AddEnumValue("gEWalkMode_Run", gEWalkMode_Run)
        .AddEnumValue("gEWalkMode_Sneak", gEWalkMode_Sneak)
        .AddEnumValue("gEWalkMode_Walk", gEWalkMode_Walk)
        .AddEnumValue("gEWalkMode_Sprint", gEWalkMode_Sprint);
    TS_PROPERTY_MEMBER(gCCombatAI, m_fMinDistance, "MinDistance", "AI", "The minimum distance to hold",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAI, m_fMaxDistance, "MaxDistance", "AI", "The maximum distance to hold",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAI, m_fMinWalkDuration, "MinWalkDuration", "FightAI",
                       "The minimum walk duration for this AI", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAI, m_fMaxWalkDuration, "MaxWalkDuration", "FightAI",
                       "The maximum walk duration for this AI", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAI, m_fMinWaitDuration, "MinWaitDuration", "FightAI", "The minimum duration for this AI",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatAI, m_fMaxWaitDuration, "MaxWaitDuration", "FightAI", "The maximum duration for this AI",
                       bEPropertyType_Default, 0);
}

gCCombatAI::gCCombatAI() = default;

gCCombatAI::gCCombatAI(gCCombatAI const & a_Source) : gCCombatObject(a_Source)
{
    *this = a_Source;
}

gCCombatAI & gCCombatAI::operator=(gCCombatAI const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatObject::operator=(a_Source);
    m_enuCombatWalkMode = a_Source.m_enuCombatWalkMode;
    m_fMinDistance      = a_Source.m_fMinDistance;
    m_fMaxDistance      = a_Source.m_fMaxDistance;
    m_fMinWalkDuration  = a_Source.m_fMinWalkDuration;
    m_fMaxWalkDuration  = a_Source.m_fMaxWalkDuration;
    m_fMinWaitDuration  = a_Source.m_fMinWaitDuration;
    m_fMaxWaitDuration  = a_Source.m_fMaxWaitDuration;
    return *this;
}

gCCombatAI::~gCCombatAI() = default;

bEResult gCCombatAI::PostInitializeProperties()
{
    m_fMinWaitDuration = 0.1f;
    m_fMaxWaitDuration = 0.1f;
    return gCCombatObject::PostInitializeProperties();
}

gECombatMove gCCombatAI::SelectNextMove(gCCombatSystem_PS *, eCGeometryEntity *, gECombatMove)
{
    return gECombatMove_None;
}

gECombatMove gCCombatAI::SelectComboMove(gCCombatSystem_PS *, eCGeometryEntity *, gECombatMove)
{
    return gECombatMove_None;
}

TSBool gCCombatAI::IsToNear(gCCombatSystem_PS *, TSF32 a_fDistance)
{
    return m_fMinDistance > a_fDistance;
}

TSBool gCCombatAI::IsToFar(gCCombatSystem_PS *, TSF32 a_fDistance)
{
    return a_fDistance > m_fMaxDistance;
}
