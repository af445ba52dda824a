// The compiled navigation map file of gCNavigationMapCompiler: writing,
// reading and the header check.
//
// A read parses and checks the whole body into staging records first and
// changes the map and the objects only when every field was read and every
// count and index fits; a damaged file leaves everything as it was.

#include <cstring>
#include <memory>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/admin/ts_navigationmap.h"
#include "game/navigation/admin/ts_navigationmap_compiler.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysetobjects/ts_negzone_psobj.h"
#include "game/navigation/propertysetobjects/ts_prefpath_psobj.h"
#include "game/navigation/propertysets/ts_aihelper_freepoint_ps.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "game/navigation/propertysets/ts_prefpath_ps.h"
#include "game/world/ts_project.h"
#include "winframe/ts_memorystream.h"

namespace
{
    // The array holds exactly 11 characters and no terminating zero, so its sizeof is both the
    // number of bytes written and the number compared. Handle it with a length, as memcmp does
    // below, and not with string functions that look for a terminator.
    char const      g_acNavFileMagic[11] = {'T', 'S', '3', '-', 'N', 'A', 'V', '-', 'M', 'A', 'P'};
    // WriteListsTo stores this number and ReadListsFrom refuses anything lower.
    // RecompilationNeededFor has its own limit, the literal 5, which must move together with this
    // one. If this became 7 and the limit stayed 5, a file of version 6 would count as up to date
    // and then be refused on reading.
    constexpr TSU32 g_u32NavFileVersion  = 6;
    // Used for writing only. The reading side hands the bare file name to the archive manager and
    // lets it find the file.
    char const *    g_pcNavFileFolder    = "Data/Compiled/Navigation/";

    // Caps of the counts a file may give.
    constexpr TSU32 g_u32NavFileMaxRecords = 1000000;
    // Limits the columns, the cells of one column and the sum of cells over all columns. A grid of
    // 1024 by 1024 has 1048576 cells and just fits; one more column of that height is refused.
    constexpr TSU32 g_u32NavFileMaxCells   = 1048576;
    constexpr TSU32 g_u32NavFileMaxPoints  = 65536;

    // Least stored sizes, for the count checks.
    constexpr TSI64 g_i64NavSizeVector      = 12;
    // 16 identifier bytes and the extra word of 4 bytes.
    constexpr TSI64 g_i64NavSizeID          = 20;
    constexpr TSI64 g_i64NavSizeEntityProxy = 3;
    constexpr TSI64 g_i64NavSizeSetProxy    = 6;
    // One leading byte and a 4-byte count: what an empty array takes in the file. The literal
    // sizes given to Count further down are sums built from this and the other least sizes, so a
    // change to a record's layout has to change its sum too.
    constexpr TSI64 g_i64NavSizeArray       = 5;

    // --- writing --------------------------------------------------------------------

    void NavFileWriteVector(bCOStream & a_Stream, bCVector const & a_vecValue)
    {
        a_Stream.Write(a_vecValue.GetX());
        a_Stream.Write(a_vecValue.GetY());
        a_Stream.Write(a_vecValue.GetZ());
    }

    // Starts an array in the layout that CNavFileReader::Count expects: one byte, then the element
    // count. Three vectors written after it make 5 + 3 * 12 = 41 bytes. The caller must write
    // exactly as many elements as it announced, because nothing marks the end of an array.
    void NavFileWriteArrayHead(bCOStream & a_Stream, TSI32 a_iCount)
    {
        a_Stream.Write(static_cast<TSU8>(1));
        a_Stream.Write(static_cast<TSU32>(a_iCount));
    }

    void NavFileWriteVectors(bCOStream & a_Stream, bTValArray<bCVector> const & a_arrValues)
    {
        NavFileWriteArrayHead(a_Stream, a_arrValues.GetCount());
        for (TSI32 i = 0; i < a_arrValues.GetCount(); ++i)
            NavFileWriteVector(a_Stream, a_arrValues[i]);
    }

    // The elements go out one by one in the width of T, so the reading side must call Numbers with
    // a type of the same size. A TSI32 list read with another width would shift every field behind
    // it.
    template <typename T> void NavFileWriteNumbers(bCOStream & a_Stream, bTValArray<T> const & a_arrValues)
    {
        NavFileWriteArrayHead(a_Stream, a_arrValues.GetCount());
        for (TSI32 i = 0; i < a_arrValues.GetCount(); ++i)
            a_Stream.Write(a_arrValues[i]);
    }

    // Inside a value array an identifier keeps its extra word as it is.
    void NavFileWriteRawID(bCOStream & a_Stream, bCPropertyID const & a_ID)
    {
        a_Stream.Write(a_ID.GetCore().m_arrBytes, 16);
        a_Stream.Write(a_ID.GetCount());
    }

    // A null set still writes a proxy, one that was never given a set. The record keeps its shape
    // that way, and on reading NavFileSet finds no entity behind it and the record is skipped.
    void NavFileWriteSetProxy(bCOStream & a_Stream, eCEntityPropertySet const * a_pSet)
    {
        eCPropertySetProxy Proxy;
        if (a_pSet)
            Proxy.SetPropertySetComfort(a_pSet);
        Proxy.Write(a_Stream);
    }

    void NavFileWriteEntityProxies(bCOStream & a_Stream, bTObjArray<eCEntityProxy> const & a_arrProxies)
    {
        NavFileWriteArrayHead(a_Stream, a_arrProxies.GetCount());
        for (TSI32 i = 0; i < a_arrProxies.GetCount(); ++i)
            a_arrProxies[i].Write(a_Stream);
    }

    // Stores pointers as positions. The registration index of each object must already equal its
    // place in the written list, which is why WriteListsTo numbers the run-time records before it
    // writes its first byte.
    template <typename T> void NavFileWriteIndices(bCOStream & a_Stream, bTValArray<T *> const & a_arrObjects)
    {
        NavFileWriteArrayHead(a_Stream, a_arrObjects.GetCount());
        for (TSI32 i = 0; i < a_arrObjects.GetCount(); ++i)
            a_Stream.Write(static_cast<TSI32>(a_arrObjects[i] ? a_arrObjects[i]->GetRegIndex() : -1));
    }

    // --- reading --------------------------------------------------------------------

    // Reads fields and checks counts; the first failure sticks.
    class CNavFileReader
    {
    public:
        explicit CNavFileReader(bCIStream & a_Stream) : m_Stream(a_Stream) {}

        // Combines the reader's own flag with the state of the stream. The flag is set to false in
        // Fail and never back to true, so a caller may read a run of fields and ask once at the
        // end.
        TSBool IsOk() const { return m_bOk && !m_Stream.IsFailed(); }
        void   Fail() { m_bOk = TSFalse; }

