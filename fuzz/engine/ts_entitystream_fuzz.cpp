// Reads an entity record (the entity's part of the entity stream: flags,
// time and property-set records) from arbitrary bytes. Whatever the
// versions, counts, class names and end markers say, the reader must stay
// inside the bytes, refuse what it cannot read and never end the process.
// What it does read must write and read again to the same bytes.
//
// The seeds are records the writer itself makes (among them the sky, the
// precipitation, a tree, a tree wind, the far trees' billboard mesh, a
// trail strip and a billboard set);
// they are written into the folder named by KALDER_ENTITYSTREAM_SEEDS when
// that is set:
//
//   KALDER_ENTITYSTREAM_SEEDS=fuzz/corpus/entitystream build/fuzz/bin/fuzz_entitystream -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bedrock/container/array/ts_refpropertyarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/environment/ts_billboard_ps.h"
#include "engine/components/environment/ts_precipitation_ps.h"
#include "engine/components/environment/ts_skydome_ps.h"
#include "engine/components/environment/ts_speedtree_ps.h"
#include "engine/components/environment/ts_speedtreebbmesh_ps.h"
#include "engine/components/environment/ts_speedtreewind_ps.h"
#include "engine/components/environment/ts_strip_ps.h"
#include "engine/components/environment/ts_vegetationbrush_ps.h"
#include "engine/components/illumination/ts_directionallight_ps.h"
#include "engine/components/illumination/ts_hemisphere_ps.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_pointlight_ps.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/illumination/ts_staticpointlight_ps.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"

// Property sets of two types with every kind of value, nested objects
// included, and one of an old class version.
class gCFuzzMesh_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCFuzzMesh_PS, eCEntityPropertySet, eEPropertySetType_Mesh)
public:
    TSI32                            m_iCount = 0;
    bCString                         m_strName;
    bTValArray<TSI32>                m_arrValues;
    bTRefPropertyArray<gCFuzzBase *> m_arrChildren;
};

class gCFuzzNpc_PS : public gCFuzzMesh_PS
{
    TS_DECLARE_PROPERTYSET(gCFuzzNpc_PS, gCFuzzMesh_PS, eEPropertySetType_NPC)
};

class gCFuzzOld_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCFuzzOld_PS, eCEntityPropertySet, eEPropertySetType_Item)
public:
    TSU16 GetVersion() const override { return 1; }
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFuzzMesh_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER_CONV(gCFuzzMesh_PS, m_iCount, bTFuzzConverter<TSI32>, "Count");
    TS_PROPERTY_MEMBER_CONV(gCFuzzMesh_PS, m_strName, bTFuzzConverter<bCString>, "Name");
    TS_PROPERTY_MEMBER_CONV(gCFuzzMesh_PS, m_arrValues, bTFuzzConverter<bTValArray<TSI32>>, "Values");
    TS_PROPERTY_MEMBER_CONV(gCFuzzMesh_PS, m_arrChildren, bTFuzzConverter<bTRefPropertyArray<gCFuzzBase *>>,
                            "Children");
}
TS_IMPLEMENT_PROPERTYOBJECT(gCFuzzNpc_PS, gCFuzzMesh_PS)
TS_IMPLEMENT_PROPERTYOBJECT(gCFuzzOld_PS, eCEntityPropertySet)

namespace
{
    class eCFuzzEntity : public eCEntity
    {
    public:
        eCFuzzEntity() = default;
    };

