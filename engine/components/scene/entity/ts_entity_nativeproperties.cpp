// The native properties of the entity and the converters behind them (see
// ts_entitynativeproperties.h).

#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entitynativeproperties.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_templateentity.h"

namespace
{
    // Indexed directly by eEInsertType, so the order here must follow the enum: value 2 gives
    // "Ground". The converter's loops and range checks take their limit from GetValueNameCount,
    // which therefore must not exceed the number of names listed.
    char const * const g_arrInsertTypeNames[] = {"None", "Floor", "Ground", "Tree", "Wall", "Arrow", "Manual"};

    // Fixes the access class and the owner, so that a property below has to name just its value
    // type and the converter that turns this value into text.
    template <typename T, typename TC>
    using eTEntityNativeProperty = eTNativeProperty<T, TC, eCEmbeddedEntityNPAccess, eCEntity>;

    typedef eTEntityNativeProperty<bool, bTPropertyTypeConverter<bool>> eCFlagProperty;

    // The insert type reports a value outside the seven names as a failure.
    class eCInsertTypeProperty : public eTEntityNativeProperty<eCEntity::eEInsertType, eCInsertTypeConverter>
    {
    public:
        explicit eCInsertTypeProperty(eCEntity * a_pEntity)
            : eTEntityNativeProperty<eCEntity::eEInsertType, eCInsertTypeConverter>(
                  a_pEntity, "InsertType", "Editing", "Entity's Level of detail factor",
                  &eCEmbeddedEntityNPAccess::GetInsertType, &eCEmbeddedEntityNPAccess::SetInsertType)
        {
        }
        // Overridden because ValueToText returns nothing and so cannot tell its caller that a
        // value has no name. The flag word keeps the insert type in four bits, which can hold 0 to
        // 15 while only 0 to 6 are named; a stored 9 gives an empty text and false here.
        TSBool GetValueAsString(bCString & a_strText) const override
        {
            // The cast is needed because AccessTypedValue is called on a non-const property while
            // this query is const. The value is only read through the pointer.
            eCEntity::eEInsertType const * pValue = const_cast<eCInsertTypeProperty *>(this)->AccessTypedValue();
            return eCInsertTypeConverter::GetText(*pValue, a_strText);
        }
    };