        // After a failure the stream is no longer touched and the result is T{}, that is 0. A
        // count, loop limit or index taken from a failed reader therefore does not come from stray
        // bytes.
        template <typename T> T Number()
        {
            T Value{};
            if (IsOk() && m_Stream.Read(Value) != sizeof(T))
                Fail();
            return Value;
        }
        TSBool Bool()
        {
            TSBool bValue = TSFalse;
            if (IsOk() && m_Stream.Read(bValue) != 1)
                Fail();
            return bValue;
        }
        bCVector Vector()
        {
            // The three reads stand in statements of their own because C++ leaves the order in
            // which constructor arguments are evaluated open. Written as bCVector(Number(),
            // Number(), Number()), X and Z could change places.
            TSF32 const fX = Number<TSF32>();
            TSF32 const fY = Number<TSF32>();
            TSF32 const fZ = Number<TSF32>();
            return bCVector(fX, fY, fZ);
        }
        // Takes 20 bytes: the 16 of the identifier, then the extra word. Used directly for the
        // zone identifiers of a collision circle, which are array elements; single identifiers go
        // through ID.
        bCPropertyID RawID()
        {
            bCPropertyID ID;
            if (IsOk() && m_Stream.Read(ID.AccessCore().m_arrBytes, 16) != 16)
                Fail();
            ID.AccessCount() = Number<TSU32>();
            return ID;
        }
        // A single identifier: its extra word reads as 0.
        bCPropertyID ID()
        {
            bCPropertyID ID  = RawID();
            ID.AccessCount() = 0;
            return ID;
        }
        // An array head: its count, checked against the bytes left for
        // elements of at least the size given, and against the cap.
        TSI32 Count(TSI64 a_i64MinSize, TSU32 a_u32Cap)
        {
            // The leading byte of the head is consumed but its value is not looked at.
            Number<TSU8>();
            TSU32 const u32Count = Number<TSU32>();
            if (!IsOk())
                return 0;
            // The cap is tested first and the product is formed in 64 bits, so it cannot overflow.
            // With a count of 5, a least size of 12 and 59 bytes left, 60 is greater than 59 and
            // the reader fails before anything is reserved for the elements.
            if (u32Count > a_u32Cap || static_cast<TSI64>(u32Count) * a_i64MinSize > m_Stream.GetRemainingSize())
            {
                Fail();
                return 0;
            }
            return static_cast<TSI32>(u32Count);
        }
        bTValArray<bCVector> Vectors(TSU32 a_u32Cap)
        {
            bTValArray<bCVector> arrValues;
            TSI32 const          iCount = Count(g_i64NavSizeVector, a_u32Cap);
            // Reserving is bounded here, since Count has already refused a number the rest of the
            // stream cannot hold. After a failure Count returns 0, nothing is reserved and the
            // loop does not run.
            arrValues.Reserve(iCount);
            for (TSI32 i = 0; i < iCount && IsOk(); ++i)
                arrValues.Add(Vector());
            return arrValues;
        }
        template <typename T> bTValArray<T> Numbers(TSU32 a_u32Cap)
        {
            bTValArray<T> arrValues;
            TSI32 const   iCount = Count(sizeof(T), a_u32Cap);
            arrValues.Reserve(iCount);
            for (TSI32 i = 0; i < iCount && IsOk(); ++i)
                arrValues.Add(Number<T>());
            return arrValues;
        }
        // The proxy reads itself from the stream and reports only success, so a refusal is turned
        // into the sticky failure here. What it names is not looked up at this stage; a missing
        // entity is dealt with when the record is applied.
        void SetProxy(eCPropertySetProxy & a_Proxy)
        {
            if (IsOk() && !a_Proxy.Read(m_Stream))
                Fail();
        }
        void EntityProxy(eCEntityProxy & a_Proxy)
        {
            if (IsOk() && !a_Proxy.Read(m_Stream))
                Fail();
        }

    private:
        bCIStream & m_Stream;
        TSBool      m_bOk = TSTrue;
    };

    // Plain values of one negative zone. They stay apart from gCNegZone_PSObj so that a body
    // refused halfway can be dropped without any run-time object having been made.
    struct SNavNegZoneRecord
    {
        bTValArray<bCVector> m_arrPoints;
        TSF32                m_fRadius = 0.0f;
        bCVector             m_vecOffset;
        TSBool               m_bCCW = TSFalse;
        bCPropertyID         m_Zone;
        bCPropertyID         m_Entity;
    };

    struct SNavCircleRecord
    {
        bTValArray<bCVector>     m_arrOffsets;
        bTValArray<TSF32>        m_arrRadii;
        TSU32                    m_u32Type = 0;
        bTObjArray<bCPropertyID> m_arrZones;
        bCPropertyID             m_Entity;
        TSF32                    m_fY = 0.0f;
    };

    // Filled in two passes, because the file keeps verdict and entity of all preferred paths in
    // one array and their geometry in a second one. The same position in both arrays means the
    // same path.
    struct SNavPrefPathRecord
    {
        TSU32                m_u32Verdict = 0;
        bCPropertyID         m_Entity;
        bTValArray<bCVector> m_arrPoints;
        bTValArray<TSF32>    m_arrRadii;
        TSF32                m_fRadius = 0.0f;
        bCVector             m_vecOffset;
        bCPropertyID         m_Zone;
    };

    // The three lists hold positions in the negative zone, circle and preferred path vectors of
    // SNavFileBody. They become pointers only when ReadListsFrom has made the objects in the same
    // order.
    struct SNavZoneRecord
    {
        TSU32              m_u32Verdict = 0;
        eCPropertySetProxy m_Zone;
        TSU32              m_u32Net = 0;
        bTValArray<TSI32>  m_arrNegZones;
        bTValArray<TSI32>  m_arrCircles;
        bTValArray<TSI32>  m_arrPrefPaths;
    };

    struct SNavClusterEntry
    {
        bCPropertyID      m_Zone;
        bTValArray<TSI32> m_arrCircles;
    };

    // The clusters of one circle: m_iCircle says which circle owns them, and each entry pairs a
    // zone with the positions of the circles grouped with it there.
    struct SNavClusterRecord
    {
        TSI32                         m_iCircle = 0;
        std::vector<SNavClusterEntry> m_arrEntries;
    };

    // The six points are centre, margin 1 and margin 2 at zone A, then the same three at zone B.
    // WriteListsTo writes them and ReadListsFrom assigns them by this order alone.
    struct SNavPathRecord
    {
        TSU32              m_u32Verdict = 0;
        eCPropertySetProxy m_Path;
        TSU32              m_u32Net = 0;
        bCVector           m_arrPoints[6];
    };

    // Shared by free points and navigation offsets, whose stored records have the same two fields.
    struct SNavVerdictRecord
    {
        eCPropertySetProxy m_Set;
        TSU32              m_u32Verdict = 0;
    };

    struct SNavInteractionRecord
    {
        eCPropertySetProxy m_Interaction;
        eCPropertySetProxy m_Zone;
    };

    // The whole body of a file, read and checked before anything changes.
    struct SNavFileBody
    {
        bTObjArray<bTObjArray<gSNavQuadEntry>> m_arrGrid;
        // Minimum X, maximum X, minimum Z, maximum Z, cell size X, cell size Z. Elements 4 and 5
        // are therefore the ones that must be positive.
        TSF32                                  m_arrBounds[6] = {};
        std::vector<SNavNegZoneRecord>         m_arrNegZones;
        std::vector<SNavCircleRecord>          m_arrCircles;
        std::vector<SNavPrefPathRecord>        m_arrPrefPaths;
        std::vector<SNavZoneRecord>            m_arrZones;
        std::vector<SNavClusterRecord>         m_arrClusters;
        std::vector<SNavPathRecord>            m_arrPaths;
        std::vector<SNavInteractionRecord>     m_arrInteractions;
        std::vector<SNavVerdictRecord>         m_arrFreePoints;
        std::vector<SNavVerdictRecord>         m_arrOffsets;
        bTObjArray<gSNavProxyIndexList>        m_arrAreas;
        bTObjArray<gSNavZonePathLink>          m_arrLinks;
        bTObjArray<bTValArray<gSNavCellEntry>> m_arrAdjacency;
    };

    // A NaN fails the first comparison. Infinity passes it, but infinity minus infinity is NaN and
    // not 0, so the second one fails. The cell sizes need this because GetCellIndex divides by
    // them.
    TSBool NavFileFinitePositive(TSF32 a_fValue)
    {
        return a_fValue > 0.0f && a_fValue - a_fValue == 0.0f;
    }

    // With a count of 3 the indices 0, 1 and 2 fit, while 3 and -1 do not. An empty list fits even
    // when there are no records at all. ReadListsFrom relies on this check when it uses the
    // indices without testing them again.
    TSBool NavFileIndicesFit(bTValArray<TSI32> const & a_arrIndices, std::size_t a_uCount)
    {
        for (TSI32 i = 0; i < a_arrIndices.GetCount(); ++i)
            if (a_arrIndices[i] < 0 || static_cast<std::size_t>(a_arrIndices[i]) >= a_uCount)
                return TSFalse;
        return TSTrue;
    }

