/*
 * Fills line and triangle lists with fixed debug shapes, and builds the class-wide instances of
 * them from one constant table. Each shape constructor calls Create, sets the colour and then
 * writes its points, with ring and line helpers doing the repeated work. A registry walks the
 * table once, picks the rows whose owner name starts with its prefix, and has
 * g_CreateDebugPrimitive turn each row into an object that the registry owns. Lookups then go by
 * owner and member name, and the pointers they return stay good as long as the registry does.
 */
#include "engine/components/editor/ts_debugprimitives.h"

#include <cstdlib>
#include <cstring>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    // The point of a unit circle at angle t in one of the three planes.
    enum class EDebugPlane
    {
        YZ,
        XZ,
        XY
    };

    // The first axis in the plane's name takes the cosine and the second the sine, so angle 0 lies
    // on +y for YZ and on +x for the other two. XY leaves the switch through break, which gives
    // the function a return on every path.
    bCVector DebugCirclePoint(EDebugPlane a_enuPlane, TSF32 a_fAngle)
    {
        TSF32 const fCos = g_cosf(a_fAngle);
        TSF32 const fSin = g_sinf(a_fAngle);
        switch (a_enuPlane)
        {
        case EDebugPlane::YZ:
            return bCVector(0.0f, fCos, fSin);
        case EDebugPlane::XZ:
            return bCVector(fCos, 0.0f, fSin);
        case EDebugPlane::XY:
            break;
        }
        return bCVector(fCos, fSin, 0.0f);
    }

    // One ring of n segments into the block of 2n + 2 vertices at the base:
    // point j goes into slots 2j and 2j - 1 (point 0 into the block's last
    // slot), so the block reads p0 p1, p1 p2, ..., p(n) p0, the angle
    // accumulated in float.
    void DebugWriteRing(bTValArray<bCVector> & a_arrVertices, TSI32 a_iBase, TSU32 a_u32Segments,
                        EDebugPlane a_enuPlane)
    {
        // The slot arithmetic below is signed, so the count is converted once here.
        TSI32 const iSegments = static_cast<TSI32>(a_u32Segments);
        // A count of zero would divide by zero here; both shapes that draw rings return before
        // calling with it.
        TSF32 const fStep     = (2.0f * g_fPI) / static_cast<TSF32>(a_u32Segments);
        TSF32       fAngle    = 0.0f;
        // Runs to n inclusive, so n + 1 points are made. The last one lands back at the start
        // apart from the rounding gathered in the angle, and the closing line to point 0 bridges
        // that gap.
        for (TSI32 j = 0; j <= iSegments; ++j)
        {
            bCVector const vecPoint          = DebugCirclePoint(a_enuPlane, fAngle);
            a_arrVertices[a_iBase + 2 * j]   = vecPoint;
            // With 4 segments the block has 10 slots: point 0 goes to slots 0 and 9, point 1 to 2
            // and 1, point 4 to 8 and 7. Each slot is written exactly once, so the block needs no
            // clearing beforehand.
            TSI32 const iSecond              = j == 0 ? 2 * iSegments + 1 : 2 * j - 1;
            a_arrVertices[a_iBase + iSecond] = vecPoint;
            fAngle += fStep;
        }
    }

    // Appends two points per line and never clears, so callers empty the list first. The line
    // count is not checked against the table; it must be the table's real length.
    void DebugAddLines(bTValArray<bCVector> & a_arrVertices, TSF32 const (*a_pLines)[2][3], TSI32 a_iLines,
                       TSF32 a_fScale)
    {
        for (TSI32 i = 0; i < a_iLines; ++i)
            for (TSI32 e = 0; e < 2; ++e)
            {
                bCVector vecPoint(a_pLines[i][e][0], a_pLines[i][e][1], a_pLines[i][e][2]);
                vecPoint.Scale(a_fScale);
                a_arrVertices.Add(vecPoint);
            }
    }

    // The class-wide instances of every library, in construction order.
    eSDebugPrimitiveInstance const g_arrDebugPrimitiveTable[] = {
        {"eCPointLight_PS", "ms_CenterPrimitive", "eCPrimitivePointLightCenter", 0, 0xFF00FFFF, nullptr},
        {"eCPointLight_PS", "ms_RadiusPrimitive", "eCPrimitivePointLightRadius", 24, 0xFF00FFFF, nullptr},
        {"eCPointLight_PS", "ms_Billboard", "eCIteratorPrimitiveBillboard", 0, 0, "EditorBilboard_PointLight.tga"},
        {"eCStaticAmbientLight_PS", "ms_CenterPrimitive", "eCPrimitivePointLightCenter", 0, 0xFF00FF00, nullptr},
        {"eCStaticAmbientLight_PS", "ms_RadiusPrimitive", "eCPrimitivePointLightRadius", 24, 0xFF00FF00, nullptr},
        {"eCStaticAmbientLight_PS", "ms_Billboard", "eCIteratorPrimitiveBillboard", 0, 0,
         "EditorBilboard_PointLight.tga"},
        {"eCStaticPointLight_PS", "ms_CenterPrimitive", "eCPrimitivePointLightCenter", 0, 0xFF00FF00, nullptr},
        {"eCStaticPointLight_PS", "ms_RadiusPrimitive", "eCPrimitivePointLightRadius", 24, 0xFF00FF00, nullptr},
        {"eCStaticPointLight_PS", "ms_Billboard", "eCIteratorPrimitiveBillboard", 0, 0,
         "EditorBilboard_PointLight.tga"},
        {"eCWeatherZone_PS", "ms_CircleInnerRadiusPrimitive", "eCPrimitiveWeatherZoneRadius", 32, 0xFFFF0000, nullptr},
        {"eCWeatherZone_PS", "ms_CircleOuterRadiusPrimitive", "eCPrimitiveWeatherZoneRadius", 32, 0xFF00FF00, nullptr},
        {"eCWeatherZone_PS", "ms_SphereInnerRadiusPrimitive", "eCPrimitivePointLightRadius", 32, 0xFFFF0000, nullptr},
        {"eCWeatherZone_PS", "ms_SphereOuterRadiusPrimitive", "eCPrimitivePointLightRadius", 32, 0xFF00FF00, nullptr},
        {"eCWeatherZone_PS", "ms_RectInnerExtendsPrimitive", "eCPrimitiveWeatherZoneRect", 0, 0xFFFF0000, nullptr},
        {"eCWeatherZone_PS", "ms_RectOuterExtendsPrimitive", "eCPrimitiveWeatherZoneRect", 0, 0xFF00FF00, nullptr},
        {"eCWeatherZone_PS", "ms_BoxInnerExtendsPrimitive", "eCPrimitiveWeatherZoneBox", 0, 0xFFFF0000, nullptr},
        {"eCWeatherZone_PS", "ms_BoxOuterExtendsPrimitive", "eCPrimitiveWeatherZoneBox", 0, 0xFF00FF00, nullptr},
        {"eCArea_StringProperty_PS", "ms_BoxPrimitive", "eCPrimitiveWeatherZoneBox", 0, 0xFFFF0000, nullptr},
        {"gCStateGraph_PS", "ms_StateGraphLine", "eCPrimitiveStateGraphLine", 0, 0xFF00FF00, nullptr},
        {"gCStateGraph_PS", "ms_StateGraphArrow", "eCPrimitiveStateGraphArrow", 0, 0xFF00FF00, nullptr},
    };
} // namespace

