/*
 * Loads actors, skeletal motions and morph motions from byte buffers and writes them back in the
 * same little-endian layout. A loader pulls its fields through a Reader whose first failure
 * sticks, so later reads give zeros and the loops stop without a test after each field. Counts are
 * held against the bytes left before an array is sized, which ties allocations to the size of the
 * input. Finish then accepts the object only if the data is used up exactly and Finalize succeeds;
 * otherwise the object is deleted and null is returned. The write functions must emit their fields
 * in the very order the loaders read them.
 */
#include "platform/emfx/ts_emfxfile.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace AnimKit
{
    namespace
    {
        // The version of both motion formats, and the default for the Header methods of Reader and
        // Writer.
        constexpr std::uint32_t g_u32Version = 1;
        // Actor files of version 2 give each material its specular colour and shine.
        constexpr std::uint32_t g_u32ActorVersion = 2;
        // Shared by both directions: Reader::Text rejects longer texts and Writer::Text cuts them,
        // so a written text stays within what can be loaded.
        constexpr std::uint32_t g_u32MaxText      = 1024;
        // Caps sub-motions and morph tracks alike. The error texts of both loaders spell the
        // number out, so they have to change with it.
        constexpr std::uint32_t g_u32MaxTracks    = 4096;

        // Reads little-endian values; any read past the end fails the reader for good.
        class Reader
        {
        public:
            // Null data counts as empty, so the first read fails instead of touching the pointer.
            // The bytes are borrowed and must outlive the reader; a_pError may be null.
            Reader(void const * a_pData, std::size_t a_Size, String * a_pError)
                : m_pData(static_cast<std::uint8_t const *>(a_pData)), m_Size(a_pData ? a_Size : 0), m_pError(a_pError)
            {
            }

            bool        Failed() const { return m_bFailed; }
            std::size_t Left() const { return m_Size - m_Pos; }

            // Only the first failure writes its text, because later ones tend to be consequences
            // of it. The result is false in each case, so callers can return the call itself.
            bool Fail(char const * a_pcWhat, std::uint64_t a_u64Value = 0)
            {
                if (!m_bFailed && m_pError)
                {
                    char acText[256];
                    // A read of 4 bytes with 2 left at position 10 reports "the data ends early
                    // (4) at byte 10".
                    std::snprintf(acText, sizeof(acText), "%s (%" PRIu64 ") at byte %zu", a_pcWhat, a_u64Value, m_Pos);
                    *m_pError = acText;
                }
                m_bFailed = true;
                return false;
            }

            // Reads all the bytes or none: on failure neither the output nor the position changes.
            bool Bytes(void * a_pOut, std::size_t a_Count)
            {
                if (m_bFailed)
                    return false;
                // Comparing with the bytes left avoids the sum of position and count, which could
                // wrap around for a huge count.
                if (a_Count > Left())
                    return Fail("the data ends early", a_Count);
                std::memcpy(a_pOut, m_pData + m_Pos, a_Count);
                m_Pos += a_Count;
                return true;
            }
            std::uint8_t U8()
            {
                // The zero is what callers get from a failed read, here and in the wider reads
                // below.
                std::uint8_t u = 0;
                Bytes(&u, 1);
                return u;
            }
            std::uint16_t U16()
            {
                std::uint8_t a[2] = {};
                Bytes(a, 2);
                // Shifts make the result independent of the machine's byte order: the bytes 34 12
                // give 0x1234.
                return static_cast<std::uint16_t>(a[0] | a[1] << 8);
            }
            std::uint32_t U32()
            {
                std::uint8_t a[4] = {};
                Bytes(a, 4);
                // The casts come before the shifts because a plain byte is promoted to a signed
                // int, where a top byte of 0x80 or more would shift into the sign bit.
                return static_cast<std::uint32_t>(a[0]) | static_cast<std::uint32_t>(a[1]) << 8 |
                       static_cast<std::uint32_t>(a[2]) << 16 | static_cast<std::uint32_t>(a[3]) << 24;
            }
            std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
            float        F32()
            {
                std::uint32_t const u = U32();
                float               f;
                // Copies the bit pattern unchanged. NaN and infinity pass through, so a caller
                // that needs a finite value has to test for it.
                std::memcpy(&f, &u, 4);
                return f;
            }
            Vec3 V3()
            {
                Vec3 v;
                // One statement per component fixes the reading order, which function arguments
                // would leave unspecified.
                v.x = F32();
                v.y = F32();
                v.z = F32();
                return v;
            }
            Quat Q()
            {
                Quat q;
                q.x = F32();
                q.y = F32();
                q.z = F32();
                q.w = F32();
                return q;
            }
            // A text is a 16-bit length followed by that many bytes without a terminator. On
            // failure a_strOut keeps its old contents.
            bool Text(String & a_strOut)
            {
                std::uint16_t const u16Length = U16();
                if (m_bFailed)
                    return false;
                if (u16Length > g_u32MaxText)
                    return Fail("a text is longer than 1,024 bytes", u16Length);
                if (u16Length > Left())
                    return Fail("a text runs past the end", u16Length);
                a_strOut.assign(reinterpret_cast<char const *>(m_pData + m_Pos), u16Length);
                m_Pos += u16Length;
                return true;
            }
            // A count of records of at least a_MinBytes each that must fit the bytes left and the cap.
            bool Count(std::uint32_t & a_u32Out, std::size_t a_MinBytes, std::uint32_t a_u32Cap, char const * a_pcWhat)
            {
                // The count is stored even when it is then refused, so a loop that runs up to it
                // must also test Failed().
                a_u32Out = U32();
                if (m_bFailed)
                    return false;
                if (a_u32Out > a_u32Cap)
                    return Fail(a_pcWhat, a_u32Out);
                // With 10 bytes left and records of at least 4, a count of 2 passes and 3 fails.
                // The product is taken in 64 bits, since 0x20000000 records of 16 bytes would wrap
                // to 0 in 32.
                if (a_MinBytes != 0 && static_cast<std::uint64_t>(a_u32Out) * a_MinBytes > Left())
                    return Fail(a_pcWhat, a_u32Out);
                return true;
            }
            // Expects four magic bytes without a terminator, then a version from 1 up to
            // a_u32Newest. It has to be the first read, as the magic opens the data.
            bool Header(char const * a_pcMagic, std::uint32_t a_u32Newest = g_u32Version)
            {
                char acMagic[4] = {};
                if (!Bytes(acMagic, 4))
                    return false;
                if (std::memcmp(acMagic, a_pcMagic, 4) != 0)
                    return Fail("the magic is wrong");
                m_u32Version = U32();
                if (!m_bFailed && (m_u32Version < 1 || m_u32Version > a_u32Newest))
                    return Fail("the version is unknown", m_u32Version);
                return !m_bFailed;
            }
            std::uint32_t GetVersion() const { return m_u32Version; }
            // To be called after the last field: leftover bytes count as a failure, and so does
            // anything that went wrong earlier.
            bool          AtEnd()
            {
                if (!m_bFailed && Left() != 0)
                    return Fail("bytes follow the end of the data", Left());
                return !m_bFailed;
            }

        private:
            std::uint8_t const * m_pData;
            std::size_t          m_Size;
            std::size_t          m_Pos = 0;
            String *             m_pError;
            bool                 m_bFailed    = false;
            // Stays 0 until Header has read it. LoadActor uses it to decide which material fields
            // are present.
            std::uint32_t        m_u32Version = 0;
        };

        // Appends to an array that it holds by reference, so earlier contents stay and the array
        // must outlive the writer. Its methods mirror those of Reader and have to keep the same
        // sizes and byte order.
        class Writer
        {
        public:
            explicit Writer(ByteArray & a_Out) : m_Out(a_Out) {}
            void Bytes(void const * a_pData, std::size_t a_Count)
            {
                auto const * p = static_cast<std::uint8_t const *>(a_pData);
                m_Out.insert(m_Out.end(), p, p + a_Count);
            }
            void U8(std::uint8_t u) { m_Out.push_back(u); }
            void U16(std::uint16_t u)
            {
                U8(static_cast<std::uint8_t>(u));
                U8(static_cast<std::uint8_t>(u >> 8));
            }
            void U32(std::uint32_t u)
            {
                for (int i = 0; i < 4; ++i)
                    U8(static_cast<std::uint8_t>(u >> (8 * i)));
            }
            // The conversion keeps the bits: -1 is written as FF FF FF FF, which Reader::I32 turns
            // back into -1.
            void I32(std::int32_t i) { U32(static_cast<std::uint32_t>(i)); }
            void F32(float f)
            {
                std::uint32_t u;
                std::memcpy(&u, &f, 4);
                U32(u);
            }
            void V3(Vec3 const & v)
            {
                F32(v.x);
                F32(v.y);
                F32(v.z);
            }
            void Q(Quat const & q)
            {
                F32(q.x);
                F32(q.y);
                F32(q.z);
                F32(q.w);
            }
            // Texts longer than the format allows are cut.
            void Text(String const & a_str)
            {
                std::size_t const Length = a_str.size() > g_u32MaxText ? g_u32MaxText : a_str.size();
                // The stored length is the one after cutting, so a text of 1,030 bytes is
                // announced as 1,024 and the next field is found where the reader looks for it.
                U16(static_cast<std::uint16_t>(Length));
                Bytes(a_str.data(), Length);
            }
            void Header(char const * a_pcMagic, std::uint32_t a_u32Version = g_u32Version)
            {
                Bytes(a_pcMagic, 4);
                U32(a_u32Version);
            }

        private:
            ByteArray & m_Out;
        };

        // For counts without a limit of their own; there the test against the bytes left is
        // usually the one that bites.
        constexpr std::uint32_t g_u32MaxCount = 0x7FFFFFFF;

        // Gives back a new mesh that the caller owns, or null. Problems after the allocation are
        // only recorded in the reader, and the partly filled mesh is deleted at the single check
        // near the end.
        Mesh * ReadMesh(Reader & a_In)
        {
            std::uint32_t u32Vertices = 0;
            // The 16 bytes are the two parts each vertex must have: a position of 12 and an
            // original vertex number of 4. Optional layers are tested one by one below.
            if (!a_In.Count(u32Vertices, 16, g_u32MaxCount, "the vertex count exceeds the bytes left"))
                return nullptr;
            std::uint32_t const u32Org   = a_In.U32();
            std::uint8_t const  u8Layers = a_In.U8();
            if (a_In.Failed())
                return nullptr;
            // Fail returns a bool, so the comma drops it and hands back a null pointer.
            if (u32Org > u32Vertices)
                return a_In.Fail("the original vertex count exceeds the vertex count", u32Org), nullptr;
            Mesh * pMesh = New<Mesh>(MemoryCategory_Default);
            if (!pMesh)
                return nullptr;
            Mesh & M              = *pMesh;
            M.m_u32NumOrgVertices = u32Org;
            M.m_arrPositions.resize(u32Vertices);
            for (Vec3 & p : M.m_arrPositions)
                p = a_In.V3();
            // Each layer tests its own size before the array grows: 100 vertices need 1,200 bytes
            // of normals. The order of the layers in the data is fixed; the mask tells only which
            // ones are there.
            if ((u8Layers & Mesh::Layer_Normals) && !a_In.Failed() && a_In.Left() >= 12ull * u32Vertices)
            {
                M.m_arrNormals.resize(u32Vertices);
                for (Vec3 & n : M.m_arrNormals)
                    n = a_In.V3();
            }
            else if (u8Layers & Mesh::Layer_Normals)
                a_In.Fail("the normals exceed the bytes left", u32Vertices);
            if ((u8Layers & Mesh::Layer_Tangents) && !a_In.Failed() && a_In.Left() >= 16ull * u32Vertices)
            {
                M.m_arrTangents.resize(u32Vertices);
                for (Vec4 & t : M.m_arrTangents)
                {
                    t.x = a_In.F32();
                    t.y = a_In.F32();
                    t.z = a_In.F32();
                    t.w = a_In.F32();
                }
            }
            else if (u8Layers & Mesh::Layer_Tangents)
                a_In.Fail("the tangents exceed the bytes left", u32Vertices);
            if ((u8Layers & Mesh::Layer_UVs) && !a_In.Failed() && a_In.Left() >= 8ull * u32Vertices)
            {
                // Both coordinates of a vertex lie side by side in one flat float array, hence two
                // entries per vertex.
                M.m_arrUVs.resize(2ull * u32Vertices);
                for (float & f : M.m_arrUVs)
                    f = a_In.F32();
            }
            else if (u8Layers & Mesh::Layer_UVs)
                a_In.Fail("the texture coordinates exceed the bytes left", u32Vertices);
            if ((u8Layers & Mesh::Layer_Colors) && !a_In.Failed() && a_In.Left() >= 4ull * u32Vertices)
            {
                M.m_arrColors.resize(u32Vertices);
                for (std::uint32_t & c : M.m_arrColors)
                    c = a_In.U32();
            }
            else if (u8Layers & Mesh::Layer_Colors)
                a_In.Fail("the colours exceed the bytes left", u32Vertices);
            // These numbers have no flag because they are always stored. The vertex count test did
            // allow for them, but the optional layers may have used up those bytes since.
            if (!a_In.Failed() && a_In.Left() >= 4ull * u32Vertices)
            {
                M.m_arrOrgVertices.resize(u32Vertices);
                for (std::uint32_t & o : M.m_arrOrgVertices)
                    o = a_In.U32();
            }
            else
                a_In.Fail("the original vertex numbers exceed the bytes left", u32Vertices);
            std::uint32_t u32Indices = 0;
            if (a_In.Count(u32Indices, 4, g_u32MaxCount, "the index count exceeds the bytes left"))
            {
                M.m_arrIndices.resize(u32Indices);
                for (std::uint32_t & i : M.m_arrIndices)
                    i = a_In.U32();
            }
            std::uint32_t u32Subs = 0;
            // A sub-mesh takes at least 24 bytes: five 4-byte fields and a bone count that may be
            // 0.
            if (a_In.Count(u32Subs, 24, g_u32MaxCount, "the sub-mesh count exceeds the bytes left"))
            {
                M.m_arrSubMeshes.resize(u32Subs);
                for (SubMesh & Sub : M.m_arrSubMeshes)
                {
                    Sub.m_u32StartVertex   = a_In.U32();
                    Sub.m_u32NumVertices   = a_In.U32();
                    Sub.m_u32StartIndex    = a_In.U32();
                    Sub.m_u32NumIndices    = a_In.U32();
                    Sub.m_u32Material      = a_In.U32();
                    std::uint32_t u32Bones = 0;
                    // Leaves only the sub-mesh loop. The remaining sub-meshes stay as constructed,
                    // and the sticky failure discards the mesh later.
                    if (!a_In.Count(u32Bones, 4, g_u32MaxNodes, "the bone count exceeds the bytes left or 4,096"))
                        break;
                    Sub.m_arrBones.resize(u32Bones);
                    for (std::uint32_t & b : Sub.m_arrBones)
                        b = a_In.U32();
                }
            }
            std::uint8_t const u8Skinned = a_In.U8();
            if (!a_In.Failed() && u8Skinned > 1)
                a_In.Fail("the skinning flag is neither 0 nor 1", u8Skinned);
            if (!a_In.Failed() && u8Skinned == 1)
            {
                // Each original vertex has at least its count byte, so data that is too short is
                // refused before any influence is added.
                if (a_In.Left() < u32Org)
                    a_In.Fail("the influences exceed the bytes left", u32Org);
                for (std::uint32_t v = 0; v < u32Org && !a_In.Failed(); ++v)
                {
                    std::uint8_t const u8Count = a_In.U8();
                    if (a_In.Failed())
                        break;
                    // Must come before the copy loop, because aInfluences has room for
                    // g_u32MaxInfluence entries only. An influence takes 8 bytes, a weight and a
                    // node number.
                    if (u8Count > g_u32MaxInfluence || 8ull * u8Count > a_In.Left())
                    {
                        a_In.Fail("an influence count exceeds 8 or the bytes left", u8Count);
                        break;
                    }
                    SkinInfluence aInfluences[g_u32MaxInfluence];
                    for (std::uint8_t i = 0; i < u8Count; ++i)
                    {
                        aInfluences[i].m_fWeight = a_In.F32();
                        aInfluences[i].m_u32Node = a_In.U32();
                    }
                    // Called for a count of 0 too, so that the calls stay in step with the
                    // original vertices.
                    M.AddInfluences(aInfluences, u8Count);
                }
            }
            if (a_In.Failed())
            {
                Delete(pMesh);
                return nullptr;
            }
            return pMesh;
        }

        // The counterpart of ReadMesh: a change of order or size in one needs the same change in
        // the other.
        void WriteMesh(Writer & a_Out, Mesh const & M)
        {
            std::uint32_t const u32Vertices = M.GetNumVertices();
            a_Out.U32(u32Vertices);
            a_Out.U32(M.m_u32NumOrgVertices);
            // A layer is flagged when its array is not empty, but its length is not stored.
            // ReadMesh derives it from the vertex count, so a filled array must have one entry per
            // vertex, or two floats per vertex for texture coordinates.
            std::uint8_t u8Layers = 0;
            if (!M.m_arrNormals.empty())
                u8Layers |= Mesh::Layer_Normals;
            if (!M.m_arrTangents.empty())
                u8Layers |= Mesh::Layer_Tangents;
            if (!M.m_arrUVs.empty())
                u8Layers |= Mesh::Layer_UVs;
            if (!M.m_arrColors.empty())
                u8Layers |= Mesh::Layer_Colors;
            a_Out.U8(u8Layers);
            for (Vec3 const & p : M.m_arrPositions)
                a_Out.V3(p);
            for (Vec3 const & n : M.m_arrNormals)
                a_Out.V3(n);
            for (Vec4 const & t : M.m_arrTangents)
            {
                a_Out.F32(t.x);
                a_Out.F32(t.y);
                a_Out.F32(t.z);
                a_Out.F32(t.w);
            }
            for (float f : M.m_arrUVs)
                a_Out.F32(f);
            for (std::uint32_t c : M.m_arrColors)
                a_Out.U32(c);
            // Written without a flag or a count, so there must be exactly one number per vertex or
            // all the following fields shift.
            for (std::uint32_t o : M.m_arrOrgVertices)
                a_Out.U32(o);
            a_Out.U32(M.GetNumIndices());
            for (std::uint32_t i : M.m_arrIndices)
                a_Out.U32(i);
            a_Out.U32(static_cast<std::uint32_t>(M.m_arrSubMeshes.size()));
            for (SubMesh const & Sub : M.m_arrSubMeshes)
            {
                a_Out.U32(Sub.m_u32StartVertex);
                a_Out.U32(Sub.m_u32NumVertices);
                a_Out.U32(Sub.m_u32StartIndex);
                a_Out.U32(Sub.m_u32NumIndices);
                a_Out.U32(Sub.m_u32Material);
                a_Out.U32(static_cast<std::uint32_t>(Sub.m_arrBones.size()));
                for (std::uint32_t b : Sub.m_arrBones)
                    a_Out.U32(b);
            }
            // ReadMesh accepts only 0 or 1 here and expects influence records just after a 1.
            a_Out.U8(M.HasSkinning() ? 1 : 0);
            if (M.HasSkinning())
                for (std::uint32_t v = 0; v < M.m_u32NumOrgVertices; ++v)
                {
                    std::uint8_t const u8Count = M.m_arrInfluenceCount[v];
                    a_Out.U8(u8Count);
                    for (std::uint8_t i = 0; i < u8Count; ++i)
                    {
                        // The influences of all vertices share one array: a start of 5 and a count
                        // of 3 select entries 5, 6 and 7.
                        SkinInfluence const & Influence = M.m_arrInfluences[M.m_arrInfluenceStart[v] + i];
                        a_Out.F32(Influence.m_fWeight);
                        a_Out.U32(Influence.m_u32Node);
                    }
                }
        }

        // On failure a_Mesh may be left partly filled, so the caller must drop the object that
        // holds it.
        bool ReadCollision(Reader & a_In, CollisionMesh & a_Mesh)
        {
            std::uint32_t u32Vertices = 0, u32Indices = 0;
            if (!a_In.Count(u32Vertices, 12, g_u32MaxCount, "the collision vertex count exceeds the bytes left"))
                return false;
            a_Mesh.m_arrPositions.resize(u32Vertices);
            for (Vec3 & p : a_Mesh.m_arrPositions)
                p = a_In.V3();
            if (!a_In.Count(u32Indices, 4, g_u32MaxCount, "the collision index count exceeds the bytes left"))
                return false;
            a_Mesh.m_arrIndices.resize(u32Indices);
            for (std::uint32_t & i : a_Mesh.m_arrIndices)
                i = a_In.U32();
            // Catches a failure in the last reads, which the loop itself does not test.
            return !a_In.Failed();
        }

        // Takes over the object: it is either returned to the caller or deleted here.
        template <typename T> T * Finish(T * a_pObject, Reader & a_In, String * a_pError)
        {
            // The order matters. AtEnd is also false after any earlier failure, so Finalize never
            // sees an object that was only half read.
            if (a_In.AtEnd() && a_pObject->Finalize(a_pError))
                return a_pObject;
            Delete(a_pObject);
            return nullptr;
        }
    } // namespace

    // The caller owns the returned actor. Null means failure, with the reason in a_pError where
    // one was recorded.
    Actor * LoadActor(void const * a_pData, std::size_t a_Size, String * a_pError)
    {
        Reader In(a_pData, a_Size, a_pError);
        if (!In.Header("KXAC", g_u32ActorVersion))
            return nullptr;
        // Declared outside the try block so that the handler can still delete a half-built actor.
        Actor * pActor = nullptr;
        try
        {
            pActor = New<Actor>(MemoryCategory_Default);
            if (!pActor)
                return nullptr;
            String strName;
            In.Text(strName);
            pActor->SetName(strName.c_str());
            pActor->SetRepositioningNode(In.I32());
            std::uint32_t u32Nodes = 0;
            // A node takes at least 2 + 4 + 40 + 2 bytes.
            if (In.Count(u32Nodes, 48, g_u32MaxNodes, "the node count exceeds the bytes left or 4,096") &&
                u32Nodes == 0)
                In.Fail("the actor has no node");
            for (std::uint32_t i = 0; i < u32Nodes && !In.Failed(); ++i)
            {
                In.Text(strName);
                std::int32_t const iParent = In.I32();
                Vec3 const         Pos     = In.V3();
                Quat const         Rot     = In.Q();
                Vec3 const         Scale   = In.V3();
                // Tested before AddNode, so that the zeros of a failed read do not become a node.
                if (In.Failed())
                    break;
                // Parents must come before their children: node 3 may name -1, 0, 1 or 2. This
                // rules out cycles and lets the nodes be handled in index order.
                if (iParent < -1 || iParent >= static_cast<std::int32_t>(i))
                {
                    In.Fail("a parent index is not below its node's index", i);
                    break;
                }
                std::uint32_t const u32Node = pActor->AddNode(strName.c_str(), iParent, Pos, Rot, Scale);
                Node &              Added   = pActor->AccessNode(u32Node);
                // The last two bytes of the record are read after the node was added. If that
                // fails, the whole actor is thrown away in Finish, so the incomplete node does no
                // harm.
                Added.m_u8LodMask           = In.U8();
                std::uint8_t const u8Bounds = In.U8();
                if (u8Bounds > 1)
                    In.Fail("a bounds flag is neither 0 nor 1", u8Bounds);
                Added.m_bIncludeInBounds = u8Bounds == 1;
            }
            std::uint32_t u32Lods = 0;
            // A level without mesh and collision still stores two node numbers of 4 bytes, both
            // -1.
            if (In.Count(u32Lods, 8, g_u32MaxLods, "the level count exceeds 4 or the bytes left") && u32Lods == 0)
                In.Fail("the actor has no level");
            // The levels have to be set up before the loop below addresses them by number.
            if (!In.Failed())
                pActor->SetNumLods(u32Lods);
            for (std::uint32_t u32Lod = 0; u32Lod < u32Lods && !In.Failed(); ++u32Lod)
            {
                std::int32_t const iMeshNode = In.I32();
                if (In.Failed())
                    break;
                // The value -1 stands for a level without a mesh, and no mesh data follows it.
                if (iMeshNode != -1)
                {
                    // Negative numbers are sorted out first, so the cast for the comparison with
                    // the node count keeps the value.
                    if (iMeshNode < 0 || static_cast<std::uint32_t>(iMeshNode) >= u32Nodes)
                    {
                        In.Fail("a mesh node is out of range", static_cast<std::uint32_t>(iMeshNode));
                        break;
                    }
                    Mesh * pMesh = ReadMesh(In);
                    // The mesh belongs to this function until SetMesh accepts it, so a refused one
                    // is deleted here.
                    if (!pMesh || !pActor->SetMesh(u32Lod, iMeshNode, pMesh))
                    {
                        Delete(pMesh);
                        // If ReadMesh has already recorded a reason, that text stays. This one
                        // shows when the allocation or SetMesh failed.
                        In.Fail("a mesh cannot be read", u32Lod);
                        break;
                    }
                }
                std::int32_t const iCollisionNode = In.I32();
                if (In.Failed())
                    break;
                // As with the mesh, -1 means that no collision data follows for this level.
                if (iCollisionNode != -1)
                {
                    if (iCollisionNode < 0 || static_cast<std::uint32_t>(iCollisionNode) >= u32Nodes)
                    {
                        In.Fail("a collision node is out of range", static_cast<std::uint32_t>(iCollisionNode));
                        break;
                    }
                    CollisionMesh & Collision = pActor->AccessCollisionMesh(u32Lod);
                    Collision.m_iNode         = iCollisionNode;
                    // The result can be ignored: a failure stays in the reader and ends the loop.
                    ReadCollision(In, Collision);
                }
            }
            std::uint32_t u32Materials = 0;
            // Ten bytes are the least a version 1 material takes: type 4, text length 2 and layer
            // count 4. Version 2 adds 16, but the smaller figure has to stay while version 1 is
            // accepted.
            if (In.Count(u32Materials, 10, g_u32MaxCount, "the material count exceeds the bytes left"))
            {
                Array<Material> & arrMaterials = pActor->AccessMaterials();
                arrMaterials.resize(u32Materials);
                for (Material & Mat : arrMaterials)
                {
                    Mat.m_u32Type = In.U32();
                    In.Text(Mat.m_strName);
                    // Materials of version 1 keep the values they were constructed with, and
                    // reading goes straight on to the layer count.
                    if (In.GetVersion() >= 2)
                    {
                        Mat.m_Specular = In.V3();
                        Mat.m_fShine   = In.F32();
                    }
                    std::uint32_t u32Layers = 0;
                    // A layer needs at least its 4-byte type and a 2-byte text length.
                    if (!In.Count(u32Layers, 6, g_u32MaxCount, "the layer count exceeds the bytes left"))
                        break;
                    Mat.m_arrLayers.resize(u32Layers);
                    for (MaterialLayer & Layer : Mat.m_arrLayers)
                    {
                        Layer.m_u32Type = In.U32();
                        In.Text(Layer.m_strFileName);
                    }
                }
            }
            std::uint32_t u32Targets = 0;
            // The 14 bytes are a text length of 2, two range floats of 4 each and a delta count of
            // 4.
            if (In.Count(u32Targets, 14, g_u32MaxCount, "the morph target count exceeds the bytes left"))
            {
                Array<MorphTarget> & arrTargets = pActor->AccessMorphTargets();
                arrTargets.resize(u32Targets);
                for (MorphTarget & Target : arrTargets)
                {
                    In.Text(Target.m_strName);
                    Target.m_fMin           = In.F32();
                    Target.m_fMax           = In.F32();
                    std::uint32_t u32Deltas = 0;
                    // A delta always takes 13 bytes: vertex number 4, three 16-bit position values
                    // and three normal bytes.
                    if (!In.Count(u32Deltas, 13, g_u32MaxCount, "the morph delta count exceeds the bytes left"))
                        break;
                    // F32 lets NaN and infinity through, so the range is tested here, before the
                    // deltas are stored.
                    if (!std::isfinite(Target.m_fMin) || !std::isfinite(Target.m_fMax))
                    {
                        In.Fail("a morph range is not finite");
                        break;
                    }
                    Target.m_arrDeltas.resize(u32Deltas);
                    for (MorphDelta & Delta : Target.m_arrDeltas)
                    {
                        Delta.m_u32Vertex = In.U32();
                        for (std::uint16_t & u : Delta.m_au16Position)
                            u = In.U16();
                        for (std::uint8_t & u : Delta.m_au8Normal)
                            u = In.U8();
                    }
                }
            }
            // Failures inside the loops above also end up here, so the cleanup for them sits in
            // one place.
            return Finish(pActor, In, a_pError);
        }
        catch (std::bad_alloc const &)
        {
            // Sizing an array or a string can throw std::bad_alloc. It becomes a null result like
            // other failures, with this text unless an earlier one was recorded.
            In.Fail("out of memory");
            Delete(pActor);
            return nullptr;
        }
    }

    // Appends the actor to a_Out in the field order of LoadActor. The output has the newest actor
    // version, whichever version the actor was loaded from.
    void WriteActor(Actor const & a_Actor, ByteArray & a_Out)
    {
        Writer Out(a_Out);
        Out.Header("KXAC", g_u32ActorVersion);
        Out.Text(String(a_Actor.GetName()));
        Out.I32(a_Actor.GetRepositioningNode());
        Out.U32(a_Actor.GetNumNodes());
        for (std::uint32_t i = 0; i < a_Actor.GetNumNodes(); ++i)
        {
            Node const & Current = a_Actor.GetNode(i);
            Out.Text(Current.m_strName);
            Out.I32(Current.m_iParent);
            Out.V3(Current.m_BindPosition);
            Out.Q(Current.m_BindRotation);
            Out.V3(Current.m_BindScale);
            Out.U8(Current.m_u8LodMask);
            Out.U8(Current.m_bIncludeInBounds ? 1 : 0);
        }
        Out.U32(a_Actor.GetNumLods());
        for (std::uint32_t u32Lod = 0; u32Lod < a_Actor.GetNumLods(); ++u32Lod)
        {
            Actor::Lod const & Level = a_Actor.GetLod(u32Lod);
            // Without a mesh, -1 is written whatever node number the level holds, because
            // LoadActor expects mesh data after any other value.
            Out.I32(Level.m_pMesh ? Level.m_iMeshNode : -1);
            if (Level.m_pMesh)
                WriteMesh(Out, *Level.m_pMesh);
            Out.I32(Level.m_Collision.m_iNode);
            // The collision data depends on the node number alone, so a level with a node but no
            // triangles still gets its two zero counts.
            if (Level.m_Collision.m_iNode != -1)
            {
                Out.U32(static_cast<std::uint32_t>(Level.m_Collision.m_arrPositions.size()));
                for (Vec3 const & p : Level.m_Collision.m_arrPositions)
                    Out.V3(p);
                Out.U32(static_cast<std::uint32_t>(Level.m_Collision.m_arrIndices.size()));
                for (std::uint32_t i : Level.m_Collision.m_arrIndices)
                    Out.U32(i);
            }
        }
        Out.U32(static_cast<std::uint32_t>(a_Actor.GetMaterials().size()));
        for (Material const & Mat : a_Actor.GetMaterials())
        {
            Out.U32(Mat.m_u32Type);
            Out.Text(Mat.m_strName);
            // These two fields are what version 2 adds. They are written unconditionally, so they
            // belong with the version passed to Header above.
            Out.V3(Mat.m_Specular);
            Out.F32(Mat.m_fShine);
            Out.U32(static_cast<std::uint32_t>(Mat.m_arrLayers.size()));
            for (MaterialLayer const & Layer : Mat.m_arrLayers)
            {
                Out.U32(Layer.m_u32Type);
                Out.Text(Layer.m_strFileName);
            }
        }
        Out.U32(static_cast<std::uint32_t>(a_Actor.GetMorphTargets().size()));
        for (MorphTarget const & Target : a_Actor.GetMorphTargets())
        {
            Out.Text(Target.m_strName);
            Out.F32(Target.m_fMin);
            Out.F32(Target.m_fMax);
            Out.U32(static_cast<std::uint32_t>(Target.m_arrDeltas.size()));
            for (MorphDelta const & Delta : Target.m_arrDeltas)
            {
                Out.U32(Delta.m_u32Vertex);
                // Position and normal values are copied in their stored integer form, so a load
                // and a write do not round them again.
                for (std::uint16_t u : Delta.m_au16Position)
                    Out.U16(u);
                for (std::uint8_t u : Delta.m_au8Normal)
                    Out.U8(u);
            }
        }
    }

    // Follows the same plan as LoadActor: check the header, build the motion, and let Finish
    // return or delete it. The caller owns the result.
    SkeletalMotion * LoadSkeletalMotion(void const * a_pData, std::size_t a_Size, String * a_pError)
    {
        Reader In(a_pData, a_Size, a_pError);
        if (!In.Header("KXSM"))
            return nullptr;
        SkeletalMotion * pMotion = nullptr;
        try
        {
            pMotion = New<SkeletalMotion>(MemoryCategory_Default);
            if (!pMotion)
                return nullptr;
            String strName;
            In.Text(strName);
            pMotion->SetName(strName.c_str());
            std::uint32_t u32Subs = 0;
            // The result is not used because the loop condition tests the reader. A sub-motion
            // takes at least 10 bytes: text length 2 and two key counts of 4.
            In.Count(u32Subs, 10, g_u32MaxTracks, "the sub-motion count exceeds the bytes left or 4,096");
            for (std::uint32_t s = 0; s < u32Subs && !In.Failed(); ++s)
            {
                In.Text(strName);
                // The reference is used only until the next AddSubMotion call, so it does not
                // matter if that call moves the stored sub-motions.
                SkeletalSubMotion & Sub     = pMotion->AddSubMotion(strName.c_str());
                std::uint32_t       u32Keys = 0;
                // A position key takes 16 bytes, its time and three floats.
                if (!In.Count(u32Keys, 16, g_u32MaxCount, "the position key count exceeds the bytes left"))
                    break;
                Sub.m_arrPosKeys.resize(u32Keys);
                for (PositionKey & Key : Sub.m_arrPosKeys)
                {
                    Key.m_fTime = In.F32();
                    Key.m_Value = In.V3();
                }
                // The variable is used again for the rotation keys, which take 20 bytes each: the
                // time and four floats.
                if (!In.Count(u32Keys, 20, g_u32MaxCount, "the rotation key count exceeds the bytes left"))
                    break;
                Sub.m_arrRotKeys.resize(u32Keys);
                for (RotationKey & Key : Sub.m_arrRotKeys)
                {
                    Key.m_fTime = In.F32();
                    Key.m_Value = In.Q();
                }
            }
            // Also reached when the loop stopped on a failure; AtEnd then refuses the motion and
            // it is deleted.
            return Finish(pMotion, In, a_pError);
        }
        catch (std::bad_alloc const &)
        {
            In.Fail("out of memory");
            Delete(pMotion);
            return nullptr;
        }
    }

    // Position keys go out before rotation keys, each list behind its own count, as
    // LoadSkeletalMotion expects. The two lists may differ in length.
    void WriteSkeletalMotion(SkeletalMotion const & a_Motion, ByteArray & a_Out)
    {
        Writer Out(a_Out);
        Out.Header("KXSM");
        Out.Text(String(a_Motion.GetName()));
        Out.U32(a_Motion.GetNumSubMotions());
        for (std::uint32_t s = 0; s < a_Motion.GetNumSubMotions(); ++s)
        {
            SkeletalSubMotion const & Sub = a_Motion.GetSubMotion(s);
            Out.Text(Sub.m_strName);
            Out.U32(static_cast<std::uint32_t>(Sub.m_arrPosKeys.size()));
            for (PositionKey const & Key : Sub.m_arrPosKeys)
            {
                Out.F32(Key.m_fTime);
                Out.V3(Key.m_Value);
            }
            Out.U32(static_cast<std::uint32_t>(Sub.m_arrRotKeys.size()));
            for (RotationKey const & Key : Sub.m_arrRotKeys)
            {
                Out.F32(Key.m_fTime);
                Out.Q(Key.m_Value);
            }
        }
    }

    // The morph counterpart of LoadSkeletalMotion, with a single key list per track. The caller
    // owns the result.
    ProgressiveMorphMotion * LoadMorphMotion(void const * a_pData, std::size_t a_Size, String * a_pError)
    {
        Reader In(a_pData, a_Size, a_pError);
        if (!In.Header("KXPM"))
            return nullptr;
        ProgressiveMorphMotion * pMotion = nullptr;
        try
        {
            pMotion = New<ProgressiveMorphMotion>(MemoryCategory_Default);
            if (!pMotion)
                return nullptr;
            String strName;
            In.Text(strName);
            pMotion->SetName(strName.c_str());
            std::uint32_t u32Tracks = 0;
            // An empty track still takes 6 bytes, a text length of 2 and a key count of 4.
            In.Count(u32Tracks, 6, g_u32MaxTracks, "the track count exceeds the bytes left or 4,096");
            for (std::uint32_t t = 0; t < u32Tracks && !In.Failed(); ++t)
            {
                In.Text(strName);
                ProgressiveMorphMotion::Track & Track   = pMotion->AddTrack(strName.c_str());
                std::uint32_t                   u32Keys = 0;
                // A key is 8 bytes, a time and a weight. Leaving the loop here is enough, as
                // Finish turns the failure into a null result.
                if (!In.Count(u32Keys, 8, g_u32MaxCount, "the key count exceeds the bytes left"))
                    break;
                Track.m_arrKeys.resize(u32Keys);
                for (MorphKey & Key : Track.m_arrKeys)
                {
                    Key.m_fTime   = In.F32();
                    Key.m_fWeight = In.F32();
                }
            }
            return Finish(pMotion, In, a_pError);
        }
        catch (std::bad_alloc const &)
        {
            In.Fail("out of memory");
            Delete(pMotion);
            return nullptr;
        }
    }

    // Track names are subject to the cut in Writer::Text, so names that differ only after 1,024
    // bytes would read back as equal.
    void WriteMorphMotion(ProgressiveMorphMotion const & a_Motion, ByteArray & a_Out)
    {
        Writer Out(a_Out);
        Out.Header("KXPM");
        Out.Text(String(a_Motion.GetName()));
        Out.U32(a_Motion.GetNumTracks());
        for (std::uint32_t t = 0; t < a_Motion.GetNumTracks(); ++t)
        {
            ProgressiveMorphMotion::Track const & Track = a_Motion.GetTrack(t);
            Out.Text(Track.m_strTarget);
            Out.U32(static_cast<std::uint32_t>(Track.m_arrKeys.size()));
            for (MorphKey const & Key : Track.m_arrKeys)
            {
                Out.F32(Key.m_fTime);
                Out.F32(Key.m_fWeight);
            }
        }
    }

    Motion * LoadMotion(void const * a_pData, std::size_t a_Size, String * a_pError)
    {
        // The size is tested first so that the comparison does not read past a short buffer.
        // Anything but the morph magic goes to the skeletal loader, whose header check then
        // reports null, short or unknown data.
        if (a_pData && a_Size >= 4 && std::memcmp(a_pData, "KXPM", 4) == 0)
            return LoadMorphMotion(a_pData, a_Size, a_pError);
        return LoadSkeletalMotion(a_pData, a_Size, a_pError);
    }
} // namespace AnimKit
