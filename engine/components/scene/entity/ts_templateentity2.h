#ifndef TS_TEMPLATEENTITY2_H_INCLUDED
#define TS_TEMPLATEENTITY2_H_INCLUDED

// eCTemplateEntity: the blueprint from which world entities are made, a
// small tree of entities with their property sets that is never placed in a
// world itself.
//
// For now only what entities ask of a template exists: identity (a fresh
// random identifier, registered with the scene admin when there is one, and
// a name), the helper-parent bit and the single-template test, cloning, and
// PatchEntity, which copies the template's property sets and private data
// into an entity and makes the template its creator. Template files,
// lazy content, reference templates and instances come with the template
// layer's full build.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entity2.h"

class ENGINE_EXPORT eCTemplateEntity : public eCEntity
{
public:
    // A fresh random identifier, registered when the scene admin is there.
    eCTemplateEntity();
    ~eCTemplateEntity() override;

public:
    TSU16                GetVersion() const override; // 219
    eCTemplateEntity *   QueryTemplateEntity() override;
    eSEntityID *         GetEntityID() const override;
    eCNode *             DoClone() const override;
    bCPropertyID const & GetID() const override;
    bCString const &     GetName() const override;

    virtual void   SetID(bCPropertyID const & a_ID);
    virtual TSBool IsHelperParent() const;
    virtual void   SetName(bCString const & a_strName);

public:
    void SetAsHelperParent() { m_bHelperParent = TSTrue; }
    // The root has exactly one child, and that child has none.
    TSBool IsSingleTemplate() const;
    // The data-changed time to now, which it returns.
    bCDateTime const & Modified();
    // Copies the template into the entity: each set is cloned into it (or,
    // unless forced or referenced by the template, the entity's set of the
    // type copies it), sets of types the template lacks are removed, the
    // private data is copied (keeping the entity's temporary, cached-in and
    // killed bits) and the template becomes the creator. 3 for a null or a
    // killed entity.
    bEResult PatchEntity(eCEntity * a_pEntity, TSBool a_bForce, TSBool a_bFlag);

private:
    void Register(bCPropertyID const & a_ID);
    void Unregister();

    bCPropertyID m_ID;
    eSEntityID * m_pEntry;
    bCString     m_strName;
    TSBool       m_bHelperParent;
};

#endif
