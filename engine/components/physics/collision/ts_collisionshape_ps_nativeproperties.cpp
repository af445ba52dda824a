// The property-editor entries of the collision-shape component: one entry
// per shape ("%02i: %s" with the kind, in the category "Shapes"), backed by
// a converter of the component through which the editor inserts and
// removes shape objects, and the entry "New" whose text adds a shape: a
// kind ("Box", "Sphere", "Capsule", "Point", "Mesh", "ConvexMesh"), "From
// SpeedTree_PS", or the name of a collision mesh or tree resource.

#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"

namespace
{
    // GetNativePropertyCount and GetNativePropertyAt are the way in: an index below the shape
    // count yields a shape entry, the index equal to it yields the text entry. Converters are made
    // anew on each request and point back to the component, which keeps the shape list. Edits
    // travel back through that pointer: the list converter, reached as the parent of a shape
    // entry, calls AddShape and RemoveShape, while text goes to AddShapeByChoice. Indices are
    // positions in the current list, so they have to be asked for again after a shape is added or
    // removed.
    char const * const g_pcShapesCategory = "Shapes";

    // The label of a shape kind in the entries.
    char const * KindLabel(eECollisionShapeType a_enuType)
    {
        // The labels for triangle meshes and convex hulls are "Mesh" and "ConvexMesh", the same
        // words AddShapeByChoice accepts, so an entry shows the text that would add its kind.
        switch (a_enuType)
        {
        case eECollisionShapeType_TriMesh:
            return "Mesh";
        case eECollisionShapeType_Box:
            return "Box";
        case eECollisionShapeType_Capsule:
            return "Capsule";
        case eECollisionShapeType_Sphere:
            return "Sphere";
        case eECollisionShapeType_ConvexHull:
            return "ConvexMesh";
        case eECollisionShapeType_Point:
            return "Point";
        default:
            return "";
        }
    }