    // What the converters below have in common: no text, no children, no
    // array, nothing to copy.
    class eCEntityConverterBase : public bCPropertyConverter
    {
    public:
        // Falls back to the declared type. A converter whose value is an object of a more exact
        // class overrides this, as the property set converter does.
        bCString       GetValueClassName() const override { return GetValueTypeName(); }
        void           GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription.Clear(); }
        TSBool         IsReadOnly() const override { return TSTrue; }
        TSBool         IsPatchable() const override { return TSFalse; }
        TSBool         SetValueFromString(bCString const &) override { return TSFalse; }
        TSBool         IsEnum() const override { return TSFalse; }
        TSBool         CopyValueFrom(bCPropertyConverter &) override { return TSFalse; }
        // With this default a converter does not even equal itself. A subclass whose values can be
        // compared has to override it.
        TSBool         IsValueEqual(bCPropertyConverter &) override { return TSFalse; }
        TSBool         IsChild() const override { return TSFalse; }
        TSBool         IsArray() const override { return TSFalse; }
        // Asks the virtual IsArray rather than returning a constant, so a subclass that overrides
        // IsArray alone keeps the two answers opposite.
        TSBool         IsNotArray() const override { return !IsArray(); }
        TSBool         AddElement(bCPropertyConverter *) override { return TSFalse; }
        TSBool         RemoveElement(bCPropertyConverter *) override { return TSFalse; }
        // Null means that no object stands behind the value. The set converter's IsValueEqual
        // relies on this answer to tell other kinds of converters from a set.
        bCObjectBase * GetValueObject() override { return nullptr; }
        bCPropertyConverterPtr GetParent() const override { return bCPropertyConverterPtr(); }
    };

    // One property set as a value; its children are its properties.
    class eCPropertySetConverter : public eCEntityConverterBase
    {
    public:
        // Keeps a plain pointer and takes no reference on the set, so the converter must not be
        // used after the set is gone. The name and category are copied and may be temporaries, as
        // they are when the array property makes its children.
        eCPropertySetConverter(eCEntityPropertySet * a_pSet, bCString const & a_strName, bCString const & a_strCategory,
                               TSBool a_bPatchable)
            : m_pSet(a_pSet), m_strName(a_strName), m_strCategory(a_strCategory), m_bPatchable(a_bPatchable)
        {
        }

        bCString GetPropertyName() const override { return m_strName; }
        // Reports the set's actual class, while GetValueTypeName stays with the pointer type
        // common to all sets. The null check covers a converter constructed directly;
        // g_GetPropertySetConverter makes none for a null set.
        bCString GetValueClassName() const override { return m_pSet ? m_pSet->GetClassName() : GetValueTypeName(); }
        bCString GetValueTypeName() const override { return bCString("class eCEntityPropertySet *"); }
        void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = m_strCategory; }
        TSBool   IsPatchable() const override { return m_bPatchable; }
        TSBool   GetValueAsString(bCString & a_strText) const override
        {
            // A set has no text of its own; the text is cleared as well so that the caller's old
            // content is not mistaken for an answer. Its values are reached through the children.
            a_strText.Clear();
            return TSFalse;
        }
        // Gives the address of the pointer, not of the set, in keeping with the pointer type
        // reported above. It points into this converter: it dies with it, and a write through it
        // would redirect the converter without changing the entity's array.
        void *                 GetValueAddress() override { return &m_pSet; }
        TSI32                  GetChildCount() override { return GetObjectChildCount(m_pSet); }
        bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override { return GetObjectChild(m_pSet, a_iIndex); }
        // Compares identity, not content: two sets of the same class with equal properties are
        // still different values.
        TSBool IsValueEqual(bCPropertyConverter & a_Other) override { return a_Other.GetValueObject() == m_pSet; }
        bCObjectBase * GetValueObject() override { return m_pSet; }

    private:
        eCEntityPropertySet * m_pSet;
        bCString              m_strName;
        bCString              m_strCategory;
        TSBool                m_bPatchable;
    };

    // Index 0: the editor-relevant sets of the entity.
    class eCPropertySetsProperty : public eCEntityConverterBase
    {
    public:
        // Holds the entity by plain pointer and caches nothing. Count, text and children are
        // worked out anew from the entity's current sets on each call, so an index taken before a
        // set was added or removed may name another set afterwards.
        explicit eCPropertySetsProperty(eCEntity * a_pEntity) : m_pEntity(a_pEntity) {}

        bCString GetPropertyName() const override { return bCString("PropertySets"); }
        bCString GetValueTypeName() const override { return bCString("class eCEntityPropertySetArray"); }
        void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = "General"; }
        void     GetPropertyDescription(bCString & a_strDescription) const override
        {
            // The hex escape ends before the "s" because that is no hex digit. A letter from a to
            // f in its place would be read as part of the escape.
            a_strDescription = "Entity\xB4s property sets";
        }
        TSBool GetValueAsString(bCString & a_strText) const override
        {
            // Shows the same number as GetChildCount, so sets hidden from the editor are not
            // counted: five sets with two of them hidden read "PropertySets[3]".
            a_strText.Format("PropertySets[%i]", static_cast<int>(CountRelevant()));
            return TSTrue;
        }
        void *                 GetValueAddress() override { return m_pEntity; }
        TSBool                 IsArray() const override { return TSTrue; }
        TSI32                  GetChildCount() override { return CountRelevant(); }
        bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override
        {
            // The index counts editor-relevant sets only and is not an index into the entity's
            // array. A negative index or one past the last relevant set finds nothing and gives an
            // empty pointer.
            eCEntityPropertySet * const pSet = FindRelevant(a_iIndex);
            if (!pSet)
                return bCPropertyConverterPtr();
            bCString strName = pSet->GetClassName();
            // Turns the class name into the name shown: the two leading characters go, then the
            // "_PS" mark, so a class called eCSample_PS would appear as "Sample". This works on a
            // copy; the full name is still available from the child's GetValueClassName.
            strName.Delete(0, 2);
            strName.Remove("_PS");
            // A child is patchable only while its set is referenced by a template. The answer is
            // taken now and stored in the converter, so a later change shows only in a newly
            // fetched child.
            return g_GetPropertySetConverter(pSet, strName, bCString("PropertySets"), pSet->IsReferencedByTemplate());
        }

    private:
        // Must apply the same test as FindRelevant. If the two differed, some index below the
        // count would give no child, or a set would be out of reach.
        TSI32 CountRelevant() const
        {
            TSI32 iCount = 0;
            for (TSI32 i = 0; i < m_pEntity->GetPropertySetCount(); ++i)
                if (eCEntityPropertySet const * pSet = m_pEntity->GetPropertySetAt(i); pSet && pSet->IsEditorRelevant())
                    ++iCount;
            return iCount;
        }
        eCEntityPropertySet * FindRelevant(TSI32 a_iIndex) const
        {
            // The index is counted down as relevant sets pass, and the condition on it makes a
            // negative index end the loop at once.
            for (TSI32 i = 0; i < m_pEntity->GetPropertySetCount() && a_iIndex >= 0; ++i)
            {
                eCEntityPropertySet * const pSet = m_pEntity->GetPropertySetAt(i);
                // The order of the tests matters: the decrement is reached only for a relevant
                // set. With sets relevant, hidden, relevant and index 1, the first lowers it to 0,
                // the hidden one leaves it alone, and the third matches.
                if (pSet && pSet->IsEditorRelevant() && a_iIndex-- == 0)
                    return pSet;
            }
            return nullptr;
        }

        eCEntity * m_pEntity;
    };

    bCPropertyConverterPtr MakeFlag(eCEntity * a_pEntity, char const * a_pcName, char const * a_pcCategory,
                                    char const * a_pcDescription, eCFlagProperty::bFGetter a_pfnGetter,
                                    eCFlagProperty::bFSetter a_pfnSetter)
    {
        return bCPropertyConverterPtr(
            new eCFlagProperty(a_pEntity, a_pcName, a_pcCategory, a_pcDescription, a_pfnGetter, a_pfnSetter));
    }
} // namespace

