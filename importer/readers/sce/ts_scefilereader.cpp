/*
 * Turns the text of an exported navigation scene into materials, meshes and entities, written into
 * the shared iSImportSceneData. OpenFile loads the text into m_strText, and from then on reading
 * means searching that string forward: a reader takes a position, finds its keyword or separator
 * behind it and hands back an advanced position for the next reader, so chained keys must be asked
 * for in the order they stand in the text. The Begin calls for meshes and dynamic entities note
 * where the records start, and the matching Run calls parse one record by its index, so Begin has
 * to come first. A later pass overwrites the scene fields of an earlier one, so results must be
 * taken between passes.
 */
#include "importer/readers/sce/ts_scefilereader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "bedrock/math/ts_quaternion.h"
#include "importer/readers/ts_importfileread.h"

namespace
{
    // One fixed material: m_iList chooses the slot of Scene.m_arrMaterialLists, m_iSub the place
    // within that slot. The material is appended, not stored at m_iSub, so m_iSub must equal the
    // number of earlier rows with the same m_iList.
    struct SSceMaterial
    {
        TSI32        m_iList;
        TSI32        m_iSub;
        char const * m_pcName;
        bCVector     m_vecDiffuse;
        bCVector     m_vecAmbient;
        bool         m_bOpacity;
        bool         m_bGroundMap;
    };

    // The row number is the pass index of RunMaterialPass, and the order of the rows matters: {1,
    // 1} and {2, 1} stand behind {1, 0} and {2, 0} so that appending gives them place 1. Twelve
    // rows fill ten lists, and the mesh passes refer to these lists by number.
    SSceMaterial const g_arrSceMaterials[12] = {
        {0, 0, "NavProto_SCE_CollisionCylinder", bCVector(1.0f, 0.1f, 0.1f), bCVector(0.3f, 0.03f, 0.03f), false,
         false},
        {1, 0, "NavProto_SCE_NavigationZoneStake", bCVector(0.0f, 0.7f, 0.0f), bCVector(0.0f, 0.2f, 0.0f), false,
         false},
        {2, 0, "NavProto_SCE_NegativeZoneStake", bCVector(0.7f, 0.0f, 0.0f), bCVector(0.2f, 0.0f, 0.0f), false, false},
        {3, 0, "NavProto_SCE_NavigationPath", bCVector(0.0f, 0.6f, 0.0f), bCVector(0.0f, 0.2f, 0.0f), false, false},
        {4, 0, "NavProto_SCE_PreferedPath", bCVector(1.0f, 0.9f, 0.6f), bCVector(0.3f, 0.3f, 0.2f), false, false},
        {5, 0, "NavProto_SCE_StartPoint", bCVector(1.5f, 1.5f, 1.5f), bCVector(0.5f, 0.5f, 0.5f), true, false},
        {6, 0, "NavProto_SCE_DestinationPoint", bCVector(1.5f, 1.5f, 0.3f), bCVector(0.5f, 0.5f, 0.1f), true, false},
        {7, 0, "NavProto_SCE_NPC", bCVector(0.6f, 0.6f, 1.5f), bCVector(0.2f, 0.2f, 0.5f), false, false},
        {8, 0, "NavProto_SCE_NavigationTarget", bCVector(0.6f, 0.6f, 1.0f), bCVector(0.2f, 0.2f, 0.3f), true, false},
        {9, 0, "NavProto_SCE_Ground", bCVector(1.0f, 1.0f, 1.0f), bCVector(1.0f, 1.0f, 1.0f), false, true},
        {1, 1, "NavProto_SCE_NavigationZoneLimiter", bCVector(0.3f, 1.0f, 0.3f), bCVector(0.1f, 0.3f, 0.1f), false,
         false},
        {2, 1, "NavProto_SCE_NegativeZoneLimiter", bCVector(1.0f, 0.3f, 0.3f), bCVector(0.3f, 0.1f, 0.1f), false,
         false},
    };

    // The smallest text of a point: "(;;)".
    constexpr TSI32 g_iPointBytes = 4;

    // Mesh passes and entity passes both build their names here, so an entity refers to its mesh
    // by the identical string. With the mesh path "nav", "NavProto_NPC" becomes
    // "nav/NavProto_NPC".
    bCString MeshPathOf(char const * a_pcName)
    {
        return iSImportSettings::GetInstance().m_strMeshPath + "/" + a_pcName;
    }

    // The pose whose Z axis is the direction as read, Y up, X = Y × Z (no
    // normalisation).
    void AxesFromDirection(bCVector const & a_vecDirection, bCMatrix & a_matPose)
    {
        bCVector const vecY(0.0f, 1.0f, 0.0f);
        // For a direction (x, y, z) this gives (z, 0, -x): (0, 0, 1) yields (1, 0, 0). The three
        // axes form a pure rotation only if the direction is horizontal and of length 1; a length
        // of 2 would scale X and Z by 2.
        a_matPose.AccessXAxis() = bCVector::CrossProduct(vecY, a_vecDirection);
        a_matPose.AccessYAxis() = vecY;
        a_matPose.AccessZAxis() = a_vecDirection;
    }

