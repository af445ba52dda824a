// Reads one navigation component from arbitrary bytes: the first byte picks
// the class (modulo 15: zone, dynamic collision circle, negative zone,
// offset, preferred path, collision circle, path, the characters'
// navigation component, anchor, label, free point, arena, navigation helper,
// AI zone, water zone), the rest is the
// component's stored body (properties, then its own class data). Whatever the counts and versions say, the reader must
// stay inside the bytes, allocate no more than they can hold and refuse
// what it cannot read. A component that was read answers its geometric
// questions without a crash (NaN stakes included) and writes a body that
// reads back to the same bytes.
//
// The seeds are bodies of each class and class-data version, written into
// the folder named by KALDER_NAVCOMPONENT_SEEDS when that is set:
//
//   KALDER_NAVCOMPONENT_SEEDS=fuzz/corpus/navcomponent_read build/test/bin/fuzz_navcomponent_read -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysetobjects/ts_negzone_psobj.h"
#include "game/navigation/propertysetobjects/ts_prefpath_psobj.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_aihelper_label_ps.h"
#include "game/navigation/propertysets/ts_aizone_ps.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"
#include "game/navigation/propertysets/ts_arena_ps.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navhelper_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "game/navigation/propertysets/ts_prefpath_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"

namespace
{
    // An old value array of class data: a byte, the count, the elements.
    void WriteOldArray(bCOStream & a_Stream, TSU8 a_u8Byte, bTValArray<bCVector> const & a_arrValues)
    {
        // The layout is one byte, a 32-bit count, then three floats for each vector. Three points
        // therefore take 1 + 4 + 3 * 12 = 41 bytes. The meaning of the leading byte is left to the
        // caller, which passes 0 or 1 depending on the class.
        a_Stream.Write(a_u8Byte);
        // The count goes out even when the array is empty, so an empty array still takes five
        // bytes and whatever follows it stays in place.
        a_Stream.Write(static_cast<TSU32>(a_arrValues.GetCount()));
        for (TSI32 i = 0; i < a_arrValues.GetCount(); ++i)
            for (TSI32 j = 0; j < 3; ++j)
                a_Stream.Write(a_arrValues[i][j]);
    }
    void WriteOldArray(bCOStream & a_Stream, TSU8 a_u8Byte, bTValArray<TSF32> const & a_arrValues)
    {
        // Same layout with one float for each element: three radii take 1 + 4 + 3 * 4 = 17 bytes.
        // The caller has to write points and radii in the order the old form had them, as nothing
        // in the bytes says which array is which.
        a_Stream.Write(a_u8Byte);
        a_Stream.Write(static_cast<TSU32>(a_arrValues.GetCount()));
        for (TSI32 i = 0; i < a_arrValues.GetCount(); ++i)
            a_Stream.Write(a_arrValues[i]);
    }

    // A zone that writes its class data as an older version did.
    class COldZone : public gCNavZone_PS
    {
    public:
        // The version is fixed at construction, because OnWrite is called from inside Write and
        // has no other way to learn which form to produce.
        explicit COldZone(TSU16 a_u16Version) : m_u16Version(a_u16Version) {}
        // Replaces the class data only; the properties before it are written as for any zone. The
        // base OnWrite is deliberately not called, since it would append the current form after
        // the old one.
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(m_u16Version);
            // The two limits give three forms: 36 writes the version and the stakes, 37 to 41 the
            // version alone, and 42 onwards the version and the modification time.
            if (m_u16Version < 37)
            {
                WriteOldArray(a_Stream, 0, GetPoint());
            }
            if (m_u16Version >= 42)
                a_Stream.Write(GetLastModificationTime());
            return TSTrue;
        }