// ---------------------------------------------------------------------------
// eCEmbeddedEntityNPAccess
// ---------------------------------------------------------------------------

bool eCEmbeddedEntityNPAccess::GetBit(TSU32 a_u32Mask) const
{
    // Has answers true when any bit of the mask is set, so this suits single-bit masks. The insert
    // type spans several bits and goes through the entity's own accessors instead.
    return m_pEntity->GetEntityFlags().Has(a_u32Mask);
}

// Writes the flag word directly: no virtual method of the entity runs and no child is touched. A
// flag whose change must have further effects needs a setter that calls the entity, as SetEnabled
// does.
void eCEmbeddedEntityNPAccess::SetBit(TSU32 a_u32Mask, bool a_bValue)
{
    m_pEntity->GetEntityFlags().Set(a_u32Mask, a_bValue);
}

bool eCEmbeddedEntityNPAccess::GetEnabled() const
{
    return GetBit(eSEntityFlags::ms_u32Enabled);
}

void eCEmbeddedEntityNPAccess::SetEnabled(bool const & a_bValue)
{
    // Goes through the virtual Enable instead of SetBit, so the change also reaches the child
    // entities and a subclass can react to it.
    m_pEntity->Enable(a_bValue);
}

bool eCEmbeddedEntityNPAccess::GetRenderingEnabled() const
{
    return GetBit(eSEntityFlags::ms_u32RenderingEnabled);
}

void eCEmbeddedEntityNPAccess::SetRenderingEnabled(bool const & a_bValue)
{
    // Changes this entity's bit alone, unlike eCEntity::EnableRendering, which passes the value on
    // to the child entities.
    SetBit(eSEntityFlags::ms_u32RenderingEnabled, a_bValue);
}

bool eCEmbeddedEntityNPAccess::GetPickingEnabled() const
{
    return GetBit(eSEntityFlags::ms_u32PickingEnabled);
}

void eCEmbeddedEntityNPAccess::SetPickingEnabled(bool const & a_bValue)
{
    // Sets the bit without calling the virtual EnablePicking, so children keep their value and a
    // subclass's override does not run.
    SetBit(eSEntityFlags::ms_u32PickingEnabled, a_bValue);
}

bool eCEmbeddedEntityNPAccess::GetCollisionEnabled() const
{
    return GetBit(eSEntityFlags::ms_u32CollisionEnabled);
}

void eCEmbeddedEntityNPAccess::SetCollisionEnabled(bool const & a_bValue)
{
    SetBit(eSEntityFlags::ms_u32CollisionEnabled, a_bValue);
}

bool eCEmbeddedEntityNPAccess::GetLocked() const
{
    return GetBit(eSEntityFlags::ms_u32Locked);
}

void eCEmbeddedEntityNPAccess::SetLocked(bool const & a_bValue)
{
    SetBit(eSEntityFlags::ms_u32Locked, a_bValue);
}

bool eCEmbeddedEntityNPAccess::GetForceOutdoor() const
{
    return GetBit(eSEntityFlags::ms_u32ForceOutdoor);
}

