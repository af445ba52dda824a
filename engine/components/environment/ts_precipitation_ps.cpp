/*
 * Simulates falling particles in a cube that follows the camera and draws them as one set of
 * billboards. While the component is in processing range, its processor calls OnProcess, and
 * Update then moves the particles, shifts the spawn points, spawns new particles and rewrites the
 * billboard records; the render context later draws those records in the alpha pass. Particles
 * live in a fixed pool, and a stack of free indices links the code that kills them to the code
 * that spawns them. The pool, the stack and the billboard set are sized from the same maximum, so
 * a change of that property has to pass through the change notification. Spawn points remember
 * where a ray along the fall direction hit the scene, and that decides where their particles stop.
 */
#include "engine/components/environment/ts_precipitation_ps.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrctext.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "engine/core/ts_mathtypenames.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"

namespace
{
    constexpr TSU16 g_u16PrecipitationVersion    = 1;
    constexpr TSU16 g_u16PrecipitationPassMask   = 70;
    constexpr TSU32 g_u32PrecipitationTraceFlags = 0x8B;

    // The components' processing switch, one for all of them.
    TSBool & PrecipitationClassProcessing()
    {
        static TSBool s_bEnabled = TSTrue;
        return s_bEnabled;
    }

    void PrecipitationFault(bCString const & strText)
    {
        bCErrorAdmin::GetInstance().CallFaultError(strText.GetText(),
                                                   "engine/components/environment/ts_precipitation_ps", __LINE__);
    }

    // The tile's top-left texture coordinate: the index clamped to 0 … U × V
    // (the upper end included), in rows of U tiles.
    bCVector2 PrecipitationTileOrigin(TSI32 a_iTile, TSI32 a_iU, TSI32 a_iV)
    {
        // The product is taken in 64 bits so that two large tile counts cannot overflow. Both
        // counts must be at least 1, because they are divisors below; Update raises them before it
        // calls.
        TSI64 const i64Last = static_cast<TSI64>(a_iU) * a_iV;
        TSI64       i64Tile = a_iTile < 0 ? 0 : a_iTile;
        if (i64Tile > i64Last)
            i64Tile = i64Last;
        // With 4 by 2 tiles, index 5 is column 1 of row 1 and gives (0.25, 0.5); index -1 was
        // clamped to 0 and gives (0, 0).
        return bCVector2(static_cast<TSF32>(i64Tile % a_iU) / static_cast<TSF32>(a_iU),
                         static_cast<TSF32>(i64Tile / a_iU) / static_cast<TSF32>(a_iV));
    }

    // The illumination admin empties and refills the world's precipitation
    // around a device reset; a set of another class is left alone.
    void PrecipitationHook(eCEntityPropertySet & a_Set, bool a_bRestore)
    {
        // This check is what makes the static_cast below valid. A set without an object type is
        // skipped as well.
        if (!a_Set.GetObjectType() || !a_Set.GetObjectType()->IsKindOf(&eCPrecipitation_PS::GetThisType()))
            return;
        eCPrecipitation_PS & Precipitation = static_cast<eCPrecipitation_PS &>(a_Set);
        if (a_bRestore)
            Precipitation.OnRestoreResources();
        else
            Precipitation.OnResetResources();
    }

    // Its one constant object registers the two callbacks during static initialisation, so no
    // other code here has to do it. The first callback handles the reset, the second the restore.
    struct SPrecipitationHooks
    {
        SPrecipitationHooks()
        {
            eCIlluminationAdmin::SetPrecipitationHooks(
                [](eCEntityPropertySet & a_Set) { PrecipitationHook(a_Set, false); },
                [](eCEntityPropertySet & a_Set) { PrecipitationHook(a_Set, true); });
        }
    } const g_PrecipitationHooks;

    // Inside or on the box on all three axes (the box's own test, inline for
    // the per-particle loops).
    inline bool PrecipitationInside(bCBox const & a_Box, bCVector const & a_vecPoint)
    {
        bCVector const & vecMin = a_Box.GetMin();
        bCVector const & vecMax = a_Box.GetMax();
        return a_vecPoint[0] >= vecMin[0] && a_vecPoint[0] <= vecMax[0] && a_vecPoint[1] >= vecMin[1] &&
               a_vecPoint[1] <= vecMax[1] && a_vecPoint[2] >= vecMin[2] && a_vecPoint[2] <= vecMax[2];
    }

    TSF32 PrecipitationDot(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        return bCVector::DotProduct(a_vecA, a_vecB);
    }
} // namespace

#define TS_PRECIPITATION_PROPERTY(MEMBER, NAME)                                                                        \
    TS_PROPERTY_MEMBER(eCPrecipitation_PS, MEMBER, NAME, "", "", bEPropertyType_Category, 0)
// The same shorthand with a text converter for two-component vectors. Both macros are undefined
// after the list.
#define TS_PRECIPITATION_VECTOR2_PROPERTY(MEMBER, NAME)                                                                \
    TS_PROPERTY_MEMBER_CONV(eCPrecipitation_PS, MEMBER, eCTexCoordVector2Text, NAME, "", "", bEPropertyType_Category, 0)

