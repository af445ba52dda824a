#ifndef TS_MASTERWRITER_H_INCLUDED
#define TS_MASTERWRITER_H_INCLUDED

// The last stage of every import: it turns what the reader and the
// optimizer left in the shared import records into engine output. Compiled
// materials go to the application's material path, compiled meshes to the
// compiled-mesh path in a folder named after the imported file, collision
// meshes to the common physics path; geometry entities are made in (or
// found among) the import's dynamic layer, navigation entities in the
// world. The writer saves no layer itself: the admin does.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "importer/helpers/ts_importhelper.h"

// The material files the writer keeps for the process (one per path, made
// from the same record with the same shader pool and still on disk as
// written: such a file is not built again); forgets them all and answers
// how many there were.
IMPORTER_EXPORT int g_ForgetKeptMaterialFiles();

// The visual mesh files the writer keeps for the process (one per path,
// made from the same optimized mesh, name and sub-materials' channel use,
// and still on disk as written: such a file is not built again); forgets
// them all and answers how many there were.
IMPORTER_EXPORT int g_ForgetKeptMeshFiles();

// A visual mesh the mesh group produced or found compiled; the kind is
// always 2 and is what the navigation entities ask for.
struct IMPORTER_EXPORT iSWrittenMesh
{
    bCString m_strName; // as the mesh pass read it, case kept
    TSI32    m_iKind = 0;
};

// A navigation zone the dynamic-entity group made, for later references by name.
struct IMPORTER_EXPORT iSNavZoneEntry
{
    bCString     m_strName;
    bCPropertyID m_idEntity;
};

class IMPORTER_EXPORT iCMasterWriter : public iCBaseWriter
{
public:
    iCMasterWriter();
    ~iCMasterWriter() override;

    TSU32  BeginMaterialPasses() override { return 0; }
    TSU32  BeginSplinePasses() override { return 0; }
    TSU32  BeginMeshPasses() override;
    TSU32  BeginGeomEntityPasses(TSBool a_bReplace) override;
    TSU32  BeginEntityGroupPasses() override { return 0; }
    TSU32  BeginDynamicEntityPasses() override { return 0; }
    TSBool RunMaterialPass(TSU32 a_u32Index) override;
    TSBool RunSplinePass(TSU32) override { return TSTrue; }
    // Always true: a mesh that cannot be built is simply not written.
    TSBool RunMeshPass(TSU32 a_u32Index, TSBool a_bBinary) override;
    TSBool RunGeomEntityPass(TSU32 a_u32Index, TSBool a_bReplace) override;
    TSBool RunEntityGroupPass(TSU32) override { return TSTrue; }
    TSBool RunDynamicEntityPass(TSU32 a_u32Index) override;
    // Empties the list of empty entities and the captured portals (so a
    // second import through the same admin does not connect the first's
    // portals again).
    TSBool BeginImport() override;
    TSBool EndImport() override { return TSTrue; }
    TSBool FinishGeomEntityPasses(TSBool a_bReplace) override;

    bTObjArray<iSWrittenMesh> const &  GetWrittenMeshes() const { return m_arrWrittenMeshes; }
    bTObjArray<iSNavZoneEntry> const & GetNavZones() const { return m_arrNavZones; }
    bTObjArray<bCFrustum> const &      GetPortals() const { return m_arrPortals; }

    // Builds the current optimized mesh; false when the build failed
    // (nothing written, nothing registered). RunMeshPass answers true either way.
    TSBool BuildMesh();

    // The specular-power alpha of a shininess: value / 12.8 within [0, 1].
    static TSF32 GetSpecularPowerAlpha(TSF32 a_fShininess);

private:
    // Captures the volume of a portal object from its compiled mesh; false
    // when that mesh cannot be loaded.
    TSBool CapturePortal(bCString const & a_strName);

    iCMasterWriter(iCMasterWriter const &)             = delete;
    iCMasterWriter & operator=(iCMasterWriter const &) = delete;

    TSBool IsWrittenMesh(bCString const & a_strName, TSI32 * a_pKind) const;

    bTObjArray<iSWrittenMesh>  m_arrWrittenMeshes;
    bTObjArray<iSNavZoneEntry> m_arrNavZones;
    bTObjArray<bCFrustum>      m_arrPortals;
};

#endif