void eCEmbeddedEntityNPAccess::SetForceOutdoor(bool const & a_bValue)
{
    SetBit(eSEntityFlags::ms_u32ForceOutdoor, a_bValue);
}

bool eCEmbeddedEntityNPAccess::GetSaveGameRelevant() const
{
    return GetBit(eSEntityFlags::ms_u32SaveGameRelevant);
}

void eCEmbeddedEntityNPAccess::SetSaveGameRelevant(bool const & a_bValue)
{
    SetBit(eSEntityFlags::ms_u32SaveGameRelevant, a_bValue);
}

bool eCEmbeddedEntityNPAccess::GetFrozen() const
{
    return GetBit(eSEntityFlags::ms_u32Frozen);
}

void eCEmbeddedEntityNPAccess::SetFrozen(bool const & a_bValue)
{
    SetBit(eSEntityFlags::ms_u32Frozen, a_bValue);
}

bool eCEmbeddedEntityNPAccess::GetBurned() const
{
    return GetBit(eSEntityFlags::ms_u32Burned);
}

void eCEmbeddedEntityNPAccess::SetBurned(bool const & a_bValue)
{
    SetBit(eSEntityFlags::ms_u32Burned, a_bValue);
}

bool eCEmbeddedEntityNPAccess::GetHighlighted() const
{
    return GetBit(eSEntityFlags::ms_u32Highlighted);
}

void eCEmbeddedEntityNPAccess::SetHighlighted(bool const & a_bValue)
{
    SetBit(eSEntityFlags::ms_u32Highlighted, a_bValue);
}

bool eCEmbeddedEntityNPAccess::GetIgnoreProcessingRange() const
{
    return GetBit(eSEntityFlags::ms_u32IgnoreProcessingRange);
}

void eCEmbeddedEntityNPAccess::SetIgnoreProcessingRange(bool const & a_bValue)
{
    SetBit(eSEntityFlags::ms_u32IgnoreProcessingRange, a_bValue);
}

eCEntity::eEInsertType eCEmbeddedEntityNPAccess::GetInsertType() const
{
    return m_pEntity->GetInsertType();
}

void eCEmbeddedEntityNPAccess::SetInsertType(eCEntity::eEInsertType const & a_enuValue)
{
    // The value has to be shifted into its field of the flag word without disturbing the
    // neighbouring flags, so this is left to the entity and not done with SetBit.
    m_pEntity->SetInsertType(a_enuValue);
}

eCTemplateEntityProxy eCEmbeddedEntityNPAccess::GetCreator() const
{
    // GetCreator is virtual and null in the base class; for such an entity the proxy is built from
    // a null pointer.
    return eCTemplateEntityProxy(m_pEntity->GetCreator());
}

bCString eCEmbeddedEntityNPAccess::GetID() const
{
    return m_pEntity->GetID().GetText();
}

// ---------------------------------------------------------------------------
// eCInsertTypeConverter
// ---------------------------------------------------------------------------

TSBool eCInsertTypeConverter::GetText(eCEntity::eEInsertType a_enuValue, bCString & a_strText)
{
    // Both ends are checked because the value indexes the name table directly and an enum variable
    // can hold numbers that have no enumerator.
    if (a_enuValue < 0 || a_enuValue >= GetValueNameCount())
    {
        a_strText.Clear();
        return TSFalse;
    }
    a_strText = g_arrInsertTypeNames[a_enuValue];
    return TSTrue;
}

void eCInsertTypeConverter::ValueToText(eCEntity::eEInsertType const & a_enuValue, bCString & a_strText)
{
    // The result is dropped because this signature cannot report it; an unnamed value just leaves
    // the text empty.
    GetText(a_enuValue, a_strText);
}

// Case is ignored, so "floor" and "FLOOR" both give 1. Only whole names match, not numbers, and on
// failure the caller's value is left as it was.
TSBool eCInsertTypeConverter::TextToValue(bCString const & a_strText, eCEntity::eEInsertType & a_enuValue)
{
    for (TSI32 i = 0; i < GetValueNameCount(); ++i)
        if (a_strText.CompareNoCase(g_arrInsertTypeNames[i]) == 0)
        {
            a_enuValue = static_cast<eCEntity::eEInsertType>(i);
            return TSTrue;
        }
    return TSFalse;
}

char const * eCInsertTypeConverter::GetValueName(TSI32 a_iIndex)
{
    // Null marks an index without a name, so a caller must check before using the result as a
    // string.
    return a_iIndex >= 0 && a_iIndex < GetValueNameCount() ? g_arrInsertTypeNames[a_iIndex] : nullptr;
}