// The names registered here are also the strings that OnNotifyPropertyValueChangedExitEx compares,
// so renaming a property means changing both places.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCPrecipitation_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER_CONV(eCPrecipitation_PS, m_strTexture, bCPropertyTypeConverterImageResource, "Texture", "", "",
                            bEPropertyType_Category, 0);
    TS_PRECIPITATION_PROPERTY(m_fPrecipitationCubeSize, "PrecipitationCubeSize");
    TS_PRECIPITATION_PROPERTY(m_u32MaxParticles, "MaxParticles");
    TS_PRECIPITATION_PROPERTY(m_iParticlesPerSecond, "ParticlesPerSecond");
    TS_PRECIPITATION_PROPERTY(m_vecDirection, "Direction");
    TS_PRECIPITATION_VECTOR2_PROPERTY(m_vecSpeedMinMax, "SpeedMinMax");
    TS_PRECIPITATION_VECTOR2_PROPERTY(m_vecSize, "Size");
    TS_PRECIPITATION_PROPERTY(m_u32MaxSpawnPoints, "MaxSpawnPoints");
    TS_PRECIPITATION_PROPERTY(m_fDirectionScale, "DirectionScale");
    TS_PRECIPITATION_PROPERTY(m_iTextureTileCountU, "TextureTileCountU");
    TS_PRECIPITATION_PROPERTY(m_iTextureTileCountV, "TextureTileCountV");
    TS_PRECIPITATION_PROPERTY(m_iCurrentTextureTile, "CurrentTextureTile");
    TS_PRECIPITATION_PROPERTY(m_fSpawnPointDizzer, "SpawnPointDizzer");
    TS_PRECIPITATION_PROPERTY(m_fJitterPower, "JitterPower");
    TS_PRECIPITATION_PROPERTY(m_fJitterSpeed, "JitterSpeed");
    TS_PRECIPITATION_PROPERTY(m_fSplashDuration, "SplashDuration");
    TS_PRECIPITATION_PROPERTY(m_iSplashTextureTile, "SplashTextureTile");
    TS_PRECIPITATION_VECTOR2_PROPERTY(m_vecSplashSizeScale, "SplashSizeScale");
}

#undef TS_PRECIPITATION_VECTOR2_PROPERTY
#undef TS_PRECIPITATION_PROPERTY

// --- processor --------------------------------------------------------------

eCPrecipitation_PS::CProcessor::~CProcessor()
{
    // SetOwner may already have unregistered the processor, as the component's destructor does,
    // hence the test.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void eCPrecipitation_PS::CProcessor::OnProcess()
{
    // The class-wide switch is read on each call, so turning it off halts the components without
    // unregistering their processors.
    if (m_pOwner && PrecipitationClassProcessing())
        m_pOwner->OnProcess();
}

void eCPrecipitation_PS::CProcessor::SetOwner(eCPrecipitation_PS * a_pOwner)
{
    // Leaving the old registration first keeps the processor from being registered twice when an
    // owner is set again. A null owner ends here unregistered.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    m_pOwner = a_pOwner;
    if (m_pOwner)
        eCProcessor::GetInstance().Register(this);
}

// --- life cycle -------------------------------------------------------------

eCPrecipitation_PS::eCPrecipitation_PS()
{
    // Comes before the defaults because it nulls the shader and sampler pointers and gives the
    // cube a centre, around which PlaceSpawnPoints scatters its points.
    Invalidate();
    // As the class registry's binding leaves a new object.
    eCPrecipitation_PS::PostInitializeProperties();
}

eCPrecipitation_PS::eCPrecipitation_PS(eCPrecipitation_PS const & a_Source) : eCEntityPropertySet()
{
    Invalidate();
    // The base is default-constructed, so whatever is taken from the source arrives through
    // CopyFrom, on top of a complete set of defaults.
    eCPrecipitation_PS::PostInitializeProperties();
    CopyFrom(a_Source, TSFalse);
}

eCPrecipitation_PS::~eCPrecipitation_PS()
{
    // Unregistering comes first, so that the processor cannot call into a component whose
    // resources are already released.
    m_Processor.SetOwner(nullptr);
    if (m_pSampler)
        m_pSampler->ReleaseReference();
    if (m_pShader)
        m_pShader->ReleaseReference();
    m_pSampler = nullptr;
    m_pShader  = nullptr;
}

// Drops the pointers without releasing them. A caller that still holds references has to release
// them first, as Destroy does.
void eCPrecipitation_PS::Invalidate()
{
    // Far from the usual camera positions, so the first Update normally finds no overlap with the
    // old cube, moves every spawn point to the camera and fills the whole cube at once.
    m_vecCubeCentre = bCVector(100000.0f);
    m_arrSpawnPoints.RemoveAll();
    m_arrFreeStack.RemoveAll();
    m_arrParticles.RemoveAll();
    m_pShader  = nullptr;
    m_pSampler = nullptr;
}

TSU16 eCPrecipitation_PS::GetVersion() const
{
    return g_u16PrecipitationVersion;
}

TSBool eCPrecipitation_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool eCPrecipitation_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16PrecipitationVersion);
}

bEResult eCPrecipitation_PS::Create()
{
    // A second Create on a valid component changes nothing and reports success.
    if (IsValid())
        return bEResult_Ok;
    eCEntityPropertySet::Create();
    m_Billboards.Create(true, eCGfxShared::eECmpFunc_LessEqual, eCGfxShared::eEWrite_Off, 0);
    return CreateShader() ? bEResult_Ok : bEResult_False;
}

void eCPrecipitation_PS::Destroy()
{
    // Both references are released here because the Invalidate call further down would merely
    // forget the pointers.
    if (m_pSampler)
        m_pSampler->ReleaseReference();
    m_pSampler = nullptr;
    if (m_pShader)
        m_pShader->ReleaseReference();
    m_pShader = nullptr;
    m_Billboards.Destroy();
    Invalidate();
    eCEntityPropertySet::Destroy();
}

bEResult eCPrecipitation_PS::PostInitializeProperties()
{
    m_fPrecipitationCubeSize = 1000.0f;
    m_iParticlesPerSecond    = 0;
    m_vecSpeedMinMax         = bCVector2(800.0f, 1000.0f);
    m_vecDirection           = bCVector(0.0f, -1.0f, 0.0f);
    m_vecDirection.NormalizeSafe();
    m_vecSize             = bCVector2(0.2f, 0.2f);
    m_fDirectionScale     = 5.0f;
    m_fJitterPower        = 0.0f;
    m_fJitterSpeed        = 2.0f;
    m_iTextureTileCountU  = 1;
    m_iTextureTileCountV  = 1;
    m_iCurrentTextureTile = 0;
    m_fSpawnPointDizzer   = 20.0f;
    // The binding resets signed integers to 0; a new component's splash
    // tile is -1 (which acts as tile 0).
    m_iSplashTextureTile = -1;
    // The pool and the spawn points have to match these counts. They are set last, after the cube
    // size that PlaceSpawnPoints spreads its points by.
    SetMaxParticles(3000);
    SetMaxSpawnPoints(500);
    return eCEntityPropertySet::PostInitializeProperties();
}