// ---------------------------------------------------------------------------
// The shapes
// ---------------------------------------------------------------------------

eCPrimitivePointLightCenter::eCPrimitivePointLightCenter(TSU32 a_u32Colour)
{
    Create();
    SetColor(a_u32Colour);
    // Gives the diagonals' ends length 1 like the axes' ends, since 3 * k * k = 1. After the scale
    // of 10 all six lines are therefore 20 long.
    TSF32 const            k                        = 0.57735026918962576f; // 1 / sqrt(3)
    static constexpr TSI32 s_iLines                 = 6;
    TSF32 const            arrLines[s_iLines][2][3] = {
                   {{1, 0, 0}, {-1, 0, 0}},   {{0, 1, 0}, {0, -1, 0}},   {{0, 0, 1}, {0, 0, -1}},
                   {{k, k, k}, {-k, -k, -k}}, {{k, -k, k}, {-k, k, -k}}, {{k, k, -k}, {-k, -k, k}},
    };
    GetLineList().RemoveAll();
    DebugAddLines(GetLineList(), arrLines, s_iLines, 10.0f);
}

eCPrimitivePointLightCenter::~eCPrimitivePointLightCenter()
{
    Destroy();
}

eCPrimitivePointLightRadius::eCPrimitivePointLightRadius(TSU32 a_u32Segments, TSU32 a_u32Colour)
{
    Create();
    SetColor(a_u32Colour);
    bTValArray<bCVector> & arrVertices = GetLineList();
    arrVertices.RemoveAll();
    // No segments means an empty list with the colour still set, and keeps the ring step from
    // dividing by zero.
    if (a_u32Segments == 0)
        return;
    // n + 1 lines of two points per ring: 24 segments give 50 slots per ring and 150 for the
    // three.
    TSI32 const iBlock = 2 * static_cast<TSI32>(a_u32Segments) + 2;
    // The ring writer assigns by index instead of appending, so all slots must exist before the
    // first ring is written.
    arrVertices.SetCount(3 * iBlock);
    DebugWriteRing(arrVertices, 0, a_u32Segments, EDebugPlane::YZ);
    DebugWriteRing(arrVertices, iBlock, a_u32Segments, EDebugPlane::XZ);
    DebugWriteRing(arrVertices, 2 * iBlock, a_u32Segments, EDebugPlane::XY);
}

