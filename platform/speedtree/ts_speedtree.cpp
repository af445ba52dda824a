/*
 * Reads a binary tree file into a model, transforms it, answers level-of-detail and geometry
 * queries, and turns wind parameters into bend matrices and leaf angles. LoadTree fills a block
 * with two models, one as read and one computed; Compute rebuilds the second from the first, and
 * the model getters serve the second. Instances share that block and so see the result. Camera,
 * texture flip, billboard drop and counters are process-wide. The writers emit the field order the
 * readers expect, so the two change together. Wind setters store parameters; EvaluatePending later
 * computes the poses.
 */
#include "platform/speedtree/ts_speedtree.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>

#include <xmmintrin.h>

namespace TreeKit
{
    namespace
    {
        // Compared as a host integer: on a little-endian machine the low byte 0x4B, 'K', comes
        // first in the file.
        std::uint32_t const g_u32TreeMagic  = 0x5453584Bu; // "KXST"
        // These caps bound what a count in the file may claim before memory is set aside for it.
        std::uint32_t const g_u32MaxMaps    = 16;
        std::uint32_t const g_u32MaxName    = 1024;
        std::uint32_t const g_u32MaxStrips  = 1024;
        std::uint32_t const g_u32MaxCards   = 256;
        std::uint32_t const g_u32MaxObjects = 1024;
        float const         g_fTreePi       = 3.14159265358979f;

        // The initial values here are also what ResetGlobals goes back to.
        struct SGlobals
        {
            int      m_nWindMatrices    = 1;
            bool     m_bDropToBillboard = false;
            bool     m_bTextureFlip     = false;
            float    m_afCamera[3]      = {};
            // Handed back by GetCamera; ComputeLodLevel measures from the position alone.
            float    m_afCameraDir[3]   = {1.0f, 0.0f, 0.0f};
            Counters m_Counters;
        };

        // Built on first use, so code that runs during the static initialisation of another source
        // file finds it ready.
        SGlobals & Globals()
        {
            static SGlobals s_Globals;
            return s_Globals;
        }

        // A cursor over borrowed bytes with an error that sticks: after the first failure Take
        // refuses all further reads, so callers may chain reads with && or ignore single results
        // and look at m_strError at the end.
        struct TreeReader
        {
            // Not owned; the bytes must outlive the reader.
            unsigned char const * m_pData;
            std::size_t           m_Size;
            std::size_t           m_At = 0;
            std::string           m_strError;

            // Cannot wrap below zero, since m_At moves only after a check against the bytes left.
            std::size_t Left() const { return m_Size - m_At; }
            // Keeps the first reason and drops later ones, so an outer caller may add a broader
            // message without hiding the exact one. The constant false lets a reader end with
            // "return Fail(...)".
            bool        Fail(char const * a_pcWhy)
            {
                if (m_strError.empty())
                    m_strError = a_pcWhy;
                return false;
            }
            // All or nothing: on a short input neither the output nor the cursor changes. The copy
            // is bytewise, so the fields need no alignment in the file.
            bool Take(void * a_pOut, std::size_t a_Count, char const * a_pcWhat)
            {
                if (!m_strError.empty())
                    return false;
                if (a_Count > Left())
                    return Fail(a_pcWhat);
                // memcpy wants valid pointers even for no bytes, and an empty vector may hand over
                // a null one.
                if (a_Count)
                    std::memcpy(a_pOut, m_pData + m_At, a_Count);
                m_At += a_Count;
                return true;
            }
            bool U32(std::uint32_t & a_u32, char const * a_pcWhat) { return Take(&a_u32, 4, a_pcWhat); }
            // A count of a_Element-byte entries that fits the cap and the bytes left.
            bool Count(std::uint32_t & a_u32, std::uint32_t a_u32Cap, std::size_t a_Element, char const * a_pcWhat)
            {
                if (!U32(a_u32, a_pcWhat))
                    return false;
                // a_Element is the least an entry can take, so a false count is caught before the
                // caller resizes. With 57-byte entries and 150 bytes left, a count of 3 needs 171
                // and is refused.
                if (a_u32 > a_u32Cap || static_cast<std::size_t>(a_u32) * a_Element > Left())
                    return Fail(a_pcWhat);
                return true;
            }
            bool Floats(std::vector<float> & a_arr, std::size_t a_Count, char const * a_pcWhat)
            {
                // The resize comes before Take's length check, so the caller's count must already
                // have been held to the bytes left, as Count does.
                a_arr.resize(a_Count);
                if (!Take(a_arr.data(), a_Count * 4, a_pcWhat))
                    return false;
                // Infinities and NaN stop here, so the box, transform and level arithmetic starts
                // from finite numbers.
                for (float f : a_arr)
                    if (!std::isfinite(f))
                        return Fail("a number is not finite");
                return true;
            }
            bool Floats(float * a_pf, std::size_t a_Count, char const * a_pcWhat)
            {
                // For storage of fixed size. The values are already copied when a non-finite one
                // is found, so on failure the output must not be used.
                if (!Take(a_pf, a_Count * 4, a_pcWhat))
                    return false;
                for (std::size_t i = 0; i < a_Count; ++i)
                    if (!std::isfinite(a_pf[i]))
                        return Fail("a number is not finite");
                return true;
            }
        };

        // Layout: a 32-bit count, then for each name a 16-bit length and that many bytes without a
        // terminator.
        bool ReadTreeMaps(TreeReader & a_In, std::vector<std::string> & a_arrMaps)
        {
            std::uint32_t u32Count = 0;
            // When the count itself is missing, U32 has already recorded its message, so this one
            // shows only for a count above the cap.
            if (!a_In.U32(u32Count, "a map count is missing") || u32Count > g_u32MaxMaps)
                return a_In.Fail("a map count is missing or above 16");
            for (std::uint32_t i = 0; i < u32Count; ++i)
            {
                std::uint16_t u16Length = 0;
                // The length must be taken before Left is asked, because the name's bytes start
                // behind it.
                if (!a_In.Take(&u16Length, 2, "a map name is cut short") || u16Length > g_u32MaxName ||
                    u16Length > a_In.Left())
                    return a_In.Fail("a map name is cut short or longer than 1,024 bytes");
                a_arrMaps.emplace_back(reinterpret_cast<char const *>(a_In.m_pData + a_In.m_At), u16Length);
                a_In.m_At += u16Length;
            }
            return true;
        }

        // Reads a counted index list and holds each index below the vertex count, so the arrays of
        // the same geometry can be indexed with it unchecked. a_bSized says whether a byte giving
        // the index width comes first.
        bool ReadTreeIndices(TreeReader & a_In, std::vector<std::uint32_t> & a_arr, std::uint32_t a_u32Vertices,
                             bool a_bSized)
        {
            // Without a width byte the indices are 4 bytes each, the form leaf meshes use.
            std::uint8_t u8Size = 4;
            if (a_bSized && (!a_In.Take(&u8Size, 1, "an index size is missing") || (u8Size != 2 && u8Size != 4)))
                return a_In.Fail("an index size is not 2 or 4");
            std::uint32_t u32Count = 0;
            // There is no cap of its own here; the bytes left are the limit.
            if (!a_In.Count(u32Count, 0xFFFFFFFFu, u8Size, "an index count is above the bytes left"))
                return false;
            a_arr.resize(u32Count);
            for (std::uint32_t i = 0; i < u32Count; ++i)
            {
                // Cleared for each index, because a 2-byte index fills only the low half: the
                // bytes 34 12 become 0x1234 on a little-endian machine.
                std::uint32_t u32 = 0;
                a_In.Take(&u32, u8Size, "an index is cut short");
                // With no vertices an empty list still passes, but one index of 0 fails.
                if (u32 >= a_u32Vertices)
                    return a_In.Fail("an index is beyond the vertices");
                a_arr[i] = u32;
            }
            // The loop does not look at Take's answer; the error that sticks tells here whether a
            // read failed.
            return a_In.m_strError.empty();
        }