    // Fields 6 to 23. False for a body that ends early, a count that does
    // not fit the bytes left or its cap, a ragged or empty-columned grid, a
    // cell size that is not finite and positive, a verdict list of another
    // length than its records, and an index outside its list.
    TSBool NavFileReadBody(CNavFileReader & a_Reader, SNavFileBody & a_Body)
    {
        // 6: the quad grid.
        TSI32 const iColumns = a_Reader.Count(g_i64NavSizeArray, g_u32NavFileMaxCells);
        TSI64       i64Cells = 0;
        // -1 stands for no column read yet, so the first column sets the height and the later ones
        // are compared with it. 0 could not serve as the mark without being confused with a real
        // count.
        TSI32       iRows    = -1;
        a_Body.m_arrGrid.Reserve(iColumns);
        for (TSI32 i = 0; i < iColumns && a_Reader.IsOk(); ++i)
        {
            bTObjArray<gSNavQuadEntry> & arrColumn = a_Body.m_arrGrid.AddNew();
            // A cell needs at least 10 bytes, the heads of its zone list and its path list. If
            // this count fails it comes back as 0, and the test for an empty column below ends the
            // read.
            TSI32 const                  iCells    = a_Reader.Count(2 * g_i64NavSizeArray, g_u32NavFileMaxCells);
            i64Cells += iCells;
            if (iRows >= 0 && iCells != iRows)
                return TSFalse;
            // The running sum matters because each column could stay below the cap on its own: 2
            // columns of 600000 cells each pass the single check but give 1200000 together.
            if (iCells == 0 || i64Cells > g_u32NavFileMaxCells)
                return TSFalse;
            iRows = iCells;
            arrColumn.Reserve(iCells);
            for (TSI32 j = 0; j < iCells && a_Reader.IsOk(); ++j)
            {
                gSNavQuadEntry & Cell   = arrColumn.AddNew();
                TSI32 const      iZones = a_Reader.Count(g_i64NavSizeEntityProxy, g_u32NavFileMaxRecords);
                for (TSI32 k = 0; k < iZones && a_Reader.IsOk(); ++k)
                    a_Reader.EntityProxy(Cell.m_arrZones.AddNew());
                TSI32 const iPaths = a_Reader.Count(g_i64NavSizeEntityProxy, g_u32NavFileMaxRecords);
                for (TSI32 k = 0; k < iPaths && a_Reader.IsOk(); ++k)
                    a_Reader.EntityProxy(Cell.m_arrPaths.AddNew());
            }
        }
        // 7: bounds and cell size.
        for (TSF32 & fValue : a_Body.m_arrBounds)
            fValue = a_Reader.Number<TSF32>();
        // This also applies to a grid without columns: such a grid passes the loop above, but the
        // body is still refused unless both cell sizes are finite and positive.
        if (!a_Reader.IsOk() || !NavFileFinitePositive(a_Body.m_arrBounds[4]) ||
            !NavFileFinitePositive(a_Body.m_arrBounds[5]))
            return TSFalse;
        // 8, 9: negative zones.
        bTValArray<TSU32> const arrNegVerdicts = a_Reader.Numbers<TSU32>(g_u32NavFileMaxRecords);
        // 62 is the size of a record without points: 5 for the array head, 4 for the radius, 12
        // for the offset, 1 for the flag and 20 for each of the two identifiers.
        TSI32 const             iNegZones      = a_Reader.Count(62, g_u32NavFileMaxRecords);
        if (!a_Reader.IsOk() || iNegZones != arrNegVerdicts.GetCount())
            return TSFalse;
        a_Body.m_arrNegZones.resize(iNegZones);
        for (SNavNegZoneRecord & Record : a_Body.m_arrNegZones)
        {
            Record.m_arrPoints = a_Reader.Vectors(g_u32NavFileMaxPoints);
            Record.m_fRadius   = a_Reader.Number<TSF32>();
            Record.m_vecOffset = a_Reader.Vector();
            Record.m_bCCW      = a_Reader.Bool();
            Record.m_Zone      = a_Reader.ID();
            Record.m_Entity    = a_Reader.ID();
            // Asked after each record, so that a file that ends early stops here and does not run
            // through the remaining, already allocated records with zero values.
            if (!a_Reader.IsOk())
                return TSFalse;
        }
        // 10: collision circles.
        TSI32 const iCircles = a_Reader.Count(43, g_u32NavFileMaxRecords);
        a_Body.m_arrCircles.resize(iCircles);
        for (SNavCircleRecord & Record : a_Body.m_arrCircles)
        {
            Record.m_arrOffsets  = a_Reader.Vectors(g_u32NavFileMaxPoints);
            Record.m_arrRadii    = a_Reader.Numbers<TSF32>(g_u32NavFileMaxPoints);
            Record.m_u32Type     = a_Reader.Number<TSU32>();
            TSI32 const iZoneIDs = a_Reader.Count(g_i64NavSizeID, g_u32NavFileMaxPoints);
            for (TSI32 i = 0; i < iZoneIDs && a_Reader.IsOk(); ++i)
                Record.m_arrZones.Add(a_Reader.RawID());
            Record.m_Entity = a_Reader.ID();
            Record.m_fY     = a_Reader.Number<TSF32>();
            if (!a_Reader.IsOk())
                return TSFalse;
        }
        // 11, 12: preferred paths.
        TSI32 const iIdentities = a_Reader.Count(24, g_u32NavFileMaxRecords);
        a_Body.m_arrPrefPaths.resize(iIdentities);
        for (SNavPrefPathRecord & Record : a_Body.m_arrPrefPaths)
        {
            Record.m_u32Verdict = a_Reader.Number<TSU32>();
            Record.m_Entity     = a_Reader.ID();
        }
        // 46 is two array heads with 10 bytes, the radius with 4, the offset with 12 and the zone
        // identifier with 20. Without the equality test below, the second pass would read more or
        // fewer records than the file holds and every later field would be displaced.
        TSI32 const iPrefPaths = a_Reader.Count(46, g_u32NavFileMaxRecords);
        if (!a_Reader.IsOk() || iPrefPaths != iIdentities)
            return TSFalse;
        for (SNavPrefPathRecord & Record : a_Body.m_arrPrefPaths)
        {
            Record.m_arrPoints = a_Reader.Vectors(g_u32NavFileMaxPoints);
            Record.m_arrRadii  = a_Reader.Numbers<TSF32>(g_u32NavFileMaxPoints);
            Record.m_fRadius   = a_Reader.Number<TSF32>();
            Record.m_vecOffset = a_Reader.Vector();
            Record.m_Zone      = a_Reader.ID();
            if (!a_Reader.IsOk())
                return TSFalse;
        }
        // 13, 14: zones.
        bTValArray<TSU32> const arrZoneVerdicts = a_Reader.Numbers<TSU32>(g_u32NavFileMaxRecords);
        TSI32 const             iZones          = a_Reader.Count(25, g_u32NavFileMaxRecords);
        if (!a_Reader.IsOk() || iZones != arrZoneVerdicts.GetCount())
            return TSFalse;
        a_Body.m_arrZones.resize(iZones);
        for (TSI32 i = 0; i < iZones; ++i)
        {
            SNavZoneRecord & Record = a_Body.m_arrZones[i];
            Record.m_u32Verdict     = arrZoneVerdicts[i];
            a_Reader.SetProxy(Record.m_Zone);
            Record.m_u32Net       = a_Reader.Number<TSU32>();
            Record.m_arrNegZones  = a_Reader.Numbers<TSI32>(g_u32NavFileMaxRecords);
            Record.m_arrCircles   = a_Reader.Numbers<TSI32>(g_u32NavFileMaxRecords);
            Record.m_arrPrefPaths = a_Reader.Numbers<TSI32>(g_u32NavFileMaxRecords);
            // The sizes compared with are final, since negative zones, circles and preferred paths
            // stand before the zones in the file. Moving the zones forward would make every index
            // that is checked here look out of range.
            if (!a_Reader.IsOk() || !NavFileIndicesFit(Record.m_arrNegZones, a_Body.m_arrNegZones.size()) ||
                !NavFileIndicesFit(Record.m_arrCircles, a_Body.m_arrCircles.size()) ||
                !NavFileIndicesFit(Record.m_arrPrefPaths, a_Body.m_arrPrefPaths.size()))
                return TSFalse;
        }
        // 15: circle clusters.
        TSI32 const iClusters = a_Reader.Count(9, g_u32NavFileMaxRecords);
        a_Body.m_arrClusters.resize(iClusters);
        for (SNavClusterRecord & Record : a_Body.m_arrClusters)
        {
            Record.m_iCircle     = a_Reader.Number<TSI32>();
            TSI32 const iEntries = a_Reader.Count(g_i64NavSizeID + g_i64NavSizeArray, g_u32NavFileMaxRecords);
            Record.m_arrEntries.resize(iEntries);
            for (SNavClusterEntry & Entry : Record.m_arrEntries)
            {
                Entry.m_Zone       = a_Reader.ID();
                Entry.m_arrCircles = a_Reader.Numbers<TSI32>(g_u32NavFileMaxRecords);
                if (!a_Reader.IsOk() || !NavFileIndicesFit(Entry.m_arrCircles, a_Body.m_arrCircles.size()))
                    return TSFalse;
            }
            if (!a_Reader.IsOk() || Record.m_iCircle < 0 ||
                static_cast<std::size_t>(Record.m_iCircle) >= a_Body.m_arrCircles.size())
                return TSFalse;
        }
        // 16, 17: paths.
        bTValArray<TSU32> const arrPathVerdicts = a_Reader.Numbers<TSU32>(g_u32NavFileMaxRecords);
        // 82 is 6 for the smallest proxy, 4 for the net index and 72 for six vectors of 12 bytes.
        TSI32 const             iPaths          = a_Reader.Count(82, g_u32NavFileMaxRecords);
        if (!a_Reader.IsOk() || iPaths != arrPathVerdicts.GetCount())
            return TSFalse;
        a_Body.m_arrPaths.resize(iPaths);
        for (TSI32 i = 0; i < iPaths; ++i)
        {
            SNavPathRecord & Record = a_Body.m_arrPaths[i];
            Record.m_u32Verdict     = arrPathVerdicts[i];
            a_Reader.SetProxy(Record.m_Path);
            Record.m_u32Net = a_Reader.Number<TSU32>();
            for (bCVector & vecPoint : Record.m_arrPoints)
                vecPoint = a_Reader.Vector();
            if (!a_Reader.IsOk())
                return TSFalse;
        }
        // 18: interactions.
        TSI32 const iInteractions = a_Reader.Count(2 * g_i64NavSizeSetProxy, g_u32NavFileMaxRecords);
        // The loop does not ask for failure itself. A failed proxy makes the following counts 0,
        // and the test after the adjacency count ends the read.
        a_Body.m_arrInteractions.resize(iInteractions);
        for (SNavInteractionRecord & Record : a_Body.m_arrInteractions)
        {
            a_Reader.SetProxy(Record.m_Interaction);
            a_Reader.SetProxy(Record.m_Zone);
        }
        // 19, 20: free points and offsets.
        for (std::vector<SNavVerdictRecord> * pList : {&a_Body.m_arrFreePoints, &a_Body.m_arrOffsets})
        {
            TSI32 const iCount = a_Reader.Count(g_i64NavSizeSetProxy + 4, g_u32NavFileMaxRecords);
            pList->resize(iCount);
            for (SNavVerdictRecord & Record : *pList)
            {
                a_Reader.SetProxy(Record.m_Set);
                Record.m_u32Verdict = a_Reader.Number<TSU32>();
            }
        }
        // 21 to 23: the link graph.
        TSI32 const iAreas = a_Reader.Count(g_i64NavSizeSetProxy + 1 + g_i64NavSizeArray, g_u32NavFileMaxRecords);
        // The link indices of an area cannot be checked yet, as the links follow in the next
        // array. The double loop at the end of this function does it.
        a_Body.m_arrAreas.Reserve(iAreas);
        for (TSI32 i = 0; i < iAreas && a_Reader.IsOk(); ++i)
        {
            gSNavProxyIndexList & Area = a_Body.m_arrAreas.AddNew();
            a_Reader.SetProxy(Area.m_Area);
            Area.m_bIsPath  = a_Reader.Bool();
            Area.m_arrLinks = a_Reader.Numbers<TSI32>(g_u32NavFileMaxRecords);
        }
        TSI32 const iLinks = a_Reader.Count(g_i64NavSizeVector + 2 * g_i64NavSizeSetProxy, g_u32NavFileMaxRecords);
        a_Body.m_arrLinks.Reserve(iLinks);
        for (TSI32 i = 0; i < iLinks && a_Reader.IsOk(); ++i)
        {
            gSNavZonePathLink & Link = a_Body.m_arrLinks.AddNew();
            Link.m_vecPoint          = a_Reader.Vector();
            a_Reader.SetProxy(Link.m_Zone);
            a_Reader.SetProxy(Link.m_Path);
        }
        // One edge list belongs to each link, under the same index, so the two counts must agree.
        // This test also catches a failure left over from the interactions, free points, offsets,
        // areas or links.
        TSI32 const iAdjacency = a_Reader.Count(g_i64NavSizeArray, g_u32NavFileMaxRecords);
        if (!a_Reader.IsOk() || iAdjacency != iLinks)
            return TSFalse;
        a_Body.m_arrAdjacency.Reserve(iAdjacency);
        for (TSI32 i = 0; i < iAdjacency && a_Reader.IsOk(); ++i)
        {
            bTValArray<gSNavCellEntry> & arrEdges = a_Body.m_arrAdjacency.AddNew();
            TSI32 const                  iEdges   = a_Reader.Count(12, g_u32NavFileMaxRecords);
            arrEdges.Reserve(iEdges);
            for (TSI32 j = 0; j < iEdges && a_Reader.IsOk(); ++j)
            {
                // An edge takes 12 bytes: cost 4, flag 1, filling 3, target 4. The two numbers
                // read without being kept are the 3 filling bytes (1 + 2); leaving them out would
                // take the target from the wrong place.
                gSNavCellEntry Entry;
                Entry.m_fCost      = a_Reader.Number<TSF32>();
                Entry.m_bAlongPath = a_Reader.Bool();
                a_Reader.Number<TSU8>();
                a_Reader.Number<TSU16>();
                Entry.m_iTarget = a_Reader.Number<TSI32>();
                // The target is the index of another link. With 10 links 9 is the last one
                // allowed, so a walk along the edges stays inside the link list.
                if (Entry.m_iTarget < 0 || Entry.m_iTarget >= iLinks)
                    return TSFalse;
                arrEdges.Add(Entry);
            }
        }
        if (!a_Reader.IsOk())
            return TSFalse;
        for (TSI32 i = 0; i < a_Body.m_arrAreas.GetCount(); ++i)
            for (TSI32 j = 0; j < a_Body.m_arrAreas[i].m_arrLinks.GetCount(); ++j)
                if (a_Body.m_arrAreas[i].m_arrLinks[j] < 0 || a_Body.m_arrAreas[i].m_arrLinks[j] >= iLinks)
                    return TSFalse;
        return TSTrue;
    }

