#include "bedrock/propertysystem/converters/ts_propertyconverter.h"

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

// ---------------------------------------------------------------------------
// bCPropertyConverter
// ---------------------------------------------------------------------------

void * bCPropertyConverter::operator new(std::size_t a_Size) noexcept
{
    if (a_Size > UINT32_MAX)
        return nullptr;
    return bCMemoryAdmin::GetInstance().NewObject(static_cast<TSU32>(a_Size));
}

void bCPropertyConverter::operator delete(void * a_pBlock) noexcept
{
    if (a_pBlock)
        bCMemoryAdmin::GetInstance().DeleteObject(a_pBlock);
}

bCPropertyConverter::bCPropertyConverter() : m_u32Count(0) {}

bCPropertyConverter::~bCPropertyConverter() = default;

TSU32 bCPropertyConverter::AddReference()
{
    return ++m_u32Count;
}

TSU32 bCPropertyConverter::ReleaseReference()
{
    if (m_u32Count > 1)
        return --m_u32Count;
    m_u32Count = 0;
    delete this;
    return 0;
}

namespace
{
    // Calls the function for each declared property with a name, in walk
    // order, until it returns true.
    template <typename FUNC> bCPropertyTypeBase const * FindNamedProperty(bCObjectBase * a_pObject, FUNC && a_Func)
    {
        for (bCPropertyObjectTypeBase const * pType = a_pObject->GetObjectType(); pType; pType = pType->GetBase())
            for (TSI32 i = 0; i < pType->GetPropertyTypeCount(); ++i)
            {
                bCPropertyTypeBase const & Template = pType->GetPropertyType(i);
                if (!Template.GetPropertyName().IsEmpty() && a_Func(Template))
                    return &Template;
            }
        return nullptr;
    }
} // namespace

TSI32 bCPropertyConverter::GetObjectChildCount(bCObjectBase * a_pObject)
{
    if (!a_pObject)
        return 0;
    TSI32 iCount = 0;
    FindNamedProperty(a_pObject,
                      [&](bCPropertyTypeBase const &)
                      {
                          ++iCount;
                          return TSFalse;
                      });
    TSI32 const iNative = a_pObject->GetNativePropertyCount();
    return iCount + (iNative > 0 ? iNative : 0);
}

bCPropertyConverterPtr bCPropertyConverter::GetObjectChild(bCObjectBase * a_pObject, TSI32 a_iIndex)
{
    if (!a_pObject || a_iIndex < 0)
        return bCPropertyConverterPtr();
    TSI32                      iNamed = 0;
    bCPropertyTypeBase const * pTemplate =
        FindNamedProperty(a_pObject, [&](bCPropertyTypeBase const &) { return iNamed++ == a_iIndex; });
    if (pTemplate)
        return pTemplate->GetConverter(a_pObject);
    TSI32 const iNative = a_iIndex - iNamed;
    if (iNative < a_pObject->GetNativePropertyCount())
        return a_pObject->GetNativePropertyAt(iNative);
    return bCPropertyConverterPtr();
}

// ---------------------------------------------------------------------------
// bCPropertyConverterPtr
// ---------------------------------------------------------------------------

bCPropertyConverterPtr::bCPropertyConverterPtr() : m_pConverter(nullptr) {}

bCPropertyConverterPtr::bCPropertyConverterPtr(bCPropertyConverter * a_pConverter) : m_pConverter(nullptr)
{
    SetInstance(a_pConverter);
}

bCPropertyConverterPtr::bCPropertyConverterPtr(bCPropertyConverterPtr const & a_Source) : m_pConverter(nullptr)
{
    SetInstance(a_Source.m_pConverter);
}

bCPropertyConverterPtr::~bCPropertyConverterPtr()
{
    Destroy();
}

bCPropertyConverterPtr & bCPropertyConverterPtr::operator=(bCPropertyConverter * a_pConverter)
{
    SetInstance(a_pConverter);
    return *this;
}

bCPropertyConverterPtr & bCPropertyConverterPtr::operator=(bCPropertyConverterPtr const & a_Source)
{
    SetInstance(a_Source.m_pConverter);
    return *this;
}

void bCPropertyConverterPtr::Destroy()
{
    bCPropertyConverter * const pOld = m_pConverter;
    m_pConverter                     = nullptr;
    if (pOld)
        pOld->ReleaseReference();
}

void bCPropertyConverterPtr::SetInstance(bCPropertyConverter * a_pConverter)
{
    if (a_pConverter)
        a_pConverter->AddReference();
    bCPropertyConverter * const pOld = m_pConverter;
    m_pConverter                     = a_pConverter;
    if (pOld)
        pOld->ReleaseReference();
}

// ---------------------------------------------------------------------------
// bCPropertyTypeBase: the converter of a descriptor without a value type
// ---------------------------------------------------------------------------

bCPropertyConverterPtr bCPropertyTypeBase::GetConverter(bCObjectBase *) const
{
    return bCPropertyConverterPtr();
}
