#ifndef TS_SPEEDTREE_PS_H_INCLUDED
#define TS_SPEEDTREE_PS_H_INCLUDED

// eCSpeedTree_PS: the entity component that places one tree. It names a
// compiled tree resource ("ResourceFilePath") and holds the entity's own
// kit instance of the resource's master tree, with the entity's level of
// detail ("LoDNearDistance" 5000, "LoDFarDistance" 20000, "LoDFactor" 1).
//
// Cache-in locks the resource, loads it at once and takes a fresh instance
// of its master; cache-out unlocks it and keeps the instance. A missing or
// empty path leaves the component without instance: not drawn, boundary
// invalid. GetInstanceImmediate answers the instance, or, for a component
// not cached in, one process-wide spare wrapper holding an instance of the
// resource's master with this component's distances; the spare is replaced
// by every such call and destroyed by the tree module's Shutdown
// (DestroySpareInstance), never at static exit.
//
// Diagnostics go to the discarding diagnostic output; SetDiagnosticCapture
// lets tests see them. Stream: u16 1 (any version read), then the base.
// Main thread only.

#include "engine/components/environment/ts_speedtreeresourcestring.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine_export.h"

class eCSpeedTreeResource2;
class eCWraper_SpeedTreeRT;

class ENGINE_EXPORT eCSpeedTree_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCSpeedTree_PS, eCEntityPropertySet, eEPropertySetType_SpeedTree)

public:
    using FDiagnostic = void (*)(char const * a_pcText);
    // Null restores the discarding output.
    static void SetDiagnosticCapture(FDiagnostic a_pfnCapture);
    static void DestroySpareInstance();

public:
    eCSpeedTree_PS();
    eCSpeedTree_PS(eCSpeedTree_PS const &)             = delete;
    eCSpeedTree_PS & operator=(eCSpeedTree_PS const &) = delete;
    ~eCSpeedTree_PS() override;

public:
    TS_PROPERTYSET_ACCESSORS(bCSpeedTreeResourceString, ResourceFilePath, m_strResourceFilePath)
    TS_PROPERTYSET_ACCESSORS(bool, EnableWind, m_bEnableWind)
    TS_PROPERTYSET_ACCESSORS(bool, InfluenceGlobalAmbientOcclusion, m_bInfluenceGlobalAmbientOcclusion)
    TS_PROPERTYSET_ACCESSORS(TSF32, LoDNearDistance, m_fLoDNearDistance)
    TS_PROPERTYSET_ACCESSORS(TSF32, LoDFarDistance, m_fLoDFarDistance)
    TS_PROPERTYSET_ACCESSORS(TSF32, LoDFactor, m_fLoDFactor)

    eCSpeedTreeResource2 * GetSpeedTreeResource() const { return m_pResource; }
    // The instance when it holds a tree, else null.
    eCWraper_SpeedTreeRT * GetSpeedTreeInstance() const;
    eCWraper_SpeedTreeRT * GetInstanceImmediate();
    void                   ApplyLoDValues();
    void                   UpdateLoD();
    // The instance's level when the resource is loaded and the instance holds a tree; else 0.
    TSF32 GetLodLevel() const;

public:
    TSU16             GetVersion() const override; // 1
    TSBool            OnRead(bCIStream & a_Stream) override;
    TSBool            OnWrite(bCOStream & a_Stream) override;
    bEResult          Create() override;
    void              Destroy() override;
    bEResult          PostInitializeProperties() override;
    TSBool            OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool            IsReferencedByTemplate() const override; // false
    TSBool            IsVisual() const override;               // true
    eCRenderContext * CreateRenderContext() override;
    void              GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    void              GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    // The instance's ray test; a hit's description gets the matrix and the resource.
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                         eCCollisionDesc ** a_ppCollision) const override;
    // The instance's volume test with the entity's matrix; false without a tree.
    TSBool       IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix, bTValArray<bCTriangle> * a_pTriangles,
                                  TSBool a_bFirst) const override;
    void         OnCacheIn() override;
    void         OnCacheOut() override;
    void         OnPrefetch(bCVector const & a_vecPosition) override;
    TSBool       IsResourceLoaded() const;
    virtual bool ConvertFrom(eCSpeedTree_PS const & a_Source); // false

private:
    bCSpeedTreeResourceString m_strResourceFilePath;
    bool                      m_bEnableWind                      = true;
    bool                      m_bInfluenceGlobalAmbientOcclusion = true;
    TSF32                     m_fLoDNearDistance                 = 5000.0f;
    TSF32                     m_fLoDFarDistance                  = 20000.0f;
    TSF32                     m_fLoDFactor                       = 1.0f;
    eCSpeedTreeResource2 *    m_pResource                        = nullptr;
    eCWraper_SpeedTreeRT *    m_pInstance                        = nullptr;
};

#endif