    bTPropertyContainer<gENavTestResult> NavFileVerdict(TSU32 a_u32Value)
    {
        return bTPropertyContainer<gENavTestResult>(static_cast<gENavTestResult>(a_u32Value));
    }

    // Finds the component a stored proxy refers to in the running world. Null when the proxy leads
    // to no entity or the entity has no set of that kind; callers skip the record then. T and
    // a_enuType must name the same class, because the cast is not checked at run time.
    template <typename T> T * NavFileSet(eCPropertySetProxy const & a_Proxy, eEPropertySetType a_enuType)
    {
        eCEntity * const pEntity = a_Proxy.GetEntity();
        if (!pEntity)
            return nullptr;
        return static_cast<T *>(pEntity->GetPropertySet(a_enuType));
    }

    // Every run-time record the zone lists leaves it.
    void NavFileEmptyZoneLists(gCNavZone_PS & a_Zone)
    {
        // The list is copied first, since each deregistration takes an element out of the zone's
        // own list. Walking that list by index while it shrinks would pass over elements.
        bTValArray<gCNegZone_PSObj *> const arrNegZones = a_Zone.GetNegZonePSObjects();
        for (TSI32 i = 0; i < arrNegZones.GetCount(); ++i)
            a_Zone.DeregisterNegZonePSObject(arrNegZones[i]);
        bTValArray<gCCollisionCircle_PSObj *> const arrCircles = a_Zone.GetCollisionCirclePSObjects();
        for (TSI32 i = 0; i < arrCircles.GetCount(); ++i)
            a_Zone.DeregisterCollisionCirclePSObject(arrCircles[i]);
        bTValArray<gCPrefPath_PSObj *> const arrPrefPaths = a_Zone.GetPrefPathPSObjects();
        for (TSI32 i = 0; i < arrPrefPaths.GetCount(); ++i)
            a_Zone.DeregisterPrefPathPSObject(arrPrefPaths[i]);
    }

