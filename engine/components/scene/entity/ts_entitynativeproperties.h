#ifndef TS_ENTITYNATIVEPROPERTIES_H_INCLUDED
#define TS_ENTITYNATIVEPROPERTIES_H_INCLUDED

// What the property editor and the property system see of an entity: the
// entity declares no properties of its own and shows its flags, insert type,
// creator template, identifier and components as native properties, one
// converter per index (eCEntity::GetNativePropertyAt):
//
//    0 PropertySets        "General"    the editor-relevant sets, read only
//    4 Enabled             "Flags"      bit 2, written through Enable (recursive)
//    5 Enabled             "Rendering"  bit 1
//    7 EnablePicking       "Flags"      bit 7
//    8 EnableCollision     "Flags"      bit 8
//   11 Locked              "Editing"    bit 0
//   12 InsertType          "Editing"    bits 10-13, as "None" ... "Manual"
//   13 Template            "General"    the creator, read only
//   16 ForceOutdoor        "Culling"    bit 18
//   17 SaveGameRelevant    "Game"       bit 19
//   20 Frozen              "Game"       bit 21
//   21 Burned              "Game"       bit 22
//   22 Highlighted         "Game"       bit 23
//   23 IgnoreProcessingRange "Flags"    bit 9
//   24 ID                  "General"    the identifier's text, read only
//
// Every other index (and 1, 2, 3, 9, 14, 15, which the subclasses fill) has
// an empty converter here. Flag setters write their bit alone, except the
// "Flags" Enabled, which reaches the children.
//
// PropertySets shows "PropertySets[%i]" with the number of editor-relevant
// sets; element i is the i-th of them, named after its class without the
// first two characters and without "_PS" (gCInventory_PS: "Inventory"), in
// category "PropertySets", patchable exactly when the set is referenced by
// its template; its children are the set's properties.

#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entity.h"

class eCTemplateEntityProxy;

TS_DECLARE_PROPERTY_TYPENAME(eCEntity::eEInsertType, "enum eCEntity::eEInsertType")

// A view of an entity with one getter and one setter per native property.
class ENGINE_EXPORT eCEmbeddedEntityNPAccess
{
public:
    explicit eCEmbeddedEntityNPAccess(eCEntity * a_pEntity) : m_pEntity(a_pEntity) {}

    eCEntity * GetEntity() const { return m_pEntity; }

    bool                   GetEnabled() const;
    void                   SetEnabled(bool const & a_bValue); // Enable: recursive
    bool                   GetRenderingEnabled() const;
    void                   SetRenderingEnabled(bool const & a_bValue);
    bool                   GetPickingEnabled() const;
    void                   SetPickingEnabled(bool const & a_bValue);
    bool                   GetCollisionEnabled() const;
    void                   SetCollisionEnabled(bool const & a_bValue);
    bool                   GetLocked() const;
    void                   SetLocked(bool const & a_bValue);
    bool                   GetForceOutdoor() const;
    void                   SetForceOutdoor(bool const & a_bValue);
    bool                   GetSaveGameRelevant() const;
    void                   SetSaveGameRelevant(bool const & a_bValue);
    bool                   GetFrozen() const;
    void                   SetFrozen(bool const & a_bValue);
    bool                   GetBurned() const;
    void                   SetBurned(bool const & a_bValue);
    bool                   GetHighlighted() const;
    void                   SetHighlighted(bool const & a_bValue);
    bool                   GetIgnoreProcessingRange() const;
    void                   SetIgnoreProcessingRange(bool const & a_bValue);
    eCEntity::eEInsertType GetInsertType() const;
    void                   SetInsertType(eCEntity::eEInsertType const & a_enuValue);
    eCTemplateEntityProxy  GetCreator() const;
    bCString               GetID() const;

private:
    bool GetBit(TSU32 a_u32Mask) const;
    void SetBit(TSU32 a_u32Mask, bool a_bValue);

    eCEntity * m_pEntity;
};

// A native property of a value type T: name, category and description
// fixed, the value read through a getter of a view of the entity (ACCESS,
// built from the entity) and written through its setter (read only without
// one). The value is a copy refreshed from the getter whenever it is asked
// for. The entity classes build their native properties from it.
template <typename T, typename TC, typename ACCESS, typename ENTITY>
class eTNativeProperty : public bTPropertyConverter<T, TC>
{
public:
    typedef T (ACCESS::*bFGetter)() const;
    typedef void (ACCESS::*bFSetter)(T const &);

    eTNativeProperty(ENTITY * a_pEntity, char const * a_pcName, char const * a_pcCategory, char const * a_pcDescription,
                     bFGetter a_pfnGetter, bFSetter a_pfnSetter)
        : m_Access(a_pEntity), m_pcName(a_pcName), m_pcCategory(a_pcCategory), m_pcDescription(a_pcDescription),
          m_pfnGetter(a_pfnGetter), m_pfnSetter(a_pfnSetter), m_Value()
    {
    }

    bCString GetPropertyName() const override { return bCString(m_pcName); }
    void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = m_pcCategory; }
    void     GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription = m_pcDescription; }
    TSBool   IsReadOnly() const override { return m_pfnSetter == nullptr; }
    TSBool   IsPatchable() const override { return TSFalse; }
    // A read-only value takes nothing, and says so.
    TSBool SetValueFromString(bCString const & a_strText) override
    {
        return m_pfnSetter && bTPropertyConverter<T, TC>::SetValueFromString(a_strText);
    }
    TSBool CopyValueFrom(bCPropertyConverter & a_Other) override
    {
        return m_pfnSetter && bTPropertyConverter<T, TC>::CopyValueFrom(a_Other);
    }
    T * AccessTypedValue() override
    {
        m_Value = (m_Access.*m_pfnGetter)();
        return &m_Value;
    }
    void SetTypedValue(T const & a_Value) override
    {
        if (m_pfnSetter)
            (m_Access.*m_pfnSetter)(a_Value);
    }

private:
    ACCESS       m_Access;
    char const * m_pcName;
    char const * m_pcCategory;
    char const * m_pcDescription;
    bFGetter     m_pfnGetter;
    bFSetter     m_pfnSetter;
    T            m_Value;
};

// The text forms of the insert type: "None", "Floor", "Ground", "Tree",
// "Wall", "Arrow", "Manual"; read without regard to case.
class ENGINE_EXPORT eCInsertTypeConverter
{
public:
    static constexpr bool ms_bHasTextForm = true;

    // False (and an empty text) for a value outside 0 to 6.
    static TSBool       GetText(eCEntity::eEInsertType a_enuValue, bCString & a_strText);
    static void         ValueToText(eCEntity::eEInsertType const & a_enuValue, bCString & a_strText);
    static TSBool       TextToValue(bCString const & a_strText, eCEntity::eEInsertType & a_enuValue);
    static TSI32        GetValueNameCount() { return 7; }
    static char const * GetValueName(TSI32 a_iIndex);
};

// The converter of one property set as a value: its name, category and
// patchable answer as given, its children the set's properties.
ENGINE_EXPORT bCPropertyConverterPtr g_GetPropertySetConverter(eCEntityPropertySet * a_pSet, bCString const & a_strName,
                                                               bCString const & a_strCategory, TSBool a_bPatchable);

#endif
