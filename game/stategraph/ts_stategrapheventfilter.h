#ifndef TS_STATEGRAPHEVENTFILTER_H_INCLUDED
#define TS_STATEGRAPHEVENTFILTER_H_INCLUDED

// The event filters designers put into a graph's trigger and touch lists
// and into an action's list. Each is a yes/no test of one event with no
// state of its own; they stream as property objects only.
//
// - CollisionShape: touch and untouch only (other events pass). With Group
//   not 0, some contact shape of the other party must be in that group; with
//   Material not None, some shape must have that material; the two may be
//   found on different shapes. Each test rewinds the contact iterator and
//   walks every shape to the end. An iterator without shapes (a dispatched
//   touch carries an empty one) fails every enabled test.
// - DamageAmount: damage events whose amount is at least DamageAmount.
// - IsEntity: the other entity is the one Entity resolves to (an empty
//   reference passes exactly the events without other entity).
// - IsNPC: the other entity has an NPC component (type 30).
// - IsPlayer: the other entity is the session's player, compared as they
//   are (no session or no player: events without other entity pass).
// - Script: the script answers non-zero for (self, other, event type); a
//   script that does not resolve fails.
// - Template: the other entity's creator template is the one CreatorTemplate
//   resolves to.

#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/stategraph/ts_stategraphaction.h"

class GAME_EXPORT gCStateGraphEventFilterCollisionShape : public gCStateGraphEventFilter
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphEventFilterCollisionShape, gCStateGraphEventFilter)

public:
    gCStateGraphEventFilterCollisionShape();
    ~gCStateGraphEventFilterCollisionShape() override;

public:
    bEResult Create() override;
    void     Destroy() override;
    TSBool   FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pSelf, eCEntity * a_pOther,
                         void * a_pData) override;

    bTPropertyContainer<eEShapeGroup> const &    GetGroup() const { return m_enuGroup; }
    bTPropertyContainer<eEShapeGroup> &          AccessGroup() { return m_enuGroup; }
    void                                         SetGroup(bTPropertyContainer<eEShapeGroup> const & a_enuGroup);
    bTPropertyContainer<eEShapeMaterial> const & GetMaterial() const { return m_enuMaterial; }
    bTPropertyContainer<eEShapeMaterial> &       AccessMaterial() { return m_enuMaterial; }
    void SetMaterial(bTPropertyContainer<eEShapeMaterial> const & a_enuMaterial);

protected:
    void Invalidate() {}

private:
    bTPropertyContainer<eEShapeGroup>    m_enuGroup;
    bTPropertyContainer<eEShapeMaterial> m_enuMaterial;
};

class GAME_EXPORT gCStateGraphEventFilterDamageAmount : public gCStateGraphEventFilter
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphEventFilterDamageAmount, gCStateGraphEventFilter)

public:
    gCStateGraphEventFilterDamageAmount();
    ~gCStateGraphEventFilterDamageAmount() override;

public:
    bEResult Create() override;
    void     Destroy() override;
    TSBool   FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pSelf, eCEntity * a_pOther,
                         void * a_pData) override;

    bTPropertyInt<-1> const & GetDamageAmount() const { return m_iDamageAmount; }
    bTPropertyInt<-1> &       AccessDamageAmount() { return m_iDamageAmount; }
    void                      SetDamageAmount(bTPropertyInt<-1> const & a_iAmount);

protected:
    void Invalidate() {}

private:
    bTPropertyInt<-1> m_iDamageAmount;
};

class GAME_EXPORT gCStateGraphEventFilterIsEntity : public gCStateGraphEventFilter
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphEventFilterIsEntity, gCStateGraphEventFilter)

public:
    gCStateGraphEventFilterIsEntity();
    ~gCStateGraphEventFilterIsEntity() override;

public:
    bEResult Create() override;
    void     Destroy() override;
    TSBool   FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pSelf, eCEntity * a_pOther,
                         void * a_pData) override;

    eCEntityProxy const & GetEntity() const { return m_Entity; }
    eCEntityProxy &       AccessEntity() { return m_Entity; }
    void                  SetEntity(eCEntityProxy const & a_Entity);

protected:
    void Invalidate() {}

private:
    eCEntityProxy m_Entity;
};

class GAME_EXPORT gCStateGraphEventFilterIsNPC : public gCStateGraphEventFilter
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphEventFilterIsNPC, gCStateGraphEventFilter)

public:
    gCStateGraphEventFilterIsNPC();
    ~gCStateGraphEventFilterIsNPC() override;

public:
    bEResult Create() override;
    void     Destroy() override;
    TSBool   FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pSelf, eCEntity * a_pOther,
                         void * a_pData) override;

protected:
    void Invalidate() {}
};

class GAME_EXPORT gCStateGraphEventFilterIsPlayer : public gCStateGraphEventFilter
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphEventFilterIsPlayer, gCStateGraphEventFilter)

public:
    gCStateGraphEventFilterIsPlayer();
    ~gCStateGraphEventFilterIsPlayer() override;

public:
    bEResult Create() override;
    void     Destroy() override;
    TSBool   FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pSelf, eCEntity * a_pOther,
                         void * a_pData) override;

protected:
    void Invalidate() {}
};

class GAME_EXPORT gCStateGraphEventFilterScript : public gCStateGraphEventFilter
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphEventFilterScript, gCStateGraphEventFilter)

public:
    gCStateGraphEventFilterScript();
    ~gCStateGraphEventFilterScript() override;

public:
    bEResult Create() override;
    void     Destroy() override;
    TSBool   FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pSelf, eCEntity * a_pOther,
                         void * a_pData) override;

    eCScriptProxyScript const & GetScript() const { return m_Script; }
    eCScriptProxyScript &       AccessScript() { return m_Script; }
    void                        SetScript(eCScriptProxyScript const & a_Script);

protected:
    void Invalidate() {}

private:
    eCScriptProxyScript m_Script;
};

class GAME_EXPORT gCStateGraphEventFilterTemplate : public gCStateGraphEventFilter
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphEventFilterTemplate, gCStateGraphEventFilter)

public:
    gCStateGraphEventFilterTemplate();
    ~gCStateGraphEventFilterTemplate() override;

public:
    bEResult Create() override;
    void     Destroy() override;
    TSBool   FilterEvent(gEStateGraphEventType a_enuType, eCEntity * a_pSelf, eCEntity * a_pOther,
                         void * a_pData) override;

    eCTemplateEntityProxy const & GetCreatorTemplate() const { return m_CreatorTemplate; }
    eCTemplateEntityProxy &       AccessCreatorTemplate() { return m_CreatorTemplate; }
    void                          SetCreatorTemplate(eCTemplateEntityProxy const & a_Template);

protected:
    void Invalidate() {}

private:
    eCTemplateEntityProxy m_CreatorTemplate;
};

#endif
