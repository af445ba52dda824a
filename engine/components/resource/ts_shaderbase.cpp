/*
 * Supplies neutral answers for the shader operations, so a derived element overrides just those it
 * supports. The queries return false or 0, and the setters and Prefetch do nothing.
 */
#include "engine/components/resource/ts_shaderbase.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(eCShaderBase, bCObjectRefBase)

eCShaderBase::eCShaderBase() = default;

eCShaderBase::~eCShaderBase() = default;

bool eCShaderBase::IsBlended() const
{
    return false;
}

bool eCShaderBase::IsMasked() const
{
    return false;
}

bool eCShaderBase::IsRefracted() const
{
    return false;
}

bool eCShaderBase::IsVertexTexCoordUsed(TSI32, bool) const
{
    return false;
}

void eCShaderBase::Prefetch(TSI32) {}

// The arrays are left untouched, so whatever a caller has already gathered in them stays.
void eCShaderBase::GetDependencies(bTObjArray<bCString> &, bTObjArray<bCString> &, bTObjArray<eCTemplateEntityProxy> &)
{
}

TSU8 eCShaderBase::GetMaxInstanceCount() const
{
    return 0;
}

void eCShaderBase::SetWorldMatrix(bCMatrix const &, TSI32) {}

void eCShaderBase::SetGlobalAlpha(TSF32, TSI32) {}

bool eCShaderBase::ExecuteSpecialPass(bool)
{
    return false;
}

bool eCShaderBase::ExecuteRadiosityPass(eERadiosityLightmapType)
{
    return false;
}

// A result of 0 leaves a caller that loops over the passes nothing to draw.
TSI32 eCShaderBase::GetPasses(TSI32, eSShaderMaterialIllumination *, eEShaderMaterialLightmapCombi, bool, TSU8)
{
    return 0;
}