    // Moves the points (at least one) so that their mean is the origin;
    // answers the mean.
    bCVector CentreOnMean(bTValArray<bCVector> & a_arrPoints)
    {
        bCVector vecCentre(0.0f, 0.0f, 0.0f);
        for (TSI32 i = 0; i < a_arrPoints.GetCount(); ++i)
            vecCentre += a_arrPoints[i];
        // An empty list would divide by zero here. The callers pass what ReadPathVertices has
        // filled, which fails on a count below 1. Example: (0, 0, 0) and (4, 0, 2) have the mean
        // (2, 0, 1) and become (-2, 0, -1) and (2, 0, 1).
        vecCentre *= 1.0f / static_cast<TSF32>(a_arrPoints.GetCount());
        for (TSI32 i = 0; i < a_arrPoints.GetCount(); ++i)
            a_arrPoints[i] -= vecCentre;
        return vecCentre;
    }

    bCQuaternion RotationOf(bCMatrix const & a_matPose)
    {
        bCQuaternion quatRotation;
        quatRotation.SetQuaternion(a_matPose);
        return quatRotation;
    }
} // namespace

iCSCEFileReader::iCSCEFileReader()
{
    m_iReaderType = 2;
}

iCSCEFileReader::~iCSCEFileReader() = default;

// ---------------------------------------------------------------------------
// The file and its values
// ---------------------------------------------------------------------------

TSBool iCSCEFileReader::OpenFile(bCString const & a_strPath)
{
    std::string strBytes;
    if (g_ReadImportFile(a_strPath, ms_u64MaxFileSize, "iCSCEFileReader", strBytes) != iEImportFileRead_Ok)
        return TSFalse;
    // The text ends at the first zero byte; whatever follows it is dropped before any search, so
    // no later position can point behind it.
    size_t const uZero = strBytes.find('\0');
    if (uZero != std::string::npos)
        strBytes.resize(uZero);
    m_strText = std::move(strBytes);
    // The signature may stand anywhere in the text, not just at its start. The text is already in
    // m_strText at this point, hence the CloseFile below when the signature is absent.
    if (m_strText.find("*SCE_EXPORT 1.0") != std::string::npos)
        return TSTrue;
    CloseFile();
    return TSFalse;
}

TSBool iCSCEFileReader::CloseFile()
{
    m_strText.clear();
    // clear() alone keeps the capacity; this asks the string to give the memory back as well.
    m_strText.shrink_to_fit();
    return TSTrue;
}

// Answers a position counted from the start of the text, not from a_iPos, or -1. It is a plain,
// case-sensitive substring search without word boundaries, so a keyword also matches inside a
// longer word. A negative start answers -1, and a start equal to the text's length is allowed and
// finds nothing. Positions are TSI32, so the text must stay below 2 GiB.
TSI32 iCSCEFileReader::Find(char const * a_pcKeyword, TSI32 a_iPos) const
{
    if (a_iPos < 0 || static_cast<size_t>(a_iPos) > m_strText.size())
        return -1;
    size_t const uAt = m_strText.find(a_pcKeyword, static_cast<size_t>(a_iPos));
    return uAt == std::string::npos ? -1 : static_cast<TSI32>(uAt);
}

namespace
{
    // Decimal text from the position: blanks, a sign, digits, a point, an
    // exponent; what begins no number reads as 0.
    TSF64 ParseNumber(std::string const & a_strText, size_t a_uPos)
    {
        size_t i = a_uPos;
        while (i < a_strText.size() && (a_strText[i] == ' ' || a_strText[i] == '\t'))
            ++i;
        // Remembers where the sign or first digit stands. The scan below only fixes the end of the
        // number; the conversion happens afterwards on exactly that range.
        size_t const uStart = i;
        if (i < a_strText.size() && (a_strText[i] == '+' || a_strText[i] == '-'))
            ++i;
        bool bDigits = false;
        while (i < a_strText.size() && a_strText[i] >= '0' && a_strText[i] <= '9')
            ++i, bDigits = true;
        if (i < a_strText.size() && a_strText[i] == '.')
        {
            ++i;
            while (i < a_strText.size() && a_strText[i] >= '0' && a_strText[i] <= '9')
                ++i, bDigits = true;
        }
        // A lone sign, a lone point or a letter has no digits and reads as 0; the conversion below
        // can therefore count on at least one digit.
        if (!bDigits)
            return 0.0;
        if (i < a_strText.size() && (a_strText[i] == 'e' || a_strText[i] == 'E'))
        {
            // The exponent is looked at with a second index and accepted only if a digit follows:
            // "2e3" is 2000, while "2e" and "2e+" stay 2, because i has not moved past the "e".
            size_t j = i + 1;
            if (j < a_strText.size() && (a_strText[j] == '+' || a_strText[j] == '-'))
                ++j;
            if (j < a_strText.size() && a_strText[j] >= '0' && a_strText[j] <= '9')
            {
                while (j < a_strText.size() && a_strText[j] >= '0' && a_strText[j] <= '9')
                    ++j;
                i = j;
            }
        }
        // std::from_chars accepts no leading "+", so the sign is taken off by hand and applied at
        // the end: "-1.5e2" converts "1.5e2" to 150 and answers -150.
        size_t uFrom  = uStart;
        bool   bMinus = false;
        if (a_strText[uFrom] == '+' || a_strText[uFrom] == '-')
            bMinus = a_strText[uFrom++] == '-';
        // The start value matters: std::from_chars leaves it untouched when the number is out of
        // range, so "1e999" reads as 0.
        TSF64 dValue = 0.0;
        std::from_chars(a_strText.data() + uFrom, a_strText.data() + i, dValue);
        return bMinus ? -dValue : dValue;
    }
} // namespace

