#ifndef TS_WRAPPER_EMFX3SKELETALMOTION_H_INCLUDED
#define TS_WRAPPER_EMFX3SKELETALMOTION_H_INCLUDED

// eCWrapper_emfx3SkeletalMotion: a handle on the kit motion of one motion
// resource. Nothing in the engine sets its resource yet; made, copied or
// created it holds none, and IsMotionUsed is always false.
//
// Its own allocating new reports an exhausted memory admin as the fatal
// "Critical memory error" under this file's module path and ends the
// process, so that no constructor ever runs on a null block.

#include <cstddef>

#include "bedrock/kernel/ts_objectbase.h"
#include "engine_export.h"

namespace AnimKit
{
    class Motion;
} // namespace AnimKit
class eCMotionResource2;

class ENGINE_EXPORT eCWrapper_emfx3SkeletalMotion : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(eCWrapper_emfx3SkeletalMotion, bCObjectBase)

public:
    using bCObjectBase::operator new;
    using bCObjectBase::operator delete;
    static void *       operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                               char const * a_pcFile, TSI32 a_iLine) noexcept;
    static void         operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept;

    // The module path and line the allocation failure is reported under.
    static char const * const ms_pcModulePath;
    static constexpr TSI32    ms_iAllocationFailureLine = 83;

public:
    eCWrapper_emfx3SkeletalMotion();
    eCWrapper_emfx3SkeletalMotion(eCWrapper_emfx3SkeletalMotion const & a_Source);
    eCWrapper_emfx3SkeletalMotion & operator=(eCWrapper_emfx3SkeletalMotion const & a_Source);
    ~eCWrapper_emfx3SkeletalMotion() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;           // Destroy, then success
    void     Destroy() override;          // forgets the resource

    // The kit motion of the held resource; null while none is held.
    AnimKit::Motion *   GetMotion() const;
    eCMotionResource2 * GetMotionResource() const { return m_pResource; }
    TSBool              IsMotionUsed() const { return TSFalse; }

protected:
    void Invalidate() { m_pResource = nullptr; }

private:
    eCMotionResource2 * m_pResource = nullptr;
};

#endif