// --- reactions --------------------------------------------------------------

void eCPrecipitation_PS::KillAll()
{
    // The pool must already hold m_u32MaxParticles entries, or the stack would name slots that do
    // not exist. The particles vanish at once, without a splash.
    TSI32 const iCount = static_cast<TSI32>(m_u32MaxParticles);
    m_arrFreeStack.SetCountExact(iCount);
    for (TSI32 i = 0; i < m_arrParticles.GetCount(); ++i)
        m_arrParticles[i].m_bDead = TSTrue;
    // The stack ends up holding 0 to count - 1 once each. Spawn takes from the end, so the highest
    // index is used first.
    for (TSI32 i = 0; i < iCount; ++i)
        m_arrFreeStack[i] = i;
}

void eCPrecipitation_PS::PlaceSpawnPoints()
{
    // Resizes the list and scatters all points anew, old ones included, since a changed cube size
    // makes their former positions useless.
    TSI32 const iCount = static_cast<TSI32>(m_u32MaxSpawnPoints);
    TSI32 const iOld   = m_arrSpawnPoints.GetCount();
    m_arrSpawnPoints.SetCountExact(iCount);
    for (TSI32 i = iOld; i < iCount; ++i)
        m_arrSpawnPoints[i] = eSPrecipitationSpawnPoint();
    bCMersenneTwister & Random = bCMersenneTwister::GetInstance();
    TSF32 const         fSize  = m_fPrecipitationCubeSize;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        eSPrecipitationSpawnPoint & Point = m_arrSpawnPoints[i];
        // Three named draws fix the order x, y, z; as arguments of one call their order of
        // evaluation would be unspecified.
        TSF32 const                 fX    = Random.Rand(-fSize, fSize);
        TSF32 const                 fY    = Random.Rand(-fSize, fSize);
        TSF32 const                 fZ    = Random.Rand(-fSize, fSize);
        Point.m_vecPosition               = m_vecCubeCentre + bCVector(fX, fY, fZ);
        // The ray is put off until a spawn attempt picks the point, so placing many points costs
        // no physics queries.
        Point.m_bNeedsTrace               = TSTrue;
    }
}

TSBool eCPrecipitation_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // strcmp must not be given a null pointer, so a missing name goes straight to the base class.
    if (!a_pcName)
        return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
    if (std::strcmp(a_pcName, "Texture") == 0)
    {
        // Before CreateShader has run there is no sampler to tell; CreateShader then reads
        // m_strTexture itself.
        if (m_pSampler)
            m_pSampler->SetImageFilePath(m_strTexture);
    }
    else if (std::strcmp(a_pcName, "MaxParticles") == 0)
    {
        // The limit is applied before the count sizes anything, so the billboards, the pool and
        // the free stack agree on the reduced number.
        if (m_u32MaxParticles > ms_u32MaxParticles)
        {
            PrecipitationFault(bCString::GetFormattedString(
                "eCPrecipitation_PS - MaxParticles %u is above the %u one billboard set holds; %u are used",
                m_u32MaxParticles, ms_u32MaxParticles, ms_u32MaxParticles));
            m_u32MaxParticles = ms_u32MaxParticles;
        }
        m_Billboards.SetBillboardCount(static_cast<TSI32>(m_u32MaxParticles));
        m_arrParticles.SetCountExact(static_cast<TSI32>(m_u32MaxParticles));
        for (TSI32 i = 0; i < m_arrParticles.GetCount(); ++i)
            m_arrParticles[i] = eSPrecipitationParticle();
        // Must follow the resize: it rebuilds the free stack from the new count, dropping indices
        // beyond a smaller pool.
        KillAll();
    }
    else if (std::strcmp(a_pcName, "MaxSpawnPoints") == 0 || std::strcmp(a_pcName, "PrecipitationCubeSize") == 0)
    {
        if (m_u32MaxSpawnPoints > ms_u32MaxSpawnPoints)
        {
            PrecipitationFault(bCString::GetFormattedString(
                "eCPrecipitation_PS - MaxSpawnPoints %u is above the limit of %u; %u are used", m_u32MaxSpawnPoints,
                ms_u32MaxSpawnPoints, ms_u32MaxSpawnPoints));
            m_u32MaxSpawnPoints = ms_u32MaxSpawnPoints;
        }
        PlaceSpawnPoints();
    }
    else if (std::strcmp(a_pcName, "Direction") == 0)
    {
        // Unit length matters: Update treats dot products with the direction as distances, and
        // Trace scales it to get its ray length.
        m_vecDirection.NormalizeSafe();
        // The pool keeps its size; a stored count above it leaves no slot
        // the free stack could name twice.
        if (static_cast<TSU32>(m_arrParticles.GetCount()) != m_u32MaxParticles)
        {
            m_arrParticles.SetCountExact(static_cast<TSI32>(m_u32MaxParticles));
            for (TSI32 i = 0; i < m_arrParticles.GetCount(); ++i)
                m_arrParticles[i] = eSPrecipitationParticle();
        }
        // Live particles carry hit points traced along the old direction, which say nothing about
        // the new path.
        KillAll();
    }
    else if (std::strcmp(a_pcName, "TextureTileCountU") == 0 || std::strcmp(a_pcName, "TextureTileCountV") == 0)
    {
        TSI32 const iValue = a_pcName[17] == 'U' ? m_iTextureTileCountU : m_iTextureTileCountV;
        if (iValue < 1)
            PrecipitationFault(
                bCString::GetFormattedString("eCPrecipitation_PS - %s %d is below 1; 1 is used", a_pcName, iValue));
    }
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

