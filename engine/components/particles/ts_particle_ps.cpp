/*
 * Keeps a particle emitter's settings, key scales and running simulation in step. Plain settings
 * are registered by name; the five scales are native properties whose converters pass an edit up
 * from field to key to scale. OnCopyFrom, OnRead, Initialize and OnCapacityChanged end in Reset,
 * which draws start values from the settings, so the settings must be in place before it runs.
 * Device objects and buffers are dropped on such changes rather than updated. The constructor
 * registers the emitter with the module if there is one, while the processor entry is made in
 * EnterProcessingRange and removed in ExitProcessingRange.
 */
#include "engine/components/particles/ts_particle_ps.h"

#include <cstring>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/particles/ts_particlemodule.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/core/ts_mathtypenames.h"

// One switch for the whole class: while it is off, CProcessor::OnProcess does nothing for any
// emitter, though the emitters stay registered with the processor.
TSBool eCParticle_PS::ms_bClassProcessing = TSTrue;

namespace
{
    // Text forms of the emitter's ranges: "min; max" of floats, and of
    // vectors "x; y; z; x; y; z" (minimum first).
    TSBool ScanParticleFloats(bCString const & a_strText, TSF32 * a_pValues, TSI32 a_iCount)
    {
        // Reads a_iCount numbers separated by ';'. For "1; 2.5" and a count of 2, the first pass
        // reads 1 and leaves pcText on the ';', the second steps past it and reads 2.5. For "1"
        // alone the second pass finds the end of the text where the separator should be and
        // returns TSFalse. Text behind the last wanted number is not looked at.
        char const * pcText = a_strText.GetText();
        char const * pcEnd  = pcText + a_strText.GetLength();
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            if (i)
            {
                // Blanks are passed over only in front of the ';'. The blank behind it, which
                // FormatParticleFloats writes, is left to ScanFloat.
                while (pcText < pcEnd && (*pcText == ' ' || *pcText == '\t'))
                    ++pcText;
                if (pcText == pcEnd || *pcText != ';')
                    return TSFalse;
                ++pcText;
            }
            TSF64 dValue = 0.0;
            // ScanFloat moves pcText to the end of the number it read, which is where the next
            // pass looks for its separator. A failure can leave a_pValues partly filled, so the
            // callers scan into a local array and touch their range only after success.
            if (!bCPropertyTypeConverterText::ScanFloat(pcText, pcEnd, dValue, &pcText))
                return TSFalse;
            a_pValues[i] = static_cast<TSF32>(dValue);
        }
        return TSTrue;
    }

    // Counterpart of ScanParticleFloats. The separator goes in front of each number but the first,
    // so nothing trails the last one: two numbers get one separator, six get five. Former text in
    // a_strText is discarded.
    void FormatParticleFloats(TSF32 const * a_pValues, TSI32 a_iCount, bCString & a_strText)
    {
        a_strText.Clear();
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            if (i)
                a_strText += "; ";
            a_strText += bCPropertyTypeConverterText::FormatFloat(a_pValues[i]);
        }
    }

    // Text form of a scalar range, named as the converter in the registrations below. Both
    // directions put the minimum at index 0 and the maximum at index 1, so text written here reads
    // back with its ends in the same order.
    class eCParticleRange1Text
    {
    public:
        // Declared by those text classes here that accept text as input. The scale and key classes
        // further down refuse it in TextToValue and do not declare this.
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(bCRange1 const & a_Range, bCString & a_strText)
        {
            TSF32 const arrValues[2] = {a_Range.GetMin(), a_Range.GetMax()};
            FormatParticleFloats(arrValues, 2, a_strText);
        }
        static TSBool TextToValue(bCString const & a_strText, bCRange1 & a_Range)
        {
            // The numbers land in this array first, so a text that fails halfway leaves a_Range as
            // it was.
            TSF32 arrValues[2];
            if (!ScanParticleFloats(a_strText, arrValues, 2))
                return TSFalse;
            a_Range.SetMinMax(arrValues[0], arrValues[1]);
            return TSTrue;
        }
    };

    // Text form of a vector range as six numbers: indices 0 to 2 are the minimum's x, y and z,
    // indices 3 to 5 the maximum's. A text with only five numbers is refused as a whole and never
    // sets half a range.
    class eCParticleRange3Text
    {
    public:
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(bCRange3 const & a_Range, bCString & a_strText)
        {
            bCVector const & vecMin       = a_Range.GetMin();
            bCVector const & vecMax       = a_Range.GetMax();
            TSF32 const      arrValues[6] = {vecMin.GetX(), vecMin.GetY(), vecMin.GetZ(),
                                             vecMax.GetX(), vecMax.GetY(), vecMax.GetZ()};
            FormatParticleFloats(arrValues, 6, a_strText);
        }
        static TSBool TextToValue(bCString const & a_strText, bCRange3 & a_Range)
        {
            TSF32 arrValues[6];
            if (!ScanParticleFloats(a_strText, arrValues, 6))
                return TSFalse;
            a_Range.SetMinMax(bCVector(arrValues[0], arrValues[1], arrValues[2]),
                              bCVector(arrValues[3], arrValues[4], arrValues[5]));
            return TSTrue;
        }
    };

    // An entity reference as text: the entity's name, the identifier of an
    // entity that is not there, or nothing; a name refers to that entity.
    class eCParticleEntityText
    {
    public:
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(eCEntityProxy const & a_Proxy, bCString & a_strText)
        {
            // The name of the entity comes first. The identifier is written only when the proxy
            // holds a valid one but yields no entity, so that such a reference still shows as
            // something in the property view.
            if (eCEntity const * pEntity = a_Proxy.GetEntity())
                a_strText = pEntity->GetName();
            else if (a_Proxy.IsEntityIDValid())
                a_strText = a_Proxy.GetEntityID().GetText();
            else
                a_strText.Clear();
        }
        static TSBool TextToValue(bCString const & a_strText, eCEntityProxy & a_Proxy)
        {
            // No text is refused: an empty one clears the proxy, and any other is handed to
            // SetEntity as it stands. The result is therefore TSTrue in both cases.
            if (a_strText.IsEmpty())
                a_Proxy.Clear();
            else
                a_Proxy.SetEntity(a_strText);
            return TSTrue;
        }
    };

    // The scales as the property view shows them: their key count.
    class eCParticleFloatScaleText
    {
    public:
        static void ValueToText(eCFloatScale const & a_Scale, bCString & a_strText)
        {
            // With the three keys that ApplyDefaults gives the subdivision scale the text is
            // "Values[3]"; an emptied scale gives "Values[0]". The vector and color scales below
            // differ only in the word.
            a_strText.Format("Values[%i]", a_Scale.GetItemCount());
        }
        // A key count cannot be turned back into keys, so text is refused and the scale stays as
        // it is. Edits arrive key by key through eTParticleScaleKey instead.
        static TSBool TextToValue(bCString const &, eCFloatScale &) { return TSFalse; }
    };
    class eCParticleVectorScaleText
    {
    public:
        static void ValueToText(eCVectorScale const & a_Scale, bCString & a_strText)
        {
            a_strText.Format("Vectors[%i]", a_Scale.GetItemCount());
        }
        static TSBool TextToValue(bCString const &, eCVectorScale &) { return TSFalse; }
    };
    class eCParticleColorScaleText
    {
    public:
        static void ValueToText(eCColorScale const & a_Scale, bCString & a_strText)
        {
            a_strText.Format("Colors[%i]", a_Scale.GetItemCount());
        }
        static TSBool TextToValue(bCString const &, eCColorScale &) { return TSFalse; }
    };

    // The keys of a scale as the property view shows them: "(time): value"
    // and, as the children of a key, "Time" and the value ("Value",
    // "Vector" or "Color").
    struct eCParticleFloatKeyText
    {
        // The struct serves two templates. eTParticleScaleKey uses it as the text class of a whole
        // key and takes bCScale and ms_pcValueName from it; eTParticleKeyField uses it as FIELD
        // and takes bCValue, bCValueText, GetValue and SetValue. The vector and color structs
        // below must offer the same names, or the templates no longer compile for their scales.
        typedef eCFloatScale                   bCScale;
        typedef TSF32                          bCValue;
        typedef bTPropertyTypeConverter<TSF32> bCValueText;
        static constexpr char const *          ms_pcValueName = "Value";

        static char const * GetConverterTypeName() { return "struct eCFloatScale::SItem"; }
        static void         ValueToText(eCFloatScale::SItem const & a_Item, bCString & a_strText)
        {
            // The middle default key of the subdivision scale, value 1 at time 0.5, reads "(0.5):
            // 1". The casts spell out the double that %g expects.
            a_strText.Format("(%g): %g", static_cast<double>(a_Item.m_fTime), static_cast<double>(a_Item.m_fValue));
        }
        // The text of a whole key is for display only; its time and its value are edited as two
        // separate children.
        static TSBool  TextToValue(bCString const &, eCFloatScale::SItem &) { return TSFalse; }
        static bCValue GetValue(eCFloatScale::SItem const & a_Item) { return a_Item.m_fValue; }
        static void    SetValue(eCFloatScale::SItem & a_Item, bCValue const & a_fValue) { a_Item.m_fValue = a_fValue; }
    };
    struct eCParticleVectorKeyText
    {
        typedef eCVectorScale                     bCScale;
        typedef bCVector                          bCValue;
        typedef bTPropertyTypeConverter<bCVector> bCValueText;
        static constexpr char const *             ms_pcValueName = "Vector";

        static char const * GetConverterTypeName() { return "struct eCVectorScale::SItem"; }
        static void         ValueToText(eCVectorScale::SItem const & a_Item, bCString & a_strText)
        {
            // The vector's own converter makes its text first. strVector has to live until Format
            // is done, because Format is handed only a pointer to its characters.
            bCString strVector;
            bCValueText::ValueToText(a_Item.m_vecVector, strVector);
            a_strText.Format("(%g): %s", static_cast<double>(a_Item.m_fTime), strVector.GetText());
        }
        static TSBool  TextToValue(bCString const &, eCVectorScale::SItem &) { return TSFalse; }
        static bCValue GetValue(eCVectorScale::SItem const & a_Item) { return a_Item.m_vecVector; }
        static void    SetValue(eCVectorScale::SItem & a_Item, bCValue const & a_vecValue)
        {
            a_Item.m_vecVector = a_vecValue;
        }
    };
    struct eCParticleColorKeyText
    {
        typedef eCColorScale          bCScale;
        typedef bCFloatAlphaColor     bCValue;
        // The same text class is registered for FaceInFactor and FaceOutFactor, so a color reads
        // alike in a key and in a plain setting.
        typedef eCFloatAlphaColorText bCValueText;
        static constexpr char const * ms_pcValueName = "Color";

        static char const * GetConverterTypeName() { return "struct eCColorScale::SItem"; }
        static void         ValueToText(eCColorScale::SItem const & a_Item, bCString & a_strText)
        {
            bCString strColor;
            bCValueText::ValueToText(a_Item.GetColor(), strColor);
            a_strText.Format("(%g): %s", static_cast<double>(a_Item.m_fTime), strColor.GetText());
        }
        static TSBool  TextToValue(bCString const &, eCColorScale::SItem &) { return TSFalse; }
        // Color keys are read and written through GetColor and SetColor, where the float and
        // vector keys expose a plain member. Wrapping both behind GetValue and SetValue lets
        // eTParticleKeyField ignore the difference.
        static bCValue GetValue(eCColorScale::SItem const & a_Item) { return a_Item.GetColor(); }
        static void    SetValue(eCColorScale::SItem & a_Item, bCValue const & a_Color) { a_Item.SetColor(a_Color); }
    };

    struct eCParticleKeyTimeText
    {
        // Used only as a FIELD of eTParticleKeyField, never as the text class of a whole key, so
        // it needs no scale type and no value name. The accessors are templates because they serve
        // the item types of all three scales, each of which has an m_fTime.
        typedef TSF32                           bCValue;
        typedef bTPropertyTypeConverter<TSF32>  bCValueText;
        template <typename ITEM> static bCValue GetValue(ITEM const & a_Item) { return a_Item.m_fTime; }
        template <typename ITEM> static void    SetValue(ITEM & a_Item, bCValue const & a_fTime)
        {
            a_Item.m_fTime = a_fTime;
        }
    };

    // One field of a key ("Time" or the value). It reads the key anew on
    // each access and writes a changed key back through its parent, so
    // that the scale's owner sees the change as one of the whole scale.
    template <typename ITEM, typename FIELD>
    class eTParticleKeyField : public bTPropertyConverter<typename FIELD::bCValue, typename FIELD::bCValueText>
    {
    public:
        typedef typename FIELD::bCValue bCValue;

        eTParticleKeyField(bTPropertyConverterTyped<ITEM> * a_pParent, char const * a_pcName)
            : m_pParent(a_pParent), m_pcName(a_pcName)
        {
            // The parent is held as a raw pointer, and this reference, given back in the
            // destructor, keeps it alive. The references form a chain: the field holds the key,
            // the key holds the scale property and that holds the emitter, so a field kept by the
            // property view can still reach its scale.
            m_pParent->AddReference();
        }
        ~eTParticleKeyField() override { m_pParent->ReleaseReference(); }

        bCString GetPropertyName() const override { return bCString(m_pcName); }
        void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory.Clear(); }
        void     GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription = m_pcName; }
        TSBool   IsReadOnly() const override { return m_pParent->IsReadOnly(); }
        TSBool   IsPatchable() const override { return TSFalse; }
        TSBool   IsChild() const override { return TSTrue; }
        bCPropertyConverterPtr GetParent() const override { return bCPropertyConverterPtr(m_pParent); }

        // Returns a pointer to m_Value, a copy refreshed on each call, and not to the key itself.
        // Writing through the pointer changes nothing in the scale; a change has to go through
        // SetTypedValue. Null means that the key no longer exists.
        bCValue * AccessTypedValue() override
        {
            ITEM * pItem = m_pParent->AccessTypedValue();
            if (!pItem)
                return nullptr;
            m_Value = FIELD::GetValue(*pItem);
            return &m_Value;
        }
        void SetTypedValue(bCValue const & a_Value) override
        {
            // The key can have gone since this converter was made. The new value is then dropped
            // and the scale is not touched.
            ITEM * pItem = m_pParent->AccessTypedValue();
            if (!pItem)
                return;
            // The key is changed in a copy, which the parent sets into a copy of the scale and
            // assigns as a whole. Moving a key from time 0.5 to 0.25 thus carries its value along
            // unchanged, and the scale never holds a half-changed key.
            ITEM Item(*pItem);
            FIELD::SetValue(Item, a_Value);
            m_pParent->SetTypedValue(Item);
        }

    private:
        bTPropertyConverterTyped<ITEM> * m_pParent;
        // Kept as a bare pointer, so the characters must outlive the converter. The names passed
        // in eTParticleScaleKey::GetChild are string constants and meet that.
        char const *                     m_pcName;
        bCValue                          m_Value{};
    };

    // Key a_iIndex of a scale: "Element %02i", with the children "Time" and
    // the value. A changed key is set into a copy of the scale (which keeps
    // its keys sorted), assigned to the scale's property.
    template <typename KEYTEXT>
    class eTParticleScaleKey : public bTPropertyConverter<typename KEYTEXT::bCScale::SItem, KEYTEXT>
    {
    public:
        typedef typename KEYTEXT::bCScale SCALE;
        typedef typename SCALE::SItem     ITEM;

        eTParticleScaleKey(bTPropertyConverterTyped<SCALE> * a_pParent, TSI32 a_iIndex)
            : m_pParent(a_pParent), m_iIndex(a_iIndex)
        {
            // Taken for the same reason as in eTParticleKeyField: m_pParent is a raw pointer, and
            // the reference lasts until the destructor gives it back.
            m_pParent->AddReference();
        }
        ~eTParticleScaleKey() override { m_pParent->ReleaseReference(); }

        // The index is padded to two digits: key 3 is "Element 03", key 12 is "Element 12". The
        // name follows the position in the scale, not the key's time.
        bCString GetPropertyName() const override { return bCString::GetFormattedString("Element %02i", m_iIndex); }
        void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory.Clear(); }
        void     GetPropertyDescription(bCString & a_strDescription) const override
        {
            a_strDescription = GetPropertyName();
        }
        TSBool                 IsReadOnly() const override { return m_pParent->IsReadOnly(); }
        TSBool                 IsPatchable() const override { return TSFalse; }
        TSBool                 IsChild() const override { return TSTrue; }
        bCPropertyConverterPtr GetParent() const override { return bCPropertyConverterPtr(m_pParent); }

        ITEM * AccessTypedValue() override
        {
            SCALE * pScale = m_pParent->AccessTypedValue();
            // The index is checked on each access because the scale can lose keys while a
            // converter for one of them is still held. The null returned then also makes
            // GetChildCount report 0 and lets the fields below this key drop their edits.
            if (!pScale || m_iIndex < 0 || m_iIndex >= pScale->GetItemCount())
                return nullptr;
            // GetItem yields a const item, while the converter interface wants a plain pointer,
            // hence the cast. The fields only read through it and copy the item before they change
            // it; code that wrote through the pointer would bypass the copy and assignment in
            // SetTypedValue.
            return const_cast<ITEM *>(&pScale->GetItem(m_iIndex));
        }
        void SetTypedValue(ITEM const & a_Item) override
        {
            SCALE * pScale = m_pParent->AccessTypedValue();
            if (!pScale || m_iIndex < 0 || m_iIndex >= pScale->GetItemCount())
                return;
            // The owner receives one assignment of a complete scale. The converter remembers an
            // index, not a key: if a new time makes SetItem move the key to another place,
            // m_iIndex does not follow, and this converter then stands for whichever key now sits
            // at that index.
            SCALE Scale(*pScale);
            Scale.SetItem(m_iIndex, a_Item);
            m_pParent->SetTypedValue(Scale);
        }

        // Two children, the time and the value, as long as the key exists. A key that is gone has
        // none, which agrees with the empty pointer GetChild returns for it.
        TSI32                  GetChildCount() override { return AccessTypedValue() ? 2 : 0; }
        bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override
        {
            if (!AccessTypedValue())
                return bCPropertyConverterPtr();
            // The field takes a reference on this converter, so the key lives on even if the
            // caller lets go of it before the field.
            if (a_iIndex == 0)
                return bCPropertyConverterPtr(new eTParticleKeyField<ITEM, eCParticleKeyTimeText>(this, "Time"));
            // KEYTEXT acts here as the FIELD for the value, and its ms_pcValueName supplies the
            // label, so a color key has the children "Time" and "Color".
            if (a_iIndex == 1)
                return bCPropertyConverterPtr(new eTParticleKeyField<ITEM, KEYTEXT>(this, KEYTEXT::ms_pcValueName));
            return bCPropertyConverterPtr();
        }

    private:
        bTPropertyConverterTyped<SCALE> * m_pParent;
        TSI32                             m_iIndex;
    };

    // One scale of an emitter as a native property; it holds a reference
    // on the emitter and names "ParticleSystem" as its parent. Its children
    // are its keys.
    template <typename SCALE, typename TEXT, typename KEYTEXT>
    class eTParticleScaleProperty : public bTPropertyConverter<SCALE, TEXT>
    {
    public:
        eTParticleScaleProperty(eCParticle_PS * a_pEmitter, SCALE * a_pScale, char const * a_pcName,
                                char const * a_pcCategory, char const * a_pcDescription)
            : m_pEmitter(a_pEmitter), m_pScale(a_pScale), m_pcName(a_pcName), m_pcCategory(a_pcCategory),
              m_pcDescription(a_pcDescription)
        {
            // m_pScale points at a member of the emitter, so this reference is what keeps the
            // scale itself valid while a converter is held. Name, category and description are
            // bare pointers as well; GetNativePropertyAt passes string literals for them.
            m_pEmitter->AddReference();
        }
        ~eTParticleScaleProperty() override { m_pEmitter->ReleaseReference(); }

        bCString GetPropertyName() const override { return bCString(m_pcName); }
        void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = m_pcCategory; }
        void GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription = m_pcDescription; }
        TSBool                 IsReadOnly() const override { return TSFalse; }
        TSBool                 IsPatchable() const override { return TSFalse; }
        SCALE *                AccessTypedValue() override { return m_pScale; }
        // Copies the contents into the emitter's own scale. The address stays the same, so key
        // converters handed out earlier see the new keys on their next access.
        void                   SetTypedValue(SCALE const & a_Scale) override { *m_pScale = a_Scale; }
        bCPropertyConverterPtr GetParent() const override
        {
            // Each call makes a new dummy that carries a name for the view and no pointer to the
            // emitter, so two results of this method are never the same object.
            return bCPropertyConverterPtr(
                new bTPropertyConverterDummy<bCString>(bCString("ParticleSystem"), bCString()));
        }
        TSI32                  GetChildCount() override { return m_pScale->GetItemCount(); }
        bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override
        {
            // The bounds are checked here and again in eTParticleScaleKey on each access, as the
            // number of keys can change in between.
            if (a_iIndex < 0 || a_iIndex >= m_pScale->GetItemCount())
                return bCPropertyConverterPtr();
            return bCPropertyConverterPtr(new eTParticleScaleKey<KEYTEXT>(this, a_iIndex));
        }

    private:
        eCParticle_PS * m_pEmitter;
        SCALE *         m_pScale;
        char const *    m_pcName;
        char const *    m_pcCategory;
        char const *    m_pcDescription;
    };

    // Builds a range in a single expression so that ApplyDefaults can assign one per line. The
    // minimum comes first, and the two ends are passed on as given, without sorting them.
    bCRange1 ParticleRange1(TSF32 a_fMin, TSF32 a_fMax)
    {
        bCRange1 Range;
        Range.SetMinMax(a_fMin, a_fMax);
        return Range;
    }

    bCRange3 ParticleRange3(bCVector const & a_vecMin, bCVector const & a_vecMax)
    {
        bCRange3 Range;
        Range.SetMinMax(a_vecMin, a_vecMax);
        return Range;
    }

    // A scale stream may be damaged; the emitter goes on with the scales it
    // read, and the stream's fail flag tells the caller.
    template <typename SCALE> void ReadParticleScale(SCALE & a_Scale, bCIStream & a_Stream)
    {
        // The flag is tested before each scale, so one failure also skips the scales after it. If
        // the second of five fails, the third to the fifth keep the keys they had.
        if (!a_Stream.IsFailed())
            a_Scale.Read(a_Stream);
    }
} // namespace

