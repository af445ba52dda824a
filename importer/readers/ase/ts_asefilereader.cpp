/*
 * Loads an ASE or BSE scene export as one text, notes where its objects stand, and turns splines
 * and geometry entities into import records. OpenFile comes first; a Begin call then collects
 * keyword positions into a member list, and the matching Run call takes an index into that list.
 * The Run calls work by handing a position from one search or operand reader to the next, with -1
 * for not found. Results go to the shared iSImportSceneData, using the scale factor and mesh path
 * of iSImportSettings. Coordinates change on the way: lengths are scaled, and Y and Z trade
 * places.
 */
#include "importer/readers/ase/ts_asefilereader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "bedrock/kernel/ts_wrappers.h"
#include "importer/readers/ts_importfileread.h"

namespace
{
    // A decimal point does not count, but a digit or hyphen inside a word does. Callers therefore
    // step behind a keyword before they look for its operands.
    bool IsNumericChar(char a_c)
    {
        return (a_c >= '0' && a_c <= '9') || a_c == '+' || a_c == '-';
    }

    // A token ends at a character whose code as a signed byte is 32 or less,
    // or 127 (so every byte from 0x80 up ends it too).
    bool EndsToken(char a_c)
    {
        signed char const c = static_cast<signed char>(a_c);
        return c <= 32 || c == 127;
    }

    bool TextContains(bCString const & a_strText, char const * a_pcPart)
    {
        return std::strstr(a_strText.GetText(), a_pcPart) != nullptr;
    }

    // Fills three columns only; the caller has to set the fourth column of each row itself.
    void SetRowVector(TSF32 (&a_arrRows)[4][4], TSI32 a_iRow, bCVector const & a_vec)
    {
        a_arrRows[a_iRow][0] = a_vec.GetX();
        a_arrRows[a_iRow][1] = a_vec.GetY();
        a_arrRows[a_iRow][2] = a_vec.GetZ();
    }
} // namespace

iCASEFileReader::iCASEFileReader()
{
    m_iReaderType = 1;
    // Identity with rows 1 and 2 exchanged, which swaps Y and Z. The matrix is its own inverse, so
    // applying it twice changes nothing.
    m_matAxisSwap.SetIdentity();
    m_matAxisSwap(1, 1) = 0.0f;
    m_matAxisSwap(2, 2) = 0.0f;
    m_matAxisSwap(1, 2) = 1.0f;
    m_matAxisSwap(2, 1) = 1.0f;
}

iCASEFileReader::~iCASEFileReader() = default;

// ---------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------

TSBool iCASEFileReader::OpenFile(bCString const & a_strPath)
{
    // Drops the previous text first, so a failed load cannot leave the old file readable.
    CloseFile();
    switch (g_ReadImportFile(a_strPath, ms_u64MaxFileSize, "iCASEFileReader", m_strText))
    {
    case iEImportFileRead_Ok:
        break;
    case iEImportFileRead_TooBig:
        g_MessageBox(nullptr, "ASE file is too big (file size >= 512 MB)", "iCASEFileReader::OpenFile(const bCString)",
                     MB_ICONERROR);
        return TSFalse;
    default:
        CloseFile();
        return TSFalse;
    }
    // Text searches stop at the first zero byte, which in a file with binary blocks can come long
    // before the end. The size limit of 0x20000000 bytes lets every position fit a signed 32-bit
    // integer.
    size_t const uZero = m_strText.find('\0');
    m_iTextEnd         = static_cast<TSI32>(uZero == std::string::npos ? m_strText.size() : uZero);
    std::string_view const Text(m_strText.data(), static_cast<size_t>(m_iTextEnd));
    // Both the signature in the text part and the extension in the path must agree. The extension
    // test is case-sensitive: ".ASE" and ".ase" pass, ".Ase" does not.
    TSBool const           bAse = Text.find("*3DSMAX_ASCIIEXPORT") != std::string_view::npos &&
                        (TextContains(a_strPath, ".ASE") || TextContains(a_strPath, ".ase"));
    TSBool const bBse = Text.find("*3DSMAX_BSE") != std::string_view::npos &&
                        (TextContains(a_strPath, ".BSE") || TextContains(a_strPath, ".bse"));
    if (bAse || bBse)
        return TSTrue;
    CloseFile();
    return TSFalse;
}