bool eCPrecipitation_PS::CreateShader()
{
    // An existing shader is kept, so a repeated call neither creates a second one nor loses the
    // reference to the first.
    if (m_pShader)
        return true;
    m_pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
    if (!m_pShader)
        return true;
    m_pShader->PostInitializeProperties();
    m_pShader->SetBlendMode(eEShaderMaterialBlendMode_AlphaBlend);
    m_pShader->SetTransformationType(eEShaderMaterialTransformation_Billboard);
    m_pShader->SetDisableLighting(true);
    m_pShader->SetMaxShaderVersion(eEShaderMaterialVersion_3_0);
    m_Billboards.SetShader(m_pShader);
    m_pSampler = static_cast<eCColorSrcSampler *>(eCColorSrcSampler::CreateObject());
    if (m_pSampler)
    {
        m_pSampler->PostInitializeProperties();
        m_pShader->AddEllement(m_pSampler);
        // The texture may have been set while there was no sampler, in which case the change
        // notification had nothing to update.
        m_pSampler->SetImageFilePath(m_strTexture);
        m_pShader->AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(m_pSampler);
    }
    return true;
}

// --- the other operations ---------------------------------------------------

TSBool eCPrecipitation_PS::IsVisual() const
{
    return TSTrue;
}

TSBool eCPrecipitation_PS::IsEditorRelevant() const
{
    return TSTrue;
}

eCRenderContext * eCPrecipitation_PS::CreateRenderContext()
{
    eCPrecipitationRenderContext * pContext = new eCPrecipitationRenderContext;
    // The context gets this set as its property set; its RenderAlpha casts that back to
    // eCPrecipitation_PS and depends on it being one.
    pContext->Create(GetGeometryEntity(), this);
    return pContext;
}

void eCPrecipitation_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                         bTObjArray<eCTemplateEntityProxy> &)
{
    if (!m_strTexture.IsEmpty())
        a_arrResources.Add(m_strTexture);
}

TSBool eCPrecipitation_PS::IsClassProcessible() const
{
    return TSTrue;
}

TSBool eCPrecipitation_PS::IsClassProcessingEnabled() const
{
    return PrecipitationClassProcessing();
}

void eCPrecipitation_PS::EnableClassProcessing(TSBool a_bEnable)
{
    // The switch is shared, so calling this on one component starts or stops the stepping of all
    // of them.
    PrecipitationClassProcessing() = a_bEnable;
}

void eCPrecipitation_PS::EnterProcessingRange()
{
    // Entering the range registers the processor and leaving it unregisters, so a component out of
    // range takes no simulation step.
    m_Processor.SetOwner(this);
    eCEntityPropertySet::EnterProcessingRange();
}

void eCPrecipitation_PS::ExitProcessingRange()
{
    m_Processor.SetOwner(nullptr);
    eCEntityPropertySet::ExitProcessingRange();
}

void eCPrecipitation_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // The particles surround the camera rather than the entity, so the bounds reach 1e10 each way
    // instead of following the entity's place.
    a_Box.SetBox(bCVector(-1e10f), bCVector(1e10f));
}

void eCPrecipitation_PS::OnProcess()
{
    // Without a camera the step is skipped and the particles stay where they are; the base class
    // is still processed.
    if (eCCameraBase * pCamera = eCRuntimeState::sGetCurrentCamera())
        Update(pCamera->GetPosition());
    eCEntityPropertySet::OnProcess();
}

void eCPrecipitation_PS::RenderAlpha()
{
    // The records hold world positions already, hence the identity matrix.
    if (IsRenderingEnabled())
        m_Billboards.Render(bCMatrix::GetIdentity());
}

TSI32 eCPrecipitation_PS::GetNumParticlesAlive() const
{
    // Dead slots wait on the free stack, so no count over the pool is needed: 3,000 slots with
    // 2,990 free leave 10 alive.
    return m_arrParticles.GetCount() - m_arrFreeStack.GetCount();
}

void eCPrecipitation_PS::OnResetResources()
{
    // The pool is left alone. While the set is empty Update goes on simulating, and FillBillboards
    // finds no capacity and asks for nothing to be drawn.
    m_Billboards.SetBillboardCount(0);
}

void eCPrecipitation_PS::OnRestoreResources()
{
    // Has to be the pool's count again, so that each live particle can get a record; the next
    // FillBillboards writes them.
    m_Billboards.SetBillboardCount(static_cast<TSI32>(m_u32MaxParticles));
}

// --- the simulation step ----------------------------------------------------

TSF32 eCPrecipitation_PS::EntryParameter(bCVector const & a_vecPoint, bCVector const & a_vecMin,
                                         bCVector const & a_vecMax) const
{
    // The slab entry of the line a_vecPoint + e × D, unlimited backwards:
    // the largest of the per-axis entries.
    TSF32 fEntry = -FLT_MAX;
    // Marks whether an axis has contributed yet. An axis along which the direction is zero is
    // passed over, which also avoids dividing by zero.
    bool  bAny   = false;
    for (TSI32 i = 0; i < 3; ++i)
    {
        TSF32 const fD = m_vecDirection[i];
        if (fD > 0.0f)
        {
            // Moving towards positive values, the line enters this axis through its minimum side.
            // The largest entry is kept because the line is inside the box only after it has
            // entered on each axis.
            TSF32 const fAxis = (a_vecMin[i] - a_vecPoint[i]) / fD;
            fEntry            = bAny && fEntry > fAxis ? fEntry : fAxis;
            bAny              = true;
        }
        else if (fD < 0.0f)
        {
            // Falling along (0, -1, 0) from y = 300 in a box whose top is 1,000 gives (1000 - 300)
            // / -1 = -700, and stepping -700 along the fall leads up to y = 1,000.
            TSF32 const fAxis = (a_vecMax[i] - a_vecPoint[i]) / fD;
            fEntry            = bAny && fEntry > fAxis ? fEntry : fAxis;
            bAny              = true;
        }
    }
    return bAny ? fEntry : 0.0f;
}