// ---------------------------------------------------------------------------
// The entity's native properties
// ---------------------------------------------------------------------------

bCPropertyConverterPtr g_GetPropertySetConverter(eCEntityPropertySet * a_pSet, bCString const & a_strName,
                                                 bCString const & a_strCategory, TSBool a_bPatchable)
{
    // An empty pointer instead of a converter around null, so callers can test the result itself.
    if (!a_pSet)
        return bCPropertyConverterPtr();
    return bCPropertyConverterPtr(new eCPropertySetConverter(a_pSet, a_strName, a_strCategory, a_bPatchable));
}

// Counts index slots, not properties: only 15 of the 25 indices give a converter. A caller running
// from 0 to 24 has to skip the empty pointers in between.
TSI32 eCEntity::GetNativePropertyCount() const
{
    return ms_iNativePropertyCount;
}

// Makes a new converter on each call, bound to this entity. The indices are fixed positions with
// gaps, so a property has to keep its number when others are added, and a new one must stay below
// ms_iNativePropertyCount to be reached by a loop over the count.
bCPropertyConverterPtr eCEntity::GetNativePropertyAt(TSI32 a_iIndex)
{
    typedef eCEmbeddedEntityNPAccess A;
    switch (a_iIndex)
    {
    case 0:
        return bCPropertyConverterPtr(new eCPropertySetsProperty(this));
    case 4:
        return MakeFlag(this, "Enabled", "Flags", "Determines whether the entity is enabled", &A::GetEnabled,
                        &A::SetEnabled);
    // Shares the name "Enabled" with index 4; only the category, "Rendering" against "Flags",
    // tells them apart. A search by name alone stops at whichever it meets first.
    case 5:
        return MakeFlag(this, "Enabled", "Rendering", "Determines whether the entity would be rendered",
                        &A::GetRenderingEnabled, &A::SetRenderingEnabled);
    case 7:
        return MakeFlag(this, "EnablePicking", "Flags", "Determines whether the entity could be picked",
                        &A::GetPickingEnabled, &A::SetPickingEnabled);
    case 8:
        return MakeFlag(this, "EnableCollision", "Flags", "Determines whether the entity could be collide",
                        &A::GetCollisionEnabled, &A::SetCollisionEnabled);
    case 11:
        return MakeFlag(this, "Locked", "Editing", "Determines whether the entity is locked", &A::GetLocked,
                        &A::SetLocked);
    case 12:
        return bCPropertyConverterPtr(new eCInsertTypeProperty(this));
    // No setter is passed, so the creator can be looked at through this property but there is no
    // function here for changing it.
    case 13:
        return bCPropertyConverterPtr(
            new eTEntityNativeProperty<eCTemplateEntityProxy, bTPropertyTypeConverter<eCTemplateEntityProxy>>(
                this, "Template", "General", "Entities creator template", &A::GetCreator, nullptr));
    case 16:
        return MakeFlag(this, "ForceOutdoor", "Culling", "Determines whether the entity could be in a portal room",
                        &A::GetForceOutdoor, &A::SetForceOutdoor);
    case 17:
        // The description repeats ForceOutdoor's, as the editor has always
        // shown it.
        return MakeFlag(this, "SaveGameRelevant", "Game", "Determines whether the entity could be in a portal room",
                        &A::GetSaveGameRelevant, &A::SetSaveGameRelevant);
    case 20:
        return MakeFlag(this, "Frozen", "Game", "Sets this entitiy to frozen state.", &A::GetFrozen, &A::SetFrozen);
    case 21:
        return MakeFlag(this, "Burned", "Game", "Sets this entitiy to burned state.", &A::GetBurned, &A::SetBurned);
    case 22:
        return MakeFlag(this, "Highlighted", "Game", "Sets this entitiy to highlighted state.", &A::GetHighlighted,
                        &A::SetHighlighted);
    case 23:
        return MakeFlag(this, "IgnoreProcessingRange", "Flags", "Ignore the processing range for this entity.",
                        &A::GetIgnoreProcessingRange, &A::SetIgnoreProcessingRange);
    // The identifier is offered as text made on request, again with a getter only.
    case 24:
        return bCPropertyConverterPtr(new eTEntityNativeProperty<bCString, bTPropertyTypeConverter<bCString>>(
            this, "ID", "General", "Entities unique id", &A::GetID, nullptr));
    // Covers the unused indices within the count, such as 1 to 3 and 6, as well as anything
    // negative or past the end.
    default:
        return bCPropertyConverterPtr();
    }
}
