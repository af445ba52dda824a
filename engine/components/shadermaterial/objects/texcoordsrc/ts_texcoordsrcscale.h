/*
 * Describes a link in a chain of texture-coordinate sources, one that holds its input, its factor
 * and the register carrying that factor to the vertex shader. The overrides are defined in two
 * places: those that deal with the factor are written out in the .cpp, the rest come from
 * TS_TEXCOORDSRC_SINGLE_INPUT. Both sets must match the declarations here.
 */
#ifndef TS_TEXCOORDSRCSCALE_H_INCLUDED
#define TS_TEXCOORDSRCSCALE_H_INCLUDED

// eCTexCoordSrcScale ("Scale"): its input coordinate times Scale, in the
// vertex shader. The factor sits in x and y of one vertex register, written
// on every update and again on any property change.

#include "bedrock/math/ts_vector2.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcproxy.h"
#include "engine/core/ts_mathtypenames.h"

class ENGINE_EXPORT eCTexCoordSrcScale : public eCTexCoordSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTexCoordSrcScale, eCTexCoordSrcBase)

public:
    eCTexCoordSrcScale();
    eCTexCoordSrcScale(eCTexCoordSrcScale const & a_Source);
    eCTexCoordSrcScale & operator=(eCTexCoordSrcScale const & a_Source);
    ~eCTexCoordSrcScale() override;

public:
    bCVector2 const &          GetScale() const { return m_vecScale; }
    // A write through this reference raises no notification, so the register keeps the old factor
    // until the next property change or UpdateShaderConstants; SetScale notifies.
    bCVector2 &                AccessScale() { return m_vecScale; }
    void                       SetScale(bCVector2 const & a_vecScale);
    eCTexCoordSrcProxy &       GetTexCoordSrc() { return m_TexCoord; }
    eCTexCoordSrcProxy const & GetTexCoordSrc() const { return m_TexCoord; }
    eSRegister const &         GetRegister() const { return m_Register; }

    TSU16            GetVersion() const override;
    TSBool           OnRead(bCIStream & a_Stream) override;
    TSBool           OnWrite(bCOStream & a_Stream) override;
    bEResult         PostInitializeProperties() override;
    TSBool           OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    bCString const & GetEllementTypeName() const override;
    TSI32            GetProxyCount() const override;
    // The pointer for index 0 is the address of m_TexCoord inside this object, so it lives no
    // longer than the object; other indices give null.
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
    void UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                               eCShaderSamplerPool & a_Samplers) override;
    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                         bool a_bAdvanced) override;
    bool GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             TSI32 a_iIndex, bool a_bAdvanced) override;
    // Passes on the input's pixel expression without the factor, since the product is formed in
    // the vertex expression.
    bool GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             TSI32 a_iIndex, bool a_bAdvanced) override;

private:
    // Both constructors replace this zero: the default one with (1, 1), the copying one with the
    // source's factor.
    bCVector2          m_vecScale = bCVector2(0.0f, 0.0f);
    eCTexCoordSrcProxy m_TexCoord;
    eSRegister         m_Register;
};

#endif
