/*
 * Plays a colour gradient in a loop and passes the current colour to the shader through one pixel
 * register. UpdateShaderConstants takes the register, GetImplementation answers with its name, and
 * SetTime turns seconds into a gradient position and writes the colour found there. SetTime is the
 * one place that writes the register, so a newly taken register gets its colour at the next
 * SetTime. The gradient is not in the property table; it reaches the editor through a native
 * property and the stream through OnRead and OnWrite.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstantanimation.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCColorSrcConstantAnimation, eCColorSrcBase)
{
    TS_PROPERTY_MEMBER_CONV(eCColorSrcConstantAnimation, m_fAnimationLength, bCPropertyTypeConverterTimeInSec,
                            "AnimationLength");
}

namespace
{
    // The gradient's text: its key count; the keys are edited in the
    // gradient's own editor, never from text.
    class eCColorScaleText
    {
    public:
        // A gradient with three keys reads "Colors[3]".
        static void ValueToText(eCColorScale const & a_Scale, bCString & a_strText)
        {
            a_strText.Format("Colors[%i]", a_Scale.GetItemCount());
        }
        // Refuses any text and leaves the gradient as it was.
        static TSBool TextToValue(bCString const &, eCColorScale &) { return TSFalse; }
    };

    // The editor's handle on one source's gradient; its owner is named as
    // the gradient editors of particle systems expect.
    class eCColorScaleProperty : public bTPropertyConverter<eCColorScale, eCColorScaleText>
    {
    public:
        explicit eCColorScaleProperty(eCColorSrcConstantAnimation * a_pSource) : m_pSource(a_pSource)
        {
            // The handle may outlive its caller's interest in the source, so it holds a reference
            // until its destructor releases it. The source must not be null.
            m_pSource->AddReference();
        }
        ~eCColorScaleProperty() override { m_pSource->ReleaseReference(); }

        bCString GetPropertyName() const override { return bCString("Colors"); }
        void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = "Colors"; }
        void     GetPropertyDescription(bCString & a_strDescription) const override
        {
            a_strDescription = "Color animation";
        }
        TSBool         IsReadOnly() const override { return TSFalse; }
        TSBool         IsPatchable() const override { return TSFalse; }
        // Hands out the source's own gradient, not a copy, so edits take effect at the next
        // SetTime without any notification.
        eCColorScale * AccessTypedValue() override { return &m_pSource->AccessColorScale(); }
        void           SetTypedValue(eCColorScale const & a_Scale) override { m_pSource->AccessColorScale() = a_Scale; }
        bCPropertyConverterPtr GetParent() const override
        {
            return bCPropertyConverterPtr(
                new bTPropertyConverterDummy<bCString>(bCString("ParticleSystem"), bCString()));
        }

    private:
        eCColorSrcConstantAnimation * m_pSource;
    };
} // namespace

eCColorSrcConstantAnimation::eCColorSrcConstantAnimation()
{
    // Marks the source as depending on time, since its colour comes from SetTime.
    SetIsTimed(true);
}

eCColorSrcConstantAnimation::eCColorSrcConstantAnimation(eCColorSrcConstantAnimation const & a_Source)
    : eCColorSrcBase(a_Source), m_fAnimationLength(a_Source.m_fAnimationLength), m_ColorScale(a_Source.m_ColorScale),
      m_Register(a_Source.m_Register)
{
}

eCColorSrcConstantAnimation & eCColorSrcConstantAnimation::operator=(eCColorSrcConstantAnimation const & a_Source)
{
    if (this != &a_Source)
    {
        eCColorSrcBase::operator=(a_Source);
        m_fAnimationLength = a_Source.m_fAnimationLength;
        m_ColorScale       = a_Source.m_ColorScale;
        m_Register         = a_Source.m_Register;
    }
    return *this;
}

eCColorSrcConstantAnimation::~eCColorSrcConstantAnimation()
{
    m_Register = eSRegister();
}

// Nothing is written to the register here; the new length counts from the next SetTime. It also
// shifts the phase: at 10 seconds a length of 4 gives position 0.5, a length of 5 gives 0.
void eCColorSrcConstantAnimation::SetAnimationLength(TSF32 const & a_fLength)
{
    NotifyPropertyValueChangedEnterEx("AnimationLength", TSFalse);
    m_fAnimationLength = a_fLength;
    NotifyPropertyValueChangedExitEx("AnimationLength", TSFalse);
}

bCString const & eCColorSrcConstantAnimation::GetEllementTypeName() const
{
    static bCString const s_strName("Color Constant Animation");
    return s_strName;
}

void eCColorSrcConstantAnimation::SetTime(TSF32 a_fSeconds)
{
    // NaN and infinity fail the test as well.
    if (!(m_fAnimationLength > 0.0f && m_fAnimationLength <= 3.402823466e+38f) || !m_ColorScale.GetItemCount())
        return;
    // The whole loops are dropped: 10 seconds at length 4 is 2.5 loops, hence position 0.5. Times
    // from 0 up give a position from 0 to just below 1, so 8 seconds is back at 0.
    TSF32 const fPosition = std::fmod(a_fSeconds / m_fAnimationLength, 1.0f);
    // Only NaN differs from itself. An infinite time or a quotient that overflows makes fmod
    // return NaN; the register then keeps its last colour.
    if (fPosition != fPosition)
        return;
    bCFloatAlphaColor Color;
    m_ColorScale.CalcValue(fPosition, Color);
    m_Register.Write(bCVector4(Color.GetRed(), Color.GetGreen(), Color.GetBlue(), Color.GetAlpha()));
}

void eCColorSrcConstantAnimation::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool,
                                                        eCShaderConstantPool & a_PixelPool,
                                                        eCShaderSamplerPool &  a_Samplers)
{
    // Takes the register without writing to it, because no time is known here.
    m_Register.Take(a_PixelPool);
    eCColorSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCColorSrcConstantAnimation::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> &, TSI32 &, bool)
{
    return true;
}

bool eCColorSrcConstantAnimation::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode,
                                                    bool)
{
    // The name alone, so the gradient's alpha reaches the consumer as the fourth component.
    a_strCode = m_Register.GetName();
    return true;
}

bEResult eCColorSrcConstantAnimation::PostInitializeProperties()
{
    // One opaque white key at position 0 gives SetTime something to evaluate, as it returns early
    // on an empty gradient. The constructor does not do this, so an object that has merely been
    // constructed lacks the key.
    m_ColorScale.InsertItem(0.0f, bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f));
    return eCColorSrcBase::PostInitializeProperties();
}

TSI32 eCColorSrcConstantAnimation::GetNativePropertyCount() const
{
    return 1;
}

// Index 0 is the gradient, in step with GetNativePropertyCount; others give an empty pointer. Each
// call makes a new handle, which holds a reference on this source.
bCPropertyConverterPtr eCColorSrcConstantAnimation::GetNativePropertyAt(TSI32 a_iIndex)
{
    if (a_iIndex != 0)
        return bCPropertyConverterPtr();
    return bCPropertyConverterPtr(new eCColorScaleProperty(this));
}

TSU16 eCColorSrcConstantAnimation::GetVersion() const
{
    return 1;
}

TSBool eCColorSrcConstantAnimation::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // If the gradient cannot be read, the family part behind it is not attempted, since the stream
    // position can no longer be relied on.
    if (!m_ColorScale.Read(a_Stream))
        return TSFalse;
    return eCColorSrcBase::OnRead(a_Stream);
}

TSBool eCColorSrcConstantAnimation::OnWrite(bCOStream & a_Stream)
{
    // Version, gradient, family part: OnRead expects this order, and the number must agree with
    // GetVersion.
    a_Stream.Write(static_cast<TSU16>(1));
    m_ColorScale.Write(a_Stream);
    return eCColorSrcBase::OnWrite(a_Stream);
}
