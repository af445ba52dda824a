/*
 * Checks the property descriptors that the binding macros register for one sample class, from
 * names and sizes to stream bytes, text, XML and fault reports. A test fetches a descriptor by
 * name through Template(), runs it against a gCTemplateThing and compares the object, the bytes or
 * the report with literal expectations. The setter and the two notification hooks append to the
 * shared g_arrNotifications, so a test clears that list right before the step whose calls it
 * compares. The descriptors belong to the class type and are shared by the tests of the process,
 * so a test that changes their registration has to restore it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "common/ts_classwalk.h"
#include "ts_faultcapture.h"
#include "ts_propertytestconverter.h"

// The numbers are fixed because they end up in streams: South is the 2 in the expected bytes of
// ValueFrameBytes.
enum gETestDirection : TSI32
{
    gETestDirection_North = 0,
    gETestDirection_East  = 1,
    gETestDirection_South = 2,
    gETestDirection_West  = 3
};
TS_DECLARE_PROPERTY_ENUM(gETestDirection)

namespace
{
    // Entries carry no object identity. Calls made while a test prepares its objects land here too
    // and would spoil a comparison without a clear() in between.
    std::vector<std::string> g_arrNotifications;

}

// The initialisers below differ from the defaults that binding sets (7 against 0, true against
// false, West against East), which is how BindingSetsDefaults can tell that a default was really
// applied.
class gCTemplateThing : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCTemplateThing, bCObjectRefBase)
public:
    TSI32 GetLevel() const { return m_iLevel; }
    // Logs each call, even one that sets the same value again, so the log shows whether a
    // descriptor went through the setter.
    void  SetLevel(TSI32 const & a_iLevel)
    {
        g_arrNotifications.push_back("SetLevel " + std::to_string(a_iLevel));
        m_iLevel = a_iLevel;
    }

    // Logs the property name and the source of the change, for example "Enter Count code" for
    // SetValue and "Enter Count stream" for PropertyRead.
    TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override
    {
        g_arrNotifications.push_back(std::string("Enter ") + a_pcName + (a_bFromStream ? " stream" : " code"));
        return TSTrue;
    }
    // Counterpart of the hook above. Reading from XML also arrives here with a_bFromStream set,
    // without a preceding Enter.
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
    {
        g_arrNotifications.push_back(std::string("Exit ") + a_pcName + (a_bFromStream ? " stream" : " code"));
        return TSTrue;
    }

    TSI32                                m_iCount    = 7;
    bool                                 m_bEnabled  = true;
    TSF32                                m_fSpeed    = 1.5f;
    bCString                             m_strName   = "unset";
    // West is neither the default set in the bindings nor a value with a registered name.
    bTPropertyContainer<gETestDirection> m_Direction = gETestDirection_West;
    bTObjArray<bCString>                 m_arrTags;
    TSI32                                m_iHidden = 5;
    bCObsoleteClass                      m_Obsolete;

private:
    // Private, so the "Level" property reaches it through GetLevel and SetLevel.
    TSI32 m_iLevel = 3;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCTemplateThing, bCObjectRefBase)
{
    // The order of these bindings is the index order of the descriptors.
    // DeclarationOrderNamesAndSizes compares by position, and the reordering test expects Count
    // first and Enabled second, so a new property needs a matching row there.
    TS_PROPERTY_MEMBER_CONV(gCTemplateThing, m_iCount, bTTestTextConverter<TSI32>, "Count");
    TS_PROPERTY_MEMBER_CONV(gCTemplateThing, m_bEnabled, bTTestTextConverter<bool>, "Enabled");
    // The one binding that passes a category, a description, a property type and the patchable
    // attribute; the tests read all four back.
    TS_PROPERTY_MEMBER_CONV(gCTemplateThing, m_fSpeed, bTTestTextConverter<TSF32>, "Speed", "Motion",
                            "Metres per second", bEPropertyType_Normal, bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER_CONV(gCTemplateThing, m_strName, bTTestTextConverter<bCString>, "Name");
    // A static call: the default belongs to the container type for this enumeration, not to this
    // one member. It makes a created object start with East instead of the zero value North.
    bTPropertyContainer<gETestDirection>::SetDefault(gETestDirection_East);
    // West gets no entry. Its value 3 can be stored but has no text, and EnumerationText depends
    // on that gap in both directions.
    TS_PROPERTY_MEMBER_CONV(gCTemplateThing, m_Direction, bTTestTextConverter<bTPropertyContainer<gETestDirection>>,
                            "Direction")
        .AddEnumValue("gETestDirection_North", gETestDirection_North)
        .AddEnumValue("gETestDirection_East", gETestDirection_East)
        .AddEnumValue("gETestDirection_South", gETestDirection_South);
    TS_PROPERTY_MEMBER_CONV(gCTemplateThing, m_arrTags, bTTestTextConverter<bTObjArray<bCString>>, "Tags");
    // Bound to a getter and a setter instead of a member, so a stream read shows up as "SetLevel
    // 9" in the log.
    TS_PROPERTY_FUNC_CONV(gCTemplateThing, GetLevel, SetLevel, bTTestTextConverter<TSI32>, "Level");
    TS_PROPERTY_MEMBER_CONV(gCTemplateThing, m_iHidden, bTTestTextConverter<TSI32>, "Hidden", "", "",
                            bEPropertyType_Default, bCPropertyTypeBase::ms_u8AttributeNotStreamed);
    TS_PROPERTY_MEMBER_CONV(gCTemplateThing, m_Obsolete, bTTestTextConverter<bCObsoleteClass>, "Gone");
}

namespace
{
    // Returns a reference, so a misspelt name cannot be reported to the caller, and ASSERT macros
    // do not work in a function that returns a value. It ends the whole test process instead of
    // dereferencing null.
    bCPropertyTypeBase const & Template(char const * a_pcName)
    {
        bCPropertyTypeBase const * pTemplate = gCTemplateThing::GetThisType().FindPropertyTemplate(bCString(a_pcName));
        if (!pTemplate)
            std::abort();
        return *pTemplate;
    }

    // The object is reference counted, so the owner gives its reference back instead of calling
    // delete.
    struct ThingDeleter
    {
        void operator()(gCTemplateThing * a_pThing) const { a_pThing->ReleaseReference(); }
    };
    using ThingPtr = std::unique_ptr<gCTemplateThing, ThingDeleter>;
    // Creates the object through its type, the path on which BindingSetsDefaults expects the
    // property defaults to be applied.
    ThingPtr NewThing()
    {
        return ThingPtr(static_cast<gCTemplateThing *>(gCTemplateThing::CreateObject()));
    }
} // namespace

TEST(PropertyTemplates, DeclarationOrderNamesAndSizes)
{
    struct Case
    {
        char const * m_pcName;
        char const * m_pcTypeName;
        TSU32        m_u32Size;
    };
    // Rows follow the binding order. "long" is only the name of the type: the expected size stays
    // 4 even where a C++ long has 8 bytes. "Level" has the size of its value although it is bound
    // to functions.
    Case const arrCases[] = {
        {"Count", "long", 4},
        {"Enabled", "bool", sizeof(bool)},
        {"Speed", "float", 4},
        {"Name", "bCString", sizeof(bCString)},
        {"Direction", "bTPropertyContainer<enum gETestDirection>", sizeof(bTPropertyContainer<gETestDirection>)},
        {"Tags", "bTObjArray<class bCString>", sizeof(bTObjArray<bCString>)},
        {"Level", "long", 4},
        {"Hidden", "long", 4},
        {"Gone", "bCObsoleteClass", sizeof(bCObsoleteClass)},
    };
    bCPropertyObjectTypeBase const & Type = gCTemplateThing::GetThisType();
    // Has to stop the test on a mismatch, because the loop uses the descriptor index to read
    // arrCases.
    ASSERT_EQ(Type.GetPropertyTypeCount(), static_cast<TSI32>(std::size(arrCases)));
    for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_EQ(Property.GetPropertyName(), arrCases[i].m_pcName);
        EXPECT_EQ(Property.GetValueTypeName(), arrCases[i].m_pcTypeName) << arrCases[i].m_pcName;
        EXPECT_EQ(Property.GetValueSize(), arrCases[i].m_u32Size) << arrCases[i].m_pcName;
        EXPECT_EQ(Property.GetOwnerClassName(), "gCTemplateThing");
        EXPECT_EQ(Property.GetOwnerType(), &Type);
        // Index to descriptor and descriptor to index have to agree.
        EXPECT_EQ(Type.GetPropertyTemplateIndex(Property), i);
    }
    bCPropertyTypeBase const & Speed = Template("Speed");
    EXPECT_EQ(Speed.GetPropertyCategory(), "Motion");
    EXPECT_EQ(Speed.GetPropertyDescription(), "Metres per second");
    EXPECT_EQ(Speed.GetPropertyType(), bEPropertyType_Normal);
    EXPECT_TRUE(Speed.IsPatchable());
    // Count was bound without a property type and so reports Default, while Speed passes Normal.
    EXPECT_EQ(Template("Count").GetPropertyType(), bEPropertyType_Default);
}

// The raw name keeps the keyword and the sign, as in "class bCString" and "unsigned long". The
// stored name drops them at the outer level, so TSU32 becomes "long". Inside template arguments
// the keyword stays, as "bTObjArray<class bCString>" in the table above shows.
TEST(PropertyTemplates, RawTypeNamesComeFromTheTrait)
{
    EXPECT_EQ(bTPropertyTypeName<TSU32>::GetRawName(), "unsigned long");
    EXPECT_EQ(g_GetPropertyStoredTypeName<TSU32>(), "long");
    EXPECT_EQ(bTPropertyTypeName<bCString>::GetRawName(), "class bCString");
    EXPECT_EQ(bTPropertyTypeName<gETestDirection>::GetRawName(), "enum gETestDirection");
    EXPECT_EQ(g_GetPropertyStoredTypeName<bTValArray<TSI32>>(), "bTValArray<long>");
    EXPECT_EQ(g_GetPropertyStoredTypeName<bCString *>(), "bCString *");
}

TEST(PropertyTemplates, CreateMovesTheTemplateToTheEndOnce)
{
    bCPropertyObjectTypeBase & Type   = gCTemplateThing::GetThisType();
    // The lookup returns a const reference, but Create and Destroy change the registration.
    bCPropertyTypeBase &       Count  = const_cast<bCPropertyTypeBase &>(Template("Count"));
    TSI32 const                iTotal = Type.GetPropertyTypeCount();
    // Count is already registered at index 0. Creating it again must not add a second entry: with
    // nine properties it moves to index 8 and Enabled becomes the first.
    Count.Create();
    // These checks are EXPECT and not ASSERT, since leaving the test early would skip the
    // restoration below and keep Count at the end for later tests.
    EXPECT_EQ(Type.GetPropertyTypeCount(), iTotal);
    EXPECT_EQ(Type.GetPropertyTemplateIndex(Count), iTotal - 1);
    EXPECT_EQ(Type.GetPropertyType(0).GetPropertyName(), "Enabled");
    // Back to the front for the other tests of this process.
    Count.Destroy();
    // The pointers are collected first, because unregistering while walking the type by index
    // would shift the entries still to come.
    std::vector<bCPropertyTypeBase const *> arrRest;
    for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
        arrRest.push_back(&Type.GetPropertyType(i));
    for (bCPropertyTypeBase const * pRest : arrRest)
        Type.UnregisterPropertyTemplate(pRest);
    // Registration appends, so Count goes in before the others, which then follow in their former
    // order.
    Type.RegisterPropertyTemplate(&Count);
    for (bCPropertyTypeBase const * pRest : arrRest)
        Type.RegisterPropertyTemplate(pRest);
    EXPECT_EQ(Type.GetPropertyTemplateIndex(Count), 0);
}

// Each value differs from its initialiser in the class: 7, true, 1.5, "unset", West and 3 have
// been replaced by the time the object is returned.
TEST(PropertyTemplates, BindingSetsDefaults)
{
    ThingPtr pThing = NewThing();
    ASSERT_TRUE(pThing);
    EXPECT_EQ(pThing->m_iCount, 0);
    EXPECT_FALSE(pThing->m_bEnabled);
    EXPECT_EQ(pThing->m_fSpeed, 0.0f);
    EXPECT_TRUE(pThing->m_strName.IsEmpty());
    EXPECT_EQ(pThing->m_Direction.GetValue(), gETestDirection_East); // the enumeration's default
    EXPECT_EQ(pThing->GetLevel(), 0);                                // through the setter
}

// Resetting a property to its default leaves an array alone, unlike the numbers and strings above.
// The element added here has to survive.
TEST(PropertyTemplates, ArraysKeepTheirElementsOnReset)
{
    gCTemplateThing Thing;
    Thing.m_arrTags.Add(bCString("a"));
    Template("Tags").SetDefaultValue(&Thing);
    EXPECT_EQ(Thing.m_arrTags.GetCount(), 1);
}

TEST(PropertyTemplates, NotificationsFromCodeAndFromStream)
{
    gCTemplateThing Thing;
    // SetValue with a typed argument needs the typed descriptor. The static_cast is unchecked, so
    // class, value type and converter must be the ones used in the binding.
    auto const &    Count =
        static_cast<bTPropertyType<gCTemplateThing, TSI32, bTTestTextConverter<TSI32>> const &>(Template("Count"));
    g_arrNotifications.clear();
    Count.SetValue(&Thing, 42);
    EXPECT_EQ(Thing.m_iCount, 42);
    EXPECT_EQ(g_arrNotifications, (std::vector<std::string>{"Enter Count code", "Exit Count code"}));

    bCMemoryStream Stream;
    ASSERT_TRUE(Count.PropertyWrite(Stream, &Thing));
    // Wipes the member so that the 42 expected below can only come from the stream.
    Thing.m_iCount = 0;
    // Writing leaves the position behind the value; without the seek the read would start at the
    // end.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    g_arrNotifications.clear();
    EXPECT_TRUE(Count.PropertyRead(Stream, &Thing));
    EXPECT_EQ(Thing.m_iCount, 42);
    EXPECT_EQ(g_arrNotifications, (std::vector<std::string>{"Enter Count stream", "Exit Count stream"}));

    // A function property: the setter, then the exit notification.
    bCPropertyTypeBase const & Level = Template("Level");
    Thing.SetLevel(9);
    // Drops the Count frame, so that the Level frame starts at offset 0, where the read begins.
    Stream.Clear();
    ASSERT_TRUE(Level.PropertyWrite(Stream, &Thing));
    Thing.SetLevel(0);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    // Removes the entries of the two direct SetLevel calls, leaving those of the read alone.
    g_arrNotifications.clear();
    EXPECT_TRUE(Level.PropertyRead(Stream, &Thing));
    // There is no "Enter Level stream" here: a function property sends the exit notification only.
    EXPECT_EQ(g_arrNotifications, (std::vector<std::string>{"SetLevel 9", "Exit Level stream"}));
}

TEST(PropertyTemplates, ValueFrameBytes)
{
    gCTemplateThing Thing;
    Thing.m_strName   = "abc";
    Thing.m_Direction = gETestDirection_South;
    struct Case
    {
        char const *      m_pcName;
        std::vector<TSU8> m_arrBytes;
    };
    // A frame is a 16-bit version (30), a 32-bit payload size and the payload, low byte first. For
    // "abc" the size is 5: a 16-bit length of 3 and three characters without a terminator. For
    // South it is 6: a 16-bit 201 and the 32-bit value 2. A flag takes one byte.
    Case const arrCases[] = {
        {"Name", {30, 0, 5, 0, 0, 0, 3, 0, 'a', 'b', 'c'}},
        {"Direction", {30, 0, 6, 0, 0, 0, 201, 0, 2, 0, 0, 0}},
        {"Enabled", {30, 0, 1, 0, 0, 0, 1}},
    };
    for (Case const & c : arrCases)
    {
        bCMemoryStream Stream;
        ASSERT_TRUE(Template(c.m_pcName).PropertyWrite(Stream, &Thing));
        // Must hold before the bytes are fetched, because GetBuffer is asked for exactly the
        // expected count.
        ASSERT_EQ(Stream.GetSize(), static_cast<TSI64>(c.m_arrBytes.size())) << c.m_pcName;
        Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = Stream.GetBuffer(static_cast<TSU32>(c.m_arrBytes.size()));
        EXPECT_EQ(std::vector<TSU8>(pBytes, pBytes + c.m_arrBytes.size()), c.m_arrBytes) << c.m_pcName;
    }
}

namespace
{
    // An output stream that cannot seek: the frame gathers the bytes first.
    class bCAppendOnlyStream : public bCOStream
    {
    public:
        using bCOStream::Write;
        // Takes everything and reports it as written. The using declaration above keeps the other
        // Write overloads of the base visible, which this override would otherwise hide.
        TSU32 Write(void const * a_pSource, TSU32 a_u32Count) override
        {
            TSU8 const * pBytes = static_cast<TSU8 const *>(a_pSource);
            m_arrBytes.insert(m_arrBytes.end(), pBytes, pBytes + a_u32Count);
            return a_u32Count;
        }
        std::vector<TSU8> m_arrBytes;
    };
} // namespace

// The size stands in front of the payload and cannot be filled in afterwards on this stream. The
// result must still have the usual layout: "xy" gives size 4, two bytes of length and two
// characters.
TEST(PropertyTemplates, FrameOnAStreamThatCannotSeek)
{
    gCTemplateThing Thing;
    Thing.m_strName = "xy";
    bCAppendOnlyStream Stream;
    ASSERT_TRUE(Template("Name").PropertyWrite(Stream, &Thing));
    EXPECT_EQ(Stream.m_arrBytes, (std::vector<TSU8>{30, 0, 4, 0, 0, 0, 2, 0, 'x', 'y'}));
}

TEST(PropertyTemplates, ValueReadIsResyncedToItsFrame)
{
    // "Count" stored with a frame of 6 bytes around a 4-byte value, then a
    // marker: the reader takes the value, reports the mismatch and continues
    // behind the frame.
    TSU8 const     arrBytes[] = {30, 0, 6, 0, 0, 0, 9, 0, 0, 0, 0xEE, 0xEE, 0x55};
    bCMemoryStream Stream;
    // Bytes 0 to 5 are the frame header, 6 to 9 the value 9, 10 and 11 the surplus inside the
    // frame, and byte 12 the marker.
    Stream.Write(arrBytes, sizeof(arrBytes));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    gCTemplateThing Thing;
    {
        FaultCapture Capture;
        // The result is false although the value is stored: it reports the size mismatch, not a
        // lost value.
        EXPECT_FALSE(Template("Count").PropertyRead(Stream, &Thing));
        EXPECT_NE(g_strReport.find("took 4 bytes of its 6"), std::string::npos) << g_strReport;
    }
    EXPECT_EQ(Thing.m_iCount, 9);
    TSU8 u8Marker = 0;
    Stream.Read(u8Marker);
    EXPECT_EQ(u8Marker, 0x55);
    // A mismatch inside a frame that lies within the stream does not fail the stream, so the
    // values behind it can still be read.
    EXPECT_FALSE(Stream.IsFailed());
}

TEST(PropertyTemplates, ValueReaderThatRunsOverItsFrameIsPutBack)
{
    // A string whose length runs past its 3-byte frame: past the stream, or
    // over bytes that follow the frame, which are read again.
    struct Case
    {
        char const *      m_pcName;
        std::vector<TSU8> m_arrBytes;
    };
    // In both rows the payload covers offsets 6 to 8 and the next byte, 0x77 at offset 9, is where
    // reading must resume. The first length, 50, exceeds the two bytes left. The second, 3, takes
    // 'q', 0x77 and 0x78, two bytes more than the frame holds.
    for (Case const & c : {Case{"past the stream", {30, 0, 3, 0, 0, 0, 50, 0, 'q', 0x77}},
                           Case{"over what follows", {30, 0, 3, 0, 0, 0, 3, 0, 'q', 0x77, 0x78, 0x79}}})
    {
        bCMemoryStream Stream;
        Stream.Write(c.m_arrBytes.data(), static_cast<TSU32>(c.m_arrBytes.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        gCTemplateThing Thing;
        {
            FaultCapture Capture;
            EXPECT_FALSE(Template("Name").PropertyRead(Stream, &Thing)) << c.m_pcName;
            EXPECT_NE(g_strReport.find("bCPropertyValueReadFrame::Close"), std::string::npos) << g_strReport;
        }
        TSU8 u8Marker = 0;
        Stream.Read(u8Marker);
        EXPECT_EQ(u8Marker, 0x77) << c.m_pcName;
        EXPECT_FALSE(Stream.IsFailed()) << c.m_pcName;
    }
}

// The declared size is 0xFFFFFFFF while two bytes remain. Here the end of the frame lies outside
// the stream, so there is no position to continue from: the stream is marked as failed and the
// object keeps its 11.
TEST(PropertyTemplates, ValueSizeBeyondTheStreamFailsWithoutReading)
{
    TSU8 const     arrBytes[] = {30, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2};
    bCMemoryStream Stream;
    Stream.Write(arrBytes, sizeof(arrBytes));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    gCTemplateThing Thing;
    Thing.m_iCount = 11;
    FaultCapture Capture;
    EXPECT_FALSE(Template("Count").PropertyRead(Stream, &Thing));
    EXPECT_TRUE(Stream.IsFailed());
    EXPECT_EQ(Thing.m_iCount, 11);
    EXPECT_NE(g_strReport.find("declares 4294967295 bytes"), std::string::npos) << g_strReport;
}

TEST(PropertyTemplates, ArrayValuesBeforeVersion30AreNotRead)
{
    gCTemplateThing Thing;
    Thing.m_arrTags.Add(bCString("keep"));
    // Version 29, a frame holding an array of one string.
    TSU8 const     arrBytes[] = {29, 0, 8, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 'z'};
    bCMemoryStream Stream;
    Stream.Write(arrBytes, sizeof(arrBytes) - 3); // frame size 8 covers u8 + u32 + u16 + 1 byte
    Stream.Write(arrBytes + sizeof(arrBytes) - 3, 3);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    g_arrNotifications.clear();
    // An old array value is skipped, not refused: the read succeeds, the existing element stays
    // and both notifications are still sent.
    EXPECT_TRUE(Template("Tags").PropertyRead(Stream, &Thing));
    ASSERT_EQ(Thing.m_arrTags.GetCount(), 1);
    EXPECT_EQ(Thing.m_arrTags[0], "keep");
    EXPECT_EQ(g_arrNotifications, (std::vector<std::string>{"Enter Tags stream", "Exit Tags stream"}));

    Stream.Seek(0, bEStreamSeekMode_Begin);
    // The cast selects the 16-bit overload, so just the two version bytes change from 29 to 30 and
    // the same payload is now read.
    Stream.Write(static_cast<TSU16>(30));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(Template("Tags").PropertyRead(Stream, &Thing));
    ASSERT_EQ(Thing.m_arrTags.GetCount(), 1);
    // Reading replaces the old content; appending would have left "keep" at index 0 and a count of
    // 2.
    EXPECT_EQ(Thing.m_arrTags[0], "z");
}

TEST(PropertyTemplates, EnumerationText)
{
    gCTemplateThing            Thing;
    bCPropertyTypeBase const & Direction = Template("Direction");
    EXPECT_TRUE(Direction.IsEnum());
    // Three names for four enumerators, as West is not registered.
    EXPECT_EQ(Direction.GetEnumCount(), 3);
    ASSERT_NE(Direction.GetEnumEntry(2), nullptr);
    EXPECT_EQ(Direction.GetEnumEntry(2)->m_strName, "gETestDirection_South");
    EXPECT_EQ(Direction.GetEnumEntry(3), nullptr);
    EXPECT_EQ(Direction.GetEnumEntry(-1), nullptr);
    EXPECT_FALSE(Template("Count").IsEnum());
    // -1 tells a property that is no enumeration from an enumeration without entries.
    EXPECT_EQ(Template("Count").GetEnumCount(), -1);

    struct Case
    {
        char const *    m_pcText;
        TSBool          m_bConverts;
        gETestDirection m_enuResult;
    };
    // Names match without regard to case, and a number in text form is not accepted. A row that
    // does not convert expects North, the value set before each attempt.
    Case const arrCases[] = {
        {"gETestDirection_South", TSTrue, gETestDirection_South},
        {"GETESTDIRECTION_EAST", TSTrue, gETestDirection_East},
        {"gETestDirection_West", TSFalse, gETestDirection_North}, // not named
        {"2", TSFalse, gETestDirection_North},
        {"", TSFalse, gETestDirection_North},
    };
    for (Case const & c : arrCases)
    {
        Thing.m_Direction = gETestDirection_North;
        EXPECT_EQ(Direction.SetValueFromText(&Thing, bCString(c.m_pcText)), c.m_bConverts) << c.m_pcText;
        EXPECT_EQ(Thing.m_Direction.GetValue(), c.m_enuResult) << c.m_pcText;
    }

    bCString strText;
    Thing.m_Direction = gETestDirection_East;
    // The name comes from the registered entries: the test converter gives an empty text for class
    // types such as the container.
    EXPECT_TRUE(Direction.GetValueAsText(&Thing, strText));
    EXPECT_EQ(strText, "gETestDirection_East");
    Thing.m_Direction = gETestDirection_West; // a number without a name
    FaultCapture                  Capture;
    SKeepRegistrationFaults const Keep; // kept, the fault would not be reported to a later run
    // For a value without a name the call still succeeds, but the text is the raw name of the
    // type, which the next conversion refuses, leaving West in place.
    EXPECT_TRUE(Direction.GetValueAsText(&Thing, strText));
    EXPECT_EQ(strText, "enum gETestDirection");
    EXPECT_FALSE(Direction.SetValueFromText(&Thing, strText));
    EXPECT_EQ(Thing.m_Direction.GetValue(), gETestDirection_West);
    // The text does not read back: a fault of the property, reported.
    EXPECT_TRUE(Capture.Reported("class \"gCTemplateThing\", property \"Direction\": the value 3 of the enumeration "
                                 "has no name"))
        << g_strReport;
}

TEST(PropertyTemplates, TextThroughTheConverter)
{
    gCTemplateThing Thing;
    Thing.m_iCount = 5;
    bCString strText;
    EXPECT_TRUE(Template("Count").GetValueAsText(&Thing, strText));
    EXPECT_EQ(strText, "5");
    EXPECT_TRUE(Template("Count").SetValueFromText(&Thing, bCString("17")));
    EXPECT_EQ(Thing.m_iCount, 17);
    // Text that is no number is refused before anything is assigned, so the 17 of the previous
    // step remains.
    EXPECT_FALSE(Template("Count").SetValueFromText(&Thing, bCString("seventeen")));
    EXPECT_EQ(Thing.m_iCount, 17);
    EXPECT_TRUE(Template("Level").SetValueFromText(&Thing, bCString("4")));
    EXPECT_EQ(Thing.GetLevel(), 4);
    // The text is valid here; the null object alone makes the call fail.
    EXPECT_FALSE(Template("Count").SetValueFromText(nullptr, bCString("1")));
}

// The text is a summary made by the descriptor, since the test converter would return an empty
// one. It names the count and not the elements, so it cannot be read back, and the attempt must
// leave both elements in place.
TEST(PropertyTemplates, ArraysHaveACountTextAndNoTextInput)
{
    gCTemplateThing Thing;
    Thing.m_arrTags.Add(bCString("a"));
    Thing.m_arrTags.Add(bCString("b"));
    bCString strText;
    EXPECT_TRUE(Template("Tags").GetValueAsText(&Thing, strText));
    EXPECT_EQ(strText, "Array[2]");
    EXPECT_FALSE(Template("Tags").SetValueFromText(&Thing, bCString("Array[2]")));
    EXPECT_EQ(Thing.m_arrTags.GetCount(), 2);
}

// The target comes first and the source second. Level is copied through its getter and setter, and
// a null on either side gives false.
TEST(PropertyTemplates, CopyingValues)
{
    gCTemplateThing Source, Target;
    Source.m_iCount = 99;
    Source.SetLevel(12);
    EXPECT_TRUE(Template("Count").CopyValue(&Target, &Source));
    EXPECT_EQ(Target.m_iCount, 99);
    EXPECT_TRUE(Template("Level").CopyValue(&Target, &Source));
    EXPECT_EQ(Target.GetLevel(), 12);
    EXPECT_FALSE(Template("Count").CopyValue(nullptr, &Source));
    EXPECT_FALSE(Template("Count").CopyValue(&Target, nullptr));
    EXPECT_FALSE(Template("Gone").CopyValue(&Target, &Source)); // obsolete: never copied
}

// Count is the registered descriptor itself, so a CopyFrom that took effect would rename it for
// the rest of the process.
TEST(PropertyTemplates, DescriptorsAreNotClonedOrCopied)
{
    bCPropertyTypeBase & Count = const_cast<bCPropertyTypeBase &>(Template("Count"));
    EXPECT_EQ(Count.Clone(), nullptr);
    Count.CopyFrom(Template("Speed"));
    EXPECT_EQ(Count.GetPropertyName(), "Count");
}

TEST(PropertyTemplates, NullObjectsAreFaults)
{
    auto const & Count = static_cast<bTPropertyTypeMember<gCTemplateThing, TSI32, bTTestTextConverter<TSI32>> const &>(
        Template("Count"));
    auto const & Level =
        static_cast<bTPropertyTypeFunc<gCTemplateThing, TSI32, bTTestTextConverter<TSI32>> const &>(Template("Level"));
    struct Case
    {
        char const * m_pcName;
        // A plain function pointer is enough because the lambdas capture nothing; they receive
        // both descriptors as arguments and use the one they need.
        void (*m_pfnCall)(decltype(Count) &, decltype(Level) &);
        char const * m_pcExpected;
    };
    // Each row makes one call on a null object and names a part of the report it must cause. Calls
    // with a result still return something defined: false, 0 or a null pointer. The \xB4 is a
    // single byte of the message, escaped so that it does not depend on the encoding of this
    // source.
    Case const arrCases[] = {
        {"member write",
         [](decltype(Count) & a_Count, decltype(Level) &)
         {
             bCMemoryStream Stream;
             EXPECT_FALSE(a_Count.PropertyWrite(Stream, nullptr));
             // The refusal comes before the frame header is written, so nothing is left in the
             // stream.
             EXPECT_EQ(Stream.GetSize(), 0);
         },
         "bTPropertyTypeMember<CLASS, TYPE, TYPECONVERTER>::PropertyWrite - Propertysource must not NULL ! "},
        {"func write",
         [](decltype(Count) &, decltype(Level) & a_Level)
         {
             bCMemoryStream Stream;
             EXPECT_FALSE(a_Level.PropertyWrite(Stream, nullptr));
         },
         "bTPropertyTypeFunc<CLASS, TYPE, TYPECONVERTER>::PropertyWrite - Propertysource must not NULL ! "},
        {"member get",
         [](decltype(Count) & a_Count, decltype(Level) &) { EXPECT_EQ(a_Count.ProperyGetter(nullptr), 0); },
         "ProperyGetter - Propertyobject is NULL, can\xB4t get propertyvalue from NULLobject ! "},
        {"member set", [](decltype(Count) & a_Count, decltype(Level) &) { a_Count.SetValue(nullptr, 1); },
         "bTPropertyTypeMember<CLASS, TYPE, TYPECONVERTER>::SetValue - Propertyobject is NULL"},
        {"member access",
         [](decltype(Count) & a_Count, decltype(Level) &) { EXPECT_EQ(a_Count.AccessValue(nullptr), nullptr); },
         "bTPropertyTypeMember<CLASS, TYPE, TYPECONVERTER>::AccessValue - Propertyobject is NULL"},
        {"func set", [](decltype(Count) &, decltype(Level) & a_Level) { a_Level.SetValue(nullptr, 1); },
         "bTPropertyTypeFunc<CLASS, TYPE, TYPECONVERTER>::SetValue - Propertyobject is NULL"},
    };
    for (Case const & c : arrCases)
    {
        FaultCapture Capture;
        c.m_pfnCall(Count, Level);
        EXPECT_NE(g_strReport.find(c.m_pcExpected), std::string::npos) << c.m_pcName << "\n" << g_strReport;
    }
}

TEST(PropertyTemplates, XmlAttributes)
{
    gCTemplateThing Thing;
    Thing.m_iCount    = 21;
    Thing.m_Direction = gETestDirection_South;
    bCXMLParserNode Node;
    // Both properties write to the same node, each as an attribute under its own property name.
    EXPECT_TRUE(Template("Count").WriteXML(&Thing, &Node));
    EXPECT_TRUE(Template("Direction").WriteXML(&Thing, &Node));
    bCString strValue;
    ASSERT_TRUE(Node.GetAttribute(bCString("Count"), strValue));
    EXPECT_EQ(strValue, "21");
    ASSERT_TRUE(Node.GetAttribute(bCString("Direction"), strValue));
    EXPECT_EQ(strValue, "gETestDirection_South");

    gCTemplateThing Other;
    Other.m_iCount = 1;
    g_arrNotifications.clear();
    EXPECT_TRUE(Template("Count").ReadXML(&Other, &Node));
    EXPECT_EQ(Other.m_iCount, 21);
    // Reading XML sends the exit notification alone, where reading a stream sends both.
    EXPECT_EQ(g_arrNotifications, (std::vector<std::string>{"Exit Count stream"}));
    EXPECT_TRUE(Template("Direction").ReadXML(&Other, &Node));
    EXPECT_EQ(Other.m_Direction.GetValue(), gETestDirection_South);

    // Missing attribute, or one that does not convert: the value stays.
    Node.SetAttribute(bCString("Count"), bCString("many"));
    EXPECT_FALSE(Template("Count").ReadXML(&Other, &Node));
    // Speed was never written to this node, which makes it the missing attribute; Count now holds
    // "many", which does not convert.
    EXPECT_FALSE(Template("Speed").ReadXML(&Other, &Node));
    EXPECT_EQ(Other.m_iCount, 21);
}

TEST(PropertyTemplates, XmlArrays)
{
    gCTemplateThing Thing;
    Thing.m_arrTags.Add(bCString("a"));
    Thing.m_arrTags.Add(bCString("b"));
    bCXMLParserNode Node;
    EXPECT_TRUE(Template("Tags").WriteXML(&Thing, &Node));
    // An array becomes a child node with the property's name, holding one "Item" per element with
    // the text in "Value".
    bCXMLParserNode * pArray = Node.GetChild(bCString("Tags"));
    ASSERT_NE(pArray, nullptr);
    ASSERT_EQ(pArray->GetChildCount(), 2);
    bCString strValue;
    EXPECT_EQ(pArray->GetFirstChild()->GetTag(), "Item");
    ASSERT_TRUE(pArray->GetFirstChild()->GetAttribute(bCString("Value"), strValue));
    EXPECT_EQ(strValue, "a");

    // A child with another tag between the items is passed over.
    bCXMLParserNode * pOther = new bCXMLParserNode;
    pOther->SetTag(bCString("Note"));
    pOther->SetAttribute(bCString("Value"), bCString("x"));
    // Rebuilds the end of the list so that the children are Item "a", Note "x", Item "b".
    pArray->RemoveChild(pArray->GetLastChild());
    pArray->InsertChild(pOther);
    bCXMLParserNode * pLast = pArray->InsertChild();
    pLast->SetTag(bCString("Item"));
    pLast->SetAttribute(bCString("Value"), bCString("b"));

    gCTemplateThing Other;
    // Five old elements against two stored ones: the read has to overwrite the first two and also
    // drop the other three.
    for (char const * pcTag : {"1", "2", "3", "4", "5"})
        Other.m_arrTags.Add(bCString(pcTag));
    EXPECT_TRUE(Template("Tags").ReadXML(&Other, &Node));
    ASSERT_EQ(Other.m_arrTags.GetCount(), 2);
    EXPECT_EQ(Other.m_arrTags[0], "a");
    EXPECT_EQ(Other.m_arrTags[1], "b");

    bCXMLParserNode Empty;
    // Without a "Tags" child the read fails and the array is kept, not emptied.
    EXPECT_FALSE(Template("Tags").ReadXML(&Other, &Empty));
    EXPECT_EQ(Other.m_arrTags.GetCount(), 2);
}