void eCPrecipitation_PS::Trace(eSPrecipitationSpawnPoint & a_Point, TSF32 a_fBack, TSF32 a_fLength) const
{
    // Both flags are cleared before the scene is looked up, so without a scene the point counts as
    // traced with no hit and is not retried until it moves.
    a_Point.m_bNeedsTrace   = TSFalse;
    a_Point.m_bHasHitPoint  = TSFalse;
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    if (!pScene)
        return;
    // The ray starts far upstream so that cover above the cube is found as well. With a cube size
    // of 1,000, Update's steady spawning passes 10,000 back and 12,000 long, so the ray ends 2,000
    // beyond the point.
    bCVector const vecStart = a_Point.m_vecPosition - m_vecDirection * a_fBack;
    bCVector const vecRay   = m_vecDirection * a_fLength;
    pScene->TraceRayNearestHit(vecStart, vecRay, nullptr, g_u32PrecipitationTraceFlags, nullptr,
                               static_cast<eEPropertySetType>(0), static_cast<eEShapeGroup>(0));
    eCPhysicQueryReport const * pReport = pScene->GetQueryReport();
    // The report is copied into the point straight after the trace; a missing report counts as no
    // hit.
    a_Point.m_bHasHitPoint              = pReport && pReport->m_bHit;
    if (a_Point.m_bHasHitPoint)
        a_Point.m_vecHitPoint = pReport->m_vecImpact;
}

void eCPrecipitation_PS::Spawn(eSPrecipitationSpawnPoint const & a_Point, bCVector const & a_vecAt,
                               bCVector2 const & a_vecTile)
{
    // With no free slot the request is dropped, so the pool never grows while it is spawning.
    TSI32 const iTop = m_arrFreeStack.GetCount() - 1;
    if (iTop < 0)
        return;
    eSPrecipitationParticle & Particle = m_arrParticles[m_arrFreeStack[iTop]];
    Particle.m_bDead                   = TSFalse;
    Particle.m_fSpeed          = bCMersenneTwister::GetInstance().Rand(m_vecSpeedMinMax[0], m_vecSpeedMinMax[1]);
    // The particle takes its own copy of the hit, because the spawn point may be mirrored
    // elsewhere while the particle is still falling.
    Particle.m_vecHitPoint     = a_Point.m_vecHitPoint;
    Particle.m_bHasHitPoint    = a_Point.m_bHasHitPoint;
    Particle.m_vecPosition     = a_vecAt;
    Particle.m_vecTileOrigin   = a_vecTile;
    // Zero marks a falling particle and a positive value a splash; both Update and FillBillboards
    // tell the two apart by it.
    Particle.m_fSplashTimeLeft = 0.0f;
    // Also a copy, since a splash changes its particle's size and the next user of the slot must
    // start from the configured one.
    Particle.m_vecSize         = m_vecSize;
    // Shortening the stack takes the slot out of it, so no other spawn can claim it until the
    // particle dies.
    m_arrFreeStack.SetCountExact(iTop);
}

void eCPrecipitation_PS::Update(bCVector const & a_vecCameraPosition)
{
    Update(a_vecCameraPosition, eCTimer::GetInstance().GetFrameTimeInSeconds());
}