    // No text, no children, no array, nothing to copy.
    class eCShapesConverterBase : public bCPropertyConverter
    {
    public:
        // Goes through the virtual type name, so a derived converter that overrides only
        // GetValueTypeName gets a matching class name too.
        bCString GetValueClassName() const override { return GetValueTypeName(); }
        void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = g_pcShapesCategory; }
        void     GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription.Clear(); }
        TSBool   IsReadOnly() const override { return TSFalse; }
        TSBool   IsPatchable() const override { return TSFalse; }
        TSBool   SetValueFromString(bCString const &) override { return TSFalse; }
        TSBool   GetValueAsString(bCString & a_strText) const override
        {
            a_strText.Clear();
            return TSFalse;
        }
        TSBool                 IsEnum() const override { return TSFalse; }
        TSI32                  GetChildCount() override { return 0; }
        bCPropertyConverterPtr GetChild(TSI32) override { return bCPropertyConverterPtr(); }
        TSBool                 CopyValueFrom(bCPropertyConverter &) override { return TSFalse; }
        TSBool                 IsValueEqual(bCPropertyConverter &) override { return TSFalse; }
        TSBool                 IsChild() const override { return TSFalse; }
        TSBool                 IsArray() const override { return TSFalse; }
        // Derived from the virtual IsArray; the list converter overrides that one alone and both
        // answers stay opposite.
        TSBool                 IsNotArray() const override { return !IsArray(); }
        TSBool                 AddElement(bCPropertyConverter *) override { return TSFalse; }
        TSBool                 RemoveElement(bCPropertyConverter *) override { return TSFalse; }
        bCObjectBase *         GetValueObject() override { return nullptr; }
        bCPropertyConverterPtr GetParent() const override { return bCPropertyConverterPtr(); }
    };

    // The shape held by another converter, or null.
    eCCollisionShape * ShapeOf(bCPropertyConverter * a_pConverter)
    {
        bCObjectBase * const pObject = a_pConverter ? a_pConverter->GetValueObject() : nullptr;
        // The kind check has to come before the cast, because a converter may hold another object:
        // the list converter returns the component itself, which ends up as null here.
        return pObject && pObject->IsKindOf(&eCCollisionShape::GetThisType()) ? static_cast<eCCollisionShape *>(pObject)
                                                                              : nullptr;
    }

    // The component's shape list: the editor inserts and removes shapes
    // through it; other objects are refused.
    class eCShapeListConverter : public eCShapesConverterBase
    {
    public:
        explicit eCShapeListConverter(eCCollisionShape_PS * a_pComponent) : m_pComponent(a_pComponent) {}

        bCString GetPropertyName() const override { return bCString(g_pcShapesCategory); }
        bCString GetValueTypeName() const override { return bCString("class eCCollisionShape_PS *"); }
        void *   GetValueAddress() override { return &m_pComponent; }
        TSBool   IsArray() const override { return TSTrue; }
        TSBool   AddElement(bCPropertyConverter * a_pOther) override
        {
            eCCollisionShape * const pShape = ShapeOf(a_pOther);
            // A null shape stops the expression before AddShape, so both a foreign object and a
            // shape the component refuses give false.
            return pShape && m_pComponent->AddShape(pShape) == bEResult_Ok;
        }
        TSBool RemoveElement(bCPropertyConverter * a_pOther) override
        {
            eCCollisionShape * const pShape = ShapeOf(a_pOther);
            if (!pShape)
                return TSFalse;
            // RemoveShape's outcome is not passed on: true means only that the converter held a
            // shape.
            m_pComponent->RemoveShape(pShape);
            return TSTrue;
        }
        bCObjectBase * GetValueObject() override { return m_pComponent; }

    private:
        // Held without a reference, so the component must outlive the converter.
        eCCollisionShape_PS * m_pComponent;
    };

    // One shape of the list; its children are the shape's properties.
    class eCShapeEntryConverter : public eCShapesConverterBase
    {
    public:
        // The shape is looked up once, here. The entry stays bound to that object and to its old
        // number even if the list is reordered later.
        eCShapeEntryConverter(eCCollisionShape_PS * a_pComponent, TSI32 a_iIndex)
            : m_pComponent(a_pComponent), m_iIndex(a_iIndex), m_pShape(a_pComponent->GetShapeAtIndex(a_iIndex))
        {
            // The entry's own reference keeps the shape alive while the editor holds the entry,
            // even after the shape has left the list. The destructor gives it back.
            if (m_pShape)
                m_pShape->AddReference();
        }
        ~eCShapeEntryConverter() override
        {
            if (m_pShape)
                m_pShape->ReleaseReference();
        }

        bCString GetPropertyName() const override
        {
            // The number is the zero-based index padded to two digits: a capsule at index 3 reads
            // "03: Capsule". With no shape the part after the colon is empty.
            return bCString::GetFormattedString("%02i: %s", m_iIndex,
                                                m_pShape ? KindLabel(m_pShape->GetShapeType().GetValue()) : "");
        }
        bCString GetValueTypeName() const override { return bCString("class eCCollisionShape *"); }
        bCString GetValueClassName() const override { return m_pShape ? m_pShape->GetClassName() : GetValueTypeName(); }
        // A component that follows its template is edited there.
        TSBool                 IsReadOnly() const override { return !m_pComponent->GetIsUnique(); }
        void *                 GetValueAddress() override { return &m_pShape; }
        TSI32                  GetChildCount() override { return GetObjectChildCount(m_pShape); }
        bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override { return GetObjectChild(m_pShape, a_iIndex); }
        bCObjectBase *         GetValueObject() override { return m_pShape; }
        bCPropertyConverterPtr GetParent() const override
        {
            // A new list converter on each call, so two parents of the same entry can't be
            // compared by pointer.
            return bCPropertyConverterPtr(new eCShapeListConverter(m_pComponent));
        }

    private:
        eCCollisionShape_PS * m_pComponent;
        TSI32                 m_iIndex;
        eCCollisionShape *    m_pShape;
    };

    // "New": its text adds a shape.
    class eCNewShapeConverter : public eCShapesConverterBase
    {
    public:
        explicit eCNewShapeConverter(eCCollisionShape_PS * a_pComponent) : m_pComponent(a_pComponent) {}

        bCString GetPropertyName() const override { return bCString("New"); }
        bCString GetValueTypeName() const override { return bCString("class bCString"); }
        void *   GetValueAddress() override { return &m_strLast; }
        TSBool   GetValueAsString(bCString & a_strText) const override
        {
            // Unlike the base, this reports success with an empty text, so the entry reads as
            // blank again after a shape was added.
            a_strText.Clear();
            return TSTrue;
        }
        TSBool SetValueFromString(bCString const & a_strText) override
        {
            // Stored before the choice is tried, so refused text is kept as well; it can be read
            // only through GetValueAddress.
            m_strLast = a_strText;
            return m_pComponent->AddShapeByChoice(a_strText);
        }

    private:
        eCCollisionShape_PS * m_pComponent;
        bCString              m_strLast;
    };
} // namespace