eCPrimitivePointLightRadius::~eCPrimitivePointLightRadius()
{
    Destroy();
}

eCPrimitiveSpotLight::eCPrimitiveSpotLight(TSU32 a_u32Colour)
{
    Create();
    SetColor(a_u32Colour);
    // Half width, back depth and flap reach before the scale of 10: the box spans -5 to 5 in x and
    // y and 0 to -15 in z, and the flaps end at y of plus or minus 13 and z of 5.
    TSF32 const            a                        = 0.5f;
    TSF32 const            h                        = -1.5f;
    TSF32 const            f                        = 1.3f;
    static constexpr TSI32 s_iLines                 = 18;
    // The first twelve lines are the box edges; the last six are the flaps, three lines each,
    // whose fourth side is a front edge of the box.
    TSF32 const            arrLines[s_iLines][2][3] = {
                   {{a, a, 0}, {-a, a, 0}},    {{a, a, h}, {-a, a, h}},   {{a, a, 0}, {a, a, h}},   {{-a, a, 0}, {-a, a, h}},
                   {{a, -a, 0}, {-a, -a, 0}},  {{a, -a, h}, {-a, -a, h}}, {{a, -a, 0}, {a, -a, h}}, {{-a, -a, 0}, {-a, -a, h}},
                   {{a, a, 0}, {a, -a, 0}},    {{-a, a, 0}, {-a, -a, 0}}, {{a, a, h}, {a, -a, h}},  {{-a, a, h}, {-a, -a, h}},
                   {{a, a, 0}, {a, f, a}},     {{-a, a, 0}, {-a, f, a}},  {{a, f, a}, {-a, f, a}},  {{a, -a, 0}, {a, -f, a}},
                   {{-a, -a, 0}, {-a, -f, a}}, {{a, -f, a}, {-a, -f, a}},
    };
    GetLineList().RemoveAll();
    DebugAddLines(GetLineList(), arrLines, s_iLines, 10.0f);
}

