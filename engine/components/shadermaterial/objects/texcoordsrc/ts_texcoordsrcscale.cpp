/*
 * Multiplies a texture coordinate by a two-component factor through the text of a generated vertex
 * shader. UpdateShaderConstants takes a register from the vertex pool and fills it with the
 * factor, and GetVSImplementation writes an expression that refers to that register by name. A
 * later change of the factor therefore needs a new register value, not new shader text. The macro
 * at the end supplies the overrides that depend on nothing but the input m_TexCoord.
 */
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcscale.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcsingleinput.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrctext.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCTexCoordSrcScale, eCTexCoordSrcBase)
{
    TS_PROPERTY_MEMBER_CONV(eCTexCoordSrcScale, m_vecScale, eCTexCoordVector2Text, "Scale");
}

eCTexCoordSrcScale::eCTexCoordSrcScale()
{
    // As the class registry's binding leaves a new object.
    eCTexCoordSrcScale::PostInitializeProperties();
}

eCTexCoordSrcScale::eCTexCoordSrcScale(eCTexCoordSrcScale const & a_Source)
    : eCTexCoordSrcBase(a_Source), m_vecScale(a_Source.m_vecScale), m_TexCoord(a_Source.m_TexCoord),
      m_Register(a_Source.m_Register)
{
}

eCTexCoordSrcScale & eCTexCoordSrcScale::operator=(eCTexCoordSrcScale const & a_Source)
{
    if (this != &a_Source)
    {
        eCTexCoordSrcBase::operator=(a_Source);
        m_vecScale = a_Source.m_vecScale;
        m_TexCoord = a_Source.m_TexCoord;
        m_Register = a_Source.m_Register;
    }
    return *this;
}

eCTexCoordSrcScale::~eCTexCoordSrcScale() = default;

void eCTexCoordSrcScale::SetScale(bCVector2 const & a_vecScale)
{
    // The assignment sits between the two notifications, so the exit handler, which reads
    // m_vecScale itself, finds the new factor.
    NotifyPropertyValueChangedEnterEx("Scale", TSFalse);
    m_vecScale = a_vecScale;
    NotifyPropertyValueChangedExitEx("Scale", TSFalse);
}

bEResult eCTexCoordSrcScale::PostInitializeProperties()
{
    // (1, 1) leaves the input coordinate unchanged; the (0, 0) from the member initialiser would
    // collapse it to the origin.
    m_vecScale = bCVector2(1.0f, 1.0f);
    return eCTexCoordSrcBase::PostInitializeProperties();
}

TSBool eCTexCoordSrcScale::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // The property name is not tested, so the factor is rewritten whichever property changed, and
    // before the base class reacts.
    m_Register.Write(m_vecScale);
    return eCTexCoordSrcBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

bCString const & eCTexCoordSrcScale::GetEllementTypeName() const
{
    static bCString const s_strName("Scale");
    return s_strName;
}

void eCTexCoordSrcScale::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                               eCShaderSamplerPool & a_Samplers)
{
    // The register has to be taken first, because the write on the next line goes to it.
    m_Register.Take(a_VertexPool);
    m_Register.Write(m_vecScale);
    eCTexCoordSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCTexCoordSrcScale::GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                             bCString & a_strCode, TSI32 a_iIndex, bool a_bAdvanced)
{
    bCString strInput;
    // If the input yields no code, a_strCode stays untouched and the failure goes up to the
    // caller. For input text "A" and a register named "R" the result is "( A * R.xy )"; the outer
    // parentheses keep the product whole when another source puts it into a larger expression.
    if (!m_TexCoord.GetVSImplementation(a_arrDeclarations, strInput, a_iIndex, a_bAdvanced))
        return false;
    bCString strFactor;
    strFactor.Format("%s.xy", m_Register.GetName().GetText());
    a_strCode.Format("( %s * %s )", strInput.GetText(), strFactor.GetText());
    return true;
}

TS_TEXCOORDSRC_SINGLE_INPUT(eCTexCoordSrcScale)