    std::string Bytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
        return pBytes ? std::string(reinterpret_cast<char const *>(pBytes), u32Size) : std::string();
    }

    // Reads the bytes into a new entity and, when that works, writes it.
    TSBool ReadAndWrite(void const * a_pData, std::size_t a_Size, std::string & a_strWritten)
    {
        bCMemoryStream In;
        In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        eCFuzzEntity * pEntity = new eCFuzzEntity;
        TSBool const   bRead   = pEntity->OnRead(In);
        if (bRead)
        {
            // Values read from the stream reach the precipitation's step.
            eCEntityPropertySet * pSet = pEntity->GetPropertySet(eEPropertySetType_Precipitation);
            if (pSet && pSet->GetObjectType() && pSet->GetObjectType()->IsKindOf(&eCPrecipitation_PS::GetThisType()))
                static_cast<eCPrecipitation_PS *>(pSet)->Update(bCVector(10.0f, 20.0f, 30.0f), 1.0f / 60.0f);
            bCMemoryStream Out;
            pEntity->OnWrite(Out);
            a_strWritten = Bytes(Out);
        }
        pEntity->ReleaseReference();
        return bRead;
    }

    template <typename T> T * AddSet(eCEntity & a_Entity)
    {
        T * pSet = static_cast<T *>(T::CreateObject());
        a_Entity.AddPropertySet(pSet);
        pSet->ReleaseReference();
        return pSet;
    }

    void WriteSeed(char const * a_pcFolder, char const * a_pcName, eCEntity & a_Entity)
    {
        bCMemoryStream Out;
        a_Entity.OnWrite(Out);
        std::string const strBytes = Bytes(Out);
        std::string const strPath  = std::string(a_pcFolder) + "/" + a_pcName;
        if (std::FILE * pFile = std::fopen(strPath.c_str(), "wb"))
        {
            std::fwrite(strBytes.data(), 1, strBytes.size(), pFile);
            std::fclose(pFile);
        }
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        eCFuzzEntity * pEmpty = new eCFuzzEntity;
        WriteSeed(a_pcFolder, "empty", *pEmpty);
        pEmpty->ReleaseReference();

        eCFuzzEntity * pFull = new eCFuzzEntity;
        pFull->Lock(TSTrue);
        pFull->SetInsertType(eCEntity::eEInsertType_Arrow);
        pFull->GetEntityFlags().Set(eSEntityFlags::ms_u32ForceOutdoor | eSEntityFlags::ms_u32IgnoreProcessingRange |
                                        eSEntityFlags::ms_u32WorldTreeBoundaryValid,
                                    TSTrue);
        gCFuzzMesh_PS * pMesh = AddSet<gCFuzzMesh_PS>(*pFull);
        pMesh->m_iCount       = 3;
        pMesh->m_strName      = "mesh";
        pMesh->m_arrValues.Add(1);
        pMesh->m_arrValues.Add(-2);
        gCFuzzBase * pChild = static_cast<gCFuzzBase *>(gCFuzzThing::CreateObject());
        pChild->m_strName   = "child";
        pMesh->m_arrChildren.Add(pChild);
        pChild->ReleaseReference();
        pMesh->EnableRendering(TSFalse);
        AddSet<gCFuzzNpc_PS>(*pFull)->m_strName = "npc";
        AddSet<gCFuzzOld_PS>(*pFull);
        WriteSeed(a_pcFolder, "sets", *pFull);
        pFull->ReleaseReference();

        // The lighting components' own blocks: the illuminated record (two
        // static slots, harmonics, outdoor factor) and the static ambient
        // light's and the static point light's trailers with their world
        // positions.
        eCFuzzEntity *                 pLit         = new eCFuzzEntity;
        eCIlluminated_PS *             pIlluminated = AddSet<eCIlluminated_PS>(*pLit);
        eSShaderMaterialIllumination & Record       = pIlluminated->GetShaderMaterialIllumination();
        Record.m_u8StaticLightCount                 = 2;
        Record.m_bHasStaticSH                       = TSTrue;
        Record.m_fOutdoorFactor                     = 0.5f;
        for (TSI32 i = 0; i < eSShaderMaterialIllumination::ms_iStaticLightVectorCount; ++i)
            Record.m_arrStaticLights[i] = bCVector4(static_cast<TSF32>(i));
        eCStaticAmbientLight_PS * pAmbient       = AddSet<eCStaticAmbientLight_PS>(*pLit);
        pAmbient->AccessRange()                  = 500.0f;
        pAmbient->AccessOffset()                 = bCVector(1.0f, 2.0f, 3.0f);
        eCStaticPointLight_PS * pStaticPoint     = AddSet<eCStaticPointLight_PS>(*pLit);
        pStaticPoint->AccessRange()              = 400.0f;
        pStaticPoint->AccessCastDynamicShadows() = TSTrue;
        pStaticPoint->AccessShadowMaskIndex()    = eEShadowMaskIndex_G;
        WriteSeed(a_pcFolder, "lights", *pLit);
        pLit->ReleaseReference();

        // The dynamic lights' property blocks and trailers: a point light
        // that casts shadows, the sun and the sky's hemisphere light.
        eCFuzzEntity *    pDynamic                                  = new eCFuzzEntity;
        eCPointLight_PS * pPoint                                    = AddSet<eCPointLight_PS>(*pDynamic);
        pPoint->AccessRange()                                       = 800.0f;
        pPoint->AccessCastShadows()                                 = TSTrue;
        pPoint->AccessDecayDuration()                               = 1.5f;
        AddSet<eCDirectionalLight_PS>(*pDynamic)->AccessIntensity() = 1.0f;
        AddSet<eCHemisphere_PS>(*pDynamic)->AccessIntensity()       = 1.0f;
        WriteSeed(a_pcFolder, "dynamiclights", *pDynamic);
        pDynamic->ReleaseReference();

        // The sky and the precipitation with settings of their own.
        eCFuzzEntity * pSky               = new eCFuzzEntity;
        eCSkydome_PS * pDome              = AddSet<eCSkydome_PS>(*pSky);
        pDome->AccessStarCount()          = 12;
        pDome->AccessCloudSize1()         = 0.5f;
        eCPrecipitation_PS * pRain        = AddSet<eCPrecipitation_PS>(*pSky);
        pRain->AccessParticlesPerSecond() = 600;
        pRain->AccessMaxParticles()       = 400;
        pRain->AccessMaxSpawnPoints()     = 50;
        pRain->AccessTextureTileCountU()  = 2;
        pRain->AccessSplashDuration()     = 0.25f;
        pRain->AccessSplashTextureTile()  = 3;
        WriteSeed(a_pcFolder, "environment", *pSky);
        pSky->ReleaseReference();

        // A tree with distances of its own (its resource is not found) and
        // a wind with settings of its own.
        eCFuzzEntity *   pWood          = new eCFuzzEntity;
        eCSpeedTree_PS * pTree          = AddSet<eCSpeedTree_PS>(*pWood);
        pTree->AccessResourceFilePath() = bCSpeedTreeResourceString("fuzz_oak._xspt");
        pTree->AccessLoDNearDistance()  = 300.0f;
        pTree->AccessLoDFactor()        = 0.5f;
        pTree->AccessEnableWind()       = false;
        eCSpeedTreeWind_PS * pWind      = AddSet<eCSpeedTreeWind_PS>(*pWood);
        pWind->AccessWindStrength()     = 0.75f;
        WriteSeed(a_pcFolder, "trees", *pWood);
        pWood->ReleaseReference();

        // The far trees' billboard mesh with its two tables.
        eCFuzzEntity *         pFar        = new eCFuzzEntity;
        eCSpeedTreeBBMesh_PS * pBillboards = AddSet<eCSpeedTreeBBMesh_PS>(*pFar);
        pBillboards->AccessTexCoords().push_back(bCVector4(0.0f, 0.0f, 0.5f, 1.0f));
        pBillboards->AccessTexCoords().push_back(bCVector4(0.5f, 0.0f, 1.0f, 1.0f));
        pBillboards->AccessSubMeshes().push_back({4, 0, 2});
        WriteSeed(a_pcFolder, "billboards", *pFar);
        pFar->ReleaseReference();

        // A weapon's trail and a set of scattered billboards.
        eCFuzzEntity * pMarked              = new eCFuzzEntity;
        eCStrip_PS *   pStrip               = AddSet<eCStrip_PS>(*pMarked);
        pStrip->AccessMaterial()            = bCString("fuzz_trail._xmat");
        pStrip->AccessMaxSegmentCount()     = 24;
        pStrip->AccessSpawnMode()           = eEStripSpawning_Timed;
        eCBillboard_PS * pScattered         = AddSet<eCBillboard_PS>(*pMarked);
        pScattered->AccessBillboardCount()  = 6;
        pScattered->AccessTileCountX()      = 4;
        pScattered->AccessTileCountY()      = 2;
        pScattered->AccessImageOrMaterial() = bCString("fuzz_leaf._ximg");
        WriteSeed(a_pcFolder, "trails", *pMarked);
        pMarked->ReleaseReference();

        // A vegetation brush with settings of its own (not enabled: a
        // read entity paints nothing).
        eCFuzzEntity *         pPainter     = new eCFuzzEntity;
        eCVegetationBrush_PS * pBrush       = AddSet<eCVegetationBrush_PS>(*pPainter);
        pBrush->AccessShape()               = eEVegetationBrushShape_Rect;
        pBrush->AccessSize()                = 120.0f;
        pBrush->AccessDensity()             = 0.5f;
        pBrush->AccessUniformDistribution() = true;
        pBrush->AccessProbabilityFunction() = eEVegetationBrushProbabilityFunction_CellNoise;
        pBrush->AccessColorFunction()       = eEVegetationBrushColorFunction_Random;
        pBrush->AccessRubberRadius()        = 40.0f;
        WriteSeed(a_pcFolder, "brush", *pPainter);
        pPainter->ReleaseReference();
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzRun();
    if (char const * pcFolder = std::getenv("KALDER_ENTITYSTREAM_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzRun();
    std::string strFirst;
    if (!ReadAndWrite(a_pData, a_Size, strFirst))
        return 0;
    // What was read once is what the writer makes of it: it reads back to
    // the same bytes.
    std::string strSecond;
    if (!ReadAndWrite(strFirst.data(), strFirst.size(), strSecond) || strSecond != strFirst)
        std::abort();
    return 0;
}
