#ifndef TS_TEXCOORDSRCREFLECT_H_INCLUDED
#define TS_TEXCOORDSRCREFLECT_H_INCLUDED

// eCTexCoordSrcReflect ("Reflect"): a coordinate from x and y of one of the
// pixel shader's directions (ReflectType), mapped from [-1, 1] to [0, 1].
// Any other stored type leaves the caller's code as it is. No inputs, no
// vertex expression.

#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrc_base.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"

class ENGINE_EXPORT eCTexCoordSrcReflect : public eCTexCoordSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTexCoordSrcReflect, eCTexCoordSrcBase)

public:
    eCTexCoordSrcReflect();
    ~eCTexCoordSrcReflect() override;

public:
    bTPropertyContainer<eEReflectType> const & GetReflectType() const { return m_enuReflectType; }
    bTPropertyContainer<eEReflectType> &       AccessReflectType() { return m_enuReflectType; }
    void                                       SetReflectType(bTPropertyContainer<eEReflectType> const & a_enuType);

    TSU16            GetVersion() const override;
    bCString const & GetEllementTypeName() const override;
    bool GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode,
                             TSI32 a_iIndex, bool a_bAdvanced) override;

private:
    bTPropertyContainer<eEReflectType> m_enuReflectType;
};

#endif