    void NavFileReportFault(bCString const & a_strFile, char const * a_pcWhat)
    {
        bCString strText("gCNavigationMapCompiler::ReadLists - the compiled navigation map ");
        strText += a_strFile;
        strText += " ";
        strText += a_pcWhat;
        bCErrorAdmin::GetInstance().CallFaultError(strText.GetText(),
                                                   "game/navigation/admin/ts_navigationmap_compiledfile", __LINE__);
    }
} // namespace

// A world called Foo gives compiled_navigation_Foo.xnav. Writing, reading and the header check all
// take the name from here, so they agree as long as the active world does not change between them.
// Without a project the world part is empty.
bCString gCNavigationMapCompiler::GetCompiledFileName()
{
    gCProject * const pProject = gCProject::GetCurrentProject();
    bCString const    strWorld = pProject ? pProject->GetActiveWorld() : bCString();
    return bCString::GetFormattedString("compiled_navigation_%s.xnav", strWorld.GetText());
}

bEResult gCNavigationMapCompiler::WriteListsTo(eCArchiveFile & a_File, bCDateTime const & a_Time)
{
    gCNavigationMap &                          Map          = m_Map;
    bTValArray<gCNavZone_PS *> const &         arrZones     = Map.GetNavZonePSList();
    bTValArray<gCNavPath_PS *> const &         arrPaths     = Map.GetNavPathPSList();
    bTValArray<gCNegZone_PS *> const &         arrNegZones  = Map.GetNegZonePSList();
    bTValArray<gCCollisionCircle_PS *> const & arrCircles   = Map.GetCollisionCirclePSList();
    bTValArray<gCPrefPath_PS *> const &        arrPrefPaths = Map.GetPrefPathPSList();
    bTValArray<gCNavOffset_PS *> const &       arrOffsets   = Map.GetNavOffsetPSList();
    // The position of every run-time record in its list is its index in the
    // zone and cluster records.
    for (TSI32 i = 0; i < arrNegZones.GetCount(); ++i)
        if (arrNegZones[i] && arrNegZones[i]->GetPSObject())
            arrNegZones[i]->GetPSObject()->SetRegIndex(i);
    for (TSI32 i = 0; i < arrCircles.GetCount(); ++i)
        if (arrCircles[i] && arrCircles[i]->GetPSObject())
            arrCircles[i]->GetPSObject()->SetRegIndex(i);
    for (TSI32 i = 0; i < arrPrefPaths.GetCount(); ++i)
        if (arrPrefPaths[i] && arrPrefPaths[i]->GetPSObject())
            arrPrefPaths[i]->GetPSObject()->SetRegIndex(i);

    // The header takes 51 bytes: 11 for the magic, 4 for the version, 4 for a zero word, 8 for the
    // time and 24 for six counts. RecompilationNeededFor reads just this part, so its fields must
    // keep their order and width.
    a_File.Write(g_acNavFileMagic, sizeof(g_acNavFileMagic));
    a_File.Write(g_u32NavFileVersion);
    a_File.Write(static_cast<TSU32>(0));
    a_File.Write(a_Time);
    // The order is zones, paths, preferred paths, negative zones, circles, interactions.
    // RecompilationNeededFor compares by position with an array in the same order; two kinds
    // exchanged on one side would make the map recompile whenever their numbers differ.
    a_File.Write(static_cast<TSU32>(arrZones.GetCount()));
    a_File.Write(static_cast<TSU32>(arrPaths.GetCount()));
    a_File.Write(static_cast<TSU32>(arrPrefPaths.GetCount()));
    a_File.Write(static_cast<TSU32>(arrNegZones.GetCount()));
    a_File.Write(static_cast<TSU32>(arrCircles.GetCount()));
    a_File.Write(static_cast<TSU32>(Map.GetInteractionPSList().GetCount()));

    bTObjArray<bTObjArray<gSNavQuadEntry>> const & arrGrid = Map.GetQuadGrid();
    NavFileWriteArrayHead(a_File, arrGrid.GetCount());
    for (TSI32 i = 0; i < arrGrid.GetCount(); ++i)
    {
        // The height is stored again for each column, although the reader accepts only columns of
        // equal height.
        NavFileWriteArrayHead(a_File, arrGrid[i].GetCount());
        for (TSI32 j = 0; j < arrGrid[i].GetCount(); ++j)
        {
            NavFileWriteEntityProxies(a_File, arrGrid[i][j].m_arrZones);
            NavFileWriteEntityProxies(a_File, arrGrid[i][j].m_arrPaths);
        }
    }
    for (TSF32 fValue :
         {Map.GetMinX(), Map.GetMaxX(), Map.GetMinZ(), Map.GetMaxZ(), Map.GetCellSizeX(), Map.GetCellSizeZ()})
        a_File.Write(fValue);

    // A component without its run-time record (it could not be made) is
    // written as an empty record, so that every list keeps one element per
    // registered object.
    gCNegZone_PSObj const         EmptyNegZone;
    gCCollisionCircle_PSObj const EmptyCircle;
    gCPrefPath_PSObj const        EmptyPrefPath;
    // The verdicts of the negative zones form an array of their own before the records, and the
    // reader requires both to have the same length.
    NavFileWriteArrayHead(a_File, arrNegZones.GetCount());
    for (TSI32 i = 0; i < arrNegZones.GetCount(); ++i)
    {
        gCNegZone_PSObj const * pObject = arrNegZones[i] ? arrNegZones[i]->GetPSObject() : nullptr;
        a_File.Write(static_cast<TSU32>((pObject ? pObject : &EmptyNegZone)->GetNavTestResult()));
    }
    NavFileWriteArrayHead(a_File, arrNegZones.GetCount());
    for (TSI32 i = 0; i < arrNegZones.GetCount(); ++i)
    {
        gCNegZone_PSObj const * pObject = arrNegZones[i] ? arrNegZones[i]->GetPSObject() : nullptr;
        gCNegZone_PSObj const & Object  = pObject ? *pObject : EmptyNegZone;
        NavFileWriteVectors(a_File, Object.GetWorldPoint());
        // Radius, offset, flag, zone, entity: this is the order in which NavFileReadBody takes
        // them back. The fields carry no tags, so a change on one side must be made on the other
        // as well, together with a new version number.
        a_File.Write(Object.GetRadius());
        NavFileWriteVector(a_File, Object.GetWorldRadiusOffset());
        a_File.Write(static_cast<bool>(Object.GetZoneIsCCW()));
        Object.GetNavZoneEntityID().Write(a_File);
        Object.GetEntityID().Write(a_File);
    }
    NavFileWriteArrayHead(a_File, arrCircles.GetCount());
    for (TSI32 i = 0; i < arrCircles.GetCount(); ++i)
    {
        gCCollisionCircle_PSObj const * pObject = arrCircles[i] ? arrCircles[i]->GetPSObject() : nullptr;
        gCCollisionCircle_PSObj const & Object  = pObject ? *pObject : EmptyCircle;
        NavFileWriteVectors(a_File, Object.GetWorldOffset());
        NavFileWriteNumbers(a_File, Object.GetRadius());
        a_File.Write(static_cast<TSU32>(Object.GetNavObstacleType()));
        NavFileWriteArrayHead(a_File, Object.GetNavZoneEntityIDs().GetCount());
        // The identifiers are elements of an array, so they go out raw and their extra word
        // survives the round trip. The single entity identifier after them comes back with that
        // word set to 0.
        for (TSI32 j = 0; j < Object.GetNavZoneEntityIDs().GetCount(); ++j)
            NavFileWriteRawID(a_File, Object.GetNavZoneEntityIDs()[j]);
        Object.GetEntityID().Write(a_File);
        a_File.Write(Object.GetWorldPositionY());
    }
    // Verdict and entity of all preferred paths come first, their geometry follows in a second
    // array over the same list. Both loops replace a missing record by the empty one, which keeps
    // the positions of the two arrays in step.
    NavFileWriteArrayHead(a_File, arrPrefPaths.GetCount());
    for (TSI32 i = 0; i < arrPrefPaths.GetCount(); ++i)
    {
        gCPrefPath_PSObj const * pObject = arrPrefPaths[i] ? arrPrefPaths[i]->GetPSObject() : nullptr;
        gCPrefPath_PSObj const & Object  = pObject ? *pObject : EmptyPrefPath;
        a_File.Write(static_cast<TSU32>(Object.GetNavTestResult()));
        Object.GetEntityID().Write(a_File);
    }
    NavFileWriteArrayHead(a_File, arrPrefPaths.GetCount());
    for (TSI32 i = 0; i < arrPrefPaths.GetCount(); ++i)
    {
        gCPrefPath_PSObj const * pObject = arrPrefPaths[i] ? arrPrefPaths[i]->GetPSObject() : nullptr;
        gCPrefPath_PSObj const & Object  = pObject ? *pObject : EmptyPrefPath;
        NavFileWriteVectors(a_File, Object.GetWorldPoint());
        NavFileWriteNumbers(a_File, Object.GetPointRadius());
        a_File.Write(Object.GetRadius());
        NavFileWriteVector(a_File, Object.GetWorldRadiusOffset());
        Object.GetNavZoneEntityID().Write(a_File);
    }

    NavFileWriteArrayHead(a_File, arrZones.GetCount());
    // An empty slot in the list counts as succeeded, so that the verdict list stays as long as the
    // zone list.
    for (TSI32 i = 0; i < arrZones.GetCount(); ++i)
        a_File.Write(static_cast<TSU32>(arrZones[i] ? static_cast<gENavTestResult>(arrZones[i]->GetNavTestResult())
                                                    : gENavTestResult_Succeeded));
    NavFileWriteArrayHead(a_File, arrZones.GetCount());
    for (TSI32 i = 0; i < arrZones.GetCount(); ++i)
    {
        gCNavZone_PS * const pZone = arrZones[i];
        NavFileWriteSetProxy(a_File, pZone);
        a_File.Write(pZone ? pZone->GetNetIndex() : 0u);
        bTValArray<gCNegZone_PSObj *> const         arrNoNegZones;
        bTValArray<gCCollisionCircle_PSObj *> const arrNoCircles;
        bTValArray<gCPrefPath_PSObj *> const        arrNoPrefPaths;
        // The three index lists point into the negative zone, circle and preferred path arrays
        // written above. An empty slot writes three empty lists, which keeps the record complete.
        NavFileWriteIndices(a_File, pZone ? pZone->GetNegZonePSObjects() : arrNoNegZones);
        NavFileWriteIndices(a_File, pZone ? pZone->GetCollisionCirclePSObjects() : arrNoCircles);
        NavFileWriteIndices(a_File, pZone ? pZone->GetPrefPathPSObjects() : arrNoPrefPaths);
    }

    NavFileWriteArrayHead(a_File, arrCircles.GetCount());
    for (TSI32 i = 0; i < arrCircles.GetCount(); ++i)
    {
        // One record for each circle, in list order, so the owner is simply the loop index. A
        // circle without a run-time record still gets one, with no entries.
        a_File.Write(static_cast<TSI32>(i));
        gCCollisionCircle_PSObj const * pObject = arrCircles[i] ? arrCircles[i]->GetPSObject() : nullptr;
        TSI32 const                     iCount  = pObject ? pObject->GetClusterCount() : 0;
        NavFileWriteArrayHead(a_File, iCount);
        for (TSI32 j = 0; j < iCount; ++j)
        {
            pObject->GetClusterZone(j).Write(a_File);
            NavFileWriteIndices(a_File, pObject->GetClusterList(j));
        }
    }

    NavFileWriteArrayHead(a_File, arrPaths.GetCount());
    for (TSI32 i = 0; i < arrPaths.GetCount(); ++i)
        a_File.Write(static_cast<TSU32>(arrPaths[i] ? static_cast<gENavTestResult>(arrPaths[i]->GetNavTestResult())
                                                    : gENavTestResult_Succeeded));
    NavFileWriteArrayHead(a_File, arrPaths.GetCount());
    for (TSI32 i = 0; i < arrPaths.GetCount(); ++i)
    {
        gCNavPath_PS * const pPath = arrPaths[i];
        NavFileWriteSetProxy(a_File, pPath);
        a_File.Write(pPath ? pPath->GetNetIndex() : 0u);
        bCVector const vecZero(0.0f, 0.0f, 0.0f);
        // The list fixes the order of the six points as ReadListsFrom expects them, points 0 to 2
        // for zone A and 3 to 5 for zone B. An empty slot writes six zero vectors, so the record
        // has its full size.
        for (bCVector const * pPoint : {pPath ? &pPath->GetZoneAIntersectionCenter() : &vecZero,
                                        pPath ? &pPath->GetZoneAIntersectionMargin1() : &vecZero,
                                        pPath ? &pPath->GetZoneAIntersectionMargin2() : &vecZero,
                                        pPath ? &pPath->GetZoneBIntersectionCenter() : &vecZero,
                                        pPath ? &pPath->GetZoneBIntersectionMargin1() : &vecZero,
                                        pPath ? &pPath->GetZoneBIntersectionMargin2() : &vecZero})
            NavFileWriteVector(a_File, *pPoint);
    }

    // NPCs and items move: their records name nothing. Any other
    // interaction names the zone, else the path, of its navigation zone.
    bTValArray<gCInteraction_PS *> const & arrInteractions = Map.GetInteractionPSList();
    NavFileWriteArrayHead(a_File, arrInteractions.GetCount());
    for (TSI32 i = 0; i < arrInteractions.GetCount(); ++i)
    {
        gCInteraction_PS * const pInteraction = arrInteractions[i];
        eCEntity const * const   pEntity      = pInteraction ? pInteraction->GetEntity() : nullptr;
        // The two empty proxies keep one element for each registered interaction. On reading no
        // entity is found behind the first proxy, so the interaction's navigation zone is left as
        // it is.
        if (!pEntity || pEntity->GetPropertySet(eEPropertySetType_Navigation) ||
            pEntity->GetPropertySet(eEPropertySetType_Item))
        {
            NavFileWriteSetProxy(a_File, nullptr);
            NavFileWriteSetProxy(a_File, nullptr);
            continue;
        }
        NavFileWriteSetProxy(a_File, pInteraction);
        eCEntity const *            pZone = pInteraction->GetNavigationZone();
        eCEntityPropertySet const * pArea = nullptr;
        // The zone component is asked for first and the path component only when there is none.
        // The kind of set stored here is what later tells the reader whether the area is a path.
        if (pZone)
            pArea = pZone->GetPropertySet(eEPropertySetType_NavZone);
        if (pZone && !pArea)
            pArea = pZone->GetPropertySet(eEPropertySetType_NavPath);
        NavFileWriteSetProxy(a_File, pArea);
    }
    bTValArray<gCAIHelper_FreePoint_PS *> const & arrFreePoints = Map.GetFreePointPSList();
    NavFileWriteArrayHead(a_File, arrFreePoints.GetCount());
    for (TSI32 i = 0; i < arrFreePoints.GetCount(); ++i)
    {
        NavFileWriteSetProxy(a_File, arrFreePoints[i]);
        a_File.Write(static_cast<TSU32>(arrFreePoints[i]
                                            ? static_cast<gENavTestResult>(arrFreePoints[i]->GetNavTestResult())
                                            : gENavTestResult_Succeeded));
    }
    NavFileWriteArrayHead(a_File, arrOffsets.GetCount());
    for (TSI32 i = 0; i < arrOffsets.GetCount(); ++i)
    {
        NavFileWriteSetProxy(a_File, arrOffsets[i]);
        a_File.Write(static_cast<TSU32>(arrOffsets[i] ? static_cast<gENavTestResult>(arrOffsets[i]->GetNavTestResult())
                                                      : gENavTestResult_Succeeded));
    }

    bTObjArray<gSNavProxyIndexList> const & arrAreas = Map.GetAreaIndexList();
    NavFileWriteArrayHead(a_File, arrAreas.GetCount());
    for (TSI32 i = 0; i < arrAreas.GetCount(); ++i)
    {
        arrAreas[i].m_Area.Write(a_File);
        a_File.Write(static_cast<bool>(arrAreas[i].m_bIsPath));
        NavFileWriteNumbers(a_File, arrAreas[i].m_arrLinks);
    }
    bTObjArray<gSNavZonePathLink> const & arrLinks = Map.GetLinkList();
    NavFileWriteArrayHead(a_File, arrLinks.GetCount());
    for (TSI32 i = 0; i < arrLinks.GetCount(); ++i)
    {
        NavFileWriteVector(a_File, arrLinks[i].m_vecPoint);
        arrLinks[i].m_Zone.Write(a_File);
        arrLinks[i].m_Path.Write(a_File);
    }
    bTObjArray<bTValArray<gSNavCellEntry>> const & arrAdjacency = Map.GetLinkAdjacencyLists();
    NavFileWriteArrayHead(a_File, arrAdjacency.GetCount());
    for (TSI32 i = 0; i < arrAdjacency.GetCount(); ++i)
    {
        NavFileWriteArrayHead(a_File, arrAdjacency[i].GetCount());
        for (TSI32 j = 0; j < arrAdjacency[i].GetCount(); ++j)
        {
            a_File.Write(arrAdjacency[i][j].m_fCost);
            a_File.Write(static_cast<bool>(arrAdjacency[i][j].m_bAlongPath));
            // Fills the flag up to 4 bytes, so that an edge takes 12 bytes with its target at
            // offset 8. The reader skips the same 3 bytes.
            TSU8 const arrPadding[3] = {0, 0, 0};
            a_File.Write(arrPadding, 3);
            a_File.Write(arrAdjacency[i][j].m_iTarget);
        }
    }
    return bEResult_Ok;
}

