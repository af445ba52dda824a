// The native properties of the geometry entity (and the local matrix of the
// dynamic entity): the name, the world matrix, the alpha value and the two
// ranges, each answered by the entity itself; every other index is the
// entity's.
//
//    1 Name          "General"    GetName / SetName
//    2 World         "Transform"  GetWorldMatrix / SetToWorldMatrix
//    9 AlphaValue    "Rendering"  a plain number
//   14 ViewRange     "Culling"    a length ("1.5m")
//   15 CacheInRange  "Rendering"  a length
//
// A matrix shows as "Pos:<x; y; z>; Rot:<yaw; pitch; roll>; Scale:<x%; y%;
// z%>" with the translation in lengths, the rotation in degrees and the
// axis lengths in percent, and cannot be set from text. Its children "Pos",
// "Rot" and "Scale" can, each written back into the matrix; "Scale" has the
// children "X", "Y" and "Z" in percent.

#include <cmath>

#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_quaternion.h"
#include "engine/components/scene/entity/ts_entitynativeproperties.h"
#include "engine/components/scene/entity/ts_geometrychecks.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

namespace
{
    typedef bTPropertyTypeConverterVector3<bCPropertyTypeConverterUnit>    eCLengthVectorText;
    typedef bTPropertyTypeConverterVector3<bCPropertyTypeConverterPercent> eCPercentVectorText;

    bCEulerAngles GetRotation(bCMatrix const & a_matValue)
    {
        return bCEulerAngles(bCQuaternion(a_matValue.GetPureRotation()));
    }

    // The parts of a matrix as its children read and write them. A write
    // that would leave the matrix not finite (an axis of length 0 given a
    // length again) changes nothing.
    struct eSMatrixParts
    {
        static void ReadPosition(bCMatrix const & a_matValue, bCVector & a_vecOut)
        {
            a_vecOut = a_matValue.GetTranslation();
        }
        static void WritePosition(bCMatrix & a_matValue, bCVector const & a_vecPosition)
        {
            a_matValue.ModifyTranslation(a_vecPosition);
        }
        static void ReadRotation(bCMatrix const & a_matValue, bCEulerAngles & a_Out)
        {
            a_Out = GetRotation(a_matValue);
        }
        static void WriteRotation(bCMatrix & a_matValue, bCEulerAngles const & a_Rotation)
        {
            bCMatrix       matNew     = a_matValue;
            bCVector const vecScaling = matNew.GetPureScaling();
            matNew.ModifyRotation(a_Rotation);
            matNew.ModifyScaling(vecScaling);
            if (g_IsFiniteValue(matNew))
                a_matValue = matNew;
        }
        static void ReadScaling(bCMatrix const & a_matValue, bCVector & a_vecOut)
        {
            a_vecOut = a_matValue.GetPureScaling();
        }
        static void WriteScaling(bCMatrix & a_matValue, bCVector const & a_vecScaling)
        {
            bCMatrix matNew = a_matValue;
            matNew.ModifyScaling(a_vecScaling);
            if (g_IsFiniteValue(matNew))
                a_matValue = matNew;
        }
    };

    // The text form of a matrix; a matrix is never read from text.
    class eCMatrixText
    {
    public:
        static void ValueToText(bCMatrix const & a_matValue, bCString & a_strText)
        {
            bCString strPosition;
            bCString strRotation;
            bCString strScaling;
            eCLengthVectorText::ValueToText(a_matValue.GetTranslation(), strPosition);
            bCPropertyTypeConverterRadius::ValueToText(GetRotation(a_matValue), strRotation);
            eCPercentVectorText::ValueToText(a_matValue.GetPureScaling(), strScaling);
            a_strText.Format("Pos:%s; Rot:%s; Scale:%s", strPosition.GetText(), strRotation.GetText(),
                             strScaling.GetText());
        }
        static TSBool TextToValue(bCString const &, bCMatrix &) { return TSFalse; }
    };