TSBool iCSCEFileReader::ReadNumberAfterEquals(TSI32 & a_iPos, TSF64 & a_dValue) const
{
    // In "radius = 12.5", searched from 0, the "=" is at 7 and the number is parsed from 9.
    // Without the blank, "=25" would lose its first digit and read as 5.
    TSI32 const iEquals = Find("=", a_iPos);
    if (iEquals < 0)
        return TSFalse;
    // The blank after "=" belongs to the format: the number starts at the
    // second character behind it.
    a_dValue = static_cast<size_t>(iEquals) + 2 <= m_strText.size()
                   ? ParseNumber(m_strText, static_cast<size_t>(iEquals) + 2)
                   : 0.0;
    // The position moves just past the "=", not past the number. That is enough for the next
    // search for "=" to find the following one. Without any "=" the position and the value stay as
    // they were.
    a_iPos   = iEquals + 1;
    return TSTrue;
}

TSBool iCSCEFileReader::ReadKeyNumber(char const * a_pcKey, TSI32 & a_iPos, TSF64 & a_dValue) const
{
    TSI32 const iKey = Find(a_pcKey, a_iPos);
    if (iKey < 0)
        return TSFalse;
    // Stepping over the key first makes the "=" search start behind it. If that search then fails,
    // a_iPos already stands behind the key, so a caller must not go on with it after TSFalse.
    a_iPos = iKey + static_cast<TSI32>(std::strlen(a_pcKey));
    return ReadNumberAfterEquals(a_iPos, a_dValue);
}

TSBool iCSCEFileReader::ReadKeyInteger(char const * a_pcKey, TSI32 & a_iPos, TSI32 & a_iValue) const
{
    // Read as a floating-point number first, so an integer key accepts whatever ParseNumber does,
    // and a text that begins no number gives 0. a_iValue is written on success only.
    TSF64 dValue = 0.0;
    if (!ReadKeyNumber(a_pcKey, a_iPos, dValue))
        return TSFalse;
    a_iValue = g_TruncToI32(dValue);
    return TSTrue;
}

TSBool iCSCEFileReader::ReadPoint(TSI32 & a_iPos, bCVector & a_vecPoint) const
{
    TSI32 const iOpen = Find("(", a_iPos);
    if (iOpen < 0)
        return TSFalse;
    TSI32 const iFirst  = Find(";", iOpen);
    // The check on iFirst is needed: -1 + 1 is 0, a valid start, and the search would begin again
    // at the top of the text. ReadName guards its closing quote for the same reason.
    TSI32 const iSecond = iFirst < 0 ? -1 : Find(";", iFirst + 1);
    if (iSecond < 0)
        return TSFalse;
    // Each number ends at the first character that does not fit it, so the separators need no
    // cutting out, and the closing bracket is not checked. Example: "(1;2;3)" becomes (1, 3, -2).
    TSF64 const dX = ParseNumber(m_strText, static_cast<size_t>(iOpen) + 1);
    TSF64 const dY = ParseNumber(m_strText, static_cast<size_t>(iFirst) + 1);
    TSF64 const dZ = ParseNumber(m_strText, static_cast<size_t>(iSecond) + 1);
    // Z up in the file, Y up in the engine.
    a_vecPoint = bCVector(static_cast<TSF32>(dX), static_cast<TSF32>(dZ), static_cast<TSF32>(-dY));
    // Stops behind the second separator, before the third number. The next search, for "(", "=" or
    // a key, skips the rest of the point. On failure a_iPos is unchanged.
    a_iPos     = iSecond + 1;
    return TSTrue;
}

TSBool iCSCEFileReader::ReadKeyPoint(char const * a_pcKey, TSI32 & a_iPos, bCVector & a_vecPoint) const
{
    TSI32 const iKey = Find(a_pcKey, a_iPos);
    if (iKey < 0)
        return TSFalse;
    // As in ReadKeyNumber, the position is moved behind the key before the value is read, so it
    // has changed even if no point follows.
    a_iPos = iKey + static_cast<TSI32>(std::strlen(a_pcKey));
    return ReadPoint(a_iPos, a_vecPoint);
}

TSBool iCSCEFileReader::ReadName(TSI32 & a_iPos, bCString & a_strName) const
{
    // Takes the text between the next two quotes; two adjacent quotes give an empty name and still
    // succeed. There is no escape for a quote within a name.
    TSI32 const iOpen  = Find("\"", a_iPos);
    TSI32 const iClose = iOpen < 0 ? -1 : Find("\"", iOpen + 1);
    if (iClose < 0)
        return TSFalse;
    a_strName =
        bCString(m_strText.substr(static_cast<size_t>(iOpen) + 1, static_cast<size_t>(iClose - iOpen - 1)).c_str());
    // The position is left on the closing quote, not behind it. Another ReadName from here would
    // take that quote as an opening one, so a caller searches for a keyword in between.
    a_iPos = iClose;
    return TSTrue;
}

TSBool iCSCEFileReader::ReadKind(char const * a_pcPrefix, TSI32 a_iPos, std::string & a_strKind,
                                 TSI32 & a_iKindPos) const
{
    a_iKindPos = Find(a_pcPrefix, a_iPos);
    if (a_iKindPos < 0)
        return TSFalse;
    // Eight characters are the five of the prefix and three more, enough to tell "ZONE_POS" from
    // "ZONE_NEG" and "PATH_STA" from "PATH_PRE"; longer words are cut to that. At the end of the
    // text the result may be shorter and then equals none of them.
    a_strKind = m_strText.substr(static_cast<size_t>(a_iKindPos), 8);
    return TSTrue;
}

