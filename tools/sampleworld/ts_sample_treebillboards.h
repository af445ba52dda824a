#ifndef TS_SAMPLE_TREEBILLBOARDS_H_INCLUDED
#define TS_SAMPLE_TREEBILLBOARDS_H_INCLUDED

// The sample world's far trees: the one billboard mesh in which every
// tree of the fountain layer stands as a camera-facing quad, built the way
// the editor builds it (the tree module's CreateBillboardMesh, whose build
// writes its mesh and its material while an editor runs, over the layer's
// context listed with the scene for the time of the build) and placed as
// the entity "Sample_TreeBillboards" with the billboard mesh component.
//
// The generator runs without the graphics module, so it opens a device of
// the Direct3D stand-in for the build's buffers (g_OpenSampleGfxDevice,
// closed by g_CloseSampleGfxDevice once the application, whose resources
// may hold its buffers, is gone) and, while
// the build runs, answers as the editor with the sample project's material
// and mesh folders (g_IsSampleEditorStep, g_GetSampleEditorMaterialPath,
// g_GetSampleEditorMeshPath). Without that device (a test's world written
// in memory) the billboards are left out.

class bCString;
class gCDynamicLayer;

extern char const * const g_pcSampleTreeBillboardsName; // "Sample_TreeBillboards"
extern char const * const g_pcSampleTreeBillboardMesh;  // "SpeedTreeBillboardMesh_World._xmsh"

// True when a device is installed afterwards (one that was there already
// stays and is not closed).
bool g_OpenSampleGfxDevice();
void g_CloseSampleGfxDevice();

bool     g_IsSampleEditorStep();
bCString g_GetSampleEditorMaterialPath();
bCString g_GetSampleEditorMeshPath();

// Builds the billboard mesh from the layer's trees and adds its entity;
// nothing without a device or trees.
void g_AddSampleTreeBillboards(gCDynamicLayer & a_Layer);

#endif
