/*
 * Declares a coordinate source whose two axes come from colours, so it ends a coordinate chain
 * instead of passing one on: it has colour links but no TexCoord link. A compile collects
 * declarations first and pixel text second, and both steps visit U before V.
 */
#ifndef TS_TEXCOORDSRCCOLOR_H_INCLUDED
#define TS_TEXCOORDSRCCOLOR_H_INCLUDED

// eCTexCoordSrcColor ("UV Color"): a coordinate built in the pixel shader
// from two colour sources, u from ColorU and v from ColorV; an unconnected
// input gives 0. It has no vertex expression, so its chain takes no
// interpolator.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrc_base.h"

class ENGINE_EXPORT eCTexCoordSrcColor : public eCTexCoordSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTexCoordSrcColor, eCTexCoordSrcBase)

public:
    eCTexCoordSrcColor();
    eCTexCoordSrcColor(eCTexCoordSrcColor const & a_Source);
    eCTexCoordSrcColor & operator=(eCTexCoordSrcColor const & a_Source);
    ~eCTexCoordSrcColor() override;

public:
    // Hands out the link itself, so callers connect a source by working on the reference. No
    // change notice is sent from here, and text that was already generated stays as it is.
    eCColorSrcProxy & GetColorSrcU() { return m_ColorU; }
    eCColorSrcProxy & GetColorSrcV() { return m_ColorV; }

    TSU16                         GetVersion() const override;
    TSBool                        OnRead(bCIStream & a_Stream) override;
    TSBool                        OnWrite(bCOStream & a_Stream) override;
    bEResult                      PostInitializeProperties() override;
    bCString const &              GetEllementTypeName() const override;
    TSI32                         GetProxyCount() const override;
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override;
    bCString                      GetProxyNameAt(TSI32 a_iIndex) override;
    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                         bool a_bAdvanced) override;
    // Answers true without producing text, unlike the base, whose false means that the source has
    // no implementation.
    bool GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             TSI32 a_iIndex, bool a_bAdvanced) override;
    bool GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             TSI32 a_iIndex, bool a_bAdvanced) override;

private:
    // This order, U then V, is also the stream order and the proxy index order (0 and 1), so keep
    // the three in step.
    eCColorSrcProxy m_ColorU;
    eCColorSrcProxy m_ColorV;
};

#endif
