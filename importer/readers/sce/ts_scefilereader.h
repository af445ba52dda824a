#ifndef TS_SCEFILEREADER_H_INCLUDED
#define TS_SCEFILEREADER_H_INCLUDED

// The reader of navigation test scenes (SCE text): zones, negative zones,
// paths and preferred paths, and the start and destination flags. From one
// scene it makes, through the shared import records, ten placeholder
// material lists, the meshes of the navigation kit (an NPC marker, the
// ground, the two flags) and a mesh per zone and path record, one
// geometry entity (the ground) and a navigation entity per scene element.
// Every field is found by a forward search for its keyword; the files are
// outside data: counts are checked against the text left before anything
// is made, and a missing field fails the pass.

#include <string>

#include "importer/helpers/ts_importhelper.h"

class IMPORTER_EXPORT iCSCEFileReader : public iCBaseFileReader
{
public:
    iCSCEFileReader();
    ~iCSCEFileReader() override;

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

    // Texts of this size or more are refused (positions are 32-bit).
    static constexpr TSU64 ms_u64MaxFileSize = 0x20000000u;

    std::string const & GetText() const { return m_strText; }

    // The mesh builders: each fills the reader buffers with one placeholder
    // mesh (corners, position, material-id and normal indices, positions
    // and normals; the ground also a texture set) and answers true, or
    // refuses its input and leaves every buffer as it was.
    TSBool BuildCylinderMesh(TSF32 a_fRadius, TSF32 a_fHeight);
    TSBool BuildTwoCircleMesh(bCVector2 const & a_vecCentreA, TSF32 a_fRadiusA, TSF32 a_fHeightA,
                              bCVector2 const & a_vecCentreB, TSF32 a_fRadiusB, TSF32 a_fHeightB);
    TSBool BuildZoneMesh(bTValArray<bCVector> const & a_arrPoints);
    TSBool BuildPathMesh(bTValArray<bCVector> const & a_arrPoints, bTValArray<TSF32> const & a_arrRadii,
                         bTValArray<TSF32> const & a_arrSecondValues);
    TSBool BuildMarkerMesh(TSF32 a_fConeRadius, TSF32 a_fConeLength, TSF32 a_fConeHeight, TSF32 a_fConeBase,
                           TSF32 a_fPoleHeight, TSF32 a_fBallRadius, TSF32 a_fBallLift, TSF32 a_fPoleRadius);
    TSBool BuildGroundMesh(TSF32 a_fMaxX, TSF32 a_fMaxZ, TSF32 a_fMinX, TSF32 a_fMinZ);

private:
    TSI32 Find(char const * a_pcKeyword, TSI32 a_iPos) const;
    // The number read from the second character after the first "=" at or
    // after the position; the position moves behind that "=".
    TSBool ReadNumberAfterEquals(TSI32 & a_iPos, TSF64 & a_dValue) const;
    // The number after the "=" that follows the first key at or after the
    // position.
    TSBool ReadKeyNumber(char const * a_pcKey, TSI32 & a_iPos, TSF64 & a_dValue) const;
    TSBool ReadKeyInteger(char const * a_pcKey, TSI32 & a_iPos, TSI32 & a_iValue) const;
    // The first point at or after the position, in engine axes; the
    // position moves behind it.
    TSBool ReadPoint(TSI32 & a_iPos, bCVector & a_vecPoint) const;
    TSBool ReadKeyPoint(char const * a_pcKey, TSI32 & a_iPos, bCVector & a_vecPoint) const;
    // The first quoted name at or after the position; the position moves to
    // its closing quote.
    TSBool ReadName(TSI32 & a_iPos, bCString & a_strName) const;
    TSBool ReadKind(char const * a_pcPrefix, TSI32 a_iPos, std::string & a_strKind, TSI32 & a_iKindPos) const;
    // n points after the position; false for a count the text cannot hold.
    TSBool ReadPoints(TSI32 & a_iPos, TSI32 a_iCount, bTValArray<bCVector> & a_arrPoints) const;
    TSBool ReadPathVertices(TSI32 & a_iPos, TSI32 a_iCount, TSBool a_bSecondValue, bTValArray<bCVector> & a_arrPoints,
                            bTValArray<TSF32> & a_arrRadii, bTValArray<TSF32> & a_arrSecondValues) const;
    TSBool ReadFlagPose(char const * a_pcPoint, char const * a_pcVector, TSI32 a_iFrom, TSF32 a_fLift,
                        bCMatrix & a_matPose) const;
    TSBool RunRecordMeshPass(TSI32 a_iRecord);
    TSBool RunRecordDynamicPass(TSI32 a_iRecord);

private:
    std::string          m_strText;
    bTValArray<TSI32>    m_arrMeshRecordPositions;
    bTObjArray<bCString> m_arrMeshNames;
    bTValArray<TSI32>    m_arrGeomEntityPositions;
    bTValArray<TSI32>    m_arrDynamicRecordPositions;
};

#endif