        // The vertex data lies array after array, not vertex by vertex, and is followed by the
        // levels, each a list of index strips. Branches and fronds use the same layout.
        bool ReadTreeBranches(TreeReader & a_In, BranchGeometry & a_Geo)
        {
            std::uint32_t u32V = 0;
            // 3 x 4 x 4 + 2 x 4 + 4 + 1 + 4 bytes per vertex.
            if (!a_In.Count(u32V, g_u32MaxVertices, 65, "a vertex count is above 65,535 or the bytes left"))
                return false;
            std::size_t const V = u32V;
            if (!a_In.Floats(a_Geo.m_arrPositions, V * 3, "positions") ||
                !a_In.Floats(a_Geo.m_arrNormals, V * 3, "normals") ||
                !a_In.Floats(a_Geo.m_arrTangents, V * 3, "tangents") ||
                !a_In.Floats(a_Geo.m_arrBinormals, V * 3, "binormals") ||
                !a_In.Floats(a_Geo.m_arrTexCoords, V * 2, "texcoords") ||
                !a_In.Floats(a_Geo.m_arrWindWeights, V, "wind weights"))
                return false;
            // Plain bytes, so there is no finite check as for the float arrays around them.
            a_Geo.m_arrWindMatrixIndices.resize(V);
            if (!a_In.Take(a_Geo.m_arrWindMatrixIndices.data(), V, "wind-matrix indices") ||
                !a_In.Floats(a_Geo.m_arrScalars, V, "vertex scalars"))
                return false;
            std::uint32_t u32Levels = 0;
            // A level takes at least 4 bytes, its strip count.
            if (!a_In.Count(u32Levels, g_u32MaxLevels, 4, "a level count is above 8 or the bytes left"))
                return false;
            a_Geo.m_arrLevels.resize(u32Levels);
            for (auto & arrStrips : a_Geo.m_arrLevels)
            {
                std::uint32_t u32Strips = 0;
                // A strip takes at least 5 bytes: the index width and a 4-byte count.
                if (!a_In.Count(u32Strips, g_u32MaxStrips, 5, "a strip count is above 1,024 or the bytes left"))
                    return false;
                arrStrips.resize(u32Strips);
                for (auto & arrStrip : arrStrips)
                    if (!ReadTreeIndices(a_In, arrStrip, u32V, true))
                        return false;
            }
            // Coarser levels draw from the front of level 0's first strip.
            for (std::size_t l = 1; l < a_Geo.m_arrLevels.size(); ++l)
            {
                // A level without strips has nothing to compare. Only the first strip of a level
                // is held to this rule; further strips may differ freely.
                if (a_Geo.m_arrLevels[l].empty())
                    continue;
                if (a_Geo.m_arrLevels[0].empty())
                    return a_In.Fail("a coarser level has strips where level 0 has none");
                auto const & arrFirst = a_Geo.m_arrLevels[0][0];
                auto const & arrStrip = a_Geo.m_arrLevels[l][0];
                // The sizes are compared first so that std::equal cannot run past level 0's strip.
                // Against 0 1 2 3 4, the strip 0 1 2 passes and 0 2 4 is refused.
                if (arrStrip.size() > arrFirst.size() ||
                    !std::equal(arrStrip.begin(), arrStrip.end(), arrFirst.begin()))
                    return a_In.Fail("a coarser level's first strip is not a leading part of level 0's");
            }
            return a_In.Floats(&a_Geo.m_fScalar, 1, "the geometry scalar");
        }

        bool ReadTreeLeafMesh(TreeReader & a_In, LeafMesh & a_Mesh)
        {
            std::uint32_t u32V = 0;
            // 56 bytes per vertex: four arrays of 3 floats (48) and 2 texture coordinates (8). The
            // indices come on top and are checked by their own count.
            if (!a_In.Count(u32V, g_u32MaxVertices, 56, "a leaf mesh vertex count is above 65,535 or the bytes left"))
                return false;
            std::size_t const V = u32V;
            return a_In.Floats(a_Mesh.m_arrPositions, V * 3, "leaf mesh positions") &&
                   a_In.Floats(a_Mesh.m_arrNormals, V * 3, "leaf mesh normals") &&
                   a_In.Floats(a_Mesh.m_arrTangents, V * 3, "leaf mesh tangents") &&
                   a_In.Floats(a_Mesh.m_arrBinormals, V * 3, "leaf mesh binormals") &&
                   a_In.Floats(a_Mesh.m_arrTexCoords, V * 2, "leaf mesh texcoords") &&
                   ReadTreeIndices(a_In, a_Mesh.m_arrIndices, u32V, false);
        }

        // The body of a version 2 file after the bounding box. The order of the reads is the
        // format. A failure leaves the model half filled, which is fine only because LoadTree then
        // discards it.
        bool ReadTreeVersion2(TreeReader & a_In, TreeModel & a_Model)
        {
            std::uint32_t u32Count = 0;
            if (!a_In.Floats(&a_Model.m_fTransitionA, 1, "the transition values") ||
                !a_In.Floats(&a_Model.m_fTransitionB, 1, "the transition values") ||
                !a_In.Count(u32Count, g_u32MaxLevels, 8, "a leaf scalar count is above 8 or the bytes left"))
                return false;
            for (std::uint32_t i = 0; i < u32Count; ++i)
            {
                float af[2] = {};
                if (!a_In.Floats(af, 2, "the leaf scalars"))
                    return false;
                // The first value is the one GetLeafRockScalar answers, the second the one for
                // GetLeafRustleScalar.
                a_Model.m_arrLeafScalars.emplace_back(af[0], af[1]);
            }
            MapBank & Maps = a_Model.m_Maps;
            // Five lists here; a version 1 file ends after the first four and has no billboard
            // maps.
            if (!ReadTreeMaps(a_In, Maps.m_arrBranchMaps) || !ReadTreeMaps(a_In, Maps.m_arrCompositeMaps) ||
                !ReadTreeMaps(a_In, Maps.m_arrFrondMaps) || !ReadTreeMaps(a_In, Maps.m_arrLeafMaps) ||
                !ReadTreeMaps(a_In, Maps.m_arrBillboardMaps))
                return false;
            // 39 floats are three materials of 13 in the order branch, frond, leaf, read in one go
            // over the rows of the table.
            if (!a_In.Floats(&a_Model.m_aafMaterials[0][0], 39, "the materials") ||
                !ReadTreeBranches(a_In, a_Model.m_Branches) || !ReadTreeBranches(a_In, a_Model.m_Fronds))
                return false;
            std::uint32_t u32Levels = 0;
            if (!a_In.Count(u32Levels, g_u32MaxLevels, 4, "a leaf level count is above 8 or the bytes left"))
                return false;
            a_Model.m_arrLeafLevels.resize(u32Levels);
            for (auto & arrLeaves : a_Model.m_arrLeafLevels)
            {
                std::uint32_t u32Leaves = 0;
                // 165 bytes per leaf: the centre (12), three sets of four vectors (3 x 48), the
                // map index (4), the wind weight (4) and the matrix index (1).
                if (!a_In.Count(u32Leaves, g_u32MaxLeaves, 165, "a leaf count is above 65,535 or the bytes left"))
                    return false;
                arrLeaves.resize(u32Leaves);
                // Read field by field because the record in the file is packed, while the compiler
                // may pad the structure.
                for (Leaf & L : arrLeaves)
                    if (!a_In.Floats(L.m_afCentre, 3, "a leaf") || !a_In.Floats(&L.m_afNormals[0][0], 12, "a leaf") ||
                        !a_In.Floats(&L.m_afTangents[0][0], 12, "a leaf") ||
                        !a_In.Floats(&L.m_afBinormals[0][0], 12, "a leaf") || !a_In.U32(L.m_u32MapIndex, "a leaf") ||
                        !a_In.Floats(&L.m_fWindWeight, 1, "a leaf") ||
                        !a_In.Take(&L.m_u8WindMatrixIndex, 1, "a leaf is cut short"))
                        return false;
            }
            // 57 bytes is a card's fixed part, 14 floats and the mesh flag; a mesh, when flagged,
            // follows its card directly.
            if (!a_In.Count(u32Count, g_u32MaxCards, 57, "a card count is above 256 or the bytes left"))
                return false;
            a_Model.m_arrCards.resize(u32Count);
            for (LeafCard & C : a_Model.m_arrCards)
            {
                std::uint8_t u8Mesh = 0;
                if (!a_In.Floats(&C.m_fWidth, 1, "a card") || !a_In.Floats(&C.m_fHeight, 1, "a card") ||
                    !a_In.Floats(C.m_afPivot, 2, "a card") || !a_In.Floats(C.m_afAngleOffsets, 2, "a card") ||
                    !a_In.Floats(C.m_afTexCoords, 8, "a card") || !a_In.Take(&u8Mesh, 1, "a card is cut short"))
                    return false;
                // Any nonzero flag means a mesh; the writer puts 1.
                C.m_bHasMesh = u8Mesh != 0;
                if (C.m_bHasMesh && !ReadTreeLeafMesh(a_In, C.m_Mesh))
                    return false;
            }
            // The leaves come before the cards in the file, so their map indices can be checked
            // only now. After this a leaf's index can be used on the card list directly.
            for (auto const & arrLeaves : a_Model.m_arrLeafLevels)
                for (Leaf const & L : arrLeaves)
                    if (L.m_u32MapIndex >= a_Model.m_arrCards.size())
                        return a_In.Fail("a leaf's map index names no card record");
            // 32 bytes per image are its 8 texture coordinates. The two sizes that follow are
            // there even when the count is 0.
            if (!a_In.Count(a_Model.m_u32BillboardImages, g_u32MaxImages, 32,
                            "a billboard image count is above 256 or the bytes left") ||
                !a_In.Floats(a_Model.m_arrBillboardTexCoords, a_Model.m_u32BillboardImages * 8u, "billboards") ||
                !a_In.Floats(&a_Model.m_fBillboardWidth, 1, "the billboard size") ||
                !a_In.Floats(&a_Model.m_fBillboardHeight, 1, "the billboard size"))
                return false;
            // 28 bytes per object: the type, three floats of position and three of dimensions.
            if (!a_In.Count(u32Count, g_u32MaxObjects, 28, "a collision object count is above 1,024 or the bytes left"))
                return false;
            a_Model.m_arrCollisionObjects.resize(u32Count);
            for (CollisionObject & O : a_Model.m_arrCollisionObjects)
                if (!a_In.U32(O.m_u32Type, "a collision object") ||
                    !a_In.Floats(O.m_afPosition, 3, "a collision object") ||
                    !a_In.Floats(O.m_afDimensions, 3, "a collision object"))
                    return false;
            return true;
        }

