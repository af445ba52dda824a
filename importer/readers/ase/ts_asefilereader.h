#ifndef TS_ASEFILEREADER_H_INCLUDED
#define TS_ASEFILEREADER_H_INCLUDED

// The reader of scene exports in the ASE text form and its BSE variant
// (text whose long lists are binary blocks). It keeps the whole file as one
// text and finds each keyword by a forward, case-sensitive search from a
// position it carries along; what lies between the keywords it looks for is
// never read. Its passes fill the process-wide import records of the
// current item.
//
// The files are outside data: every count, index and block length is
// checked against the bytes left (and the element counts against the
// buffers) before anything is allocated or stored, and a pass that meets
// bad data answers false.

#include <string>
#include <unordered_set>

#include "importer/helpers/ts_importhelper.h"

struct IMPORTER_EXPORT iSASEMaterialItem
{
    TSI32 m_iKeywordPos    = 0;
    TSI32 m_iMaterialNo    = 0;
    TSI32 m_iSubMaterialNo = 0;
};

class IMPORTER_EXPORT iCASEFileReader : public iCBaseFileReader
{
public:
    iCASEFileReader();
    ~iCASEFileReader() override;

    TSU32  BeginMaterialPasses() override;
    TSU32  BeginSplinePasses() override;
    TSU32  BeginMeshPasses() override;
    TSU32  BeginGeomEntityPasses(TSBool a_bReplace) override;
    TSU32  BeginEntityGroupPasses() override;
    TSU32  BeginDynamicEntityPasses() override;
    TSBool RunMaterialPass(TSU32 a_u32Index) override;
    TSBool RunSplinePass(TSU32 a_u32Index) override;
    TSBool RunMeshPass(TSU32 a_u32Index, TSBool a_bBinary) override;
    TSBool RunGeomEntityPass(TSU32 a_u32Index, TSBool a_bReplace) override;
    TSBool RunEntityGroupPass(TSU32 a_u32Index) override;
    TSBool RunDynamicEntityPass(TSU32 a_u32Index) override;
    // Reads the file through the archive manager's paths
    // (g_ReadImportFile): one that is not there is a fault report and false.
    TSBool OpenFile(bCString const & a_strPath) override;
    TSBool CloseFile() override;

    // The real whose first numeric character is at the position and whose
    // token ends at the end: sign × (integer part + fraction / 10^k) for one
    // to eight fraction digits, else sign × integer part. The position is
    // left behind the decimal point.
    TSF32 ReadNumber(TSI32 & a_iPos, TSI32 a_iEnd, TSBool a_bBinary) const;

    // Files of this size or more are refused.
    static constexpr TSU64 ms_u64MaxFileSize = 0x20000000u;

    std::string const &                   GetText() const { return m_strText; }
    bTValArray<iSASEMaterialItem> const & GetMaterialItems() const { return m_arrMaterialItems; }
    bTValArray<TSI32> const &             GetMeshPositions() const { return m_arrMeshPositions; }
    bTValArray<TSI32> const &             GetGeomEntityPositions() const { return m_arrGeomEntityPositions; }
    bTValArray<TSI32> const &             GetDummyOffsetPositions() const { return m_arrDummyOffsetPositions; }

private:
    // Searches. A binary search runs to the end of the text; any other stops
    // at the first zero byte. -1: not found.
    TSI32 Limit(TSBool a_bBinary) const;
    TSI32 Find(char const * a_pcKeyword, TSI32 a_iPos, TSBool a_bBinary) const;
    TSI32 FindChar(char a_cChar, TSI32 a_iPos, TSBool a_bBinary) const;
    // The keyword only when it begins no more than a_iWithin characters
    // after the position.
    TSI32 FindWithin(char const * a_pcKeyword, TSI32 a_iPos, TSI32 a_iWithin, TSBool a_bBinary) const;
    TSI32 FindNumeric(TSI32 a_iPos, TSBool a_bBinary) const;
    TSI32 FindTokenEnd(TSI32 a_iPos, TSBool a_bBinary) const;
    // Operands: each from the first numeric character at or after the
    // position; the position moves behind the token.
    TSBool ReadInteger(TSI32 & a_iPos, TSI32 & a_iValue, TSBool a_bBinary) const;
    TSBool ReadReal(TSI32 & a_iPos, TSF32 & a_fValue, TSBool a_bBinary) const;
    TSBool ReadReals(TSI32 & a_iPos, TSF32 * a_pValues, TSI32 a_iCount, TSBool a_bBinary) const;
    // The first quoted string after the position; the position moves behind
    // its closing quote.
    TSBool ReadQuoted(TSI32 & a_iPos, bCString & a_strText, TSBool a_bBinary) const;
    // The node matrix rows of the object at the position, as the file has
    // them.
    TSBool ReadNodeRows(TSI32 a_iPos, TSF32 (&a_arrRows)[4][4], TSBool a_bBinary) const;
    // The node matrix of the object at the position in engine axes and
    // units.
    TSBool ReadConvertedMatrix(TSI32 a_iPos, bCMatrix & a_matOut, TSBool a_bBinary) const;
    // The start of a binary block (behind its marker) holding that many
    // bytes; -1 when the marker is missing or the bytes are not all there.
    TSI32 FindBlock(TSI32 a_iPos, TSI64 a_i64Bytes) const;
    TSI32 NextBrace(TSI32 a_iPos, TSBool a_bBinary) const;
    TSU32 CountObjects(char const * a_pcKeyword, bTValArray<TSI32> & a_arrPositions, bTObjArray<bCString> & a_arrNames);