eCPrimitiveSpotLight::~eCPrimitiveSpotLight()
{
    Destroy();
}

eCPrimitiveSpotLightCone::eCPrimitiveSpotLightCone(TSU32 a_u32Colour)
{
    Create();
    SetColor(a_u32Colour);
    bTValArray<bCVector> & arrVertices = GetLineList();
    arrVertices.RemoveAll();
    // Eight spokes and eight rim lines at two points each: slots 0 to 15 hold the spokes, 16 to 31
    // the rim.
    arrVertices.SetCount(32);
    TSF32 const fStep  = (2.0f * g_fPI) / 8.0f;
    TSF32       fAngle = 0.0f;
    for (TSI32 k = 0; k < 8; ++k)
    {
        arrVertices[2 * k]     = bCVector(0.0f);
        arrVertices[2 * k + 1] = bCVector(g_cosf(fAngle), g_sinf(fAngle), 1.0f);
        fAngle += fStep;
    }
    // The rim copies the spoke ends from the odd slots instead of computing them again, so it
    // meets the spokes exactly. It therefore has to run after the spoke loop. The modulo closes
    // the rim: for k = 7, slot 30 takes slot 15 and slot 31 takes slot 1.
    for (TSI32 k = 0; k < 8; ++k)
    {
        arrVertices[16 + 2 * k]     = arrVertices[2 * k + 1];
        arrVertices[16 + 2 * k + 1] = arrVertices[2 * ((k + 1) % 8) + 1];
    }
}

eCPrimitiveSpotLightCone::~eCPrimitiveSpotLightCone()
{
    Destroy();
}

eCPrimitiveWeatherZoneRadius::eCPrimitiveWeatherZoneRadius(TSU32 a_u32Segments, TSU32 a_u32Colour)
{
    Create();
    SetColor(a_u32Colour);
    bTValArray<bCVector> & arrVertices = GetLineList();
    arrVertices.RemoveAll();
    if (a_u32Segments == 0)
        return;
    // One block as DebugWriteRing expects it, for example 66 slots for 32 segments. The early
    // return above keeps a zero count away from the ring step.
    arrVertices.SetCount(2 * static_cast<TSI32>(a_u32Segments) + 2);
    DebugWriteRing(arrVertices, 0, a_u32Segments, EDebugPlane::XZ);
}

eCPrimitiveWeatherZoneRadius::~eCPrimitiveWeatherZoneRadius()
{
    Destroy();
}

eCPrimitiveWeatherZoneRect::eCPrimitiveWeatherZoneRect(TSU32 a_u32Colour)
{
    Create();
    SetColor(a_u32Colour);
    static constexpr TSI32 s_iLines                 = 4;
    TSF32 const            arrLines[s_iLines][2][3] = {
                   {{-1, 0, -1}, {1, 0, -1}},
                   {{1, 0, -1}, {1, 0, 1}},
                   {{1, 0, 1}, {-1, 0, 1}},
                   {{-1, 0, 1}, {-1, 0, -1}},
    };
    GetLineList().RemoveAll();
    // Scale 1 keeps the corners at plus or minus 1, so an owner's matrix scale is directly the
    // half extent shown.
    DebugAddLines(GetLineList(), arrLines, s_iLines, 1.0f);
}

eCPrimitiveWeatherZoneRect::~eCPrimitiveWeatherZoneRect()
{
    Destroy();
}

// Sets no points: the lines depend on an entity and its targets, and SetupTriggerTargets supplies
// them later.
eCPrimitiveStateGraphLine::eCPrimitiveStateGraphLine(TSU32 a_u32Colour)
{
    Create();
    SetColor(a_u32Colour);
}

eCPrimitiveStateGraphLine::~eCPrimitiveStateGraphLine()
{
    Destroy();
}

