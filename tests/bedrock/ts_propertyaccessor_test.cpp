/*
 * Exercises the accessor layer of the property system on four small classes declared here with the
 * property macros. A creator makes an object from its class name and holds it, a property object
 * accessor pairs a type with an optional object, and a property cursor walks or looks up single
 * properties on top of either. The tests drive these from lookup and text conversion through debug
 * dumps, cloning, XML and binary storage to reference counts. Debug text goes through one global
 * list, so a capture has to be in place before a dump is called. The expected results depend on
 * the order in which the classes register their properties.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

enum gEAccTestMode : TSI32
{
    gEAccTestMode_Idle = 0,
    gEAccTestMode_Busy = 1
};
TS_DECLARE_PROPERTY_ENUM(gEAccTestMode)

// Two properties; the derived class declares none of its own, and the last
// class declares one that hides the base's "Name".
class bCAccTestBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(bCAccTestBase, bCObjectRefBase)
public:
    bCString                           m_strName;
    // Starts at zero, which the binary test relies on to show that a refused read left the object
    // alone. The property system reports its type as "long".
    TSI32                              m_iLevel = 0;
    bTPropertyContainer<gEAccTestMode> m_enuMode;
};
// Registration order is the order a cursor visits: Name, then Level, then Mode. The walk and dump
// tests compare against exactly this sequence.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(bCAccTestBase, bCObjectRefBase)
{
    // Spells out category, description and the read-only attribute so that the cursor's getters
    // have something other than defaults to report.
    TS_PROPERTY_MEMBER(bCAccTestBase, m_strName, "Name", "General", "The name", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributeReadOnly);
    TS_PROPERTY_MEMBER(bCAccTestBase, m_iLevel, "Level");
    // The default is set through a static call on the container type, not on one member of one
    // object.
    bTPropertyContainer<gEAccTestMode>::SetDefault(gEAccTestMode_Idle);
    // These names are what text conversion accepts and returns. Input is matched without regard to
    // case, while output uses the spelling given here.
    TS_PROPERTY_MEMBER(bCAccTestBase, m_enuMode, "Mode")
        .AddEnumValue("gEAccTestMode_Idle", gEAccTestMode_Idle)
        .AddEnumValue("gEAccTestMode_Busy", gEAccTestMode_Busy);
}

// Sits between two classes that do have properties, so walks and lookups have to pass through a
// class with an empty list.
class bCAccTestEmpty : public bCAccTestBase
{
    TS_DECLARE_PROPERTYOBJECT(bCAccTestEmpty, bCAccTestBase)
};
TS_IMPLEMENT_PROPERTYOBJECT(bCAccTestEmpty, bCAccTestBase)

class bCAccTestShadow : public bCAccTestEmpty
{
    TS_DECLARE_PROPERTYOBJECT(bCAccTestShadow, bCAccTestEmpty)
public:
    // Registered as "Name" although the inherited m_strName keeps that name as well. An object
    // therefore carries two separate strings, and the class where a lookup starts decides which
    // one is found.
    bCString m_strOwnName;
    TSF32    m_fWeight = 0.0f;
};
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(bCAccTestShadow, bCAccTestEmpty)
{
    TS_PROPERTY_MEMBER(bCAccTestShadow, m_strOwnName, "Name");
    TS_PROPERTY_MEMBER(bCAccTestShadow, m_fWeight, "Weight");
}

// Its type is registered but no object can be made from it by name. That serves both the failing
// creation cases and the detail type test, which needs a class with no properties of its own.
class bCAccTestAbstract : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(bCAccTestAbstract, bCObjectRefBase)
};
TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(bCAccTestAbstract, bCObjectRefBase)

namespace
{
    // Holds one element per call of the sink, so a test can check either the separate pieces or
    // the joined text.
    std::vector<std::string> g_arrDebugLines;

    void CaptureDebug(void *, char const * a_pcText)
    {
        g_arrDebugLines.emplace_back(a_pcText);
    }

    // Redirects debug output for the length of a scope. The list is shared, so a second capture
    // opened inside a first one would wipe what the first had collected.
    struct DebugCapture
    {
        bSDebugOutputSink m_Previous;
        DebugCapture()
        {
            // Emptied before the sink is installed, so pieces from an earlier capture can't show
            // up in this one.
            g_arrDebugLines.clear();
            m_Previous = g_SetDebugOutputSink({&CaptureDebug, nullptr});
        }
        // Puts the earlier sink back even when a fatal assertion leaves the test early.
        ~DebugCapture() { g_SetDebugOutputSink(m_Previous); }
        // Joins the pieces in call order, which makes a comparison independent of how the dump
        // splits its output into calls.
        std::string Text() const
        {
            std::string strText;
            for (std::string const & strPiece : g_arrDebugLines)
                strText += strPiece;
            return strText;
        }
    };

    // Takes the cursor by value, so the walk runs on a copy and the caller's cursor stays where it
    // was. A cursor that is already invalid gives an empty list.
    std::vector<std::string> WalkNames(bCAccessorProperty a_Cursor)
    {
        std::vector<std::string> arrNames;
        for (; a_Cursor.IsValid(); ++a_Cursor)
            arrNames.push_back(std::string(a_Cursor.GetClassName().GetText()) +
                               "::" + a_Cursor.GetPropertyName().GetText());
        return arrNames;
    }
} // namespace

TEST(AccessorProperty, CursorWalksTheOwnClassThenEachBase)
{
    bCAccessorCreator Creator(bCString("bCAccTestShadow"));
    ASSERT_TRUE(Creator.IsValid());
    // Both "Name" entries appear, since a walk does not drop hidden properties. bCAccTestEmpty
    // adds no entry although it lies between the two classes.
    EXPECT_EQ(WalkNames(bCAccessorProperty(Creator)),
              (std::vector<std::string>{"bCAccTestShadow::Name", "bCAccTestShadow::Weight", "bCAccTestBase::Name",
                                        "bCAccTestBase::Level", "bCAccTestBase::Mode"}));

    // A class without properties of its own starts on its base's first.
    bCAccessorCreator  Empty(bCString("bCAccTestEmpty"));
    bCAccessorProperty Cursor(Empty);
    ASSERT_TRUE(Cursor.IsValid());
    EXPECT_EQ(Cursor.GetClassName(), "bCAccTestBase");
    EXPECT_EQ(Cursor.GetPropertyName(), "Name");
    // Only the class moved up to the base; the object is still the bCAccTestEmpty instance.
    EXPECT_EQ(Cursor.GetPropertyObject(), Empty.GetPropertyObject());
    // The cursor stands on Name, so two steps reach Level and Mode. The third step finds nothing
    // more, returns false and makes the cursor invalid.
    EXPECT_TRUE(Cursor.Iterate());
    EXPECT_TRUE(Cursor.Iterate());
    EXPECT_EQ(Cursor.GetPropertyName(), "Mode");
    EXPECT_FALSE(Cursor.Iterate());
    EXPECT_FALSE(Cursor.IsValid());
    EXPECT_EQ(Cursor.GetIndex(), -1);
    EXPECT_EQ(Cursor.GetPropertyTypeObject(), nullptr);
    EXPECT_EQ(Cursor.GetPropertyObject(), nullptr);
    // Compares addresses, not text: an invalid cursor has to return a reference to the shared
    // static string, which stays valid after the call.
    EXPECT_EQ(&Cursor.GetPropertyName(), &bCAccessorProperty::ms_strEmptyName);
    EXPECT_EQ(&Cursor.GetPropertyType(), &bCAccessorProperty::ms_strEmptyName);
    EXPECT_FALSE(Cursor.IsPropertyReadOnly());
    EXPECT_FALSE(Cursor.IsEnum());
    EXPECT_FALSE(Cursor.GetPropertyID().IsValid());
    // From here on the calls show that an invalid cursor can still be used: conversions report
    // failure or give empty text, and the detail type is unknown.
    EXPECT_FALSE(Cursor.ConvertStringToValue(bCString("1")));
    EXPECT_TRUE(Cursor.ConvertValueToString().IsEmpty());
    EXPECT_EQ(Cursor.GetPropertyValueDetailType(), bEPropertyTypeDetail_Unknown);
    EXPECT_FALSE(Cursor.Iterate()); // stays past the end
}

TEST(AccessorProperty, DescribesAndConvertsTheCurrentProperty)
{
    bCAccessorCreator  Creator(bCString("bCAccTestBase"));
    bCAccessorProperty Level(Creator, bCString("Level"));
    ASSERT_TRUE(Level.IsValid());
    EXPECT_EQ(Level.GetPropertyType(), "long");
    EXPECT_EQ(Level.GetPropertyHeader(), "bCAccTestBase::Level");
    EXPECT_EQ(Level.GetPropertyID(), Level.GetPropertyTypeObject()->GetID());
    EXPECT_TRUE(Level.ConvertStringToValue(bCString("42")));
    // Reads the member directly to prove that the conversion wrote into the creator's object and
    // not into a copy held by the cursor.
    EXPECT_EQ(static_cast<bCAccTestBase *>(Creator.GetPropertyObject())->m_iLevel, 42);
    EXPECT_EQ(Level.ConvertValueToString(), "42");
    // Text that is no number is refused before the value changes, so the 42 set above is still
    // there afterwards.
    EXPECT_FALSE(Level.ConvertStringToValue(bCString("lots")));
    EXPECT_EQ(Level.ConvertValueToString(), "42");

    // The index operator gives back a new cursor on the same object rather than moving Level.
    bCAccessorProperty Name = Level[bCString("Name")];
    EXPECT_EQ(Name.GetPropertyCategory(), "General");
    EXPECT_EQ(Name.GetPropertyDescription(), "The name");
    EXPECT_TRUE(Name.IsPropertyReadOnly());
    EXPECT_EQ(Level.GetPropertyName(), "Level"); // the original stays

    bCAccessorProperty Mode(Creator, bCString("Mode"));
    EXPECT_TRUE(Mode.IsEnum());
    EXPECT_EQ(Mode.GetPropertyValueDetailType(), bEPropertyTypeDetail_Enum);
    // All capitals are accepted here, yet reading the value back gives the registered spelling.
    EXPECT_TRUE(Mode.ConvertStringToValue(bCString("GEACCTESTMODE_BUSY")));
    EXPECT_EQ(Mode.ConvertValueToString(), "gEAccTestMode_Busy");

    // The converter of an enumeration property takes the value names too.
    bCPropertyConverterPtr const pMode = Mode.GetPropertyTypeObject()->GetConverter(Creator.GetPropertyObject());
    ASSERT_TRUE(pMode.IsValid());
    EXPECT_TRUE(pMode->IsEnum());
    bCString strText;
    EXPECT_TRUE(pMode->GetValueAsString(strText));
    EXPECT_EQ(strText, "gEAccTestMode_Busy");
    EXPECT_TRUE(pMode->SetValueFromString(bCString("gEAccTestMode_Idle")));
    EXPECT_EQ(Mode.ConvertValueToString(), "gEAccTestMode_Idle");
    // A name that was never registered with AddEnumValue is refused.
    EXPECT_FALSE(pMode->SetValueFromString(bCString("gEAccTestMode_Gone")));
    EXPECT_EQ(pMode->GetValueTypeName(), "class bTPropertyContainer<enum gEAccTestMode>");
    // The contrast to Mode: the converter of a plain number property does not count as an
    // enumeration.
    EXPECT_FALSE(bCAccessorProperty(Creator, bCString("Level"))
                     .GetPropertyTypeObject()
                     ->GetConverter(Creator.GetPropertyObject())
                     ->IsEnum());

    // By identifier: the digest of the name.
    bCPropertyID ID;
    ID.CreateFromString(bCString("Mode"));
    bCAccessorProperty ByID(Creator, ID);
    // One cursor was found by identifier and the other by name, yet they are equal because they
    // stand on the same property. Level has the same object but another property, so it differs.
    EXPECT_TRUE(ByID == Mode);
    EXPECT_FALSE(ByID != Mode);
    EXPECT_FALSE(ByID == Level);
}

TEST(AccessorProperty, ResolveFindsTheOwnClassFirstAndKeepsTheObjectWhenNothingMatches)
{
    bCAccessorCreator  Creator(bCString("bCAccTestShadow"));
    bCAccessorProperty Name(Creator, bCString("Name"));
    ASSERT_TRUE(Name.IsValid());
    EXPECT_EQ(Name.GetClassName(), "bCAccTestShadow");
    EXPECT_TRUE(Name.ConvertStringToValue(bCString("own")));
    EXPECT_EQ(static_cast<bCAccTestShadow *>(Creator.GetPropertyObject())->m_strOwnName, "own");

    // Resolving starts where the cursor's object stands: from the base on,
    // the base's property of that name.
    bCAccessorProperty Level(Creator, bCString("Level"));
    EXPECT_EQ(Level.GetClassName(), "bCAccTestBase");
    // Finding Level moved the cursor from bCAccTestShadow up to bCAccTestBase. The search for
    // "Name" begins there and never sees the derived class's property, unlike the lookup above
    // that started at the derived class.
    EXPECT_TRUE(Level.ResolveProperty(bCString("Name")));
    EXPECT_EQ(Level.GetClassName(), "bCAccTestBase");

    // Case-sensitive; a miss invalidates the cursor and keeps its object.
    EXPECT_FALSE(Name.ResolveProperty(bCString("name")));
    EXPECT_FALSE(Name.IsValid());
    EXPECT_EQ(Name.GetAccessorPropertyObject().GetPropertyObject(), Creator.GetPropertyObject());
    EXPECT_EQ(Name.GetClassName(), "bCAccTestShadow");
    // Works after the miss because the cursor kept its object and its class, so a new search again
    // starts at bCAccTestShadow.
    EXPECT_TRUE(Name.ResolveProperty(bCString("Weight")));

    bCPropertyID Unknown;
    Unknown.CreateFromString(bCString("Nothing"));
    EXPECT_FALSE(Name.ResolveProperty(Unknown));
}

TEST(AccessorProperty, DetailTypesFromTheStoredTypeName)
{
    struct Case
    {
        char const *         typeName;
        bEPropertyTypeDetail detail;
    };
    // The table is searched in order: "bCVector4" is not "bCVector".
    for (Case const & c : {Case{"bCString", bEPropertyTypeDetail_String},
                           Case{"BCSTRING", bEPropertyTypeDetail_String},
                           Case{"bCUnicodeString", bEPropertyTypeDetail_UnicodeString},
                           Case{"bCGuid", bEPropertyTypeDetail_Guid},
                           Case{"bCVector", bEPropertyTypeDetail_Vector},
                           Case{"bCVector4", bEPropertyTypeDetail_Vector4},
                           Case{"bCMatrix", bEPropertyTypeDetail_Matrix},
                           Case{"bCMatrix3", bEPropertyTypeDetail_Matrix3},
                           Case{"bCBox", bEPropertyTypeDetail_Box},
                           Case{"bCSphere", bEPropertyTypeDetail_Sphere},
                           Case{"bCQuaternion", bEPropertyTypeDetail_Quaternion},
                           Case{"bCObjectBase", bEPropertyTypeDetail_ObjectBase},
                           Case{"bTPropertyObject<class gCThing>", bEPropertyTypeDetail_PropertyObject},
                           Case{"float", bEPropertyTypeDetail_Float},
                           Case{"double", bEPropertyTypeDetail_Double},
                           Case{"bool", bEPropertyTypeDetail_Bool},
                           Case{"char", bEPropertyTypeDetail_Char},
                           Case{"__int64", bEPropertyTypeDetail_Int64},
                           Case{"long", bEPropertyTypeDetail_Long},
                           Case{"short", bEPropertyTypeDetail_Short},
                           Case{"int", bEPropertyTypeDetail_Int},
                           Case{"bTPropertyContainer<enum gEDirection>", bEPropertyTypeDetail_Enum},
                           Case{"bTObjArray<class bCString>", bEPropertyTypeDetail_Unknown},
                           Case{"", bEPropertyTypeDetail_Unknown}})
    {
        // A template whose stored type name is the case's.
        class bCNamedTemplate : public bTPropertyTypeMember<bCAccTestAbstract, TSI32>
        {
        public:
            explicit bCNamedTemplate(char const * a_pcTypeName)
                : bTPropertyTypeMember<bCAccTestAbstract, TSI32>(nullptr, bCString("Probe")), m_strType(a_pcTypeName)
            {
            }
            // Returns a reference to the member, so the text is valid as long as the template
            // object is.
            bCString const & GetValueTypeName() const override { return m_strType; }
            bCString         m_strType;
        } Template(c.typeName);
        // Made from a class name alone, so there is no object, only a type. That is enough to find
        // a property and ask for its detail type.
        bCAccessorProperty Cursor(bCAccessorPropertyObject(bCString("bCAccTestAbstract")));
        ASSERT_TRUE(Cursor.IsValid());
        // The type name is added to the message because a failure inside the loop would not
        // otherwise tell which case it was.
        EXPECT_EQ(Cursor.GetPropertyValueDetailType(), c.detail) << c.typeName;
    }
    // "unsigned long" is stored as "long".
    bCAccessorCreator Creator(bCString("bCAccTestBase"));
    EXPECT_EQ(bCAccessorProperty(Creator, bCString("Level")).GetPropertyValueDetailType(), bEPropertyTypeDetail_Long);
}

TEST(AccessorProperty, DebugDumps)
{
    bCAccessorCreator Creator(bCString("bCAccTestShadow"));
    {
        DebugCapture Capture;
        bCAccessorProperty(Creator).DumpOutputDebugString();
        // Checks the separate pieces and not the joined text: one property is written with six
        // calls to the sink, and only the last carries the line break.
        EXPECT_EQ(g_arrDebugLines,
                  (std::vector<std::string>{"bCAccTestShadow", " -> ", "Name", "  [ ", "bCString", " ]\n"}));
    }
    bCAccessorPropertyObject Object(Creator);
    {
        DebugCapture Capture;
        // With TSTrue the dump lists classes, not properties. It goes all the way to bCObjectBase,
        // further than GetBaseClass, which ends at bCAccTestBase.
        Object.DumpOutputDebugString(TSTrue);
        EXPECT_EQ(Capture.Text(), "Class:  'bCAccTestShadow'\nClass:  'bCAccTestEmpty'\nClass:  'bCAccTestBase'\n"
                                  "Class:  'bCObjectRefBase'\nClass:  'bCObjectBase'\n");
    }
    {
        DebugCapture Capture;
        // With TSFalse each property gets a line in the format of the cursor's own dump.
        // bCAccTestEmpty has no line because it has no properties.
        Object.DumpOutputDebugString(TSFalse);
        EXPECT_EQ(Capture.Text(), "bCAccTestShadow -> Name  [ bCString ]\n"
                                  "bCAccTestShadow -> Weight  [ float ]\n"
                                  "bCAccTestBase -> Name  [ bCString ]\n"
                                  "bCAccTestBase -> Level  [ long ]\n"
                                  "bCAccTestBase -> Mode  [ bTPropertyContainer<enum gEAccTestMode> ]\n");
    }
}

TEST(AccessorPropertyObject, TypeChainAndIdentity)
{
    bCAccessorCreator        Creator(bCString("bCAccTestShadow"));
    bCAccessorPropertyObject Object(Creator);
    EXPECT_TRUE(Object.IsValid());
    EXPECT_TRUE(Object.HasPropertyObject());
    // Compares addresses: a class is identified by its one type object.
    EXPECT_EQ(Object.GetPropertyObjectType(), &bCAccTestShadow::GetThisType());
    EXPECT_EQ(Object.GetPropertyObjectHeader(), "<<PropertyObject>> bCAccTestShadow()");
    EXPECT_TRUE(Object.HasBaseClass());

    bCAccessorPropertyObject Base = Object.GetBaseClass();
    EXPECT_EQ(Base.GetClassName(), "bCAccTestEmpty");
    // The accessor for the base class carries a type only; the object is not handed on to it.
    EXPECT_FALSE(Base.HasPropertyObject());
    EXPECT_TRUE(Object.IsDerivedFrom(Base));
    EXPECT_FALSE(Base.IsDerivedFrom(Object));
    EXPECT_TRUE(Object.IsDerivedFrom(&bCAccTestShadow::GetThisType()));
    EXPECT_FALSE(Object.IsDerivedFrom(nullptr));
    // IsKindOf is not a derivation check. Object derives from Base, as shown above, but is not of
    // the same kind.
    EXPECT_FALSE(Object.IsKindOf(Base));

    // The walk up stops before the reference-counting base.
    bCAccessorPropertyObject Walk(Object);
    EXPECT_TRUE(Walk == Object);
    ++Walk;
    // Walk still holds the object and Base holds none, yet they are equal, so the comparison looks
    // at the type and not at the object.
    EXPECT_TRUE(Walk == Base);
    Walk++;
    EXPECT_EQ(Walk.GetClassName(), "bCAccTestBase");
    EXPECT_FALSE(Walk.HasBaseClass());
    EXPECT_FALSE(Walk.GetBaseClass().IsValid());
    EXPECT_EQ(Walk.GetPropertyObject(), Object.GetPropertyObject()); // the object stays

    bCAccessorPropertyObject None;
    EXPECT_FALSE(None.IsValid());
    // Two empty accessors are not equal to each other, although IsKindOf in the next check treats
    // them as the same kind. Test for emptiness with IsValid, not by comparing with an empty
    // accessor.
    EXPECT_FALSE(None == bCAccessorPropertyObject());
    EXPECT_TRUE(None.IsKindOf(bCAccessorPropertyObject()));
    EXPECT_FALSE(None.HasBaseClass());
    EXPECT_TRUE(None.GetClassName().IsEmpty());
    EXPECT_FALSE(bCAccessorPropertyObject(bCString("bCNoSuchClass")).IsValid());
}

TEST(AccessorPropertyObject, HoldsOneReferenceAndTakesTheTypeOnlyWhenNoneIsSet)
{
    // CreateObject hands over one reference that the test owns and must release itself. This is
    // why the counts below begin at 2 once an accessor holds the object.
    bCObjectRefBase * pShadow = static_cast<bCObjectRefBase *>(bCAccTestShadow::CreateObject());
    bCObjectRefBase * pBase   = static_cast<bCObjectRefBase *>(bCAccTestBase::CreateObject());
    {
        bCAccessorPropertyObject Object(static_cast<bCObjectBase *>(pShadow));
        EXPECT_EQ(pShadow->GetReferenceCount(), 2u);
        bCAccessorPropertyObject Copy(Object);
        EXPECT_EQ(pShadow->GetReferenceCount(), 3u);
        // Swaps the held object: pShadow drops from 3 to 2 and pBase rises from 1 to 2.
        Copy.SetInstance(pBase); // the type stays that of the first object
        EXPECT_EQ(pShadow->GetReferenceCount(), 2u);
        EXPECT_EQ(pBase->GetReferenceCount(), 2u);
        EXPECT_EQ(Copy.GetClassName(), "bCAccTestShadow");
        // Assignment releases pBase, back to 1, and takes a reference on pShadow, which stands at
        // 3 again.
        Copy = Object;
        EXPECT_EQ(pBase->GetReferenceCount(), 1u);
        Copy.Invalidate(); // lets go without releasing
        EXPECT_FALSE(Copy.IsValid());
        EXPECT_EQ(pShadow->GetReferenceCount(), 3u);
        // Gives back by hand the reference that Invalidate left behind, from 3 to 2. Object's
        // destructor then takes it to 1, the test's own reference.
        pShadow->ReleaseReference();
    }
    EXPECT_EQ(pShadow->GetReferenceCount(), 1u);
    pShadow->ReleaseReference();
    pBase->ReleaseReference();
}

TEST(AccessorPropertyObject, CloneCopiesTheProperties)
{
    bCAccessorCreator Creator(bCString("bCAccTestBase"));
    static_cast<bCAccTestBase *>(Creator.GetPropertyObject())->m_iLevel = 9;
    bCAccessorPropertyObject Object(Creator);
    // The clone is a separate object with the values copied, so later changes to one do not reach
    // the other.
    bCAccessorPropertyObject Clone = Object.Clone();
    ASSERT_TRUE(Clone.HasPropertyObject());
    EXPECT_NE(Clone.GetPropertyObject(), Object.GetPropertyObject());
    EXPECT_EQ(static_cast<bCAccTestBase *>(Clone.GetPropertyObject())->m_iLevel, 9);
    // Held with the reference it was made with.
    EXPECT_EQ(Clone.GetPropertyObject()->GetReferenceCount(), 1u);
    // A known class name is not sufficient, because cloning needs an object to copy.
    EXPECT_FALSE(bCAccessorPropertyObject(bCString("bCAccTestBase")).Clone().IsValid());
    EXPECT_FALSE(bCAccessorPropertyObject().Clone().IsValid());
}

TEST(AccessorPropertyObject, XMLFormThroughTheAccessor)
{
    bCAccessorCreator Creator(bCString("bCAccTestBase"));
    static_cast<bCAccTestBase *>(Creator.GetPropertyObject())->m_iLevel = 3;
    bCAccessorPropertyObject Object(Creator);
    bCXMLParserNode          Node;
    EXPECT_TRUE(Object.Serialize(&Node));
    bCString strClass;
    EXPECT_TRUE(Node.GetAttribute(bCString("ClassName"), strClass));
    EXPECT_EQ(strClass, "bCAccTestBase");
    // Uses the node that was just filled. Since nothing is written, the element still describes
    // the first object when it is read below.
    EXPECT_TRUE(bCAccessorPropertyObject().Serialize(&Node)); // nothing held: nothing written, true

    // An empty accessor makes the element's class.
    bCAccessorPropertyObject Read;
    EXPECT_TRUE(Read.Deserialize(&Node));
    ASSERT_TRUE(Read.HasPropertyObject());
    EXPECT_EQ(Read.GetClassName(), "bCAccTestBase");
    EXPECT_EQ(static_cast<bCAccTestBase *>(Read.GetPropertyObject())->m_iLevel, 3);
    // The accessor is the only owner of the object it made, so destroying the accessor frees it.
    EXPECT_EQ(Read.GetPropertyObject()->GetReferenceCount(), 1u);

    // Unknown or abstract classes leave it empty; no class name is false.
    for (char const * pcClass : {"bCNoSuchClass", "bCAccTestAbstract"})
    {
        bCXMLParserNode Unknown;
        Unknown.SetAttribute(bCString("ClassName"), bCString(pcClass));
        bCAccessorPropertyObject Empty;
        // Success here does not mean that an object exists, so callers have to ask
        // HasPropertyObject as well.
        EXPECT_TRUE(Empty.Deserialize(&Unknown)) << pcClass;
        EXPECT_FALSE(Empty.HasPropertyObject()) << pcClass;
    }
    bCXMLParserNode          Nameless;
    bCAccessorPropertyObject Empty;
    EXPECT_FALSE(Empty.Deserialize(&Nameless));
    EXPECT_FALSE(Empty.Deserialize(nullptr));
}

TEST(AccessorPropertyObject, BinaryFormOfAnOptionalObject)
{
    bCAccessorCreator Creator(bCString("bCAccTestShadow"));
    static_cast<bCAccTestShadow *>(Creator.GetPropertyObject())->m_fWeight = 2.5f;
    // Set as well as the weight because it belongs to bCAccTestBase; reading it back shows that
    // inherited properties are stored too.
    static_cast<bCAccTestShadow *>(Creator.GetPropertyObject())->m_iLevel  = 6;
    bCMemoryStream Stream;
    // The second accessor is empty and still writes an entry, so the reader can tell an absent
    // object from the end of the data.
    Stream << bCAccessorPropertyObject(Creator) << bCAccessorPropertyObject();
    // The reference's own u16 1 and present flag, then the record's.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU16 u16Version = 0;
    TSU8  u8Present  = 0;
    Stream.Read(u16Version);
    Stream.Read(u8Present);
    EXPECT_EQ(u16Version, 1);
    EXPECT_EQ(u8Present, 1);
    // The first pair filled bytes 0 to 2 and this one fills bytes 3 to 5. Both pairs hold the same
    // values, so only their position tells them apart.
    Stream.Read(u16Version);
    Stream.Read(u8Present);
    EXPECT_EQ(u16Version, 1);
    EXPECT_EQ(u8Present, 1);

    // Into an empty accessor: the stored class is made and held.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCAccessorPropertyObject Read;
    bCAccessorPropertyObject Absent;
    // The reads follow the order of writing. The absent entry also reads successfully, and no
    // bytes remaining shows that both entries were used up completely.
    EXPECT_TRUE(Read.Read(Stream));
    EXPECT_TRUE(Absent.Read(Stream));
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_EQ(Stream.GetRemainingSize(), 0u);
    ASSERT_TRUE(Read.HasPropertyObject());
    EXPECT_EQ(Read.GetClassName(), "bCAccTestShadow");
    EXPECT_EQ(static_cast<bCAccTestShadow *>(Read.GetPropertyObject())->m_fWeight, 2.5f);
    EXPECT_EQ(static_cast<bCAccTestShadow *>(Read.GetPropertyObject())->m_iLevel, 6);
    EXPECT_EQ(Read.GetPropertyObject()->GetReferenceCount(), 1u);
    EXPECT_FALSE(Absent.HasPropertyObject());

    // Into a held object of another class: passed over, false.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCAccessorCreator        Other(bCString("bCAccTestBase"));
    bCAccessorPropertyObject Held(Other);
    // The stored record is a bCAccTestShadow while the held object is a bCAccTestBase. The object
    // is neither replaced nor partly filled: its level stays 0 and does not become the stored 6.
    EXPECT_FALSE(Held.Read(Stream));
    EXPECT_EQ(Held.GetPropertyObject(), Other.GetPropertyObject());
    EXPECT_EQ(static_cast<bCAccTestBase *>(Other.GetPropertyObject())->m_iLevel, 0);

    // A cut stream fails.
    bCMemoryStream Short;
    // Only the two version bytes are present, so the read runs out of data at the flag that should
    // follow.
    Short.Write(static_cast<TSU16>(1));
    Short.SetPosition(0, bEStreamSeekMode_Begin);
    bCAccessorPropertyObject Cut;
    EXPECT_FALSE(Cut.Read(Short));
    EXPECT_FALSE(Cut.HasPropertyObject());
}

TEST(AccessorCreator, CreatesByNameAndReleasesOnDestruction)
{
    // Declared outside the block so that the count can be checked after both creators are gone.
    bCObjectBase * pObject = nullptr;
    {
        bCAccessorCreator Creator(bCString("bCAccTestShadow"));
        ASSERT_TRUE(Creator.IsValid());
        // Converting the creator to a plain pointer adds no reference; the count is still 1.
        pObject = Creator;
        EXPECT_EQ(Creator->GetClassName(), "bCAccTestShadow");
        EXPECT_EQ(pObject->GetReferenceCount(), 1u);
        // The test's own reference keeps the object alive past the block. With the creator and its
        // copy that makes 3, and the two destructors bring it back to 1.
        pObject->AddReference();
        bCAccessorCreator Copy(Creator);
        EXPECT_EQ(pObject->GetReferenceCount(), 3u);
    }
    EXPECT_EQ(pObject->GetReferenceCount(), 1u);
    pObject->ReleaseReference();

    EXPECT_FALSE(bCAccessorCreator(bCString("bCNoSuchClass")).IsValid());
    EXPECT_FALSE(bCAccessorCreator(bCString("bCAccTestAbstract")).IsValid());
    bCPropertyID ID;
    ID.CreateRandom();
    // The identifier is random and matches nothing known beforehand, yet the object is made, so
    // the class name is what selects the class.
    EXPECT_TRUE(bCAccessorCreator(ID, bCString("bCAccTestBase")).IsValid());
}

TEST(AccessorCreator, CloneAndBaseClass)
{
    bCAccessorCreator Creator(bCString("bCAccTestShadow"));
    static_cast<bCAccTestShadow *>(Creator.GetPropertyObject())->m_fWeight = 1.5f;
    static_cast<bCAccTestShadow *>(Creator.GetPropertyObject())->m_iLevel  = 4;
    bCAccessorCreator Clone                                                = Creator.Clone();
    ASSERT_TRUE(Clone.IsValid());
    EXPECT_NE(Clone.GetPropertyObject(), Creator.GetPropertyObject());
    EXPECT_EQ(static_cast<bCAccTestShadow *>(Clone.GetPropertyObject())->m_fWeight, 1.5f);
    EXPECT_EQ(static_cast<bCAccTestShadow *>(Clone.GetPropertyObject())->m_iLevel, 4);
    // The count is 1, so the clone's creator is its sole owner and the original holds no share in
    // it.
    EXPECT_EQ(Clone->GetReferenceCount(), 1u);

    EXPECT_TRUE(Creator.HasBaseClass());
    // The object behind Base names bCAccTestEmpty as its own class, so this is an object of the
    // base class and not the original seen through its base.
    bCAccessorCreator Base = Creator.QueryBaseClass();
    ASSERT_TRUE(Base.IsValid());
    EXPECT_EQ(Base->GetClassName(), "bCAccTestEmpty");
    bCAccessorCreator Top = Base.QueryBaseClass();
    EXPECT_EQ(Top->GetClassName(), "bCAccTestBase");
    // bCAccTestBase is the top as far as creators are concerned; bCObjectRefBase above it is not
    // offered as a base class.
    EXPECT_FALSE(Top.HasBaseClass());
    EXPECT_FALSE(Top.QueryBaseClass().IsValid());
    // Empty creators may be asked as well: they give an invalid clone and report no base class.
    EXPECT_FALSE(bCAccessorCreator().Clone().IsValid());
    EXPECT_FALSE(bCAccessorCreator().HasBaseClass());
}

TEST(AccessorCreator, DestroyedInPanicStateReleasesNothing)
{
    bCObjectBase * pObject = nullptr;
    {
        bCAccessorCreator Creator(bCString("bCAccTestBase"));
        pObject = Creator;
        pObject->AddReference();
        // Has to happen while the creator is still alive, because the state is looked at when its
        // destructor runs at the end of the block.
        bCErrorAdmin::GetInstance().ForcePanicState();
    }
    // In the normal state the destructor would have left 1. The count of 2 consists of the test's
    // reference and the one the creator did not give back, so two releases follow.
    EXPECT_EQ(pObject->GetReferenceCount(), 2u);
    pObject->ReleaseReference();
    pObject->ReleaseReference();
}
