// Reads arbitrary bytes as a sequence of cooked meshes, the first byte
// choosing triangle mesh or convex hull for each. Bad input must give a null
// mesh, never crash, hang or allocate beyond what the bytes hold; an accepted
// mesh must take a shape, answer a ray and release cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/physx/ts_physx.h"

namespace
{
    class CAllocator : public NxUserAllocator
    {
    public:
        void * mallocDEBUG(size_t size, char const *, int) override { return std::malloc(size); }
        void * malloc(size_t size) override { return std::malloc(size); }
        void * realloc(void * p, size_t size) override { return std::realloc(p, size); }
        void   free(void * p) override { std::free(p); }
    };

    // Borrows the input bytes without copying them, so they must outlive the stream. All reads
    // move one shared cursor, which is how several meshes can follow each other in one input.
    class CBytes : public NxStream
    {
    public:
        CBytes(uint8_t const * a_p, size_t a_n) : m_p(a_p), m_n(a_n) {}
        NxU8 readByte() const override
        {
            NxU8 b = 0;
            readBuffer(&b, 1);
            return b;
        }
        NxU16 readWord() const override
        {
            // The bytes land in memory order, so the value follows the host's byte order: 34 12
            // reads as 0x1234 on a little-endian machine. The wider reads work the same way.
            NxU16 w = 0;
            readBuffer(&w, 2);
            return w;
        }
        NxU32 readDword() const override
        {
            NxU32 d = 0;
            readBuffer(&d, 4);
            return d;
        }
        NxF32 readFloat() const override
        {
            NxF32 f = 0;
            readBuffer(&f, 4);
            return f;
        }
        NxF64 readDouble() const override
        {
            NxF64 f = 0;
            readBuffer(&f, 8);
            return f;
        }
        void readBuffer(void * a_pOut, NxU32 a_u32Size) const override
        {
            // Past the end this supplies zeros and leaves the cursor at m_n: with two bytes left,
            // readDword gets those two and then two zeros. A short read is not reported, so only
            // getRemaining tells a loader that the data ran out.
            for (NxU32 i = 0; i < a_u32Size; ++i)
                static_cast<NxU8 *>(a_pOut)[i] = m_i < m_n ? m_p[m_i++] : 0;
        }
        NxStream & storeByte(NxU8) override { return *this; }
        NxStream & storeWord(NxU16) override { return *this; }
        NxStream & storeDword(NxU32) override { return *this; }
        NxStream & storeFloat(NxF32) override { return *this; }
        NxStream & storeDouble(NxF64) override { return *this; }
        NxStream & storeBuffer(void const *, NxU32) override { return *this; }
        NxU32      getRemaining() const override { return m_i < m_n ? NxU32(m_n - m_i) : 0; }
        bool       AtEnd() const { return m_i >= m_n; }

    private:
        uint8_t const * m_p;
        size_t          m_n;
        // Mutable because NxStream declares the reads const although they advance the cursor.
        mutable size_t  m_i = 0;
    };

    struct SWorld
    {
        // The SDK is handed this object's address, so it has to live as long as the SDK does.
        CAllocator     m_Allocator;
        NxPhysicsSDK * m_pSDK   = nullptr;
        NxScene *      m_pScene = nullptr;
        SWorld()
        {
            m_pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
            // A failed set-up says nothing about the input, so it stops the run instead of letting
            // inputs pass untested.
            if (!m_pSDK)
                std::abort();
            m_pScene = m_pSDK->createScene(NxSceneDesc());
            if (!m_pScene)
                std::abort();
        }
    };

    // Uses an accepted mesh as a shape and lets a ray find it.
    void Exercise(NxScene & a_Scene, NxShapeDesc const & a_Shape)
    {
        NxActorDesc a;
        a.pushShape(&a_Shape);
        NxActor * p = a_Scene.createActor(a);
        // The mesh stays the caller's, which releases it whether or not an actor was made.
        if (!p)
            return;
        NxRaycastHit Hit;
        // The ray drops from y = 100 through the origin. A mesh off that line is missed, which is
        // fine since the result is not checked.
        a_Scene.raycastClosestShape(NxRay(NxVec3(0, 100, 0), NxVec3(0, -1, 0)), NX_ALL_SHAPES, Hit);
        // The actor must go before the caller releases the mesh its shape uses, and the scene is
        // reused afterwards.
        a_Scene.releaseActor(*p);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    // Built on the first call and kept for later inputs, so whatever is left in the scene would
    // carry over to them.
    static SWorld s_World;
    CBytes        Stream(a_pData, a_Size);
    // Each round consumes at least its choosing byte, so the loop ends after eight meshes or when
    // the input does.
    for (int i = 0; i < 8 && !Stream.AtEnd(); ++i)
    {
        if (Stream.readByte() & 1)
        {
            NxConvexMesh * p = s_World.m_pSDK->createConvexMesh(Stream);
            // After a refusal the next choosing byte is read from wherever the failed load left
            // the cursor.
            if (!p)
                continue;
            NxConvexShapeDesc s;
            s.meshData = p;
            Exercise(*s_World.m_pScene, s);
            s_World.m_pSDK->releaseConvexMesh(*p);
        }
        else
        {
            NxTriangleMesh * p = s_World.m_pSDK->createTriangleMesh(Stream);
            if (!p)
                continue;
            NxTriangleMeshShapeDesc s;
            s.meshData = p;
            Exercise(*s_World.m_pScene, s);
            s_World.m_pSDK->releaseTriangleMesh(*p);
        }
    }
    return 0;
}