// Shorthand for the list below: only member, name and category vary, while the description is
// empty and the property type is the same throughout. Both macros are undefined again after the
// list.
#define TS_PARTICLE_PROPERTY(MEMBER, NAME, CATEGORY)                                                                   \
    TS_PROPERTY_MEMBER(eCParticle_PS, MEMBER, NAME, CATEGORY, "", bEPropertyType_Category, 0)
// For members whose text form comes from a class named on the spot, such as the ranges, the entity
// references, the resource names and the colors.
#define TS_PARTICLE_PROPERTY_CONV(MEMBER, CONVERTER, NAME, CATEGORY)                                                   \
    TS_PROPERTY_MEMBER_CONV(eCParticle_PS, MEMBER, CONVERTER, NAME, CATEGORY, "", bEPropertyType_Category, 0)

// Ties each setting to its member, name and category. OnNotifyPropertyValueChangedExitEx compares
// names with "Texture", "Material", "BlendBetweenSubdivisions" and "Instanced", so renaming one of
// these here needs the same change there. The five scales are not in this list;
// GetNativePropertyAt offers them and repeats the category strings used here, which have to be
// kept equal by hand.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCParticle_PS, eCEntityPropertySet)
{
    TS_PARTICLE_PROPERTY(m_iMaxNumParticles, "MaxNumParticles", "01. General");
    TS_PARTICLE_PROPERTY(m_fParticlesPerSecond, "ParticlesPerSecond", "01. General");
    TS_PARTICLE_PROPERTY(m_bRespawnDeadParticles, "RespawnDeadParticles", "01. General");
    TS_PARTICLE_PROPERTY(m_bAutomaticSpawning, "AutomaticSpawning", "01. General");
    TS_PARTICLE_PROPERTY(m_bAutoReset, "AutoReset", "01. General");
    TS_PARTICLE_PROPERTY(m_bEnabled, "Enabled", "01. General");
    TS_PARTICLE_PROPERTY_CONV(m_Lifetime, eCParticleRange1Text, "Lifetime", "00. Time");
    TS_PARTICLE_PROPERTY_CONV(m_InitialAge, eCParticleRange1Text, "InitialAge", "00. Time");
    TS_PARTICLE_PROPERTY_CONV(m_InitialDelay, eCParticleRange1Text, "InitialDelay", "00. Time");
    TS_PARTICLE_PROPERTY(m_fTicksPerSecond, "TicksPerSecond", "00. Time");
    TS_PARTICLE_PROPERTY(m_fSecondsBeforeInactive, "SecondsBeforeInactive", "00. Time");
    TS_PARTICLE_PROPERTY(m_fRelativeWarmupTime, "RelativeWarmupTime", "00. Time");
    TS_PARTICLE_PROPERTY(m_fWarmupTicksPerSecond, "WarmupTicksPerSecond", "00. Time");
    // An enumeration also lists its values by name. The AddEnumValue calls are chained on the
    // registration, so the semicolon stands after the last of them, and a new enumerator needs an
    // entry of its own to get a name.
    TS_PARTICLE_PROPERTY(m_enuStartLocationShape, "StartLocationShape", "05. Location")
        .AddEnumValue("eELocationShape_Box", eELocationShape_Box)
        .AddEnumValue("eELocationShape_Sphere", eELocationShape_Sphere)
        .AddEnumValue("eELocationShape_Mesh", eELocationShape_Mesh);
    TS_PARTICLE_PROPERTY(m_enuStartLocationTarget, "StartLocationTarget", "05. Location")
        .AddEnumValue("eELocationTarget_Self", eELocationTarget_Self)
        .AddEnumValue("eELocationTarget_Parent", eELocationTarget_Parent)
        .AddEnumValue("eELocationTarget_Target", eELocationTarget_Target);
    TS_PARTICLE_PROPERTY_CONV(m_StartBoxLocation, eCParticleRange3Text, "StartBoxLocation", "05. Location");
    TS_PARTICLE_PROPERTY_CONV(m_StartSphereRadius, eCParticleRange1Text, "StartSphereRadius", "05. Location");
    TS_PARTICLE_PROPERTY(m_vecStartLocationOffset, "StartLocationOffset", "05. Location");
    TS_PARTICLE_PROPERTY(m_enuCoordinateSystem, "CoordinateSystem", "06. Movement")
        .AddEnumValue("eECoordinateSystem_Independent", eECoordinateSystem_Independent)
        .AddEnumValue("eECoordinateSystem_Relative", eECoordinateSystem_Relative);
    TS_PARTICLE_PROPERTY_CONV(m_StartVelocity, eCParticleRange3Text, "StartVelocity", "06. Movement");
    TS_PARTICLE_PROPERTY_CONV(m_VelocityLoss, eCParticleRange3Text, "VelocityLoss", "06. Movement");
    TS_PARTICLE_PROPERTY(m_vecAcceleration, "Acceleration", "06. Movement");
    TS_PARTICLE_PROPERTY(m_vecMaxAbsoluteVelocity, "MaxAbsoluteVelocity", "06. Movement");
    TS_PARTICLE_PROPERTY(m_bUseVelocityScale, "UseVelocityScale", "06. Movement");
    TS_PARTICLE_PROPERTY(m_fVelocityScaleRepeats, "VelocityScaleRepeats", "06. Movement");
    TS_PARTICLE_PROPERTY(m_enuVelocityDirectionFrom, "VelocityDirectionFrom", "06. Movement")
        .AddEnumValue("eEVelocityDirectionFrom_None", eEVelocityDirectionFrom_None)
        .AddEnumValue("eEVelocityDirectionFrom_StartPositionAndOwner", eEVelocityDirectionFrom_StartPositionAndOwner)
        .AddEnumValue("eEVelocityDirectionFrom_OwnerAndStartPosition", eEVelocityDirectionFrom_OwnerAndStartPosition)
        .AddEnumValue("eEVelocityDirectionFrom_Owner", eEVelocityDirectionFrom_Owner)
        .AddEnumValue("eEVelocityDirectionFrom_World", eEVelocityDirectionFrom_World);
    TS_PARTICLE_PROPERTY(m_fAddVelocityFromOwnerFactor, "AddVelocityFromOwnerFactor", "06. Movement");
    TS_PARTICLE_PROPERTY(m_fStiffness, "Stiffness", "06. Movement");
    // Registered as text through eCParticleEntityText, as is SpawnFromOtherEmitter below, so the
    // user sees and types an entity name rather than an identifier.
    TS_PARTICLE_PROPERTY_CONV(m_Target, eCParticleEntityText, "Target", "06. Movement");
    TS_PARTICLE_PROPERTY(m_bSpinParticles, "SpinParticles", "07. Spin");
    TS_PARTICLE_PROPERTY_CONV(m_StartSpin, eCParticleRange3Text, "StartSpin", "07. Spin");
    TS_PARTICLE_PROPERTY_CONV(m_SpinsPerSecond, eCParticleRange3Text, "SpinsPerSecond", "07. Spin");
    TS_PARTICLE_PROPERTY(m_fSpinDirection, "SpinDirection", "07. Spin");
    TS_PARTICLE_PROPERTY(m_enuFacingDirection, "FacingDirection", "07. Spin")
        .AddEnumValue("eEFacingDirection_FacingCamera", eEFacingDirection_FacingCamera)
        .AddEnumValue("eEFacingDirection_AlongMovementFacingCamera", eEFacingDirection_AlongMovementFacingCamera)
        .AddEnumValue("eEFacingDirection_SpecifiedNormal", eEFacingDirection_SpecifiedNormal)
        .AddEnumValue("eEFacingDirection_AlongMovementFacingNormal", eEFacingDirection_AlongMovementFacingNormal)
        .AddEnumValue("eEFacingDirection_PerpendicularToMovement", eEFacingDirection_PerpendicularToMovement);
    TS_PARTICLE_PROPERTY(m_vecProjectionNormal, "ProjectionNormal", "07. Spin");
    TS_PARTICLE_PROPERTY(m_vecRelativeSpinPivot, "RelativeSpinPivot", "07. Spin");
    TS_PARTICLE_PROPERTY(m_enuUseRotationFrom, "UseRotationFrom", "15. Rotation")
        .AddEnumValue("eERotationFrom_None", eERotationFrom_None)
        .AddEnumValue("eERotationFrom_Entity", eERotationFrom_Entity)
        .AddEnumValue("eERotationFrom_Offset", eERotationFrom_Offset)
        .AddEnumValue("eERotationFrom_Normal", eERotationFrom_Normal);
    TS_PARTICLE_PROPERTY(m_bUseRevolution, "UseRevolution", "08. Revolution");
    TS_PARTICLE_PROPERTY_CONV(m_RevolutionsPerSecond, eCParticleRange3Text, "RevolutionsPerSecond", "08. Revolution");
    TS_PARTICLE_PROPERTY_CONV(m_RevolutionCenterOffset, eCParticleRange3Text, "RevolutionCenterOffset",
                              "08. Revolution");
    TS_PARTICLE_PROPERTY(m_bUseRevolutionScale, "UseRevolutionScale", "08. Revolution");
    TS_PARTICLE_PROPERTY(m_fRevolutionScaleRepeats, "RevolutionScaleRepeats", "08. Revolution");
    TS_PARTICLE_PROPERTY(m_bUniformSize, "UniformSize", "03. Size");
    TS_PARTICLE_PROPERTY_CONV(m_StartSize, eCParticleRange3Text, "StartSize", "03. Size");
    TS_PARTICLE_PROPERTY(m_bUseSizeScale, "UseSizeScale", "03. Size");
    TS_PARTICLE_PROPERTY(m_fSizeScaleRepeats, "SizeScaleRepeats", "03. Size");
    TS_PARTICLE_PROPERTY(m_bStretchToEmitter, "StretchToEmitter", "03. Size");
    TS_PARTICLE_PROPERTY_CONV(m_strMaterial, bCPropertyTypeConverterMaterialResource, "Material", "13. Material");
    TS_PARTICLE_PROPERTY_CONV(m_strTexture, bCPropertyTypeConverterImageResource, "Texture", "02. Texture");
    // A static call, made without any emitter: the default belongs to the container type for this
    // enumeration. It names the same style that ApplyDefaults assigns to m_enuDrawStyle, and the
    // two should be changed together.
    bTPropertyContainer<eETextureDrawStyle>::SetDefault(eETextureDrawStyle_AlphaBlend);
    TS_PARTICLE_PROPERTY(m_enuDrawStyle, "DrawStyle", "02. Texture")
        .AddEnumValue("eETextureDrawStyle_Regular", eETextureDrawStyle_Regular)
        .AddEnumValue("eETextureDrawStyle_AlphaBlend", eETextureDrawStyle_AlphaBlend)
        .AddEnumValue("eETextureDrawStyle_Modulated", eETextureDrawStyle_Modulated)
        .AddEnumValue("eETextureDrawStyle_Translucent", eETextureDrawStyle_Translucent)
        .AddEnumValue("eETextureDrawStyle_AlphaModulate", eETextureDrawStyle_AlphaModulate)
        .AddEnumValue("eETextureDrawStyle_Darken", eETextureDrawStyle_Darken)
        .AddEnumValue("eETextureDrawStyle_Brighten", eETextureDrawStyle_Brighten)
        .AddEnumValue("eETextureDrawStyle_Invisible", eETextureDrawStyle_Invisible);
    TS_PARTICLE_PROPERTY(m_iNumUSubdivisions, "NumUSubdivisions", "02. Texture");
    TS_PARTICLE_PROPERTY(m_iNumVSubdivisions, "NumVSubdivisions", "02. Texture");
    TS_PARTICLE_PROPERTY(m_iSubdivisionStart, "SubdivisionStart", "02. Texture");
    TS_PARTICLE_PROPERTY(m_iSubdivisionEnd, "SubdivisionEnd", "02. Texture");
    TS_PARTICLE_PROPERTY(m_bRandomSubdivision, "RandomSubdivision", "02. Texture");
    TS_PARTICLE_PROPERTY(m_bBlendBetweenSubdivisions, "BlendBetweenSubdivisions", "02. Texture");
    TS_PARTICLE_PROPERTY(m_bSubdivisionRowMajor, "SubdivisionRowMajor", "02. Texture");
    TS_PARTICLE_PROPERTY(m_bUseSubdivisionScale, "UseSubdivisionScale", "02. Texture");
    TS_PARTICLE_PROPERTY(m_fSubdivisionScaleRepeats, "SubdivisionScaleRepeats", "02. Texture");
    TS_PARTICLE_PROPERTY(m_bFadeIn, "FadeIn", "04. Color");
    TS_PARTICLE_PROPERTY(m_bFadeOut, "FadeOut", "04. Color");
    TS_PARTICLE_PROPERTY(m_fFadeInEndTime, "FadeInEndTime", "04. Color");
    TS_PARTICLE_PROPERTY(m_fFadeOutStartTime, "FadeOutStartTime", "04. Color");
    TS_PARTICLE_PROPERTY_CONV(m_FaceInFactor, eCFloatAlphaColorText, "FaceInFactor", "04. Color");
    TS_PARTICLE_PROPERTY_CONV(m_FaceOutFactor, eCFloatAlphaColorText, "FaceOutFactor", "04. Color");
    TS_PARTICLE_PROPERTY(m_bUseColorScale, "UseColorScale", "04. Color");
    TS_PARTICLE_PROPERTY(m_fColorScaleRepeats, "ColorScaleRepeats", "04. Color");
    TS_PARTICLE_PROPERTY(m_bDisableFogging, "DisableFogging", "10. Render");
    TS_PARTICLE_PROPERTY(m_bAlphaTest, "AlphaTest", "10. Render");
    TS_PARTICLE_PROPERTY(m_u8AlphaReference, "AlphaReference", "10. Render");
    TS_PARTICLE_PROPERTY(m_bDepthTest, "DepthTest", "10. Render");
    TS_PARTICLE_PROPERTY(m_bDepthWrite, "DepthWrite", "10. Render");
    TS_PARTICLE_PROPERTY(m_bInstanced, "Instanced", "10. Render");
    // The one registered setting that ApplyDefaults does not assign. The constructor and
    // Initialize set it to 0 themselves.
    TS_PARTICLE_PROPERTY(m_fDepthSortOffset, "DepthSortOffset", "10. Render");
    TS_PARTICLE_PROPERTY(m_enuLightingStyle, "LightingStyle", "12. Light")
        .AddEnumValue("eELightingStyle_Disabled", eELightingStyle_Disabled)
        .AddEnumValue("eELightingStyle_Flat", eELightingStyle_Flat)
        .AddEnumValue("eELightingStyle_Particle", eELightingStyle_Particle)
        .AddEnumValue("eELightingStyle_System", eELightingStyle_System);
    TS_PARTICLE_PROPERTY(m_bResetOnTrigger, "ResetOnTrigger", "14. Trigger");
    TS_PARTICLE_PROPERTY_CONV(m_TriggerNumParticles, eCParticleRange1Text, "TriggerNumParticles", "14. Trigger");
    TS_PARTICLE_PROPERTY(m_fTriggerParticlesPerSecond, "TriggerParticlesPerSecond", "14. Trigger");
    TS_PARTICLE_PROPERTY(m_bUseCollision, "UseCollision", "09. Collision");
    TS_PARTICLE_PROPERTY(m_bUseMaxCollisions, "UseMaxCollisions", "09. Collision");
    TS_PARTICLE_PROPERTY_CONV(m_MaxCollisions, eCParticleRange1Text, "MaxCollisions", "09. Collision");
    TS_PARTICLE_PROPERTY_CONV(m_DampingFactor, eCParticleRange3Text, "DampingFactor", "09. Collision");
    TS_PARTICLE_PROPERTY(m_bUseRotationDamping, "UseRotationDamping", "09. Collision");
    TS_PARTICLE_PROPERTY_CONV(m_RotationDampingFactor, eCParticleRange3Text, "RotationDampingFactor", "09. Collision");
    TS_PARTICLE_PROPERTY(m_vecExtentMultiplier, "ExtentMultiplier", "09. Collision");
    TS_PARTICLE_PROPERTY(m_fMinSquaredVelocity, "MinSquaredVelocity", "09. Collision");
    TS_PARTICLE_PROPERTY(m_bCollideWithCharacters, "CollideWithCharacters", "09. Collision");
    TS_PARTICLE_PROPERTY(m_bCollideWithDynamic, "CollideWithDynamic", "09. Collision");
    TS_PARTICLE_PROPERTY(m_bCollideWithStatic, "CollideWithStatic", "09. Collision");
    TS_PARTICLE_PROPERTY(m_bCollideWithTransparent, "CollideWithTransparent", "09. Collision");
    TS_PARTICLE_PROPERTY_CONV(m_SpawnFromOtherEmitter, eCParticleEntityText, "SpawnFromOtherEmitter", "09. Collision");
    TS_PARTICLE_PROPERTY_CONV(m_SpawnNumParticles, eCParticleRange1Text, "SpawnNumParticles", "09. Collision");
    TS_PARTICLE_PROPERTY(m_bUseSpawnedVelocityScale, "UseSpawnedVelocityScale", "09. Collision");
    TS_PARTICLE_PROPERTY_CONV(m_SpawnedVelocityScale, eCParticleRange3Text, "SpawnedVelocityScale", "09. Collision");
    // Reset draws m_fGlobalScale from this range, one factor for the emitter and not one for each
    // particle.
    TS_PARTICLE_PROPERTY_CONV(m_GlobalSizeScale, eCParticleRange1Text, "GlobalSizeScale", "16. Globals");
}

