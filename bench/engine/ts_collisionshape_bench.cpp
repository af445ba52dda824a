// Collision shapes and contacts:
// - BM_ContactIterator_Walk: a contact pair of 8 shape pairs x 2 patches x 4
//   points walked whole, with the average contact point and the other shape
//   of every shape pair, against BM_Baseline_ContactStreamWalk, the SDK's
//   contact-stream walker over the same stream doing the same sums.
// - BM_CollisionShape_Stream10k: 10,000 mixed shapes written and read back
//   through the property-object stream, against BM_Baseline_MemcpyShapeBytes,
//   a memcpy of the same byte count (the stream's overhead).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "platform/physx/ts_physx.h"

namespace
{
    // Passes the SDK's memory requests to the C heap and ignores the debug variant's file and
    // line. The std:: is needed: a plain malloc in here would name the member and call itself.
    class CAllocator : public NxUserAllocator
    {
    public:
        void * mallocDEBUG(size_t size, char const *, int) override { return std::malloc(size); }
        void * malloc(size_t size) override { return std::malloc(size); }
        void * realloc(void * p, size_t size) override { return std::realloc(p, size); }
        void   free(void * p) override { std::free(p); }
    };

    // An SDK scene with 16 sphere actors (user data: an entity stand-in per
    // actor) and a contact stream over them.
    struct SContacts
    {
        SContacts()
        {
            // One SDK per process: when an earlier benchmark started the
            // engine's physics scene, its SDK takes this scene too.
            m_pSDK    = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
            // Remembers whether this scene made the SDK, since the destructor may release it only
            // then. A borrowed one still belongs to the engine's physics scene.
            m_bOwnSDK = m_pSDK != nullptr;
            if (!m_pSDK)
                if (eCPhysicsScene * pEngine = eCPhysicsScene::GetInstance())
                    m_pSDK = pEngine->GetSDK();
            m_pScene = m_pSDK ? m_pSDK->createScene(NxSceneDesc()) : nullptr;
            // Covers a missing SDK as well as a failed scene. There is no benchmark state here to
            // report a skip to, so the program ends.
            if (!m_pScene)
                std::abort();
            for (int i = 0; i < 16; ++i)
            {
                // The actor description keeps a pointer to the sphere description, so both have to
                // live until createActor returns.
                NxSphereShapeDesc Sphere;
                NxActorDesc       Actor;
                Actor.globalPose.t = NxVec3(NxReal(i) * 3.0f, 0, 0);
                Actor.pushShape(&Sphere);
                NxActor * pActor = m_pScene->createActor(Actor);
                if (!pActor)
                    std::abort();
                // Even actors get entity 0 and odd ones entity 1, so in a pair of shapes 2 * iPair
                // and 2 * iPair + 1 the first belongs to entity 0 and the second to entity 1.
                pActor->userData = &m_arrEntities[i % 2];
                m_arrShapes.push_back(pActor->getShapes()[0]);
            }
            auto put  = [this](NxU32 w) { m_arrStream.push_back(w); };
            auto putf = [&put](NxReal f)
            {
                // Stores the float's bit pattern in the word; a cast would round the value to an
                // integer instead.
                NxU32 w;
                std::memcpy(&w, &f, 4);
                put(w);
            };
            auto putp = [&put](void const * p)
            {
                // A pointer takes two words, the low half first. Widening to 64 bits beforehand
                // keeps the shift by 32 defined where pointers have 32 bits.
                std::uint64_t const u = reinterpret_cast<std::uintptr_t>(p);
                put(NxU32(u)), put(NxU32(u >> 32));
            };
            // Writes the layout the SDK's stream walker reads: the number of pairs, then per pair
            // two shapes and a patch count, per patch a normal and a point count, per point a
            // position and a separation. That is 45 words a pair, 1 + 8 * 45 = 361 in total. A
            // count that does not match what follows would send the walker astray.
            put(8);
            for (int iPair = 0; iPair < 8; ++iPair)
            {
                putp(m_arrShapes[2 * iPair]), putp(m_arrShapes[2 * iPair + 1]);
                put(2);
                for (int iPatch = 0; iPatch < 2; ++iPatch)
                {
                    putf(0), putf(1), putf(0);
                    put(4);
                    // The position is made of the pair, patch and point numbers, so the sums can
                    // be checked by hand. x averages 3.5 over the 64 points, and z adds up to 6 in
                    // a patch.
                    for (int iPoint = 0; iPoint < 4; ++iPoint)
                        putf(NxReal(iPair)), putf(NxReal(iPatch)), putf(NxReal(iPoint)), putf(-0.01f);
                }
            }
            // Set once the stream is complete, because an earlier push_back could have moved the
            // vector's memory.
            m_Pair.stream = m_arrStream.data();
        }
        // The scene has to go before its SDK. The allocator is a member and so outlives this body,
        // which the SDK needs to free its memory.
        ~SContacts()
        {
            m_pSDK->releaseScene(*m_pScene);
            if (m_bOwnSDK)
                m_pSDK->release();
        }
        CAllocator             m_Allocator;
        NxPhysicsSDK *         m_pSDK           = nullptr;
        bool                   m_bOwnSDK        = false;
        NxScene *              m_pScene         = nullptr;
        int                    m_arrEntities[2] = {};
        std::vector<NxShape *> m_arrShapes;
        std::vector<NxU32>     m_arrStream;
        NxContactPair          m_Pair;
    };

