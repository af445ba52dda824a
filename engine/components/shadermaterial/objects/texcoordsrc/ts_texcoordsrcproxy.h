#ifndef TS_TEXCOORDSRCPROXY_H_INCLUDED
#define TS_TEXCOORDSRCPROXY_H_INCLUDED

// eCTexCoordSrcProxy: a texture-coordinate input. Linked, it asks its
// source; unconnected (or naming an element of another family) it stands
// for the vertex's texture-coordinate set it holds: the vertex expression
// "XFX_VS_INPUT_TEX<set>", the pixel expression "XFX_PS_TEX<interpolator>".
//
// Stream form: u32 vertex set, the token (20 bytes). Read and copied links
// link nothing until the material resolves them.

#include "engine/components/shadermaterial/objects/shader/ts_tshaderellementproxy.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrc_base.h"

class ENGINE_EXPORT eCTexCoordSrcProxy : public eTShaderEllementProxy<eCTexCoordSrcBase>
{
public:
    eCTexCoordSrcProxy() = default;
    // Linked to a_pEllement (its token copied); null leaves it unconnected.
    explicit eCTexCoordSrcProxy(eCTexCoordSrcBase * a_pEllement) { SetShaderEllement(a_pEllement); }
    eCTexCoordSrcProxy(eCTexCoordSrcProxy const & a_Source)
        : eTShaderEllementProxy<eCTexCoordSrcBase>(a_Source), m_iVertexTexCoord(a_Source.m_iVertexTexCoord)
    {
    }
    eCTexCoordSrcProxy & operator=(eCTexCoordSrcProxy const & a_Source)
    {
        eTShaderEllementProxy<eCTexCoordSrcBase>::operator=(a_Source);
        m_iVertexTexCoord = a_Source.m_iVertexTexCoord;
        return *this;
    }
    ~eCTexCoordSrcProxy() override;

    // Token and vertex set equal.
    bool operator==(eCTexCoordSrcProxy const & a_Other) const
    {
        return GetToken() == a_Other.GetToken() && m_iVertexTexCoord == a_Other.m_iVertexTexCoord;
    }
    bool operator!=(eCTexCoordSrcProxy const & a_Other) const { return !(*this == a_Other); }

public:
    bool IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bAdvanced) const override;
    void Read(bCIStream & a_Stream) override;
    void Write(bCOStream & a_Stream) override;

    TSI32 GetVertexTexCoord() const { return m_iVertexTexCoord; }
    void  SetVertexTexCoord(TSI32 a_iSet) { m_iVertexTexCoord = a_iSet; }

    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                         bool a_bAdvanced) const;
    bool GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             TSI32 a_iInterpolator, bool a_bAdvanced) const;
    bool GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             TSI32 a_iInterpolator, bool a_bAdvanced) const;

private:
    TSI32 m_iVertexTexCoord = 0;
};

#endif
