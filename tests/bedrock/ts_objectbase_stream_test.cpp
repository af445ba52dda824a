/*
 * Tests how property objects are written to and read from binary streams, down to the single byte.
 * A record names the class and wraps a body; the body has a version, a size and a data block, and
 * the data block lists entries of name, type name, version, size and value, followed by the
 * class's extra data. Expected and damaged streams are built by hand with a small byte builder and
 * compared with or fed to the real reader and writer. Many tests place a marker byte behind a
 * record, which shows that the reader stops exactly at its end. The order in which the test class
 * registers its properties fixes the expected byte order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "ts_faultcapture.h"
#include "ts_propertytestconverter.h"

namespace
{
    // Gets one "name:type" text for each call of gCStreamThing's handler, in stream order. It is
    // process-wide, so a test clears it before the read it wants to observe.
    std::vector<std::string> g_arrDeprecated;
}

// Two integers and a string; a property that is not streamed; a property
// of another class in the base.
class gCStreamBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCStreamBase, bCObjectRefBase)
public:
    // Streamed through gCStreamBase, so its entry comes after those of the derived class.
    TSI32 m_iBaseValue;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStreamBase, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER_CONV(gCStreamBase, m_iBaseValue, bTTestTextConverter<TSI32>, "BaseValue");
}

// The main test class. It has two streamed properties of its own, one that is not streamed, and a
// handler for entries that fit none of its streamed properties.
class gCStreamThing : public gCStreamBase
{
    TS_DECLARE_PROPERTYOBJECT(gCStreamThing, gCStreamBase)
public:
    // Called with the stream standing at the value of an entry that was not matched. Returning
    // true means the value was consumed. On false nothing has been read, and the reader passes
    // over the value by its stored size.
    TSBool HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                    bCIStream & a_Stream) override
    {
        g_arrDeprecated.push_back(std::string(a_strName.GetText()) + ":" + a_strTypeName.GetText());
        // Name and type must both match, because the Read below takes the four bytes of a long and
        // would misread a value of another type.
        if (a_strName == "OldCount" && a_strTypeName == "long")
        {
            // The value moved to Count.
            a_Stream.Read(m_iCount);
            return TSTrue;
        }
        return TSFalse;
    }

    TSI32    m_iCount;
    bCString m_strName;
    // Must appear neither in written bytes nor be set by a stored entry of the same name and type.
    TSI32    m_iHidden;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStreamThing, gCStreamBase)
{
    // The order of registration is the order of the entries in the stream. ThingData repeats it,
    // so the two have to be changed together.
    TS_PROPERTY_MEMBER_CONV(gCStreamThing, m_iCount, bTTestTextConverter<TSI32>, "Count");
    TS_PROPERTY_MEMBER_CONV(gCStreamThing, m_strName, bTTestTextConverter<bCString>, "Name");
    TS_PROPERTY_MEMBER_CONV(gCStreamThing, m_iHidden, bTTestTextConverter<TSI32>, "Hidden", "", "",
                            bEPropertyType_Default, bCPropertyTypeBase::ms_u8AttributeNotStreamed);
}

// A class without properties.
class gCStreamEmpty : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCStreamEmpty, bCObjectRefBase)
};
TS_IMPLEMENT_PROPERTYOBJECT(gCStreamEmpty, bCObjectRefBase)

// A class that cannot be created by name.
class gCStreamAbstract : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCStreamAbstract, bCObjectRefBase)
};
TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(gCStreamAbstract, bCObjectRefBase)

// A class whose properties take no part in streaming: its body is its own.
class gCStreamRaw : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCStreamRaw, bCObjectRefBase)
public:
    // With property streaming switched off for this class, these four bytes are the entire body:
    // no version, no size and no entries precede them.
    TSBool OnWrite(bCOStream & a_Stream) override
    {
        a_Stream.Write(m_u32Raw);
        return TSTrue;
    }
    TSBool OnRead(bCIStream & a_Stream) override
    {
        a_Stream.Read(m_u32Raw);
        return TSTrue;
    }
    TSU32 m_u32Raw = 0;
};
TS_IMPLEMENT_PROPERTYOBJECT_EX(gCStreamRaw, bCObjectRefBase, bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming,
                               nullptr, nullptr)

namespace
{
    // Gives the reference back instead of deleting, since the objects are reference counted. An
    // ObjectPtr takes over the one reference that CreateObject or ReadObject hands out.
    struct Releaser
    {
        void operator()(bCObjectBase * a_pObject) const
        {
            if (a_pObject)
                a_pObject->ReleaseReference();
        }
    };
    using ObjectPtr = std::unique_ptr<bCObjectBase, Releaser>;

    // The bytes of a stream, built field by field.
    class Bytes
    {
    public:
        // The writers return the builder itself, so a layout reads as one chain from left to right
        // in stream order. The width is in the name because the stored size depends on the type
        // passed to Write.
        Bytes & U8(TSU8 a_u8)
        {
            m_Stream.Write(a_u8);
            return *this;
        }
        Bytes & U16(TSU16 a_u16)
        {
            m_Stream.Write(a_u16);
            return *this;
        }
        Bytes & U32(TSU32 a_u32)
        {
            m_Stream.Write(a_u32);
            return *this;
        }
        Bytes & I32(TSI32 a_i32)
        {
            m_Stream.Write(a_i32);
            return *this;
        }
        // Stored as a u16 length followed by the characters without a terminator, so "ab" takes
        // four bytes.
        Bytes & Str(char const * a_pcText)
        {
            m_Stream.Write(bCString(a_pcText));
            return *this;
        }
        // Copies the full contents of the other stream to the current end of this one. The other
        // stream is rewound first, since GetBuffer hands out bytes from the current position.
        Bytes & Raw(bCMemoryStream & a_Other)
        {
            a_Other.Seek(0, bEStreamSeekMode_Begin);
            TSU32 const u32Size = static_cast<TSU32>(a_Other.GetSize());
            m_Stream.Write(a_Other.GetBuffer(u32Size), u32Size);
            return *this;
        }
        // An entry: name, type name, version 30, size, then what Value adds.
        Bytes & Entry(char const * a_pcName, char const * a_pcType, TSU32 a_u32Size)
        {
            // The size covers only the value written afterwards, not the name, type name, version
            // or the size itself. It is not checked, so a test can state a wrong one on purpose.
            return Str(a_pcName).Str(a_pcType).U16(30).U32(a_u32Size);
        }
        TSU32             Size() const { return static_cast<TSU32>(m_Stream.GetSize()); }
        bCMemoryStream &  Stream() { return m_Stream; }
        // Moves the position to the start, so bytes must not be appended after this call without
        // seeking to the end.
        std::vector<TSU8> Vector()
        {
            m_Stream.Seek(0, bEStreamSeekMode_Begin);
            TSU8 const * p = m_Stream.GetBuffer(Size());
            return std::vector<TSU8>(p, p + Size());
        }
        // Hands the stream over ready for reading from its first byte; Stream() leaves the
        // position where it is.
        bCMemoryStream & Rewound()
        {
            m_Stream.Seek(0, bEStreamSeekMode_Begin);
            return m_Stream;
        }

    private:
        bCMemoryStream m_Stream;
    };

    // Copies a stream's bytes from the beginning, wherever its position was, so that two streams
    // can be compared as vectors.
    std::vector<TSU8> Contents(bCMemoryStream & a_Stream)
    {
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU32 const  u32Size = static_cast<TSU32>(a_Stream.GetSize());
        TSU8 const * p       = a_Stream.GetBuffer(u32Size);
        return std::vector<TSU8>(p, p + u32Size);
    }

    // The data block of a gCStreamThing, for record-building tests.
    Bytes ThingData(TSU16 a_u16DataVersion, TSI32 a_iCount, char const * a_pcName, TSI32 a_iBase)
    {
        Bytes Data;
        // The data version comes first, then the number of entries: Count, Name and BaseValue.
        // Hidden is left out because it is not streamed.
        Data.U16(a_u16DataVersion).U32(3);
        Data.Entry("Count", "long", 4).I32(a_iCount);
        // The value of a string includes its two length bytes, hence 2 plus the characters: "ab"
        // gives a size of 4.
        Data.Entry("Name", "bCString", 2 + static_cast<TSU32>(std::strlen(a_pcName))).Str(a_pcName);
        Data.Entry("BaseValue", "long", 4).I32(a_iBase);
        Data.U16(1); // the extra data of bCObjectRefBase
        return Data;
    }

    // Writes a complete record around finished data: the header with the presence byte 1 and the
    // class name, then the body version, the size and the data. The class name is taken as given,
    // so unknown classes can be written too. a_Data must be complete, because its size is taken
    // here.
    void AppendRecord(Bytes & a_Out, char const * a_pcClass, TSU16 a_u16BodyVersion, Bytes & a_Data)
    {
        a_Out.U16(1).U8(1).Str(a_pcClass).U16(1).U8(0).U16(1);
        a_Out.U16(a_u16BodyVersion).U32(a_Data.Size()).Raw(a_Data.Stream());
    }

    // Checks the type before the cast and returns null for a null pointer or another class, so a
    // test can assert on the result.
    gCStreamThing * AsThing(ObjectPtr const & a_pObject)
    {
        return a_pObject && a_pObject->IsKindOf(&gCStreamThing::GetThisType())
                   ? static_cast<gCStreamThing *>(a_pObject.get())
                   : nullptr;
    }
} // namespace

TEST(ObjectBaseStream, EmptyReferenceCountedClassBody)
{
    ObjectPtr      pEmpty(gCStreamEmpty::CreateObject());
    bCMemoryStream Stream;
    EXPECT_EQ(pEmpty->Write(Stream), bEDoNotOverwriteMethod_True);
    // The data size 8 is the sum of a u16 data version, a u32 entry count of 0 and the u16 extra
    // data. The leading body version and the size field are not counted.
    EXPECT_EQ(Contents(Stream), (Bytes().U16(201).U32(8).U16(201).U32(0).U16(1).Vector()));
}

TEST(ObjectBaseStream, RecordBytesFieldByField)
{
    ObjectPtr pObject(gCStreamThing::CreateObject());
    auto *    pThing     = AsThing(pObject);
    pThing->m_iCount     = 5;
    pThing->m_strName    = "ab";
    pThing->m_iBaseValue = -2;
    // The value 77 must leave no trace in the bytes; the expected data below has no entry for it.
    pThing->m_iHidden    = 77;
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pThing);

    Bytes Data = ThingData(201, 5, "ab", -2);
    // bCObjectRefBase writes u16 1 as its extra data, the root would write 201.
    Bytes Expected;
    // The body version 201 is passed separately from the data version 201 inside ThingData. They
    // are two fields that happen to hold the same number.
    AppendRecord(Expected, "gCStreamThing", 201, Data);
    EXPECT_EQ(Contents(Stream), Expected.Vector());
}

// What is written follows the class's templates as they are at each write:
// a template that leaves between two writes of the class is no longer
// written, and one that comes back is written again in its place.
TEST(ObjectBaseStream, WritesFollowATemplateListThatChangedBetweenThem)
{
    ObjectPtr pObject(gCStreamThing::CreateObject());
    auto *    pThing     = AsThing(pObject);
    pThing->m_iCount     = 5;
    pThing->m_strName    = "ab";
    pThing->m_iBaseValue = -2;
    // Writes the body alone, without the record header, into a new stream on each call, so the
    // results before and after a template change can be compared directly.
    auto const Written   = [&]
    {
        bCMemoryStream Stream;
        pThing->Write(Stream);
        return Contents(Stream);
    };
    Bytes Full = ThingData(201, 5, "ab", -2);
    Bytes FullBody;
    FullBody.U16(201).U32(Full.Size()).Raw(Full.Stream());
    ASSERT_EQ(Written(), FullBody.Vector());

    bCPropertyObjectTypeBase &              Type = gCStreamThing::GetThisType();
    // Saves the class's templates and their order before anything is removed, because the order is
    // needed to restore the list.
    std::vector<bCPropertyTypeBase const *> arrOwn;
    for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
        arrOwn.push_back(&Type.GetPropertyType(i));
    bCPropertyTypeBase const * pName = Type.FindPropertyTemplate(bCString("Name"));
    ASSERT_NE(pName, nullptr);
    // Takes effect at the next write. A layout remembered from the first write would still contain
    // Name and fail the comparison.
    ASSERT_TRUE(Type.UnregisterPropertyTemplate(pName));
    Bytes Short;
    // Two entries remain, and BaseValue is one of them: removing a template from the derived class
    // does not affect those of the base.
    Short.U16(201).U32(2);
    Short.Entry("Count", "long", 4).I32(5);
    Short.Entry("BaseValue", "long", 4).I32(-2);
    Short.U16(1);
    Bytes ShortBody;
    ShortBody.U16(201).U32(Short.Size()).Raw(Short.Stream());
    EXPECT_EQ(Written(), ShortBody.Vector());

    // Back in its place, for this test and the others of the process.
    for (bCPropertyTypeBase const * pOwn : arrOwn)
        Type.UnregisterPropertyTemplate(pOwn);
    // Registering the saved templates in their old order onto the emptied list puts Name back
    // between Count and Hidden. Adding only Name would place it behind Hidden. The class type is
    // shared by the process, so a different order would disturb the other tests.
    for (bCPropertyTypeBase const * pOwn : arrOwn)
        Type.RegisterPropertyTemplate(pOwn);
    EXPECT_EQ(Written(), FullBody.Vector());
}

TEST(ObjectBaseStream, RoundTripThroughARecord)
{
    ObjectPtr pObject(gCStreamThing::CreateObject());
    auto *    pThing     = AsThing(pObject);
    pThing->m_iCount     = 12;
    pThing->m_strName    = "name";
    pThing->m_iBaseValue = 3;
    pThing->m_iHidden    = 9;
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pThing);
    // A null object is allowed and leaves a short record that says that no object follows.
    bCPropertyObjectTypeBase::WriteObject(Stream, nullptr);
    Stream.Seek(0, bEStreamSeekMode_Begin);

    ObjectPtr pRead(bCPropertyObjectTypeBase::ReadObject(Stream));
    auto *    pCopy = AsThing(pRead);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->m_iCount, 12);
    EXPECT_EQ(pCopy->m_strName, "name");
    EXPECT_EQ(pCopy->m_iBaseValue, 3);
    EXPECT_EQ(pCopy->m_iHidden, 0); // not streamed: the default
    // The caller holds the only reference to a read object, so dropping the ObjectPtr destroys it.
    EXPECT_EQ(pCopy->GetReferenceCount(), 1u);
    EXPECT_EQ(Stream.GetStreamVersion(), 201);

    // The absent record: three bytes, then null.
    TSI64 const i64Before = Stream.GetPosition();
    EXPECT_EQ(bCPropertyObjectTypeBase::ReadObject(Stream), nullptr);
    // The three bytes are the u16 and the presence byte that also begin a full record; with the
    // byte at 0 nothing else is stored.
    EXPECT_EQ(Stream.GetPosition() - i64Before, 3);
    EXPECT_FALSE(Stream.IsFailed());
}

TEST(ObjectBaseStream, TolerantReadingOfEntries)
{
    // Stored in another order, with an unknown entry, a retyped entry, a
    // not-streamed one and an entry a handler takes.
    Bytes Data;
    // The count of six must match the entries below, since the reader goes by it and not by the
    // end of the data.
    Data.U16(201).U32(6);
    Data.Entry("Name", "bCString", 4).Str("xy");
    Data.Entry("Unknown", "float", 4).U32(0x3F800000);
    Data.Entry("BaseValue", "float", 4).U32(0x40000000); // retyped: skipped
    Data.Entry("Hidden", "long", 4).I32(55);             // not streamed: skipped
    Data.Entry("OldCount", "long", 4).I32(31);           // taken by the handler
    // The declared size is 5 but a long takes 4 bytes. The reader has to skip the 0xAB by the
    // stored size and report the difference, or the extra data behind it would be read one byte
    // off.
    Data.Entry("Count", "long", 5).I32(0).U8(0xAB);      // wrong size: read, then resynced
    Data.U16(1);
    Bytes Record;
    AppendRecord(Record, "gCStreamThing", 201, Data);
    // A marker outside the record: reading it back intact shows that the errors inside did not
    // shift the stream position.
    Record.U8(0x5A);

    g_arrDeprecated.clear();
    // Must be set up before the read, so that the fault reported during it is captured.
    FaultCapture Capture;
    ObjectPtr    pRead(bCPropertyObjectTypeBase::ReadObject(Record.Rewound()));
    auto *       pThing = AsThing(pRead);
    ASSERT_NE(pThing, nullptr);
    EXPECT_EQ(pThing->m_strName, "xy");
    EXPECT_EQ(pThing->m_iBaseValue, 0);
    EXPECT_EQ(pThing->m_iHidden, 0);
    EXPECT_EQ(pThing->m_iCount, 0); // the handler's 31, then Count's own 0
    // Hidden and BaseValue go to the handler although the class knows these names, because one is
    // not streamed and the other has a different type. Name and Count match and do not appear.
    EXPECT_EQ(g_arrDeprecated,
              (std::vector<std::string>{"Unknown:float", "BaseValue:float", "Hidden:long", "OldCount:long"}));
    EXPECT_TRUE(Capture.Reported("took 4 bytes of its 5"));
    TSU8 u8Marker = 0;
    Record.Stream().Read(u8Marker);
    EXPECT_EQ(u8Marker, 0x5A);
}

TEST(ObjectBaseStream, OnlyAnEntryWithTheExactNameAndTypeNameIsRead)
{
    // Names a byte or a length away from a property's, and a type name of
    // the same length that differs, are unknown to the class: the handler
    // gets each of them whole.
    Bytes Data;
    // Five near misses and one exact entry. The misses hold 1 to 5 and the match 77, so a wrong
    // match would show up both in the handler's list and possibly in the value.
    Data.U16(201).U32(6);
    Data.Entry("Counu", "long", 4).I32(1);
    Data.Entry("Coun", "long", 4).I32(2);
    Data.Entry("Counts", "long", 4).I32(3);
    Data.Entry("", "long", 4).I32(4);
    Data.Entry("Count", "lonG", 4).I32(5);
    Data.Entry("Count", "long", 4).I32(77);
    Data.U16(1);
    Bytes Record;
    AppendRecord(Record, "gCStreamThing", 201, Data);
    Record.U8(0x5A);

    g_arrDeprecated.clear();
    ObjectPtr pRead(bCPropertyObjectTypeBase::ReadObject(Record.Rewound()));
    auto *    pThing = AsThing(pRead);
    ASSERT_NE(pThing, nullptr);
    // The handler only converts "OldCount", so none of the near misses can have written to
    // m_iCount.
    EXPECT_EQ(pThing->m_iCount, 77);
    EXPECT_EQ(g_arrDeprecated,
              (std::vector<std::string>{"Counu:long", "Coun:long", "Counts:long", ":long", "Count:lonG"}));
    TSU8 u8Marker = 0;
    Record.Stream().Read(u8Marker);
    EXPECT_EQ(u8Marker, 0x5A);

    // A stream that ends inside an entry's type name fails the object
    // there, and nothing past the stream's end is taken.
    Bytes Short;
    // The body size 17 is what really follows: 2 for the version, 4 for the count, 7 for "Count"
    // and 4 for the type name's length and two characters. The frame is sound, and only the type
    // name claims four characters where two are left.
    Short.U16(1).U8(1).Str("gCStreamThing").U16(1).U8(0).U16(1).U16(201).U32(17);
    Short.U16(201).U32(1).Str("Count").U16(4).U8('l').U8('o');
    FaultCapture Capture;
    EXPECT_EQ(bCPropertyObjectTypeBase::ReadObject(Short.Rewound()), nullptr);
    // The remaining two characters count as consumed: the stream stands at its end and not
    // somewhere before it.
    EXPECT_EQ(Short.Stream().GetRemainingSize(), 0);
}

TEST(ObjectBaseStream, UnknownClassIsPassedOverByItsFrame)
{
    // Extra data of four bytes: more than the u16 of the placeholder.
    Bytes Data;
    // The data holds one entry and then four extra bytes. As the class is unknown, the reader
    // cannot know how long its extra data is and has to rely on the body size.
    Data.U16(201).U32(1).Entry("Whatever", "long", 4).I32(1).U32(0xDEADBEEF);
    Bytes Stream;
    AppendRecord(Stream, "gCNoSuchClass", 201, Data);
    Stream.U8(0x77);
    EXPECT_EQ(bCPropertyObjectTypeBase::ReadObject(Stream.Rewound()), nullptr);
    TSU8 u8Marker = 0;
    Stream.Stream().Read(u8Marker);
    EXPECT_EQ(u8Marker, 0x77);
    // An unknown class gives null but is no stream error, so the objects behind it can still be
    // read.
    EXPECT_FALSE(Stream.Stream().IsFailed());

    // The overload that fills an existing object treats the unknown class the same way: it returns
    // false and still moves past the record.
    ObjectPtr pThing(gCStreamThing::CreateObject());
    EXPECT_FALSE(bCPropertyObjectTypeBase::ReadObject(Stream.Rewound(), *pThing));
    Stream.Stream().Read(u8Marker);
    EXPECT_EQ(u8Marker, 0x77);
}

TEST(ObjectBaseStream, ReadingIntoAnObjectChecksTheStoredClass)
{
    ObjectPtr pSource(gCStreamThing::CreateObject());
    AsThing(pSource)->m_iCount = 4;
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pSource.get());
    // Sits directly behind the record and is read again for each target, refused ones included.
    Stream.Write(static_cast<TSU8>(0x33));

    struct Case
    {
        char const * m_pcTarget;
        // The result expected from ReadObject; where it is false, the refusal must also be
        // reported.
        TSBool       m_bRead;
    };
    // A stored gCStreamThing reads into a gCStreamThing; into a base, or an
    // unrelated class, it does not.
    Case const arrCases[] = {{"gCStreamThing", TSTrue}, {"gCStreamBase", TSFalse}, {"gCStreamEmpty", TSFalse}};
    for (Case const & c : arrCases)
    {
        FaultCapture Capture;
        ObjectPtr    pTarget(bCPropertyObjectTypeBase::QueryNewObject(c.m_pcTarget));
        ASSERT_TRUE(pTarget);
        // The same stream serves all targets, so it has to be rewound for each of them.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_EQ(bCPropertyObjectTypeBase::ReadObject(Stream, *pTarget), c.m_bRead) << c.m_pcTarget;
        TSU8 u8Marker = 0;
        Stream.Read(u8Marker);
        // A refused record is passed over completely, just like one that was read.
        EXPECT_EQ(u8Marker, 0x33) << c.m_pcTarget;
        if (c.m_bRead)
            EXPECT_EQ(AsThing(pTarget)->m_iCount, 4);
        else
            EXPECT_TRUE(Capture.Reported("cannot be read into a")) << c.m_pcTarget;
    }
}

TEST(ObjectBaseStream, DataVersionZeroFailsWithAFaultReport)
{
    Bytes Data;
    // A complete data block whose only defect is the version 0, so the failure cannot come from a
    // wrong size.
    Data.U16(0).U32(0).U16(1);
    Bytes Stream;
    AppendRecord(Stream, "gCStreamThing", 201, Data);
    FaultCapture Capture;
    EXPECT_EQ(bCPropertyObjectTypeBase::ReadObject(Stream.Rewound()), nullptr);
    EXPECT_TRUE(Capture.Reported(
        "bCObjectBase::ReadData - illegal propertyobject version detected. Can't read version ! Filebounds exceeded ?"))
        << g_strReport;
}

TEST(ObjectBaseStream, OlderForms)
{
    struct Case
    {
        char const * m_pcName;
        // Decides what stands between the body size and the data: version 1 has a name and an ID,
        // version 81 only an ID, and version 82 and later neither.
        TSU16        m_u16BodyVersion;
        // Decides the form of the entries: from 30 on a type name follows the name, below that it
        // is absent.
        TSU16        m_u16DataVersion;
    };
    Case const arrCases[] = {
        {"body 1: a name and an ID", 1, 201},
        {"body 81: an ID", 81, 201},
        {"body 82", 82, 201},
        {"data 29: no type names", 201, 29},
    };
    for (Case const & c : arrCases)
    {
        Bytes Data;
        // ThingData can only produce the form with type names, so the older form is written out
        // here. It leaves Name out as well, which is why m_strName is not checked below.
        if (c.m_u16DataVersion >= 30)
            Data = ThingData(c.m_u16DataVersion, 8, "old", 6);
        else
        {
            Data.U16(c.m_u16DataVersion).U32(2);
            Data.Str("Count").U16(30).U32(4).I32(8);
            Data.Str("BaseValue").U16(30).U32(4).I32(6);
            Data.U16(1);
        }
        Bytes Stream;
        Stream.U16(1).U8(1).Str("gCStreamThing").U16(1).U8(0).U16(1);
        // The size counts the data block only. The legacy name and the ID written next are not
        // part of it, so the reader must start measuring after them.
        Stream.U16(c.m_u16BodyVersion).U32(Data.Size());
        if (c.m_u16BodyVersion == 1)
            Stream.Str("legacy name");
        // The name comes before the ID. Version 1 runs through both branches, version 81 only
        // through this one.
        if (c.m_u16BodyVersion <= 81)
        {
            bCPropertyID ID;
            ID.CreateFromString("legacy");
            ID.Write(Stream.Stream());
        }
        Stream.Raw(Data.Stream()).U8(0x42);
        ObjectPtr pRead(bCPropertyObjectTypeBase::ReadObject(Stream.Rewound()));
        auto *    pThing = AsThing(pRead);
        ASSERT_NE(pThing, nullptr) << c.m_pcName;
        EXPECT_EQ(pThing->m_iCount, 8) << c.m_pcName;
        EXPECT_EQ(pThing->m_iBaseValue, 6) << c.m_pcName;
        TSU8 u8Marker = 0;
        Stream.Stream().Read(u8Marker);
        // The marker is reached only if the reader consumed the legacy fields exactly; a missed
        // name or ID would shift everything after it.
        EXPECT_EQ(u8Marker, 0x42) << c.m_pcName;
    }
}

TEST(ObjectBaseStream, BodySizeMismatchIsResynced)
{
    // The data is followed by two bytes its body size covers.
    Bytes Data = ThingData(201, 1, "a", 2);
    // Appended before AppendRecord takes the size, so the frame covers these two bytes although no
    // reader asks for them.
    Data.U16(0xFFFF);
    Bytes Stream;
    AppendRecord(Stream, "gCStreamThing", 201, Data);
    ObjectPtr pSecond(gCStreamThing::CreateObject());
    // A second, intact record with a recognisable value directly behind the first.
    AsThing(pSecond)->m_iCount = 99;
    bCPropertyObjectTypeBase::WriteObject(Stream.Stream(), pSecond.get());

    FaultCapture Capture;
    ObjectPtr    pFirst(bCPropertyObjectTypeBase::ReadObject(Stream.Rewound()));
    EXPECT_EQ(pFirst, nullptr); // the body was not what its frame said
    EXPECT_TRUE(Capture.Reported("bCPropertyValueReadFrame::Close")) << g_strReport;
    // Works only if the failed first read moved the stream to the end its frame had stated, past
    // the two surplus bytes.
    ObjectPtr pNext(bCPropertyObjectTypeBase::ReadObject(Stream.Stream()));
    ASSERT_NE(AsThing(pNext), nullptr);
    EXPECT_EQ(AsThing(pNext)->m_iCount, 99);
}

TEST(ObjectBaseStream, CorruptSizesFailWithoutLargeAllocations)
{
    // A corrupt size inside a body whose own frame is sound fails the object
    // and leaves the stream behind the record; a frame beyond the stream
    // fails the stream.
    struct Case
    {
        char const * m_pcName;
        // A plain function pointer suffices because the builders capture nothing. Each case builds
        // its own stream when it is run.
        Bytes (*m_pfnBuild)();
        // Tells whether the damage reaches the outer frame. If it does, the end of the record is
        // unknown and the stream itself fails; otherwise only the object is lost.
        TSBool m_bStreamFailed;
    };
    Case const arrCases[] = {
        {"body size beyond the stream",
         []
         {
             Bytes Stream;
             // The frame claims almost 4 GB while only a u16 follows, so the size must be compared
             // with the remaining bytes before memory is reserved for it.
             Stream.U16(1).U8(1).Str("gCStreamThing").U16(1).U8(0).U16(1).U16(201).U32(0xFFFFFFF0).U16(201);
             return Stream;
         },
         TSTrue},
        {"value size beyond the stream",
         []
         {
             Bytes Data;
             // The entry claims 0x7FFFFFFF bytes for a value of four. The surrounding body size is
             // correct, so the reader can still find the end of the record.
             Data.U16(201).U32(1).Entry("Unknown", "long", 0x7FFFFFFF).I32(1).U16(1);
             Bytes Stream;
             AppendRecord(Stream, "gCStreamThing", 201, Data);
             return Stream;
         },
         TSFalse},
        {"entry count beyond the stream",
         []
         {
             Bytes Data;
             // About a billion entries are announced and none can follow, as only the two extra
             // bytes are left.
             Data.U16(201).U32(0x40000000).U16(1);
             Bytes Stream;
             AppendRecord(Stream, "gCStreamThing", 201, Data);
             return Stream;
         },
         TSFalse},
        {"short record",
         []
         {
             Bytes Stream;
             // The record stops after the class name and one u16, before any body size, so there
             // is no frame to skip by.
             Stream.U16(1).U8(1).Str("gCStreamThing").U16(1);
             return Stream;
         },
         TSTrue},
    };
    for (Case const & c : arrCases)
    {
        FaultCapture Capture;
        Bytes        Stream = c.m_pfnBuild();
        EXPECT_EQ(bCPropertyObjectTypeBase::ReadObject(Stream.Rewound()), nullptr) << c.m_pcName;
        EXPECT_EQ(Stream.Stream().IsFailed(), c.m_bStreamFailed) << c.m_pcName;
        if (!c.m_bStreamFailed)
        {
            // These streams hold nothing behind the record, so no remaining bytes means that the
            // position is exactly at its end.
            EXPECT_EQ(Stream.Stream().GetRemainingSize(), 0) << c.m_pcName;
        }
    }
}

TEST(ObjectBaseStream, ClassWithoutFactoryIsPassedOver)
{
    Bytes Data;
    Data.U16(201).U32(0).U16(1);
    Bytes Proper;
    // The same layout that AppendRecord writes, with a marker at the end. The class is registered,
    // but it has no way to create an object, so the record is skipped like one of an unknown
    // class.
    Proper.U16(1)
        .U8(1)
        .Str("gCStreamAbstract")
        .U16(1)
        .U8(0)
        .U16(1)
        .U16(201)
        .U32(Data.Size())
        .Raw(Data.Stream())
        .U8(0x66);
    EXPECT_EQ(bCPropertyObjectTypeBase::ReadObject(Proper.Rewound()), nullptr);
    TSU8 u8Marker = 0;
    Proper.Stream().Read(u8Marker);
    EXPECT_EQ(u8Marker, 0x66);
    EXPECT_FALSE(Proper.Stream().IsFailed());
}

TEST(ObjectBaseStream, ClassesWithoutPropertyStreamingWriteOnlyTheirOwnData)
{
    ObjectPtr pRaw(gCStreamRaw::CreateObject());
    static_cast<gCStreamRaw *>(pRaw.get())->m_u32Raw = 0x01020304;
    bCMemoryStream Stream;
    pRaw->Write(Stream);
    // The four bytes are the value 0x01020304 in little-endian order, with no body version or size
    // in front.
    EXPECT_EQ(Contents(Stream), (std::vector<TSU8>{4, 3, 2, 1}));
    ObjectPtr pRead(gCStreamRaw::CreateObject());
    Stream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_EQ(pRead->Read(Stream), bEDoNotOverwriteMethod_True);
    EXPECT_EQ(static_cast<gCStreamRaw *>(pRead.get())->m_u32Raw, 0x01020304u);
}

namespace
{
    // Overrides only Write and offers no seeking of its own, so a size cannot be patched in
    // afterwards; the writer has to know it before the value goes out.
    class bCAppendOnlyStream : public bCOStream
    {
    public:
        using bCOStream::Write;
        // The override hides the inherited Write overloads for single values, and the using
        // declaration above makes them visible again.
        TSU32 Write(void const * a_pSource, TSU32 a_u32Count) override
        {
            TSU8 const * pBytes = static_cast<TSU8 const *>(a_pSource);
            m_arrBytes.insert(m_arrBytes.end(), pBytes, pBytes + a_u32Count);
            return a_u32Count;
        }
        std::vector<TSU8> m_arrBytes;
    };

    // Seeks back to patch each size, with no window to patch it in.
    class bCSeekingStream : public bCIOStream
    {
    public:
        using bCIOStream::Read;
        using bCIOStream::Write;
        // Required by the base class but not used for reading here; it delivers no bytes.
        TSU32 Read(void *, TSU32) override { return 0; }
        TSU32 Write(void const * a_pSource, TSU32 a_u32Count) override
        {
            TSU8 const * pBytes = static_cast<TSU8 const *>(a_pSource);
            // Grows the vector only as far as the write reaches beyond its end. After a seek back,
            // the bytes are overwritten in place and the rest stays as it is.
            if (m_uPosition + a_u32Count > m_arrBytes.size())
                m_arrBytes.resize(m_uPosition + a_u32Count);
            std::copy(pBytes, pBytes + a_u32Count, m_arrBytes.begin() + static_cast<std::ptrdiff_t>(m_uPosition));
            m_uPosition += a_u32Count;
            return a_u32Count;
        }
        TSI64  GetPosition() const override { return static_cast<TSI64>(m_uPosition); }
        TSBool Seek(TSI64 a_i64Offset, bEStreamSeekMode a_enuMode) override
        {
            // Accepts only absolute positions from 0 to the current size, so a write can never
            // leave a gap. A refused seek changes neither the position nor the counter.
            if (a_enuMode != bEStreamSeekMode_Begin || a_i64Offset < 0 ||
                a_i64Offset > static_cast<TSI64>(m_arrBytes.size()))
                return TSFalse;
            m_uPosition = static_cast<std::size_t>(a_i64Offset);
            ++m_iSeeks;
            return TSTrue;
        }
        std::vector<TSU8> m_arrBytes;
        std::size_t       m_uPosition = 0;
        // Counts successful seeks, which lets the test prove that the sizes really were patched by
        // seeking.
        TSI32             m_iSeeks    = 0;
    };
} // namespace

// A memory stream patches each size in its block; a stream without a window
// seeks back to it, and one that cannot seek gathers each framed value
// first: all three get the same bytes, several objects in a row included.
TEST(ObjectBaseStream, StreamsThatCannotSeekGetTheSameBytes)
{
    ObjectPtr pObject(gCStreamThing::CreateObject());
    AsThing(pObject)->m_strName = "same";
    bCMemoryStream     Memory;
    bCAppendOnlyStream AppendOnly;
    bCSeekingStream    Seeking;
    // Three records in a row, each with another count, so that a position or buffer left over from
    // one object would spoil the next.
    for (int i = 0; i < 3; ++i)
    {
        AsThing(pObject)->m_iCount = i;
        bCPropertyObjectTypeBase::WriteObject(Memory, pObject.get());
        bCPropertyObjectTypeBase::WriteObject(AppendOnly, pObject.get());
        bCPropertyObjectTypeBase::WriteObject(Seeking, pObject.get());
    }
    EXPECT_EQ(AppendOnly.m_arrBytes, Contents(Memory));
    EXPECT_EQ(Seeking.m_arrBytes, Contents(Memory));
    // Equal bytes alone would not show which way was taken; at least one seek confirms that this
    // stream used the patching path.
    EXPECT_GT(Seeking.m_iSeeks, 0);
    EXPECT_FALSE(Memory.IsWriteFailed() || AppendOnly.IsWriteFailed() || Seeking.IsWriteFailed());
}

TEST(ObjectBaseStream, StreamOperatorsWriteAndReadTheBody)
{
    ObjectPtr pObject(gCStreamThing::CreateObject());
    AsThing(pObject)->m_iCount = 17;
    bCMemoryStream Stream;
    // The operators handle the body only, without the class name, so the reading side needs an
    // existing object of the right class.
    Stream << *pObject;
    ObjectPtr pRead(gCStreamThing::CreateObject());
    Stream.Seek(0, bEStreamSeekMode_Begin);
    Stream >> *pRead;
    EXPECT_EQ(AsThing(pRead)->m_iCount, 17);
}

TEST(ObjectBaseStream, ReadSkipPassesOverObjects)
{
    ObjectPtr pObject(gCStreamThing::CreateObject());
    Bytes     Stream;
    // A u16 and the number of objects open the list. Each object then has a five-byte header with
    // the presence byte 0, so no class name is stored, followed by its body.
    Stream.U16(1).U32(2);
    for (int i = 0; i < 2; ++i)
    {
        Stream.U16(1).U8(0).U16(1);
        pObject->Write(Stream.Stream());
    }
    Stream.U8(0x11);
    // The result is 1 although two objects were skipped, so it is not their number. The marker
    // below confirms that both bodies were passed over by their sizes.
    EXPECT_EQ(bCPropertyObjectTypeBase::ReadSkip(Stream.Rewound()), 1);
    TSU8 u8Marker = 0;
    Stream.Stream().Read(u8Marker);
    EXPECT_EQ(u8Marker, 0x11);
}
