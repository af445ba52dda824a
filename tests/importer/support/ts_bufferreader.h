#ifndef TS_BUFFERREADER_H_INCLUDED
#define TS_BUFFERREADER_H_INCLUDED

// A reader of no file: its passes do nothing and succeed. Tests, fuzz
// targets and benchmarks fill the shared reader buffers through it
// (BeginMesh, AllocImportBuffer) as a reader of a real file would.

#include "importer/helpers/ts_importhelper.h"

class CBufferReader : public iCBaseFileReader
{
public:
    TSU32  BeginMaterialPasses() override { return 0; }
    TSU32  BeginSplinePasses() override { return 0; }
    TSU32  BeginMeshPasses() override { return 0; }
    TSU32  BeginGeomEntityPasses(TSBool) override { return 0; }
    TSU32  BeginEntityGroupPasses() override { return 0; }
    TSU32  BeginDynamicEntityPasses() override { return 0; }
    TSBool RunMaterialPass(TSU32) override { return TSTrue; }
    TSBool RunSplinePass(TSU32) override { return TSTrue; }
    TSBool RunMeshPass(TSU32, TSBool) override { return TSTrue; }
    TSBool RunGeomEntityPass(TSU32, TSBool) override { return TSTrue; }
    TSBool RunEntityGroupPass(TSU32) override { return TSTrue; }
    TSBool RunDynamicEntityPass(TSU32) override { return TSTrue; }
    TSBool OpenFile(bCString const &) override { return TSTrue; }
    TSBool CloseFile() override { return TSTrue; }
};

#endif