eCPrimitiveStateGraphArrow::eCPrimitiveStateGraphArrow(TSU32 a_u32Colour)
{
    Create();
    SetColor(a_u32Colour);
    // Tip at the origin, a square base 20 back with its corners at x and y
    // of plus or minus 5: four sides around the base, then the base as four
    // triangles about its centre.
    bCVector const         O(0.0f, 0.0f, 0.0f);
    bCVector const         A(-5.0f, -5.0f, -20.0f);
    bCVector const         B(-5.0f, 5.0f, -20.0f);
    bCVector const         E(5.0f, 5.0f, -20.0f);
    bCVector const         F(5.0f, -5.0f, -20.0f);
    bCVector const         C(0.0f, 0.0f, -20.0f);
    // Eight triangles of three corners. The sides go round the base as A, B, E, F, while the base
    // triangles about C go the other way round, so that all eight have the same winding as seen
    // from outside. Swapping two corners in one of them would turn that face against the rest.
    bCVector const * const arrCorners[24] = {&O, &A, &B, &O, &B, &E, &O, &E, &F, &O, &F, &A,
                                             &C, &B, &A, &C, &E, &B, &C, &F, &E, &C, &A, &F};
    bTValArray<bCVector> & arrVertices    = GetTriangleList();
    arrVertices.RemoveAll();
    for (bCVector const * pCorner : arrCorners)
        arrVertices.Add(*pCorner);
}

eCPrimitiveStateGraphArrow::~eCPrimitiveStateGraphArrow()
{
    Destroy();
}

// ---------------------------------------------------------------------------
// The class-wide instances
// ---------------------------------------------------------------------------

eSDebugPrimitiveInstance const * g_GetDebugPrimitiveTable(TSI32 & a_iCount)
{
    // Taken from the array itself, so a new row is counted without another edit. The 20 rows
    // present split into 18 whose owner starts with "e" and 2 with "g".
    a_iCount = static_cast<TSI32>(sizeof(g_arrDebugPrimitiveTable) / sizeof(g_arrDebugPrimitiveTable[0]));
    return g_arrDebugPrimitiveTable;
}

// Matches the class name exactly, case included, against each known class. The caller owns the
// result and must delete it, as the registry does. A new class in the table needs a branch here
// too: otherwise its row yields null, the registry leaves it out, and a later Get for it ends in
// Missing.
eCIteratorPrimitive * g_CreateDebugPrimitive(eSDebugPrimitiveInstance const & a_Row)
{
    // A null class name becomes an empty string, which strcmp can take and which matches no
    // branch.
    char const * const pcClass = a_Row.m_pcClass ? a_Row.m_pcClass : "";
    if (!std::strcmp(pcClass, "eCPrimitivePointLightCenter"))
        return new eCPrimitivePointLightCenter(a_Row.m_u32Colour);
    if (!std::strcmp(pcClass, "eCPrimitivePointLightRadius"))
        return new eCPrimitivePointLightRadius(a_Row.m_u32Segments, a_Row.m_u32Colour);
    if (!std::strcmp(pcClass, "eCPrimitiveSpotLight"))
        return new eCPrimitiveSpotLight(a_Row.m_u32Colour);
    if (!std::strcmp(pcClass, "eCPrimitiveSpotLightCone"))
        return new eCPrimitiveSpotLightCone(a_Row.m_u32Colour);
    if (!std::strcmp(pcClass, "eCPrimitiveWeatherZoneRadius"))
        return new eCPrimitiveWeatherZoneRadius(a_Row.m_u32Segments, a_Row.m_u32Colour);
    if (!std::strcmp(pcClass, "eCPrimitiveWeatherZoneBox"))
        return new eCPrimitiveWeatherZoneBox(a_Row.m_u32Colour);
    if (!std::strcmp(pcClass, "eCPrimitiveWeatherZoneRect"))
        return new eCPrimitiveWeatherZoneRect(a_Row.m_u32Colour);
    if (!std::strcmp(pcClass, "eCPrimitiveStateGraphLine"))
        return new eCPrimitiveStateGraphLine(a_Row.m_u32Colour);
    if (!std::strcmp(pcClass, "eCPrimitiveStateGraphArrow"))
        return new eCPrimitiveStateGraphArrow(a_Row.m_u32Colour);
    // A billboard is made from its texture name alone; the row's segment count and colour are not
    // used.
    if (!std::strcmp(pcClass, "eCIteratorPrimitiveBillboard"))
        return new eCIteratorPrimitiveBillboard(bCString(a_Row.m_pcTexture ? a_Row.m_pcTexture : ""));
    return nullptr;
}