        // Appends the bytes in the machine's own order, the counterpart of the reader's bytewise
        // Take.
        void PutTreeBytes(std::vector<unsigned char> & a_Out, void const * a_p, std::size_t a_n)
        {
            auto const * p = static_cast<unsigned char const *>(a_p);
            a_Out.insert(a_Out.end(), p, p + a_n);
        }
        void PutTreeU32(std::vector<unsigned char> & a_Out, std::uint32_t a_u32)
        {
            PutTreeBytes(a_Out, &a_u32, 4);
        }
        void PutTreeFloats(std::vector<unsigned char> & a_Out, float const * a_pf, std::size_t a_n)
        {
            PutTreeBytes(a_Out, a_pf, a_n * 4);
        }
        // The file stores no length per array; the reader derives it from the vertex count. So a
        // copy is cut or filled up with zeros to exactly a_n values: for 2 vertices, normals
        // holding 4 floats go out as 6.
        void PutTreeFloats(std::vector<unsigned char> & a_Out, std::vector<float> const & a_arr, std::size_t a_n)
        {
            std::vector<float> arr(a_arr);
            arr.resize(a_n, 0.0f);
            PutTreeFloats(a_Out, arr.data(), a_n);
        }

        void PutTreeMaps(std::vector<unsigned char> & a_Out, std::vector<std::string> const & a_arrMaps)
        {
            PutTreeU32(a_Out, static_cast<std::uint32_t>(a_arrMaps.size()));
            for (std::string const & strName : a_arrMaps)
            {
                // The prefix and the bytes written below both use this 16-bit value, so the two
                // agree.
                std::uint16_t const u16Length = static_cast<std::uint16_t>(strName.size());
                PutTreeBytes(a_Out, &u16Length, 2);
                a_Out.insert(a_Out.end(), strName.begin(), strName.begin() + u16Length);
            }
        }

        // Mirrors ReadTreeBranches field for field. The vertex count written first sets the length
        // of each array after it.
        void PutTreeBranches(std::vector<unsigned char> & a_Out, BranchGeometry const & a_Geo)
        {
            std::size_t const V = a_Geo.GetVertexCount();
            PutTreeU32(a_Out, static_cast<std::uint32_t>(V));
            PutTreeFloats(a_Out, a_Geo.m_arrPositions, V * 3);
            PutTreeFloats(a_Out, a_Geo.m_arrNormals, V * 3);
            PutTreeFloats(a_Out, a_Geo.m_arrTangents, V * 3);
            PutTreeFloats(a_Out, a_Geo.m_arrBinormals, V * 3);
            PutTreeFloats(a_Out, a_Geo.m_arrTexCoords, V * 2);
            PutTreeFloats(a_Out, a_Geo.m_arrWindWeights, V);
            // Cut or zero-filled to the vertex count, as the float arrays are.
            std::vector<std::uint8_t> arrIndices(a_Geo.m_arrWindMatrixIndices);
            arrIndices.resize(V, 0);
            PutTreeBytes(a_Out, arrIndices.data(), V);
            PutTreeFloats(a_Out, a_Geo.m_arrScalars, V);
            PutTreeU32(a_Out, static_cast<std::uint32_t>(a_Geo.m_arrLevels.size()));
            for (auto const & arrStrips : a_Geo.m_arrLevels)
            {
                PutTreeU32(a_Out, static_cast<std::uint32_t>(arrStrips.size()));
                for (auto const & arrStrip : arrStrips)
                {
                    // A strip takes 2-byte indices when all of them fit: 0 and 65535 do, while a
                    // single 70000 makes the whole strip 4 bytes wide. An empty strip counts as
                    // short.
                    bool const bShort =
                        std::all_of(arrStrip.begin(), arrStrip.end(), [](std::uint32_t u) { return u < 65536u; });
                    a_Out.push_back(bShort ? 2 : 4);
                    PutTreeU32(a_Out, static_cast<std::uint32_t>(arrStrip.size()));
                    // Taking the first 2 bytes of a 32-bit index gives its low half on a
                    // little-endian machine.
                    for (std::uint32_t u : arrStrip)
                        PutTreeBytes(a_Out, &u, bShort ? 2 : 4);
                }
            }
            PutTreeFloats(a_Out, &a_Geo.m_fScalar, 1);
        }

        // p' = p * M with the translation in 12..14.
        void TreeTransform(float const (&a_afM)[16], float * a_pf)
        {
            // Copied out first, because the results are written over the input while later columns
            // still need all three coordinates.
            float const x = a_pf[0], y = a_pf[1], z = a_pf[2];
            for (int c = 0; c < 3; ++c)
                a_pf[c] = x * a_afM[c] + y * a_afM[4 + c] + z * a_afM[8 + c] + a_afM[12 + c];
        }

        // Blends entry a_nAt with the one after it. The wind's sets of four hold low angle, high
        // angle, low speed, high speed, so a_nAt is 0 for the angle and 2 for the speed: with 10,
        // 30, 1, 3 and strength 0.5 the results are 20 and 2.
        float TreeMix(float const (&a_af)[4], int a_nAt, float a_fStrength)
        {
            return a_af[a_nAt] + (a_af[a_nAt + 1] - a_af[a_nAt]) * a_fStrength;
        }

        // Negates the second coordinate of each pair in place, so a second call on the same array
        // undoes the first. Callers pass a copy, not the model's own array.
        void TreeFlip(std::vector<float> & a_arrTexCoords)
        {
            for (std::size_t i = 1; i < a_arrTexCoords.size(); i += 2)
                a_arrTexCoords[i] = -a_arrTexCoords[i];
        }
    } // namespace

    // What a loaded tree and the instances made from it hold together through a shared pointer. It
    // lives as long as the last of them.
    struct SpeedTreeRT::SShared
    {
        // Not changed after loading, so each Compute starts from the same numbers and scales do
        // not pile up.
        TreeModel m_File;     // as read
        // Starts as a copy of the file's model, so the getters have data before the first Compute.
        TreeModel m_Computed; // after Compute
        bool      m_bComputed = false;
        unsigned  m_uSeed     = 0;
    };

    void SetNumWindMatrices(int a_nCount)
    {
        // Counts below 1 become 1, so readers can rely on at least one matrix.
        Globals().m_nWindMatrices = std::max(1, a_nCount);
    }
    int GetNumWindMatrices()
    {
        return Globals().m_nWindMatrices;
    }
    void SetDropToBillboard(bool a_bOn)
    {
        // Looked up at the time of each GetLodValues call, so a change shows in the next query of
        // any tree.
        Globals().m_bDropToBillboard = a_bOn;
    }
    bool GetDropToBillboard()
    {
        return Globals().m_bDropToBillboard;
    }
    void SetTextureFlip(bool a_bOn)
    {
        // Applied to the copies GetGeometry hands out; the stored model keeps its coordinates, and
        // PeekBranchGeometry shows them unflipped.
        Globals().m_bTextureFlip = a_bOn;
    }
    bool GetTextureFlip()
    {
        return Globals().m_bTextureFlip;
    }

    void SetCamera(float const (&a_afPosition)[3], float const (&a_afDirection)[3])
    {
        // The parameter is a reference to an array, not a pointer, so sizeof gives the size of all
        // three floats.
        std::memcpy(Globals().m_afCamera, a_afPosition, sizeof(a_afPosition));
        std::memcpy(Globals().m_afCameraDir, a_afDirection, sizeof(a_afDirection));
    }

    void GetCamera(float (&a_afPosition)[3], float (&a_afDirection)[3])
    {
        std::memcpy(a_afPosition, Globals().m_afCamera, sizeof(a_afPosition));
        std::memcpy(a_afDirection, Globals().m_afCameraDir, sizeof(a_afDirection));
    }

    // A reference to the live counters: the values a caller sees through it go on changing.
    Counters const & GetCounters()
    {
        return Globals().m_Counters;
    }

    // Assigns over the same object, so a reference from GetCounters stays valid. Trees alive at
    // this point still count as destroyed later, without a matching creation in the fresh
    // counters.
    void ResetGlobals()
    {
        Globals() = SGlobals();
    }

    SpeedTreeRT::SpeedTreeRT()
    {
        // Instances count as well, since MakeInstance runs this constructor.
        ++Globals().m_Counters.m_u32Created;
    }

    SpeedTreeRT::~SpeedTreeRT()
    {
        ++Globals().m_Counters.m_u32Destroyed;
    }

