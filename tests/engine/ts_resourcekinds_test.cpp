/*
 * Creates each of the eight resource kinds by its class name and checks what the kind declares:
 * its compiled extension, its data revision and the one Query method that answers for it. The
 * objects come from the property system by name, so a kind that is not registered there fails at
 * creation. No cache or module takes part, and a new object is expected to be Unloaded. The plain
 * base class is checked last for its neutral answers.
 */
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/components/resource/ts_speedtreeresource2.h"

#include "bedrock/kernel/ts_codec.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

TEST(ResourceKinds, EveryKindRegistersItsClassExtensionAndRevision)
{
    struct SCase
    {
        char const *                       pcClass;
        char const *                       pcCompiledExt;
        char const *                       pcRevision;
        // Most kinds compare through void *, which tests that the query returns the object's own
        // address, whatever the static type of the pointer.
        std::function<bool(eCResource2 &)> fnQuery; // the kind's own query gives the object itself
    };
    SCase const aCases[] = {
        {"eCImageResource2", "._ximg", "IM04", [](eCResource2 & r) { return r.QueryImage() == &r; }},
        {"eCMaterialResource2", "._xmat", "SM01", [](eCResource2 & r) { return r.QueryMaterial() == (void *)&r; }},
        {"eCMeshResource2", "._xmsh", "MS02", [](eCResource2 & r) { return r.QueryMesh() == (void *)&r; }},
        {"eCMotionResource2", "._xmot", "MO01", [](eCResource2 & r) { return r.QueryMotion() == (void *)&r; }},
        {"eCMotionActorResource2", "._xmac", "MA02",
         [](eCResource2 & r) { return r.QueryMotionActor() == (void *)&r; }},
        {"eCSoundResource2", "._xsnd", "SN04", [](eCResource2 & r) { return r.QuerySound() == (void *)&r; }},
        {"eCSpeedTreeResource2", "._xspt", "ST01", [](eCResource2 & r) { return r.QuerySpeedTree() == (void *)&r; }},
        {"eCCollisionMeshResource2", "._xcom", "CM00",
         [](eCResource2 & r) { return r.QueryCollisionMesh() == (void *)&r; }},
    };
    for (SCase const & Case : aCases)
    {
        // The unique_ptr deletes the new object at the end of the pass. The IsKindOf check has to
        // come before the static_cast, which itself verifies nothing at run time.
        std::unique_ptr<bCObjectBase> pObject(bCPropertyObjectTypeBase::QueryNewObject(Case.pcClass));
        ASSERT_NE(nullptr, pObject) << Case.pcClass;
        ASSERT_TRUE(pObject->IsKindOf(&eCResource2::GetThisType())) << Case.pcClass;
        eCResource2 & Resource = static_cast<eCResource2 &>(*pObject);
        EXPECT_STREQ(Case.pcCompiledExt, Resource.GetCompiledExt().GetText()) << Case.pcClass;
        TSU8 au8Revision[4];
        // The revision is four characters held as a number, low byte first, so writing it in
        // little-endian order gives back the text: 0x34304D49 becomes the bytes I, M, 0, 4.
        g_PutU32LE(au8Revision, Resource.GetDataRevision());
        EXPECT_EQ(0, std::memcmp(Case.pcRevision, au8Revision, 4)) << Case.pcClass;
        EXPECT_TRUE(Case.fnQuery(Resource)) << Case.pcClass;
        // Exactly one of the eight queries answers.
        int iAnswers = (Resource.QueryImage() != nullptr) + (Resource.QueryMaterial() != nullptr) +
                       (Resource.QueryMesh() != nullptr) + (Resource.QueryMotion() != nullptr) +
                       (Resource.QueryMotionActor() != nullptr) + (Resource.QuerySound() != nullptr) +
                       (Resource.QuerySpeedTree() != nullptr) + (Resource.QueryCollisionMesh() != nullptr);
        EXPECT_EQ(1, iAnswers) << Case.pcClass;
        EXPECT_EQ(eEResourceState_Unloaded, Resource.GetResourceState());
    }
    // The base belongs to no kind: its revision is 1, its extension is empty, and adding or
    // releasing a reference reports 0.
    eCResource2 Base;
    EXPECT_EQ(1u, Base.GetDataRevision());
    EXPECT_TRUE(Base.GetCompiledExt().IsEmpty());
    EXPECT_EQ(0u, Base.AddReference());
    EXPECT_EQ(0u, Base.ReleaseReference());
}