// Each text here must equal one compared in AddShapeByChoice, apart from case. One without a
// counterpart there would be taken for a resource name.
char const * const eCCollisionShape_PS::ms_arrNewShapeChoices[ms_iNewShapeChoiceCount] = {
    "Box", "Sphere", "Capsule", "Point", "Mesh", "ConvexMesh", "From SpeedTree_PS"};

TSI32 eCCollisionShape_PS::GetNativePropertyCount() const
{
    // One more than the shapes, for the "New" entry: three shapes give four entries, 0 to 2 for
    // the shapes and 3 for "New".
    return m_arrShapes.GetCount() + 1;
}

bCPropertyConverterPtr eCCollisionShape_PS::GetNativePropertyAt(TSI32 a_iIndex)
{
    // The index equal to the count is let through on purpose, as it belongs to "New"; anything
    // beyond gives an empty pointer.
    if (a_iIndex < 0 || a_iIndex > m_arrShapes.GetCount())
        return bCPropertyConverterPtr();
    if (a_iIndex == m_arrShapes.GetCount())
        return bCPropertyConverterPtr(new eCNewShapeConverter(this));
    return bCPropertyConverterPtr(new eCShapeEntryConverter(this, a_iIndex));
}

TSBool eCCollisionShape_PS::AddShapeByChoice(bCString const & a_strChoice)
{
    // The reference box: the entity's local node box, or the template's.
    bCVector vecCenter(0.0f);
    // Half sizes, used with the centre at the origin when no usable reference box is found.
    bCVector vecExtent(100.0f);
    bCBox    Reference;
    // Marks the box as unset, so that with neither an entity nor a template the check below fails
    // and the defaults stay.
    Reference.Invalidate();
    if (eCGeometryEntity const * pEntity = GetGeometryEntity())
        Reference = pEntity->GetLocalNodeBoundary();
    else if (eCTemplateEntity * pTemplate = GetTemplateEntity())
        pTemplate->CalculateLocalNode(Reference);
    if (Reference.IsValid())
    {
        // The shapes take half sizes: a box of 200 by 100 by 50 gives (100, 50, 25).
        bCVector const vecHalf(Reference.GetWidth() * 0.5f, Reference.GetHeight() * 0.5f, Reference.GetDepth() * 0.5f);
        // Only a box without size in all three directions is passed over; a flat one such as (100,
        // 0, 25) still replaces the defaults.
        if (vecHalf != bCVector(0.0f))
        {
            vecCenter = Reference.GetCenter();
            vecExtent = vecHalf;
        }
    }
    // Both mesh kinds ignore the reference box and get the origin and this fixed vector.
    bCVector const vecMesh(100.0f);
    if (a_strChoice.CompareNoCase("Box") == 0)
        return AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, vecCenter, vecExtent) == bEResult_Ok;
    if (a_strChoice.CompareNoCase("Sphere") == 0)
        return AddShape(eECollisionShapeType_Sphere, eEShapeGroup_Static, vecCenter, vecExtent) == bEResult_Ok;
    if (a_strChoice.CompareNoCase("Capsule") == 0)
        return AddShape(eECollisionShapeType_Capsule, eEShapeGroup_Static, vecCenter, vecExtent) == bEResult_Ok;
    // Placed at the origin, whatever the centre of the reference box.
    if (a_strChoice.CompareNoCase("Point") == 0)
        return AddPointShape(eEShapeGroup_Static, bCVector(0.0f)) == bEResult_Ok;
    if (a_strChoice.CompareNoCase("Mesh") == 0)
        return AddShape(eECollisionShapeType_TriMesh, eEShapeGroup_Static, bCVector(0.0f), vecMesh) == bEResult_Ok;
    if (a_strChoice.CompareNoCase("ConvexMesh") == 0)
        return AddShape(eECollisionShapeType_ConvexHull, eEShapeGroup_Static, bCVector(0.0f), vecMesh) == bEResult_Ok;
    if (a_strChoice.CompareNoCase("From SpeedTree_PS") == 0)
        return AddShapesFromSpeedTreePS();
    // Any text not matched above, an empty one included, arrives here as a resource name, so a
    // misspelt kind is looked up rather than rejected at once.
    return AddShape(a_strChoice, false) == bEResult_Ok;
}
