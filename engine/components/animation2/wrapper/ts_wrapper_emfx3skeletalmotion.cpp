/*
 * Gives the property system a small object that holds a borrowed pointer to one motion resource
 * and looks the kit motion up through it on demand. Construction, Create, Destroy and destruction
 * all end in Invalidate, which only nulls the pointer and releases nothing.
 */
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3skeletalmotion.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/core/ts_objectallocation.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCWrapper_emfx3SkeletalMotion, bCObjectBase)

char const * const eCWrapper_emfx3SkeletalMotion::ms_pcModulePath =
    "engine\\components\\animation2\\wrapper\\ts_wrapper_emfx3SkeletalMotion";

void * eCWrapper_emfx3SkeletalMotion::operator new(std::size_t a_Size, char const * a_pcTypeName,
                                                   char const * a_pcObjectName, char const * a_pcFile,
                                                   TSI32 a_iLine) noexcept
{
    return g_NewObjectOrEnd(a_Size, a_pcTypeName, a_pcObjectName, a_pcFile, a_iLine, ms_pcModulePath,
                            ms_iAllocationFailureLine);
}

// Counterpart of the operator new above: the language calls it with the same extra arguments only
// if a constructor throws, and it needs just the block.
void eCWrapper_emfx3SkeletalMotion::operator delete(void * a_pBlock, char const *, char const *, char const *,
                                                    TSI32) noexcept
{
    bCObjectBase::operator delete(a_pBlock);
}

eCWrapper_emfx3SkeletalMotion::eCWrapper_emfx3SkeletalMotion()
{
    Invalidate();
}

eCWrapper_emfx3SkeletalMotion::eCWrapper_emfx3SkeletalMotion(eCWrapper_emfx3SkeletalMotion const & a_Source)
    : bCObjectBase()
{
    Invalidate();
    // Only base state is copied; m_pResource stays null, so a copy never shares the source's
    // resource.
    bCObjectBase::OnCopyFrom(a_Source);
}

eCWrapper_emfx3SkeletalMotion & eCWrapper_emfx3SkeletalMotion::operator=(eCWrapper_emfx3SkeletalMotion const & a_Source)
{
    // Assignment leaves the target's own m_pResource as it was.
    if (this != &a_Source)
        bCObjectBase::OnCopyFrom(a_Source);
    return *this;
}

eCWrapper_emfx3SkeletalMotion::~eCWrapper_emfx3SkeletalMotion()
{
    Invalidate();
}

TSU16 eCWrapper_emfx3SkeletalMotion::GetVersion() const
{
    return 1;
}

bEResult eCWrapper_emfx3SkeletalMotion::Create()
{
    Destroy();
    return bEResult_Ok;
}

void eCWrapper_emfx3SkeletalMotion::Destroy()
{
    Invalidate();
}

// Asked anew on each call, never cached here.
AnimKit::Motion * eCWrapper_emfx3SkeletalMotion::GetMotion() const
{
    return m_pResource ? m_pResource->GetEMFX3Motion() : nullptr;
}
