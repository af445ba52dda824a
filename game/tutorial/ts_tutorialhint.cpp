/*
 * Registers the properties of a hint and of its collection, and writes out copying, assignment and
 * comparison for both. Each setter wraps its assignment in an enter and exit notification that
 * carries the property's registered name; the Access methods hand out the member itself and so
 * raise none. A collection is identified by its file title, which copying carries along with the
 * hints. Loading goes through the document base class, and the result is checked for its type
 * before it is cast.
 */
#include "game/tutorial/ts_tutorialhint.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCTutorialHint, bCObjectBase)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    // The names registered here are repeated as literals in the setters' notifications, so a
    // rename has to be made in both places.
    TS_PROPERTY_MEMBER(gCTutorialHint, m_HintText, "HintText", "", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCTutorialHint, m_HintImage, "HintImage", "", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCTutorialHint, m_HintCondition, "HintCondition", "", "", bEPropertyType_Default, u8Patchable);
}

gCTutorialHint::gCTutorialHint() = default;

// The base is default-constructed, not copied: a copy takes over the three members and nothing of
// the source's base state.
gCTutorialHint::gCTutorialHint(gCTutorialHint const & a_Source)
    : bCObjectBase(), m_HintText(a_Source.m_HintText), m_HintImage(a_Source.m_HintImage),
      m_HintCondition(a_Source.m_HintCondition)
{
}

// Assigns the members directly, without the notifications the setters raise, and leaves the base
// part of this hint as it was.
gCTutorialHint & gCTutorialHint::operator=(gCTutorialHint const & a_Source)
{
    if (this == &a_Source)
        return *this;
    m_HintText      = a_Source.m_HintText;
    m_HintImage     = a_Source.m_HintImage;
    m_HintCondition = a_Source.m_HintCondition;
    return *this;
}

gCTutorialHint::~gCTutorialHint() = default;

bool gCTutorialHint::operator==(gCTutorialHint const & a_Other) const
{
    return m_HintText.GetID() == a_Other.m_HintText.GetID() && m_HintImage.GetName() == a_Other.m_HintImage.GetName();
}

bEResult gCTutorialHint::PostInitializeProperties()
{
    // The members are emptied first and the base class runs last, so its result is the one
    // returned.
    m_HintText.SetID(bCString());
    m_HintImage.SetName(bCString());
    m_HintCondition.Clear();
    return bCObjectBase::PostInitializeProperties();
}

void gCTutorialHint::SetHintText(eCLocString const & a_Value)
{
    // The enter call runs while the old text is still in place and the exit call once the new one
    // is stored; the other setters keep the same order.
    NotifyPropertyValueChangedEnterEx("HintText", TSFalse);
    m_HintText = a_Value;
    NotifyPropertyValueChangedExitEx("HintText", TSFalse);
}

void gCTutorialHint::SetHintImage(eCGuiBitmapProxy2 const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("HintImage", TSFalse);
    m_HintImage = a_Value;
    NotifyPropertyValueChangedExitEx("HintImage", TSFalse);
}

void gCTutorialHint::SetHintCondition(eCScriptProxyScript const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("HintCondition", TSFalse);
    m_HintCondition = a_Value;
    NotifyPropertyValueChangedExitEx("HintCondition", TSFalse);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCTutorialHintCollection, eCDocObject)
{
    TS_PROPERTY_MEMBER(gCTutorialHintCollection, m_arrHints, "Hints", "", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable);
}

gCTutorialHintCollection::gCTutorialHintCollection() = default;

gCTutorialHintCollection::gCTutorialHintCollection(gCTutorialHintCollection const & a_Source)
    : eCDocObject(), m_arrHints(a_Source.m_arrHints)
{
    // The title is what operator== compares, so a copy equals its source.
    eCDocObject::SetFileTitleA(a_Source.GetFileTitleA());
}

gCTutorialHintCollection & gCTutorialHintCollection::operator=(gCTutorialHintCollection const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCDocObject::SetFileTitleA(a_Source.GetFileTitleA());
    m_arrHints = a_Source.m_arrHints;
    return *this;
}

gCTutorialHintCollection::~gCTutorialHintCollection() = default;

// Two collections with the same title but different hints compare equal.
bool gCTutorialHintCollection::operator==(gCTutorialHintCollection const & a_Other) const
{
    return GetFileTitleA() == a_Other.GetFileTitleA();
}

bCString gCTutorialHintCollection::GetClassRawExt()
{
    return bCString(".xcs");
}

bCString gCTutorialHintCollection::GetClassRawPath()
{
    return bCString("#K4:/data/raw/library/tutorial/hints/");
}

gCTutorialHintCollection * gCTutorialHintCollection::LoadRaw(bCString const & a_strPath)
{
    eCDocObject * pDoc = eCDocObject::LoadRaw(a_strPath);
    // The loader may return a document of another class, which must not reach the cast below. A
    // null result skips this test and is returned as null.
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        // The caller gets only null and could not drop this reference itself. On success the
        // reference is left alone and passes to the caller.
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCTutorialHintCollection *>(pDoc);
}

gCTutorialHintCollection * gCTutorialHintCollection::LoadBinary(bCIStream & a_Stream)
{
    eCDocObject * pDoc = eCDocObject::LoadBinary(a_Stream);
    // The same check as in LoadRaw. The stream is not rewound here when the class does not match.
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCTutorialHintCollection *>(pDoc);
}

// Forwards to the static method, so that the answer is the same with and without an instance.
bCString gCTutorialHintCollection::GetRawExt() const
{
    return GetClassRawExt();
}

bCString gCTutorialHintCollection::GetRawPath() const
{
    return GetClassRawPath();
}

void gCTutorialHintCollection::SetHints(bTObjArray<gCTutorialHint> const & a_arrHints)
{
    NotifyPropertyValueChangedEnterEx("Hints", TSFalse);
    m_arrHints = a_arrHints;
    NotifyPropertyValueChangedExitEx("Hints", TSFalse);
}