    void BM_ContactIterator_Walk(benchmark::State & a_State)
    {
        SContacts        Contacts;
        // The address of an int posing as an entity, the same one the even actors carry as user
        // data. No eCEntity lives there, so it may serve for comparing but must not be read
        // through.
        eCEntity const * pSelf = reinterpret_cast<eCEntity const *>(&Contacts.m_arrEntities[0]);
        for (auto _ : a_State)
        {
            // An iterator moves forward through the stream once, so each iteration starts with a
            // new one.
            eCContactIterator It(Contacts.m_Pair);
            TSF32             fSum = It.GetAvgCollisionPosition().GetX();
            while (It.GoNextShape())
            {
                benchmark::DoNotOptimize(It.GetOtherShape(pSelf));
                while (It.GoNextPatch())
                    while (It.GoNextPoint())
                        fSum += It.GetPoint().GetZ() + It.GetSeparation();
            }
            benchmark::DoNotOptimize(fSum);
        }
    }
    BENCHMARK(BM_ContactIterator_Walk);

    void BM_Baseline_ContactStreamWalk(benchmark::State & a_State)
    {
        SContacts    Contacts;
        void const * pSelf = &Contacts.m_arrEntities[0];
        for (auto _ : a_State)
        {
            // The average: a walk of its own, as the iterator makes one.
            NxContactStreamIterator Avg(Contacts.m_Pair.stream);
            NxVec3                  vecSum(0.0f);
            NxU32                   u32Count = 0;
            while (Avg.goNextPair())
                while (Avg.goNextPatch())
                    while (Avg.goNextPoint())
                        vecSum += Avg.getPoint(), ++u32Count;
            // The factor 100 turns the SDK's metres into the engine's centimetres, here 3.5 into
            // 350. The points add 9,600 for z and -64 for the separations, so fSum ends near
            // 9,886. A stream without points would give 0 instead of a division by zero.
            TSF32                   fSum = u32Count ? vecSum.x * 100.0f / NxReal(u32Count) : 0.0f;
            NxContactStreamIterator Walk(Contacts.m_Pair.stream);
            while (Walk.goNextPair())
            {
                NxShape * pFirst = Walk.getShape(0);
                // Picks the shape that is not on the given entity's actor. With this stream the
                // first shape is on that actor in every pair, so the second one is taken.
                benchmark::DoNotOptimize(pFirst->getActor().userData == pSelf ? Walk.getShape(1)->userData
                                                                              : pFirst->userData);
                while (Walk.goNextPatch())
                    while (Walk.goNextPoint())
                        fSum += Walk.getPoint().z * 100.0f + Walk.getSeparation() * 100.0f;
            }
            benchmark::DoNotOptimize(fSum);
        }
    }
    BENCHMARK(BM_Baseline_ContactStreamWalk);