bEResult gCNavigationMapCompiler::WriteLists(bCString const &, bCDateTime const & a_Time)
{
    bCString const  strPath = bCString(g_pcNavFileFolder) + GetCompiledFileName();
    // The content is built in memory first. If opening or closing the stream fails, SaveFile is
    // not reached and the file on disk is left alone.
    CFXMemoryStream Content;
    eCArchiveFile   File(strPath);
    if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Write))
        return bEResult_False;
    WriteListsTo(File, a_Time);
    // Written beside the old file and renamed over it.
    if (!File.Close() ||
        !eCArchiveManager::GetInstance().SaveFile(strPath, Content.GetData(), static_cast<TSU32>(Content.GetSize())))
        return bEResult_False;
    return bEResult_Ok;
}

bEResult gCNavigationMapCompiler::ReadListsFrom(eCArchiveFile & a_File)
{
    // The name serves the error text only; a file opened on a stream may have no path.
    bCString const strFile = a_File.GetFilePath().IsEmpty() ? bCString("<stream>") : a_File.GetFilePath();
    char           acMagic[sizeof(g_acNavFileMagic)] = {};
    // A stream that is too short or begins with other bytes is refused without a message, unlike
    // the later failures, which report themselves.
    if (a_File.Read(acMagic, sizeof(acMagic)) != sizeof(acMagic) ||
        std::memcmp(acMagic, g_acNavFileMagic, sizeof(acMagic)) != 0)
        return bEResult_False;
    // The reader keeps a reference to the file and buffers nothing, so reads through it and direct
    // reads from a_File can alternate and continue at the same position.
    CNavFileReader Reader(a_File);
    TSU32 const    u32Version = Reader.Number<TSU32>();
    Reader.Number<TSU32>();
    if (!Reader.IsOk())
    {
        NavFileReportFault(strFile, "ends inside its header");
        return bEResult_False;
    }
    // Tested before the rest of the header and the body are read, because the layout below is that
    // of the current version. An older file gets its own message and is not reported as damaged.
    if (u32Version < g_u32NavFileVersion)
    {
        g_MessageBox(nullptr, "gCNavigationMapCompiler::ReadLists - Failed => Unsupported xnav-file version!", "ERROR",
                     0x12);
        return bEResult_False;
    }
    bCDateTime Time;
    // The time is read past the reader, so a short read has to be passed on to it by hand. The
    // value is not compared here; that is done in RecompilationNeededFor.
    if (Reader.IsOk() && a_File.Read(Time) != 8)
        Reader.Fail();
    // The six header counts are stepped over. The arrays of the body carry their own counts, and
    // those are the ones checked.
    for (TSI32 i = 0; i < 6; ++i)
        Reader.Number<TSU32>();
    auto pBody = std::make_unique<SNavFileBody>();
    if (!Reader.IsOk() || !NavFileReadBody(Reader, *pBody))
    {
        NavFileReportFault(strFile, "is damaged; the map is compiled in memory");
        return bEResult_False;
    }
    SNavFileBody & Body = *pBody;

    // Everything read: the map and the objects take it.
    m_Map.SetRunningWithCompiledData(TSTrue);
    // Nothing below returns failure, so whatever can be refused must be refused before this point.
    // Grid and bounds are replaced together, because GetCell computes a cell from the bounds and
    // the cell size and clamps it to the grid.
    m_Map.AccessQuadGrid() = std::move(Body.m_arrGrid);
    m_Map.SetBounds(Body.m_arrBounds[0], Body.m_arrBounds[1], Body.m_arrBounds[2], Body.m_arrBounds[3],
                    Body.m_arrBounds[4], Body.m_arrBounds[5]);
    bTValArray<gCNegZone_PSObj *>         arrNegZones;
    bTValArray<gCCollisionCircle_PSObj *> arrCircles;
    bTValArray<gCPrefPath_PSObj *>        arrPrefPaths;
    // The records of an earlier read leave their zones and are deleted before new ones are made,
    // so no zone keeps a pointer to a deleted record.
    m_Map.DeletePSObjLists();
    for (std::size_t i = 0; i < Body.m_arrNegZones.size(); ++i)
    {
        SNavNegZoneRecord const & Record  = Body.m_arrNegZones[i];
        gCNegZone_PSObj * const   pObject = new gCNegZone_PSObj;
        // The index equals the position in arrNegZones, which is also the position in the file.
        // The zone records use these positions, so the objects must be added in file order and
        // none may be left out.
        pObject->SetRegIndex(static_cast<TSI32>(i));
        pObject->SetWorldPoint(Record.m_arrPoints);
        pObject->SetWorldRadiusOffset(Record.m_vecOffset);
        pObject->SetRadius(Record.m_fRadius);
        pObject->SetZoneIsCCW(Record.m_bCCW);
        pObject->SetNavZoneEntityID(Record.m_Zone);
        pObject->SetEntityID(Record.m_Entity);
        arrNegZones.Add(pObject);
    }
    for (std::size_t i = 0; i < Body.m_arrCircles.size(); ++i)
    {
        SNavCircleRecord const &        Record  = Body.m_arrCircles[i];
        gCCollisionCircle_PSObj * const pObject = new gCCollisionCircle_PSObj;
        pObject->SetRegIndex(static_cast<TSI32>(i));
        pObject->SetWorldOffset(Record.m_arrOffsets);
        pObject->SetRadius(Record.m_arrRadii, 1.0f);
        pObject->SetNavObstacleType(static_cast<gENavObstacleType>(Record.m_u32Type));
        pObject->SetNavZoneEntityIDs(Record.m_arrZones);
        pObject->SetEntityID(Record.m_Entity);
        pObject->SetWorldPositionY(Record.m_fY);
        arrCircles.Add(pObject);
    }
    for (std::size_t i = 0; i < Body.m_arrPrefPaths.size(); ++i)
    {
        SNavPrefPathRecord const & Record  = Body.m_arrPrefPaths[i];
        gCPrefPath_PSObj * const   pObject = new gCPrefPath_PSObj;
        pObject->SetRegIndex(static_cast<TSI32>(i));
        pObject->SetWorldPoint(Record.m_arrPoints);
        pObject->SetPointRadius(Record.m_arrRadii);
        pObject->SetWorldRadiusOffset(Record.m_vecOffset);
        pObject->SetRadius(Record.m_fRadius);
        pObject->SetNavZoneEntityID(Record.m_Zone);
        pObject->SetEntityID(Record.m_Entity);
        pObject->SetNavTestResult(static_cast<gENavTestResult>(Record.m_u32Verdict));
        arrPrefPaths.Add(pObject);
    }
    // From here the map owns the new objects. The local arrays keep the same pointers and serve
    // below to turn stored indices into objects.
    m_Map.SetPSObjLists(arrNegZones, arrCircles, arrPrefPaths);
    for (SNavZoneRecord const & Record : Body.m_arrZones)
    {
        gCNavZone_PS * const pZone = NavFileSet<gCNavZone_PS>(Record.m_Zone, eEPropertySetType_NavZone);
        // The world may lack an entity or component that the file names. Only the assignment to
        // this zone is dropped then; the objects themselves stay in the map's lists.
        if (!pZone)
            continue;
        pZone->SetNetIndex(Record.m_u32Net);
        // The zone may still list records that belong to components, which DeletePSObjLists does
        // not cover because the map does not own them. Without emptying the lists, the zone would
        // hold these next to the ones read from the file.
        NavFileEmptyZoneLists(*pZone);
        for (TSI32 i = 0; i < Record.m_arrNegZones.GetCount(); ++i)
            pZone->RegisterNegZonePSObject(arrNegZones[Record.m_arrNegZones[i]]);
        for (TSI32 i = 0; i < Record.m_arrCircles.GetCount(); ++i)
            pZone->RegisterCollisionCirclePSObject(arrCircles[Record.m_arrCircles[i]]);
        for (TSI32 i = 0; i < Record.m_arrPrefPaths.GetCount(); ++i)
            pZone->RegisterPrefPathPSObject(arrPrefPaths[Record.m_arrPrefPaths[i]]);
        pZone->SetNavTestResult(NavFileVerdict(Record.m_u32Verdict));
    }
    for (SNavClusterRecord const & Record : Body.m_arrClusters)
    {
        gCCollisionCircle_PSObj * const pCircle = arrCircles[Record.m_iCircle];
        // Old clusters go first, so that the entries of the file replace them and are not added to
        // them.
        pCircle->RemoveAllClusters();
        for (SNavClusterEntry const & Entry : Record.m_arrEntries)
        {
            // The reference leads into the circle's own cluster list, so Add fills the circle
            // directly. It is used up before the next entry is added to the same circle.
            bTValArray<gCCollisionCircle_PSObj *> & arrList =
                pCircle->AddAndAccessClusteredCollisionCirclePSObj(Entry.m_Zone);
            for (TSI32 i = 0; i < Entry.m_arrCircles.GetCount(); ++i)
                arrList.Add(arrCircles[Entry.m_arrCircles[i]]);
        }
    }
    for (SNavPathRecord const & Record : Body.m_arrPaths)
    {
        gCNavPath_PS * const pPath = NavFileSet<gCNavPath_PS>(Record.m_Path, eEPropertySetType_NavPath);
        if (!pPath)
            continue;
        // Indices 0 to 2 are centre, margin 1 and margin 2 at zone A, 3 to 5 the same at zone B,
        // matching the list in WriteListsTo.
        pPath->SetZoneAIntersectionCenter(Record.m_arrPoints[0]);
        pPath->SetNetIndex(Record.m_u32Net);
        pPath->SetZoneAIntersectionMargin1(Record.m_arrPoints[1]);
        pPath->SetZoneAIntersectionMargin2(Record.m_arrPoints[2]);
        pPath->SetZoneBIntersectionCenter(Record.m_arrPoints[3]);
        pPath->SetZoneBIntersectionMargin1(Record.m_arrPoints[4]);
        pPath->SetZoneBIntersectionMargin2(Record.m_arrPoints[5]);
        pPath->SetNavTestResult(NavFileVerdict(Record.m_u32Verdict));
    }
    for (SNavInteractionRecord const & Record : Body.m_arrInteractions)
    {
        auto * const pInteraction = NavFileSet<gCInteraction_PS>(Record.m_Interaction, eEPropertySetType_Interaction);
        if (!pInteraction)
            continue;
        pInteraction->SetNavigationZone(Record.m_Zone.GetEntity());
        // The type name of the stored set decides: the writer put either a zone or a path
        // component there, and only the name of the path component is expected to contain "Path".
        pInteraction->SetNavigationZoneIsPath(Record.m_Zone.GetPropertySetType().Contains("Path"));
    }
    for (SNavVerdictRecord const & Record : Body.m_arrFreePoints)
        if (auto * const pPoint =
                NavFileSet<gCAIHelper_FreePoint_PS>(Record.m_Set, eEPropertySetType_AIHelper_FreePoint))
            pPoint->SetNavTestResult(NavFileVerdict(Record.m_u32Verdict));
    for (SNavVerdictRecord const & Record : Body.m_arrOffsets)
        if (gCNavOffset_PS * const pOffset = NavFileSet<gCNavOffset_PS>(Record.m_Set, eEPropertySetType_NavOffset))
            pOffset->SetNavTestResult(NavFileVerdict(Record.m_u32Verdict));
    // The three parts of the link graph belong together: areas refer to links by index, and each
    // edge list has the index of its link. They are therefore taken from the same body, where
    // these indices were checked against each other.
    m_Map.AccessAreaIndexList()      = std::move(Body.m_arrAreas);
    m_Map.AccessLinkList()           = std::move(Body.m_arrLinks);
    m_Map.AccessLinkAdjacencyLists() = std::move(Body.m_arrAdjacency);
    return bEResult_Ok;
}

