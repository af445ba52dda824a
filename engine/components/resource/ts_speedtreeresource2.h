#ifndef TS_SPEEDTREERESOURCE2_H_INCLUDED
#define TS_SPEEDTREERESOURCE2_H_INCLUDED

// The resource kind of trees: its class, compiled extension "._xspt" and
// data revision "ST01".
//
// Data block: u32 size n and the n bytes of the tree kit's file. Import
// reads the raw tree into a wrapper for its "Boundary" (the kit's box of the
// computed tree) and writes the block; a raw file the kit cannot read does
// not import. Loading reads the tree into the master wrapper and builds its
// render buffer (which finds the tree's four materials); a size beyond the
// bytes left, or a tree the kit cannot read, fails the load with a data
// fault and leaves nothing loaded. Unloading deletes both. Prefetching
// queues the render buffer's materials, and the dependencies are their
// files; an unloaded tree has neither.
//
// The wrapper and the render buffer belong to the world environment, which
// sits above the resources and installs STreeHooks
// (engine/components/environment/ts_speedtreerenderbuffer.cpp); without
// them no tree imports or loads. Main thread only.

#include "bedrock/math/ts_box.h"
#include "engine/components/resource/ts_resource2.h"

class bCIStream;
class bCOStream;
class eCCollisionShape;
class eCMaterialResource2;
class eCSpeedTreeRenderBuffer;
class eCWraper_SpeedTreeRT;

class ENGINE_EXPORT eCSpeedTreeResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCSpeedTreeResource2, eCResource2)

public:
    struct STreeHooks
    {
        // A new wrapper that read the tree file; null when the kit cannot read it.
        eCWraper_SpeedTreeRT * (*m_pfnReadWrapper)(void const * a_pData, TSU32 a_u32Size) = nullptr;
        void (*m_pfnDeleteWrapper)(eCWraper_SpeedTreeRT * a_pWrapper)                     = nullptr;
        void (*m_pfnGetBoundary)(eCWraper_SpeedTreeRT const & a_Wrapper, bCBox & a_Box)   = nullptr;
        // A new render buffer made with Create over the wrapper.
        eCSpeedTreeRenderBuffer * (*m_pfnCreateBuffer)(eCWraper_SpeedTreeRT & a_Wrapper)                   = nullptr;
        void (*m_pfnDeleteBuffer)(eCSpeedTreeRenderBuffer * a_pBuffer)                                     = nullptr;
        eCMaterialResource2 * (*m_pfnGetMaterial)(eCSpeedTreeRenderBuffer const & a_Buffer, TSI32 a_iType) = nullptr;
        TSI32 (*m_pfnGetCollisionShapeCount)(eCWraper_SpeedTreeRT const & a_Wrapper)                       = nullptr;
        // A new shape (reference count 1, the caller's) for the kit's collision object, or null.
        eCCollisionShape * (*m_pfnCreateCollisionShape)(eCWraper_SpeedTreeRT const & a_Wrapper,
                                                        TSI32                        a_iIndex) = nullptr;
    };
    static void SetTreeHooks(STreeHooks const & a_Hooks);

    static TSU32    GetClassDataRevision() { return MakeRevision('S', 'T', '0', '1'); }
    static bCString GetClassCompiledExt() { return bCString("._xspt"); }

    // Writes a data block of the tree file.
    static void WriteDataBlock(void const * a_pTree, TSU32 a_u32Size, bCOStream & a_Out);

public:
    eCSpeedTreeResource2();
    eCSpeedTreeResource2(eCSpeedTreeResource2 const &)             = delete;
    eCSpeedTreeResource2 & operator=(eCSpeedTreeResource2 const &) = delete;
    ~eCSpeedTreeResource2() override;

public:
    bCString               GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32                  GetDataRevision() const override { return GetClassDataRevision(); }
    eCSpeedTreeResource2 * QuerySpeedTree() override { return this; }
    bool                   OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out) override;
    bool                   OnLoadData(eCResourceInputStream2 & a_Data) override;
    // The block is made by the import only: nothing is written.
    void OnSaveData(eCResourceOutputStream2 & a_Out) override;
    void OnPrefetchData(TSI32 a_iParam) override;
    void OnUnloadData() override;
    void GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

    // Reads a data block (see above); false, with a data fault naming the
    // source, when it breaks a rule.
    bool ReadDataBlock(bCIStream & a_Stream, bCString const & a_strSource);

    bCBox const & GetBoundary() const { return m_Boundary; }
    bCBox &       AccessBoundary() { return m_Boundary; }
    void          SetBoundary(bCBox const & a_Boundary);

    eCWraper_SpeedTreeRT * GetSpeedTreeWrapper() const { return m_pWrapper; }
    // The collision objects of the loaded tree as engine shapes (0 and
    // null while nothing is loaded).
    TSI32                     GetCollisionShapeCount() const;
    eCCollisionShape *        CreateCollisionShape(TSI32 a_iIndex) const;
    eCSpeedTreeRenderBuffer * GetRenderBuffer() const { return m_pRenderBuffer; }

private:
    // The render buffer's material of the kind when it is there and has not failed.
    eCMaterialResource2 * GetUsableMaterial(TSI32 a_iType) const;

    bCBox                     m_Boundary      = bCBox(bCVector(0.0f), bCVector(0.0f));
    eCWraper_SpeedTreeRT *    m_pWrapper      = nullptr;
    eCSpeedTreeRenderBuffer * m_pRenderBuffer = nullptr;
};

#endif
