/*
 * Tests how a bTRefPropertyArray holds its objects and how it is written to and read from a
 * stream. Helpers create elements, hand the array the sole reference to them and copy out a
 * stream's bytes for comparison. A counter raised in the element's destructor shows when a last
 * reference has gone. Writing leaves the stream at its end, so a test must seek back to the start
 * before it reads. Good streams replace the array's contents, while malformed ones must fail and
 * leave them as they were.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_refpropertyarray.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "ts_faultcapture.h"
#include "ts_propertytestconverter.h"

namespace
{
    // Shared by the tests in this program, so a test sets it to zero just before the step whose
    // destructions it wants to count.
    TSI32 g_iDestroyed = 0;
}

class gCArrayItem : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCArrayItem, bCObjectRefBase)
public:
    ~gCArrayItem() override { ++g_iDestroyed; }
    TSI32 m_iValue;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCArrayItem)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCArrayItem, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER_CONV(gCArrayItem, m_iValue, bTTestTextConverter<TSI32>, "Value");
}

class gCOtherItem : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCOtherItem, bCObjectRefBase)
};
TS_IMPLEMENT_PROPERTYOBJECT(gCOtherItem, bCObjectRefBase)

// Arrays of objects have no text form.
template <typename T> struct bTNoTextConverter
{
    // ValueToText empties the text, so nothing from an earlier use stays in it; TextToValue
    // refuses and leaves the value untouched.
    static void   ValueToText(T const &, bCString & a_strText) { a_strText.Clear(); }
    static TSBool TextToValue(bCString const &, T &) { return TSFalse; }
};

// An owner whose property is such an array.
class gCArrayOwner : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCArrayOwner, bCObjectRefBase)
public:
    bTRefPropertyArray<gCArrayItem *> m_arrItems;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCArrayOwner, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER_CONV(gCArrayOwner, m_arrItems, bTNoTextConverter<bTRefPropertyArray<gCArrayItem *>>, "Items");
}

namespace
{
    // The returned object carries one reference, which the caller must release or pass on through
    // AddItem.
    gCArrayItem * NewItem(TSI32 a_iValue)
    {
        auto * pItem    = static_cast<gCArrayItem *>(gCArrayItem::CreateObject());
        pItem->m_iValue = a_iValue;
        return pItem;
    }

    // Appends and gives up the creator's reference: the array holds the only one.
    void AddItem(bTRefPropertyArray<gCArrayItem *> & a_arrItems, gCArrayItem * a_pItem)
    {
        // Add has to come before the release: the array takes its own reference, so the count goes
        // 1, 2, 1. Released first, the object would be destroyed and the array would store a
        // dangling pointer.
        a_arrItems.Add(a_pItem);
        // Null is a legal element, with no reference to give up.
        if (a_pItem)
            a_pItem->ReleaseReference();
    }

    std::vector<TSU8> Contents(bCMemoryStream & a_Stream)
    {
        // The first seek makes the copy start at byte 0 wherever the caller stopped; the second
        // leaves the stream at its start, so a repeated call returns the same bytes.
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU32 const  u32Size = static_cast<TSU32>(a_Stream.GetSize());
        TSU8 const * p       = a_Stream.GetBuffer(u32Size);
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        return std::vector<TSU8>(p, p + u32Size);
    }
} // namespace

TEST(RefPropertyArray, StreamFormFieldByField)
{
    bTRefPropertyArray<gCArrayItem *> arrItems;
    gCArrayItem *                     pItem = NewItem(7);
    // pItem stays usable after this call because arrItems keeps the object alive, so the same
    // object can be written to Expected below.
    AddItem(arrItems, pItem);
    AddItem(arrItems, nullptr);
    bCMemoryStream Stream;
    arrItems.Write(Stream);

    bCMemoryStream Expected;
    Expected.Write(static_cast<TSI32>(2));
    Expected.Write(static_cast<TSU16>(1));
    Expected.Write(true);
    bCPropertyObjectTypeBase::WriteObject(Expected, pItem);
    // The null element ends after its false flag: no object record follows it.
    Expected.Write(static_cast<TSU16>(1));
    Expected.Write(false);
    EXPECT_EQ(Contents(Stream), Contents(Expected));
    // The element's record: u16 1, present, class name.
    std::vector<TSU8> const arrBytes = Contents(Stream);
    // Keeps the iterators below inside the vector. Bytes 0 to 3 hold the count 2, bytes 4 and 5
    // the element's 1 with the low byte first, byte 6 the presence flag, and bytes 7 and 8 the
    // start of what WriteObject wrote.
    ASSERT_GT(arrBytes.size(), 12u);
    EXPECT_EQ(std::vector<TSU8>(arrBytes.begin() + 4, arrBytes.begin() + 9), (std::vector<TSU8>{1, 0, 1, 1, 0}));
}

TEST(RefPropertyArray, ReadTakesNewObjectsAndReleasesTheOldOnes)
{
    bTRefPropertyArray<gCArrayItem *> arrSource;
    AddItem(arrSource, NewItem(1));
    AddItem(arrSource, nullptr);
    AddItem(arrSource, NewItem(3));
    bCMemoryStream Stream;
    // With the array on the left, this operator writes it to the stream.
    arrSource >> Stream;

    bTRefPropertyArray<gCArrayItem *> arrTarget;
    for (int i = 0; i < 5; ++i)
        AddItem(arrTarget, NewItem(100 + i));
    // Reset after the target is filled, so that just the destructions caused by Read are counted.
    g_iDestroyed = 0;
    Stream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(arrTarget.Read(Stream));
    EXPECT_EQ(g_iDestroyed, 5); // the five old elements went with their last reference
    ASSERT_EQ(arrTarget.GetCount(), 3);
    // The target held five elements before, so Read also fits the storage to the new count.
    EXPECT_EQ(arrTarget.GetCapacity(), 3);
    ASSERT_NE(arrTarget[0], nullptr);
    EXPECT_EQ(arrTarget[0]->m_iValue, 1);
    EXPECT_EQ(arrTarget[1], nullptr);
    EXPECT_EQ(arrTarget[2]->m_iValue, 3);
    // If Read kept the creation reference beside the array's own, the count would be 2 and
    // RemoveAll below would destroy nothing.
    EXPECT_EQ(arrTarget[0]->GetReferenceCount(), 1u);
    EXPECT_NE(arrTarget[0], arrSource[0]);

    g_iDestroyed = 0;
    arrTarget.RemoveAll();
    // Two and not three, since the middle element is null.
    EXPECT_EQ(g_iDestroyed, 2);
}

TEST(RefPropertyArray, StoredObjectsOfAnotherClassAreDropped)
{
    bCMemoryStream Stream;
    // The stream is put together by hand, because an array of gCArrayItem pointers cannot hold a
    // gCOtherItem.
    Stream.Write(static_cast<TSI32>(2));
    gCArrayItem * pItem = NewItem(9);
    g_WriteRefPropertyElement(Stream, pItem);
    pItem->ReleaseReference();
    bCObjectBase * pOther = gCOtherItem::CreateObject();
    g_WriteRefPropertyElement(Stream, pOther);
    pOther->ReleaseReference();
    Stream.Seek(0, bEStreamSeekMode_Begin);

    FaultCapture                      Capture;
    bTRefPropertyArray<gCArrayItem *> arrItems;
    // A foreign class is no stream error: Read succeeds and the slot becomes null, so the count
    // stays 2 and the other elements keep their index.
    EXPECT_TRUE(arrItems.Read(Stream));
    ASSERT_EQ(arrItems.GetCount(), 2);
    EXPECT_EQ(arrItems[0]->m_iValue, 9);
    EXPECT_EQ(arrItems[1], nullptr);
    EXPECT_NE(g_strReport.find("a stored gCOtherItem is no gCArrayItem"), std::string::npos) << g_strReport;
}

TEST(RefPropertyArray, CorruptFormsLeaveTheArrayAsItWas)
{
    struct Case
    {
        char const *      m_pcName;
        std::vector<TSU8> m_arrBytes;
    };
    // Counts are stored low byte first: the second case claims 0x10000000 elements with three
    // bytes behind it. The third claims two, but ends inside the second element's 16-bit field. An
    // empty list selects the stream generated in the loop.
    Case const arrCases[] = {
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"count beyond the stream", {0x00, 0x00, 0x00, 0x10, 1, 0, 0}},
        {"short element", {2, 0, 0, 0, 1, 0, 0, 1}},
        {"short count", {2, 0}},
        {"above the cap", {}},
    };
    for (Case const & c : arrCases)
    {
        bTRefPropertyArray<gCArrayItem *> arrItems;
        AddItem(arrItems, NewItem(42));
        bCMemoryStream Stream;
        if (c.m_arrBytes.empty())
        {
            // 65,537 absent elements: the bytes are there, the count is not
            // believed.
            Stream.Write(static_cast<TSI32>(65537));
            for (TSI32 i = 0; i < 65537; ++i)
            {
                Stream.Write(static_cast<TSU16>(1));
                Stream.Write(false);
            }
        }
        else
            Stream.Write(c.m_arrBytes.data(), static_cast<TSU32>(c.m_arrBytes.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        FaultCapture Capture;
        EXPECT_FALSE(arrItems.Read(Stream)) << c.m_pcName;
        // The failure must show in the stream's state as well as in the return value.
        EXPECT_TRUE(Stream.IsFailed()) << c.m_pcName;
        ASSERT_EQ(arrItems.GetCount(), 1) << c.m_pcName;
        EXPECT_EQ(arrItems[0]->m_iValue, 42) << c.m_pcName;
    }
}

TEST(RefPropertyArray, TheCapItselfIsRead)
{
    bCMemoryStream Stream;
    // One less than the count refused above, so the limit is inclusive.
    Stream.Write(static_cast<TSI32>(65536));
    for (TSI32 i = 0; i < 65536; ++i)
    {
        Stream.Write(static_cast<TSU16>(1));
        Stream.Write(false);
    }
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bTRefPropertyArray<gCArrayItem *> arrItems;
    EXPECT_TRUE(arrItems.Read(Stream));
    EXPECT_EQ(arrItems.GetCount(), 65536);
}

TEST(RefPropertyArray, AsAPropertyOfAnObject)
{
    EXPECT_EQ(gCArrayOwner::GetThisType().GetPropertyType(0).GetValueTypeName(),
              "bTRefPropertyArray<class gCArrayItem *>");
    auto * pOwner = static_cast<gCArrayOwner *>(gCArrayOwner::CreateObject());
    AddItem(pOwner->m_arrItems, NewItem(5));
    AddItem(pOwner->m_arrItems, NewItem(6));
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pOwner);
    // The owner is given up before reading, so the values checked below come from the stream.
    pOwner->ReleaseReference();

    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_NE(pRead, nullptr);
    // Has to precede the static_cast below, which does no check of its own.
    ASSERT_TRUE(pRead->IsKindOf(&gCArrayOwner::GetThisType()));
    auto & arrItems = static_cast<gCArrayOwner *>(pRead)->m_arrItems;
    ASSERT_EQ(arrItems.GetCount(), 2);
    EXPECT_EQ(arrItems[0]->m_iValue, 5);
    EXPECT_EQ(arrItems[1]->m_iValue, 6);
    // Reading must consume exactly what WriteObject produced, or whatever followed in a stream
    // would be misread.
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    pRead->ReleaseReference();
}
