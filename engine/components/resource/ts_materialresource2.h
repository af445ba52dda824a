#ifndef TS_MATERIALRESOURCE2_H_INCLUDED
#define TS_MATERIALRESOURCE2_H_INCLUDED

// eCMaterialResource2: the resource kind that binds a shader element
// (eCShaderBase) to a name, with the surface properties that collision, ray
// tests, sounds and effects read for it. Compiled extension "._xmat", data
// revision "SM01"; materials are never imported from raw files (the import
// always fails), only saved from a material built in memory.
//
// The data block is the shader element as one property object (u16 1, a
// present byte, then the element's record). A block that holds no element, or
// an object that is no shader element, loads as a material without shader.
// Every material takes a process-wide identifier when it is constructed; the
// identifier is neither stored nor streamed.

#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_shapematerial.h"

class eCShaderBase;

class ENGINE_EXPORT eCMaterialResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCMaterialResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('S', 'M', '0', '1'); }
    static bCString GetClassCompiledExt() { return bCString("._xmat"); }

public:
    eCMaterialResource2();
    eCMaterialResource2(eCMaterialResource2 const & a_Source);
    eCMaterialResource2 & operator=(eCMaterialResource2 const & a_Source);
    ~eCMaterialResource2() override;

public:
    bCString              GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32                 GetDataRevision() const override { return GetClassDataRevision(); }
    eCMaterialResource2 * QueryMaterial() override { return this; }
    bool                  OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out) override;
    bool                  OnLoadData(eCResourceInputStream2 & a_Data) override;
    void                  OnSaveData(eCResourceOutputStream2 & a_Out) override;
    void                  OnPrefetchData(TSI32 a_iParam) override;
    void                  OnUnloadData() override;
    void                  GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                                          bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    // The data block's reader over any stream: the element, or none. False
    // only for a failed stream (a cut or corrupt record).
    bool ReadShader(bCIStream & a_Stream);

    // The setters send the property-change notifications around the assignment.
    bTPropertyContainer<eEShapeMaterial> const & GetPhysicMaterial() const { return m_enuPhysicMaterial; }
    bTPropertyContainer<eEShapeMaterial> &       AccessPhysicMaterial() { return m_enuPhysicMaterial; }
    void           SetPhysicMaterial(bTPropertyContainer<eEShapeMaterial> const & a_enuValue);
    TSBool const & GetIgnoredByTraceRay() const { return m_bIgnoredByTraceRay; }
    TSBool &       AccessIgnoredByTraceRay() { return m_bIgnoredByTraceRay; }
    void           SetIgnoredByTraceRay(TSBool const & a_bValue);
    TSBool const & GetDisableCollision() const { return m_bDisableCollision; }
    TSBool &       AccessDisableCollision() { return m_bDisableCollision; }
    void           SetDisableCollision(TSBool const & a_bValue);
    TSBool const & GetDisableResponse() const { return m_bDisableResponse; }
    TSBool &       AccessDisableResponse() { return m_bDisableResponse; }
    void           SetDisableResponse(TSBool const & a_bValue);

    eCShaderBase * GetShader() const { return m_pShader; }
    // Takes a reference on the new element before it releases the old one, so
    // setting the element already held keeps it alive; null allowed.
    void  SetShader(eCShaderBase * a_pShader);
    TSU32 GetMaterialID() const { return m_u32MaterialID; }

    // A shader is present and answers so.
    bool IsBlended() const;
    bool IsRefracted() const;
    bool IsMapChannelUsed(TSI32 a_iChannel, bool a_bFlag) const;

    // Loads the data at once, then has the shader-material admin compile
    // the shader's variants for every quality and version (nothing without
    // an admin or a shader).
    void CompileShaders();

private:
    static TSU32 ms_u32NextMaterialID;

    bTPropertyContainer<eEShapeMaterial> m_enuPhysicMaterial;
    TSBool                               m_bIgnoredByTraceRay = TSFalse;
    TSBool                               m_bDisableCollision  = TSFalse;
    TSBool                               m_bDisableResponse   = TSFalse;
    eCShaderBase *                       m_pShader            = nullptr;
    TSU32                                m_u32MaterialID      = 0;
};

#endif
