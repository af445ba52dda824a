/*
 * Tests how graphics objects bind to a device, how repeated executes are filtered, and how masters
 * stand in for other objects, then checks the reference counting of interface objects. Two small
 * test classes ask their static eCGfxExecuteState which object to send and add one to that
 * object's counter, so the counters show what would have reached a device. The current device and
 * both execute states are static and outlive a test, so the fixture resets them before each of its
 * tests and drops the test's objects afterwards.
 */
#include <gtest/gtest.h>

#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxapi.h"
#include "engine/components/gfx/ts_gfxobject.h"

namespace
{
    // Sets the device the render contexts hand to new graphics objects.
    class eCTestContextAdmin : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    // Two devices to tell apart; nothing is ever called on them.
    eCAPIDevice * const g_pFirstDevice  = reinterpret_cast<eCAPIDevice *>(0x1000);
    eCAPIDevice * const g_pSecondDevice = reinterpret_cast<eCAPIDevice *>(0x2000);

    // An executable class with one master, and one bound to texture units:
    // each counts the state it sent.
    TSU32 g_u32ExecuteCalls = 0;
    void  CountExecute()
    {
        ++g_u32ExecuteCalls;
    }

    class eCTestLight : public eCGfxObject
    {
    public:
        static eCGfxExecuteState ms_State;

        eCTestLight() = default;
        // The base is default-constructed and the copying happens in the body, once the colour and
        // the counter hold their initial zeros. A virtual call made from here reaches this class's
        // OnCopyFrom, but not an override in a class derived from it.
        eCTestLight(eCTestLight const & a_Source) : eCGfxObject() { CopyConstructFrom(a_Source); }

        // Takes over the colour only, so a copy's m_u32Sent still starts at 0. The cast is
        // unchecked, so the source must be an eCTestLight.
        TSBool OnCopyFrom(bCObjectBase const & a_Source) override
        {
            m_u32Colour = static_cast<eCTestLight const &>(a_Source).m_u32Colour;
            SetChanged();
            return TSTrue;
        }

        void SetColour(TSU32 a_u32Colour)
        {
            m_u32Colour = a_u32Colour;
            // Marks the object as changed so that the next Execute sends it even if it is already
            // the active one; without this the new colour would be skipped.
            SetChanged();
        }

        bEResult Execute() override
        {
            bEResult      enuResult;
            // BeginExecute picks the object to send, which may be a master instead of this one.
            // Null means there is nothing to send, and enuResult then tells why: bEResult_Ok for
            // an unchanged object that is already active, bEResult_False for one without a device.
            eCTestLight * pLight = static_cast<eCTestLight *>(ms_State.BeginExecute(*this, enuResult));
            if (!pLight)
                return enuResult;
            // Counts on the returned object, not on this one; the master test relies on that to
            // see who was sent. The cast above requires each master of this state to be an
            // eCTestLight.
            ++pLight->m_u32Sent;
            return bEResult_Ok;
        }

        TSU32 m_u32Colour = 0;
        TSU32 m_u32Sent   = 0;
    };
    // One unit only, so a light's active object and master are both found at index 0.
    eCGfxExecuteState eCTestLight::ms_State(1);

    class eCTestImage : public eCGfxObject
    {
    public:
        static eCGfxExecuteState ms_State;

        // Stores the number unchecked, which lets a test put an image on a unit outside the valid
        // range.
        void SetUnit(TSU32 a_u32Unit) { m_u32UnitNumber = a_u32Unit; }

        bEResult Execute()
        {
            bEResult      enuResult;
            eCTestImage * pImage = static_cast<eCTestImage *>(ms_State.BeginExecute(*this, enuResult));
            if (!pImage)
                return enuResult;
            ++pImage->m_u32Sent;
            return bEResult_Ok;
        }

        TSU32 m_u32Sent = 0;
    };
    // Sixteen units, numbered 0 to 15; 16 is the first number out of range.
    eCGfxExecuteState eCTestImage::ms_State(16);