#undef TS_PARTICLE_PROPERTY_CONV
#undef TS_PARTICLE_PROPERTY

// One setter for each registered setting, given as class, type, name and member. A new setting
// needs a line here, a registration above, a default in ApplyDefaults and an entry in
// TS_PARTICLE_PS_PROPERTIES; without the last, operator= does not copy it.
TS_PROPERTYSET_SETTER(eCParticle_PS, bTPropertyInt<>, MaxNumParticles, m_iMaxNumParticles)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, ParticlesPerSecond, m_fParticlesPerSecond)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, RespawnDeadParticles, m_bRespawnDeadParticles)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, AutomaticSpawning, m_bAutomaticSpawning)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, AutoReset, m_bAutoReset)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, Enabled, m_bEnabled)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange1, Lifetime, m_Lifetime)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange1, InitialAge, m_InitialAge)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange1, InitialDelay, m_InitialDelay)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, TicksPerSecond, m_fTicksPerSecond)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, SecondsBeforeInactive, m_fSecondsBeforeInactive)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, RelativeWarmupTime, m_fRelativeWarmupTime)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, WarmupTicksPerSecond, m_fWarmupTicksPerSecond)
TS_PROPERTYSET_SETTER(eCParticle_PS, bTPropertyContainer<eELocationShape>, StartLocationShape, m_enuStartLocationShape)
TS_PROPERTYSET_SETTER(eCParticle_PS, bTPropertyContainer<eELocationTarget>, StartLocationTarget,
                      m_enuStartLocationTarget)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange3, StartBoxLocation, m_StartBoxLocation)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange1, StartSphereRadius, m_StartSphereRadius)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCVector, StartLocationOffset, m_vecStartLocationOffset)