// Releases the text but keeps the position lists. Those are offsets into the text they were
// collected from, so after another file is opened the Begin call must run again before its Run
// call.
TSBool iCASEFileReader::CloseFile()
{
    m_strText.clear();
    // Clearing alone normally keeps the capacity, which can be hundreds of megabytes here.
    m_strText.shrink_to_fit();
    m_iTextEnd = 0;
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Searches and operands
// ---------------------------------------------------------------------------

TSI32 iCASEFileReader::Limit(TSBool a_bBinary) const
{
    return a_bBinary ? static_cast<TSI32>(m_strText.size()) : m_iTextEnd;
}

TSI32 iCASEFileReader::Find(char const * a_pcKeyword, TSI32 a_iPos, TSBool a_bBinary) const
{
    TSI32 const iLimit = Limit(a_bBinary);
    // A negative start answers -1 again, so the result of a failed search can be passed straight
    // into the next one.
    if (a_iPos < 0 || a_iPos >= iLimit)
        return -1;
    std::string_view const Text(m_strText.data(), static_cast<size_t>(iLimit));
    size_t const           uAt = Text.find(a_pcKeyword, static_cast<size_t>(a_iPos));
    return uAt == std::string_view::npos ? -1 : static_cast<TSI32>(uAt);
}

TSI32 iCASEFileReader::FindChar(char a_cChar, TSI32 a_iPos, TSBool a_bBinary) const
{
    TSI32 const iLimit = Limit(a_bBinary);
    if (a_iPos < 0 || a_iPos >= iLimit)
        return -1;
    // Uses an explicit length instead of a terminator, because a binary search has to run across
    // zero bytes.
    void const * pAt = std::memchr(m_strText.data() + a_iPos, a_cChar, static_cast<size_t>(iLimit - a_iPos));
    return pAt ? static_cast<TSI32>(static_cast<char const *>(pAt) - m_strText.data()) : -1;
}

TSI32 iCASEFileReader::FindWithin(char const * a_pcKeyword, TSI32 a_iPos, TSI32 a_iWithin, TSBool a_bBinary) const
{
    // Only the window is searched: a keyword further away counts as absent,
    // and a search to the end of the text for every absent list would cost
    // the whole file per mesh.
    TSI32 const iLimit = Limit(a_bBinary);
    if (a_iPos < 0 || a_iPos >= iLimit)
        return -1;
    // The keyword's own length is added so that one beginning exactly at the edge of the window
    // still fits. From position 100 with a window of 10 and a keyword of 5 characters the text is
    // cut at 115, so the last possible start is 110. The sum is 64-bit so that it cannot overflow.
    TSI64 const i64End =
        std::min<TSI64>(iLimit, static_cast<TSI64>(a_iPos) + a_iWithin + static_cast<TSI64>(std::strlen(a_pcKeyword)));
    std::string_view const Text(m_strText.data(), static_cast<size_t>(i64End));
    size_t const           uAt = Text.find(a_pcKeyword, static_cast<size_t>(a_iPos));
    return uAt == std::string_view::npos ? -1 : static_cast<TSI32>(uAt);
}

TSI32 iCASEFileReader::FindNumeric(TSI32 a_iPos, TSBool a_bBinary) const
{
    TSI32 const iLimit = Limit(a_bBinary);
    for (TSI32 i = std::max(a_iPos, 0); i < iLimit; ++i)
        if (IsNumericChar(m_strText[static_cast<size_t>(i)]))
            return i;
    return -1;
}

// Answers the limit when the text ends inside the token, so the result is always usable as an
// exclusive end.
TSI32 iCASEFileReader::FindTokenEnd(TSI32 a_iPos, TSBool a_bBinary) const
{
    TSI32 const iLimit = Limit(a_bBinary);
    TSI32       i      = std::max(a_iPos, 0);
    while (i < iLimit && !EndsToken(m_strText[static_cast<size_t>(i)]))
        ++i;
    return i;
}

// Takes the leading integer of a token but moves behind the whole token: "12.5" gives 12 and the
// next read starts after the 5. A sign without digits gives 0 and still succeeds. If no numeric
// character is left, position and value stay untouched.
TSBool iCASEFileReader::ReadInteger(TSI32 & a_iPos, TSI32 & a_iValue, TSBool a_bBinary) const
{
    TSI32 const iStart = FindNumeric(a_iPos, a_bBinary);
    if (iStart < 0)
        return TSFalse;
    TSI32 const iEnd = FindTokenEnd(iStart, a_bBinary);
    // A sign, then digits up to the first other character; values beyond
    // the 32 bits stop growing instead of overflowing.
    TSI32  i         = iStart;
    TSBool bNegative = TSFalse;
    if (m_strText[static_cast<size_t>(i)] == '-' || m_strText[static_cast<size_t>(i)] == '+')
        bNegative = m_strText[static_cast<size_t>(i++)] == '-';
    TSI64 i64Value = 0;
    // Checking before multiplying keeps the value below about 2.2e10, far inside 64 bits, while
    // the loop still consumes the remaining digits. "3000000000" is built in full and then clamped
    // to 2147483647.
    for (; i < iEnd && m_strText[static_cast<size_t>(i)] >= '0' && m_strText[static_cast<size_t>(i)] <= '9'; ++i)
        if (i64Value <= 0x80000000LL)
            i64Value = i64Value * 10 + (m_strText[static_cast<size_t>(i)] - '0');
    if (bNegative)
        i64Value = -i64Value;
    a_iValue = static_cast<TSI32>(std::clamp<TSI64>(i64Value, INT32_MIN, INT32_MAX));
    a_iPos   = iEnd;
    return TSTrue;
}

// Builds the real from two integer reads, one on each side of the point. The integer part is read
// through a copy of the position, so the caller's position moves only when a point is found.
TSF32 iCASEFileReader::ReadNumber(TSI32 & a_iPos, TSI32 a_iEnd, TSBool a_bBinary) const
{
    TSI32 iIntegerPos = a_iPos;
    TSI32 iInteger    = 0;
    if (!ReadInteger(iIntegerPos, iInteger, a_bBinary))
        return 0.0f;
    // An integer part of -0 loses its sign, so it is kept apart here. For "-0.5" the integer is 0
    // and the sign -1, giving -1 × (0 + 5/10). For "-1.5" the integer carries the sign already and
    // this factor stays 1.
    TSF32 const fSign = iInteger == 0 && m_strText[static_cast<size_t>(a_iPos)] == '-' ? -1.0f : 1.0f;
    // Only a point inside the token can give a fraction of one to eight
    // digits: the search stops at its end (a point further on gives the
    // integer part, as one in the token with nine digits or more does).
    TSI32 iPoint = -1;
    for (TSI32 i = a_iPos; i < a_iEnd; ++i)
        if (m_strText[static_cast<size_t>(i)] == '.')
        {
            iPoint = i;
            break;
        }
    if (iPoint < 0)
        return fSign * static_cast<TSF32>(iInteger);
    a_iPos         = iPoint + 1;
    // Counts the characters behind the point up to the token's end; this is the power of ten for
    // the fraction. It keeps leading zeros significant: "1.05" has fraction 5 and count 2, so
    // 5/100 is added.
    TSI32 const iK = a_iEnd - a_iPos;
    if (iK < 1 || iK > 8)
        return fSign * static_cast<TSF32>(iInteger);
    TSI32 iFractionPos = a_iPos;
    TSI32 iFraction    = 0;
    // The fraction must start right behind the point. Without this test the integer search would
    // run on and could take digits from a later token.
    if (FindNumeric(iFractionPos, a_bBinary) == a_iPos)
        ReadInteger(iFractionPos, iFraction, a_bBinary);
    // The fraction has to point the same way as the integer part: "-1.25" becomes -1 + -25/100,
    // not -1 + 25/100.
    if (iInteger < 0)
        iFraction = -iFraction;
    // check-words: extended precision is the conversion the format defines
    long double ldScale = 1.0L;
    for (TSI32 k = 0; k < iK; ++k)
        ldScale *= 10.0L;
    // check-words: extended precision is the conversion the format defines
    long double const ldValue = static_cast<long double>(fSign) *
                                (static_cast<long double>(iInteger) + static_cast<long double>(iFraction) / ldScale);
    return static_cast<TSF32>(ldValue);
}

TSBool iCASEFileReader::ReadReal(TSI32 & a_iPos, TSF32 & a_fValue, TSBool a_bBinary) const
{
    TSI32 iStart = FindNumeric(a_iPos, a_bBinary);
    if (iStart < 0)
        return TSFalse;
    TSI32 const iEnd = FindTokenEnd(iStart, a_bBinary);
    // ReadNumber moves only the local start. The caller's position is set to the token's end, so
    // the next operand is found whether or not this one had a fraction.
    a_fValue         = ReadNumber(iStart, iEnd, a_bBinary);
    a_iPos           = iEnd;
    return TSTrue;
}

// Stops at the first missing operand. Values read before that are already stored and the position
// has moved past them, so the output counts only when the answer is true.
TSBool iCASEFileReader::ReadReals(TSI32 & a_iPos, TSF32 * a_pValues, TSI32 a_iCount, TSBool a_bBinary) const
{
    for (TSI32 i = 0; i < a_iCount; ++i)
        if (!ReadReal(a_iPos, a_pValues[i], a_bBinary))
            return TSFalse;
    return TSTrue;
}

// The quotes may stand on different lines, since only the next two quote characters matter. On
// failure position and text stay unchanged.
TSBool iCASEFileReader::ReadQuoted(TSI32 & a_iPos, bCString & a_strText, TSBool a_bBinary) const
{
    TSI32 const iOpen = FindChar('"', a_iPos, a_bBinary);
    if (iOpen < 0)
        return TSFalse;
    TSI32 const iClose = FindChar('"', iOpen + 1, a_bBinary);
    if (iClose < 0)
        return TSFalse;
    // Copies exactly the characters between the quotes; "" gives an empty string. Passing it on
    // through c_str ends the name at a zero byte, should a binary search have met one.
    a_strText = bCString(
        std::string(m_strText, static_cast<size_t>(iOpen + 1), static_cast<size_t>(iClose - iOpen - 1)).c_str());
    a_iPos = iClose + 1;
    return TSTrue;
}

// Each row is searched from the same start, so the order of the rows in the file does not matter.
// The search is not bounded by the object: a row missing there is taken from a later object if one
// has it.
TSBool iCASEFileReader::ReadNodeRows(TSI32 a_iPos, TSF32 (&a_arrRows)[4][4], TSBool a_bBinary) const
{
    static char const * const s_arrRows[4] = {"*TM_ROW0 ", "*TM_ROW1 ", "*TM_ROW2 ", "*TM_ROW3 "};
    for (TSI32 r = 0; r < 4; ++r)
    {
        TSI32 iAt = Find(s_arrRows[r], a_iPos, a_bBinary);
        if (iAt < 0)
            return TSFalse;
        // Steps over the nine characters of the keyword. Otherwise the digit in "*TM_ROW0" would
        // be read as the first value.
        iAt += 9;
        if (!ReadReals(iAt, a_arrRows[r], 3, a_bBinary))
            return TSFalse;
        // The file gives three values per row; the last column is completed to 0, 0, 0, 1 so that
        // row 3 acts as the translation.
        a_arrRows[r][3] = r == 3 ? 1.0f : 0.0f;
    }
    return TSTrue;
}

void iCASEFileReader::ConvertMatrix(TSF32 (&a_arrRows)[4][4], bCMatrix & a_matOut) const
{
    // The translation in engine units; then Y and Z exchanged on both
    // sides: rows 1 and 2 and columns 1 and 2 swap places.
    TSF32 const fScale = iSImportSettings::GetInstance().m_fScaleFactor;
    // Scales the caller's rows in place, so converting the same rows twice would scale the
    // translation twice.
    for (TSI32 c = 0; c < 3; ++c)
        a_arrRows[3][c] *= fScale;
    static TSI32 const s_arrSwap[4] = {0, 2, 1, 3};
    // Picking through the swap table exchanges rows and columns in one go. A translation row (1,
    // 2, 3, 1), already scaled, comes out as (1, 3, 2, 1).
    for (TSI32 r = 0; r < 4; ++r)
        for (TSI32 c = 0; c < 4; ++c)
            a_matOut(r, c) = a_arrRows[s_arrSwap[r]][s_arrSwap[c]];
}

TSBool iCASEFileReader::ReadConvertedMatrix(TSI32 a_iPos, bCMatrix & a_matOut, TSBool a_bBinary) const
{
    TSF32 arrRows[4][4];
    if (!ReadNodeRows(a_iPos, arrRows, a_bBinary))
        return TSFalse;
    ConvertMatrix(arrRows, a_matOut);
    return TSTrue;
}

TSI32 iCASEFileReader::FindBlock(TSI32 a_iPos, TSI64 a_i64Bytes) const
{
    TSI32 const iMarker = Find("*BSE_BINARYSTART->", a_iPos, TSTrue);
    if (iMarker < 0 || a_i64Bytes < 0)
        return -1;
    // The marker has 18 characters and the data follows it directly.
    TSI64 const i64Data = static_cast<TSI64>(iMarker) + 18;
    // The block must lie inside the text before anything is copied.
    if (a_i64Bytes > static_cast<TSI64>(m_strText.size()) - i64Data)
        return -1;
    return static_cast<TSI32>(i64Data);
}

// Answers the limit instead of -1 when there is no brace, so the result can serve directly as the
// end of a block.
TSI32 iCASEFileReader::NextBrace(TSI32 a_iPos, TSBool a_bBinary) const
{
    TSI32 const iBrace = FindChar('}', a_iPos, a_bBinary);
    return iBrace < 0 ? Limit(a_bBinary) : iBrace;
}

// ---------------------------------------------------------------------------
// Counting
// ---------------------------------------------------------------------------

TSU32 iCASEFileReader::CountObjects(char const * a_pcKeyword, bTValArray<TSI32> & a_arrPositions,
                                    bTObjArray<bCString> & a_arrNames)
{
    a_arrPositions.RemoveAll();
    a_arrNames.RemoveAll();
    std::unordered_set<std::string> setSeen;
    TSI32                           iPos = 0;
    for (;;)
    {
        TSI32 const iObject = Find(a_pcKeyword, iPos, TSTrue);
        if (iObject < 0)
            break;
        TSI32 const iName = Find("*NODE_NAME ", iObject, TSTrue);
        if (iName < 0)
            break;
        TSI32       iLineEnd = FindChar('\n', iName, TSTrue);
        TSI32 const iKeyEnd  = iLineEnd < 0 ? static_cast<TSI32>(m_strText.size()) : iLineEnd;
        // The key is the rest of the line behind the 11 characters of the keyword, quotes
        // included. It serves for comparing names; the spline pass reads the bare name again
        // through ReadQuoted.
        std::string strKey(m_strText, static_cast<size_t>(iName + 11),
                           static_cast<size_t>(std::max(0, iKeyEnd - (iName + 11))));
        // Only the first object of a name is kept; later ones with the same line are passed over
        // and do not count.
        if (setSeen.insert(strKey).second)
        {
            a_arrPositions.Add(iName);
            a_arrNames.Add(bCString(strKey.c_str()));
        }
        if (iLineEnd < 0)
            break;
        // Going on from the line's end guarantees progress, as it lies behind the keyword just
        // found.
        iPos = iLineEnd;
    }
    return static_cast<TSU32>(a_arrPositions.GetCount());
}

TSU32 iCASEFileReader::BeginSplinePasses()
{
    return CountObjects("*SHAPEOBJECT", m_arrSplinePositions, m_arrSplineNames);
}

TSU32 iCASEFileReader::BeginMeshPasses()
{
    return CountObjects("*GEOMOBJECT ", m_arrMeshPositions, m_arrMeshNames);
}

// In replace mode the entries are groups; otherwise they are geometry objects, with the dummy
// helpers listed beside them. Forward searches leave both lists in ascending file order, which
// RunGeomEntityPass relies on to match helpers to entities.
TSU32 iCASEFileReader::BeginGeomEntityPasses(TSBool a_bReplace)
{
    m_arrGeomEntityPositions.RemoveAll();
    m_arrDummyOffsetPositions.RemoveAll();
    if (a_bReplace)
    {
        for (TSI32 iAt = Find("*GROUP ", 0, TSTrue); iAt >= 0; iAt = Find("*GROUP ", iAt + 12, TSTrue))
            m_arrGeomEntityPositions.Add(iAt);
        return static_cast<TSU32>(m_arrGeomEntityPositions.GetCount());
    }
    for (TSI32 iAt = Find("*GEOMOBJECT ", 0, TSTrue); iAt >= 0; iAt = Find("*GEOMOBJECT ", iAt + 12, TSTrue))
    {
        // ReadQuoted moves its position, so it gets a copy and the object's own position is what
        // is stored.
        TSI32    iName = iAt;
        bCString strName;
        // Objects with "_COL" in their name are no entities. A helper that follows one therefore
        // still falls to the last listed entity before it.
        if (ReadQuoted(iName, strName, TSTrue) && !TextContains(strName, "_COL"))
            m_arrGeomEntityPositions.Add(iAt);
    }
    for (TSI32 iAt = Find("*HELPEROBJECT ", 0, TSTrue); iAt >= 0; iAt = Find("*HELPEROBJECT ", iAt + 14, TSTrue))
    {
        TSI32    iName = iAt;
        bCString strName;
        if (ReadQuoted(iName, strName, TSTrue) && TextContains(strName, "Dummy_Offset_"))
            m_arrDummyOffsetPositions.Add(iAt);
    }
    return static_cast<TSU32>(m_arrGeomEntityPositions.GetCount());
}

TSU32 iCASEFileReader::BeginEntityGroupPasses()
{
    m_arrGroupPositions.RemoveAll();
    // The newline in the keyword limits the count to groups at the start of a line; indented ones
    // inside other blocks are not counted.
    for (TSI32 iAt = Find("\n*GROUP ", 0, TSTrue); iAt >= 0; iAt = Find("\n*GROUP ", iAt + 8, TSTrue))
        m_arrGroupPositions.Add(iAt);
    return static_cast<TSU32>(m_arrGroupPositions.GetCount());
}

TSU32 iCASEFileReader::BeginDynamicEntityPasses()
{
    return 0;
}

TSBool iCASEFileReader::RunEntityGroupPass(TSU32)
{
    return TSTrue;
}

TSBool iCASEFileReader::RunDynamicEntityPass(TSU32)
{
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Splines
// ---------------------------------------------------------------------------

TSBool iCASEFileReader::RunSplinePass(TSU32 a_u32Index)
{
    if (a_u32Index >= static_cast<TSU32>(m_arrSplinePositions.GetCount()))
        return TSFalse;
    TSI32 const iStart = m_arrSplinePositions[static_cast<TSI32>(a_u32Index)];
    TSI32       iPos   = iStart;
    bCString    strName;
    if (!ReadQuoted(iPos, strName, TSFalse))
        return TSFalse;
    // The rows must be there, but shape points are world positions.
    TSF32 arrRows[4][4];
    // The rows are read only as a check and then dropped; the points below are scaled and swapped
    // without them.
    if (!ReadNodeRows(iStart, arrRows, TSFalse))
        return TSFalse;
    TSI32 iCount = Find("*SHAPE_VERTEXCOUNT ", iStart, TSFalse);
    if (iCount < 0)
        return TSFalse;
    iCount += 19;
    TSI32 iPoints = 0;
    if (!ReadInteger(iCount, iPoints, TSFalse))
        return TSFalse;
    // A shape without points is valid: it succeeds and adds no zone.
    if (iPoints <= 0)
        return TSTrue;
    iSImportSceneData & Scene = iSImportSceneData::GetInstance();
    iSImportZone &      Zone  = Scene.m_arrZones.AddNew();
    Zone.m_strName            = strName;
    TSF32 const fScale        = iSImportSettings::GetInstance().m_fScaleFactor;
    TSI32       iAt           = iCount;
    // Each point needs a keyword of its own: a count beyond the text ends
    // at the first missing one, before anything is reserved for it.
    for (TSI32 i = 0; i < iPoints; ++i)
    {
        // The keyword has no trailing space, so longer keywords that begin with it match as well.
        // The search starts behind the count, which keeps *SHAPE_VERTEXCOUNT itself from matching.
        iAt = Find("*SHAPE_VERTEX", iAt, TSFalse);
        if (iAt < 0)
            return TSFalse;
        iAt += 13;
        TSI32 iIndex = 0;
        TSF32 arrPoint[3];
        if (!ReadInteger(iAt, iIndex, TSFalse) || !ReadReals(iAt, arrPoint, 3, TSFalse))
            return TSFalse;
        // The index read before the point is not used; points keep the file's order. Y and Z trade
        // places as in ConvertMatrix: (1, 2, 3) with a scale of 100 is stored as (100, 300, 200).
        Zone.m_arrPoints.Add(bCVector(arrPoint[0] * fScale, arrPoint[2] * fScale, arrPoint[1] * fScale));
    }
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Geometry entities
// ---------------------------------------------------------------------------

TSBool iCASEFileReader::RunGeomEntityPass(TSU32 a_u32Index, TSBool a_bReplace)
{
    iSImportSceneData &      Scene    = iSImportSceneData::GetInstance();
    iSImportSettings const & Settings = iSImportSettings::GetInstance();
    // Cleared before the index is checked, so that even a refused index leaves no offsets of the
    // previous entity behind.
    Scene.m_bNavOffsetPending         = TSFalse;
    Scene.m_arrNavOffsetPoses.RemoveAll();
    Scene.m_arrNavOffsetValues.RemoveAll();
    Scene.m_arrInteractSlotOffsets.RemoveAll();
    if (a_u32Index >= static_cast<TSU32>(m_arrGeomEntityPositions.GetCount()))
        return TSFalse;
    TSI32 const iEntity = m_arrGeomEntityPositions[static_cast<TSI32>(a_u32Index)];
    if (a_bReplace)
    {
        // The scale comes from the first helper behind the group; scales of the helpers after it
        // are not read.
        TSI32 iAt = Find("*HELPEROBJECT ", iEntity, TSTrue);
        iAt       = iAt < 0 ? -1 : Find("*TM_SCALE ", iAt, TSTrue);
        if (iAt < 0)
            return TSFalse;
        iAt += 10;
        TSF32 arrScale[3];
        if (!ReadReals(iAt, arrScale, 3, TSTrue))
            return TSFalse;
        bCVector vecOrigin(0.0f, 0.0f, 0.0f), vecX(0.0f, 0.0f, 0.0f), vecZ(0.0f, 0.0f, 0.0f);
        TSI32    iPos = iEntity;
        // The position is carried through the loop, so each turn takes the next helper. The name
        // decides the role, so the three may come in any order; a name with neither marker gives
        // the origin.
        for (TSI32 h = 0; h < 3; ++h)
        {
            iPos = Find("*HELPEROBJECT ", iPos, TSTrue);
            iPos = iPos < 0 ? -1 : Find("*NODE_NAME ", iPos, TSTrue);
            if (iPos < 0)
                return TSFalse;
            bCString strName;
            if (!ReadQuoted(iPos, strName, TSTrue))
                return TSFalse;
            iPos = Find("*TM_POS ", iPos, TSTrue);
            if (iPos < 0)
                return TSFalse;
            iPos += 8;
            TSF32 arrPoint[3];
            if (!ReadReals(iPos, arrPoint, 3, TSTrue))
                return TSFalse;
            bCVector const vecPoint(arrPoint[0], arrPoint[1], arrPoint[2]);
            if (TextContains(strName, "Rotate_X_"))
                vecX = vecPoint;
            else if (TextContains(strName, "Rotate_Z_"))
                vecZ = vecPoint;
            else
                vecOrigin = vecPoint;
        }
        bCVector const vecO = vecOrigin * Settings.m_fScaleFactor;
        bCVector       vecAxisX(vecX - vecO);
        bCVector       vecAxisZ(vecZ - vecO);
        vecAxisX.Normalize();
        vecAxisZ.Normalize();
        // Z × X gives Y in a right-handed frame: (0, 0, 1) × (1, 0, 0) = (0, 1, 0).
        bCVector const vecAxisY = bCVector::CrossProduct(vecAxisZ, vecAxisX);
        TSF32          arrRows[4][4];
        SetRowVector(arrRows, 0, vecAxisX);
        SetRowVector(arrRows, 1, vecAxisY);
        SetRowVector(arrRows, 2, vecAxisZ);
        SetRowVector(arrRows, 3, vecO);
        // The scale applied first, then the rotation: each axis (row) takes
        // its own factor.
        for (TSI32 r = 0; r < 3; ++r)
        {
            for (TSI32 c = 0; c < 3; ++c)
                arrRows[r][c] *= arrScale[r];
            arrRows[r][3] = 0.0f;
        }
        arrRows[3][3]                   = 1.0f;
        static TSI32 const s_arrSwap[4] = {0, 2, 1, 3};
        // Same exchange as ConvertMatrix, done here because that method would scale the
        // translation again.
        for (TSI32 r = 0; r < 4; ++r)
            for (TSI32 c = 0; c < 4; ++c)
                Scene.m_matObjectWorld(r, c) = arrRows[s_arrSwap[r]][s_arrSwap[c]];
        TSI32    iName = iEntity;
        bCString strGroup;
        if (!ReadQuoted(iName, strGroup, TSTrue))
            return TSFalse;
        // The first eight characters of the group name are left out of the mesh name:
        // "abcdefghTree" gives "Tree". A name of eight characters or fewer leaves nothing behind
        // the slash.
        std::string const strRest     = strGroup.GetLength() > 8 ? std::string(strGroup.GetText() + 8) : std::string();
        Scene.m_strGeomEntityMeshName = Settings.m_strMeshPath + "/" + strRest.c_str();
        return TSTrue;
    }

    if (!ReadConvertedMatrix(iEntity, Scene.m_matObjectWorld, TSTrue))
        return TSFalse;
    // Taken once ahead of the loop, since every helper of this entity is brought into the entity's
    // space with it.
    bCMatrix const matInverse = Scene.m_matObjectWorld.GetInverted();
    TSI32          iName      = iEntity;
    bCString       strName;
    if (!ReadQuoted(iName, strName, TSTrue))
        return TSFalse;
    Scene.m_strGeomEntityMeshName = Settings.m_strMeshPath + "/" + strName;
    // The last entity has no successor; -1 then means that its range runs to the end of the file.
    TSI32 const iNext             = a_u32Index + 1 < static_cast<TSU32>(m_arrGeomEntityPositions.GetCount())
                                        ? m_arrGeomEntityPositions[static_cast<TSI32>(a_u32Index + 1)]
                                        : -1;
    for (TSI32 i = 0; i < m_arrDummyOffsetPositions.GetCount(); ++i)
    {
        TSI32 const iHelper = m_arrDummyOffsetPositions[i];
        // A helper belongs to the entity it follows in the file. With entities at 100 and 500, a
        // helper at 300 belongs to the first and one at 700 to the second.
        if (iHelper <= iEntity || (iNext >= 0 && iHelper >= iNext))
            continue;
        TSI32    iHelperName = iHelper;
        bCString strHelper;
        if (!ReadQuoted(iHelperName, strHelper, TSTrue))
            return TSFalse;
        bCMatrix matHelper;
        if (!ReadConvertedMatrix(iHelper, matHelper, TSTrue))
            return TSFalse;
        // The helper's pose relative to the entity: a point first through
        // the helper's matrix, then back through the entity's (row vectors).
        bCMatrix matRelative;
        // With row vectors the matrix applied first stands on the left. Without rotation or
        // scaling, a helper at x = 12 and an entity at x = 10 give a relative x of 2.
        for (TSI32 r = 0; r < 4; ++r)
            for (TSI32 c = 0; c < 4; ++c)
            {
                TSF32 fSum = 0.0f;
                for (TSI32 k = 0; k < 4; ++k)
                    fSum += matHelper(r, k) * matInverse(k, c);
                matRelative(r, c) = fSum;
            }
        // Item helpers fill only the slot list; leaving here keeps them out of the navigation
        // poses and their flag.
        if (TextContains(strHelper, "_Item"))
        {
            Scene.m_arrInteractSlotOffsets.Add(matRelative);
            continue;
        }
        // The first matching marker wins. Circle keeps 1, as does a name without any marker; back,
        // left and right give 2, 3 and 4.
        TSI32 iValue = 1;
        if (TextContains(strHelper, "_Circle_"))
            Scene.m_bNavOffsetCircle = TSTrue;
        else
        {
            // There is one flag for the whole entity, so the last navigation helper in file order
            // decides it.
            Scene.m_bNavOffsetCircle = TSFalse;
            if (TextContains(strHelper, "_Back_"))
                iValue = 2;
            else if (TextContains(strHelper, "_Left_"))
                iValue = 3;
            else if (TextContains(strHelper, "_Right_"))
                iValue = 4;
        }
        // Pose and value are added together, so the same index in both lists describes one helper.
        Scene.m_arrNavOffsetPoses.Add(matRelative);
        Scene.m_arrNavOffsetValues.Add(iValue);
    }
    // Set only once all helpers have been read. Every earlier false answer leaves it cleared, as
    // the start of the pass set it.
    Scene.m_bNavOffsetPending = !Scene.m_arrNavOffsetPoses.IsEmpty();
    return TSTrue;
}