void eCPrecipitation_PS::Update(bCVector const & a_vecCameraPosition, TSF32 a_fFrameTime)
{
    bCMersenneTwister & Random = bCMersenneTwister::GetInstance();
    bCVector const &    D      = m_vecDirection;
    // A zero direction spawns and moves nothing (every position would be
    // undefined along it).
    bool const  bDirection = D.GetSquareMagnitude() > 0.0f;
    TSF32 const fDt        = a_fFrameTime;
    TSF32 const fS         = m_fPrecipitationCubeSize;
    TSI32 const iRate      = m_iParticlesPerSecond;
    // The stored counts may be below 1 and are divisors in PrecipitationTileOrigin, so they are
    // raised here.
    TSI32 const iU         = m_iTextureTileCountU < 1 ? 1 : m_iTextureTileCountU;
    TSI32 const iV         = m_iTextureTileCountV < 1 ? 1 : m_iTextureTileCountV;
    TSF32 const fDizzer    = m_fSpawnPointDizzer;

    // Step 1: the frame's spawn count (the fraction is dropped), the boxes.
    TSI32 const     iSpawnCount = g_TruncToI32(static_cast<TSF64>(static_cast<TSF32>(iRate) * fDt));
    // Built from the centre the last Update left behind, so it must be taken before
    // m_vecCubeCentre is overwritten further down.
    bCBox const     Previous(m_vecCubeCentre, fS);
    bCBox const     Current(a_vecCameraPosition, fS);
    // The margin of a fifth keeps particles alive that the random sideways shift puts slightly
    // outside the cube: a size of 1,000 allows 1,200, while the default shift is at most 20.
    bCBox const     Outer(a_vecCameraPosition, 1.2f * fS);
    TSI32 const     iPool     = m_arrParticles.GetCount();
    bCVector2 const vecSplash = PrecipitationTileOrigin(m_iSplashTextureTile, iU, iV);

    // Step 2: advance the particles and the splashes. The direction and the
    // outer cube are copied into locals: the stores into the particles
    // would otherwise make the compiler load them again for each one.
    bCVector const vecFall(D[0], D[1], D[2]);
    TSF32 const    fOuterMinX = Outer.GetMin()[0], fOuterMinY = Outer.GetMin()[1], fOuterMinZ = Outer.GetMin()[2];
    TSF32 const    fOuterMaxX = Outer.GetMax()[0], fOuterMaxY = Outer.GetMax()[1], fOuterMaxZ = Outer.GetMax()[2];
    if (bDirection && GetNumParticlesAlive() > 0)
        for (TSI32 i = 0; i < iPool; ++i)
        {
            eSPrecipitationParticle & Particle = m_arrParticles[i];
            if (Particle.m_bDead)
                continue;
            bool bKill = false;
            // A splash stays in place; it just runs down its time and changes size.
            if (Particle.m_fSplashTimeLeft > 0.0f)
            {
                Particle.m_fSplashTimeLeft -= fDt;
                if (Particle.m_fSplashTimeLeft < 0.0f)
                    bKill = true;
                else
                {
                    // The scale is a change per second. A negative one shrinks the splash, which
                    // dies early once either side falls below zero.
                    Particle.m_vecSize += m_vecSplashSizeScale * fDt;
                    bKill = Particle.m_vecSize[0] < 0.0f || Particle.m_vecSize[1] < 0.0f;
                }
            }
            else
            {
                // Kept in a local because the splash code below still needs the position before
                // this move.
                bCVector   vecNext = Particle.m_vecPosition + vecFall * (Particle.m_fSpeed * fDt);
                bool const bInside = vecNext[0] >= fOuterMinX && vecNext[0] <= fOuterMaxX && vecNext[1] >= fOuterMinY &&
                                     vecNext[1] <= fOuterMaxY && vecNext[2] >= fOuterMinZ && vecNext[2] <= fOuterMaxZ;
                bKill = !bInside;
                // A negative product means the step went past the hit: falling straight down with
                // the hit at y = 10 and the next position at y = 8, it is (10 - 8) * -1 = -2.
                if (bInside && Particle.m_bHasHitPoint &&
                    PrecipitationDot(Particle.m_vecHitPoint - vecNext, vecFall) < 0.0f)
                {
                    bKill = true;
                    if (m_fSplashDuration > 0.0f)
                    {
                        // Moves along the particle's own path to the height of the hit, keeping
                        // its sideways offset: from (5, 30, 0) with a hit at (0, 10, 0) and a
                        // downward fall, the splash sits at (5, 10, 0).
                        vecNext = Particle.m_vecPosition +
                                  D * PrecipitationDot(Particle.m_vecHitPoint - Particle.m_vecPosition, D);
                        // From here on the slot is a splash. It stays off the free stack until its
                        // time or its size runs out.
                        Particle.m_vecTileOrigin   = vecSplash;
                        Particle.m_fSplashTimeLeft = m_fSplashDuration;
                        Particle.m_vecSize += m_vecSplashSizeScale * fDt;
                        bKill = Particle.m_vecSize[0] < 0.0f || Particle.m_vecSize[1] < 0.0f;
                    }
                }
                Particle.m_vecPosition = vecNext;
            }
            if (bKill)
            {
                Particle.m_bDead = TSTrue;
                // Dead slots are skipped at the top of the loop, so an index is added once per
                // death. The spawning steps below can reuse it within this same call.
                m_arrFreeStack.Add(i);
            }
        }

    // Step 3: the tile of new particles.
    bCVector2 const vecTile = PrecipitationTileOrigin(m_iCurrentTextureTile, iU, iV);

    // Step 4: the cube follows the camera; the spawn points it left behind
    // are mirrored into the region it entered, which is filled at once.
    bCBox const Overlap    = Previous.GetIntersected(Current);
    bool const  bOverlap   = Overlap.IsValid();
    TSF32 const fMeanSpeed = (m_vecSpeedMinMax[0] + m_vecSpeedMinMax[1]) * 0.5f;
    // The mean time in seconds to fall through the cube: at size 1,000 and speeds of 800 to 1,000
    // it is 2,000 / 900, about 2.2.
    TSF32 const fCrossing  = (2.0f * fS) / fMeanSpeed;
    TSF32 const fUncovered = bOverlap ? 1.0f - Overlap.GetVolume() / Current.GetVolume() : 1.0f;
    // As many particles as steady rain would have in the new region. If the camera moves 500 along
    // x with a cube size of 1,000, a quarter is uncovered; at 1,000 per second that gives 0.25 *
    // 2.22 * 1,000, about 555.
    TSI32 const iRefill    = g_TruncToI32(static_cast<TSF64>(fUncovered * fCrossing * static_cast<TSF32>(iRate)));
    m_arrMoved.RemoveAll();
    for (TSI32 i = 0; i < m_arrSpawnPoints.GetCount(); ++i)
    {
        eSPrecipitationSpawnPoint & Point = m_arrSpawnPoints[i];
        // Points in the shared part keep their place and their traced hit, so a slow camera causes
        // few new rays.
        if (bOverlap && PrecipitationInside(Overlap, Point.m_vecPosition))
            continue;
        // Reflects the old cube onto the new one. When x moves from -1,000..1,000 to -500..1,500,
        // a point at -900 becomes 1,500 - 100 = 1,400, inside the strip just entered.
        Point.m_vecPosition  = Current.GetMax() - (Point.m_vecPosition - Previous.GetMin());
        Point.m_bHasHitPoint = TSFalse;
        // The remembered hit belonged to the old position, so a new ray is needed before the point
        // is used.
        Point.m_bNeedsTrace  = TSTrue;
        m_arrMoved.Add(i);
    }
    if (bDirection && !m_arrMoved.IsEmpty() && iRate > 0 && iRefill > 0)
    {
        TSI32 const iFree     = m_arrFreeStack.GetCount();
        // A rejected attempt below is not repeated, so fewer particles than this may appear.
        TSI32 const iAttempts = iFree < iRefill ? iFree : iRefill;
        for (TSI32 a = 0; a < iAttempts; ++a)
        {
            eSPrecipitationSpawnPoint & Point =
                m_arrSpawnPoints[m_arrMoved[Random.RandCount(static_cast<TSU32>(m_arrMoved.GetCount()))]];
            // Adds a random depth to the entry point, so the region fills throughout instead of
            // starting as one sheet: at size 1,000 the particles begin 100 to 1,900 past the
            // upstream face.
            TSF32 const fEntry =
                EntryParameter(Point.m_vecPosition, Current.GetMin(), Current.GetMax()) + Random.Rand(0.1f, 1.9f) * fS;
            bCVector vecAt = Point.m_vecPosition + D * fEntry;
            // The shift spreads particles that share a spawn point. It applies to x and z, so the
            // height is untouched.
            vecAt[0] += Random.Rand(-fDizzer, fDizzer);
            vecAt[2] += Random.Rand(-fDizzer, fDizzer);
            // Outside the outer cube the particle would normally be killed by the next step, so no
            // slot is spent on it.
            if (!Outer.Contains(vecAt))
                continue;
            // This ray starts further upstream than in step 5, yet ends at the same distance past
            // the point: 22 - 20 and 12 - 10 are both two cube sizes.
            if (Point.m_bNeedsTrace)
                Trace(Point, 20.0f * fS, 22.0f * fS);
            // A negative product means the chosen place already lies beyond the hit, for instance
            // under a roof, where nothing should fall.
            if (Point.m_bHasHitPoint && PrecipitationDot(Point.m_vecHitPoint - vecAt, D) < 0.0f)
                continue;
            Spawn(Point, vecAt, vecTile);
        }
    }
    m_arrMoved.RemoveAll();
    // The next Update takes this as its previous cube; the mirroring above relied on the old value
    // through Previous.
    m_vecCubeCentre = a_vecCameraPosition;

    // Step 5: this frame's particles on the upstream face.
    TSI32 const iPoints = m_arrSpawnPoints.GetCount();
    if (bDirection && iRate > 0 && iPoints > 0 && iSpawnCount > 0)
    {
        TSI32 const iFree     = m_arrFreeStack.GetCount();
        // Slots used up by the refill above are no longer available here, so after a large camera
        // jump the refill comes first.
        TSI32 const iAttempts = iFree < iSpawnCount ? iFree : iSpawnCount;
        for (TSI32 a = 0; a < iAttempts; ++a)
        {
            // Picks among all points, moved or not, unlike the refill, which draws from the moved
            // ones.
            eSPrecipitationSpawnPoint & Point = m_arrSpawnPoints[Random.RandCount(static_cast<TSU32>(iPoints))];
            if (Point.m_bNeedsTrace)
                Trace(Point, 10.0f * fS, 12.0f * fS);
            // The point lends its line of fall; the particle starts where that line enters the
            // cube, so it crosses the full depth.
            bCVector vecAt =
                Point.m_vecPosition + D * EntryParameter(Point.m_vecPosition, Current.GetMin(), Current.GetMax());
            vecAt[0] += Random.Rand(-fDizzer, fDizzer);
            vecAt[2] += Random.Rand(-fDizzer, fDizzer);
            if (Point.m_bHasHitPoint && PrecipitationDot(Point.m_vecHitPoint - vecAt, D) < 0.0f)
                continue;
            Spawn(Point, vecAt, vecTile);
        }
    }

    // Step 6: one billboard per live particle.
    TSI32 const iAlive = GetNumParticlesAlive();
    // Runs even with nothing alive, because the render count of the previous frame has to drop to
    // zero.
    FillBillboards(iAlive > 0 ? static_cast<TSU32>(iAlive) : 0);
}