TS_PROPERTYSET_SETTER(eCParticle_PS, bTPropertyContainer<eECoordinateSystem>, CoordinateSystem, m_enuCoordinateSystem)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange3, StartVelocity, m_StartVelocity)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange3, VelocityLoss, m_VelocityLoss)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCVector, Acceleration, m_vecAcceleration)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCVector, MaxAbsoluteVelocity, m_vecMaxAbsoluteVelocity)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, UseVelocityScale, m_bUseVelocityScale)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, VelocityScaleRepeats, m_fVelocityScaleRepeats)
TS_PROPERTYSET_SETTER(eCParticle_PS, bTPropertyContainer<eEVelocityDirectionFrom>, VelocityDirectionFrom,
                      m_enuVelocityDirectionFrom)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, AddVelocityFromOwnerFactor, m_fAddVelocityFromOwnerFactor)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, Stiffness, m_fStiffness)
TS_PROPERTYSET_SETTER(eCParticle_PS, eCEntityProxy, Target, m_Target)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, SpinParticles, m_bSpinParticles)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange3, StartSpin, m_StartSpin)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange3, SpinsPerSecond, m_SpinsPerSecond)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, SpinDirection, m_fSpinDirection)
TS_PROPERTYSET_SETTER(eCParticle_PS, bTPropertyContainer<eEFacingDirection>, FacingDirection, m_enuFacingDirection)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCVector, ProjectionNormal, m_vecProjectionNormal)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCVector, RelativeSpinPivot, m_vecRelativeSpinPivot)
TS_PROPERTYSET_SETTER(eCParticle_PS, bTPropertyContainer<eERotationFrom>, UseRotationFrom, m_enuUseRotationFrom)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, UseRevolution, m_bUseRevolution)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange3, RevolutionsPerSecond, m_RevolutionsPerSecond)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange3, RevolutionCenterOffset, m_RevolutionCenterOffset)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, UseRevolutionScale, m_bUseRevolutionScale)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, RevolutionScaleRepeats, m_fRevolutionScaleRepeats)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, UniformSize, m_bUniformSize)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange3, StartSize, m_StartSize)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, UseSizeScale, m_bUseSizeScale)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, SizeScaleRepeats, m_fSizeScaleRepeats)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, StretchToEmitter, m_bStretchToEmitter)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCString, Material, m_strMaterial)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCString, Texture, m_strTexture)
TS_PROPERTYSET_SETTER(eCParticle_PS, bTPropertyContainer<eETextureDrawStyle>, DrawStyle, m_enuDrawStyle)
TS_PROPERTYSET_SETTER(eCParticle_PS, bTPropertyInt<>, NumUSubdivisions, m_iNumUSubdivisions)
TS_PROPERTYSET_SETTER(eCParticle_PS, bTPropertyInt<>, NumVSubdivisions, m_iNumVSubdivisions)
TS_PROPERTYSET_SETTER(eCParticle_PS, bTPropertyInt<>, SubdivisionStart, m_iSubdivisionStart)
TS_PROPERTYSET_SETTER(eCParticle_PS, bTPropertyInt<>, SubdivisionEnd, m_iSubdivisionEnd)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, RandomSubdivision, m_bRandomSubdivision)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, BlendBetweenSubdivisions, m_bBlendBetweenSubdivisions)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, SubdivisionRowMajor, m_bSubdivisionRowMajor)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, UseSubdivisionScale, m_bUseSubdivisionScale)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, SubdivisionScaleRepeats, m_fSubdivisionScaleRepeats)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, FadeIn, m_bFadeIn)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, FadeOut, m_bFadeOut)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, FadeInEndTime, m_fFadeInEndTime)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, FadeOutStartTime, m_fFadeOutStartTime)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCFloatAlphaColor, FaceInFactor, m_FaceInFactor)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCFloatAlphaColor, FaceOutFactor, m_FaceOutFactor)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, UseColorScale, m_bUseColorScale)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, ColorScaleRepeats, m_fColorScaleRepeats)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, DisableFogging, m_bDisableFogging)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, AlphaTest, m_bAlphaTest)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSU8, AlphaReference, m_u8AlphaReference)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, DepthTest, m_bDepthTest)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, DepthWrite, m_bDepthWrite)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, Instanced, m_bInstanced)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, DepthSortOffset, m_fDepthSortOffset)
TS_PROPERTYSET_SETTER(eCParticle_PS, bTPropertyContainer<eELightingStyle>, LightingStyle, m_enuLightingStyle)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, ResetOnTrigger, m_bResetOnTrigger)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange1, TriggerNumParticles, m_TriggerNumParticles)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, TriggerParticlesPerSecond, m_fTriggerParticlesPerSecond)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, UseCollision, m_bUseCollision)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, UseMaxCollisions, m_bUseMaxCollisions)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange1, MaxCollisions, m_MaxCollisions)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange3, DampingFactor, m_DampingFactor)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, UseRotationDamping, m_bUseRotationDamping)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange3, RotationDampingFactor, m_RotationDampingFactor)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCVector, ExtentMultiplier, m_vecExtentMultiplier)
TS_PROPERTYSET_SETTER(eCParticle_PS, TSF32, MinSquaredVelocity, m_fMinSquaredVelocity)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, CollideWithCharacters, m_bCollideWithCharacters)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, CollideWithDynamic, m_bCollideWithDynamic)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, CollideWithStatic, m_bCollideWithStatic)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, CollideWithTransparent, m_bCollideWithTransparent)
TS_PROPERTYSET_SETTER(eCParticle_PS, eCEntityProxy, SpawnFromOtherEmitter, m_SpawnFromOtherEmitter)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange1, SpawnNumParticles, m_SpawnNumParticles)
TS_PROPERTYSET_SETTER(eCParticle_PS, bool, UseSpawnedVelocityScale, m_bUseSpawnedVelocityScale)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange3, SpawnedVelocityScale, m_SpawnedVelocityScale)
TS_PROPERTYSET_SETTER(eCParticle_PS, bCRange1, GlobalSizeScale, m_GlobalSizeScale)

