/*
 * Keeps a colour and a factor as members and packs them into one pixel register. Both setters and
 * Create end in WriteLeafRegister, which does nothing until Create has set up the pool, so values
 * set earlier wait in the members.
 */
#include "engine/components/shadermaterial/objects/shader/ts_shaderleafs.h"

#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

namespace
{
    // A colour's text is its red, green and blue as a vector's ("%g; %g; %g").
    class eCLeafColorConverter
    {
    public:
        static void ValueToText(bCFloatColor const & a_Color, bCString & a_strText)
        {
            bTPropertyTypeConverter<bCVector>::ValueToText(
                bCVector(a_Color.GetRed(), a_Color.GetGreen(), a_Color.GetBlue()), a_strText);
        }
        static TSBool TextToValue(bCString const & a_strText, bCFloatColor & a_Color)
        {
            bCVector vecColor;
            // Text that is not a vector leaves the caller's colour untouched.
            if (!bTPropertyTypeConverter<bCVector>::TextToValue(a_strText, vecColor))
                return TSFalse;
            a_Color = bCFloatColor(vecColor[0], vecColor[1], vecColor[2]);
            return TSTrue;
        }
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCShaderLeafs, eCShaderDefault)
{
    TS_PROPERTY_FUNC_CONV(eCShaderLeafs, GetLeafBackDiffuseColor, SetLeafBackDiffuseColor, eCLeafColorConverter,
                          "LeafBackDiffuseColor", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(eCShaderLeafs, GetLeafBackViewFactor, SetLeafBackViewFactor, "LeafBackViewFactor", "", "",
                     bEPropertyType_Default, 0);
}

eCShaderLeafs::eCShaderLeafs() = default;

eCShaderLeafs::~eCShaderLeafs() = default;

bCString const & eCShaderLeafs::GetEllementTypeName() const
{
    static bCString const s_strName("Shader Leafs");
    return s_strName;
}

bCString eCShaderLeafs::GetShaderFileName() const
{
    return bCString("ts_default_leafs.fx");
}

bEResult eCShaderLeafs::Create()
{
    bEResult const enuResult = eCShaderDefault::Create();
    // Must follow the base's Create, so that this layout of the pool is the one that stays. It
    // spans 8 registers from c6, that is c6 to c13, with the first kept out of allocation.
    GetPixelShaderConstantPool().Create(bCString("g_ShaderData"), static_cast<TSU8>(ms_u32LeafRegister), 8, 1);
    // Has to be set before the write, which otherwise returns at once.
    m_bCreated = true;
    WriteLeafRegister();
    return enuResult;
}

void eCShaderLeafs::SetLeafBackDiffuseColor(bCFloatColor const & a_Color)
{
    m_LeafBackDiffuseColor = a_Color;
    WriteLeafRegister();
}

void eCShaderLeafs::SetLeafBackViewFactor(TSF32 const & a_fFactor)
{
    m_fLeafBackViewFactor = a_fFactor;
    WriteLeafRegister();
}

// Writes all four components together, so a change of either value also repeats the other. A
// colour of (0.5, 0.25, 0) with a factor of 2 gives (0.5, 0.25, 0, 2).
void eCShaderLeafs::WriteLeafRegister()
{
    if (!m_bCreated)
        return;
    GetPixelShaderConstantPool().SetRegister(
        ms_u32LeafRegister, bCVector4(m_LeafBackDiffuseColor.GetRed(), m_LeafBackDiffuseColor.GetGreen(),
                                      m_LeafBackDiffuseColor.GetBlue(), m_fLeafBackViewFactor));
}
