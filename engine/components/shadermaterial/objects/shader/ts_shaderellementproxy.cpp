/*
 * Answers false to both vertex questions for proxy types that do not override them.
 */
#include "engine/components/shadermaterial/objects/shader/ts_shaderellementproxy.h"

bool eCShaderEllementProxy::IsVertexTexCoordUsed(TSI32, bool) const
{
    return false;
}

bool eCShaderEllementProxy::IsVertexDiffuseUsed(bool) const
{
    return false;
}

eCShaderEllementProxy::~eCShaderEllementProxy() = default;