TSBool iCSCEFileReader::ReadPoints(TSI32 & a_iPos, TSI32 a_iCount, bTValArray<bCVector> & a_arrPoints) const
{
    // A count of no points, or of more than the rest of the text can hold,
    // fails before anything is reserved.
    if (a_iCount <= 0 || static_cast<TSI64>(a_iCount) * g_iPointBytes > static_cast<TSI64>(m_strText.size()) - a_iPos)
        return TSFalse;
    // With 100 bytes left, a count of 25 passes the check above (25 * 4 = 100) and 26 fails. The
    // product is formed in 64 bits, since a large count times 4 would overflow TSI32.
    a_arrPoints.RemoveAll();
    a_arrPoints.Reserve(a_iCount);
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        bCVector vecPoint;
        // If a point is missing, the list keeps those read so far; it is complete only after
        // TSTrue.
        if (!ReadPoint(a_iPos, vecPoint))
            return TSFalse;
        a_arrPoints.Add(vecPoint);
    }
    return TSTrue;
}

TSBool iCSCEFileReader::ReadPathVertices(TSI32 & a_iPos, TSI32 a_iCount, TSBool a_bSecondValue,
                                         bTValArray<bCVector> & a_arrPoints, bTValArray<TSF32> & a_arrRadii,
                                         bTValArray<TSF32> & a_arrSecondValues) const
{
    if (a_iCount <= 0 || static_cast<TSI64>(a_iCount) * g_iPointBytes > static_cast<TSI64>(m_strText.size()) - a_iPos)
        return TSFalse;
    // The three lists run in parallel: index i is one vertex in each of them. They are cleared
    // together and grow together, after the whole vertex has been read.
    a_arrPoints.RemoveAll();
    a_arrRadii.RemoveAll();
    a_arrSecondValues.RemoveAll();
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        bCVector vecPoint;
        // dSecond starts at 0 so that a list without second values still gets an entry per vertex
        // and the lists keep the same length.
        TSF64    dRadius = 0.0, dSecond = 0.0;
        // The values follow the point in order: "(1;2;3) = 40 = 7" gives the point (1, 3, -2), the
        // radius 40 and the second value 7. If the second value is not asked for but present, the
        // search for the next "(" passes over it.
        if (!ReadPoint(a_iPos, vecPoint) || !ReadNumberAfterEquals(a_iPos, dRadius) ||
            (a_bSecondValue && !ReadNumberAfterEquals(a_iPos, dSecond)))
            return TSFalse;
        a_arrPoints.Add(vecPoint);
        a_arrRadii.Add(static_cast<TSF32>(dRadius));
        a_arrSecondValues.Add(static_cast<TSF32>(dSecond));
    }
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Materials
// ---------------------------------------------------------------------------

TSU32 iCSCEFileReader::BeginMaterialPasses()
{
    iSImportSceneData & Scene = iSImportSceneData::GetInstance();
    Scene.m_arrMaterialLists.RemoveAll();
    // RemoveAll comes first so that the ten lists start empty; RunMaterialPass appends, and
    // materials of an earlier import would shift the sub-material places.
    Scene.m_arrMaterialLists.SetCountExact(10);
    return 12;
}