    // Parses into a fresh block and takes it over only when the whole input was good. The old
    // model goes first, so after a failed load the tree is empty rather than still holding the
    // former one. a_pError is written on failure only and may be null.
    bool SpeedTreeRT::LoadTree(void const * a_pData, std::size_t a_Size, std::string * a_pError)
    {
        m_pModel.reset();
        // A tree that was an instance owns its model from here on and may Compute again.
        m_bInstance = false;
        // Null data counts as 0 bytes whatever size was given; the first Take then fails with "no
        // tree file", and that message stays over the one set below.
        TreeReader    In{static_cast<unsigned char const *>(a_pData), a_pData ? a_Size : 0, 0, {}};
        std::uint32_t au32Head[2] = {};
        auto          pShared     = std::make_shared<SShared>();
        TreeModel &   Model       = pShared->m_File;
        if (!In.Take(au32Head, 8, "no tree file") || au32Head[0] != g_u32TreeMagic ||
            (au32Head[1] != 1 && au32Head[1] != 2))
            In.Fail("no tree file of version 1 or 2");
        else if (In.Floats(Model.m_afBox, 6, "the bounding box is cut short"))
        {
            if (au32Head[1] == 1)
            {
                MapBank & Maps = Model.m_Maps;
                // The chain stops at the first list that fails. Its result is not needed, because
                // the reader keeps the error for the test below.
                ReadTreeMaps(In, Maps.m_arrBranchMaps) && ReadTreeMaps(In, Maps.m_arrCompositeMaps) &&
                    ReadTreeMaps(In, Maps.m_arrFrondMaps) && ReadTreeMaps(In, Maps.m_arrLeafMaps);
            }
            else
                ReadTreeVersion2(In, Model);
        }
        // The parse must use up the input exactly; even one byte left over rejects the file.
        if (In.m_strError.empty() && In.m_At != In.m_Size)
            In.Fail("bytes follow the end of the tree");
        if (!In.m_strError.empty())
        {
            if (a_pError)
                *a_pError = In.m_strError;
            return false;
        }
        // The copy must be made before the move, as Model refers into the block that pShared owns.
        pShared->m_Computed = Model;
        m_pModel            = std::move(pShared);
        return true;
    }

    // Makes a light tree on the same model without copying geometry. Level limits, wind and
    // rocking settings are copied at this moment, and later changes to them on either tree stay
    // there; position and current level are not copied. Null when nothing is loaded. An instance
    // can itself be the source.
    std::unique_ptr<SpeedTreeRT> SpeedTreeRT::MakeInstance() const
    {
        if (!m_pModel)
            return nullptr;
        auto pTree         = std::make_unique<SpeedTreeRT>();
        pTree->m_pModel    = m_pModel;
        pTree->m_fNear     = m_fNear;
        pTree->m_fFar      = m_fFar;
        pTree->m_bWind     = m_bWind;
        // Bars the new tree from Compute, which would change the model under all the others that
        // share it.
        pTree->m_bInstance = true;
        std::memcpy(pTree->m_anMethods, m_anMethods, sizeof(m_anMethods));
        pTree->m_nRockingGroups = m_nRockingGroups;
        return pTree;
    }

    // Builds a transformed copy of the file's model and swaps it in for all trees that share the
    // block. False, with the computed model unchanged, when nothing is loaded, on an instance, or
    // when a matrix element is not finite.
    bool SpeedTreeRT::Compute(float const (&a_afMatrix)[16], unsigned a_uSeed, bool)
    {
        // Counts calls, including those refused below.
        ++Globals().m_Counters.m_u32Computes;
        if (!m_pModel || m_bInstance)
            return false;
        for (float f : a_afMatrix)
            if (!std::isfinite(f))
                return false;
        // Works from the model as read, so computing with scale 2 twice gives scale 2, not 4.
        TreeModel   Out = m_pModel->m_File;
        // One factor for plain sizes, the length of the matrix's first row: a uniform scale of 2
        // gives 2, and -2 also gives 2. Scaling of the other two axes does not enter it.
        float const fSize =
            std::sqrt(a_afMatrix[0] * a_afMatrix[0] + a_afMatrix[1] * a_afMatrix[1] + a_afMatrix[2] * a_afMatrix[2]);
        // The box: the transformed corners' extent.
        float afMin[3] = {}, afMax[3] = {};
        // The bits of k pick one corner, low or high per axis: k = 5 takes high x, low y, high z.
        // All eight are needed, since a rotation can make any of them the outermost.
        for (int k = 0; k < 8; ++k)
        {
            float af[3] = {Out.m_afBox[(k & 1) ? 3 : 0], Out.m_afBox[(k & 2) ? 4 : 1], Out.m_afBox[(k & 4) ? 5 : 2]};
            TreeTransform(a_afMatrix, af);
            for (int c = 0; c < 3; ++c)
            {
                // The first corner seeds both limits; starting from the zeros would pull the
                // origin into the box.
                afMin[c] = k ? std::min(afMin[c], af[c]) : af[c];
                afMax[c] = k ? std::max(afMax[c], af[c]) : af[c];
            }
        }
        // The box is stored as three minima followed by three maxima.
        std::memcpy(Out.m_afBox, afMin, sizeof(afMin));
        std::memcpy(Out.m_afBox + 3, afMax, sizeof(afMax));
        // Positions are flat triples, and the bound i + 2 keeps an incomplete last one untouched.
        for (BranchGeometry * pGeo : {&Out.m_Branches, &Out.m_Fronds})
            for (std::size_t i = 0; i + 2 < pGeo->m_arrPositions.size(); i += 3)
                TreeTransform(a_afMatrix, &pGeo->m_arrPositions[i]);
        for (auto & arrLeaves : Out.m_arrLeafLevels)
            for (Leaf & L : arrLeaves)
                TreeTransform(a_afMatrix, L.m_afCentre);
        // Cards have a size but no place of their own, so they take the factor and not the matrix;
        // the leaf centres carry the place.
        for (LeafCard & C : Out.m_arrCards)
        {
            C.m_fWidth *= fSize;
            C.m_fHeight *= fSize;
        }
        Out.m_fBillboardWidth *= fSize;
        Out.m_fBillboardHeight *= fSize;
        for (CollisionObject & O : Out.m_arrCollisionObjects)
        {
            TreeTransform(a_afMatrix, O.m_afPosition);
            for (float & f : O.m_afDimensions)
                f *= fSize;
        }
        // Replaces the contents in place. Trees sharing the block see the new model at once, and
        // pointers into its arrays, such as one from GetCollisionObject, are no longer valid.
        m_pModel->m_Computed  = std::move(Out);
        m_pModel->m_bComputed = true;
        m_pModel->m_uSeed     = a_uSeed;
        return true;
    }

    bool SpeedTreeRT::Compute(float a_fScale)
    {
        // A diagonal matrix without translation. A scale that is not finite is refused by the
        // other Compute.
        float const afMatrix[16] = {a_fScale, 0, 0, 0, 0, a_fScale, 0, 0, 0, 0, a_fScale, 0, 0, 0, 0, 1};
        return Compute(afMatrix, 1, true);
    }

    // False after a load until a Compute succeeds, although the getters already answer with the
    // values as read.
    bool SpeedTreeRT::IsComputed() const
    {
        return m_pModel && m_pModel->m_bComputed;
    }

    void SpeedTreeRT::GetBoundingBox(float (&a_afBox)[6]) const
    {
        // With nothing loaded the caller still gets a defined box, all zeros.
        if (m_pModel)
            std::memcpy(a_afBox, m_pModel->m_Computed.m_afBox, sizeof(a_afBox));
        else
            std::fill(a_afBox, a_afBox + 6, 0.0f);
    }

    MapBank const & SpeedTreeRT::GetMapBank() const
    {
        // Lets the method return a reference even with nothing loaded. Otherwise the reference is
        // into the shared model and lasts only as long as that does.
        static MapBank const s_Empty;
        return m_pModel ? m_pModel->m_Computed.m_Maps : s_Empty;
    }

    float const * SpeedTreeRT::GetBranchMaterial() const
    {
        // Thirteen zeros, the length of one material, stand in when nothing is loaded; the frond
        // and leaf getters reach them through this method.
        static float const s_afZero[13] = {};
        return m_pModel ? m_pModel->m_Computed.m_aafMaterials[0] : s_afZero;
    }
    float const * SpeedTreeRT::GetFrondMaterial() const
    {
        return m_pModel ? m_pModel->m_Computed.m_aafMaterials[1] : GetBranchMaterial();
    }
    float const * SpeedTreeRT::GetLeafMaterial() const
    {
        return m_pModel ? m_pModel->m_Computed.m_aafMaterials[2] : GetBranchMaterial();
    }

    void SpeedTreeRT::GetTransitionValues(float & a_fA, float & a_fB) const
    {
        a_fA = m_pModel ? m_pModel->m_Computed.m_fTransitionA : 0.0f;
        a_fB = m_pModel ? m_pModel->m_Computed.m_fTransitionB : 0.0f;
    }