    // Mesh pass steps.
    TSBool ReadVertices(TSI32 & a_iPos, TSI32 a_iFrame, TSBool a_bBinary);
    TSBool ReadFaces(TSI32 & a_iPos, TSBool a_bBinary);
    TSBool ReadTextureVertices(TSI32 & a_iPos, TSI32 & a_iChannel, TSBool a_bBinary);
    TSBool ReadTextureFaces(TSI32 & a_iPos, TSI32 a_iChannel, TSBool a_bBinary);
    TSBool ReadVertexAlphas(TSI32 & a_iPos, TSBool a_bBinary);
    TSBool ReadAlphaFaces(TSI32 & a_iPos, TSBool a_bBinary);
    TSBool ReadVertexShadings(TSI32 & a_iPos, TSBool a_bBinary);
    TSBool ReadShadingFaces(TSI32 & a_iPos, TSBool a_bBinary);
    TSBool ReadVertexColors(TSI32 & a_iPos, TSBool a_bBinary);
    TSBool ReadColorFaces(TSI32 & a_iPos, TSBool a_bBinary);
    TSBool ReadNormals(TSI32 & a_iPos, TSBool a_bFixed, TSBool a_bBinary);
    TSBool ReadAnimation(TSI32 & a_iPos, TSBool a_bBinary);
    TSBool BuildNormalIndices();
    TSBool ReadIndexFaces(TSI32 & a_iPos, char const * a_pcKeyword, TSI32 a_iSkip, TSI32 a_iValueCount,
                          bTValArray<TSI32> const * a_pMap, bTValArray<TSI32> & a_arrIndices, TSBool a_bBinary);

    // Material pass steps.
    TSBool ReadMapClasses(TSI32 & a_iPos, TSI32 & a_iKind1, TSI32 & a_iKind2, TSI32 & a_iKind3) const;
    TSBool ReadBitmapMap(TSI32 & a_iPos, iSImportMaterialMap & a_Map, TSBool & a_bAlphaTest) const;
    TSBool ReadBumpMap(TSI32 & a_iPos, iSImportMaterial & a_Material) const;
    TSBool ReadShininessMap(TSI32 & a_iPos, iSImportMaterial & a_Material) const;
    TSBool ReadMapPair(TSI32 & a_iPos, iSImportMaterial & a_Material, TSI32 a_iFirstSlot, TSBool & a_bPair) const;
    TSBool ReadUserProperties(TSI32 & a_iPos, iSImportMaterial & a_Material) const;
    TSBool ReadDiffuseMap(TSI32 & a_iPos, iSImportMaterial & a_Material, TSI32 a_iKind1, TSI32 a_iKind2,
                          TSI32 a_iKind3) const;
    TSI32  ReadMapClass(TSI32 & a_iPos) const;
    void   SkipMapName(TSI32 & a_iPos) const;

    // Matrix helpers (row vectors: p × M).
    void ConvertMatrix(TSF32 (&a_arrRows)[4][4], bCMatrix & a_matOut) const;

private:
    std::string                   m_strText;
    TSI32                         m_iTextEnd = 0; // the first zero byte, or the length
    bTValArray<iSASEMaterialItem> m_arrMaterialItems;
    bTValArray<TSI32>             m_arrSplinePositions;
    bTObjArray<bCString>          m_arrSplineNames;
    bTValArray<TSI32>             m_arrMeshPositions;
    bTObjArray<bCString>          m_arrMeshNames;
    bTValArray<TSI32>             m_arrGeomEntityPositions;
    bTValArray<TSI32>             m_arrGroupPositions;
    bTValArray<TSI32>             m_arrDummyOffsetPositions;
    bCMatrix                      m_matAxisSwap;
    // The mesh pass's node frame: translation and rotation of the object,
    // and the inverse rotation (unused when the rotation is the identity).
    TSF32  m_arrNodeT[3]       = {};
    TSF32  m_arrNodeR[3][3]    = {};
    TSF32  m_arrNodeRInv[3][3] = {};
    TSBool m_bNodeRIdentity    = TSTrue;
    TSI32  m_iMeshFaces        = 0;
};

#endif