// --- the processible -----------------------------------------------------------------------------

eCParticle_PS::CProcessor::~CProcessor()
{
    // Takes the entry out of the processor before its memory goes, so that the processor keeps no
    // pointer to it. When the emitter itself is destroyed this has nothing left to do, because the
    // emitter's destructor has already unregistered the entry and cleared the owner.
    if (m_pOwner && IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void eCParticle_PS::CProcessor::OnProcess()
{
    // Both conditions are tested on every call: the class switch can change at any time, and an
    // entry without an owner has no emitter to step.
    if (ms_bClassProcessing && m_pOwner)
        m_pOwner->OnProcess();
}

TSBool eCParticle_PS::IsClassProcessingEnabled() const
{
    return ms_bClassProcessing;
}

void eCParticle_PS::EnableClassProcessing(TSBool a_bEnable)
{
    // Acts on all emitters, although it is called on one. No registration changes, so switching it
    // on again lets the registered emitters go on from where they stood.
    ms_bClassProcessing = a_bEnable;
}

// --- the particle record -------------------------------------------------------------------------

// --- life ----------------------------------------------------------------------------------------

eCParticle_PS::eCParticle_PS()
{
    // The matrix and the settings get defined values before the emitter is registered, so the
    // module never sees an emitter without them.
    m_matLastEmission.SetIdentity();
    // As the class registry's binding leaves a new emitter.
    ApplyDefaults();
    // Set here because ApplyDefaults leaves this setting alone.
    m_fDepthSortOffset = 0.0f;
    // The module may not exist, for which case the emitter simply stays unregistered; the
    // destructor makes the same test before it unregisters.
    if (eCParticleModule * pModule = eCParticleModule::GetInstance())
        pModule->Register(this);
}

eCParticle_PS::eCParticle_PS(eCParticle_PS const & a_Source) : eCParticle_PS()
{
    // The default constructor has run in full by now, so the copy already has its defaults and its
    // own entry in the module before anything is taken from the source.
    CopyFrom(a_Source, TSFalse);
}

eCParticle_PS & eCParticle_PS::operator=(eCParticle_PS const & a_Source)
{
    // Assigning an emitter to itself must do nothing; without this test the code below would drop
    // its own visual and buffers.
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
// TS_PARTICLE_PS_PROPERTIES applies the macro to each entry of the settings list, and each entry
// turns into one member assignment. TYPE and NAME are part of the list's form and are not used
// here.
#define TS_PARTICLE_PS_ASSIGN(TYPE, NAME, MEMBER) MEMBER = a_Source.MEMBER;
    TS_PARTICLE_PS_PROPERTIES(TS_PARTICLE_PS_ASSIGN)
#undef TS_PARTICLE_PS_ASSIGN
    CopySimulation(a_Source);
    // The live particles come along, so the target goes on from the moment the source has reached.
    // This differs from OnCopyFrom, which takes the scales and then starts again with no
    // particles.
    m_arrParticles         = a_Source.m_arrParticles;
    m_iCapacity            = a_Source.m_iCapacity;
    m_vecPreviousOrigin    = a_Source.m_vecPreviousOrigin;
    m_vecEmitterVelocity   = a_Source.m_vecEmitterVelocity;
    // The scale factor was drawn at random in Reset, so it has to be copied; drawing it again
    // would give the copied particles another size than those of the source.
    m_fGlobalScale         = a_Source.m_fGlobalScale;
    m_u32LastProcessedTime = a_Source.m_u32LastProcessedTime;
    CopyScales(a_Source);
    // The target keeps its processor entry; its device objects are its own
    // and are made again on demand.
    ForgetDeviceObjects();
    ResetBuffers();
    return *this;
}

eCParticle_PS::~eCParticle_PS()
{
    // The module is told first, so that it no longer lists the emitter while its visual, buffers
    // and particles are taken down.
    if (eCParticleModule * pModule = eCParticleModule::GetInstance())
        pModule->Unregister(this);
    ForgetDeviceObjects();
    ResetBuffers();
    ReleaseStore();
    if (m_Processor.GetOwner() && m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    // m_Processor is destroyed after this body has run. With the owner cleared, its destructor
    // finds nothing to unregister.
    m_Processor.SetOwner(nullptr);
}

void eCParticle_PS::CopyScales(eCParticle_PS const & a_Source)
{
    // The scales are not registered settings, so the macro list in operator= does not cover them
    // and they need copying of their own. A sixth scale would have to be added here, in
    // OnCopyFrom, OnWrite, OnRead, ApplyDefaults and GetNativePropertyAt.
    m_SizeScale        = a_Source.m_SizeScale;
    m_ColorScale       = a_Source.m_ColorScale;
    m_VelocityScale    = a_Source.m_VelocityScale;
    m_RevolutionScale  = a_Source.m_RevolutionScale;
    m_SubdivisionScale = a_Source.m_SubdivisionScale;
}

void eCParticle_PS::CopySimulation(eCParticle_PS const & a_Source)
{
    // The accumulators and remaining times are copied together with the initialization flag.
    // Without the flag, a copy could start over although its source was already running, or the
    // reverse.
    m_fEmissionAccumulator     = a_Source.m_fEmissionAccumulator;
    m_fTimeAccumulator         = a_Source.m_fTimeAccumulator;
    m_fRemainingDelay          = a_Source.m_fRemainingDelay;
    m_fRemainingWarmup         = a_Source.m_fRemainingWarmup;
    m_fPendingTriggerParticles = a_Source.m_fPendingTriggerParticles;
    m_fUnseenTime              = a_Source.m_fUnseenTime;
    m_matLastEmission          = a_Source.m_matLastEmission;
    m_bNeedsInitialization     = a_Source.m_bNeedsInitialization;
    m_iVisibleParticleCount    = a_Source.m_iVisibleParticleCount;
}

void eCParticle_PS::ForgetDeviceObjects()
{
    // The visual is the emitter's own; image, materials and material
    // resource belong to the resource caches and the module.
    ReleaseVisual();
    // These three are only set to null, never released here. Code that uses them later has to
    // expect null and fetch them again.
    m_pImage            = nullptr;
    m_pParticleMaterial = nullptr;
    m_pMaterialResource = nullptr;
}

void eCParticle_PS::OnDeviceReset()
{
    // Only the buffers go. Image and material pointers stay, which is why OnCopyFrom and OnRead
    // call ForgetDeviceObjects as well.
    ResetBuffers();
}

void eCParticle_PS::ReleaseStore()
{
    // Swapping with an empty temporary gives the memory back; clear() would remove the particles
    // but keep the allocation. The capacity of 0 makes the next ReserveStore allocate again
    // whenever any particles are wanted.
    std::vector<SParticle>().swap(m_arrParticles);
    m_iCapacity = 0;
}

void eCParticle_PS::ReserveStore()
{
    // Does nothing while the wanted capacity is unchanged, so repeated calls cost one comparison.
    // A change moves the particles to a new store: shrinking from 25 to 10 with 20 alive keeps the
    // first 10 and drops the others.
    TSI32 const iWanted = GetWantedCapacity();
    if (m_iCapacity != iWanted)
    {
        std::vector<SParticle> arrStore;
        // Reserving before the copy means that particles can later be added up to iWanted without
        // the vector moving its elements. assign does not give the reserved memory back.
        arrStore.reserve(static_cast<size_t>(iWanted));
        arrStore.assign(m_arrParticles.begin(),
                        m_arrParticles.begin() + std::min<size_t>(m_arrParticles.size(), static_cast<size_t>(iWanted)));
        m_arrParticles.swap(arrStore);
        // Stores the wanted number and not the vector's capacity(), which may be larger; comparing
        // with that could make the test above fail on every call.
        m_iCapacity = iWanted;
    }
}

TSI32 eCParticle_PS::GetWantedCapacity() const
{
    // Limits the setting to the range from 0 to ms_iMaxParticles without changing the setting
    // itself: -5 gives 0, 25 gives 25 as long as the limit allows it, and anything above the limit
    // gives the limit.
    TSI32 const iWanted = m_iMaxNumParticles;
    if (iWanted < 0)
        return 0;
    return iWanted > ms_iMaxParticles ? ms_iMaxParticles : iWanted;
}

bEResult eCParticle_PS::Create()
{
    // An emitter that is already valid is left alone, so a repeated call creates nothing twice.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void eCParticle_PS::Destroy()
{
    // The emitter's own device objects and buffers are given up around the call to the module and
    // before the base class is destroyed, while the emitter is still whole.
    ForgetDeviceObjects();
    if (eCParticleModule * pModule = eCParticleModule::GetInstance())
        pModule->OnDestroy(this);
    ResetBuffers();
    eCEntityPropertySet::Destroy();
    // Zero stands for no frame rendered and no time processed yet, so an emitter that is created
    // again does not compare itself with its former life.
    m_u32LastRenderedFrame = 0;
    m_u32LastProcessedTime = 0;
    m_pParticleMaterial    = nullptr;
}

TSBool eCParticle_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    // A source of another kind has no scales to offer, so the scales stay as they are. The cast
    // below relies on this test.
    if (a_Source.IsKindOf(&eCParticle_PS::GetThisType()))
    {
        eCParticle_PS const & Source = static_cast<eCParticle_PS const &>(a_Source);
        m_SizeScale                  = Source.m_SizeScale;
        m_ColorScale                 = Source.m_ColorScale;
        m_VelocityScale              = Source.m_VelocityScale;
        m_RevolutionScale            = Source.m_RevolutionScale;
        m_SubdivisionScale           = Source.m_SubdivisionScale;
    }
    // Done for a source of any kind: the visual, the pointers and the buffers may belong to the
    // former settings, and the particles were born under them. Reset comes last and draws its
    // start values from the settings as they now stand.
    ForgetDeviceObjects();
    OnDeviceReset();
    Reset();
    return TSTrue;
}

bEResult eCParticle_PS::PostInitializeProperties()
{
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    // Initialize runs only after the base class has succeeded, and it writes defaults over the
    // settings. Values from a file or a template therefore have to be applied after this call, or
    // they are lost.
    if (enuResult == bEResult_Ok)
        Initialize();
    return enuResult;
}

void eCParticle_PS::Initialize()
{
    // The order matters at the end: Reset reads the initial delay, the warmup time and the global
    // size range, so ApplyDefaults has to come before it. Unlike Reset alone, this also gives the
    // store's memory back and clears m_fUnseenTime.
    ReleaseStore();
    ForgetDeviceObjects();
    m_fUnseenTime      = 0.0f;
    m_fDepthSortOffset = 0.0f;
    ApplyDefaults();
    Reset();
}

void eCParticle_PS::Invalidate()
{
    // Makes the emitter forget when it was last rendered and processed and which material it used.
    // The particles, the image and the buffers stay.
    m_u32LastRenderedFrame = 0;
    m_u32LastProcessedTime = 0;
    m_pParticleMaterial    = nullptr;
}

// Writes the start value of each setting but one, and of the five scales, whatever they held
// before. It does not touch the particles or the accumulators, so a running emitter needs a Reset
// afterwards, as Initialize does it.
void eCParticle_PS::ApplyDefaults()
{
    bCVector const vecZero(0.0f, 0.0f, 0.0f);
    bCVector const vecOne(1.0f, 1.0f, 1.0f);
    // This changes only what is wanted. The store and m_iCapacity follow later, when ReserveStore
    // compares them with GetWantedCapacity.
    m_iMaxNumParticles            = 25;
    m_fParticlesPerSecond         = 5.0f;
    m_bRespawnDeadParticles       = true;
    m_bAutomaticSpawning          = false;
    m_bAutoReset                  = false;
    m_bEnabled                    = true;
    // Equal ends make a range a constant. Every range set in this method has equal ends, so a
    // default emitter shows no random spread until one of them is widened.
    m_Lifetime                    = ParticleRange1(5.0f, 5.0f);
    m_InitialAge                  = ParticleRange1(0.0f, 0.0f);
    m_InitialDelay                = ParticleRange1(0.0f, 0.0f);
    m_fTicksPerSecond             = 25.0f;
    m_fSecondsBeforeInactive      = 0.0f;
    m_fRelativeWarmupTime         = 0.0f;
    m_fWarmupTicksPerSecond       = 1.0f;
    m_enuStartLocationShape       = eELocationShape_Box;
    m_enuStartLocationTarget      = eELocationTarget_Self;
    // With both corners at zero the box shrinks to a single point.
    m_StartBoxLocation            = ParticleRange3(vecZero, vecZero);
    m_StartSphereRadius           = ParticleRange1(500.0f, 500.0f);
    m_vecStartLocationOffset      = vecZero;
    m_enuCoordinateSystem         = eECoordinateSystem_Independent;
    m_StartVelocity               = ParticleRange3(bCVector(100.0f, 0.0f, 0.0f), bCVector(100.0f, 0.0f, 0.0f));
    m_VelocityLoss                = ParticleRange3(vecZero, vecZero);
    m_vecAcceleration             = vecZero;
    m_vecMaxAbsoluteVelocity      = bCVector(10000.0f, 10000.0f, 10000.0f);
    m_bUseVelocityScale           = false;
    m_fVelocityScaleRepeats       = 0.0f;
    m_enuVelocityDirectionFrom    = eEVelocityDirectionFrom_None;
    m_fAddVelocityFromOwnerFactor = 0.0f;
    m_fStiffness                  = 0.0f;
    // Assigning a newly made proxy drops the reference held so far; m_SpawnFromOtherEmitter below
    // is emptied the same way.
    m_Target                      = eCEntityProxy();
    m_bSpinParticles              = false;
    m_StartSpin                   = ParticleRange3(vecZero, vecZero);
    m_SpinsPerSecond              = ParticleRange3(bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 1.0f));
    m_fSpinDirection              = 0.5f;
    m_enuFacingDirection          = eEFacingDirection_AlongMovementFacingCamera;
    m_vecProjectionNormal         = bCVector(0.0f, 1.0f, 0.0f);
    m_vecRelativeSpinPivot        = vecZero;
    m_enuUseRotationFrom          = eERotationFrom_None;
    m_bUseRevolution              = false;
    m_RevolutionsPerSecond        = ParticleRange3(bCVector(0.0f, 1.0f, 0.0f), bCVector(0.0f, 1.0f, 0.0f));
    m_RevolutionCenterOffset      = ParticleRange3(vecZero, vecZero);
    m_bUseRevolutionScale         = false;
    m_fRevolutionScaleRepeats     = 0.0f;
    m_bUniformSize                = false;
    m_StartSize                   = ParticleRange3(bCVector(25.0f, 25.0f, 25.0f), bCVector(25.0f, 25.0f, 25.0f));
    m_bUseSizeScale               = false;
    m_fSizeScaleRepeats           = 0.0f;
    m_bStretchToEmitter           = false;
    m_strMaterial.Clear();
    m_strTexture.Clear();
    m_enuDrawStyle               = eETextureDrawStyle_AlphaBlend;
    m_iNumUSubdivisions          = 0;
    m_iNumVSubdivisions          = 0;
    m_iSubdivisionStart          = 0;
    m_iSubdivisionEnd            = 0;
    m_bRandomSubdivision         = false;
    m_bBlendBetweenSubdivisions  = false;
    m_bSubdivisionRowMajor       = false;
    m_bUseSubdivisionScale       = false;
    m_fSubdivisionScaleRepeats   = 0.0f;
    m_bFadeIn                    = false;
    m_bFadeOut                   = false;
    m_fFadeInEndTime             = 0.0f;
    m_fFadeOutStartTime          = 0.0f;
    m_FaceInFactor               = bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_FaceOutFactor              = bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f);
    m_bUseColorScale             = false;
    m_fColorScaleRepeats         = 0.0f;
    m_bDisableFogging            = true;
    m_bAlphaTest                 = false;
    m_u8AlphaReference           = 127;
    m_bDepthTest                 = false;
    m_bDepthWrite                = false;
    m_bInstanced                 = false;
    m_enuLightingStyle           = eELightingStyle_Disabled;
    m_bResetOnTrigger            = false;
    m_TriggerNumParticles        = ParticleRange1(10.0f, 10.0f);
    m_fTriggerParticlesPerSecond = 10.0f;
    m_bUseCollision              = false;
    m_bUseMaxCollisions          = true;
    m_MaxCollisions              = ParticleRange1(1.0f, 1.0f);
    m_DampingFactor              = ParticleRange3(bCVector(0.2f, 0.2f, 0.2f), bCVector(0.2f, 0.2f, 0.2f));
    m_bUseRotationDamping        = false;
    m_RotationDampingFactor      = ParticleRange3(bCVector(0.2f, 0.2f, 0.2f), bCVector(0.2f, 0.2f, 0.2f));
    m_vecExtentMultiplier        = vecOne;
    m_fMinSquaredVelocity        = 0.0f;
    m_bCollideWithCharacters     = false;
    m_bCollideWithDynamic        = false;
    m_bCollideWithStatic         = true;
    m_bCollideWithTransparent    = true;
    m_SpawnFromOtherEmitter      = eCEntityProxy();
    m_SpawnNumParticles          = ParticleRange1(10.0f, 10.0f);
    m_bUseSpawnedVelocityScale   = false;
    m_SpawnedVelocityScale       = ParticleRange3(vecOne, vecOne);
    m_GlobalSizeScale            = ParticleRange1(1.0f, 1.0f);

    // The keys are removed first because this method can run more than once on an emitter, in the
    // constructor and again from Initialize. Without that the second run would insert the three
    // keys again and leave six. The scale gets 0 at the start, 1 at time 0.5 and 0 again at time
    // 1.
    m_SubdivisionScale.RemoveAllItems();
    m_SubdivisionScale.InsertItem(0.0f, 0.0f);
    m_SubdivisionScale.InsertItem(0.5f, 1.0f);
    m_SubdivisionScale.InsertItem(1.0f, 0.0f);
    // The revolution, velocity and size scales start without keys. All five switches for using a
    // scale are off at this point, including those for subdivision and color, whose scales do get
    // keys.
    m_RevolutionScale.RemoveAllItems();
    m_VelocityScale.RemoveAllItems();
    m_ColorScale.RemoveAllItems();
    // Red at time 0, green at 0.5 and blue at 1, each with a last component of 1.
    m_ColorScale.InsertItem(0.0f, bCFloatAlphaColor(1.0f, 0.0f, 0.0f, 1.0f));
    m_ColorScale.InsertItem(0.5f, bCFloatAlphaColor(0.0f, 1.0f, 0.0f, 1.0f));
    m_ColorScale.InsertItem(1.0f, bCFloatAlphaColor(0.0f, 0.0f, 1.0f, 1.0f));
    m_SizeScale.RemoveAllItems();
}

// Starts the simulation over from the current settings. Random values are drawn anew, so two runs
// of the same emitter can differ in delay and size. Device objects, buffers and m_fUnseenTime are
// left alone, and callers that need those renewed do it themselves.
void eCParticle_PS::Reset()
{
    m_fEmissionAccumulator = 0.0f;
    m_fTimeAccumulator     = 0.0f;
    m_fRemainingDelay      = m_InitialDelay.GetRandom();
    SetDecayState(eEDecayState_None);
    m_fRemainingWarmup         = m_fRelativeWarmupTime;
    m_fPendingTriggerParticles = 0.0f;
    m_iVisibleParticleCount    = 0;
    m_fGlobalScale             = m_GlobalSizeScale.GetRandom();
    // clear() removes the particles but keeps the memory, so m_iCapacity stays true and a restart
    // needs no new allocation.
    m_arrParticles.clear();
    m_matLastEmission.SetIdentity();
    m_vecPreviousOrigin.SetVector(0.0f, 0.0f, 0.0f);
    m_vecEmitterVelocity.SetVector(0.0f, 0.0f, 0.0f);
    // The matrix, origin and velocity above hold neutral values and not the emitter's real place;
    // this flag marks that they still have to be set up.
    m_bNeedsInitialization = TSTrue;
}

void eCParticle_PS::OnCapacityChanged()
{
    // Particles and memory go at once, and no new store is made here: m_iCapacity is 0 until
    // ReserveStore runs. The buffers are dropped because they were made for the former number of
    // particles.
    ReleaseStore();
    ResetBuffers();
    Reset();
}

TSBool eCParticle_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // While a stream is being read, single values cause no reaction here; OnRead renews the device
    // state and restarts the simulation itself.
    if (!a_bFromStream)
    {
        // A null name is replaced before the string is built, so the comparisons below always have
        // a valid text.
        bCString const strName(a_pcName ? a_pcName : "");
        // Compares capacities instead of the name, so a change that ends at the same limited value
        // restarts nothing: going from -5 to -1 wants 0 both times. After ReleaseStore the
        // capacity is 0, so until ReserveStore has run any changed setting leads here as long as
        // particles are wanted.
        if (m_iCapacity != GetWantedCapacity())
            OnCapacityChanged();
        // Dropping the pointer is enough, since the image is not the emitter's own; it is looked
        // up again under the new name.
        if (strName == "Texture")
            m_pImage = nullptr;
        // Blending between subdivisions counts as a change of material as well, so both settings
        // discard the particle material and the resource behind it.
        if (strName == "Material" || strName == "BlendBetweenSubdivisions")
        {
            m_pParticleMaterial = nullptr;
            m_pMaterialResource = nullptr;
        }
        if (strName == "Instanced")
            if (eCEntity * pEntity = GetEntity())
                if (eCParticleModule * pModule = eCParticleModule::GetInstance())
                {
                    // Unregistering comes first in either case. Switching on therefore cannot
                    // leave two entries, and switching off needs no branch of its own. An entity
                    // that is not cached in is not registered here.
                    pModule->UnregisterInstance(this);
                    if (m_bInstanced && pEntity->IsCachedIn())
                        pModule->RegisterInstance(this);
                }
        // With AutoReset on, any setting changed by hand restarts the emitter, whatever its name.
        // After a capacity change this is a second Reset, which only draws the random values
        // again.
        if (m_bAutoReset)
            Reset();
    }
    // The base class is told in every case, including changes that come from a stream.
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

bCPropertyConverterPtr eCParticle_PS::GetNativePropertyAt(TSI32 a_iIndex)
{
    // Indices 0 to 4 follow the order in which OnWrite stores the scales; any other index gives an
    // empty pointer. Each call makes a new converter that points at the emitter's own scale, so
    // edits act on the emitter directly.
    switch (a_iIndex)
    {
    case 0:
        return bCPropertyConverterPtr(
            new eTParticleScaleProperty<eCFloatScale, eCParticleFloatScaleText, eCParticleFloatKeyText>(
                this, &m_SubdivisionScale, "SubdivisionScale", "02. Texture", "Subdivision scale"));
    case 1:
        return bCPropertyConverterPtr(
            new eTParticleScaleProperty<eCVectorScale, eCParticleVectorScaleText, eCParticleVectorKeyText>(
                this, &m_RevolutionScale, "RevolutionScale", "08. Revolution", "Revolution scale"));
    case 2:
        return bCPropertyConverterPtr(
            new eTParticleScaleProperty<eCVectorScale, eCParticleVectorScaleText, eCParticleVectorKeyText>(
                this, &m_VelocityScale, "VelocityScale", "06. Movement", "Velocity scale"));
    case 3:
        return bCPropertyConverterPtr(
            new eTParticleScaleProperty<eCColorScale, eCParticleColorScaleText, eCParticleColorKeyText>(
                this, &m_ColorScale, "ColorScale", "04. Color", "Color scale"));
    case 4:
        return bCPropertyConverterPtr(
            new eTParticleScaleProperty<eCVectorScale, eCParticleVectorScaleText, eCParticleVectorKeyText>(
                this, &m_SizeScale, "SizeScale", "03. Size", "Size scale"));
    default:
        return bCPropertyConverterPtr();
    }
}

// --- stored form ---------------------------------------------------------------------------------

TSBool eCParticle_PS::OnWrite(bCOStream & a_Stream)
{
    // The version comes first because OnRead decides by it how to go on. The scales carry no names
    // in the stream, so their order is the format: changing it here without OnRead would load the
    // keys of one scale into another.
    a_Stream.Write(ms_u16Version);
    m_SubdivisionScale.Write(a_Stream);
    m_RevolutionScale.Write(a_Stream);
    m_VelocityScale.Write(a_Stream);
    m_ColorScale.Write(a_Stream);
    m_SizeScale.Write(a_Stream);
    return TSTrue;
}

TSBool eCParticle_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // Versions 2 and 3 hold the five scales in the same order. For any other version, or if the
    // version itself could not be read, the scales keep their keys and nothing more is taken from
    // the stream.
    if (!a_Stream.IsFailed() && (u16Version == 2 || u16Version == 3))
    {
        ReadParticleScale(m_SubdivisionScale, a_Stream);
        ReadParticleScale(m_RevolutionScale, a_Stream);
        ReadParticleScale(m_VelocityScale, a_Stream);
        ReadParticleScale(m_ColorScale, a_Stream);
        ReadParticleScale(m_SizeScale, a_Stream);
        // Only version 2 has a further block behind the scales. It has to be read past, or
        // whatever follows in the stream would start at the wrong place.
        if (u16Version == 2 && !a_Stream.IsFailed())
        {
            // The legacy block: a word, a size, that many bytes, passed over
            // in chunks and never further than the stream reaches.
            TSU32 u32Ignored = 0;
            TSU32 u32Size    = 0;
            a_Stream.Read(u32Ignored);
            a_Stream.Read(u32Size);
            TSU8 arrChunk[256];
            while (u32Size && !a_Stream.IsFailed())
            {
                // At most one buffer's worth is read at a time, so the stored size never decides
                // how much memory is used. A size of 600 is passed over as 256, 256 and 88 bytes,
                // and a size of 0 skips the loop.
                TSU32 const u32Part = u32Size < sizeof(arrChunk) ? u32Size : static_cast<TSU32>(sizeof(arrChunk));
                TSU32 const u32Read = a_Stream.Read(arrChunk, u32Part);
                // A short read means that the stream ended before the stored size was reached.
                // Marking it as failed tells the caller, and leaving the loop keeps a large false
                // size from being worked through.
                if (u32Read != u32Part)
                {
                    a_Stream.SetFailed();
                    break;
                }
                u32Size -= u32Part;
            }
        }
    }
    // Runs after a failure or an unknown version too, so the emitter always leaves this method
    // restarted. The return value does not tell success from failure; the stream's fail flag does.
    ForgetDeviceObjects();
    OnDeviceReset();
    Reset();
    return TSTrue;
}