    // One part of a matrix converter's value as its child: the part is
    // read from the parent's matrix each time, and a new part is written
    // into a copy of the matrix that is then assigned to the parent.
    template <typename ELEMENT, typename TC> class eTMatrixPart : public bTPropertyConverter<ELEMENT, TC>
    {
    public:
        typedef void (*bFRead)(bCMatrix const &, ELEMENT &);
        typedef void (*bFWrite)(bCMatrix &, ELEMENT const &);

        eTMatrixPart(bTPropertyConverterTyped<bCMatrix> * a_pParent, char const * a_pcName, bFRead a_pfnRead,
                     bFWrite a_pfnWrite)
            : m_pParent(a_pParent), m_pcName(a_pcName), m_pfnRead(a_pfnRead), m_pfnWrite(a_pfnWrite), m_Value()
        {
            m_pParent->AddReference();
        }
        ~eTMatrixPart() override { m_pParent->ReleaseReference(); }

        bCString GetPropertyName() const override { return bCString(m_pcName); }
        void     GetPropertyCategory(bCString & a_strCategory) const override
        {
            m_pParent->GetPropertyCategory(a_strCategory);
        }
        void   GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription = m_pcName; }
        TSBool IsReadOnly() const override { return m_pParent->IsReadOnly(); }
        TSBool IsPatchable() const override { return TSFalse; }
        TSBool IsChild() const override { return TSTrue; }
        bCPropertyConverterPtr GetParent() const override { return bCPropertyConverterPtr(m_pParent); }
        ELEMENT *              AccessTypedValue() override
        {
            bCMatrix const * const pMatrix = m_pParent->AccessTypedValue();
            if (!pMatrix)
                return nullptr;
            m_pfnRead(*pMatrix, m_Value);
            return &m_Value;
        }
        void SetTypedValue(ELEMENT const & a_Value) override
        {
            bCMatrix const * const pMatrix = m_pParent->AccessTypedValue();
            if (!pMatrix)
                return;
            bCMatrix matCopy(*pMatrix);
            m_pfnWrite(matCopy, a_Value);
            m_pParent->SetTypedValue(matCopy);
        }