TSBool iCSCEFileReader::RunMaterialPass(TSU32 a_u32Index)
{
    iSImportSceneData &      Scene    = iSImportSceneData::GetInstance();
    iSImportSettings const & Settings = iSImportSettings::GetInstance();
    // An index behind the table adds no material and still succeeds; it merely reports itself as
    // the list, with sub-material 0.
    if (a_u32Index >= 12)
    {
        Scene.m_iMaterialList = static_cast<TSI32>(a_u32Index);
        Scene.m_iSubMaterial  = 0;
        return TSTrue;
    }
    SSceMaterial const & Entry = g_arrSceMaterials[a_u32Index];
    Scene.m_iMaterialList      = Entry.m_iList;
    Scene.m_iSubMaterial       = Entry.m_iSub;
    // Makes the list slots exist even if they were not set up beforehand; the highest m_iList in
    // the table is 9.
    if (Scene.m_arrMaterialLists.GetCount() < 10)
        Scene.m_arrMaterialLists.SetCount(10);
    iSImportMaterial Material;
    Material.m_strName     = Settings.m_strMaterialPath + "/" + Entry.m_pcName;
    Material.m_vecDiffuse  = Entry.m_vecDiffuse;
    Material.m_vecAmbient  = Entry.m_vecAmbient;
    Material.m_bOpacityMap = Entry.m_bOpacity;
    if (Entry.m_bGroundMap)
        Material.m_arrMaps[0].m_strPath = Settings.m_strImagePath + "/" + "checker_grey.tga";
    // The material lands at place m_iSub only if the passes run once each in ascending order: pass
    // 1 puts the stake at place 0 of list 1, pass 10 the limiter at place 1.
    Scene.m_arrMaterialLists[Entry.m_iList].Add(Material);
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Counting
// ---------------------------------------------------------------------------

TSU32 iCSCEFileReader::BeginSplinePasses()
{
    // The reader produces no splines, so it asks for no passes, and RunSplinePass merely succeeds.
    // Entity groups are handled alike.
    return 0;
}

TSU32 iCSCEFileReader::BeginMeshPasses()
{
    m_arrMeshRecordPositions.RemoveAll();
    m_arrMeshNames.RemoveAll();
    // Placeholders, not text positions: they make the index in this list equal to the pass index.
    // RunMeshPass handles 0 to 3 itself, so the first record of the text is pass 4.
    for (TSI32 i = 0; i < 4; ++i)
        m_arrMeshRecordPositions.Add(i);
    for (char const * pcName : {"NavProto_Ground", "NavProto_StartFlag", "NavProto_DestinationFlag", "NavProto_NPC"})
        m_arrMeshNames.Add(bCString(pcName));
    // The taken names: the fixed ones, "NavProto_" and each zone's name,
    // each path's name as it is; a record whose own name is taken is passed
    // over. A zone is thus compared against prefixed zone names, and two
    // zones of one name both get their mesh (of one name).
    std::unordered_set<std::string> setTaken = {"NavProto_Ground", "NavProto_StartFlag", "NavProto_DestinationFlag",
                                                "NavProto_NPC"};
    // Zones are gathered before paths, whatever their order in the text, so the mesh passes of the
    // zones come first.
    for (bool bZones : {true, false})
    {
        char const * pcKeyword = bZones ? "*ZONE " : "*PATH ";
        for (TSI32 iAt = Find(pcKeyword, 0); iAt >= 0;)
        {
            TSI32    iName = iAt;
            bCString strName;
            // ReadName fails only if no pair of quotes is left in the rest of the text, so no
            // later record of this keyword could have a name either and the scan can end.
            if (!ReadName(iName, strName))
                break;
            if (!setTaken.count(strName.GetText()))
            {
                m_arrMeshRecordPositions.Add(iAt);
                std::string const strTaken = bZones ? std::string("NavProto_") + strName.GetText() : strName.GetText();
                m_arrMeshNames.Add(bCString(strTaken.c_str()));
                setTaken.insert(strTaken);
            }
            // Goes on from the closing quote of the name, so a keyword inside the name itself is
            // not taken for a new record.
            iAt = Find(pcKeyword, iName);
        }
    }
    return static_cast<TSU32>(m_arrMeshRecordPositions.GetCount());
}

TSU32 iCSCEFileReader::BeginGeomEntityPasses(TSBool)
{
    m_arrGeomEntityPositions.RemoveAll();
    // The single pass is the ground; the entry only stands for it, since RunGeomEntityPass reads
    // nothing from the text.
    m_arrGeomEntityPositions.Add(0);
    return 1;
}

TSU32 iCSCEFileReader::BeginEntityGroupPasses()
{
    return 0;
}

TSU32 iCSCEFileReader::BeginDynamicEntityPasses()
{
    m_arrDynamicRecordPositions.RemoveAll();
    // Three placeholders for the character and the two flags, which RunDynamicEntityPass handles
    // by index; the records of the text begin at pass 3.
    for (TSI32 i = 0; i < 3; ++i)
        m_arrDynamicRecordPositions.Add(i);
    // Both keywords are 6 characters long, hence the step. Unlike BeginMeshPasses, this neither
    // reads names nor passes over taken ones, so a record's entity index cannot be derived from
    // its mesh index.
    for (char const * pcKeyword : {"*ZONE ", "*PATH "})
        for (TSI32 iAt = Find(pcKeyword, 0); iAt >= 0; iAt = Find(pcKeyword, iAt + 6))
            m_arrDynamicRecordPositions.Add(iAt);
    return static_cast<TSU32>(m_arrDynamicRecordPositions.GetCount());
}

TSBool iCSCEFileReader::RunSplinePass(TSU32)
{
    return TSTrue;
}

TSBool iCSCEFileReader::RunEntityGroupPass(TSU32)
{
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Meshes
// ---------------------------------------------------------------------------

TSBool iCSCEFileReader::RunMeshPass(TSU32 a_u32Index, TSBool)
{
    iSImportSceneData & Scene = iSImportSceneData::GetInstance();
    // The list numbers 7, 9, 5 and 6 set here are m_iList values of g_arrSceMaterials and must
    // change with that table. The two flags share one shape and differ in name and material list.
    switch (a_u32Index)
    {
    case 0:
        Scene.m_strMeshName   = MeshPathOf("NavProto_NPC");
        Scene.m_iMaterialList = 7;
        return BuildMarkerMesh(5.0f, 10.0f, 6.0f, 0.0f, 400.0f, 60.0f, 58.0f, 1.0f);
    case 1:
        Scene.m_strMeshName   = MeshPathOf("NavProto_Ground");
        Scene.m_iMaterialList = 9;
        return BuildGroundMesh(15000.0f, 15000.0f, -15000.0f, -15000.0f);
    case 2:
    case 3:
        Scene.m_strMeshName   = MeshPathOf(a_u32Index == 2 ? "NavProto_StartFlag" : "NavProto_DestinationFlag");
        Scene.m_iMaterialList = a_u32Index == 2 ? 5 : 6;
        return BuildMarkerMesh(6.0f, 11.0f, 6.0f, -0.5f, 400.0f, 61.0f, 58.0f, 2.0f);
    default:
        break;
    }
    // Behind the fixed meshes the index refers to the list filled by BeginMeshPasses; if that has
    // not run, the list has no such entry and the pass fails.
    if (a_u32Index >= static_cast<TSU32>(m_arrMeshRecordPositions.GetCount()))
        return TSFalse;
    return RunRecordMeshPass(m_arrMeshRecordPositions[static_cast<TSI32>(a_u32Index)]);
}

TSBool iCSCEFileReader::RunRecordMeshPass(TSI32 a_iRecord)
{
    // The scene's mesh name and material list are set while the record is still being parsed, so
    // after TSFalse they may belong to the failed record and must not be used.
    iSImportSceneData & Scene = iSImportSceneData::GetInstance();
    TSI32               iPos  = a_iRecord;
    bCString            strName;
    if (!ReadName(iPos, strName))
        return TSFalse;
    Scene.m_strMeshName         = MeshPathOf(strName.GetText());
    std::string const strRecord = m_strText.substr(static_cast<size_t>(a_iRecord), 5);
    std::string       strKind;
    TSI32             iKind = -1;
    if (strRecord == "*ZONE")
    {
        // The search starts at the closing quote of the name, so a zone that is itself called
        // "ZONE_POS1" does not decide its own kind.
        if (!ReadKind("ZONE_", iPos, strKind, iKind))
            return TSFalse;
        if (strKind == "ZONE_NEG")
        {
            // The shape is the first "*" behind "geoType", told apart by five characters. Its
            // values are then read from the shape onward, so a "radius" or "numVertices" standing
            // before it is not picked up.
            TSI32 iShape = Find("geoType", iPos);
            iShape       = iShape < 0 ? -1 : Find("*", iShape);
            if (iShape < 0)
                return TSFalse;
            std::string const strShape = m_strText.substr(static_cast<size_t>(iShape), 5);
            TSI32             iAt      = iShape;
            if (strShape == "*CYLI")
            {
                Scene.m_iMaterialList = 0;
                TSF64 dRadius         = 0.0;
                if (!ReadKeyNumber("radius", iAt, dRadius))
                    return TSFalse;
                return BuildCylinderMesh(static_cast<TSF32>(dRadius), 13.0f);
            }
            if (strShape == "*NCYL")
            {
                Scene.m_iMaterialList = 0;
                bCVector vecA, vecB;
                TSF64    dRadiusA = 0.0, dRadiusB = 0.0;
                // The order is fixed: centre, radius, second centre, second radius. Each read
                // continues where the last one stopped, which is how the same key "radius" yields
                // two different values.
                if (!ReadPoint(iAt, vecA) || !ReadKeyNumber("radius", iAt, dRadiusA) || !ReadPoint(iAt, vecB) ||
                    !ReadKeyNumber("radius", iAt, dRadiusB))
                    return TSFalse;
                // The first circle sits at the origin and the second is given relative to it in
                // the ground plane, X and Z. Centres (10, 0, 5) and (13, 0, 9) give the offset (3,
                // 4).
                return BuildTwoCircleMesh(bCVector2(0.0f, 0.0f), static_cast<TSF32>(dRadiusA), 13.0f,
                                          bCVector2(vecB.GetX() - vecA.GetX(), vecB.GetZ() - vecA.GetZ()),
                                          static_cast<TSF32>(dRadiusB), 13.0f);
            }
            if (strShape == "*NGON")
            {
                Scene.m_iMaterialList       = 2;
                TSI32                iCount = 0;
                bTValArray<bCVector> arrPoints;
                if (!ReadKeyInteger("numVertices", iAt, iCount) || !ReadPoints(iAt, iCount, arrPoints))
                    return TSFalse;
                return BuildZoneMesh(arrPoints);
            }
            return TSFalse;
        }
        if (strKind == "ZONE_POS")
        {
            Scene.m_iMaterialList       = 1;
            TSI32                iAt    = iKind;
            TSI32                iCount = 0;
            bTValArray<bCVector> arrPoints;
            if (!ReadKeyInteger("numVertices", iAt, iCount) || !ReadPoints(iAt, iCount, arrPoints))
                return TSFalse;
            return BuildZoneMesh(arrPoints);
        }
        return TSFalse;
    }
    if (strRecord != "*PATH" || !ReadKind("PATH_", iPos, strKind, iKind))
        return TSFalse;
    // The kind decides only the material list here; both kinds of path go through the same mesh
    // building below.
    if (strKind == "PATH_STA")
        Scene.m_iMaterialList = 3;
    else if (strKind == "PATH_PRE")
        Scene.m_iMaterialList = 4;
    else
        return TSFalse;
    TSI32                iAt    = iKind;
    TSI32                iCount = 0;
    bTValArray<bCVector> arrPoints;
    bTValArray<TSF32>    arrRadii, arrSecond;
    if (!ReadKeyInteger("numVertices", iAt, iCount) ||
        !ReadPathVertices(iAt, iCount, TSTrue, arrPoints, arrRadii, arrSecond))
        return TSFalse;
    // The mean itself is not needed here: RunRecordDynamicPass computes it again from the same
    // vertices and uses it as the entity's translation, which puts the mesh back in place.
    // Vertices at x = 10 and x = 20 give a mesh from -5 to 5 and an entity at 15. Centring in one
    // place only would displace the path.
    CentreOnMean(arrPoints);
    return BuildPathMesh(arrPoints, arrRadii, arrSecond);
}

// ---------------------------------------------------------------------------
// Entities
// ---------------------------------------------------------------------------

TSBool iCSCEFileReader::RunGeomEntityPass(TSU32 a_u32Index, TSBool)
{
    // Any other index succeeds without touching the scene.
    if (a_u32Index != 0)
        return TSTrue;
    iSImportSceneData & Scene     = iSImportSceneData::GetInstance();
    Scene.m_bNavOffsetPending     = TSFalse;
    Scene.m_matObjectWorld        = bCMatrix::GetIdentity();
    Scene.m_strGeomEntityMeshName = MeshPathOf("NavProto_Ground");
    return TSTrue;
}

TSBool iCSCEFileReader::ReadFlagPose(char const * a_pcPoint, char const * a_pcVector, TSI32 a_iFrom, TSF32 a_fLift,
                                     bCMatrix & a_matPose) const
{
    // Both keys are searched from the same start with positions of their own, so the point and its
    // vector may stand in either order.
    TSI32    iPoint = a_iFrom, iVector = a_iFrom;
    bCVector vecPoint, vecDirection;
    if (!ReadKeyPoint(a_pcPoint, iPoint, vecPoint) || !ReadKeyPoint(a_pcVector, iVector, vecDirection))
        return TSFalse;
    // Reached only when both values were read; on failure a_matPose keeps what it held. The lift
    // is added along Y, the engine's up axis.
    a_matPose.SetIdentity();
    AxesFromDirection(vecDirection, a_matPose);
    a_matPose.AccessTranslation() = vecPoint + bCVector(0.0f, a_fLift, 0.0f);
    return TSTrue;
}

TSBool iCSCEFileReader::RunDynamicEntityPass(TSU32 a_u32Index)
{
    iSImportSceneData & Scene = iSImportSceneData::GetInstance();
    // Zones and paths set only the translation of this pose, so without the reset they would
    // inherit the axes of an earlier flag or character.
    Scene.m_matNavEntityPose  = bCMatrix::GetIdentity();
    switch (a_u32Index)
    {
    case 0:
    {
        bCMatrix matDestination;
        // The start pose goes straight into the scene as the entity's own pose, the destination
        // into a local one. Only the start is lifted, by 1: a start flag at (100;200;0) gives the
        // position (100, 1, -200).
        if (!ReadFlagPose("startFlag", "startVector", 0, 1.0f, Scene.m_matNavEntityPose) ||
            !ReadFlagPose("destinationFlag", "destinationVector", 0, 0.0f, matDestination))
            return TSFalse;
        Scene.m_motNPCStart.AccessPosition()       = Scene.m_matNavEntityPose.GetTranslation();
        Scene.m_motNPCStart.AccessRotation()       = RotationOf(Scene.m_matNavEntityPose);
        Scene.m_motNPCDestination.AccessPosition() = matDestination.GetTranslation();
        Scene.m_motNPCDestination.AccessRotation() = RotationOf(matDestination);
        Scene.m_strNavEntityMesh                   = MeshPathOf("NavProto_NPC");
        // The kinds set by these passes: 1 the character, 2 a ZONE_POS, 3 a ZONE_NEG with a
        // polygon, 4 a ZONE_NEG with circles, 5 a PATH_STA, 6 a PATH_PRE, 7 the start flag, 8 the
        // destination flag; 0 marks a record of unknown kind or shape. The kind tells which group
        // of scene fields holds the result.
        Scene.m_eNavEntityKind                     = 1;
        return TSTrue;
    }
    case 1:
    case 2:
    {
        bool const bStart = a_u32Index == 1;
        if (!ReadFlagPose(bStart ? "startFlag" : "destinationFlag", bStart ? "startVector" : "destinationVector",
                          static_cast<TSI32>(a_u32Index), 0.0f, Scene.m_matNavEntityPose))
            return TSFalse;
        Scene.m_strNavEntityMesh = MeshPathOf(bStart ? "NavProto_StartFlag" : "NavProto_DestinationFlag");
        Scene.m_eNavEntityKind   = bStart ? 7 : 8;
        return TSTrue;
    }
    default:
        break;
    }
    if (a_u32Index >= static_cast<TSU32>(m_arrDynamicRecordPositions.GetCount()))
        return TSFalse;
    return RunRecordDynamicPass(m_arrDynamicRecordPositions[static_cast<TSI32>(a_u32Index)]);
}

TSBool iCSCEFileReader::RunRecordDynamicPass(TSI32 a_iRecord)
{
    // Fields are written as parsing goes on, so after TSFalse the scene may hold a mix of this
    // record and an earlier one.
    iSImportSceneData & Scene = iSImportSceneData::GetInstance();
    TSI32               iPos  = a_iRecord;
    bCString            strName;
    if (!ReadName(iPos, strName))
        return TSFalse;
    Scene.m_strNavEntityMesh    = MeshPathOf(strName.GetText());
    std::string const strRecord = m_strText.substr(static_cast<size_t>(a_iRecord), 5);
    std::string       strKind;
    TSI32             iKind = -1;
    // Reads radius, direction, vertex count and vertices in exactly this order, each searched
    // behind the one before. Radius and direction are handed over only once the points have been
    // read too.
    auto const        ReadOutline =
        [&](TSI32 & a_iAt, TSF32 & a_fRadius, TSBool & a_bCounterClockwise, bTValArray<bCVector> & a_arrPoints)
    {
        TSF64 dRadius    = 0.0;
        TSI32 iClockwise = 0, iCount = 0;
        if (!ReadKeyNumber("radius", a_iAt, dRadius) || !ReadKeyInteger("clockwise", a_iAt, iClockwise) ||
            !ReadKeyInteger("numVertices", a_iAt, iCount) || !ReadPoints(a_iAt, iCount, a_arrPoints))
            return false;
        a_fRadius           = static_cast<TSF32>(dRadius);
        // 0 or less means counter-clockwise, 1 or more clockwise.
        a_bCounterClockwise = iClockwise < 1;
        return true;
    };
    if (strRecord == "*ZONE")
    {
        if (!ReadKind("ZONE_", iPos, strKind, iKind))
            return TSFalse;
        TSI32    iLocation = a_iRecord;
        bCVector vecLocation;
        if (strKind == "ZONE_POS")
        {
            if (!ReadKeyPoint("location", iLocation, vecLocation))
                return TSFalse;
            Scene.m_matNavEntityPose.AccessTranslation() = vecLocation;
            Scene.m_eNavEntityKind                       = 2;
            // iLocation now stands within the location point, so the outline's keys are looked up
            // behind it.
            if (!ReadOutline(iLocation, Scene.m_fNavZoneRadius, Scene.m_bNavZoneCounterClockwise,
                             Scene.m_arrNavZonePoints))
                return TSFalse;
            Scene.m_strNavZoneName = strName;
            return TSTrue;
        }
        if (strKind == "ZONE_NEG")
        {
            // ReadName starts at the keyword "parent", so the first quoted text behind it is the
            // parent's name, not the zone's.
            TSI32    iParent = Find("parent", iKind);
            bCString strParent;
            if (iParent < 0 || !ReadName(iParent, strParent))
                return TSFalse;
            TSI32 iShape = Find("geoType", iParent);
            iShape       = iShape < 0 ? -1 : Find("*", iShape);
            // The location is searched from the start of the record with its own position,
            // independent of where the parent and shape were found.
            if (iShape < 0 || !ReadKeyPoint("location", iLocation, vecLocation))
                return TSFalse;
            std::string const strShape                   = m_strText.substr(static_cast<size_t>(iShape), 5);
            Scene.m_matNavEntityPose.AccessTranslation() = vecLocation;
            if (strShape == "*CYLI" || strShape == "*NCYL")
            {
                Scene.m_eNavEntityKind = 4;
                TSF64 dRadius          = 0.0;
                TSI32 iAt              = iLocation;
                if (!ReadKeyNumber("radius", iAt, dRadius))
                    return TSFalse;
                // Offsets and radii are parallel lists that are appended to, so both are cleared
                // first; otherwise circles of an earlier zone would remain.
                Scene.m_arrNegCircleOffsets.RemoveAll();
                Scene.m_arrNegCircleRadii.RemoveAll();
                // The entity already stands at the location, so the first circle needs no offset.
                // The second one's is the difference: location (10, 0, 5) and centre (13, 0, 9)
                // give (3, 0, 4).
                Scene.m_arrNegCircleOffsets.Add(bCVector(0.0f, 0.0f, 0.0f));
                Scene.m_arrNegCircleRadii.Add(static_cast<TSF32>(dRadius));
                if (strShape == "*NCYL")
                {
                    bCVector vecB;
                    if (!ReadPoint(iAt, vecB) || !ReadKeyNumber("radius", iAt, dRadius))
                        return TSFalse;
                    Scene.m_arrNegCircleOffsets.Add(vecB - vecLocation);
                    Scene.m_arrNegCircleRadii.Add(static_cast<TSF32>(dRadius));
                }
                Scene.m_strNegCircleParent = strParent;
                return TSTrue;
            }
            if (strShape == "*NGON")
            {
                Scene.m_eNavEntityKind = 3;
                if (!ReadOutline(iLocation, Scene.m_fNegZoneRadius, Scene.m_bNegZoneCounterClockwise,
                                 Scene.m_arrNegZonePoints))
                    return TSFalse;
                Scene.m_strNegZoneParent = strParent;
                return TSTrue;
            }
        }
        // Reached by an unknown zone kind as well as an unknown shape; the kind is reset so that
        // it does not keep the value of an earlier entity.
        Scene.m_eNavEntityKind = 0;
        return TSFalse;
    }
    if (strRecord != "*PATH" || !ReadKind("PATH_", iPos, strKind, iKind))
        return TSFalse;
    bool const bStandard = strKind == "PATH_STA";
    if (!bStandard && strKind != "PATH_PRE")
    {
        Scene.m_eNavEntityKind = 0;
        return TSFalse;
    }
    Scene.m_eNavEntityKind = bStandard ? 5 : 6;
    TSI32    iAt           = Find("fromZone", iKind);
    bCString strFrom, strTo;
    if (iAt < 0 || !ReadName(iAt, strFrom))
        return TSFalse;
    // Only PATH_STA names a second zone. It is searched from the closing quote of the first name,
    // so "toZone" must follow "fromZone".
    if (bStandard)
    {
        iAt = Find("toZone", iAt);
        if (iAt < 0 || !ReadName(iAt, strTo))
            return TSFalse;
    }
    TSI32                iCount = 0;
    bTValArray<bCVector> arrPoints;
    bTValArray<TSF32>    arrRadii, arrSecond;
    if (!ReadKeyInteger("numVertices", iAt, iCount) ||
        !ReadPathVertices(iAt, iCount, bStandard, arrPoints, arrRadii, arrSecond))
        return TSFalse;
    // From here on arrPoints is relative to the mean, and the point lists stored below are too; a
    // position in the scene is the point plus the entity's translation.
    bCVector const vecCentre                     = CentreOnMean(arrPoints);
    Scene.m_matNavEntityPose.AccessTranslation() = vecCentre;
    if (bStandard)
    {
        Scene.m_strNavPathFromZone = strFrom;
        Scene.m_strNavPathToZone   = strTo;
        Scene.m_arrNavPathPoints   = arrPoints;
        Scene.m_arrNavPathRadii    = arrRadii;
        return TSTrue;
    }
    Scene.m_strPrefPathFromZone = strFrom;
    Scene.m_arrPrefPathPoints   = arrPoints;
    Scene.m_arrPrefPathRadii    = arrRadii;
    // The greatest distance of a vertex from the mean, starting from 0 because the field may hold
    // an earlier path's value. The radii are not included: centred points (-3, 0, -4) and (3, 0,
    // 4) give 5, however wide the path is.
    Scene.m_fPrefPathExtent     = 0.0f;
    for (TSI32 i = 0; i < arrPoints.GetCount(); ++i)
        Scene.m_fPrefPathExtent = std::max(Scene.m_fPrefPathExtent, arrPoints[i].GetMagnitude());
    return TSTrue;
}
