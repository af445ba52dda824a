#ifndef TS_EFFECTCOMMANDSPAWNENTITY_H_INCLUDED
#define TS_EFFECTCOMMANDSPAWNENTITY_H_INCLUDED

// gCEffectCommandSpawnEntity: creates one entity from TemplateEntity when
// its effect reaches the command's time offset (priority 1000, "SpawnEntity")
// and is finished in that step. The spawnee is placed at the effect's target
// (the bone BoneName when the target's animation knows it, else the target's
// world matrix, then times the effect's matrix) or, without a target, at the
// effect's matrix; then times Offset. CoordinateSystem decides whether it is
// a child of the target (TargetEntity, TargetBone) and attached to the bone
// (TargetBone with a bone name and an animation). It is filed in the
// effect's map under EntityIndex (0 or more; -1 files nothing) and, for a
// permanent effect, listed with the effect, else killed at once unless it
// ends by itself. A template that does not resolve spawns nothing.
//
// Stored form: the command's property-object form, then u16 1.

#include "bedrock/math/ts_motion.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game/effects/ts_effectcommand.h"
#include "game_export.h"

class GAME_EXPORT gCEffectCommandSpawnEntity : public gCEffectCommandEntity
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandSpawnEntity, gCEffectCommandEntity)

public:
    gCEffectCommandSpawnEntity();
    ~gCEffectCommandSpawnEntity() override;

public:
    void     Destroy() override;
    bEResult PostInitializeProperties() override; // EntityIndex -1
    TSI32    GetCommandPriority() const override; // 1000
    bCString GetCommandString() const override;   // "SpawnEntity"
    // Appends TemplateEntity to the templates, also when it is empty.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    // Prefetches the template (zero vector, recursive); true.
    TSBool Prefetch() override;

public:
    TSI32 const &                             GetEntityIndex() const { return m_iEntityIndex; }
    TSI32 &                                   AccessEntityIndex() { return m_iEntityIndex; }
    void                                      SetEntityIndex(TSI32 const & a_iEntityIndex);
    eCTemplateEntityProxy const &             GetTemplateEntity() const { return m_TemplateEntity; }
    eCTemplateEntityProxy &                   AccessTemplateEntity() { return m_TemplateEntity; }
    void                                      SetTemplateEntity(eCTemplateEntityProxy const & a_TemplateEntity);
    bCString const &                          GetBoneName() const { return m_strBoneName; }
    bCString &                                AccessBoneName() { return m_strBoneName; }
    void                                      SetBoneName(bCString const & a_strBoneName);
    bTPropertyContainer<gEEffectLink> const & GetCoordinateSystem() const { return m_enuCoordinateSystem; }
    bTPropertyContainer<gEEffectLink> &       AccessCoordinateSystem() { return m_enuCoordinateSystem; }
    void             SetCoordinateSystem(bTPropertyContainer<gEEffectLink> const & a_enuCoordinateSystem);
    bCMotion const & GetOffset() const { return m_Offset; }
    bCMotion &       AccessOffset() { return m_Offset; }
    void             SetOffset(bCMotion const & a_Offset);

protected:
    void OnStart(gSEffectCommandInstance & a_Instance) const override;

public:
    TSI32                             m_iEntityIndex = -1;
    eCTemplateEntityProxy             m_TemplateEntity;
    bCString                          m_strBoneName;
    bTPropertyContainer<gEEffectLink> m_enuCoordinateSystem;
    bCMotion m_Offset = bCMotion(bCVector(0.0f, 0.0f, 0.0f), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
};

#endif