    // 10,000 shapes: boxes, spheres, capsules, points and meshes in turn.
    std::vector<eCCollisionShape *> MixedShapes()
    {
        std::vector<eCCollisionShape *> arrShapes;
        for (int i = 0; i < 10000; ++i)
        {
            auto *      pShape = static_cast<eCCollisionShape *>(eCCollisionShape::CreateObject());
            // Varies the sizes and positions from 0 to 96. As 97 and 5 share no factor, each of
            // the five kinds meets every value, and a kind and value repeat together after 485
            // shapes.
            TSF32 const f      = TSF32(i % 97);
            switch (i % 5)
            {
            case 0:
            {
                bCOrientedBox Box;
                Box.SetCenter(bCVector(f, 0, 0));
                Box.SetExtent(bCVector(1, 2, 3));
                bCMatrix3 mat;
                mat.SetIdentity();
                Box.SetOrientation(mat);
                pShape->SetShape(Box);
                break;
            }
            case 1:
                pShape->SetShape(bCSphere(bCVector(f), 2.0f));
                break;
            case 2:
            {
                bCCapsule Capsule;
                // The height can be 0: i = 97 is a capsule, as 97 % 5 is 2, and has f = 0.
                Capsule.SetHeight(f), Capsule.SetRadius(1.0f);
                pShape->SetShape(Capsule);
                break;
            }
            case 3:
                pShape->SetShape(bCVector(f, f, f));
                break;
            default:
                // A mesh shape is given by name, with a number from 0 to 6 beside it: i = 4 gets 4
                // and i = 9 gets 2.
                pShape->SetShape(bCString("Rock_COL._xcom"), TSU16(i % 7), TSFalse);
                break;
            }
            pShape->SetGroup(eEShapeGroup_Dynamic);
            arrShapes.push_back(pShape);
        }
        // The caller takes over one reference per shape and has to release them.
        return arrShapes;
    }

    // Writes the shapes one after another, rewinds, and reads back as many objects as were
    // written, so the reads line up with the writes. Returns the stream's size in bytes, which
    // also sets the amount the memcpy baseline copies.
    TSI64 StreamShapes(std::vector<eCCollisionShape *> const & a_arrShapes)
    {
        bCMemoryStream Stream;
        for (eCCollisionShape * pShape : a_arrShapes)
            bCPropertyObjectTypeBase::WriteObject(Stream, pShape);
        TSI64 const i64Size = Stream.GetSize();
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        for (std::size_t i = 0; i < a_arrShapes.size(); ++i)
        {
            bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
            if (!pRead)
                std::abort();
            // The object read back is dropped at once, so the measured time includes making and
            // destroying 10,000 shapes.
            static_cast<eCCollisionShape *>(pRead)->ReleaseReference();
        }
        return i64Size;
    }

    void BM_CollisionShape_Stream10k(benchmark::State & a_State)
    {
        std::vector<eCCollisionShape *> const arrShapes = MixedShapes();
        TSI64                                 i64Bytes  = 0;
        // The shapes are built before the loop. The stream is made anew inside it, so its growth
        // is measured too.
        for (auto _ : a_State)
            i64Bytes = StreamShapes(arrShapes);
        a_State.counters["bytes"] = double(i64Bytes);
        for (eCCollisionShape * pShape : arrShapes)
            pShape->ReleaseReference();
    }
    BENCHMARK(BM_CollisionShape_Stream10k)->Unit(benchmark::kMillisecond);

    void BM_Baseline_MemcpyShapeBytes(benchmark::State & a_State)
    {
        std::vector<eCCollisionShape *> const arrShapes = MixedShapes();
        // One untimed pass through the stream finds the byte count, after which the shapes are no
        // longer needed.
        std::size_t const                     uBytes    = static_cast<std::size_t>(StreamShapes(arrShapes));
        for (eCCollisionShape * pShape : arrShapes)
            pShape->ReleaseReference();
        // The buffers are allocated and filled before the loop, so page faults and allocation stay
        // out of the copy's time.
        std::vector<char> arrFrom(uBytes, 1), arrTo(uBytes), arrBack(uBytes);
        for (auto _ : a_State)
        {
            // Two copies, one standing for the write and one for the read back.
            std::memcpy(arrTo.data(), arrFrom.data(), uBytes);
            std::memcpy(arrBack.data(), arrTo.data(), uBytes);
            benchmark::DoNotOptimize(arrBack.data());
        }
        a_State.counters["bytes"] = double(uBytes);
    }
    BENCHMARK(BM_Baseline_MemcpyShapeBytes)->Unit(benchmark::kMillisecond);
} // namespace
