#ifndef TS_SHADERBASE_H_INCLUDED
#define TS_SHADERBASE_H_INCLUDED

// eCShaderBase: the shader element a material holds, the root of a material's
// tree of colour and texture-coordinate sources. It is reference counted (a
// material holds one reference) and travels as one property object in the
// material's data block.
//
// The class is abstract: only its kinds are made by name. Until the shader
// elements themselves exist, every operation answers the element's empty
// case: not blended, not masked, not refracted, no texture coordinates used,
// no instances, no pass set up, no dependencies.

#include "bedrock/kernel/ts_objectbase.h"
#include "engine_export.h"

class bCMatrix;
class bCString;
class eCTemplateEntityProxy;
template <typename T> class bTObjArray;
struct eSShaderMaterialIllumination;

// 0: no lightmap bound, 1: the mesh's lightmaps bound.
typedef TSI32 eEShaderMaterialLightmapCombi;
// 0 no lightmap, 1 the mesh's lightmaps, 2 a pass's radiosity image; 3 and 4
// are 0 and 1 for a negative pass number.
typedef TSI32 eERadiosityLightmapType;

class ENGINE_EXPORT eCShaderBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCShaderBase, bCObjectRefBase)

public:
    eCShaderBase();
    ~eCShaderBase() override;

public:
    virtual bool IsBlended() const;
    virtual bool IsMasked() const;
    virtual bool IsRefracted() const;
    virtual bool IsVertexTexCoordUsed(TSI32 a_iChannel, bool a_bFlag) const;
    virtual void Prefetch(TSI32 a_iParam);
    // Appends the files and templates the element needs.
    virtual void GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                                 bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);
    // How many copies one instanced draw may hold.
    virtual TSU8 GetMaxInstanceCount() const;
    // Per-instance constants of instance slot a_iSlot.
    virtual void SetWorldMatrix(bCMatrix const & a_matWorld, TSI32 a_iSlot);
    virtual void SetGlobalAlpha(TSF32 a_fAlpha, TSI32 a_iSlot);
    // True when the depth-only pass is set up and the caller is to draw.
    virtual bool ExecuteSpecialPass(bool a_bFlag);
    // True when the radiosity pass of that lightmap type is set up.
    virtual bool ExecuteRadiosityPass(eERadiosityLightmapType a_enuType);
    // The number of passes for that illumination and lightmap combination.
    virtual TSI32 GetPasses(TSI32 a_iPassArgument, eSShaderMaterialIllumination * a_pIllumination,
                            eEShaderMaterialLightmapCombi a_enuCombination, bool a_bInstanced, TSU8 a_u8Byte);
};

#endif