bEResult gCNavigationMapCompiler::ReadLists()
{
    eCArchiveFile File;
    // A missing file or one that cannot be opened gives failure without a message and leaves the
    // map as it was.
    if (!eCArchiveManager::GetInstance().GetFile(GetCompiledFileName(), File) ||
        !File.Open(bEArchiveFileAccessMode_Read))
        return bEResult_False;
    bEResult const enuResult = ReadListsFrom(File);
    File.Close();
    return enuResult;
}

// Decides from the header alone. The body is not looked at, so a file can pass here and still be
// refused as damaged by ReadListsFrom.
TSBool gCNavigationMapCompiler::RecompilationNeededFor(eCArchiveFile & a_File, bCDateTime const & a_Time)
{
    char acMagic[sizeof(g_acNavFileMagic)] = {};
    if (a_File.Read(acMagic, sizeof(acMagic)) != sizeof(acMagic) ||
        std::memcmp(acMagic, g_acNavFileMagic, sizeof(acMagic)) != 0)
        return TSTrue;
    CNavFileReader Reader(a_File);
    TSU32 const    u32Version = Reader.Number<TSU32>();
    Reader.Number<TSU32>();
    if (!Reader.IsOk() || u32Version <= 5)
        return TSTrue;
    bCDateTime Time;
    // The times must be equal; a stored time later than a_Time asks for a compilation just as an
    // earlier one does.
    if (a_File.Read(Time) != 8 || !(Time == a_Time))
        return TSTrue;
    TSI32 const arrCounts[6] = {m_Map.GetNavZonePSList().GetCount(),         m_Map.GetNavPathPSList().GetCount(),
                                m_Map.GetPrefPathPSList().GetCount(),        m_Map.GetNegZonePSList().GetCount(),
                                m_Map.GetCollisionCirclePSList().GetCount(), m_Map.GetInteractionPSList().GetCount()};
    // Compares numbers of objects, not the objects. With 12 zones stored and 13 registered the
    // answer is true; replacing one zone by another leaves the count at 12 and is not noticed by
    // this loop.
    for (TSI32 iCount : arrCounts)
    {
        TSU32 const u32Stored = Reader.Number<TSU32>();
        if (!Reader.IsOk() || u32Stored != static_cast<TSU32>(iCount))
            return TSTrue;
    }
    return TSFalse;
}

TSBool gCNavigationMapCompiler::RecompilationNeeded(bCString const &, bCDateTime const & a_Time)
{
    // In a compiled project folder the answer is false before the file is even looked for, so a
    // missing or older file does not lead to a compilation through this check.
    if (eCVirtualFileSystem::GetInstance().IsCompiledProjectFolder())
        return TSFalse;
    eCArchiveFile File;
    // No file to open means there is nothing to reuse, so a compilation is needed.
    if (!eCArchiveManager::GetInstance().GetFile(GetCompiledFileName(), File) ||
        !File.Open(bEArchiveFileAccessMode_Read))
        return TSTrue;
    TSBool const bNeeded = RecompilationNeededFor(File, a_Time);
    File.Close();
    return bNeeded;
}
