#include "engine/components/animation2/wrapper/ts_wrapper_emfx3skeletalmotion.h"

#include <cstdio>
#include <cstdlib>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/resource/ts_motionresource2.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCWrapper_emfx3SkeletalMotion, bCObjectBase)

char const * const eCWrapper_emfx3SkeletalMotion::ms_pcModulePath =
    "engine\\components\\animation2\\wrapper\\ts_wrapper_emfx3SkeletalMotion";

void * eCWrapper_emfx3SkeletalMotion::operator new(std::size_t a_Size, char const * a_pcTypeName,
                                                   char const * a_pcObjectName, char const * a_pcFile,
                                                   TSI32 a_iLine) noexcept
{
    void * pBlock = bCMemoryAdmin::GetInstance().NewObject(static_cast<TSU32>(a_Size), a_pcTypeName, a_pcObjectName,
                                                           a_pcFile, a_iLine);
    if (pBlock)
        return pBlock;
    // The text outlives this frame: the report may keep it.
    static char s_acText[1024];
    std::snprintf(s_acText, sizeof(s_acText),
                  "Constructor: %s (%s) -> couldn\xB4t allocate the specified object using new operator. "
                  "File: %s - #Line: %d",
                  a_pcObjectName ? a_pcObjectName : "(null)", a_pcTypeName ? a_pcTypeName : "(null)",
                  a_pcFile ? a_pcFile : "(null)", a_iLine);
    bCErrorAdmin::GetInstance().CallFatalError(s_acText, "Critical memory error", ms_pcModulePath,
                                               ms_iAllocationFailureLine);
    // Whatever the answer to the report, no constructor may run on a null block.
    std::fflush(nullptr);
    std::_Exit(bCErrorAdmin::ms_iTerminateExitCode);
}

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
    bCObjectBase::OnCopyFrom(a_Source);
}

eCWrapper_emfx3SkeletalMotion & eCWrapper_emfx3SkeletalMotion::operator=(eCWrapper_emfx3SkeletalMotion const & a_Source)
{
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

AnimKit::Motion * eCWrapper_emfx3SkeletalMotion::GetMotion() const
{
    return m_pResource ? m_pResource->GetEMFX3Motion() : nullptr;
}
