#ifndef TS_ACTORATTACHMENT_H_INCLUDED
#define TS_ACTORATTACHMENT_H_INCLUDED

// eCActorAttachment: an entity glued to a bone of an animation component,
// kept by value in the component's attachment list. Each update places the
// entity at the bone's world matrix (times the offset, when there is one);
// a bone name that no node has leaves the entity at the owner entity's
// transform and is looked up again on the next update. With a life time the
// entity decays once the game time has passed the life end; an update
// callback that answers false makes it decay at once.
//
// The life end is a 32-bit game time in milliseconds compared with "life end
// < game time": across the counter's wrap (about 49.7 days of game time) an
// attachment decays early or late. The comparison is kept as it stands.
//
// Flag bits: 1 has offset, 2 has life time, 4 owned (the attachment lets go
// of its entity when that is not a dynamic entity).

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_entityproxy.h"

class eCAnimation_PS;
class eCGeometryEntity;

class ENGINE_EXPORT eCActorAttachment
{
public:
    typedef bool (*eFUpdateCallback)(eCActorAttachment * a_pAttachment);

    static constexpr TSU8 ms_u8HasOffset   = 0x01;
    static constexpr TSU8 ms_u8HasLifeTime = 0x02;
    static constexpr TSU8 ms_u8Owned       = 0x04;

public:
    eCActorAttachment();
    eCActorAttachment(eCActorAttachment const &)             = default;
    eCActorAttachment & operator=(eCActorAttachment const &) = default;
    ~eCActorAttachment();

public:
    // Nothing without an owner. Takes the entity under AI movement control
    // and out of collisions with the owner's entity when it is a dynamic,
    // physic-relevant entity; then the first Process.
    void Create(eCAnimation_PS * a_pOwner, eCGeometryEntity * a_pEntity, bCString const & a_strBone,
                bCMatrix const * a_pOffset, TSU32 a_u32LifeTime, TSBool a_bOwned);
    // Places the entity; false when it was not placed at a bone or the owner entity.
    TSBool Process(TSU32 a_u32GameTime);
    // Gives the entity back to physics and resets.
    void Destroy();

    eCAnimation_PS *      GetAnimationPS() const { return m_pOwner; }
    eCEntityProxy const & GetEntity() const { return m_Entity; }
    TSBool                IsEntityValid() const { return m_Entity.IsEntityIDValid(); }
    bCMatrix const &      GetTransform() const { return m_matOffset; }
    // Bit 1 follows whether the matrix is the identity.
    void SetTransform(bCMatrix const & a_matOffset);
    // Life end := now + the time; bit 2 follows whether the time is not 0.
    void             SetLifeTime(TSU32 a_u32LifeTime);
    eFUpdateCallback GetUpdateCallback() const { return m_pfnCallback; }
    void             SetUpdateCallback(eFUpdateCallback a_pfnCallback) { m_pfnCallback = a_pfnCallback; }

    bCString const & GetBoneName() const { return m_strBone; }
    TSI32            GetBoneNode() const { return m_iBoneNode; }
    TSU8             GetFlags() const { return m_u8Flags; }
    TSU32            GetLifeEnd() const { return m_u32LifeEnd; }

private:
    eCAnimation_PS * m_pOwner = nullptr;
    eCEntityProxy    m_Entity;
    bCMatrix         m_matOffset;
    bCString         m_strBone;
    TSI32            m_iBoneNode   = -1;
    TSU8             m_u8Flags     = 0;
    TSU32            m_u32LifeEnd  = 0;
    eFUpdateCallback m_pfnCallback = nullptr;
};

#endif