    private:
        TSU16 m_u16Version;
    };

    // A negative zone that writes its class data as an older version did.
    class COldNegZone : public gCNegZone_PS
    {
    public:
        explicit COldNegZone(TSU16 a_u16Version) : m_u16Version(a_u16Version) {}
        // Follows the same scheme as the old zone, but the modification time starts at 38 instead
        // of 42. Only version 37 therefore has neither the stakes nor the time.
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(m_u16Version);
            if (m_u16Version < 37)
            {
                WriteOldArray(a_Stream, 0, GetPoint());
            }
            if (m_u16Version >= 38)
                a_Stream.Write(GetLastModificationTime());
            return TSTrue;
        }

    private:
        TSU16 m_u16Version;
    };

    // A preferred path that writes its class data as an older version did.
    class COldPrefPath : public gCPrefPath_PS
    {
    public:
        explicit COldPrefPath(TSU16 a_u16Version) : m_u16Version(a_u16Version) {}
        // Below 37 the class data holds two arrays, first the points and then the radii. Version
        // 37 writes the bare version number, and from 38 the modification time follows it.
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(m_u16Version);
            if (m_u16Version < 37)
            {
                // The leading byte is 1 here, while the zone and the negative zone write 0 in the
                // same place. Keep the value when editing, as it is part of the bytes the reader
                // gets.
                WriteOldArray(a_Stream, 1, GetPoint());
                WriteOldArray(a_Stream, 1, GetPointRadius());
            }
            if (m_u16Version >= 38)
                a_Stream.Write(GetLastModificationTime());
            return TSTrue;
        }

    private:
        TSU16 m_u16Version;
    };

    // A collision circle that writes its class data as an older version did.
    class COldCircle : public gCCollisionCircle_PS
    {
    public:
        explicit COldCircle(TSU16 a_u16Version) : m_u16Version(a_u16Version) {}
        // The offsets come first and the radii second, entry by entry for the same circle, so both
        // arrays should be filled to the same length before the write.
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(m_u16Version);
            if (m_u16Version < 37)
            {
                WriteOldArray(a_Stream, 1, GetOffset());
                WriteOldArray(a_Stream, 1, GetRadius());
            }
            if (m_u16Version >= 38)
                a_Stream.Write(GetLastModificationTime());
            return TSTrue;
        }

    private:
        TSU16 m_u16Version;
    };

    // A navigation path that writes its class data as an older version did.
    class COldNavPath : public gCNavPath_PS
    {
    public:
        explicit COldNavPath(TSU16 a_u16Version) : m_u16Version(a_u16Version) {}
        // Version 36 writes three arrays, 37 to 39 only the version, and 40 onwards the version
        // and the modification time.
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(m_u16Version);
            if (m_u16Version < 37)
            {
                WriteOldArray(a_Stream, 1, GetPoint());
                // The radii, and a third array the reader drops.
                WriteOldArray(a_Stream, 1, GetRadius());
                // The content of this third array does not matter, only its presence: it makes the
                // reader step over a whole array. The radii are reused because they are at hand.
                WriteOldArray(a_Stream, 1, GetRadius());
            }
            if (m_u16Version >= 40)
                a_Stream.Write(GetLastModificationTime());
            return TSTrue;
        }

    private:
        TSU16 m_u16Version;
    };

    // A navigation component that writes its class data as an older version
    // did: the four old arrays below 37 (one pose or point each).
    class COldNavigation : public gCNavigation_PS
    {
    public:
        explicit COldNavigation(TSU16 a_u16Version) : m_u16Version(a_u16Version) {}
        // No version of this class data carries a modification time, unlike that of the zones and
        // paths. From 37 on, the two version bytes are all there is.
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(m_u16Version);
            // Version 1 is below 37 too but has no arrays, so it needs its own exception. Among
            // the seeds only version 36 enters the loop.
            if (m_u16Version < 37 && m_u16Version != 1)
                for (TSI32 i = 0; i < 4; ++i)
                {
                    a_Stream.Write(static_cast<TSU8>(1));
                    a_Stream.Write(static_cast<TSU32>(1));
                    // Even rounds write a pose of seven floats, odd rounds a point of three. The
                    // pose is 0, 10, 20, 30, 40, 50, 1 and the point 0, 10, 20. With five bytes of
                    // head for each array, the four take 33 + 17 + 33 + 17 = 100 bytes.
                    for (TSI32 j = 0; j < (i % 2 ? 3 : 7); ++j)
                        a_Stream.Write(static_cast<TSF32>(j == 6 ? 1.0f : 10.0f * j));
                }
            return TSTrue;
        }

    private:
        TSU16 m_u16Version;
    };

    // An anchor of the old form: its class data lists entity references.
    class COldAnchor : public gCAnchor_PS
    {
    public:
        // Writes version 1, the array byte, a count of two and then exactly two references. The
        // count and the number of proxies written below must be changed together.
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(static_cast<TSU16>(1));
            a_Stream.Write(static_cast<TSU8>(1));
            a_Stream.Write(static_cast<TSU32>(2));
            // A default-made proxy refers to no entity, so the seed needs no entity in the scene.
            eCEntityProxy None;
            // With the proxy on the left, this operator writes it to the stream; it does not read
            // from it.
            None >> a_Stream;
            None >> a_Stream;
            return TSTrue;
        }
    };

    // A navigation helper of version 37.
    class COldNavHelper : public gCNavHelper_PS
    {
    public:
        // Version 37 is the whole class data here: two bytes and nothing after them.
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(static_cast<TSU16>(37));
            return TSTrue;
        }
    };

    // Gives the stored form of a component without the class byte, so each seed puts that byte in
    // front itself. The seeds and the round-trip comparison both go through here, which keeps them
    // on the same form.
    std::string Body(bCObjectBase & a_Object)
    {
        bCMemoryStream Out;
        a_Object.Write(Out);
        return g_FuzzStreamBytes(Out);
    }

    // A water zone with two surfaces (record version 201), and one whose
    // only surface record is of version 1: its value frame shrinks by the
    // 49 bytes the old record lacks.
    void WriteWaterSeeds(char const * a_pcFolder)
    {
        // Made by class name through the property system, which returns a bCObjectBase, hence the
        // cast. The name has to match the cast type.
        gCWaterZone_PS * const pWater =
            static_cast<gCWaterZone_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCWaterZone_PS"));
        bTValArray<bCVector> arrCorners;
        // Three corners make the first surface a triangle. The array is then kept and gets a
        // fourth corner, so the second surface is a square of 100 by 100.
        for (bCVector const & vecCorner : {bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(100, 0, 100)})
            arrCorners.Add(vecCorner);
        pWater->CreateNewWaterSubZone(arrCorners);
        arrCorners.Add(bCVector(0, 0, 100));
        pWater->CreateNewWaterSubZone(arrCorners);
        g_WriteFuzzSeed(a_pcFolder, "waterzone_201", std::string(1, '\x0E') + Body(*pWater));
        pWater->ReleaseReference();

        gCWaterZone_PS * const pOld =
            static_cast<gCWaterZone_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCWaterZone_PS"));
        pOld->AccessSubZones().Add(gCWaterSubZone_PS());
        // The old record is made by patching: write the whole body, write the one sub-zone record
        // by itself, find those bytes in the body and put the short record in their place.
        std::string    strBody = Body(*pOld);
        bCMemoryStream Record;
        pOld->AccessSubZones()[0].Write(Record);
        std::string const strRecord = g_FuzzStreamBytes(Record);
        std::size_t const iAt       = strBody.find(strRecord);
        // The second test keeps iAt - 9 from wrapping below zero. When the record is not found,
        // the seed is left out without a message, so a missing waterzone_1 file points to a change
        // in how the record is stored.
        if (iAt != std::string::npos && iAt >= 9)
        {
            TSU32 u32Frame = 0;
            // The frame length is a 32-bit value that starts nine bytes before the record, with
            // five other bytes in between. It is copied with memcpy because it may lie at any
            // alignment inside the string.
            std::memcpy(&u32Frame, strBody.data() + iAt - 9, sizeof(u32Frame));
            // The new record is two bytes long, so the frame loses the old record's size less two.
            // With a record of 51 bytes that is 49. Without this the frame would claim bytes that
            // are no longer there.
            u32Frame -= static_cast<TSU32>(strRecord.size() - 2);
            std::memcpy(strBody.data() + iAt - 9, &u32Frame, sizeof(u32Frame));
            // The length is given because the text holds a zero byte; made from the bare literal,
            // the string would end after the first byte. The two bytes are version 1 as a
            // little-endian 16-bit number.
            strBody.replace(iAt, strRecord.size(), std::string("\x01\x00", 2));
            g_WriteFuzzSeed(a_pcFolder, "waterzone_1", std::string(1, '\x0E') + strBody);
        }
        pOld->ReleaseReference();
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        // The versions stand on both sides of each limit in COldZone::OnWrite: 36 and 37 around
        // the end of the stake array, 41 and 42 around the start of the modification time.
        for (TSU16 u16Version : {36, 37, 38, 41, 42, 43})
        {
            COldZone * const pZone = new COldZone(u16Version);
            for (bCVector const & vecStake : {bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(100, 0, 100)})
                pZone->AccessPoint().Add(vecStake);
            std::string const strName = "zone_" + std::to_string(u16Version);
            // The leading byte is the class index from EClass, written as a literal here and in
            // the seeds below. If the order of EClass changes, these literals have to change with
            // it.
            g_WriteFuzzSeed(a_pcFolder, strName.c_str(), std::string(1, '\0') + Body(*pZone));
            pZone->ReleaseReference();
        }
        for (TSU16 u16Version : {36, 37, 38, 39})
        {
            COldNegZone * const pHole = new COldNegZone(u16Version);
            for (bCVector const & vecStake : {bCVector(0, 0, 0), bCVector(100, 0, 0), bCVector(100, 0, 100)})
                pHole->AccessPoint().Add(vecStake);
            std::string const strName = "negzone_" + std::to_string(u16Version);
            g_WriteFuzzSeed(a_pcFolder, strName.c_str(), std::string(1, '\x02') + Body(*pHole));
            pHole->ReleaseReference();
        }
        gCDynamicCollisionCircle_PS * const pCircle = new gCDynamicCollisionCircle_PS;
        pCircle->SetRadius(60.0f);
        // The class is used as it is, without an older variant, so this seed has whatever
        // class-data version the class writes itself.
        g_WriteFuzzSeed(a_pcFolder, "dcc_37", std::string(1, '\x01') + Body(*pCircle));
        pCircle->ReleaseReference();
        for (TSU16 u16Version : {36, 37, 38, 39})
        {
            COldPrefPath * const pPath = new COldPrefPath(u16Version);
            for (bCVector const & vecPoint : {bCVector(0, 0, 0), bCVector(500, 0, 0), bCVector(500, 0, 400)})
            {
                // Each point gets its radius in the same round, so entry i of one array belongs to
                // entry i of the other.
                pPath->AccessPoint().Add(vecPoint);
                pPath->AccessPointRadius().Add(80.0f);
            }
            std::string const strName = "prefpath_" + std::to_string(u16Version);
            g_WriteFuzzSeed(a_pcFolder, strName.c_str(), std::string(1, '\x04') + Body(*pPath));
            pPath->ReleaseReference();
        }
        for (TSU16 u16Version : {36, 37, 38, 39, 40})
        {
            COldCircle * const pCircle = new COldCircle(u16Version);
            pCircle->Create();
            // Two circles of different size on either side of the origin: one at x 100 with radius
            // 60, one at x -100 and z 50 with radius 90. The test stretch in ReadAndWrite runs
            // through both.
            pCircle->AccessOffset().Add(bCVector(100, 0, 0));
            pCircle->AccessOffset().Add(bCVector(-100, 0, 50));
            pCircle->AccessRadius().Add(60.0f);
            pCircle->AccessRadius().Add(90.0f);
            std::string const strName = "circle_" + std::to_string(u16Version);
            g_WriteFuzzSeed(a_pcFolder, strName.c_str(), std::string(1, '\x05') + Body(*pCircle));
            pCircle->ReleaseReference();
        }
        // Covers the limits at 37 and 40 and goes on to 43; from 40 on the files differ only in
        // the version number and whatever the time holds.
        for (TSU16 u16Version : {36, 37, 38, 39, 40, 41, 42, 43})
        {
            COldNavPath * const pPath = new COldNavPath(u16Version);
            pPath->Create();
            for (bCVector const & vecPoint : {bCVector(0, 0, 0), bCVector(600, 50, 0), bCVector(1200, 0, 300)})
            {
                pPath->AccessPoint().Add(vecPoint);
                pPath->AccessRadius().Add(100.0f);
            }
            std::string const strName = "navpath_" + std::to_string(u16Version);
            g_WriteFuzzSeed(a_pcFolder, strName.c_str(), std::string(1, '\x06') + Body(*pPath));
            pPath->ReleaseReference();
        }
        gCNavOffset_PS * const pOffset = new gCNavOffset_PS;
        // Three poses are added but only one direction below, so the component behind this seed
        // has arrays of different length.
        for (TSF32 fX : {100.0f, -50.0f, 0.0f})
        {
            bCMotion Pose;
            Pose.AccessPosition() = bCVector(fX, 0.0f, 30.0f);
            Pose.AccessRotation() = bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
            pOffset->AccessOffsetPose().Add(Pose);
        }
        pOffset->AccessAniDirection().Add(gEDirection_Left);
        g_WriteFuzzSeed(a_pcFolder, "navoffset_1", std::string(1, '\x03') + Body(*pOffset));
        pOffset->ReleaseReference();
        // Version 1 is in the list for its special case in COldNavigation, which writes no arrays
        // although the number is below 37.
        for (TSU16 u16Version : {1, 36, 37, 38, 40})
        {
            COldNavigation * const pNavigation = new COldNavigation(u16Version);
            pNavigation->PostInitializeProperties();
            gCNavigation_PS::gSTrailElement Element;
            Element.m_enuMovementMode = gECharMovementMode_Jump;
            // One trail element and one visited cluster keep these two lists from being empty in
            // the component that is written.
            pNavigation->AccessBackTrail().Add(Element);
            gCNavigation_PS::gSVisitedNavCluster Net;
            Net.m_iNetIndex = 2;
            pNavigation->AccessVisitedNavClusters().Add(Net);
            std::string const strName = "navigation_" + std::to_string(u16Version);
            g_WriteFuzzSeed(a_pcFolder, strName.c_str(), std::string(1, '\x07') + Body(*pNavigation));
            pNavigation->ReleaseReference();
        }
        gCAnchor_PS * const pAnchor = new gCAnchor_PS;
        pAnchor->SetMaxUsers(2);
        g_WriteFuzzSeed(a_pcFolder, "anchor_2", std::string(1, '\x08') + Body(*pAnchor));
        pAnchor->ReleaseReference();
        COldAnchor * const pOldAnchor = new COldAnchor;
        g_WriteFuzzSeed(a_pcFolder, "anchor_1", std::string(1, '\x08') + Body(*pOldAnchor));
        pOldAnchor->ReleaseReference();
        // These classes need no preparation: a new object with its default values is written as it
        // is. cClass is the index in EClass, and pcClassName must be a name the property system
        // can create.
        struct SSimple
        {
            char const * pcName;
            char         cClass;
            char const * pcClassName;
        };
        for (SSimple const & Simple :
             {SSimple{"label_1", '\x09', "gCAIHelper_Label_PS"},
              SSimple{"freepoint_1", '\x0A', "gCAIHelper_FreePoint_PS"}, SSimple{"arena_1", '\x0B', "gCArena_PS"},
              SSimple{"navhelper_38", '\x0C', "gCNavHelper_PS"}, SSimple{"aizone_1", '\x0D', "gCAIZone_PS"}})
        {
            bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject(Simple.pcClassName);
            g_WriteFuzzSeed(a_pcFolder, Simple.pcName, std::string(1, Simple.cClass) + Body(*pObject));
            pObject->ReleaseReference();
        }
        COldNavHelper * const pOldHelper = new COldNavHelper;
        // Shares class byte 12 with the navhelper_38 seed above, so both versions go to the same
        // reader.
        g_WriteFuzzSeed(a_pcFolder, "navhelper_37", std::string(1, '\x0C') + Body(*pOldHelper));
        pOldHelper->ReleaseReference();
        WriteWaterSeeds(a_pcFolder);
    }

    // The classes the first byte picks from, in order.
    enum EClass
    {
        // Three things depend on this order: the literal class bytes of the seeds, the run from
        // Anchor to AIZone that indexes a name table, and the existing corpus files. A new class
        // goes just before EClass_Count, with its own branch in ReadAndWrite.
        EClass_Zone,
        EClass_DynamicCollisionCircle,
        EClass_NegZone,
        EClass_NavOffset,
        EClass_PrefPath,
        EClass_CollisionCircle,
        EClass_NavPath,
        EClass_Navigation,
        EClass_Anchor,
        EClass_Label,
        EClass_FreePoint,
        EClass_Arena,
        EClass_NavHelper,
        EClass_AIZone,
        EClass_WaterZone,
        // Serves as the modulus, so each byte value picks a class: byte 16, for example, gives 16
        // % 15 = 1, the dynamic collision circle.
        EClass_Count
    };

    // Reads the bytes into a new component of the class and, when that
    // works, exercises it and writes it.
    TSBool ReadAndWrite(TSU8 a_u8Class, void const * a_pData, std::size_t a_Size, std::string & a_strWritten)
    {
        // All branches below share one pattern: read, and on success call the queries, then store
        // the body. The component is released on both paths, and a_strWritten stays untouched when
        // the read is refused.
        bCMemoryStream In;
        In.Write(a_pData, static_cast<TSU32>(a_Size));
        // Back to the start, so that the component reads from the first byte and not from where
        // the write ended.
        In.SetPosition(0, bEStreamSeekMode_Begin);
        if (a_u8Class % EClass_Count == EClass_DynamicCollisionCircle)
        {
            gCDynamicCollisionCircle_PS * const pCircle = new gCDynamicCollisionCircle_PS;
            // Only the result 1 counts as read; any other value is a refusal.
            TSBool const                        bRead   = pCircle->Read(In) == 1;
            if (bRead)
            {
                pCircle->GetCurrentRadius();
                a_strWritten = Body(*pCircle);
            }
            pCircle->ReleaseReference();
            return bRead;
        }
        if (a_u8Class % EClass_Count == EClass_Navigation)
        {
            gCNavigation_PS * const pNavigation = new gCNavigation_PS;
            // A stream that failed counts as a refusal here even if Read returned 1, so the
            // queries never run on a component whose bytes ran out.
            TSBool const            bRead       = pNavigation->Read(In) == 1 && !In.IsFailed();
            if (bRead)
            {
                pNavigation->OnPostRead();
                pNavigation->GetRoutine();
                pNavigation->HasRoutinePointRoamOrPatrol();
                pNavigation->GetCurrentWorkingPoint();
                a_strWritten = Body(*pNavigation);
            }
            pNavigation->ReleaseReference();
            return bRead;
        }
        if (a_u8Class % EClass_Count == EClass_WaterZone)
        {
            gCWaterZone_PS * const pWater =
                static_cast<gCWaterZone_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCWaterZone_PS"));
            TSBool const bRead = pWater->Read(In) == 1 && !In.IsFailed();
            if (bRead)
            {
                // The index runs one past each end on purpose: with two sub-zones it takes -1, 0,
                // 1 and 2. The queries have to cope with an index that names no sub-zone. Their
                // results are dropped, as only a crash matters here.
                for (TSI32 i = -1; i <= pWater->GetSubZoneCount(); ++i)
                    for (bCVector const & vecAt : {bCVector(50, -20, 30), bCVector(0, 0, 0)})
                    {
                        pWater->Test3DPointInWaterRadius(i, vecAt);
                        pWater->Test3DPointInWaterAABBox(i, vecAt);
                        pWater->Test3DPointInCoveringZone(i, vecAt);
                        pWater->GetUnderWaterDepth(i, vecAt);
                        pWater->GetCenterRadius(i);
                    }
                a_strWritten = Body(*pWater);
            }
            pWater->ReleaseReference();
            return bRead;
        }
        // Six neighbouring classes share this branch, since all of them are driven through the
        // common base alone.
        if (a_u8Class % EClass_Count >= EClass_Anchor && a_u8Class % EClass_Count <= EClass_AIZone)
        {
            char const * const   arrClasses[] = {"gCAnchor_PS", "gCAIHelper_Label_PS", "gCAIHelper_FreePoint_PS",
                                                 "gCArena_PS",  "gCNavHelper_PS",      "gCAIZone_PS"};
            // The offset from EClass_Anchor is the index in the table: class 12 gives 12 - 8 = 4,
            // gCNavHelper_PS. The table must keep the order of EClass and have an entry for each
            // class up to EClass_AIZone.
            bCObjectBase * const pObject =
                bCPropertyObjectTypeBase::QueryNewObject(arrClasses[a_u8Class % EClass_Count - EClass_Anchor]);
            eCEntityPropertySet * const pSet  = static_cast<eCEntityPropertySet *>(pObject);
            TSBool const                bRead = pSet->Read(In) == 1 && !In.IsFailed();
            if (bRead)
            {
                bCBox Box;
                pSet->GetBoundary(Box, TSFalse);
                a_strWritten = Body(*pSet);
            }
            pObject->ReleaseReference();
            return bRead;
        }
        if (a_u8Class % EClass_Count == EClass_NegZone)
        {
            gCNegZone_PS * const pHole = new gCNegZone_PS;
            TSBool const         bRead = pHole->Read(In) == 1;
            if (bRead)
            {
                // Tells the component about the stakes that were just read before the first
                // geometric question is put to it.
                pHole->OnStakesChanged();
                // For the seed triangle (0, 0), (100, 0), (100, 100) in x and z, this point lies
                // exactly on the slanted edge, a border case for the inside test.
                pHole->Test3DPointInZone(bCVector(10, 0, 10), TSTrue);
                pHole->IsZoneIllegal(TSTrue);
                pHole->CreatePSObject();
                // The record may be null after CreatePSObject, so its queries run only when there
                // is one.
                if (gCNegZone_PSObj * const pRecord = pHole->GetPSObject())
                {
                    TSF32 fDistance = 0.0f;
                    pRecord->TestPoint(bCVector(10, 0, 10), TSTrue);
                    // At z 20 this stretch passes through the seed triangle from x 20 to x 100.
                    // Get3DEvade is asked only after a reported hit, as it follows from that
                    // intersection.
                    if (pRecord->IntersectsStretch(bCStretch(bCVector(-50, 0, 20), bCVector(150, 0, 20)), fDistance,
                                                   nullptr, TSFalse))
                        pRecord->Get3DEvade();
                }
                a_strWritten = Body(*pHole);
            }
            pHole->ReleaseReference();
            return bRead;
        }
        if (a_u8Class % EClass_Count == EClass_NavOffset)
        {
            gCNavOffset_PS * const pOffset = new gCNavOffset_PS;
            TSBool const           bRead   = pOffset->Read(In) == 1;
            if (bRead)
            {
                bCBox Box;
                pOffset->GetBoundary(Box, TSFalse);
                a_strWritten = Body(*pOffset);
            }
            pOffset->ReleaseReference();
            return bRead;
        }
        if (a_u8Class % EClass_Count == EClass_PrefPath)
        {
            gCPrefPath_PS * const pPath = new gCPrefPath_PS;
            TSBool const          bRead = pPath->Read(In) == 1;
            if (bRead)
            {
                bCBox Box;
                pPath->GetBoundary(Box, TSFalse);
                // On the seed path this point is 10 units beside the first leg, well within the
                // radius of 80.
                pPath->Test3DPointOnPath(bCVector(250, 0, 10));
                pPath->IsPathIllegal(TSTrue);
                pPath->CreatePSObject();
                if (gCPrefPath_PSObj * const pRecord = pPath->GetPSObject())
                {
                    TSF32 fDistance = 0.0f;
                    pRecord->ContainsPosition(bCVector(250, 0, 10));
                    pRecord->TestPreferredPathUse(bCStretch(bCVector(-300, 0, 50), bCVector(900, 0, 500)), fDistance,
                                                  bCVector(900, 0, 500));
                }
                a_strWritten = Body(*pPath);
            }
            pPath->ReleaseReference();
            return bRead;
        }
        if (a_u8Class % EClass_Count == EClass_CollisionCircle)
        {
            gCCollisionCircle_PS * const pCircle = new gCCollisionCircle_PS;
            TSBool const                 bRead   = pCircle->Read(In) == 1;
            if (bRead)
            {
                pCircle->OnPostRead();
                bCBox Box;
                pCircle->GetBoundary(Box, TSFalse);
                pCircle->CreatePSObject();
                if (gCCollisionCircle_PSObj * const pRecord = pCircle->GetPSObject())
                {
                    TSF32 fDistance = 0.0f;
                    pRecord->TestPoint(bCVector(10, 0, 10), TSFalse);
                    // Passes the seed circles at distances of 20 and 30 from their centres, below
                    // their radii of 60 and 90, so it crosses both.
                    pRecord->IntersectsStretch(bCStretch(bCVector(-300, 0, 20), bCVector(300, 0, 20)), fDistance,
                                               TSFalse);
                }
                a_strWritten = Body(*pCircle);
            }
            pCircle->ReleaseReference();
            return bRead;
        }
        if (a_u8Class % EClass_Count == EClass_NavPath)
        {
            gCNavPath_PS * const pPath = new gCNavPath_PS;
            TSBool const         bRead = pPath->Read(In) == 1;
            if (bRead)
            {
                pPath->OnPostRead();
                bCBox Box;
                pPath->GetBoundary(Box, TSFalse);
                TSI32 iSegment  = -1;
                TSF32 fPosition = -1.0f;
                // Near the middle of the seed's first leg, which is at (300, 25, 0). The segment
                // and position start at -1, so they hold a defined value even if the call leaves
                // them alone.
                pPath->Test3DPointOnPath(bCVector(300, 20, 10), &iSegment, &fPosition);
                TSBool bInBand = TSFalse, bPriority = TSFalse;
                pPath->CalcAbsHeightDiffFlagAndPrioFlag(bCVector(300, 20, 10), bInBand, bPriority);
                pPath->GetCosts();
                pPath->GetCosts(bCVector(0, 0, 0), bCVector(1200, 0, 300));
                pPath->CalcNearestPathPoint(bCVector(300, 0, 200));
                bCMatrix matWorld;
                TSI32    iFirst = -1, iLast = -1;
                // Runs from the first to the last point of the seed path, with matWorld as the
                // bCMatrix default constructor leaves it.
                pPath->UseNavigationPath(bCVector(0, 0, 0), bCVector(1200, 0, 300), matWorld, iFirst, iLast);
                // The body is taken after the queries, here as in the other branches. If a query
                // changes something that is stored, the change is in these bytes, and the second
                // pass has to arrive at the same ones.
                a_strWritten = Body(*pPath);
            }
            pPath->ReleaseReference();
            return bRead;
        }
        // Only class 0 gets this far, as each of the other fourteen has returned above. A class
        // added to EClass without a branch would be read as a zone.
        gCNavZone_PS * const pZone = new gCNavZone_PS;
        TSBool const         bRead = pZone->Read(In) == 1;
        if (bRead)
        {
            pZone->OnPostRead();
            pZone->OnStakesChanged();
            TSBool bInBand = TSFalse, bPriority = TSFalse;
            pZone->CalcAbsHeightDiffFlagAndPrioFlag(bCVector(1, 2, 3), bInBand, bPriority);
            pZone->Test3DPointInZone(bCVector(10, 0, 10), TSTrue);
            pZone->IsZoneIllegal(TSTrue);
            a_strWritten = Body(*pZone);
        }
        pZone->ReleaseReference();
        return bRead;
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // libFuzzer calls this once before the first input, so the seeds are written even with
    // -runs=0. The scene has to be ready first, because WriteSeeds creates components.
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_NAVCOMPONENT_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    // Without a first byte there is no class to pick. A single byte is enough: it gives an empty
    // body, which the component may refuse.
    if (a_Size == 0)
        return 0;
    TSU8 const  u8Class = a_pData[0];
    std::string strFirst;
    // A refused input is a normal outcome and ends the run quietly; only accepted bytes go on to
    // the second pass.
    if (!ReadAndWrite(u8Class, a_pData + 1, a_Size - 1, strFirst))
        return 0;
    std::string strSecond;
    // The second pass is compared with the first body, not with the input, since an input in an
    // older form may be written back differently. What the component wrote itself must be accepted
    // and give the same bytes again. The abort is what makes libFuzzer report the input.
    if (!ReadAndWrite(u8Class, strFirst.data(), strFirst.size(), strSecond) || strSecond != strFirst)
        std::abort();
    return 0;
}
