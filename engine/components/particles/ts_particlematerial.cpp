/*
 * Passes shaders and images on to the objects behind a particle material, and skips whichever of
 * them is missing.
 */
#include "engine/components/particles/ts_particlematerial.h"

#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderparticle.h"

eCParticleMaterial::eCParticleMaterial() : m_pMaterial(eCResource2::CreateMaterial()) {}

eCParticleMaterial::~eCParticleMaterial()
{
    m_pMaterial = nullptr;
}

void eCParticleMaterial::SetShader(eCShaderParticle * a_pShader)
{
    if (m_pMaterial)
        m_pMaterial->SetShader(a_pShader);
}

eCShaderParticle * eCParticleMaterial::GetShader() const
{
    // The resource returns its shader as the base type, so the kind is checked before the
    // downcast. A missing resource, an empty one and a shader of another kind all give null.
    eCShaderBase * pShader = m_pMaterial ? m_pMaterial->GetShader() : nullptr;
    return pShader && pShader->IsKindOf(&eCShaderParticle::GetThisType()) ? static_cast<eCShaderParticle *>(pShader)
                                                                          : nullptr;
}

bool eCParticleMaterialSimple::SetImage(eCImageResource2 * a_pImage)
{
    if (m_pSampler)
        m_pSampler->SetImageResource(a_pImage);
    // The result is true even with no sampler set, so it does not tell whether an image was
    // stored.
    return true;
}

bool eCParticleMaterialBlendSubdivisions::SetImage(eCImageResource2 * a_pImage)
{
    if (m_pSampler1)
        m_pSampler1->SetImageResource(a_pImage);
    if (m_pSampler2)
        m_pSampler2->SetImageResource(a_pImage);
    return true;
}
