/*
 * Describes and starts a command that spawns one entity for a running effect. The registered
 * properties say what to spawn, where, and under which index; OnStart resolves the template and
 * passes them to Spawn together with the effect's target, owner, matrix, entity map and entity
 * list. OnStart leaves the command itself unchanged, so the records of a run belong to the effect.
 * The setters bracket their writes with change notifications.
 */
#include "game/effects/ts_effectcommandspawnentity.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/effects/ts_effect.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandSpawnEntity, gCEffectCommandEntity)
{
    TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntity, m_iEntityIndex, "EntityIndex", "General",
                       "The index in the effect's entity map to store the spawnee at. Pass a negative value if you "
                       "don't want to reference the entity later using modification or kill commands.",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntity, m_TemplateEntity, "TemplateEntity", "General",
                       "The template entity to spawn.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntity, m_strBoneName, "BoneName", "General",
                       "The bone to spawn the template at. Please note that unless you set the CoordinateSystem "
                       "property to gEEffectLink_TargetBone, the spawned entity will not be attached to the bone.",
                       bEPropertyType_Default, 0);
    // Called on the container type, not on the member, so this default is not tied to the one
    // property registered next.
    bTPropertyContainer<gEEffectLink>::SetDefault(gEEffectLink_TargetEntity);
    // The chained calls pair each link value with its name; a link added to the enum needs its own
    // pair here.
    TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntity, m_enuCoordinateSystem, "CoordinateSystem", "General",
                       "The link type determines the parent entity to link the spawnee to. Specify "
                       "gEEffectLink_Independant if you do not want the spawnee to be attached to neither the target "
                       "entity nor a bone of the target entity's skeleton.",
                       bEPropertyType_Default, 0)
        .AddEnumValue("gEEffectLink_Independent", gEEffectLink_Independent)
        .AddEnumValue("gEEffectLink_TargetEntity", gEEffectLink_TargetEntity)
        .AddEnumValue("gEEffectLink_TargetBone", gEEffectLink_TargetBone);
    TS_PROPERTY_MEMBER(gCEffectCommandSpawnEntity, m_Offset, "Offset", "General", "", bEPropertyType_Default, 0);
}

gCEffectCommandSpawnEntity::gCEffectCommandSpawnEntity() = default;

gCEffectCommandSpawnEntity::~gCEffectCommandSpawnEntity() = default;

void gCEffectCommandSpawnEntity::Destroy() {}

bEResult gCEffectCommandSpawnEntity::PostInitializeProperties()
{
    // Zero would be a real index in the effect's map, so the unset state has to be negative.
    m_iEntityIndex = -1;
    return gCEffectCommandEntity::PostInitializeProperties();
}

TSI32 gCEffectCommandSpawnEntity::GetCommandPriority() const
{
    // At equal time offsets SortItems puts higher priorities first. A spawn at 2.0 therefore
    // starts before a command of priority 10 at 2.0, which can then find the entity by its index;
    // a command at 1.9 still comes earlier whatever its priority.
    return 1000;
}

bCString gCEffectCommandSpawnEntity::GetCommandString() const
{
    return bCString("SpawnEntity");
}

void gCEffectCommandSpawnEntity::GetDependencies(bTObjArray<bCString> &, bTObjArray<bCString> &,
                                                 bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    // The proxy is added as it stands, without calling GetEntity; the resource and name lists are
    // left untouched.
    a_arrTemplates.Add(m_TemplateEntity);
}

TSBool gCEffectCommandSpawnEntity::Prefetch()
{
    // A template that does not resolve is skipped and the result is still true, so callers cannot
    // use it to detect a missing template.
    if (eCTemplateEntity * pTemplate = m_TemplateEntity.GetEntity())
        pTemplate->Prefetch(bCVector(0.0f, 0.0f, 0.0f), TSTrue);
    return TSTrue;
}

void gCEffectCommandSpawnEntity::OnStart(gSEffectCommandInstance & a_Instance) const
{
    gCEffect * pEffect = a_Instance.m_pEffect;
    // Without a scene admin or an effect the start ends quietly: no entity is made and nothing is
    // reported. The effect must be checked before the call below, which takes most of its
    // arguments from it.
    if (!eCSceneAdmin::GetInstance() || !pEffect)
        return;
    // The template is resolved at this moment, not when the command was loaded, and a null result
    // is passed on to Spawn. The map and the list are the effect's own, which lets the spawnee be
    // found after this call has returned.
    Spawn(m_TemplateEntity.GetEntity(), m_iEntityIndex, m_enuCoordinateSystem.GetValue(), m_strBoneName, m_Offset,
          pEffect->GetTarget(), pEffect->GetOwner(), &pEffect->GetTargetMatrix(), pEffect->GetSpawnedEntityMap(),
          pEffect->GetSpawnedEntities(), pEffect->IsPermanentEnabled());
}

void gCEffectCommandSpawnEntity::SetEntityIndex(TSI32 const & a_iEntityIndex)
{
    // Enter comes before the write and Exit after it, both with the registered property name; the
    // other setters keep the same order. Writing through AccessEntityIndex sends neither.
    NotifyPropertyValueChangedEnterEx("EntityIndex", TSFalse);
    m_iEntityIndex = a_iEntityIndex;
    NotifyPropertyValueChangedExitEx("EntityIndex", TSFalse);
}

void gCEffectCommandSpawnEntity::SetTemplateEntity(eCTemplateEntityProxy const & a_TemplateEntity)
{
    NotifyPropertyValueChangedEnterEx("TemplateEntity", TSFalse);
    m_TemplateEntity = a_TemplateEntity;
    NotifyPropertyValueChangedExitEx("TemplateEntity", TSFalse);
}

void gCEffectCommandSpawnEntity::SetBoneName(bCString const & a_strBoneName)
{
    NotifyPropertyValueChangedEnterEx("BoneName", TSFalse);
    m_strBoneName = a_strBoneName;
    NotifyPropertyValueChangedExitEx("BoneName", TSFalse);
}

void gCEffectCommandSpawnEntity::SetCoordinateSystem(bTPropertyContainer<gEEffectLink> const & a_enuCoordinateSystem)
{
    NotifyPropertyValueChangedEnterEx("CoordinateSystem", TSFalse);
    m_enuCoordinateSystem = a_enuCoordinateSystem;
    NotifyPropertyValueChangedExitEx("CoordinateSystem", TSFalse);
}

void gCEffectCommandSpawnEntity::SetOffset(bCMotion const & a_Offset)
{
    NotifyPropertyValueChangedEnterEx("Offset", TSFalse);
    m_Offset = a_Offset;
    NotifyPropertyValueChangedExitEx("Offset", TSFalse);
}