eCDebugPrimitiveRegistry & eCDebugPrimitiveRegistry::GetEngineRegistry()
{
    // Never destroyed: owners' references stay good through the static
    // destructors of every library.
    static eCDebugPrimitiveRegistry * const s_pRegistry = new eCDebugPrimitiveRegistry("e");
    return *s_pRegistry;
}

eCDebugPrimitiveRegistry::eCDebugPrimitiveRegistry(char const * a_pcOwnerPrefix)
{
    // A null or empty prefix gives length 0, which switches the filter below off and takes rows of
    // all owners.
    std::size_t const                      uPrefix = a_pcOwnerPrefix ? std::strlen(a_pcOwnerPrefix) : 0;
    TSI32                                  iCount  = 0;
    eSDebugPrimitiveInstance const * const pTable  = g_GetDebugPrimitiveTable(iCount);
    for (TSI32 i = 0; i < iCount; ++i)
    {
        if (uPrefix && std::strncmp(pTable[i].m_pcOwner, a_pcOwnerPrefix, uPrefix) != 0)
            continue;
        if (eCIteratorPrimitive * const pPrimitive = g_CreateDebugPrimitive(pTable[i]))
        {
            // Both arrays grow together, and only for a primitive that was really made, so one
            // index always names a row and its instance. Find and GetRowAt depend on that.
            m_arrRows.Add(&pTable[i]);
            m_arrPrimitives.Add(pPrimitive);
        }
    }
}

eCDebugPrimitiveRegistry::~eCDebugPrimitiveRegistry()
{
    // Deletes in reverse order of construction. The decrement sits in the test, so three entries
    // are visited as 2, 1, 0 and an empty array not at all.
    for (TSI32 i = m_arrPrimitives.GetCount(); i-- > 0;)
        delete m_arrPrimitives[i];
}

// A linear search over the rows this registry took; should an owner and member pair occur twice,
// the first in table order wins. The registry keeps ownership of the result.
eCIteratorPrimitive * eCDebugPrimitiveRegistry::Find(char const * a_pcOwner, char const * a_pcMember) const
{
    if (!a_pcOwner || !a_pcMember)
        return nullptr;
    for (TSI32 i = 0; i < m_arrRows.GetCount(); ++i)
        if (!std::strcmp(m_arrRows[i]->m_pcOwner, a_pcOwner) && !std::strcmp(m_arrRows[i]->m_pcMember, a_pcMember))
            return m_arrPrimitives[i];
    return nullptr;
}

// Get dereferences its pointer right after this call, so control must not come back from here.
// Null names are printed as empty text.
void eCDebugPrimitiveRegistry::Missing(char const * a_pcOwner, char const * a_pcMember)
{
    bCString strText;
    strText.Format("eCDebugPrimitiveRegistry: no class-wide primitive %s::%s of that class", a_pcOwner ? a_pcOwner : "",
                   a_pcMember ? a_pcMember : "");
    bCErrorAdmin::GetInstance().CallFatalError(strText.GetText(), "engine/components/editor/ts_debugprimitives",
                                               __LINE__);
    // Keeps the noreturn promise even if the error handler returns.
    std::abort();
}