    class GfxObject : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            eCTestContextAdmin::SetDevice(g_pFirstDevice);
            for (eCGfxExecuteState * pState : {&eCTestLight::ms_State, &eCTestImage::ms_State})
            {
                // Runs to 16 for both states although the light's has a single unit; SetMaster
                // ignores the units beyond it.
                for (TSU32 i = 0; i < 16; ++i)
                    pState->SetMaster(i, nullptr);
                pState->SetCallback(nullptr);
                // A test may have left optimisation disabled, and then the checks for skipped
                // executes in the next one would fail.
                pState->EnableOptimization();
            }
            g_u32ExecuteCalls = 0;
        }
        void TearDown() override
        {
            eCTestContextAdmin::SetDevice(nullptr);
            // The execute states remember objects by address across tests. Forgetting them here
            // keeps a later test from finding an old object as the active one. The list holds base
            // pointers and not the class, so both states are asked.
            for (eCGfxObject * pObject : m_arrObjects)
            {
                eCTestLight::ms_State.Forget(pObject);
                eCTestImage::ms_State.Forget(pObject);
            }
        }

        // Registers an object for TearDown and hands it back, so that creation and registration
        // fit in one expression. It takes no reference: each test still releases its own.
        template <typename T> T & Made(T & a_Object)
        {
            m_arrObjects.push_back(&a_Object);
            return a_Object;
        }

        std::vector<eCGfxObject *> m_arrObjects;
    };

    TEST_F(GfxObject, CreationBindsTheCurrentDeviceOnce)
    {
        eCTestLight Light;
        EXPECT_FALSE(Light.IsValid());
        EXPECT_EQ(Light.GetAPIDevice(), nullptr);
        ASSERT_EQ(Light.Create(), bEResult_Ok);
        EXPECT_TRUE(Light.IsValid());
        EXPECT_EQ(Light.GetAPIDevice(), g_pFirstDevice);
        // Create on a valid object succeeds but keeps the first device. Only after Destroy does
        // the next Create pick up the second one.
        eCTestContextAdmin::SetDevice(g_pSecondDevice);
        ASSERT_EQ(Light.Create(), bEResult_Ok);
        EXPECT_EQ(Light.GetAPIDevice(), g_pFirstDevice);
        Light.Destroy();
        EXPECT_FALSE(Light.IsValid());
        EXPECT_EQ(Light.GetAPIDevice(), nullptr);
        EXPECT_TRUE(Light.IsChanged());
        EXPECT_EQ(Light.GetReferenceCount(), 1u); // invalidation frees and counts nothing
        ASSERT_EQ(Light.Create(), bEResult_Ok);
        EXPECT_EQ(Light.GetAPIDevice(), g_pSecondDevice);
        EXPECT_STREQ(Light.GetClassName().GetText(), "eCGfxObject");
    }

    TEST_F(GfxObject, ACopyTakesTheCurrentDeviceAndTheSourcesState)
    {
        eCTestLight Source;
        Source.SetColour(0xFF00FF00u);
        eCTestContextAdmin::SetDevice(g_pSecondDevice);
        eCTestLight Copy(Source);
        // The copy is valid without a call to Create and has the device that is current now, while
        // the source, never created, stays invalid.
        EXPECT_TRUE(Copy.IsValid());
        EXPECT_EQ(Copy.GetAPIDevice(), g_pSecondDevice);
        EXPECT_EQ(Copy.m_u32Colour, 0xFF00FF00u);
        EXPECT_FALSE(Source.IsValid());
    }

    TEST_F(GfxObject, AnUnchangedActiveObjectIsSentOnceUntilAReset)
    {
        eCTestLight & Light = Made(*new eCTestLight);
        ASSERT_EQ(Light.Create(), bEResult_Ok);
        eCTestLight::ms_State.SetCallback(&CountExecute);
        eCTestLight::ms_State.ResetCachedStates();
        EXPECT_EQ(Light.Execute(), bEResult_Ok);
        EXPECT_EQ(Light.Execute(), bEResult_Ok);
        EXPECT_EQ(Light.m_u32Sent, 1u);
        EXPECT_EQ(eCTestLight::ms_State.GetActive(0), &Light);
        // A reset sends the active, unchanged object once more.
        eCTestLight::ms_State.ResetCachedStates();
        EXPECT_EQ(Light.Execute(), bEResult_Ok);
        EXPECT_EQ(Light.Execute(), bEResult_Ok);
        EXPECT_EQ(Light.m_u32Sent, 2u);
        // A change sends it too.
        Light.SetColour(7);
        EXPECT_EQ(Light.Execute(), bEResult_Ok);
        EXPECT_EQ(Light.m_u32Sent, 3u);
        // The callback counts every execute, sent or skipped.
        EXPECT_EQ(g_u32ExecuteCalls, 5u);
        // Without optimisation every execute sends.
        eCTestLight::ms_State.DisableOptimization();
        EXPECT_EQ(Light.Execute(), bEResult_Ok);
        EXPECT_EQ(Light.Execute(), bEResult_Ok);
        EXPECT_EQ(Light.m_u32Sent, 5u);
        Light.ReleaseReference();
    }

    TEST_F(GfxObject, AnotherObjectIsSentAndWithoutADeviceNothingHappens)
    {
        eCTestLight & First  = Made(*new eCTestLight);
        eCTestLight & Second = Made(*new eCTestLight);
        First.Create();
        Second.Create();
        eCTestLight::ms_State.SetCallback(&CountExecute);
        EXPECT_EQ(First.Execute(), bEResult_Ok);
        EXPECT_EQ(Second.Execute(), bEResult_Ok);
        // First is unchanged but Second has become the active object, so First is sent again and
        // ends with two sends against one for Second.
        EXPECT_EQ(First.Execute(), bEResult_Ok);
        EXPECT_EQ(First.m_u32Sent, 2u);
        EXPECT_EQ(Second.m_u32Sent, 1u);
        eCTestLight & Uncreated = Made(*new eCTestLight);
        EXPECT_EQ(Uncreated.Execute(), bEResult_False);
        EXPECT_EQ(Uncreated.m_u32Sent, 0u);
        EXPECT_EQ(g_u32ExecuteCalls, 3u); // no callback without a device
        EXPECT_EQ(eCTestLight::ms_State.GetActive(0), &First);
        First.ReleaseReference();
        Second.ReleaseReference();
        Uncreated.ReleaseReference();
    }

    TEST_F(GfxObject, AMasterReplacesEveryObjectOfItsClass)
    {
        eCTestLight & Master = Made(*new eCTestLight);
        eCTestLight & Other  = Made(*new eCTestLight);
        Master.Create();
        Other.Create();
        eCTestLight::ms_State.SetMaster(0, &Master);
        EXPECT_EQ(eCTestLight::ms_State.GetMaster(0), &Master);
        EXPECT_EQ(Other.Execute(), bEResult_Ok);
        EXPECT_EQ(Master.m_u32Sent, 1u);
        EXPECT_EQ(Other.m_u32Sent, 0u);
        EXPECT_EQ(eCTestLight::ms_State.GetActive(0), &Master);
        // With the master gone, Other stands for itself again. The active object is still Master,
        // so Other is sent.
        eCTestLight::ms_State.SetMaster(0, nullptr);
        EXPECT_EQ(Other.Execute(), bEResult_Ok);
        EXPECT_EQ(Other.m_u32Sent, 1u);
        Master.ReleaseReference();
        Other.ReleaseReference();
    }

    TEST_F(GfxObject, AUnitMasterReplacesOnlyTheImagesOfItsUnit)
    {
        eCTestImage & Master  = Made(*new eCTestImage);
        eCTestImage & OnUnit3 = Made(*new eCTestImage);
        eCTestImage & OnUnit4 = Made(*new eCTestImage);
        for (eCTestImage * pImage : {&Master, &OnUnit3, &OnUnit4})
            pImage->Create();
        OnUnit3.SetUnit(3);
        OnUnit4.SetUnit(4);
        eCTestImage::ms_State.SetMaster(3, &Master);
        // SetMaster also gives the master the number of the unit it serves, here 3.
        EXPECT_EQ(Master.GetUnitNumber(), 3u);
        EXPECT_EQ(OnUnit3.Execute(), bEResult_Ok);
        EXPECT_EQ(OnUnit4.Execute(), bEResult_Ok);
        EXPECT_EQ(Master.m_u32Sent, 1u);
        EXPECT_EQ(OnUnit3.m_u32Sent, 0u);
        EXPECT_EQ(OnUnit4.m_u32Sent, 1u);
        EXPECT_EQ(eCTestImage::ms_State.GetActive(3), &Master);
        EXPECT_EQ(eCTestImage::ms_State.GetActive(4), &OnUnit4);
        // Units beyond the class's are ignored or answer null.
        eCTestImage::ms_State.SetMaster(16, &OnUnit4);
        EXPECT_EQ(OnUnit4.GetUnitNumber(), 4u);
        EXPECT_EQ(eCTestImage::ms_State.GetMaster(16), nullptr);
        EXPECT_EQ(eCTestImage::ms_State.GetActive(16), nullptr);
        OnUnit4.SetUnit(16);
        EXPECT_EQ(OnUnit4.Execute(), bEResult_False);
        // Masters made of one another end the walk at the first that is its
        // unit's master.
        eCTestImage::ms_State.SetMaster(4, &Master); // Master now serves unit 4
        EXPECT_EQ(OnUnit3.Execute(), bEResult_Ok);
        EXPECT_EQ(Master.m_u32Sent, 2u); // changed unit: not the active one of unit 4 yet
        for (eCTestImage * pImage : {&Master, &OnUnit3, &OnUnit4})
            pImage->ReleaseReference();
    }

    // --- interface objects ---

    TSU32 g_u32Destroyed = 0;

    class eCTestTexture : public eCAPIRefCounted
    {
    public:
        ~eCTestTexture() override { ++g_u32Destroyed; }
    };

    TEST(GfxInterfaceObject, ReleaseDestroysOnTheLastReferenceOnly)
    {
        // This test runs without the fixture, so it clears the counter itself.
        g_u32Destroyed           = 0;
        eCTestTexture * pTexture = new eCTestTexture;
        ASSERT_NE(pTexture, nullptr);
        EXPECT_EQ(pTexture->GetReferenceCount(), 1u);
        EXPECT_EQ(pTexture->AddRef(), 2u);
        EXPECT_EQ(pTexture->Release(), 1u);
        EXPECT_EQ(g_u32Destroyed, 0u);
        // Copy lives on the stack and is destroyed at the end of the test, after the last check,
        // so its destructor doesn't add to the count of 1 expected below.
        eCTestTexture Copy(*pTexture); // the count is taken over as a value
        EXPECT_EQ(Copy.GetReferenceCount(), 1u);
        EXPECT_EQ(pTexture->Release(), 0u);
        EXPECT_EQ(g_u32Destroyed, 1u);
    }
} // namespace
