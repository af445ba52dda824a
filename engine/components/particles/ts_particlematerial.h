#ifndef TS_PARTICLEMATERIAL_H_INCLUDED
#define TS_PARTICLEMATERIAL_H_INCLUDED

// The particle materials the particle module shares among every emitter
// that names no material of its own:
//
//   eCParticleMaterialSimple             one texture sampled on the first
//                                        texture coordinate set is the
//                                        particle shader's diffuse input;
//   eCParticleMaterialBlendSubdivisions  the texture sampled on the first and
//                                        on the second set (two cells of
//                                        the texture), mixed by the vertex
//                                        colour's alpha.
//
// A material keeps the material resource that carries its shader; the
// resource holds the shader and the shader holds its elements, so the
// sampler pointers kept here are not counted. Destroying a material drops
// its pointers and releases nothing: the resource belongs to the resource
// caches (the module deletes its materials through this base, so the
// destructor is virtual). Because the materials are shared, an emitter hands its image to
// the material (SetImage) before each draw. Main thread only.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class eCColorSrcSampler;
class eCImageResource2;
class eCMaterialResource2;
class eCShaderParticle;

class ENGINE_EXPORT eCParticleMaterial
{
public:
    virtual ~eCParticleMaterial();

public:
    virtual bool SetImage(eCImageResource2 * a_pImage) = 0;

public:
    eCMaterialResource2 * GetMaterial() const { return m_pMaterial; }
    // Gives the material resource its shader (it takes its own reference).
    void               SetShader(eCShaderParticle * a_pShader);
    eCShaderParticle * GetShader() const;

protected:
    // A new material resource of the resource system; none while there is
    // no resource module (the pointer stays null).
    eCParticleMaterial();
    eCParticleMaterial(eCParticleMaterial const & a_Source)             = default;
    eCParticleMaterial & operator=(eCParticleMaterial const & a_Source) = default;

private:
    eCMaterialResource2 * m_pMaterial = nullptr;
};

class ENGINE_EXPORT eCParticleMaterialSimple final : public eCParticleMaterial
{
public:
    eCParticleMaterialSimple()                                                      = default;
    eCParticleMaterialSimple(eCParticleMaterialSimple const & a_Source)             = default;
    eCParticleMaterialSimple & operator=(eCParticleMaterialSimple const & a_Source) = default;

public:
    // The sampler gets the image when there is one. True.
    bool SetImage(eCImageResource2 * a_pImage) override;

    eCColorSrcSampler * GetSampler() const { return m_pSampler; }
    void                SetSampler(eCColorSrcSampler * a_pSampler) { m_pSampler = a_pSampler; }

private:
    eCColorSrcSampler * m_pSampler = nullptr;
};

class ENGINE_EXPORT eCParticleMaterialBlendSubdivisions final : public eCParticleMaterial
{
public:
    eCParticleMaterialBlendSubdivisions()                                                                 = default;
    eCParticleMaterialBlendSubdivisions(eCParticleMaterialBlendSubdivisions const & a_Source)             = default;
    eCParticleMaterialBlendSubdivisions & operator=(eCParticleMaterialBlendSubdivisions const & a_Source) = default;

public:
    // Both samplers get the image, each when present. True.
    bool SetImage(eCImageResource2 * a_pImage) override;

    eCColorSrcSampler * GetSampler1() const { return m_pSampler1; }
    eCColorSrcSampler * GetSampler2() const { return m_pSampler2; }
    void                SetSamplers(eCColorSrcSampler * a_pSampler1, eCColorSrcSampler * a_pSampler2)
    {
        m_pSampler1 = a_pSampler1;
        m_pSampler2 = a_pSampler2;
    }

private:
    eCColorSrcSampler * m_pSampler1 = nullptr;
    eCColorSrcSampler * m_pSampler2 = nullptr;
};

#endif