// --- entity events -------------------------------------------------------------------------------

void eCParticle_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                    bTObjArray<eCTemplateEntityProxy> &)
{
    // A material takes precedence: the texture is reported only when no material is named, so one
    // resource is added per emitter. The other two lists are left as they came.
    a_arrResources.Add(m_strMaterial.IsEmpty() ? m_strTexture : m_strMaterial);
}

void eCParticle_PS::OnTrigger(eCEntity *, eCEntity *)
{
    // The reset has to come before the addition, because it sets the pending count to 0. With 4
    // particles pending and a draw of 10, the count becomes 10 with the reset and 14 without it.
    if (m_bResetOnTrigger)
        Reset();
    // Adding instead of assigning lets triggers that arrive close together sum up. The draw is a
    // whole number, so no trigger asks for part of a particle.
    m_fPendingTriggerParticles += static_cast<TSF32>(m_TriggerNumParticles.GetRandomInt());
}

void eCParticle_PS::OnUntrigger(eCEntity *, eCEntity *)
{
    // A second call finds the emitter disabled and leaves it alone, so it is not reset again.
    // OnTrigger does not set m_bEnabled, so it has to be switched on by other means.
    if (!m_bEnabled)
        return;
    m_bEnabled = false;
    Reset();
}

void eCParticle_PS::EnterProcessingRange()
{
    eCProcessor & Processor = eCProcessor::GetInstance();
    // Entering twice without leaving in between must not register the entry twice, so a former
    // registration is taken back first.
    if (m_Processor.GetOwner() && m_Processor.IsRegistered())
        Processor.Unregister(&m_Processor);
    // The owner is set before registering, since OnProcess does nothing for an entry without one.
    m_Processor.SetOwner(this);
    Processor.Register(&m_Processor);
    eCEntityPropertySet::EnterProcessingRange();
}

