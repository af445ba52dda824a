/*
 * Registers the ReflectType property and turns the stored type into a pixel shader expression by
 * using it as an index into a table of direction names.
 */
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcreflect.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCTexCoordSrcReflect, eCTexCoordSrcBase)
{
    // Set on the container type and not on a member, and the constructor assigns nothing, so a new
    // object relies on this default.
    bTPropertyContainer<eEReflectType>::SetDefault(eEReflectType_Reflect);
    TS_PROPERTY_MEMBER(eCTexCoordSrcReflect, m_enuReflectType, "ReflectType")
        .AddEnumValue("eEReflectType_Reflect", eEReflectType_Reflect)
        .AddEnumValue("eEReflectType_WorldEye", eEReflectType_WorldEye)
        .AddEnumValue("eEReflectType_WorldNormal", eEReflectType_WorldNormal)
        .AddEnumValue("eEReflectType_TangentNormal", eEReflectType_TangentNormal)
        .AddEnumValue("eEReflectType_TangentEye", eEReflectType_TangentEye);
}

eCTexCoordSrcReflect::eCTexCoordSrcReflect() = default;

eCTexCoordSrcReflect::~eCTexCoordSrcReflect() = default;

void eCTexCoordSrcReflect::SetReflectType(bTPropertyContainer<eEReflectType> const & a_enuType)
{
    // The enter and exit notifications must bracket the assignment and carry the name registered
    // above.
    NotifyPropertyValueChangedEnterEx("ReflectType", TSFalse);
    m_enuReflectType = a_enuType;
    NotifyPropertyValueChangedExitEx("ReflectType", TSFalse);
}

TSU16 eCTexCoordSrcReflect::GetVersion() const
{
    return 1;
}

bCString const & eCTexCoordSrcReflect::GetEllementTypeName() const
{
    static bCString const s_strName("Reflect");
    return s_strName;
}

bool eCTexCoordSrcReflect::GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode, TSI32,
                                               bool)
{
    // Indexed by the enumeration's numeric value, so the order here must follow the enumerators
    // and the bound below must match the number of entries.
    static char const * const s_arrDirections[] = {"XFX_PS_REFLECT", "XFX_PS_WORLDEYE", "XFX_PS_WORLDNORMAL",
                                                   "XFX_PS_TANGENTNORMAL", "XFX_PS_TANGENTEYE"};
    TSI32 const               iType             = static_cast<TSI32>(m_enuReflectType);
    // A component of -1 becomes 0, 0 becomes 0.5 and 1 becomes 1. An index outside the table is
    // skipped, yet the method still returns true.
    if (iType >= 0 && iType < 5)
        a_strCode.Format("( %s.xy * 0.5f + 0.5f )", s_arrDirections[iType]);
    return true;
}
