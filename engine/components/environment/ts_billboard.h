#ifndef TS_BILLBOARD_H_INCLUDED
#define TS_BILLBOARD_H_INCLUDED

// eCBillboard: a set of camera-facing quads sharing one material or one
// texture (setting either to non-null clears the other; neither is owned).
// Each quad keeps its centre in all four vertices and each corner's offset
// in the camera plane (x right, y up); the ray test builds the corners from
// the camera's right and up axes the same way the billboard vertex shader
// does. Assignment copies material, texture and quads.
//
// eCBillboardAdmin: the engine component that draws billboard sets, reached
// through the module registry by its class name. For now it draws one set at
// a time as untextured quads in front of the current camera; the batched
// queue, its buffers and its default material come with the billboard
// module's full build, which also registers it at start-up (until then the
// running program has no billboard module, and whoever draws through it
// draws nothing).
//
// Main thread only.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine/core/ts_enginecomponentbase.h"

class bCString;
class eCCollisionDesc;
class eCImageResource2;
class eCLightSet;
class eCMaterialResource2;
class eCResource2;
struct eSRayIntersectionDesc;

class ENGINE_EXPORT eCBillboard
{
public:
    // 52 bytes, the vertex format of the billboard module's buffer.
    struct eSBillboardVertex
    {
        bCVector  m_vecCentre;
        bCVector  m_vecNormal;
        bCVector  m_vecTangent;
        bCVector2 m_vecTexCoord;
        bCVector2 m_vecOffset;
    };
    // One quad, corners 0 to 3.
    struct eSBillboardMesh
    {
        eSBillboardVertex m_arrVertices[4];
    };

public:
    eCBillboard();
    // One quad (index 0) of the size, then the named material or texture.
    eCBillboard(bCString const & a_strResource, bCVector const & a_vecCentre, bCVector2 const & a_vecSize,
                TSF32 a_fAngle);
    eCBillboard(eCBillboard const & a_Source)             = default;
    eCBillboard & operator=(eCBillboard const & a_Source) = default;
    ~eCBillboard();

public:
    void                  SetMaterial(eCMaterialResource2 * a_pMaterial);
    eCMaterialResource2 * GetMaterial() const { return m_pMaterial; }
    void                  SetTexture(eCImageResource2 * a_pTexture);
    eCImageResource2 *    GetTexture() const { return m_pTexture; }
    // A material becomes the material, any other resource the texture;
    // null (or a name no resource has) changes nothing.
    void          SetMaterialOrTexture(eCResource2 * a_pResource);
    void          SetMaterialOrTexture(bCString const & a_strName);
    eCResource2 * GetMaterialOrTexture() const;

    // New quads are zeroed; shrinking keeps the storage.
    void                                SetBillboardCount(TSI32 a_iCount);
    TSI32                               GetBillboardCount() const { return m_arrMeshes.GetCount(); }
    bTValArray<eSBillboardMesh> const & GetMeshes() const { return m_arrMeshes; }
    // Quad i of the rect (x0, y0, x1, y1) of corner offsets, the texture
    // start A and size B, turned by the angle (exactly 0: not turned). An
    // index outside the quads changes nothing.
    void SetBillboard(TSI32 a_i, bCVector const & a_vecCentre, bCVector4 const & a_vecRect,
                      bCVector2 const & a_vecTexStart, bCVector2 const & a_vecTexSize, TSF32 a_fAngle);
    // The rect (-size, size), the whole texture.
    void     SetBillboard(TSI32 a_i, bCVector const & a_vecCentre, bCVector2 const & a_vecSize, TSF32 a_fAngle);
    void     SetPosition(bCVector const & a_vecCentre, TSI32 a_i);
    bCVector GetPosition(TSI32 a_i) const;

    // The quads as the description's camera shows them (no camera: no
    // hit); both sides count, and a quad is one intersection however many
    // of its two triangles the ray meets. Nearest-hit mode keeps the nearest distance
    // and lowers the record's maximum, first-hit mode ends at the first, all
    // hits append each. The description (a primitive description, made at
    // the first accepted hit when none is given) gets the set's material.
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, eCCollisionDesc ** a_ppCollision) const;

private:
    eCMaterialResource2 *       m_pMaterial = nullptr;
    eCImageResource2 *          m_pTexture  = nullptr;
    bTValArray<eSBillboardMesh> m_arrMeshes;
};

class ENGINE_EXPORT eCBillboardAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCBillboardAdmin, eCEngineComponentBase)

public:
    // The registered billboard module; null while the application is not
    // initialised or when none is registered.
    static eCBillboardAdmin * GetInstance();

public:
    eCBillboardAdmin();
    ~eCBillboardAdmin() override;

public:
    TSU16 GetVersion() const override; // 1
    // Draws the set; false for a null set.
    virtual bool RenderBillboard(eCBillboard * a_pBillboard, eCLightSet * a_pLightSet,
                                 eEShaderMaterialBlendMode a_enuBlendMode, TSU32 a_u32MaterialSwitch, bool a_bAlphaPass,
                                 TSF32 a_fAlpha);
};

#endif