void eCParticle_PS::ExitProcessingRange()
{
    if (m_Processor.GetOwner() && m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    // Clearing the owner makes the entry inert in three places: OnProcess, the emitter's
    // destructor and the entry's own destructor all test it.
    m_Processor.SetOwner(nullptr);
    eCEntityPropertySet::ExitProcessingRange();
}

TSBool eCParticle_PS::IsAutoKillEnabled() const
{
    eCEntity const * pEntity = GetEntity();
    // An emitter that respawns its particles never comes to an end by itself, and without an
    // entity there is nothing to kill.
    if (m_bRespawnDeadParticles || !pEntity)
        return TSFalse;
    // Only entities flagged as temporary may be removed this way, so an emitter placed for good
    // keeps its entity after its last particle.
    return pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary);
}

TSBool eCParticle_PS::DoAutoKill()
{
    if (!IsAutoKillEnabled())
        return TSFalse;
    // IsAutoKillEnabled has already ruled out a null entity, so the pointer is used without
    // another test.
    eCEntity * pEntity = GetEntity();
    // An entity that is already killed is not killed again. TSTrue therefore means that this very
    // call did it.
    if (pEntity->IsKilled())
        return TSFalse;
    pEntity->Kill();
    return TSTrue;
}

void eCParticle_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // The box is worked out by CalcExtents on each call. The flag parameter has no name because it
    // makes no difference here.
    CalcExtents(a_Box);
}