    // The level below which GetLodValues goes over to the billboard: with transition values 0.25
    // and 0.2 it is 2 x 0.25 x 0.8 = 0.4. With nothing loaded it is 0.
    float SpeedTreeRT::GetBillboardTransitionLevel() const
    {
        float fA = 0.0f, fB = 0.0f;
        GetTransitionValues(fA, fB);
        return 2.0f * fA * (1.0f - fB);
    }

    // Levels outside the list, negative ones included, answer 0, as does an empty tree.
    // GetLeafRustleScalar keeps the same rule for the pair's second value.
    float SpeedTreeRT::GetLeafRockScalar(int a_nLevel) const
    {
        if (!m_pModel || a_nLevel < 0 || a_nLevel >= static_cast<int>(m_pModel->m_Computed.m_arrLeafScalars.size()))
            return 0.0f;
        return m_pModel->m_Computed.m_arrLeafScalars[static_cast<std::size_t>(a_nLevel)].first;
    }

    float SpeedTreeRT::GetLeafRustleScalar(int a_nLevel) const
    {
        if (!m_pModel || a_nLevel < 0 || a_nLevel >= static_cast<int>(m_pModel->m_Computed.m_arrLeafScalars.size()))
            return 0.0f;
        return m_pModel->m_Computed.m_arrLeafScalars[static_cast<std::size_t>(a_nLevel)].second;
    }

    int SpeedTreeRT::GetNumBranchLodLevels() const
    {
        return m_pModel ? static_cast<int>(m_pModel->m_Computed.m_Branches.m_arrLevels.size()) : 0;
    }
    int SpeedTreeRT::GetNumFrondLodLevels() const
    {
        return m_pModel ? static_cast<int>(m_pModel->m_Computed.m_Fronds.m_arrLevels.size()) : 0;
    }
    int SpeedTreeRT::GetNumLeafLodLevels() const
    {
        return m_pModel ? static_cast<int>(m_pModel->m_Computed.m_arrLeafLevels.size()) : 0;
    }

    // Only ComputeLodLevel here uses the position; the geometry is not moved by it.
    void SpeedTreeRT::SetTreePosition(float a_fX, float a_fY, float a_fZ)
    {
        m_afPosition[0] = a_fX;
        m_afPosition[1] = a_fY;
        m_afPosition[2] = a_fZ;
    }

    void SpeedTreeRT::GetTreePosition(float (&a_afPosition)[3]) const
    {
        std::memcpy(a_afPosition, m_afPosition, sizeof(m_afPosition));
    }

    void SpeedTreeRT::GetLodLimits(float & a_fNear, float & a_fFar) const
    {
        a_fNear = m_fNear;
        a_fFar  = m_fFar;
    }

    // Stored unchecked. A far limit not above the near one is dealt with in ComputeLodLevel, and
    // the current level stays until that is called.
    void SpeedTreeRT::SetLodLimits(float a_fNear, float a_fFar)
    {
        m_fNear = a_fNear;
        m_fFar  = a_fFar;
    }

    // Maps the distance from the global camera to a level: 1 at the near limit or closer, 0 at the
    // far limit or beyond, linear between. Near 100, far 500 and distance 200 give 1 - 100 / 400 =
    // 0.75. It must be called again after the camera or the tree moves.
    void SpeedTreeRT::ComputeLodLevel()
    {
        float const * pfCamera = Globals().m_afCamera;
        float const   dx = m_afPosition[0] - pfCamera[0], dy = m_afPosition[1] - pfCamera[1],
                    dz        = m_afPosition[2] - pfCamera[2];
        float const fDistance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Without a real span between the limits the division would be by zero or the slope
        // reversed, so the level is a plain step at the near limit. Written as a negation, the
        // test also catches NaN limits.
        if (!(m_fFar > m_fNear))
            m_fLodLevel = fDistance <= m_fNear ? 1.0f : 0.0f;
        else
            SetLodLevel(1.0f - (fDistance - m_fNear) / (m_fFar - m_fNear));
    }

    void SpeedTreeRT::SetLodLevel(float a_fLevel)
    {
        // std::clamp lets a NaN through, so it is caught first and becomes the lowest level.
        m_fLodLevel = std::isnan(a_fLevel) ? 0.0f : std::clamp(a_fLevel, 0.0f, 1.0f);
    }

    // Turns a level, 1 for full detail down to 0, into which mesh levels to draw and their alpha
    // test values, or into the billboard's fade. A negative a_fLevel means the tree's own level;
    // values above 1 count as 1.
    void SpeedTreeRT::GetLodValues(SLodValues & a_Values, float a_fLevel) const
    {
        a_Values           = SLodValues();
        float const fLevel = a_fLevel < 0.0f ? m_fLodLevel : std::min(a_fLevel, 1.0f);
        float const fM     = GetBillboardTransitionLevel();
        // Below the transition level only the billboard is described, and the mesh levels stay at
        // their defaults. Level 0 belongs here even when the transition level is 0.
        if (GetDropToBillboard() && (fLevel <= 0.0f || fLevel < fM))
        {
            // The fade rises one and a half times as fast as the level falls, so it is full from a
            // third of the transition level down: with 0.4, level 0.2 gives 0.75 and level 0.1 is
            // capped at 1. The test for 0 avoids dividing by it.
            a_Values.m_fBillboardFadeOut = fM > 0.0f ? std::clamp((1.0f - fLevel / fM) * 1.5f, 0.0f, 1.0f) : 1.0f;
            return;
        }
        // Splits the range 1 to 0 evenly over a_n levels: with 4 of them, 0.625 gives floor(1.5) =
        // 1. Level 0 would give 4 and is held to 3, the last index. With no levels the answer is
        // -1.
        auto Index = [fLevel](int a_n)
        { return a_n <= 0 ? -1 : std::min(a_n - 1, static_cast<int>(std::floor((1.0f - fLevel) * a_n))); };
        a_Values.m_nBranchLevel = Index(GetNumBranchLodLevels());
        if (a_Values.m_nBranchLevel >= 0)
            a_Values.m_fBranchAlphaTestValue = 84.0f;
        a_Values.m_nFrondLevel = Index(GetNumFrondLodLevels());
        if (a_Values.m_nFrondLevel >= 0)
            a_Values.m_fFrondAlphaTestValue = 84.0f;
        int const nLeaves = GetNumLeafLodLevels();
        if (nLeaves > 0)
        {
            // Leaves cross-fade between neighbouring levels; the fraction says how far the way to
            // the next one has gone. The last level has no next, so its fraction is 0.
            float const fX                      = (1.0f - fLevel) * static_cast<float>(nLeaves);
            int const   nAt                     = Index(nLeaves);
            float const fFrac                   = nAt == nLeaves - 1 ? 0.0f : fX - std::floor(fX);
            a_Values.m_anLeafLevels[0]          = nAt;
            // The current level's value rises from 84 towards 255 while the next one's falls from
            // 255 towards 84, 171 being the difference. With 4 levels at 0.625 the fraction is 0.5
            // and both stand at 169.5.
            a_Values.m_afLeafAlphaTestValues[0] = 84.0f + 171.0f * fFrac;
            if (fFrac > 0.0f && nAt + 1 < nLeaves)
            {
                a_Values.m_anLeafLevels[1]          = nAt + 1;
                a_Values.m_afLeafAlphaTestValues[1] = 255.0f - 171.0f * fFrac;
            }
        }
    }

    // Fills the output with copies of the parts named in the mask; the rest stay at their
    // defaults. The copies belong to the caller and survive a later Compute or load.
    void SpeedTreeRT::GetGeometry(SGeometry & a_Geometry, unsigned a_uMask) const
    {
        ++Globals().m_Counters.m_u32Geometries;
        // Cleared before the check for a model, so an empty tree does not leave the results of an
        // earlier call behind.
        a_Geometry = SGeometry();
        if (!m_pModel)
            return;
        TreeModel const & Model = m_pModel->m_Computed;
        bool const        bFlip = GetTextureFlip();
        if (a_uMask & EGeometry_Branches)
        {
            a_Geometry.m_Branches = Model.m_Branches;
            if (bFlip)
                TreeFlip(a_Geometry.m_Branches.m_arrTexCoords);
        }
        if (a_uMask & EGeometry_Fronds)
        {
            a_Geometry.m_Fronds = Model.m_Fronds;
            if (bFlip)
                TreeFlip(a_Geometry.m_Fronds.m_arrTexCoords);
        }
        if (a_uMask & EGeometry_Leaves)
        {
            a_Geometry.m_arrLeafLevels = Model.m_arrLeafLevels;
            a_Geometry.m_arrCards      = Model.m_arrCards;
            for (LeafCard & C : a_Geometry.m_arrCards)
                if (bFlip)
                {
                    // The odd entries of a card's four coordinate pairs, the same change TreeFlip
                    // makes to vectors. A card without a mesh has an empty vector there, which
                    // TreeFlip passes over.
                    for (int i = 1; i < 8; i += 2)
                        C.m_afTexCoords[i] = -C.m_afTexCoords[i];
                    TreeFlip(C.m_Mesh.m_arrTexCoords);
                }
        }
        if (a_uMask & EGeometry_Billboard)
        {
            a_Geometry.m_u32BillboardImages    = Model.m_u32BillboardImages;
            a_Geometry.m_arrBillboardTexCoords = Model.m_arrBillboardTexCoords;
            if (bFlip)
                TreeFlip(a_Geometry.m_arrBillboardTexCoords);
            a_Geometry.m_fBillboardWidth  = Model.m_fBillboardWidth;
            a_Geometry.m_fBillboardHeight = Model.m_fBillboardHeight;
            SLodValues Values;
            // The fade depends on the level and the global billboard setting at this moment, so it
            // is not part of the stored model.
            GetLodValues(Values);
            a_Geometry.m_fBillboardFadeOut = Values.m_fBillboardFadeOut;
        }
    }