void eCPrecipitation_PS::FillBillboards(TSU32 a_u32Alive)
{
    // Between a device reset and the restore the set holds no records.
    eCSkyObject::eSSkyObjectBillboard * pRecords    = m_Billboards.AccessBillboards();
    // The set's own count is read rather than m_u32MaxParticles, since the two differ while the
    // resources are reset.
    TSU32 const                         u32Capacity = static_cast<TSU32>(m_Billboards.GetBillboardCount());
    TSU32                               u32Filled   = 0;
    if (a_u32Alive > 0 && pRecords && u32Capacity > 0)
    {
        bCVector d = m_vecDirection;
        // In view space x and y are the screen's axes, so the billboard axes can be built from the
        // fall as it appears on screen. Without a camera the world direction is used as it is.
        if (eCCameraBase * pCamera = eCRuntimeState::sGetCurrentCamera())
            d.SetTransformedDirection(m_vecDirection, pCamera->GetViewMatrix());
        d.Normalize();
        // Stretch follows how much of the fall is visible: at a scale of 5, a fall across the
        // screen gives 1 * 5 + 1 = 6, and one straight along the view gives 1.
        TSF32 const    fStretch = bCVector2(d[0], d[1]).GetMagnitude() * m_fDirectionScale + 1.0f;
        bCVector const vecZ(0.0f, 0.0f, 1.0f);
        // The cross product with z turns the screen direction by a quarter: a fall of (0, -1, 0)
        // gives a = (1, 0, 0), across the fall, and then b = (0, 1, 0), along it. That is why b
        // alone gets the stretch.
        bCVector       a = bCVector::CrossProduct(vecZ, d);
        // A fall straight along the view has no screen direction: the
        // screen's own axes stand in.
        if (a.GetSquareMagnitude() == 0.0f)
            a = bCVector(1.0f, 0.0f, 0.0f);
        a.Normalize();
        bCVector b = bCVector::CrossProduct(vecZ, a);
        b.Normalize();
        TSI32 const iU      = m_iTextureTileCountU < 1 ? 1 : m_iTextureTileCountU;
        TSI32 const iV      = m_iTextureTileCountV < 1 ? 1 : m_iTextureTileCountV;
        TSF32 const fTileU  = 1.0f / static_cast<TSF32>(iU);
        TSF32 const fTileV  = 1.0f / static_cast<TSF32>(iV);
        bool const  bJitter = m_fJitterPower > 0.0f && m_fJitterSpeed > 0.0f;
        // Bounds the writes by both numbers, so a set smaller than the live count is not overrun.
        TSU32 const u32Last = a_u32Alive < u32Capacity ? a_u32Alive : u32Capacity;
        // The frame's constants in locals, so that the stores into the
        // records do not make the compiler load them again.
        TSF32 const                     fA0 = a[0], fA1 = a[1], fB0 = b[0], fB1 = b[1];
        TSF32 const                     fJitterSpeed = m_fJitterSpeed, fJitterPower = m_fJitterPower;
        // An empty pool has no element 0 to take the address of; null plus zero then makes the
        // loop end at once.
        eSPrecipitationParticle const * pParticle = m_arrParticles.IsEmpty() ? nullptr : &m_arrParticles[0];
        eSPrecipitationParticle const * pEnd      = pParticle + m_arrParticles.GetCount();
        for (; pParticle != pEnd && u32Filled < u32Last; ++pParticle)
        {
            eSPrecipitationParticle const & Particle = *pParticle;
            if (Particle.m_bDead)
                continue;
            // The record index advances for live particles alone, so the records are packed from
            // the front, as the render count expects.
            eCSkyObject::eSSkyObjectBillboard & Record = pRecords[u32Filled++];
            TSF32 const                         fSizeA = Particle.m_vecSize[0];
            TSF32 const                         fSizeB = Particle.m_vecSize[1];
            // A falling drop is stretched along its screen direction; a
            // splash keeps its size (times 1 changes no bit).
            TSF32 const fScale = Particle.m_fSplashTimeLeft == 0.0f ? fStretch : 1.0f;
            Record.m_vecAxisA  = bCVector2(fA0 * fSizeA, fA1 * fSizeA);
            Record.m_vecAxisB  = bCVector2(fB0 * fSizeB * fScale, fB1 * fSizeB * fScale);
            Record.m_u32Colour = 0xFFFFFFFFu;
            bCVector vecAt     = Particle.m_vecPosition;
            // Sways the drawn position and not the particle's own, so hit tests and cube tests
            // still see a straight fall.
            if (bJitter)
            {
                TSF32 const fX = vecAt[0];
                TSF32 const fY = vecAt[1];
                TSF32 const fZ = vecAt[2];
                // The phase comes from the position, so a particle sways as it falls, by at most
                // the jitter power on each of the two axes.
                vecAt[0]       = fX + std::sin((fX + fY) * fJitterSpeed) * fJitterPower;
                vecAt[2]       = fZ + std::cos((fZ + fY) * fJitterSpeed) * fJitterPower;
            }
            Record.m_vecCentre  = vecAt;
            bCVector2 const & O = Particle.m_vecTileOrigin;
            // The far corner is one tile on: with 4 by 2 tiles, origin (0.25, 0.5) gives the
            // rectangle (0.25, 0.5) to (0.5, 1).
            Record.m_vecTexRect = bCVector4(O[0], O[1], O[0] + fTileU, O[1] + fTileV);
        }
        if (u32Filled > 0)
            m_Billboards.SetDirty();
    }
    // Outside the block above, so a frame without particles or records sets the count to 0 instead
    // of showing old records.
    m_Billboards.SetBillboardRenderCount(u32Filled);
}

