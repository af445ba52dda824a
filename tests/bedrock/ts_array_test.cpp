/*
 * Checks the array templates for values, objects, pointers and counted references, together with
 * the stack, the insertion sort and the stream forms. Small helper types record what the
 * containers do to their elements: whether they were moved bitwise, how many are alive, how many
 * references are held. Parameterised tests run one body over a table of cases with worked results.
 * Two pieces of state are shared by the whole process, the live counter of Counted and the heap's
 * failure hook. Tests therefore reset the counter first and clear the hook before they check
 * results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_refptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/container/ts_objstack.h"
#include "bedrock/kernel/ts_string.h"
#include "platform/heap/ts_heap.h"
#include "ts_containerteststreams.h"

namespace
{

    // An object that knows whether it still lives at the address it was built
    // at: a bitwise move would leave m_pSelf pointing at the old place.
    struct SelfRef
    {
        // Each constructor points m_pSelf at the object being built, copies and moves included. An
        // array that constructs its elements properly therefore keeps the pointer right through
        // any growth.
        SelfRef() : m_pSelf(this) {}
        explicit SelfRef(int a_iValue) : m_pSelf(this), m_iValue(a_iValue) {}
        SelfRef(SelfRef const & a_Other) : m_pSelf(this), m_iValue(a_Other.m_iValue) {}
        SelfRef(SelfRef && a_Other) noexcept : m_pSelf(this), m_iValue(a_Other.m_iValue) { a_Other.m_iValue = -1; }
        // Assignment takes over the value alone. The target stays at its address, so copying
        // m_pSelf would make the check in the destructor fail.
        SelfRef & operator=(SelfRef const & a_Other)
        {
            m_iValue = a_Other.m_iValue;
            return *this;
        }
        SelfRef & operator=(SelfRef && a_Other) noexcept
        {
            m_iValue         = a_Other.m_iValue;
            // The source is marked with -1, so an array that reads an element after moving from it
            // shows a wrong value.
            a_Other.m_iValue = -1;
            return *this;
        }
        ~SelfRef() { EXPECT_EQ(m_pSelf, this) << "object was moved bitwise"; }
        bool operator==(SelfRef const & a_Other) const { return m_iValue == a_Other.m_iValue; }

        SelfRef * m_pSelf;
        int       m_iValue = 0;
    };

    // Counts live objects so that tests can see every slot constructed and
    // every object destroyed.
    struct Counted
    {
        static int ms_iLive;
        Counted() { ++ms_iLive; }
        // Declaring the copy constructor means there is no implicit move constructor. Moves become
        // copies, so they are counted here as well.
        Counted(Counted const & a_Other) : m_iValue(a_Other.m_iValue) { ++ms_iLive; }
        // Assignment neither creates nor destroys an object, so the counter must stay as it is.
        Counted & operator=(Counted const &) = default;
        ~Counted() { --ms_iLive; }
        int m_iValue = 0;
    };
    int Counted::ms_iLive = 0;

    // A reference-counted object as the reference arrays expect it.
    struct RefObject
    {
        // The count starts at 1 for the test's own hold, and what the arrays hold comes on top.
        // Reaching zero deletes nothing, which lets the objects live on the stack.
        TSU32 AddReference() { return ++m_u32Refs; }
        TSU32 ReleaseReference()
        {
            ++m_u32Releases;
            return --m_u32Refs;
        }
        TSU32 m_u32Refs     = 1;
        TSU32 m_u32Releases = 0;
    };

    std::vector<int> ToVector(bTValArray<int> const & a_Array)
    {
        return std::vector<int>(a_Array.begin(), a_Array.end());
    }

    // The values go in one at a time, so the capacity follows the automatic growth rule: the first
    // Add on an empty array already makes room for five.
    bTValArray<int> MakeValArray(std::initializer_list<int> a_Values)
    {
        bTValArray<int> Array;
        for (int iValue : a_Values)
            Array.Add(iValue);
        return Array;
    }

} // namespace

// --- growth --------------------------------------------------------------

struct GrowthCase
{
    // Serves as both count and capacity before the append, so the array is full when the element
    // is added.
    TSI32 iStartCapacity;
    TSI32 iExpected;
};

class ArrayGrowth : public testing::TestWithParam<GrowthCase>
{
};

TEST_P(ArrayGrowth, AppendingToAFullArrayAddsTheAutomaticMargin)
{
    GrowthCase const & Case = GetParam();
    bTValArray<int>    Values;
    // The growth argument -1 asks for exactly this capacity. With a margin the following Add would
    // find a free slot and nothing would grow.
    Values.SetCount(Case.iStartCapacity, -1);
    ASSERT_EQ(Values.GetCapacity(), Case.iStartCapacity);
    Values.Add(7);
    EXPECT_EQ(Values.GetCapacity(), Case.iExpected);
    EXPECT_EQ(Values.GetCount(), Case.iStartCapacity + 1);
    EXPECT_EQ(Values[Case.iStartCapacity], 7);

    // The object array follows the same rule.
    bTObjArray<std::string> Objects;
    Objects.SetCount(Case.iStartCapacity, -1);
    Objects.Add("x");
    EXPECT_EQ(Objects.GetCapacity(), Case.iExpected);
}

// The new capacity is the old one plus 1 plus a margin: 4 below 32, an eighth from 32 to 8199, and
// 1024 above that. So 31 gives 32 + 4 = 36, 100 gives 101 + 12 = 113, and 20000 gives 20001 + 1024
// = 21025. The other cases sit on the borders between the ranges.
INSTANTIATE_TEST_SUITE_P(Rule, ArrayGrowth,
                         testing::Values(GrowthCase{0, 5}, GrowthCase{31, 36}, GrowthCase{32, 37}, GrowthCase{100, 113},
                                         GrowthCase{8199, 9224}, GrowthCase{8200, 9225}, GrowthCase{20000, 21025}),
                         [](testing::TestParamInfo<GrowthCase> const & a_Info)
                         { return "Capacity" + std::to_string(a_Info.param.iStartCapacity); });

TEST(ValArray, ReserveWithNegativeGrowthIsExactAndNeverShrinks)
{
    bTValArray<int> Values;
    Values.Reserve(10, -1);
    EXPECT_EQ(Values.GetCapacity(), 10);
    EXPECT_EQ(Values.GetCount(), 0);
    Values.Reserve(4, -1);
    EXPECT_EQ(Values.GetCapacity(), 10);
    // A growth of 3 is added to the requested size once the request exceeds the capacity: 11 + 3 =
    // 14.
    Values.Reserve(11, 3);
    EXPECT_EQ(Values.GetCapacity(), 14);
}

TEST(ValArray, NewSlotsAreZeroAndDroppedSlotsKeepTheirBytes)
{
    bTValArray<int> Values = MakeValArray({1, 2, 3});
    // Shrinking moves the count and leaves the 2 in slot 1. AddNew then hands out that same slot
    // without clearing it, so a caller that needs a fresh value must set it.
    Values.SetCount(1);
    EXPECT_EQ(Values.GetArray()[1], 2);
    EXPECT_EQ(Values.AddNew(), 2); // the slot still holds what it held
    // Going three beyond the capacity reaches a slot that was never in use, and such slots start
    // at zero.
    Values.SetCount(Values.GetCapacity() + 3);
    EXPECT_EQ(Values.GetLast(), 0);
}

TEST(ValArray, CopyIsExactAndIndependent)
{
    bTValArray<int> Source;
    for (int i = 0; i < 11; ++i)
        Source.Add(i);
    // Eleven appends take the capacity through 5 and 10 to 15. The copy is sized by the count
    // instead and gets 11.
    ASSERT_EQ(Source.GetCapacity(), 15);
    bTValArray<int> Copy(Source);
    EXPECT_EQ(Copy.GetCapacity(), 11);
    EXPECT_EQ(ToVector(Copy), ToVector(Source));
    Copy[0] = 99;
    EXPECT_EQ(Source[0], 0);

    bTValArray<int> Assigned = MakeValArray({5});
    Assigned                 = Source;
    EXPECT_EQ(ToVector(Assigned), ToVector(Source));
    // Self-assignment must not free or clear the block before reading from it.
    Assigned = Assigned;
    EXPECT_EQ(ToVector(Assigned), ToVector(Source));
}

// --- insert, remove, find -------------------------------------------------

struct EditCase
{
    char const *     pcName;
    std::vector<int> Start;
    // The same index goes to InsertAt and to RemoveAt, each applied to its own array filled from
    // Start.
    TSI32            iIndex;
    std::vector<int> AfterInsert; // of the value 9
    std::vector<int> AfterRemove;
};

class ArrayEdit : public testing::TestWithParam<EditCase>
{
};

TEST_P(ArrayEdit, ValueArray)
{
    EditCase const & Case = GetParam();
    bTValArray<int>  Inserted;
    for (int iValue : Case.Start)
        Inserted.Add(iValue);
    // The copy is taken before the insertion, so both edits start from the same contents.
    bTValArray<int> Removed(Inserted);
    Inserted.InsertAt(Case.iIndex, 9);
    Removed.RemoveAt(Case.iIndex);
    EXPECT_EQ(ToVector(Inserted), Case.AfterInsert);
    EXPECT_EQ(ToVector(Removed), Case.AfterRemove);
}

TEST_P(ArrayEdit, ObjectArrayOfStrings)
{
    EditCase const & Case = GetParam();
    auto             Text = [](std::vector<int> const & a_Values)
    {
        std::vector<std::string> Result;
        for (int iValue : a_Values)
            Result.push_back("value number " + std::to_string(iValue)); // beyond the small-string buffer
        return Result;
    };
    bTObjArray<std::string> Inserted;
    for (std::string const & strValue : Text(Case.Start))
        Inserted.Add(strValue);
    bTObjArray<std::string> Removed(Inserted);
    Inserted.InsertAt(Case.iIndex, Text({9})[0]);
    Removed.RemoveAt(Case.iIndex);
    EXPECT_EQ(std::vector<std::string>(Inserted.begin(), Inserted.end()), Text(Case.AfterInsert));
    EXPECT_EQ(std::vector<std::string>(Removed.begin(), Removed.end()), Text(Case.AfterRemove));
    // Slots past the count hold default objects.
    for (TSI32 i = Removed.GetCount(); i < Removed.GetCapacity(); ++i)
        EXPECT_TRUE(Removed.GetArray()[i].empty());
}

// An index out of range is handled differently by the two calls. InsertAt pulls it into range, so
// -1 inserts at the front and 40 appends after the last element. RemoveAt ignores it and leaves
// the array unchanged, as it does for an index equal to the count.
INSTANTIATE_TEST_SUITE_P(Cases, ArrayEdit,
                         testing::Values(EditCase{"Middle", {1, 2, 3}, 1, {1, 9, 2, 3}, {1, 3}},
                                         EditCase{"Front", {1, 2, 3}, 0, {9, 1, 2, 3}, {2, 3}},
                                         EditCase{"AtCount", {1, 2, 3}, 3, {1, 2, 3, 9}, {1, 2, 3}},
                                         EditCase{"Last", {1, 2, 3}, 2, {1, 2, 9, 3}, {1, 2}},
                                         EditCase{"PastCount", {1, 2, 3, 4, 5}, 5, {1, 2, 3, 4, 5, 9}, {1, 2, 3, 4, 5}},
                                         EditCase{"Negative", {1, 2}, -1, {9, 1, 2}, {1, 2}},
                                         EditCase{"FarPastCount", {1, 2}, 40, {1, 2, 9}, {1, 2}},
                                         EditCase{"Empty", {}, 0, {9}, {}}),
                         [](testing::TestParamInfo<EditCase> const & a_Info) { return a_Info.param.pcName; });

TEST(ValArray, InsertNewAtKeepsTheBytesOfTheElementThatMovedUp)
{
    bTValArray<int> Values = MakeValArray({1, 2, 3});
    // Inserting at 1 shifts 2 and 3 up but does not clear the opened slot, so the array reads 1,
    // 2, 2, 3 until the caller writes to it.
    EXPECT_EQ(Values.InsertNewAt(1), 2);
    EXPECT_EQ(Values.GetCount(), 4);
    EXPECT_EQ(Values[2], 2);
}

TEST(Array, FindSearchesFromTheEnd)
{
    bTValArray<int> Values = MakeValArray({2, 1, 2});
    // Both ends of {2, 1, 2} match and the higher index wins. Remove picks the same element, which
    // leaves {2, 1} rather than {1, 2}.
    EXPECT_EQ(Values.Find(2), 2);
    EXPECT_EQ(Values.Find(1), 1);
    EXPECT_EQ(Values.Find(3), -1);
    EXPECT_TRUE(Values.Remove(2));
    EXPECT_EQ(ToVector(Values), (std::vector<int>{2, 1}));
    EXPECT_FALSE(Values.Remove(3));
    EXPECT_EQ(Values.GetCount(), 2);
}

TEST(Array, RemoveAtUnorderedMovesTheLastElementIn)
{
    bTObjArray<std::string> Texts;
    for (char const * pcText : {"a", "b", "c", "d"})
        Texts.Add(pcText);
    // The last element fills the gap, so removing "b" gives a, d, c. Removing the last element
    // itself just drops it, and an index beyond the count changes nothing.
    Texts.RemoveAtUnordered(1);
    EXPECT_EQ(std::vector<std::string>(Texts.begin(), Texts.end()), (std::vector<std::string>{"a", "d", "c"}));
    Texts.RemoveAtUnordered(2);
    EXPECT_EQ(std::vector<std::string>(Texts.begin(), Texts.end()), (std::vector<std::string>{"a", "d"}));
    Texts.RemoveAtUnordered(7);
    EXPECT_EQ(Texts.GetCount(), 2);
}

TEST(Array, ConstIteratorWalksIndexAndBlock)
{
    bTValArray<int>  Values = MakeValArray({4, 5, 6});
    std::vector<int> Seen;
    for (auto It = Values.Begin(); It != Values.End(); ++It)
        Seen.push_back(*It * 10 + It.GetIndex());
    EXPECT_EQ(Seen, (std::vector<int>{40, 51, 62}));
    bTValArray<int> Empty;
    EXPECT_EQ(Empty.Begin(), Empty.End());
}

// --- object arrays: element handling -------------------------------------

TEST(ObjArray, EveryCapacitySlotHoldsAnObjectAndAllAreDestroyed)
{
    // The counter outlives each test, so it has to start from zero. The inner scope destroys the
    // array before the final check.
    Counted::ms_iLive = 0;
    {
        bTObjArray<Counted> Array;
        for (int i = 0; i < 6; ++i)
            Array.AddNew().m_iValue = i;
        EXPECT_EQ(Counted::ms_iLive, Array.GetCapacity());
        // The count falls to 2 while the number of live objects still equals the capacity: dropped
        // slots are given default objects, not left as raw memory. That is why the slots 2 to 4
        // read 0 after growing back to 5, although they held 2, 3 and 4.
        Array.SetCount(2);
        EXPECT_EQ(Counted::ms_iLive, Array.GetCapacity());
        Array.SetCount(5);
        for (TSI32 i = 2; i < 5; ++i)
            EXPECT_EQ(Array[i].m_iValue, 0) << i;
        EXPECT_EQ(Array[1].m_iValue, 1);
    }
    EXPECT_EQ(Counted::ms_iLive, 0);
}

TEST(ObjArray, ElementsAreMovedByTheirOwnConstructorsAcrossGrowth)
{
    bTObjArray<SelfRef> Array;
    for (int i = 0; i < 200; ++i)
        Array.Add(SelfRef(i));
    // The insertion gives 0, 1, 2, -5, 3 and so on. Removing the front shifts -5 to index 2 and
    // brings the count back to 200.
    Array.InsertAt(3, SelfRef(-5));
    Array.RemoveAt(0);
    bTObjArray<SelfRef> Copy(Array);
    for (TSI32 i = 0; i < Array.GetCount(); ++i)
        ASSERT_EQ(Array[i].m_pSelf, &Array[i]);
    EXPECT_EQ(Array[2].m_iValue, -5);
    EXPECT_EQ(Array.GetLast().m_iValue, 199);
    EXPECT_EQ(Copy.GetCount(), 200);
}

TEST(ObjArray, AppendingOrInsertingOwnElementSurvivesTheMove)
{
    bTObjArray<std::string> Texts;
    Texts.Add("a rather long first text that lives on the heap");
    // Filling up to the capacity makes sure that the next Add has to grow the array.
    while (Texts.GetCount() < Texts.GetCapacity())
        Texts.Add("filler");
    TSI32 const iCapacity = Texts.GetCapacity();
    Texts.Add(Texts[0]); // the block moves while the argument is read
    EXPECT_GT(Texts.GetCapacity(), iCapacity);
    EXPECT_EQ(Texts.GetLast(), Texts[0]);

    Texts.InsertAt(0, Texts[2]);
    EXPECT_EQ(Texts[0], "filler");
    EXPECT_EQ(Texts[1], "a rather long first text that lives on the heap");

    bTValArray<int> Values = MakeValArray({1, 2, 3, 4, 5});
    Values.Add(Values[0]);
    // Values is {1, 2, 3, 4, 5, 1} here and the argument refers to its last element. Once the
    // elements have shifted up, slot 5 holds 5, so the value must be read before the shift to put
    // a 1 in front.
    Values.InsertAt(0, Values[5]);
    EXPECT_EQ(ToVector(Values), (std::vector<int>{1, 1, 2, 3, 4, 5, 1}));
}

TEST(ObjArray, MoveLeavesTheSourceEmpty)
{
    bTObjArray<std::string> Source;
    Source.Add("a");
    bTObjArray<std::string> Target(std::move(Source));
    EXPECT_EQ(Source.GetCount(), 0);
    EXPECT_EQ(Source.GetArray(), nullptr);
    ASSERT_EQ(Target.GetCount(), 1);
    EXPECT_EQ(Target[0], "a");
    Source = std::move(Target);
    EXPECT_EQ(Source[0], "a");
    // Source gets Target's contents here, so its being empty afterwards also shows that the move
    // assignment left Target with nothing.
    Source.Swap(Target);
    EXPECT_EQ(Target[0], "a");
    EXPECT_TRUE(Source.IsEmpty());
}

TEST(ObjStack, PopDestroysTheTopAndLeavesADefaultObject)
{
    bTObjStack<std::string> Stack;
    Stack.Push("bottom");
    Stack.Push("top of the stack, long enough to leave the small buffer");
    EXPECT_EQ(Stack.Top(), "top of the stack, long enough to leave the small buffer");
    std::string strOut;
    EXPECT_TRUE(Stack.Pop(strOut));
    EXPECT_EQ(strOut, "top of the stack, long enough to leave the small buffer");
    // Looks below the stack's own interface at the slot just popped. It still holds a string
    // object, now an empty one, so the text is not kept until the next Push.
    EXPECT_TRUE(Stack.GetArray()[1].empty());
    Stack.Pop();
    EXPECT_TRUE(Stack.IsEmpty());
    EXPECT_TRUE(Stack.GetArray()[0].empty());
    // Pop with an output reports an empty stack through its result, while Pop without one does
    // nothing and leaves the count at zero.
    EXPECT_FALSE(Stack.Pop(strOut));
    Stack.Pop(); // nothing on an empty stack
    EXPECT_EQ(Stack.GetCount(), 0);
}

// --- pointer and reference arrays ----------------------------------------

TEST(PtrArray, DroppedAndRemovedSlotsAreNull)
{
    int               aValues[3] = {};
    bTPtrArray<int *> Pointers;
    for (int & iValue : aValues)
        Pointers.Add(&iValue);
    Pointers.RemoveAt(0);
    EXPECT_EQ(Pointers[0], &aValues[1]);
    // The two remaining pointers moved down, and the slot they freed is null.
    EXPECT_EQ(Pointers.GetArray()[2], nullptr);
    Pointers.SetCount(0);
    // Unlike a value array, a pointer array clears the slots it drops. A later InsertNewAt
    // therefore returns null and not a stale pointer.
    EXPECT_EQ(Pointers.GetArray()[0], nullptr);
    EXPECT_EQ(Pointers.GetArray()[1], nullptr);
    EXPECT_EQ(Pointers.InsertNewAt(0), nullptr);
    EXPECT_EQ(Pointers.GetCount(), 1);
}

TEST(RefPtrArray, HoldsOneReferencePerElementInUse)
{
    RefObject A;
    RefObject B;
    {
        // The array lives in an inner scope, so its destructor gives back its references before
        // the last two checks expect each object at 1 again.
        bTRefPtrArray<RefObject *> Refs;
        Refs.Add(&A);
        Refs.Add(&B);
        Refs.Add(&A);
        Refs.Add(nullptr);
        // The test's own reference plus two elements make 3 for A. The null element is stored like
        // any other but counts for no object.
        EXPECT_EQ(A.m_u32Refs, 3u);
        EXPECT_EQ(B.m_u32Refs, 2u);

        Refs.RemoveAt(0);
        EXPECT_EQ(A.m_u32Refs, 2u);
        EXPECT_EQ(Refs.GetArray()[3], nullptr);

        Refs.SetAt(0, &A); // B replaced by A
        EXPECT_EQ(B.m_u32Refs, 1u);
        EXPECT_EQ(A.m_u32Refs, 3u);
        Refs.SetAt(0, &A); // the same object: no net change
        EXPECT_EQ(A.m_u32Refs, 3u);

        // Refs now holds A, A and null, so the copy adds two references to A. Cutting the copy to
        // one element gives back one of them, and the null costs nothing.
        bTRefPtrArray<RefObject *> Copy(Refs);
        EXPECT_EQ(A.m_u32Refs, 5u);
        Copy.SetCount(1);
        EXPECT_EQ(A.m_u32Refs, 4u);
        EXPECT_TRUE(Refs.Remove(nullptr));
        EXPECT_FALSE(Refs.Remove(&B));
        // Refs is {A, A} after the null was removed, and B goes between them. Inserting an element
        // takes a reference just as Add does.
        Refs.InsertAt(1, &B);
        EXPECT_EQ(B.m_u32Refs, 2u);
    }
    EXPECT_EQ(A.m_u32Refs, 1u);
    EXPECT_EQ(B.m_u32Refs, 1u);
}

// --- sorting -------------------------------------------------------------

namespace
{
    struct Keyed
    {
        // Must stay the first member, because the default comparison reads just the first word.
        // The order value is thus invisible to the sort and records where the element started.
        TSU32 u32Key;
        TSU32 u32Order;
    };
    int CompareKeyed(void const * a_pA, void const * a_pB)
    {
        return g_ArraySortDefaultCompare(a_pA, a_pB);
    }
    // Keeps the key in front and fills the element up to N bytes, so the sort can be run with
    // different element sizes.
    template <std::size_t N> struct Wide
    {
        TSI32 iKey;
        char  acPad[N - 4];
    };
    template <std::size_t N> int CompareWide(void const * a_pA, void const * a_pB)
    {
        TSI32 const iA = static_cast<Wide<N> const *>(a_pA)->iKey;
        TSI32 const iB = static_cast<Wide<N> const *>(a_pB)->iKey;
        // Comparing instead of subtracting avoids signed overflow for keys that lie far apart.
        return iA < iB ? -1 : (iA > iB ? 1 : 0);
    }
    // Sorts the same keys with the array sort and with std::sort and compares the keys alone. The
    // give-up flag may change how the sort proceeds but not the sorted result. The order of equal
    // elements is not looked at here.
    template <std::size_t N> void ExpectSortsCorrectly(std::vector<TSI32> const & a_Keys, bool a_bGiveUp)
    {
        std::vector<Wide<N>> Elements;
        for (TSI32 iKey : a_Keys)
            Elements.push_back(Wide<N>{iKey, {}});
        g_ArrayInsertionSort(Elements.data(), static_cast<unsigned int>(Elements.size()), sizeof(Wide<N>),
                             &CompareWide<N>, a_bGiveUp);
        std::vector<TSI32> Sorted = a_Keys;
        std::sort(Sorted.begin(), Sorted.end());
        std::vector<TSI32> Got;
        for (Wide<N> const & Element : Elements)
            Got.push_back(Element.iKey);
        EXPECT_EQ(Got, Sorted) << "element size " << N << " give-up " << a_bGiveUp;
    }
} // namespace

TEST(ArraySort, DefaultCompareTakesTheFirstWordUnsigned)
{
    struct Case
    {
        TSU32 a, b;
        int   iExpected;
    };
    // The last two cases tell unsigned from signed: 0xFFFFFFFF must count as larger than 1, while
    // a signed reading would take it for -1.
    for (Case const & C :
         {Case{1, 2, -1}, Case{2, 1, 1}, Case{5, 5, 0}, Case{0xFFFFFFFFu, 1, 1}, Case{0, 0x80000000u, -1}})
        EXPECT_EQ(g_ArraySortDefaultCompare(&C.a, &C.b), C.iExpected) << C.a << " vs " << C.b;
}

TEST(ArraySort, SortsEveryElementSizeAndOrder)
{
    std::mt19937                    Random(7);
    // The final empty list is a placeholder that the next loop fills through back() with 40 down
    // to 1.
    std::vector<std::vector<TSI32>> Inputs = {{}, {1}, {2, 1}, {1, 2, 3, 4}, {}};
    for (int i = 40; i > 0; --i)
        Inputs.back().push_back(i); // reversed: gives up early
    std::vector<TSI32> Shuffled(300);
    for (TSI32 & iKey : Shuffled)
        iKey = static_cast<TSI32>(Random() % 50) - 25;
    Inputs.push_back(Shuffled);
    for (std::vector<TSI32> const & Keys : Inputs)
        for (bool bGiveUp : {false, true})
        {
            ExpectSortsCorrectly<4>(Keys, bGiveUp);
            ExpectSortsCorrectly<24>(Keys, bGiveUp);
            ExpectSortsCorrectly<28>(Keys, bGiveUp);
        }
}

TEST(ArraySort, EqualElementsKeepTheirOrderWithoutGivingUp)
{
    std::vector<Keyed> Elements = {{3, 0}, {1, 1}, {3, 2}, {2, 3}, {1, 4}, {3, 5}};
    g_ArrayInsertionSort(Elements.data(), static_cast<unsigned int>(Elements.size()), sizeof(Keyed), &CompareKeyed,
                         false);
    std::vector<std::pair<TSU32, TSU32>> Got;
    for (Keyed const & Element : Elements)
        Got.emplace_back(Element.u32Key, Element.u32Order);
    // Key 3 started at positions 0, 2 and 5 and must come out in that order. The sort is called
    // with the give-up flag off.
    EXPECT_EQ(Got, (std::vector<std::pair<TSU32, TSU32>>{{1, 1}, {1, 4}, {2, 3}, {3, 0}, {3, 2}, {3, 5}}));
}

struct SortedInsertCase
{
    std::vector<int> Start;
    int              iValue;
    // The index InsertSorted returns, which is where the value now stands.
    TSI32            iExpected;
};

class SortedInsert : public testing::TestWithParam<SortedInsertCase>
{
};

TEST_P(SortedInsert, PlacesTheValueBeforeItsEquals)
{
    SortedInsertCase const & Case = GetParam();
    bTSortedValArray<int>    Sorted;
    // The starting contents are also built with InsertSorted, so the array is in order before the
    // insertion under test.
    for (int iValue : Case.Start)
        Sorted.InsertSorted(iValue);
    EXPECT_EQ(Sorted.InsertSorted(Case.iValue), Case.iExpected);
    EXPECT_TRUE(std::is_sorted(Sorted.begin(), Sorted.end()));
}

// A new value goes in front of its equals: 3 into {1, 3, 3, 5} lands at 1, and 5 into {2, 2, 2, 5,
// 5} lands at 3. An empty array gives 0, and a value above all others gives the old count.
INSTANTIATE_TEST_SUITE_P(Cases, SortedInsert,
                         testing::Values(SortedInsertCase{{1, 3, 5, 7}, 4, 2}, SortedInsertCase{{1, 3, 3, 5}, 3, 1},
                                         SortedInsertCase{{}, 8, 0}, SortedInsertCase{{1, 3}, 0, 0},
                                         SortedInsertCase{{1, 3}, 9, 2}, SortedInsertCase{{2, 2, 2, 5, 5}, 5, 3}),
                         [](testing::TestParamInfo<SortedInsertCase> const & a_Info)
                         { return "Case" + std::to_string(a_Info.index); });

TEST(SortedValArray, AgreesWithLowerBoundOnRandomInput)
{
    std::mt19937 Random(11);
    for (int iRound = 0; iRound < 200; ++iRound)
    {
        bTSortedValArray<int> Sorted;
        std::vector<int>      Reference;
        int const             iSize = static_cast<int>(Random() % 20);
        for (int i = 0; i < iSize; ++i)
        {
            // Up to 19 values drawn from 0 to 7 produce frequent duplicates, where the choice
            // among equal positions shows.
            int const   iValue = static_cast<int>(Random() % 8);
            TSI32 const iIndex = Sorted.InsertSorted(iValue);
            // lower_bound finds the first element not less than the value, the same rule as
            // InsertSorted. The index is compared before the insert, which may invalidate the
            // iterator.
            auto        It     = std::lower_bound(Reference.begin(), Reference.end(), iValue);
            ASSERT_EQ(iIndex, It - Reference.begin()) << "round " << iRound;
            Reference.insert(It, iValue);
        }
    }
}

TEST(SortedValArray, SortsLazilyBeforeSearching)
{
    bTSortedValArray<TSU32> Sorted;
    for (TSU32 u32Value : {9u, 4u, 7u, 1u})
        Sorted.Add(u32Value);
    EXPECT_FALSE(Sorted.IsSorted());
    // Add only appends and leaves the array marked as unsorted. FindSorted first sorts the array
    // itself, not a copy, so 7 is found at index 2 of {1, 4, 7, 9} and the elements have changed
    // places afterwards.
    EXPECT_EQ(Sorted.FindSorted(7u), 2);
    EXPECT_TRUE(Sorted.IsSorted());
    EXPECT_EQ(std::vector<TSU32>(Sorted.begin(), Sorted.end()), (std::vector<TSU32>{1, 4, 7, 9}));
    EXPECT_EQ(Sorted.FindSorted(5u), -1);
}

// --- memory exhaustion ---------------------------------------------------

namespace
{
    // A nonzero result makes the heap refuse the request. Requests below 4096 bytes still succeed.
    int FailLargeRequests(std::size_t a_Size, void *)
    {
        return a_Size >= 4096 ? 1 : 0;
    }
} // namespace

TEST(Array, GrowthThatCannotBeAllocatedThrowsAndKeepsTheArray)
{
    bTValArray<int>         Values = MakeValArray({1, 2, 3});
    bTObjArray<std::string> Texts;
    Texts.Add("kept");
    // Installed after the arrays have their contents and removed before the checks, since the hook
    // acts on the heap as a whole. A request for 100000 integers is far above the limit, so both
    // calls throw before touching the old block.
    hpSetFailureHook(&FailLargeRequests, nullptr);
    EXPECT_THROW(Values.Reserve(100000), std::bad_alloc);
    EXPECT_THROW(Texts.SetCount(100000), std::bad_alloc);
    hpSetFailureHook(nullptr, nullptr);
    EXPECT_EQ(ToVector(Values), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(Texts.GetCount(), 1);
    EXPECT_EQ(Texts[0], "kept");
}

TEST(RefPtrArrayDeathTest, InsertingANewElementIsFatal)
{
    bTRefPtrArray<RefObject *> Refs;
    // The statement runs in a child process, which must end with code 100 and print the message.
    // The plain pointer array allows the same call and returns null.
    EXPECT_EXIT(Refs.InsertNewAt(0), testing::ExitedWithCode(100), "InsertNewAt\\(\\) not allowed");
}

// --- stream forms --------------------------------------------------------

namespace
{
    struct Vec12
    {
        TSF32 x, y, z;
        bool  operator==(Vec12 const &) const = default;
    };
    // Without padding the stream's raw block is exactly 12 bytes per element, which the expected
    // 36 bytes for three elements rely on.
    static_assert(sizeof(Vec12) == 12);

    std::vector<TSU8> RawBytes(void const * a_pData, std::size_t a_Size)
    {
        TSU8 const * pBytes = static_cast<TSU8 const *>(a_pData);
        return std::vector<TSU8>(pBytes, pBytes + a_Size);
    }

    // Records the largest request in the variable behind a_pMax, refused ones included, and
    // refuses anything above 1 MiB.
    int FailHugeRequests(std::size_t a_Size, void * a_pMax)
    {
        std::size_t & Max = *static_cast<std::size_t *>(a_pMax);
        Max               = std::max(Max, a_Size);
        return a_Size > (1u << 20) ? 1 : 0;
    }
} // namespace

TEST(ValArrayStream, WritesOneRawBlockAndReadsBackExactly)
{
    bTValArray<Vec12> Vectors;
    Vectors.Add(Vec12{1.0f, 2.0f, 3.0f});
    Vectors.Add(Vec12{-1.0f, 0.5f, 0.0f});
    Vectors.Add(Vec12{7.0f, 8.0f, 9.0f});
    ByteWriter Writer;
    Vectors >> Writer;

    std::vector<TSU8> Expected;
    AppendU8(Expected, 1);
    AppendU32(Expected, 3);
    // One version byte and a four-byte count come first, then the array's memory as it stands. The
    // block therefore begins at index 5, and index 8 is the top byte of the first float.
    std::vector<TSU8> const Block = RawBytes(Vectors.GetArray(), 36);
    Expected.insert(Expected.end(), Block.begin(), Block.end());
    EXPECT_EQ(Writer.m_Bytes, Expected);
    EXPECT_EQ(Writer.m_Bytes[5], 0x00); // 1.0f little-endian: 00 00 80 3F
    EXPECT_EQ(Writer.m_Bytes[8], 0x3F);

    bTValArray<Vec12> Small;
    // Room for a single element forces Read to allocate. It does so without a margin, ending at a
    // capacity of 3.
    Small.Reserve(1, -1);
    ByteReader Reader(Writer.m_Bytes);
    EXPECT_TRUE(Small.Read(Reader));
    EXPECT_FALSE(Reader.IsFailed());
    EXPECT_EQ(Small.GetCapacity(), 3);
    ASSERT_EQ(Small.GetCount(), 3);
    for (TSI32 i = 0; i < 3; ++i)
        EXPECT_EQ(Small[i], Vectors[i]) << i;
    EXPECT_EQ(Reader.GetRemainingSize(), 0);
}

TEST(ObjArrayStream, ElementsUseTheirOwnForm)
{
    bTObjArray<bTValArray<TSI16>> Nested;
    Nested.AddNew().Add(0x1234);
    Nested.AddNew();
    ByteWriter Writer;
    Nested >> Writer;
    // The outer header announces two elements, and each inner array then writes a header of its
    // own. The empty one still takes five bytes, version and a count of zero.
    std::vector<TSU8> Expected;
    AppendU8(Expected, 1);
    AppendU32(Expected, 2);
    AppendU8(Expected, 1);
    AppendU32(Expected, 1);
    AppendU16(Expected, 0x1234);
    AppendU8(Expected, 1);
    AppendU32(Expected, 0);
    EXPECT_EQ(Writer.m_Bytes, Expected);

    // Reading goes over the existing elements; the ones beyond the new count
    // become default objects.
    bTObjArray<bTValArray<TSI16>> Read;
    // Four filled elements are present before reading two. The first must end up with just the
    // value from the stream, and the slots 2 and 3 must lose their 102 and 103.
    for (int i = 0; i < 4; ++i)
        Read.AddNew().Add(static_cast<TSI16>(i + 100));
    ByteReader Reader(Writer.m_Bytes);
    Read << Reader;
    EXPECT_FALSE(Reader.IsFailed());
    ASSERT_EQ(Read.GetCount(), 2);
    ASSERT_EQ(Read[0].GetCount(), 1);
    EXPECT_EQ(Read[0][0], 0x1234);
    EXPECT_TRUE(Read[1].IsEmpty());
    EXPECT_TRUE(Read.GetArray()[2].IsEmpty());
    EXPECT_TRUE(Read.GetArray()[3].IsEmpty());
}

TEST(ArrayStream, AnyVersionByteIsAccepted)
{
    for (TSU8 u8Version : {0, 1, 2, 0xFF})
    {
        std::vector<TSU8> Bytes;
        AppendU8(Bytes, u8Version);
        AppendU32(Bytes, 2);
        AppendU32(Bytes, 10);
        AppendU32(Bytes, 20);
        bTValArray<TSI32> Values;
        ByteReader        Reader(Bytes);
        EXPECT_TRUE(Values.Read(Reader)) << int(u8Version);
        EXPECT_EQ(ToVector(Values), (std::vector<int>{10, 20})) << int(u8Version);

        // The same bytes serve both kinds of array, as a 32-bit integer has the same form in a raw
        // block as it has element by element.
        bTObjArray<TSI32> Objects;
        ByteReader        ObjectReader(Bytes);
        EXPECT_TRUE(Objects.Read(ObjectReader)) << int(u8Version);
        EXPECT_EQ(Objects.GetCount(), 2);
    }
}

struct BadArrayCase
{
    char const * pcName;
    // The count claimed in the header. The two fields after it say what really follows: whole
    // elements, then loose bytes that may form an incomplete one.
    TSU32        u32Count;
    TSU32        u32ElementsPresent;
    TSU32        u32ExtraBytes;
    // Whether the reader can tell how many bytes remain. If not, a false count shows up only when
    // the data runs out.
    bool         bKnowsSize;
};

class ArrayStreamBadInput : public testing::TestWithParam<BadArrayCase>
{
};

TEST_P(ArrayStreamBadInput, FailsAndLeavesTheArrayEmpty)
{
    BadArrayCase const & Case = GetParam();
    std::vector<TSU8>    Bytes;
    AppendU8(Bytes, 1);
    AppendU32(Bytes, Case.u32Count);
    for (TSU32 i = 0; i < Case.u32ElementsPresent; ++i)
        AppendU32(Bytes, i);
    for (TSU32 i = 0; i < Case.u32ExtraBytes; ++i)
        AppendU8(Bytes, 0xAA);

    std::size_t MaxRequest = 0;
    // The hook keeps a pointer to the local MaxRequest, so it has to be cleared before this
    // function returns. It is cleared right after the two reads, so later allocations do not
    // count.
    hpSetFailureHook(&FailHugeRequests, &MaxRequest);
    // The arrays start with contents, so the checks for zero elements show that a failed read
    // drops the old ones too.
    bTValArray<TSI32> Values = MakeValArray({1, 2, 3});
    ByteReader        ValueReader(Bytes, Case.bKnowsSize);
    TSBool const      bValues = Values.Read(ValueReader);
    bTObjArray<TSI32> Objects;
    Objects.Add(5);
    ByteReader   ObjectReader(Bytes, Case.bKnowsSize);
    TSBool const bObjects = Objects.Read(ObjectReader);
    hpSetFailureHook(nullptr, nullptr);

    EXPECT_FALSE(bValues);
    EXPECT_TRUE(ValueReader.IsFailed());
    EXPECT_EQ(Values.GetCount(), 0);
    EXPECT_EQ(Values.GetArray(), nullptr);
    EXPECT_FALSE(bObjects);
    EXPECT_TRUE(ObjectReader.IsFailed());
    EXPECT_EQ(Objects.GetCount(), 0);
    // Storage followed the bytes that arrived, never the claimed count.
    EXPECT_LE(MaxRequest, 64u * 1024u);
}

// In "MoreThanTheBytesLeft" three elements need 12 bytes and 11 are there, so rounding up would
// wrongly accept it. "AboveInt32" is the first count that a signed 32-bit integer cannot hold, and
// 0x7FFFFFFF is the last that it can. "ShortWithUnknownSize" delivers 16001 of 20000 bytes before
// the stream ends.
INSTANTIATE_TEST_SUITE_P(Cases, ArrayStreamBadInput,
                         testing::Values(BadArrayCase{"AllOnes", 0xFFFFFFFFu, 2, 0, true},
                                         BadArrayCase{"AboveInt32", 0x80000000u, 2, 0, true},
                                         BadArrayCase{"MoreThanTheBytesLeft", 3, 2, 3, true},
                                         BadArrayCase{"HugeWithUnknownSize", 0x7FFFFFFFu, 10, 0, false},
                                         BadArrayCase{"ShortWithUnknownSize", 5000, 4000, 1, false},
                                         BadArrayCase{"AllOnesWithUnknownSize", 0xFFFFFFFFu, 2, 0, false}),
                         [](testing::TestParamInfo<BadArrayCase> const & a_Info) { return a_Info.param.pcName; });

TEST(ArrayStream, TruncatedHeaderFails)
{
    // The sizes cut the header before the version, right after it, and in the middle of the count.
    for (std::size_t Size : {0u, 1u, 3u})
    {
        std::vector<TSU8> Bytes = {1, 5, 0, 0, 0};
        Bytes.resize(Size);
        bTValArray<TSI32> Values = MakeValArray({1});
        ByteReader        Reader(Bytes);
        EXPECT_FALSE(Values.Read(Reader)) << Size;
        EXPECT_TRUE(Reader.IsFailed()) << Size;
        EXPECT_TRUE(Values.IsEmpty()) << Size;
    }
}

TEST(ArrayStream, UnknownSizeStillReadsLongArraysExactly)
{
    std::vector<TSU8> Bytes;
    AppendU8(Bytes, 1);
    AppendU32(Bytes, 5000);
    for (TSU32 i = 0; i < 5000; ++i)
        AppendU32(Bytes, i * 3);
    bTValArray<TSI32> Values;
    // The reader does not reveal its size, so storage can grow only as data arrives. The capacity
    // must still end at exactly 5000, with no margin left over.
    ByteReader        Reader(Bytes, false);
    ASSERT_TRUE(Values.Read(Reader));
    EXPECT_EQ(Values.GetCapacity(), 5000);
    EXPECT_EQ(Values[4999], 4999 * 3);

    bTObjArray<TSI32> Objects;
    ByteReader        ObjectReader(Bytes, false);
    ASSERT_TRUE(Objects.Read(ObjectReader));
    EXPECT_EQ(Objects.GetCapacity(), 5000);
    EXPECT_EQ(Objects[1234], 1234 * 3);
}

TEST(ObjArrayStream, StringsRoundTripInTheStringForm)
{
    bTObjArray<bCString> Texts;
    Texts.Add("ab");
    Texts.Add("");
    ByteWriter Writer;
    Texts >> Writer;
    // Each string is a two-byte length followed by its characters without a terminator, so the
    // empty one is just two zero bytes.
    EXPECT_EQ(Writer.m_Bytes, (std::vector<TSU8>{1, 2, 0, 0, 0, 2, 0, 'a', 'b', 0, 0}));
    bTObjArray<bCString> Read;
    ByteReader           Reader(Writer.m_Bytes);
    ASSERT_TRUE(Read.Read(Reader));
    ASSERT_EQ(Read.GetCount(), 2);
    EXPECT_EQ(Read[0], bCString("ab"));
    EXPECT_TRUE(Read[1].IsEmpty());

    // A string cut short by the end of the stream fails the whole read.
    std::vector<TSU8> Cut = Writer.m_Bytes;
    // Eight bytes are the header, the length 2 and the "a", so the stream ends before the "b". The
    // two strings from the earlier read must be gone afterwards.
    Cut.resize(8);
    ByteReader CutReader(Cut);
    EXPECT_FALSE(Read.Read(CutReader));
    EXPECT_TRUE(Read.IsEmpty());
}

// --- reserved slots underneath ---------------------------------------------

namespace
{
    // The capacity the growth rule gives after appending to an array of
    // capacity a_iCapacity that is full.
    TSI32 RuleCapacityAfterAppend(TSI32 a_iCount, TSI32 a_iCapacity)
    {
        if (a_iCount < a_iCapacity)
            return a_iCapacity;
        // A full array of 100 gets 100 + 1 + 12 = 113. The limits match the table of growth cases
        // above, and both must change together if the rule does.
        TSI32 const iGrow = a_iCapacity < 32 ? 4 : (a_iCapacity > 8199 ? 1024 : a_iCapacity / 8);
        return a_iCount + 1 + iGrow;
    }
} // namespace

// Appending reports the capacities of the growth rule while the block grows
// geometrically underneath: it moves a logarithmic number of times, slots
// past the count up to the capacity are zero (value arrays) or default
// objects (object arrays), and no object is made beyond the capacity.
TEST(Array, AppendsReportTheRuleCapacityWhileTheBlockGrowsGeometrically)
{
    bTValArray<TSI32>   Values;
    bTPtrArray<int *>   Pointers;
    bTObjArray<Counted> Objects;
    Counted::ms_iLive       = 0;
    TSI32        iCapacity  = 0;
    TSI32        iGrowths   = 0;
    TSI32        iMoves[3]  = {};
    void const * arrLast[3] = {};
    for (TSI32 i = 0; i < 30000; ++i)
    {
        TSI32 const iBefore = iCapacity;
        iCapacity           = RuleCapacityAfterAppend(i, iCapacity);
        Values.Add(i + 1);
        // Made-up addresses that are never dereferenced. They start at 8, so no stored pointer can
        // be mistaken for a null slot.
        Pointers.Add(reinterpret_cast<int *>(static_cast<std::uintptr_t>(i + 1) * 8));
        Objects.AddNew().m_iValue = i + 1;
        ASSERT_EQ(Values.GetCapacity(), iCapacity) << i;
        ASSERT_EQ(Pointers.GetCapacity(), iCapacity) << i;
        ASSERT_EQ(Objects.GetCapacity(), iCapacity) << i;
        // Objects exist up to the reported capacity and no further, so the reserved memory behind
        // it must stay unconstructed.
        ASSERT_EQ(Counted::ms_iLive, iCapacity) << i;
        void const * arrNow[3] = {Values.GetArray(), Pointers.GetArray(), Objects.GetArray()};
        for (int k = 0; k < 3; ++k)
        {
            // A changed block address counts as one move. The last addresses start as null, so the
            // first allocation is counted too.
            iMoves[k] += arrNow[k] != arrLast[k] ? 1 : 0;
            arrLast[k] = arrNow[k];
        }
        if (iCapacity != iBefore)
        {
            ++iGrowths;
            // Slots between count and capacity come into reach when the capacity grows, so that is
            // when they are checked.
            for (TSI32 j = Values.GetCount(); j < iCapacity; ++j)
            {
                ASSERT_EQ(Values.GetArray()[j], 0) << j;
                ASSERT_EQ(Pointers.GetArray()[j], nullptr) << j;
                ASSERT_EQ(Objects.GetArray()[j].m_iValue, 0) << j;
            }
        }
    }
    // More than 50 capacity changes against fewer than 40 moves shows that many growths were
    // served from the reserve without relocating the block.
    EXPECT_GT(iGrowths, 50);
    for (int k = 0; k < 3; ++k)
        EXPECT_LT(iMoves[k], 40) << k;
    for (TSI32 i = 0; i < 30000; ++i)
        ASSERT_TRUE(Values[i] == i + 1 && Objects[i].m_iValue == i + 1) << i;

    // Dropped slots of a value array keep their bytes; slots the capacity
    // reaches again later are zero once more.
    Values.SetCount(10);
    // Slot 10 was filled with 10 + 1 and still reads 11 after the count fell to 10.
    EXPECT_EQ(Values.GetArray()[10], 11);
    bTValArray<TSI32> Exact;
    Exact.Reserve(3, -1);
    Exact.SetCount(3);
    Exact[0] = Exact[1] = Exact[2] = -1;
    // The array is full at an exact capacity of 3, so this gives 3 + 1 + 4 = 8. Slot 3 takes the
    // 5, and the slots 4 to 7 must be zero.
    Exact.Add(5);
    EXPECT_EQ(Exact.GetCapacity(), 8);
    for (TSI32 j = 4; j < 8; ++j)
        EXPECT_EQ(Exact.GetArray()[j], 0) << j;
}

TEST(Array, SwapAndMoveCarryTheReservedSlots)
{
    bTObjArray<std::string> Big;
    for (int i = 0; i < 1000; ++i)
        Big.Add(std::to_string(i));
    bTObjArray<std::string> Small;
    Small.Add("s");
    // The names no longer fit after this: Big holds the single "s" and Small the 1000 numbers.
    // Appending to both then shows that each block kept its own reserve size, since a mix-up would
    // write past the smaller block.
    Big.Swap(Small);
    for (int i = 0; i < 1000; ++i)
        Big.Add(std::string("b").append(std::to_string(i)));
    for (int i = 0; i < 1000; ++i)
        Small.Add(std::string("x").append(std::to_string(i)));
    ASSERT_EQ(Big.GetCount(), 1001);
    ASSERT_EQ(Small.GetCount(), 2000);
    EXPECT_EQ(Big[0], "s");
    EXPECT_EQ(Big[1000], "b999");
    EXPECT_EQ(Small[999], "999");
    EXPECT_EQ(Small[1999], "x999");
    bTObjArray<std::string> Moved(std::move(Small));
    for (int i = 0; i < 100; ++i)
        Moved.Add("m");
    EXPECT_EQ(Moved.GetCount(), 2100);
    EXPECT_EQ(Moved[1999], "x999");
    EXPECT_EQ(Small.GetCount(), 0);
    // The emptied source must have given up its capacity and reserve as well. It grows like a new
    // array, from 0 to 5.
    Small.Add("again");
    EXPECT_EQ(Small.GetCapacity(), 5);
}
