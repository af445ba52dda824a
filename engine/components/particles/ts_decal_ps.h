#ifndef TS_DECAL_PS_H_INCLUDED
#define TS_DECAL_PS_H_INCLUDED

// eCDecal_PS (type 92): places decals in the world. An oriented box on the
// entity (Offset, Size, DirectionOffset, with or without the entity's own
// rotation and scale) is projected onto the static meshes around it through
// the decal admin, with an image or material, optionally one tile of a
// TileCountX x TileCountY atlas (a count below 1 counts as 1), fading in,
// living for LifeTime seconds (0: unlimited) and fading out.
//
// The decals are built when the entity is cached in, and rebuilt on every
// change of a property or of the world matrix while it is cached in. While
// in the processing range the component ages and fades them every frame;
// at LifeTime they go and a temporary entity is killed. Decay fades them
// out over FadeOutTime (or removes them at once without one). A build that
// found no mesh (the meshes around may join the scene after the entity was
// cached in) is tried again on each of the next 8 frames while cached in.
// Assignment
// copies the properties only: the decals are rebuilt when the entity is
// cached in.
//
// Its block after the properties: u16 1 (any version is read).

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/types/ts_resourcestring.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine/core/ts_processor.h"
#include "engine_export.h"

class eCDecal;

class ENGINE_EXPORT eCDecal_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCDecal_PS, eCEntityPropertySet, eEPropertySetType_Decal)

public:
    static constexpr TSU16 ms_u16Version = 1;
    // The frames a build that found no mesh is tried again on.
    static constexpr TSI32 ms_iBuildRetries = 8;

    // The per-frame hook while in the processing range.
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 112;
        static constexpr TSU32 ms_u32Mask    = 0x10;

    public:
        CProcessor()                               = default;
        CProcessor(CProcessor const &)             = delete;
        CProcessor & operator=(CProcessor const &) = delete;
        ~CProcessor() override;

    public:
        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override;
        // Unregisters, then binds the component and registers.
        void         Attach(eCDecal_PS * a_pOwner);
        void         Detach();
        eCDecal_PS * GetOwner() const { return m_pOwner; }

    private:
        eCDecal_PS * m_pOwner = nullptr;
    };

    // What a build projects: the frame and the texture window.
    struct eSDecalFrame
    {
        bCVector  m_vecPosition;
        bCVector  m_vecDirection;
        bCVector  m_vecSide;
        bCVector  m_vecSize;
        bCVector2 m_vecTexOffset;
        bCVector2 m_vecTexScale;
    };

public:
    eCDecal_PS();
    eCDecal_PS(eCDecal_PS const & a_Source);
    eCDecal_PS & operator=(eCDecal_PS const & a_Source);
    ~eCDecal_PS() override;

public:
    TSU16    GetVersion() const override;
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool   IsVisual() const override { return TSTrue; }
    TSBool   IsEditorRelevant() const override { return TSTrue; }
    void     GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                             bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    TSBool   IsClassProcessible() const override { return TSTrue; }
    TSBool   IsClassProcessingEnabled() const override;
    void     EnableClassProcessing(TSBool a_bEnable) override;
    void     EnterProcessingRange() override;
    void     ExitProcessingRange() override;
    // LifeTime not 0 and a temporary entity.
    TSBool IsAutoKillEnabled() const override;
    void   Decay() override;
    // Offset - Size / 2 to Offset + Size / 2.
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void   OnProcess() override;
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                         eCCollisionDesc ** a_ppCollision) const override;
    void   OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    void   OnCacheIn() override;
    void   OnCacheOut() override;

    // The frame and the texture window of a build with the given tile
    // (clamped into the atlas) for the entity's world matrix.
    eSDecalFrame GetDecalFrame(bCMatrix const & a_matEntity, TSI32 a_iTile) const;
    // The alpha the fading gives at an age (LifeTime not reached).
    TSF32 GetAlphaAt(TSF32 a_fAge) const;

    bTValArray<eCDecal *> const & GetDecals() const { return m_arrDecals; }
    TSF32                         GetAge() const { return m_fAge; }
    TSF32                         GetCurrentAlpha() const { return m_fCurrentAlpha; }
    CProcessor const &            GetProcessor() const { return m_Processor; }

public:
    TS_PROPERTYSET_ACCESSORS(bCImageOrMaterialResourceString, ImageOrMaterial, m_strImageOrMaterial)
    TS_PROPERTYSET_ACCESSORS(TSF32, LifeTime, m_fLifeTime)
    TS_PROPERTYSET_ACCESSORS(bCVector, Size, m_vecSize)
    TS_PROPERTYSET_ACCESSORS(bCVector, Offset, m_vecOffset)
    TS_PROPERTYSET_ACCESSORS(TSBool, UseEntityDirection, m_bUseEntityDirection)
    TS_PROPERTYSET_ACCESSORS(bCEulerAngles, DirectionOffset, m_eaDirectionOffset)
    TS_PROPERTYSET_ACCESSORS(TSF32, FadeInTime, m_fFadeInTime)
    TS_PROPERTYSET_ACCESSORS(TSF32, FadeOutTime, m_fFadeOutTime)
    TS_PROPERTYSET_ACCESSORS(TSBool, CreateOnDynamicEntities, m_bCreateOnDynamicEntities)
    TS_PROPERTYSET_ACCESSORS(TSI32, TileCountX, m_iTileCountX)
    TS_PROPERTYSET_ACCESSORS(TSI32, TileCountY, m_iTileCountY)
    TS_PROPERTYSET_ACCESSORS(TSI32, TileIndex, m_iTileIndex)
    TS_PROPERTYSET_ACCESSORS(TSBool, RandomTile, m_bRandomTile)
    TS_PROPERTYSET_ACCESSORS(TSF32, BackfaceThreshold, m_fBackfaceThreshold)

protected:
    // Rebuilds the decals (age and alpha go on); false without the
    // resource or without a decal made.
    bool CreateDecals();
    void DestroyDecals(bool a_bReset);
    void DoAutoKill();
    void Invalidate();

private:
    bCImageOrMaterialResourceString m_strImageOrMaterial;
    TSF32                           m_fLifeTime                = 0.0f;
    bCVector                        m_vecSize                  = bCVector(10.0f, 10.0f, 10.0f);
    bCVector                        m_vecOffset                = bCVector(0.0f, 0.0f, 0.0f);
    TSBool                          m_bUseEntityDirection      = TSTrue;
    bCEulerAngles                   m_eaDirectionOffset        = bCEulerAngles(0.0f, 0.0f, 0.0f);
    TSF32                           m_fFadeInTime              = 0.0f;
    TSF32                           m_fFadeOutTime             = 0.0f;
    TSBool                          m_bCreateOnDynamicEntities = TSFalse;
    TSI32                           m_iTileCountX              = 1;
    TSI32                           m_iTileCountY              = 1;
    TSI32                           m_iTileIndex               = 0;
    TSBool                          m_bRandomTile              = TSFalse;
    TSF32                           m_fBackfaceThreshold       = 0.25f;
    CProcessor                      m_Processor;
    bTValArray<eCDecal *>           m_arrDecals;
    TSF32                           m_fAge          = 0.0f;
    TSF32                           m_fCurrentAlpha = 1.0f;
    TSI32                           m_iBuildRetries = 0;

    static TSBool ms_bClassProcessing;
};

#endif