    private:
        bTPropertyConverterTyped<bCMatrix> * m_pParent;
        char const *                         m_pcName;
        bFRead                               m_pfnRead;
        bFWrite                              m_pfnWrite;
        ELEMENT                              m_Value;
    };

    // The view of a geometry entity the native properties work through.
    class eCGeometryEntityNPAccess
    {
    public:
        explicit eCGeometryEntityNPAccess(eCGeometryEntity * a_pEntity) : m_pEntity(a_pEntity) {}

        bCString GetName() const { return m_pEntity->GetName(); }
        void     SetName(bCString const & a_strName) { m_pEntity->SetName(a_strName); }
        bCMatrix GetWorld() const { return m_pEntity->GetWorldMatrix(); }
        void     SetWorld(bCMatrix const & a_matWorld) { m_pEntity->SetToWorldMatrix(a_matWorld); }
        bCMatrix GetLocal() const { return m_pEntity->GetLocalMatrix(); }
        void     SetLocal(bCMatrix const & a_matLocal) { m_pEntity->SetLocalMatrix(a_matLocal); }
        TSF32    GetAlpha() const { return m_pEntity->GetRenderAlphaValue(); }
        void     SetAlpha(TSF32 const & a_fValue) { m_pEntity->SetRenderAlphaValue(a_fValue); }
        TSF32    GetViewRange() const { return m_pEntity->GetViewRange(); }
        void     SetViewRange(TSF32 const & a_fValue) { m_pEntity->SetViewRange(a_fValue); }
        TSF32    GetCacheInRange() const { return m_pEntity->GetCacheInRange(); }
        void     SetCacheInRange(TSF32 const & a_fValue) { m_pEntity->SetCacheInRange(a_fValue); }

    private:
        eCGeometryEntity * m_pEntity;
    };

    template <typename T, typename TC>
    using eTGeometryProperty = eTNativeProperty<T, TC, eCGeometryEntityNPAccess, eCGeometryEntity>;

    class eCMatrixProperty : public eTGeometryProperty<bCMatrix, eCMatrixText>
    {
    public:
        using eTGeometryProperty<bCMatrix, eCMatrixText>::eTGeometryProperty;

        bCString               GetValueTypeName() const override { return bCString("class bCMatrix"); }
        TSI32                  GetChildCount() override { return 3; }
        bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override
        {
            switch (a_iIndex)
            {
            case 0:
                return bCPropertyConverterPtr(new eTMatrixPart<bCVector, eCLengthVectorText>(
                    this, "Pos", &eSMatrixParts::ReadPosition, &eSMatrixParts::WritePosition));
            case 1:
                return bCPropertyConverterPtr(new eTMatrixPart<bCEulerAngles, bCPropertyTypeConverterRadius>(
                    this, "Rot", &eSMatrixParts::ReadRotation, &eSMatrixParts::WriteRotation));
            case 2:
                return bCPropertyConverterPtr(new eTMatrixPart<bCVector, eCPercentVectorText>(
                    this, "Scale", &eSMatrixParts::ReadScaling, &eSMatrixParts::WriteScaling));
            default:
                return bCPropertyConverterPtr();
            }
        }
    };

    template <typename TC>
    bCPropertyConverterPtr MakeNumber(eCGeometryEntity * a_pEntity, char const * a_pcName, char const * a_pcCategory,
                                      char const *                                     a_pcDescription,
                                      typename eTGeometryProperty<TSF32, TC>::bFGetter a_pfnGetter,
                                      typename eTGeometryProperty<TSF32, TC>::bFSetter a_pfnSetter)
    {
        return bCPropertyConverterPtr(new eTGeometryProperty<TSF32, TC>(a_pEntity, a_pcName, a_pcCategory,
                                                                        a_pcDescription, a_pfnGetter, a_pfnSetter));
    }
} // namespace

bCPropertyConverterPtr eCGeometryEntity::GetNativePropertyAt(TSI32 a_iIndex)
{
    typedef eCGeometryEntityNPAccess A;
    switch (a_iIndex)
    {
    case 1:
        return bCPropertyConverterPtr(new eTGeometryProperty<bCString, bTPropertyTypeConverter<bCString>>(
            this, "Name", "General", "Entity's name", &A::GetName, &A::SetName));
    case 2:
        return bCPropertyConverterPtr(new eCMatrixProperty(this, "World", "Transform", "Entity's world transformation",
                                                           &A::GetWorld, &A::SetWorld));
    case 9:
        return MakeNumber<bTPropertyTypeConverter<TSF32>>(this, "AlphaValue", "Rendering", "Entity's alpha value",
                                                          &A::GetAlpha, &A::SetAlpha);
    case 14:
        return MakeNumber<bCPropertyTypeConverterUnit>(this, "ViewRange", "Culling", "Entity's view range",
                                                       &A::GetViewRange, &A::SetViewRange);
    case 15:
        return MakeNumber<bCPropertyTypeConverterUnit>(this, "CacheInRange", "Rendering", "Entity's cache in range",
                                                       &A::GetCacheInRange, &A::SetCacheInRange);
    default:
        return eCEntity::GetNativePropertyAt(a_iIndex);
    }
}

bCPropertyConverterPtr eCGeometryEntity::GetLocalMatrixNativeProperty(char const * a_pcName, char const * a_pcCategory,
                                                                      char const * a_pcDescription)
{
    typedef eCGeometryEntityNPAccess A;
    return bCPropertyConverterPtr(
        new eCMatrixProperty(this, a_pcName, a_pcCategory, a_pcDescription, &A::GetLocal, &A::SetLocal));
}