// One setter per registered property, under the same name; PostInitializeProperties uses the two
// for the maximum counts.
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, bCString, Texture, m_strTexture)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, TSF32, PrecipitationCubeSize, m_fPrecipitationCubeSize)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, TSU32, MaxParticles, m_u32MaxParticles)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, TSI32, ParticlesPerSecond, m_iParticlesPerSecond)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, bCVector, Direction, m_vecDirection)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, bCVector2, SpeedMinMax, m_vecSpeedMinMax)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, bCVector2, Size, m_vecSize)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, TSU32, MaxSpawnPoints, m_u32MaxSpawnPoints)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, TSF32, DirectionScale, m_fDirectionScale)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, TSI32, TextureTileCountU, m_iTextureTileCountU)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, TSI32, TextureTileCountV, m_iTextureTileCountV)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, TSI32, CurrentTextureTile, m_iCurrentTextureTile)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, TSF32, SpawnPointDizzer, m_fSpawnPointDizzer)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, TSF32, JitterPower, m_fJitterPower)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, TSF32, JitterSpeed, m_fJitterSpeed)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, TSF32, SplashDuration, m_fSplashDuration)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, TSI32, SplashTextureTile, m_iSplashTextureTile)
TS_PROPERTYSET_SETTER(eCPrecipitation_PS, bCVector2, SplashSizeScale, m_vecSplashSizeScale)

// --- render context ---------------------------------------------------------

eCPrecipitationRenderContext::eCPrecipitationRenderContext()
{
    SetPassMask(g_u16PrecipitationPassMask);
}

eCPrecipitationRenderContext::~eCPrecipitationRenderContext()
{
    Destroy();
}

void eCPrecipitationRenderContext::RenderAlpha(eCRenderOp2 &, eCFrustumDatabase &)
{
    // The cast holds because CreateRenderContext hands over an eCPrecipitation_PS; a context
    // without a set draws nothing.
    if (eCEntityPropertySet * pSet = GetPropertySet())
        static_cast<eCPrecipitation_PS *>(pSet)->RenderAlpha();
}

void eCPrecipitationRenderContext::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32, TSU16 a_u16Mask)
{
    // Enters this context in the database's list of alpha objects; requests without the alpha bit
    // add nothing.
    if (a_u16Mask & eERenderRequest_Alpha)
        a_Database.GetLastRenderedAlphaObjects().AddNew().Create(nullptr, this, 0, 0);
}