    // Gives the shared model's own geometry without a copy, for callers that only read. Compute
    // replaces what it points at, and the pointer dies with the last tree that holds the model.
    BranchGeometry const * SpeedTreeRT::PeekBranchGeometry(bool a_bFronds) const
    {
        ++Globals().m_Counters.m_u32Geometries;
        if (!m_pModel)
            return nullptr;
        return a_bFronds ? &m_pModel->m_Computed.m_Fronds : &m_pModel->m_Computed.m_Branches;
    }

    std::uint32_t SpeedTreeRT::GetCollisionObjectCount() const
    {
        return m_pModel ? static_cast<std::uint32_t>(m_pModel->m_Computed.m_arrCollisionObjects.size()) : 0;
    }

    CollisionObject const * SpeedTreeRT::GetCollisionObject(std::uint32_t a_u32Index) const
    {
        // The count is 0 with nothing loaded, so the index test also guards the access to the
        // model.
        return a_u32Index < GetCollisionObjectCount() ? &m_pModel->m_Computed.m_arrCollisionObjects[a_u32Index]
                                                      : nullptr;
    }

    // Writes a version 1 file, just the box and four map lists. Billboard maps are left out:
    // LoadTree would take them for bytes after the end.
    void SpeedTreeRT::WriteTree(float const (&a_afBox)[6], MapBank const & a_Maps, std::vector<unsigned char> & a_Out)
    {
        a_Out.clear();
        PutTreeU32(a_Out, g_u32TreeMagic);
        PutTreeU32(a_Out, 1);
        PutTreeFloats(a_Out, a_afBox, 6);
        PutTreeMaps(a_Out, a_Maps.m_arrBranchMaps);
        PutTreeMaps(a_Out, a_Maps.m_arrCompositeMaps);
        PutTreeMaps(a_Out, a_Maps.m_arrFrondMaps);
        PutTreeMaps(a_Out, a_Maps.m_arrLeafMaps);
    }

    // Writes a version 2 file. After the magic, version and box that LoadTree reads itself, the
    // order is that of ReadTreeVersion2, including each record's packed layout.
    void SpeedTreeRT::WriteTree(TreeModel const & a_Model, std::vector<unsigned char> & a_Out)
    {
        a_Out.clear();
        PutTreeU32(a_Out, g_u32TreeMagic);
        PutTreeU32(a_Out, 2);
        PutTreeFloats(a_Out, a_Model.m_afBox, 6);
        PutTreeFloats(a_Out, &a_Model.m_fTransitionA, 1);
        PutTreeFloats(a_Out, &a_Model.m_fTransitionB, 1);
        PutTreeU32(a_Out, static_cast<std::uint32_t>(a_Model.m_arrLeafScalars.size()));
        for (auto const & Pair : a_Model.m_arrLeafScalars)
        {
            PutTreeFloats(a_Out, &Pair.first, 1);
            PutTreeFloats(a_Out, &Pair.second, 1);
        }
        PutTreeMaps(a_Out, a_Model.m_Maps.m_arrBranchMaps);
        PutTreeMaps(a_Out, a_Model.m_Maps.m_arrCompositeMaps);
        PutTreeMaps(a_Out, a_Model.m_Maps.m_arrFrondMaps);
        PutTreeMaps(a_Out, a_Model.m_Maps.m_arrLeafMaps);
        PutTreeMaps(a_Out, a_Model.m_Maps.m_arrBillboardMaps);
        PutTreeFloats(a_Out, &a_Model.m_aafMaterials[0][0], 39);
        PutTreeBranches(a_Out, a_Model.m_Branches);
        PutTreeBranches(a_Out, a_Model.m_Fronds);
        PutTreeU32(a_Out, static_cast<std::uint32_t>(a_Model.m_arrLeafLevels.size()));
        for (auto const & arrLeaves : a_Model.m_arrLeafLevels)
        {
            PutTreeU32(a_Out, static_cast<std::uint32_t>(arrLeaves.size()));
            for (Leaf const & L : arrLeaves)
            {
                PutTreeFloats(a_Out, L.m_afCentre, 3);
                PutTreeFloats(a_Out, &L.m_afNormals[0][0], 12);
                PutTreeFloats(a_Out, &L.m_afTangents[0][0], 12);
                PutTreeFloats(a_Out, &L.m_afBinormals[0][0], 12);
                PutTreeU32(a_Out, L.m_u32MapIndex);
                PutTreeFloats(a_Out, &L.m_fWindWeight, 1);
                a_Out.push_back(L.m_u8WindMatrixIndex);
            }
        }
        PutTreeU32(a_Out, static_cast<std::uint32_t>(a_Model.m_arrCards.size()));
        for (LeafCard const & C : a_Model.m_arrCards)
        {
            PutTreeFloats(a_Out, &C.m_fWidth, 1);
            PutTreeFloats(a_Out, &C.m_fHeight, 1);
            PutTreeFloats(a_Out, C.m_afPivot, 2);
            PutTreeFloats(a_Out, C.m_afAngleOffsets, 2);
            PutTreeFloats(a_Out, C.m_afTexCoords, 8);
            a_Out.push_back(C.m_bHasMesh ? 1 : 0);
            if (!C.m_bHasMesh)
                continue;
            LeafMesh const &  M = C.m_Mesh;
            // The positions set the vertex count; the other arrays are cut or padded to fit it.
            std::size_t const V = M.m_arrPositions.size() / 3;
            PutTreeU32(a_Out, static_cast<std::uint32_t>(V));
            PutTreeFloats(a_Out, M.m_arrPositions, V * 3);
            PutTreeFloats(a_Out, M.m_arrNormals, V * 3);
            PutTreeFloats(a_Out, M.m_arrTangents, V * 3);
            PutTreeFloats(a_Out, M.m_arrBinormals, V * 3);
            PutTreeFloats(a_Out, M.m_arrTexCoords, V * 2);
            // No width byte and 4 bytes per index, unlike the strips of branches; ReadTreeLeafMesh
            // reads them with a_bSized false.
            PutTreeU32(a_Out, static_cast<std::uint32_t>(M.m_arrIndices.size()));
            for (std::uint32_t u : M.m_arrIndices)
                PutTreeU32(a_Out, u);
        }
        PutTreeU32(a_Out, a_Model.m_u32BillboardImages);
        // Padded or cut to 8 floats per image, so the array matches the count just written.
        PutTreeFloats(a_Out, a_Model.m_arrBillboardTexCoords, a_Model.m_u32BillboardImages * 8u);
        PutTreeFloats(a_Out, &a_Model.m_fBillboardWidth, 1);
        PutTreeFloats(a_Out, &a_Model.m_fBillboardHeight, 1);
        PutTreeU32(a_Out, static_cast<std::uint32_t>(a_Model.m_arrCollisionObjects.size()));
        for (CollisionObject const & O : a_Model.m_arrCollisionObjects)
        {
            PutTreeU32(a_Out, O.m_u32Type);
            PutTreeFloats(a_Out, O.m_afPosition, 3);
            PutTreeFloats(a_Out, O.m_afDimensions, 3);
        }
    }

    std::uint64_t SpeedWind::NextStamp()
    {
        // Winds may be made on a loading thread while others are stepped.
        static std::atomic<std::uint64_t> s_u64Stamps{0};
        // Only uniqueness matters, not the order against other memory, so relaxed is enough.
        // Adding 1 makes the first stamp 1 and leaves 0 free to mean no wind or no valid blend.
        return s_u64Stamps.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    SpeedWind::SpeedWind()
    {
        // Gives the arrays their smallest form, one identity matrix and one angle of 0, so they
        // are not empty before the first evaluation.
        SetQuantities(1, 1);
    }

    SpeedWind::~SpeedWind() = default;

    // Sizes the output arrays, each count held to 1 to 64, and puts them at rest: identity
    // matrices and zero angles. Parameters and time stay as they are.
    void SpeedWind::SetQuantities(int a_nMatrices, int a_nLeafAngles)
    {
        int const nMatrices = std::clamp(a_nMatrices, 1, 64);
        int const nAngles   = std::clamp(a_nLeafAngles, 1, 64);
        m_arrMatrices.assign(static_cast<std::size_t>(nMatrices) * 16, 0.0f);
        // The diagonal of a 4 x 4 matrix lies at elements 0, 5, 10 and 15, hence the step of 5.
        for (int i = 0; i < nMatrices; ++i)
            for (int d = 0; d < 4; ++d)
                m_arrMatrices[static_cast<std::size_t>(i) * 16 + static_cast<std::size_t>(d) * 5] = 1.0f;
        m_arrRockAngles.assign(static_cast<std::size_t>(nAngles), 0.0f);
        m_arrRustleAngles.assign(static_cast<std::size_t>(nAngles), 0.0f);
        // Matrix i oscillates a turn / count later than matrix i - 1.
        m_arrPhases.resize(static_cast<std::size_t>(nMatrices) * 2);
        for (int i = 0; i < nMatrices; ++i)
        {
            float const fPhase = 2.0f * g_fTreePi * static_cast<float>(i) / static_cast<float>(nMatrices);
            // Sine and cosine are stored as a pair, so EvaluatePending can shift the sway by
            // multiplying instead of calling sin for each matrix. With 4 matrices the phases are
            // 0, 90, 180 and 270 degrees.
            m_arrPhases[static_cast<std::size_t>(i) * 2]     = std::sin(fPhase);
            m_arrPhases[static_cast<std::size_t>(i) * 2 + 1] = std::cos(fPhase);
        }
        // The arrays were just given their rest values, so nothing from before the resize is left
        // to evaluate.
        m_bMatricesPending = false;
        m_bAnglesPending   = false;
    }

    void SpeedWind::StoreStrength(float a_fStrength)
    {
        // NaN counts as no wind, since std::clamp would pass it on.
        float const fStrength = std::isnan(a_fStrength) ? 0.0f : std::clamp(a_fStrength, 0.0f, 1.0f);
        // The same value (a wind stepped each frame at a steady strength)
        // leaves the parameters, and the kept ones, as they are.
        if (std::bit_cast<std::uint32_t>(fStrength) == std::bit_cast<std::uint32_t>(m_Params.m_fStrength))
            return;
        // Here and in the other setters this runs before the write, while m_Params still has its
        // old values.
        KeepAdvanced();
        m_Params.m_fStrength = fStrength;
    }

    // Stores the direction at unit length: 3, 0, 4 has length 5 and becomes 0.6, 0, 0.8. A
    // direction without a usable length leaves the present one in place.
    void SpeedWind::StoreDirection(float a_fX, float a_fY, float a_fZ)
    {
        float const fSquare = a_fX * a_fX + a_fY * a_fY + a_fZ * a_fZ;
        float       afDirection[3];
        if (fSquare == 1.0f)
        {
            // A unit direction divides by exactly 1: itself.
            afDirection[0] = a_fX;
            afDirection[1] = a_fY;
            afDirection[2] = a_fZ;
        }
        else
        {
            float const fLength = std::sqrt(fSquare);
            // Refuses a zero vector, NaN, and components so large that their squares overflow to
            // infinity.
            if (!(fLength > 0.0f) || !std::isfinite(fLength))
                return;
            afDirection[0] = a_fX / fLength;
            afDirection[1] = a_fY / fLength;
            afDirection[2] = a_fZ / fLength;
        }
        // Compared bit by bit after normalising, so the same direction given at another length
        // usually counts as no change.
        if (std::memcmp(afDirection, m_Params.m_afDirection, sizeof(afDirection)) == 0)
            return;
        KeepAdvanced();
        std::memcpy(m_Params.m_afDirection, afDirection, sizeof(afDirection));
    }

    void SpeedWind::SetExponents(float a_fBranch, float a_fLeaf)
    {
        KeepAdvanced();
        m_Params.m_fBranchExponent = a_fBranch;
        m_Params.m_fLeafExponent   = a_fLeaf;
    }

    void SpeedWind::SetGusting(float a_fStrengthMin, float a_fStrengthMax, float a_fFrequency, float a_fDurationMin,
                               float a_fDurationMax)
    {
        // The order of this array is the order in m_afGust.
        float const af[5] = {a_fStrengthMin, a_fStrengthMax, a_fFrequency, a_fDurationMin, a_fDurationMax};
        KeepAdvanced();
        std::memcpy(m_Params.m_afGust, af, sizeof(af));
    }

    namespace
    {
        // Fixes the order low angle, high angle, low speed, high speed that EvaluatePending relies
        // on when it asks TreeMix for entry 0 or 2.
        void TreeSetFour(float (&a_afOut)[4], float a_f0, float a_f1, float a_f2, float a_f3)
        {
            a_afOut[0] = a_f0;
            a_afOut[1] = a_f1;
            a_afOut[2] = a_f2;
            a_afOut[3] = a_f3;
        }
    } // namespace

    void SpeedWind::SetBranchHorizontal(float a_fLowAngle, float a_fHighAngle, float a_fLowSpeed, float a_fHighSpeed)
    {
        KeepAdvanced();
        TreeSetFour(m_Params.m_afBranchX, a_fLowAngle, a_fHighAngle, a_fLowSpeed, a_fHighSpeed);
    }
    void SpeedWind::SetBranchVertical(float a_fLowAngle, float a_fHighAngle, float a_fLowSpeed, float a_fHighSpeed)
    {
        KeepAdvanced();
        TreeSetFour(m_Params.m_afBranchY, a_fLowAngle, a_fHighAngle, a_fLowSpeed, a_fHighSpeed);
    }
    void SpeedWind::SetLeafRocking(float a_fLowAngle, float a_fHighAngle, float a_fLowSpeed, float a_fHighSpeed)
    {
        KeepAdvanced();
        TreeSetFour(m_Params.m_afLeafRocking, a_fLowAngle, a_fHighAngle, a_fLowSpeed, a_fHighSpeed);
    }
    void SpeedWind::SetLeafRustling(float a_fLowAngle, float a_fHighAngle, float a_fLowSpeed, float a_fHighSpeed)
    {
        KeepAdvanced();
        TreeSetFour(m_Params.m_afLeafRustling, a_fLowAngle, a_fHighAngle, a_fLowSpeed, a_fHighSpeed);
    }

    // Sets this wind's parameters to the weighted mean of others, taken float by float over the
    // whole record. Null winds are skipped and their weights not counted. Strengths 0.2 and 0.6
    // with weights 1 and 3 give (0.2 + 1.8) / 4 = 0.5.
    void SpeedWind::StoreBlend(SpeedWind const * const * a_ppWinds, float const * a_pWeights, int a_nCount)
    {
        if (!a_ppWinds || !a_pWeights || a_nCount <= 0)
            return;
        // The same winds with the same weights, none of them changed since
        // (their stamps), nor this one, were left to BlendParams: the blend
        // would write the parameters this one has, bit for bit. A wind's
        // parameters change only through its setters, which take a new
        // stamp, and a new wind has a stamp no other had, so a wind made
        // where another was freed is not taken for it.
        m_u64BlendStamp = 0;
        // The blend stamp was cleared above and is set only at the very end, so a return on the
        // way leaves these sources without a valid blend.
        m_arrBlendSources.resize(static_cast<std::size_t>(a_nCount));
        for (int i = 0; i < a_nCount; ++i)
        {
            SBlendSource & Source = m_arrBlendSources[static_cast<std::size_t>(i)];
            Source.m_pWind        = a_ppWinds[i];
            Source.m_u64Stamp     = a_ppWinds[i] ? a_ppWinds[i]->m_u64Stamp : 0;
            Source.m_u32Weight    = WeightBits(a_pWeights[i]);
        }
        constexpr std::size_t nFloats = sizeof(SParams) / sizeof(float);
        static_assert(sizeof(SParams) == nFloats * sizeof(float), "the parameters are floats only");
        // The sums start at 0 with the first wind's terms (0 + term, as a
        // sum from 0 has it), without clearing them first.
        float afSum[nFloats];
        float fWeights = 0.0f;
        bool  bFirst   = true;
        for (int i = 0; i < a_nCount; ++i)
        {
            if (!a_ppWinds[i])
                continue;
            // The record is read as bytes and copied into a float, which lets one loop run over
            // all its members without breaking aliasing rules.
            unsigned char const * pParams = reinterpret_cast<unsigned char const *>(&a_ppWinds[i]->m_Params);
            float const           fW      = a_pWeights[i];
            for (std::size_t k = 0; k < nFloats; ++k)
            {
                float f;
                std::memcpy(&f, pParams + k * sizeof(float), sizeof(f));
                // Summed in a local array, so m_Params keeps its values until all sources are
                // read, even when this wind is one of them.
                afSum[k] = (bFirst ? 0.0f : afSum[k]) + f * fW;
            }
            bFirst = false;
            fWeights += fW;
        }
        // Also the way out when all winds are null: afSum was not filled then and must not be
        // read. Weights that cancel out, such as 1 and -1, leave the parameters as they are too.
        if (!(fWeights != 0.0f))
            return;
        // A sum of weights that is a power of two (the equal weights of 1,
        // 2, 4 or 8 winds) with a normal reciprocal divides as a product by
        // that reciprocal to the same bits, since both round the same exact
        // quotient; the products run four lanes at a time where the 32
        // divisions queued on one unit.
        std::uint32_t const u32Weights = std::bit_cast<std::uint32_t>(fWeights);
        std::uint32_t const u32Power   = (u32Weights >> 23) & 0xFFu;
        // No mantissa bits means a power of two. The reciprocal's exponent field is 254 minus this
        // one, so 1 to 253 keeps both normal: a sum of 4 has 129 and its reciprocal 0.25 has 125.
        if ((u32Weights & 0x7FFFFFu) == 0 && u32Power >= 1 && u32Power <= 253)
        {
            float const fReciprocal = 1.0f / fWeights;
            for (float & f : afSum)
                f *= fReciprocal;
        }
        else
            for (float & f : afSum)
                f /= fWeights;
        KeepAdvanced();
        std::memcpy(&m_Params, afSum, sizeof(afSum));
        // The mean of unit directions is shorter than 1 when they differ: 1, 0, 0 and 0, 0, 1
        // average to 0.5, 0, 0.5. So the direction goes through its setter once more.
        float const * pfDir = m_Params.m_afDirection;
        SetDirection(pfDir[0], pfDir[1], pfDir[2]);
        // Taken last, after the direction's setter, so that it stands for the finished parameters.
        m_u64BlendStamp = m_u64Stamp;
    }

    // Does the work that stepping the wind left over: the matrices, the leaf angles or both, from
    // the parameters AdvancedParams answers and the current time. It is const, so the arrays,
    // flags and kept axis it writes are caches.
    void SpeedWind::EvaluatePending() const
    {
        SParams const & Advanced  = AdvancedParams();
        float const     fTime     = m_fTime;
        float const     fS        = Advanced.m_fStrength;
        float const *   d         = Advanced.m_afDirection;
        // The flags are copied before they are cleared; the rest of the method goes by the copies.
        bool const      bMatrices = m_bMatricesPending;
        bool const      bAngles   = m_bAnglesPending;
        m_bMatricesPending        = false;
        m_bAnglesPending          = false;
        // The sines and cosines that wait on no other come first, then the
        // bend angles' that wait on the sway's, each call after the one
        // before: a call whose results were used at once held up the next
        // until they came, and calls one after another overlap.
        float fSx = 0.0f, fCx = 1.0f, fSy = 0.0f, fCy = 1.0f;
        if (bMatrices)
        {
            // Entry 2 asks for the speeds, the low and high one mixed by the wind's strength.
            float const fWx = TreeMix(Advanced.m_afBranchX, 2, fS);
            float const fWy = TreeMix(Advanced.m_afBranchY, 2, fS);
            // sin(w t + phase i) by the sum of angles, the phases' sines and
            // cosines made when the count was set.
            fSx = std::sin(fWx * fTime);
            fCx = std::cos(fWx * fTime);
            fSy = std::sin(fWy * fTime);
            fCy = std::cos(fWy * fTime);
        }
        float fRockA = 0.0f, fRustA = 0.0f;
        float fRockSin = 0.0f, fRockCos = 1.0f, fRustSin = 0.0f, fRustCos = 1.0f;
        if (bAngles)
        {
            // Entry 0 asks for the angles, which scale the waves below; entry 2 gives their
            // speeds.
            fRockA             = TreeMix(Advanced.m_afLeafRocking, 0, fS);
            fRustA             = TreeMix(Advanced.m_afLeafRustling, 0, fS);
            float const fRockW = TreeMix(Advanced.m_afLeafRocking, 2, fS);
            float const fRustW = TreeMix(Advanced.m_afLeafRustling, 2, fS);
            fRockSin           = std::sin(fRockW * fTime);
            fRockCos           = std::cos(fRockW * fTime);
            fRustSin           = std::sin(fRustW * fTime);
            fRustCos           = std::cos(fRustW * fTime);
        }
        if (bMatrices)
        {
            // The axis in the ground plane perpendicular to the wind: up x
            // direction, normalised again only when the direction changed.
            float const afFrom[2] = {d[2], -d[0]};
            if (!m_bAxisKept || std::memcmp(afFrom, m_afAxisFrom, sizeof(afFrom)) != 0)
            {
                float ax = afFrom[0], az = afFrom[1];
                float fLength = std::sqrt(ax * ax + az * az);
                // A wind blowing straight up or down has no direction in the ground plane; the x
                // axis then serves, instead of a division by nearly 0.
                if (!(fLength > 1e-6f))
                {
                    ax      = 1.0f;
                    az      = 0.0f;
                    fLength = 1.0f;
                }
                m_afAxis[0] = ax / fLength;
                m_afAxis[1] = az / fLength;
                // Keeps the values before normalising, as those are what the next call compares.
                // The fallback axis is kept in the same way.
                std::memcpy(m_afAxisFrom, afFrom, sizeof(afFrom));
                m_bAxisKept = true;
            }
            float const ax = m_afAxis[0];
            float const az = m_afAxis[1];
            // At most 64 matrices (the count's limit).
            int const n = GetNumWindMatrices();
            float     afCos[64];
            float     afSin[64];
            for (int i = 0; i < n; ++i)
            {
                float const fSinPhase = m_arrPhases[static_cast<std::size_t>(i) * 2];
                float const fCosPhase = m_arrPhases[static_cast<std::size_t>(i) * 2 + 1];
                // The two sines add up to between -2 and 2, so the result swings from 0 to 1
                // around 0.5: the tree leans with the wind and does not bend past upright against
                // it. At time 0 the matrix of phase 0 stands at 0.5.
                float const fOsc =
                    0.5f + 0.25f * ((fSx * fCosPhase + fCx * fSinPhase) + (fSy * fCosPhase + fCy * fSinPhase));
                // The bend angle is in degrees and is turned into radians here: strength 0.5, a
                // limit of 40 and an oscillation of 0.5 give 10 degrees.
                float const fAngle = fS * Advanced.m_fMaxBendAngle * fOsc * g_fTreePi / 180.0f;
                afCos[i]           = std::cos(fAngle);
                afSin[i]           = std::sin(fAngle);
            }
            for (int i = 0; i < n; ++i)
            {
                float const c = afCos[i], s = afSin[i], t = 1.0f - c;
                // Rotation about (ax, 0, az), row-major for row vectors,
                // written in place (a copy read back at once would wait on
                // the stores it was just built from).
                float * pM = &m_arrMatrices[static_cast<std::size_t>(i) * 16];
                // The axis has no y part, so the terms with it are gone from the general formula.
                // For wind along +x (axis 0, -1) the second row is sin, cos, 0: a point above the
                // root moves towards +x, with the wind.
                pM[0]      = t * ax * ax + c;
                pM[1]      = s * az;
                pM[2]      = t * ax * az;
                pM[3]      = 0.0f;
                pM[4]      = -s * az;
                pM[5]      = c;
                pM[6]      = s * ax;
                pM[7]      = 0.0f;
                pM[8]      = t * ax * az;
                pM[9]      = -s * ax;
                pM[10]     = t * az * az + c;
                pM[11]     = 0.0f;
                pM[12]     = 0.0f;
                pM[13]     = 0.0f;
                pM[14]     = 0.0f;
                pM[15]     = 1.0f;
            }
        }
        if (!bAngles)
            return;
        // Angle k is a quarter turn on from angle k - 1: sin, cos, -sin, -cos.
        // Each four in one store: the reader takes them as one, and a read
        // over four separate stores waits until all of them reach the cache.
        float const       afRock[4] = {fRockSin, fRockCos, -fRockSin, -fRockCos};
        float const       afRust[4] = {fRustSin, fRustCos, -fRustSin, -fRustCos};
        __m128 const      Rock = _mm_mul_ps(_mm_set1_ps(fRockA), _mm_setr_ps(fRockSin, fRockCos, -fRockSin, -fRockCos));
        __m128 const      Rust = _mm_mul_ps(_mm_set1_ps(fRustA), _mm_setr_ps(fRustSin, fRustCos, -fRustSin, -fRustCos));
        // Both angle arrays have the same length, set together in SetQuantities, so one count
        // serves the two.
        std::size_t const nAngles = m_arrRockAngles.size();
        float * const     pfRock  = m_arrRockAngles.data();
        float * const     pfRust  = m_arrRustleAngles.data();
        std::size_t       k       = 0;
        // Whole groups of four; the unaligned store asks nothing of the arrays' addresses.
        for (; k + 4 <= nAngles; k += 4)
        {
            _mm_storeu_ps(pfRock + k, Rock);
            _mm_storeu_ps(pfRust + k, Rust);
        }
        // The last one to three angles. k starts at a multiple of 4 here, so k % 4 goes on with
        // the same pattern: of 6 angles, the fifth takes the sine and the sixth the cosine.
        for (; k < nAngles; ++k)
        {
            pfRock[k] = fRockA * afRock[k % 4];
            pfRust[k] = fRustA * afRust[k % 4];
        }
    }
} // namespace TreeKit
