#include "ts_sampleworldwriter.h"
#include "ts_sample_clouds.h"
#include "ts_sample_fight.h"
#include "ts_sample_itemicons.h"
#include "ts_sample_talk.h"
#include "ts_sample_trade.h"
#include "ts_sampleloc.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkfile.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/audio/ts_audioemitter_ps.h"
#include "engine/components/environment/ts_billboard_ps.h"
#include "engine/components/environment/ts_skydome_ps.h"
#include "engine/components/environment/ts_speedtree_ps.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_mesh.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/environment/ts_weatherzone_ps.h"
#include "engine/components/illumination/ts_directionallight_ps.h"
#include "engine/components/illumination/ts_hemisphere_ps.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/illumination/ts_staticpointlight_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "engine/components/mover/ts_moveranimationkeyframed.h"
#include "engine/components/mover/ts_moveranimationrotate.h"
#include "engine/components/mover/ts_moveranimationskeletal.h"
#include "engine/components/particles/ts_decal_ps.h"
#include "engine/components/particles/ts_lightstreaks_ps.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/resource/ts_resourcefile.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/components/resource/ts_speedtreeresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstant.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderleafs.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderlightstreaks.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/camera/ts_cameracollision.h"
#include "game/camera/ts_cameraconstraint.h"
#include "game/camera/ts_cameraeffectseismic.h"
#include "game/camera/ts_cameraocclusion.h"
#include "game/camera/ts_cameratypebase.h"
#include "game/camera/ts_cameratypeconstsolver.h"
#include "game/camera/ts_cssearchspaces.h"
#include "game/camera/ts_cstransformations.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_damage_ps.h"
#include "game/combat/ts_flightpath.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/effects/ts_effect_ps.h"
#include "game/effects/ts_effectcommandplaysound.h"
#include "game/effects/ts_effectcommands.h"
#include "game/effects/ts_effectcommandsequence2.h"
#include "game/effects/ts_effectcommandspawnentity.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/focus/ts_focusanglefilter2.h"
#include "game/focus/ts_focuscrosshairindicator2.h"
#include "game/focus/ts_focusdistancefilter2.h"
#include "game/focus/ts_focusgroundcollector2.h"
#include "game/focus/ts_focusinteractcollector2.h"
#include "game/focus/ts_focuslightindicators2.h"
#include "game/focus/ts_focuslookatcollector2.h"
#include "game/focus/ts_focusmode2.h"
#include "game/focus/ts_focuspriorityfilter2.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandaddlogtext.h"
#include "game/infos/ts_infocommandgive.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infocommandstarteffect.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/interaction/ts_door_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "game/navigation/propertysets/ts_watersubzone_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_quest.h"
#include "game/script/ts_scriptproxyaistate.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphactionani.h"
#include "game/stategraph/ts_stategraphactionfollowstate.h"
#include "game/stategraph/ts_stategraphactionscript.h"
#include "game/stategraph/ts_stategraphactiontrigger.h"
#include "game/stategraph/ts_stategraphactionwait.h"
#include "game/world/ts_project.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_world.h"
#include "platform/emfx/ts_emfxfile.h"
#include "platform/speedtree/ts_speedtree.h"
#include "tools/sampleworld/ts_sample_ambient.h"
#include "tools/sampleworld/ts_sample_autosave.h"
#include "tools/sampleworld/ts_sample_barriers.h"
#include "tools/sampleworld/ts_sample_brawl.h"
#include "tools/sampleworld/ts_sample_chapter.h"
#include "tools/sampleworld/ts_sample_chores.h"
#include "tools/sampleworld/ts_sample_crafts.h"
#include "tools/sampleworld/ts_sample_dungeons.h"
#include "tools/sampleworld/ts_sample_equipment.h"
#include "tools/sampleworld/ts_sample_fauna.h"
#include "tools/sampleworld/ts_sample_forms.h"
#include "tools/sampleworld/ts_sample_lockpick.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_magic.h"
#include "tools/sampleworld/ts_sample_mechanisms.h"
#include "tools/sampleworld/ts_sample_night.h"
#include "tools/sampleworld/ts_sample_place.h"
#include "tools/sampleworld/ts_sample_reading.h"
#include "tools/sampleworld/ts_sample_shallows.h"
#include "tools/sampleworld/ts_sample_shrine.h"
#include "tools/sampleworld/ts_sample_sleep.h"
#include "tools/sampleworld/ts_sample_smithy.h"
#include "tools/sampleworld/ts_sample_thieving.h"
#include "tools/sampleworld/ts_sample_tomb.h"
#include "tools/sampleworld/ts_sample_traphatch.h"
#include "tools/sampleworld/ts_sample_travel.h"
#include "tools/sampleworld/ts_sample_treasure.h"
#include "tools/sampleworld/ts_sample_workground.h"
#include "ts_sample_treebillboards.h"
#include "winframe/ts_inifile.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_virtualfilesystem.h"

char const * const g_arrSampleEntityNames[]   = {"Sample_Well", "Sample_Lantern", "Sample_Chest", "Sample_Cart"};
char const * const g_arrSampleTreeNames[]     = {"Sample_Tree_A", "Sample_Tree_B"};
int const          g_iSampleTreeCount         = 2;
char const * const g_pcSampleTreeResource     = "Sample_Tree._xspt";
char const * const g_pcSampleLitWallName      = "Sample_LitWall";
char const * const g_pcSampleLitWallMesh      = "Sample_LitWall._xmsh";
char const * const g_pcSampleLitWallLightName = "Sample_LitWall_Light";
int const          g_iSampleEntityCount       = 4;
char const * const g_pcSampleFountainName     = "Sample_Fountain";
char const * const g_pcSampleSoundName        = "Sample_Fountain";
char const * const g_pcSampleSoundPath        = "#K4:/Data/compiled/sounds/Sample_Fountain._xsnd";
char const * const g_pcSampleGroundName       = "Sample_Ground";
char const * const g_pcSampleCrateName        = "Sample_Crate";
char const * const g_pcSampleCrateMesh        = "Crate._xmsh";
float const        g_fSampleGroundHalfSize    = 5000.0f;
char const * const g_pcSampleNavZoneName      = "Sample_NavZone";
char const * const g_pcSampleNegZoneName      = "Sample_NegZone";
char const * const g_pcSampleWalkerName       = "Sample_Walker";
char const * const g_pcSampleTurnerName       = "Sample_Turner";
char const * const g_arrSampleVillagerNames[] = {"Sample_Villager_A", "Sample_Villager_B"};
int const          g_iSampleVillagerCount     = 2;
char const * const g_pcSampleElderName        = "Sample_Elder";
char const * const g_pcSampleCourierName      = "Sample_Courier";
// One of the story's traders, whom the game start stocks for sale.
char const * const g_pcSampleTraderName      = "Leto";
char const * const g_pcSampleDoorName        = "Sample_ShedDoor";
char const * const g_pcSampleQuestName       = "Sample_BringTheLetter";
char const * const g_pcSampleElderInfoName   = "Sample_Elder_Letter";
char const * const g_pcSampleCourierInfoName = "Sample_Courier_Letter";
// The effect the elder's info starts as he hands over the key.
char const * const g_pcSampleKeyEffectName = "eff_sample_elder_key_01";
// The elder's greeting as his talk begins: a short call in his own voice.
char const * const g_pcSampleGreetingEffectName = "eff_sample_elder_greeting_01";
char const * const g_pcSampleElderVoice         = "Elder";
char const * const g_pcSampleGreetingSample     = "Sample_Greeting_(VOICE)";
// The sparks about the key as it changes hands: spawned, triggered and
// killed by the key's effect.
char const * const g_pcSampleSparkleName = "Sample_KeySparkle";
// The shallow pond behind the start and the ring its surface shows around
// the one who wades in it.
char const * const g_pcSamplePondName      = "Sample_Pond";
char const * const g_pcSampleWaterRingName = "Sample_WaterRing";
// The brazier's ambient effect, played by its effect component for as long
// as the component is on: a low crackle, looping.
char const * const g_pcSampleAmbientEffectName = "eff_sample_brazier_ambient_01";
char const * const g_pcSampleBrazierName       = "Sample_Brazier";
unsigned const     g_u32SampleQuestExperience  = 50;
unsigned const     g_u32SampleStartDay         = 1;
unsigned const     g_u32SampleStartHour        = 19;
unsigned const     g_u32SampleStartMinute      = 57;

namespace
{
    // Everything g_WriteSampleWorld writes, and with the story's documents
    // the raw infos and quests too.
    bool WriteSample(bool a_bStoryDocuments);

    char const * const g_pcProjects  = "#K4:/Data/common/projects";
    char const * const g_pcTemplates = "#K4:/Data/common/templates";
    char const * const g_pcMeshes    = "#K4:/Data/common/meshes";
    // The animation module lists the motions of this folder at start-up.
    char const * const g_pcAnimations = "#K4:/Data/compiled/animations";

    // The well's mesh: a box of 100 cm standing on the ground at its origin.
    char const * const g_pcWellMesh = "Sample_Well._xmsh";
    // The well's material: the default material sampling a stone texture
    // for its diffuse colour, with a faint constant glow.
    char const * const g_pcMaterials      = "#K4:/Data/common/materials";
    char const * const g_pcSampleMaterial = "Sample_Default._xmat";
    char const * const g_pcImages         = "#K4:/Data/common/images";
    char const * const g_pcStoneImage     = "Sample_Stone._ximg";
    TSU32 const        g_u32StoneSide     = 8;
    // The ground's mesh: a slab 100 m square whose top is the plane y 0,
    // drawn with the grass material, whose texture repeats every 2 m.
    char const * const g_pcGroundMesh     = "Sample_Ground._xmsh";
    char const * const g_pcGroundMaterial = "Sample_Grass._xmat";
    char const * const g_pcGrassImage     = "Sample_Grass._ximg";
    TSF32 const        g_fGroundRepeat    = 50.0f;
    // The villagers' figure: a box of a person's size standing on its
    // origin, drawn with the cloth material.
    char const * const g_pcVillagerMesh     = "Sample_Villager._xmsh";
    char const * const g_pcVillagerMaterial = "Sample_Cloth._xmat";
    char const * const g_pcClothImage       = "Sample_Cloth._ximg";
    // The scorch mark on the ground before the start: a decal of 2 m
    // square, projected down onto the ground's top.
    char const * const g_pcDecalImage = "Sample_Scorch._ximg";
    char const * const g_pcDecalName  = "Sample_Scorch";
    // The light streaks beside the scorch mark: streaks out of the outlines
    // of a small pane (a thin box, each face its own quad), drawn with a
    // warm light-streak material.
    char const * const g_pcStreakMesh     = "Sample_StreakPane._xmsh";
    char const * const g_pcStreakMaterial = "Sample_LightStreaks._xmat";
    char const * const g_pcStreakName     = "Sample_LightStreaks";
    // The lantern's hedge: a mesh with a finer and a coarser level of
    // detail, drawn with the leaf material.
    char const * const g_pcHedgeMesh     = "Sample_HedgeL01._xmsh";
    char const * const g_pcHedgeMeshFar  = "Sample_HedgeL02._xmsh";
    char const * const g_pcLeafMaterial  = "Sample_Leafs._xmat";
    TSF32 const        g_fHedgeNearRange = 2000.0f;
    // The meadow beside the well: tufts of a small box mesh, painted as
    // vegetation and drawn in instanced batches with a material of the
    // vegetation transformation.
    char const * const g_pcMeadowMesh       = "Sample_Meadow._xmsh";
    char const * const g_pcMeadowMaterial   = "Sample_Meadow._xmat";
    char const * const g_pcSampleMeadowName = "Sample_Meadow";
    // The sample tree's textures name its materials: the bark's
    // "Sample_TreeBark._xmat" and the leaf cards' "Sample_TreeLeaves_LeafCards._xmat".
    char const * const g_pcTreeBarkMap      = "Sample_TreeBark.tga";
    char const * const g_pcTreeLeafMap      = "Sample_TreeLeaves.tga";
    char const * const g_pcTreeBarkMaterial = "Sample_TreeBark._xmat";
    char const * const g_pcTreeLeafMaterial = "Sample_TreeLeaves_LeafCards._xmat";
    int const          g_iMeadowTufts       = 320;

    void PutU16(bCMemoryStream & a_Out, TSU16 a_u16)
    {
        a_Out.Write(a_u16);
    }
    void PutU32(bCMemoryStream & a_Out, TSU32 a_u32)
    {
        a_Out.Write(a_u32);
    }
    void PutF32(bCMemoryStream & a_Out, TSF32 a_f)
    {
        a_Out.Write(a_f);
    }
    void PutElement(bCMemoryStream & a_Out, TSU16 a_u16Stream, TSU16 a_u16Offset, TSU8 a_u8Type, TSU8 a_u8Usage)
    {
        PutU16(a_Out, a_u16Stream);
        PutU16(a_Out, a_u16Offset);
        a_Out.Write(a_u8Type);
        a_Out.Write(static_cast<TSU8>(0)); // method
        a_Out.Write(a_u8Usage);
        a_Out.Write(static_cast<TSU8>(0)); // usage index
    }

    // The mesh's data block (revision MS02), field by field: the 204-byte
    // description (position FLOAT3, normal FLOAT3, texture coordinates
    // FLOAT2 in one managed stream of 32-byte vertices, 16-bit indices),
    // the vertices, the indices and the instancing flag (off). Each face's
    // texture coordinates run from 0 to a_fRepeat.
    // With a_bLightmapSet the box also has the lightmap coordinates (set
    // 6): each face its own chart, in a cell of a 3 x 2 grid.
    void WriteBoxBlock(bCMemoryStream & a_Out, bCBox const & a_Box, TSU32 & a_u32Vertices, TSU32 & a_u32Indices,
                       TSF32 a_fRepeat, bool a_bLightmapSet = false, bool a_bFromInside = false)
    {
        constexpr TSU8 u8Float2 = 1, u8Float3 = 2, u8Unused = 17;
        TSU32 const    u32Stride = a_bLightmapSet ? 40 : 32;
        PutElement(a_Out, 0, 0, u8Float3, 0);
        PutElement(a_Out, 0, 12, u8Float3, 3);
        PutElement(a_Out, 0, 24, u8Float2, 5);
        if (a_bLightmapSet)
        {
            // Element of usage texture coordinate, usage index 6.
            PutU16(a_Out, 0);
            PutU16(a_Out, 32);
            a_Out.Write(&u8Float2, 1);
            TSU8 const au8Rest[3] = {0, 5, 6};
            a_Out.Write(au8Rest, 3);
        }
        PutElement(a_Out, 255, 0, u8Unused, 0); // the end element, stored twice
        PutElement(a_Out, 255, 0, u8Unused, 0);
        for (TSU32 i = a_bLightmapSet ? 6 : 5; i < eCMeshResource2::ms_u32ElementSlots; ++i)
            PutElement(a_Out, 0, 0, 0, 0);
        // Six faces of four corners: each face's normal axis, its sign, and
        // the two axes its corners run along.
        struct SFace
        {
            TSI32 iAxis;
            TSF32 fSign;
            TSI32 iU;
            TSI32 iV;
        };
        SFace const aFaces[] = {{0, 1.0f, 2, 1},  {0, -1.0f, 2, 1}, {1, 1.0f, 0, 2},
                                {1, -1.0f, 0, 2}, {2, 1.0f, 0, 1},  {2, -1.0f, 0, 1}};
        a_u32Vertices        = 24;
        a_u32Indices         = 36;
        PutU32(a_Out, a_u32Vertices * u32Stride); // stream 0: size, usage, format, pool (managed), stride
        PutU32(a_Out, 0);
        PutU32(a_Out, 0);
        PutU32(a_Out, 1);
        PutU32(a_Out, u32Stride);
        for (TSI32 i = 0; i < 10; ++i) // streams 1 and 2: none
            PutU32(a_Out, 0);
        PutU32(a_Out, a_u32Indices * 2); // indices: size, usage, 16-bit, managed
        PutU32(a_Out, 0);
        PutU32(a_Out, 101);
        PutU32(a_Out, 1);
        for (SFace const & Face : aFaces)
            for (TSI32 c = 0; c < 4; ++c)
            {
                bCVector vecCorner    = a_Box.GetMin();
                vecCorner[Face.iAxis] = Face.fSign > 0.0f ? a_Box.GetMax()[Face.iAxis] : a_Box.GetMin()[Face.iAxis];
                vecCorner[Face.iU]    = (c & 1) ? a_Box.GetMax()[Face.iU] : a_Box.GetMin()[Face.iU];
                vecCorner[Face.iV]    = (c & 2) ? a_Box.GetMax()[Face.iV] : a_Box.GetMin()[Face.iV];
                for (TSI32 k = 0; k < 3; ++k)
                    PutF32(a_Out, vecCorner[k]);
                for (TSI32 k = 0; k < 3; ++k)
                    PutF32(a_Out, k == Face.iAxis ? Face.fSign : 0.0f);
                PutF32(a_Out, (c & 1) ? a_fRepeat : 0.0f);
                PutF32(a_Out, (c & 2) ? a_fRepeat : 0.0f);
                if (a_bLightmapSet)
                {
                    TSI32 const iFace = static_cast<TSI32>(&Face - aFaces);
                    PutF32(a_Out, (static_cast<TSF32>(iFace % 3) + ((c & 1) ? 0.9f : 0.1f)) / 3.0f);
                    PutF32(a_Out, (static_cast<TSF32>(iFace / 3) + ((c & 2) ? 0.9f : 0.1f)) / 2.0f);
                }
            }
        // Every face wound alike as seen from outside the box (a room's
        // hull: from inside): where the corners' axes (U, V) turn the other
        // way about the face's normal, its triangles run the other way
        // round.
        for (TSU16 f = 0; f < 6; ++f)
        {
            SFace const & Face    = aFaces[f];
            bool const    bCyclic = (Face.iV - Face.iU + 3) % 3 == 1;
            bool const    bFlip   = (bCyclic == (Face.fSign > 0.0f)) != a_bFromInside;
            for (TSU16 u16Corner : {0, 1, 2, 2, 1, 3})
                PutU16(a_Out, static_cast<TSU16>(4 * f + (bFlip ? (u16Corner == 1   ? 2
                                                                   : u16Corner == 2 ? 1
                                                                                    : u16Corner)
                                                                : u16Corner)));
        }
        a_Out.Write(static_cast<TSU8>(0));
    }

    // A compiled resource file: the header, the resource's properties and
    // the data block, saved under a_strPath.
    bool SaveResourceFile(bCString const & a_strPath, bCObjectBase & a_Resource, TSU32 a_u32Revision,
                          bCMemoryStream & a_Block)
    {
        bCMemoryStream File;
        TSU8 const     au8Zero[eSResourceFileHeader::Size] = {};
        File.Write(au8Zero, eSResourceFileHeader::Size);
        eSResourceFileHeader Header;
        Header.m_u32Magic          = eSResourceFileHeader::Magic;
        Header.m_u32DataRevision   = a_u32Revision;
        Header.m_u32PropertyOffset = static_cast<TSU32>(File.GetPosition());
        bCPropertyObjectTypeBase::WriteObject(File, &a_Resource);
        Header.m_u32DataOffset   = static_cast<TSU32>(File.GetPosition());
        Header.m_u32PropertySize = Header.m_u32DataOffset - Header.m_u32PropertyOffset;
        Header.m_u32DataSize     = static_cast<TSU32>(a_Block.GetSize());
        g_RKGetCurrentFileTime(Header.m_RawTime);
        a_Block.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBlock = a_Block.GetBuffer(Header.m_u32DataSize);
        if (!pBlock || File.Write(pBlock, Header.m_u32DataSize) != Header.m_u32DataSize)
            return false;
        TSU8 au8Header[eSResourceFileHeader::Size];
        Header.Encode(au8Header);
        File.Seek(0, bEStreamSeekMode_Begin);
        File.Write(au8Header, eSResourceFileHeader::Size);
        TSU32 const u32Size = static_cast<TSU32>(File.GetSize());
        File.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pFile = File.GetBuffer(u32Size);
        return pFile && eCArchiveManager::GetInstance().SaveFile(a_strPath, pFile, u32Size);
    }

    // A compiled mesh file: the mesh's properties (one sub-mesh over the
    // whole box, drawn whole with a_pcMaterial, and the boundary) and the
    // data block.
    bool WriteBoxMesh(char const * a_pcName, bCBox const & a_Box, char const * a_pcMaterial, TSF32 a_fRepeat = 1.0f,
                      bool a_bLightmapSet = false)
    {
        bCMemoryStream Block;
        TSU32          u32Vertices = 0;
        TSU32          u32Indices  = 0;
        WriteBoxBlock(Block, a_Box, u32Vertices, u32Indices, a_fRepeat, a_bLightmapSet);

        eCMeshResource2 Mesh;
        Mesh.PostInitializeProperties();
        eCSubMesh & SubMesh = Mesh.AccessSubMeshes().AddNew();
        SubMesh.PostInitializeProperties();
        SubMesh.SetExtends(a_Box);
        SubMesh.SetIndexCount(u32Indices);
        SubMesh.SetVertexCount(u32Vertices);
        SubMesh.SetMaterialName(bCString(a_pcMaterial));
        Mesh.AccessBoundary() = a_Box;
        return SaveResourceFile(bCString(g_pcMeshes) + "/" + a_pcName, Mesh, eCMeshResource2::GetClassDataRevision(),
                                Block);
    }

    // The lit wall's mesh: 4 m wide, 2 m high, 20 cm thick, with lightmap
    // coordinates, so that the lightmap baker can bake it.
    bool WriteLitWallMesh()
    {
        return WriteBoxMesh(g_pcSampleLitWallMesh,
                            bCBox(bCVector(-200.0f, 0.0f, -10.0f), bCVector(200.0f, 200.0f, 10.0f)), g_pcSampleMaterial,
                            1.0f, true);
    }

    // The light streaks' pane, 60 cm square, 4 cm thick, standing up: the
    // box shared by its mesh file and its streaks.
    bCBox StreakPaneBox()
    {
        return bCBox(bCVector(-30.0f, 0.0f, -2.0f), bCVector(30.0f, 60.0f, 2.0f));
    }

    bool WriteStreakMesh()
    {
        return WriteBoxMesh(g_pcStreakMesh, StreakPaneBox(), g_pcSampleMaterial);
    }

    bool WriteWellMesh()
    {
        return WriteBoxMesh(g_pcWellMesh, bCBox(bCVector(-50.0f, 0.0f, -50.0f), bCVector(50.0f, 100.0f, 50.0f)),
                            g_pcSampleMaterial);
    }

    // The ground's slab, 10 cm deep, and the villagers' figure.
    bool WriteGroundAndVillagerMeshes()
    {
        bool const bGround = WriteBoxMesh(g_pcGroundMesh,
                                          bCBox(bCVector(-g_fSampleGroundHalfSize, -10.0f, -g_fSampleGroundHalfSize),
                                                bCVector(g_fSampleGroundHalfSize, 0.0f, g_fSampleGroundHalfSize)),
                                          g_pcGroundMaterial, g_fGroundRepeat);
        return WriteBoxMesh(g_pcVillagerMesh, bCBox(bCVector(-25.0f, 0.0f, -20.0f), bCVector(25.0f, 180.0f, 20.0f)),
                            g_pcVillagerMaterial) &&
               bGround;
    }

    // The hedge's two levels: the same long low box, the far one in the
    // coarser file of the series.
    bool WriteMeadowMesh()
    {
        return WriteBoxMesh(g_pcMeadowMesh, bCBox(bCVector(-6.0f, 0.0f, -6.0f), bCVector(6.0f, 30.0f, 6.0f)),
                            g_pcMeadowMaterial);
    }

    bool WriteHedgeMeshes()
    {
        bCBox const Box(bCVector(-80.0f, 0.0f, -20.0f), bCVector(80.0f, 60.0f, 20.0f));
        bool const  bNear = WriteBoxMesh(g_pcHedgeMesh, Box, g_pcLeafMaterial);
        return WriteBoxMesh(g_pcHedgeMeshFar, Box, g_pcLeafMaterial) && bNear;
    }

    // A constant colour linked to one of the material's inputs, through the
    // link's component (0 all four, 1 .rgb).
    void LinkColor(eCShaderDefault & a_Shader, eCShaderDefault::EInput a_enuInput, bCFloatColor const & a_Color,
                   TSU32 a_u32Component)
    {
        eCColorSrcConstant * pColor = static_cast<eCColorSrcConstant *>(eCColorSrcConstant::CreateObject());
        if (!pColor)
            return;
        pColor->SetColor(a_Color);
        a_Shader.AddEllement(pColor);
        a_Shader.AccessInput(a_enuInput)->SetShaderEllement(pColor);
        a_Shader.AccessInput(a_enuInput)->SetColorComponent(a_u32Component);
        pColor->ReleaseReference(); // the material holds it
        a_Shader.AutoArangeLayout();
    }

    // A texture sampler on the mesh's first coordinate set, its colour
    // linked to the diffuse input.
    void LinkDiffuseTexture(eCShaderDefault & a_Shader, char const * a_pcImage)
    {
        eCColorSrcSampler * pSampler = static_cast<eCColorSrcSampler *>(eCColorSrcSampler::CreateObject());
        if (!pSampler)
            return;
        pSampler->PostInitializeProperties();
        pSampler->SetImageFilePath(bCString(a_pcImage));
        a_Shader.AddEllement(pSampler);
        a_Shader.AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(pSampler);
        a_Shader.AccessInput(eCShaderDefault::EInput_Diffuse)->SetColorComponent(1); // .rgb
        pSampler->ReleaseReference();
        a_Shader.AutoArangeLayout();
    }

    void PutDDSU32(std::vector<TSU8> & a_arrOut, TSU32 a_u32)
    {
        for (TSI32 i = 0; i < 4; ++i)
            a_arrOut.push_back(static_cast<TSU8>(a_u32 >> (8 * i)));
    }

    // An A8R8G8B8 image of one level in the DDS form (the 124-byte header
    // after "DDS ", then the rows from the top).
    std::vector<TSU8> PixelDDS(std::vector<TSU32> const & a_arrPixels, TSU32 a_u32Side)
    {
        std::vector<TSU8> arrDDS  = {'D', 'D', 'S', ' '};
        TSU32 const       u32Side = a_u32Side;
        PutDDSU32(arrDDS, 124);
        PutDDSU32(arrDDS, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000); // caps, height, width, pitch, pixel format
        PutDDSU32(arrDDS, u32Side);
        PutDDSU32(arrDDS, u32Side);
        PutDDSU32(arrDDS, u32Side * 4); // pitch
        PutDDSU32(arrDDS, 0);           // depth
        PutDDSU32(arrDDS, 1);           // levels
        for (TSI32 i = 0; i < 11; ++i)
            PutDDSU32(arrDDS, 0);
        PutDDSU32(arrDDS, 32);         // pixel format: size
        PutDDSU32(arrDDS, 0x40 | 0x1); // RGB with alpha
        PutDDSU32(arrDDS, 0);          // no four-character code
        PutDDSU32(arrDDS, 32);
        PutDDSU32(arrDDS, 0xFF0000u);
        PutDDSU32(arrDDS, 0xFF00u);
        PutDDSU32(arrDDS, 0xFFu);
        PutDDSU32(arrDDS, 0xFF000000u);
        PutDDSU32(arrDDS, 0x1000); // a texture
        for (TSI32 i = 0; i < 4; ++i)
            PutDDSU32(arrDDS, 0);
        // The words little-endian, as PutDDSU32 writes them: copied whole on
        // a little-endian machine (a push of each byte was a tenth of a
        // sample world's writing in the tests' unoptimised code).
        std::size_t const uAt = arrDDS.size();
        arrDDS.resize(uAt + a_arrPixels.size() * 4);
        if constexpr (std::endian::native == std::endian::little)
        {
            if (!a_arrPixels.empty())
                std::memcpy(arrDDS.data() + uAt, a_arrPixels.data(), a_arrPixels.size() * 4);
        }
        else
            for (std::size_t i = 0; i < a_arrPixels.size(); ++i)
                for (std::size_t b = 0; b < 4; ++b)
                    arrDDS[uAt + i * 4 + b] = static_cast<TSU8>(a_arrPixels[i] >> (8 * b));
        return arrDDS;
    }

    // A compiled image file of a square picture: its header (size, format)
    // and the DDS block.
    bool WritePixelImage(char const * a_pcName, std::vector<TSU32> const & a_arrPixels, TSU32 a_u32Side)
    {
        std::vector<TSU8> const arrDDS = PixelDDS(a_arrPixels, a_u32Side);
        bCMemoryStream          Block;
        Block.Write(arrDDS.data(), static_cast<TSU32>(arrDDS.size()));
        eCImageResource2 Image;
        Image.PostInitializeProperties();
        Image.AccessWidth()       = static_cast<TSI32>(a_u32Side);
        Image.AccessHeight()      = static_cast<TSI32>(a_u32Side);
        Image.AccessPixelFormat() = eCGfxShared::eEColorFormat_A8R8G8B8;
        return SaveResourceFile(bCString(g_pcImages) + "/" + a_pcName, Image, eCImageResource2::GetClassDataRevision(),
                                Block);
    }

    // Two tones in a checker of 2 x 2 blocks: the stone's two greys, the
    // grass's two greens, the cloth's two reds.
    bool WriteCheckerImage(char const * a_pcName, TSU32 a_u32Light, TSU32 a_u32Dark, TSU32 a_u32Side = g_u32StoneSide)
    {
        std::vector<TSU32> arrPixels;
        for (TSU32 y = 0; y < a_u32Side; ++y)
            for (TSU32 x = 0; x < a_u32Side; ++x)
                arrPixels.push_back(((x / 2 + y / 2) % 2) ? a_u32Light : a_u32Dark);
        return WritePixelImage(a_pcName, arrPixels, a_u32Side);
    }

    bool WriteSampleImages()
    {
        bool const bStone  = WriteCheckerImage(g_pcStoneImage, 0xFF9C8C78u, 0xFF7A6E60u);
        bool const bGrass  = WriteCheckerImage(g_pcGrassImage, 0xFF5A8C3Cu, 0xFF4A7A32u);
        bool       bImages = WriteCheckerImage(g_pcClothImage, 0xFFA04632u, 0xFF823728u) && bStone && bGrass;
        bImages            = WriteCheckerImage(g_pcDecalImage, 0xC0201810u, 0x80302820u) && bImages;
        // The imported crate's scene export names its maps "maps/Crate_Side.tga"
        // and "maps/Crate_Lid.tga"; the samplers find them by their bare names.
        bImages = WriteCheckerImage("Crate_Side._ximg", 0xFFA0703Cu, 0xFF7A5028u) && bImages;
        bImages = WriteCheckerImage("Crate_Lid._ximg", 0xFFB08048u, 0xFF805830u) && bImages;
        // The achievement list's 64 x 64 pictures: one per sample
        // achievement, the secret one's and the not yet achieved one's.
        struct SAchievementImage
        {
            char const * m_pcName;
            TSU32        m_u32Light;
            TSU32        m_u32Dark;
        };
        SAchievementImage const arrAchievementImages[] = {
            {"ach_01._ximg", 0xFFE0B040u, 0xFFB08020u},     {"ach_02._ximg", 0xFF40A0E0u, 0xFF2070B0u},
            {"ach_03._ximg", 0xFF60C060u, 0xFF309030u},     {"ach_04._ximg", 0xFFC04040u, 0xFF902020u},
            {"ach_05._ximg", 0xFFA060D0u, 0xFF7030A0u},     {"ach_06._ximg", 0xFFD0D0C0u, 0xFF9A9A88u},
            {"img_secret._ximg", 0xFF505050u, 0xFF303030u}, {"img_unachieved._ximg", 0xFF909090u, 0xFF707070u},
        };
        for (SAchievementImage const & Picture : arrAchievementImages)
            bImages = WriteCheckerImage(Picture.m_pcName, Picture.m_u32Light, Picture.m_u32Dark, 64) && bImages;
        // The sky's two cloud layers, which the world's sky dome names.
        bImages = WritePixelImage(g_pcSampleCloudsImage1, g_DrawSampleClouds(1), g_u32SampleCloudsSide) && bImages;
        bImages = WritePixelImage(g_pcSampleCloudsImage2, g_DrawSampleClouds(2), g_u32SampleCloudsSide) && bImages;
        // Their absorption images, which the sky dome reads beside them.
        for (TSI32 iLayer : {1, 2})
        {
            std::vector<TSU32> const arrAbsorption = g_DrawSampleCloudsAbsorption(iLayer);
            bImages                                = !arrAbsorption.empty() &&
                      WritePixelImage(iLayer == 1 ? g_pcSampleCloudsAbsorption1 : g_pcSampleCloudsAbsorption2,
                                      arrAbsorption, g_u32SampleCloudsSide) &&
                      bImages;
        }
        // The items' icons (their image list is a raw document, written with
        // the story's).
        bImages =
            WritePixelImage(g_pcSampleItemIconsImage, g_DrawSampleItemIcons(), g_u32SampleItemIconsSide) && bImages;
        // The lock-picking display's marks (their image list is written with
        // the story's documents too).
        return WritePixelImage(g_pcSampleLockpickMarksImage, g_DrawSampleLockpickMarks(),
                               g_u32SampleLockpickMarksSide) &&
               bImages;
    }

    // A compiled material file: the material's properties, then its shader.
    bool WriteMaterial(char const * a_pcName, eCShaderBase * a_pShader)
    {
        if (!a_pShader)
            return false;
        bCMemoryStream Block;
        bCPropertyObjectTypeBase::WriteObject(Block, a_pShader);
        a_pShader->ReleaseReference();
        eCMaterialResource2 Material;
        Material.PostInitializeProperties();
        return SaveResourceFile(bCString(g_pcMaterials) + "/" + a_pcName, Material,
                                eCMaterialResource2::GetClassDataRevision(), Block);
    }

    // A default material whose diffuse colour is the texture, with a
    // faint constant self-illumination; the world's static ambient lights
    // light it.
    eCShaderDefault * NewTexturedMaterial(char const * a_pcImage)
    {
        eCShaderDefault * pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
        if (pShader)
        {
            LinkDiffuseTexture(*pShader, a_pcImage);
            LinkColor(*pShader, eCShaderDefault::EInput_SelfIllumination, bCFloatColor(0.06f, 0.05f, 0.04f), 1);
        }
        return pShader;
    }

    // The sample material (the stone texture), the ground's and the
    // villagers'; the leaf material's diffuse colour is a constant, with its
    // back light.
    bool WriteSampleMaterials()
    {
        bool bDefault          = WriteMaterial(g_pcSampleMaterial, NewTexturedMaterial(g_pcStoneImage));
        bDefault               = WriteMaterial(g_pcGroundMaterial, NewTexturedMaterial(g_pcGrassImage)) && bDefault;
        bDefault               = WriteMaterial(g_pcVillagerMaterial, NewTexturedMaterial(g_pcClothImage)) && bDefault;
        eCShaderLeafs * pLeafs = static_cast<eCShaderLeafs *>(eCShaderLeafs::CreateObject());
        if (pLeafs)
        {
            LinkColor(*pLeafs, eCShaderDefault::EInput_Diffuse, bCFloatColor(0.2f, 0.45f, 0.15f), 0);
            pLeafs->SetLeafBackDiffuseColor(bCFloatColor(0.4f, 0.6f, 0.2f));
            pLeafs->SetLeafBackViewFactor(0.5f);
        }
        bDefault = WriteMaterial(g_pcLeafMaterial, pLeafs) && bDefault;
        // The light streaks': a constant warm colour, fading along them.
        auto * pStreaks = static_cast<eCShaderLightStreaks *>(eCShaderLightStreaks::CreateObject());
        if (pStreaks)
        {
            pStreaks->SetEnableFading(true);
            if (auto * pColor = static_cast<eCColorSrcConstant *>(eCColorSrcConstant::CreateObject()))
            {
                pColor->SetColor(bCFloatColor(1.0f, 0.85f, 0.6f));
                pStreaks->AddEllement(pColor);
                pStreaks->GetColorSrcDiffuse().SetShaderEllement(pColor);
                pStreaks->GetColorSrcDiffuse().SetColorComponent(1);
                pColor->ReleaseReference(); // the material holds it
            }
        }
        bDefault = WriteMaterial(g_pcStreakMaterial, pStreaks) && bDefault;
        // The meadow's tufts: a light green, placed by the instance stream.
        eCShaderDefault * pMeadow = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
        if (pMeadow)
        {
            LinkColor(*pMeadow, eCShaderDefault::EInput_Diffuse, bCFloatColor(0.55f, 0.8f, 0.2f), 0);
            LinkColor(*pMeadow, eCShaderDefault::EInput_SelfIllumination, bCFloatColor(0.1f, 0.15f, 0.03f), 1);
            pMeadow->SetTransformationType(eEShaderMaterialTransformation_Vegetation);
        }
        bDefault = WriteMaterial(g_pcMeadowMaterial, pMeadow) && bDefault;
        // The sample tree: its bark the stone texture, its leaf cards a
        // constant green, each of the tree transformation of its geometry.
        eCShaderDefault * pBark = NewTexturedMaterial(g_pcStoneImage);
        if (pBark)
            pBark->SetTransformationType(eEShaderMaterialTransformation_Tree_Branches);
        bDefault                 = WriteMaterial(g_pcTreeBarkMaterial, pBark) && bDefault;
        eCShaderDefault * pCards = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
        if (pCards)
        {
            LinkColor(*pCards, eCShaderDefault::EInput_Diffuse, bCFloatColor(0.25f, 0.5f, 0.15f), 0);
            LinkColor(*pCards, eCShaderDefault::EInput_SelfIllumination, bCFloatColor(0.05f, 0.1f, 0.03f), 1);
            pCards->SetTransformationType(eEShaderMaterialTransformation_Tree_LeafCards);
        }
        return WriteMaterial(g_pcTreeLeafMaterial, pCards) && bDefault;
    }

    // The sample tree, a small one (1.2 m at the engine's scale of 100): a
    // square trunk of one strip with a coarser level that is its prefix,
    // five leaf cards round its top at two levels of detail, four
    // billboard images and a capsule round the trunk.
    TreeKit::TreeModel SampleTreeModel()
    {
        TreeKit::TreeModel Model;
        float const        afBox[6] = {-0.4f, 0.0f, -0.4f, 0.4f, 1.2f, 0.4f};
        std::copy(std::begin(afBox), std::end(afBox), Model.m_afBox);
        Model.m_fTransitionA            = 0.2f;
        Model.m_fTransitionB            = 0.5f;
        Model.m_arrLeafScalars          = {{0.5f, 0.5f}, {0.25f, 0.25f}};
        Model.m_Maps.m_arrBranchMaps    = {g_pcTreeBarkMap};
        Model.m_Maps.m_arrLeafMaps      = {g_pcTreeLeafMap};
        Model.m_Maps.m_arrBillboardMaps = {g_pcTreeLeafMap};
        Model.m_aafMaterials[0][12]     = 16.0f;
        // The trunk: the four corners of a 12 cm square at the foot and at
        // 0.7 m, the first repeated to close the strip.
        TreeKit::BranchGeometry & Trunk  = Model.m_Branches;
        float const               afX[5] = {-0.06f, 0.06f, 0.06f, -0.06f, -0.06f};
        float const               afZ[5] = {-0.06f, -0.06f, 0.06f, 0.06f, -0.06f};
        for (int c = 0; c < 5; ++c)
            for (float fY : {0.0f, 0.7f})
            {
                float const fLength = std::sqrt(afX[c] * afX[c] + afZ[c] * afZ[c]);
                Trunk.m_arrPositions.insert(Trunk.m_arrPositions.end(), {afX[c], fY, afZ[c]});
                Trunk.m_arrNormals.insert(Trunk.m_arrNormals.end(), {afX[c] / fLength, 0.0f, afZ[c] / fLength});
                Trunk.m_arrTangents.insert(Trunk.m_arrTangents.end(), {0.0f, 1.0f, 0.0f});
                Trunk.m_arrBinormals.insert(Trunk.m_arrBinormals.end(), {-afZ[c] / fLength, 0.0f, afX[c] / fLength});
                Trunk.m_arrTexCoords.insert(Trunk.m_arrTexCoords.end(), {0.25f * static_cast<float>(c), fY});
                Trunk.m_arrWindWeights.push_back(fY > 0.0f ? 0.3f : 0.0f);
                Trunk.m_arrWindMatrixIndices.push_back(static_cast<std::uint8_t>(c % 3));
                Trunk.m_arrScalars.push_back(1.0f);
            }
        std::vector<std::uint32_t> arrStrip;
        for (std::uint32_t i = 0; i < 10; ++i)
            arrStrip.push_back(i);
        Trunk.m_arrLevels = {{arrStrip}, {std::vector<std::uint32_t>(arrStrip.begin(), arrStrip.begin() + 6)}};
        Trunk.m_fScalar   = 1.0f;
        // The crown: five cards of 0.5 m, all at the near level, the
        // three outer ones at the far level.
        TreeKit::LeafCard Card;
        Card.m_fWidth               = 0.5f;
        Card.m_fHeight              = 0.5f;
        Card.m_afPivot[0]           = 0.5f;
        Card.m_afPivot[1]           = 0.5f;
        float const afCardCoords[8] = {1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
        std::copy(std::begin(afCardCoords), std::end(afCardCoords), Card.m_afTexCoords);
        Model.m_arrCards = {Card};
        auto const Leaf  = [](float a_fX, float a_fY, float a_fZ)
        {
            TreeKit::Leaf Out;
            Out.m_afCentre[0] = a_fX;
            Out.m_afCentre[1] = a_fY;
            Out.m_afCentre[2] = a_fZ;
            for (int k = 0; k < 4; ++k)
            {
                Out.m_afNormals[k][2]   = 1.0f;
                Out.m_afTangents[k][0]  = 1.0f;
                Out.m_afBinormals[k][1] = 1.0f;
            }
            Out.m_fWindWeight = 0.6f;
            return Out;
        };
        Model.m_arrLeafLevels      = {{Leaf(0.0f, 0.95f, 0.0f), Leaf(0.2f, 0.8f, 0.0f), Leaf(-0.2f, 0.8f, 0.0f),
                                       Leaf(0.0f, 0.8f, 0.2f), Leaf(0.0f, 0.8f, -0.2f)},
                                      {Leaf(0.0f, 0.95f, 0.0f), Leaf(0.2f, 0.8f, 0.0f), Leaf(-0.2f, 0.8f, 0.0f)}};
        Model.m_u32BillboardImages = 4;
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            float const fLeft = 0.25f * static_cast<float>(i);
            for (float fValue : {fLeft + 0.25f, 1.0f, fLeft, 1.0f, fLeft, 0.0f, fLeft + 0.25f, 0.0f})
                Model.m_arrBillboardTexCoords.push_back(fValue);
        }
        Model.m_fBillboardWidth  = 0.8f;
        Model.m_fBillboardHeight = 1.2f;
        TreeKit::CollisionObject Capsule;
        Capsule.m_u32Type           = 1;
        Capsule.m_afDimensions[0]   = 0.06f;
        Capsule.m_afDimensions[1]   = 0.7f;
        Capsule.m_afDimensions[2]   = 0.06f;
        Model.m_arrCollisionObjects = {Capsule};
        return Model;
    }

    // The compiled tree resource: its boundary (the kit's box at the
    // engine's scale) and the tree file as its data block.
    bool WriteSampleTree()
    {
        std::vector<unsigned char> arrTree;
        TreeKit::SpeedTreeRT::WriteTree(SampleTreeModel(), arrTree);
        bCMemoryStream Block;
        eCSpeedTreeResource2::WriteDataBlock(arrTree.data(), static_cast<TSU32>(arrTree.size()), Block);
        eCSpeedTreeResource2 Tree;
        Tree.PostInitializeProperties();
        Tree.AccessBoundary() = bCBox(bCVector(-40.0f, 0.0f, -40.0f), bCVector(40.0f, 120.0f, 40.0f));
        return SaveResourceFile(bCString(g_pcMeshes) + "/" + g_pcSampleTreeResource, Tree,
                                eCSpeedTreeResource2::GetClassDataRevision(), Block);
    }

    bCString WorldDir(char const * a_pcWorld)
    {
        return bCString(g_pcProjects) + "/" + a_pcWorld;
    }

    // An element with a file of its own, made and written.
    template <typename T> bool CreateElement(T & a_Element, bCString const & a_strDir, bCString const & a_strName)
    {
        a_Element.SetIsPersistable(TSTrue);
        return a_Element.Create(a_strDir, a_strName) == eCProcessibleElement::eEResult_Success;
    }

    // A layer with its file and data file; the entities are made by the
    // caller's function before the data is written.
    bool WriteLayer(bCString const & a_strDir, bCString const & a_strName, void (*a_pfnFill)(gCDynamicLayer &))
    {
        gCDynamicLayer * pLayer = new gCDynamicLayer;
        bool             bDone  = CreateElement(*pLayer, a_strDir, a_strName);
        if (bDone && a_pfnFill)
            a_pfnFill(*pLayer);
        bDone = bDone && pLayer->Save();
        pLayer->ReleaseData();
        pLayer->ReleaseReference();
        return bDone;
    }

    // The fountain's sound: a looping emitter of the sample sound.
    void AddFountainSound(eCDynamicEntity & a_Entity)
    {
        auto * pEmitter = static_cast<eCAudioEmitter_PS *>(eCAudioEmitter_PS::CreateObject());
        pEmitter->PostInitializeProperties();
        pEmitter->AccessSound()        = g_pcSampleSoundName;
        pEmitter->AccessSpawningMode() = eEAudioEmitterMode_Loop;
        pEmitter->AccessVolume()       = 0.5f;
        a_Entity.AddPropertySet(pEmitter);
        pEmitter->ReleaseReference();
    }

    // The fountain's spray: an emitter of our own, up to 25 drops on a
    // sphere of half a metre round the basin, thrown up and falling back,
    // fading out over the last half second of their two. It runs every
    // frame but gives birth only when triggered (25 drops a trigger): every
    // birth draws from the random numbers the whole game shares, and a
    // steady rate would change what the villagers choose in the story.
    void AddFountainSpray(eCDynamicEntity & a_Entity)
    {
        auto * pSpray                      = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
        pSpray->AccessMaxNumParticles()    = 25;
        pSpray->AccessParticlesPerSecond() = 0.0f;
        pSpray->AccessTriggerNumParticles().SetMinMax(25.0f, 25.0f);
        pSpray->AccessStartLocationShape() = eELocationShape_Sphere;
        pSpray->AccessStartSphereRadius().SetMinMax(50.0f, 50.0f);
        pSpray->AccessStartLocationOffset() = bCVector(0.0f, 100.0f, 0.0f);
        pSpray->AccessStartVelocity().SetMinMax(bCVector(-30.0f, 150.0f, -30.0f), bCVector(30.0f, 250.0f, 30.0f));
        pSpray->AccessAcceleration() = bCVector(0.0f, -300.0f, 0.0f);
        pSpray->AccessLifetime().SetMinMax(2.0f, 2.0f);
        pSpray->AccessStartSize().SetMinMax(bCVector(10.0f, 10.0f, 10.0f), bCVector(15.0f, 15.0f, 15.0f));
        pSpray->AccessUniformSize()      = true;
        pSpray->AccessFadeOut()          = true;
        pSpray->AccessFadeOutStartTime() = 1.5f;
        a_Entity.AddPropertySet(pSpray);
        pSpray->ReleaseReference();
    }

    void Put(std::vector<TSU8> & a_arrBytes, TSU32 a_u32Value, int a_iSize)
    {
        for (int i = 0; i < a_iSize; ++i)
            a_arrBytes.push_back(static_cast<TSU8>(a_u32Value >> (8 * i)));
    }

    // A WAV file of 22050 Hz mono 16-bit PCM: that many syllables of
    // a_uSyllableMs each, the n-th a soft tone of the n-th frequency (round
    // the list), each faded in and out so that the syllables part.
    std::vector<TSU8> DrawToneWav(std::vector<double> const & a_arrFrequencies, size_t a_uSyllables,
                                  TSU32 a_u32SyllableMs)
    {
        TSU32 const       u32Rate      = 22050;
        TSU32 const       u32Syllable  = u32Rate * a_u32SyllableMs / 1000;
        TSU32 const       u32Frames    = u32Syllable * static_cast<TSU32>(a_uSyllables);
        TSU32 const       u32FadeSteps = u32Syllable / 8 + 1;
        std::vector<TSU8> arrBytes;
        arrBytes.reserve(44 + static_cast<size_t>(u32Frames) * 2);
        auto const Tag = [&](char const * a_pcTag)
        {
            for (int i = 0; i < 4; ++i)
                arrBytes.push_back(static_cast<TSU8>(a_pcTag[i]));
        };
        Tag("RIFF");
        Put(arrBytes, 36 + u32Frames * 2, 4);
        Tag("WAVE");
        Tag("fmt ");
        Put(arrBytes, 16, 4);
        Put(arrBytes, 1, 2); // PCM
        Put(arrBytes, 1, 2); // mono
        Put(arrBytes, u32Rate, 4);
        Put(arrBytes, u32Rate * 2, 4);
        Put(arrBytes, 2, 2);
        Put(arrBytes, 16, 2);
        Tag("data");
        Put(arrBytes, u32Frames * 2, 4);
        for (TSU32 i = 0; i < u32Frames; ++i)
        {
            TSU32 const  u32InSyllable = i % u32Syllable;
            TSU32 const  u32ToEdge     = std::min(u32InSyllable, u32Syllable - 1 - u32InSyllable);
            double const dFade         = a_uSyllables > 1 ? std::min(1.0, double(u32ToEdge) / u32FadeSteps) : 1.0;
            double const dFrequency    = a_arrFrequencies[(i / u32Syllable) % a_arrFrequencies.size()];
            double const dValue        = 0.25 * dFade * std::sin(2.0 * 3.14159265358979 * dFrequency * i / u32Rate);
            Put(arrBytes, static_cast<TSU32>(static_cast<TSI32>(dValue * 32767.0)) & 0xFFFFu, 2);
        }
        return arrBytes;
    }

    // The same file for the same tones on every call: each is made once in a
    // process and kept (the game's and the importer's tests write the sample
    // world anew for each test, and its sounds were a sixth of that).
    std::vector<TSU8> const & MakeToneWav(std::vector<double> const & a_arrFrequencies, size_t a_uSyllables,
                                          TSU32 a_u32SyllableMs)
    {
        using SKey = std::tuple<std::vector<double>, size_t, TSU32>;
        static std::mutex                                s_Mutex;
        static std::map<SKey, std::vector<TSU8>> * const s_pKept = new std::map<SKey, std::vector<TSU8>>;
        std::lock_guard<std::mutex> const                Lock(s_Mutex);
        SKey                                             Key(a_arrFrequencies, a_uSyllables, a_u32SyllableMs);
        auto                                             It = s_pKept->find(Key);
        if (It == s_pKept->end())
            It = s_pKept->emplace(std::move(Key), DrawToneWav(a_arrFrequencies, a_uSyllables, a_u32SyllableMs)).first;
        return It->second;
    }

    // The compiled sound file field by field: the 40-byte header, the
    // resource's property block and the WAV file as the data block. The
    // audio library opens the WAV from memory as it would a compressed file.
    bool WriteSoundFile(bCString const & a_strPath, std::vector<TSU8> const & a_arrWav, TSU32 a_u32DurationMs,
                        TSU8 a_u8Flags = 0, std::vector<TSU32> const & a_arrLinks = {})
    {
        eCSoundResource2 Resource;
        Resource.PostInitializeProperties();
        Resource.AccessDuration() = a_u32DurationMs;
        Resource.AccessFlags()    = a_u8Flags;
        for (size_t i = 0; i < a_arrLinks.size(); ++i)
        {
            eCSoundResource2::SLink Link;
            Link.m_strName     = bCString::GetFormattedString("Link_%u", static_cast<unsigned>(i + 1));
            Link.m_u32Position = a_arrLinks[i];
            Resource.AccessLinks().Add(Link);
        }
        bCMemoryStream File;
        TSU8 const     au8Zero[eSResourceFileHeader::Size] = {};
        File.Write(au8Zero, eSResourceFileHeader::Size);
        bCPropertyObjectTypeBase::WriteObject(File, &Resource);
        TSU32 const u32DataOffset = static_cast<TSU32>(File.GetPosition());
        File.Write(a_arrWav.data(), static_cast<TSU32>(a_arrWav.size()));
        eSResourceFileHeader Header;
        Header.m_u32Magic          = eSResourceFileHeader::Magic;
        Header.m_u32DataRevision   = eCSoundResource2::GetClassDataRevision();
        Header.m_u32PropertyOffset = eSResourceFileHeader::Size;
        Header.m_u32PropertySize   = u32DataOffset - eSResourceFileHeader::Size;
        Header.m_u32DataOffset     = u32DataOffset;
        Header.m_u32DataSize       = static_cast<TSU32>(a_arrWav.size());
        TSU8 au8Header[eSResourceFileHeader::Size];
        Header.Encode(au8Header);
        File.SetPosition(0, bEStreamSeekMode_Begin);
        File.Write(au8Header, eSResourceFileHeader::Size);
        TSU32 const u32Size = static_cast<TSU32>(File.GetSize());
        File.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = File.GetBuffer(u32Size);

        bCString strPath(a_strPath);
        if (!pBytes || !eCVirtualFileSystem::GetInstance().MakeAbsPhysicalPath(strPath))
            return false;
        std::filesystem::path const Path(strPath.GetText());
        std::error_code             Error;
        std::filesystem::create_directories(Path.parent_path(), Error);
        std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<char const *>(pBytes), u32Size);
        return static_cast<bool>(Out);
    }

    // The bytes as the file of the path (below the mounted data folder).
    bool WriteBytesFile(bCString const & a_strPath, TSU8 const * a_pBytes, TSU32 a_u32Size)
    {
        bCString strPath(a_strPath);
        if (!a_pBytes || !eCVirtualFileSystem::GetInstance().MakeAbsPhysicalPath(strPath))
            return false;
        std::filesystem::path const Path(strPath.GetText());
        std::error_code             Error;
        std::filesystem::create_directories(Path.parent_path(), Error);
        std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<char const *>(a_pBytes), a_u32Size);
        return static_cast<bool>(Out);
    }

    // One weather state: constant fog, light and clouds over the day, and
    // the given sky colour at noon fading to a deep blue at midnight.
    eCWeatherStates * NewSampleWeather(char const * a_pcName, TSF32 a_fFogEnd, TSF32 a_fLight, TSF32 a_fClouds,
                                       bCFloatAlphaColor const & a_NoonSky, TSF32 a_fWind, TSI32 a_iDrops)
    {
        eCWeatherStates * const pState = static_cast<eCWeatherStates *>(eCWeatherStates::CreateObject());
        pState->SetName(bCString(a_pcName));
        pState->GetFogEnd().RemoveAllItems();
        pState->GetFogEnd().InsertItem(0.0f, a_fFogEnd);
        pState->GetLightIntensity().RemoveAllItems();
        pState->GetLightIntensity().InsertItem(0.0f, 0.2f * a_fLight);
        pState->GetLightIntensity().InsertItem(0.25f, 0.9f * a_fLight);
        pState->GetLightIntensity().InsertItem(0.5f, 1.4f * a_fLight);
        pState->GetCloudThickness().RemoveAllItems();
        pState->GetCloudThickness().InsertItem(0.0f, a_fClouds);
        pState->GetSkyColor().RemoveAllItems();
        bCFloatAlphaColor const Midnight(0.05f, 0.07f, 0.2f, 1.0f);
        pState->GetSkyColor().InsertItem(0.0f, Midnight);
        // By 6:00 the sky is most of the way to its noon colour: the morning
        // is blue, where the evening darkens slowly towards the night.
        pState->GetSkyColor().InsertItem(0.25f, a_NoonSky * 0.7f + Midnight * 0.3f);
        pState->GetSkyColor().InsertItem(0.5f, a_NoonSky);
        // The hour's light (0 is midnight, 0.5 noon): the sun warm in the
        // morning and evening and white at noon; the sky's fill a dim blue
        // at night, grey by day, the state's light scaling both. Without
        // these curves every hour is lit as brightly as noon. The clouds
        // are nearly white by day, tinged in the morning and evening and a
        // dark blue-grey at night, always a little bluer than grey, so that
        // even a sky full of them stays a blue one; a dimmer state's are
        // greyer.
        struct SHourLight
        {
            TSF32             m_fTime;
            bCFloatAlphaColor m_Sun;
            bCFloatAlphaColor m_Ambient;
            bCFloatAlphaColor m_Cloud;
        };
        SHourLight const arrHours[] = {
            {0.0f, bCFloatAlphaColor(0.0f, 0.0f, 0.0f, 1.0f), bCFloatAlphaColor(0.08f, 0.1f, 0.2f, 1.0f),
             bCFloatAlphaColor(0.1f, 0.11f, 0.2f, 1.0f)},
            {0.25f, bCFloatAlphaColor(1.0f, 0.75f, 0.55f, 1.0f), bCFloatAlphaColor(0.42f, 0.4f, 0.42f, 1.0f),
             bCFloatAlphaColor(0.86f, 0.82f, 0.9f, 1.0f)},
            {0.5f, bCFloatAlphaColor(1.0f, 0.96f, 0.88f, 1.0f), bCFloatAlphaColor(0.55f, 0.57f, 0.62f, 1.0f),
             bCFloatAlphaColor(0.93f, 0.94f, 0.98f, 1.0f)},
            {0.75f, bCFloatAlphaColor(1.0f, 0.7f, 0.5f, 1.0f), bCFloatAlphaColor(0.4f, 0.36f, 0.4f, 1.0f),
             bCFloatAlphaColor(0.84f, 0.78f, 0.88f, 1.0f)},
            {0.875f, bCFloatAlphaColor(0.5f, 0.25f, 0.15f, 1.0f), bCFloatAlphaColor(0.18f, 0.16f, 0.28f, 1.0f),
             bCFloatAlphaColor(0.36f, 0.3f, 0.42f, 1.0f)},
        };
        // The sky's fill reaches a face from its whole half of the sky, where
        // the sun comes from one direction: three times the colours above.
        pState->GetAmbientIntensity().RemoveAllItems();
        pState->GetAmbientIntensity().InsertItem(0.0f, 5.0f);
        pState->GetLightDiffuseColor().RemoveAllItems();
        pState->GetAmbientGeneralColor().RemoveAllItems();
        pState->GetAmbientBackLightColor().RemoveAllItems();
        pState->GetCloudColor().RemoveAllItems();
        for (SHourLight const & Hour : arrHours)
        {
            pState->GetCloudColor().InsertItem(Hour.m_fTime, Hour.m_Cloud * (0.4f + 0.6f * a_fLight));
            pState->GetLightDiffuseColor().InsertItem(Hour.m_fTime, Hour.m_Sun);
            pState->GetAmbientGeneralColor().InsertItem(Hour.m_fTime, Hour.m_Ambient * a_fLight);
            pState->GetAmbientBackLightColor().InsertItem(Hour.m_fTime, Hour.m_Ambient * (0.5f * a_fLight));
        }
        pState->SetWindPower(a_fWind);
        pState->SetParticlesPerSecond(a_iDrops);
        return pState;
    }

    // The weather states file "WeatherStates.k4ws": three states of our
    // own and the valley's climate wandering between them, mostly clear.
    bool WriteWeatherStates()
    {
        eCWeatherAdmin Weather;
        struct SState
        {
            char const *      m_pcName;
            TSF32             m_fFogEnd;
            TSF32             m_fLight;
            TSF32             m_fClouds;
            bCFloatAlphaColor m_NoonSky;
            TSF32             m_fWind;
            TSF32             m_fProbability;
            TSI32             m_iDrops; // precipitation particles a second
        };
        SState const arrStates[] = {
            {"Sample_Clear", 25000.0f, 1.0f, 0.2f, bCFloatAlphaColor(0.65f, 0.79f, 0.94f, 1.0f), 0.5f, 0.7f, 0},
            {"Sample_Overcast", 12000.0f, 0.7f, 0.8f, bCFloatAlphaColor(0.6f, 0.62f, 0.66f, 1.0f), 1.0f, 0.2f, 0},
            {"Sample_Rain", 6000.0f, 0.5f, 1.0f, bCFloatAlphaColor(0.45f, 0.48f, 0.52f, 1.0f), 2.0f, 0.1f, 2000},
        };
        eCWeatherEnvironment * const pValley = new eCWeatherEnvironment;
        pValley->SetName(bCString("Sample_Valley"));
        pValley->SetStartWeatherState(bCString("Sample_Clear"));
        bool bDone = true;
        for (SState const & State : arrStates)
        {
            eCWeatherStates * const pState =
                NewSampleWeather(State.m_pcName, State.m_fFogEnd, State.m_fLight, State.m_fClouds, State.m_NoonSky,
                                 State.m_fWind, State.m_iDrops);
            bDone = Weather.AddWeatherStates(pState) && bDone;
            pState->ReleaseReference();
            // Transitions of one to two hours.
            pValley->OnWeatherStatesAdded(bCString(State.m_pcName), State.m_fProbability);
        }
        bDone = Weather.AddWeatherEnvironment(pValley) && bDone;
        CFXMemoryStream Archive;
        bDone = Weather.WriteWeatherArchive(Archive) && bDone;
        return WriteBytesFile(bCString("#K4:/Data/compiled/library/WeatherStates.k4ws"), Archive.GetData(),
                              Archive.GetSize()) &&
               bDone;
    }

    // Half a second of a soft 220 Hz tone.
    bool WriteFountainSound()
    {
        return WriteSoundFile(bCString(g_pcSampleSoundPath), MakeToneWav({220.0}, 1, 500), 500);
    }

    // The effects' sounds: a two-note chime as the key changes hands, a
    // rising ring and a falling one as the sword is drawn and sheathed, the
    // brazier's low crackle that its ambient effect loops.
    struct SSampleEffectSound
    {
        char const *        m_pcName;
        std::vector<double> m_arrFrequencies;
    };
    SSampleEffectSound const g_arrSampleEffectSounds[] = {
        {"Sample_Key_Chime", {660.0, 880.0}},
        {"Sample_Sword_Draw", {520.0, 780.0}},
        {"Sample_Sword_Sheathe", {780.0, 520.0}},
        {"Sample_Brazier_Crackle", {110.0, 130.0, 120.0, 140.0}},
    };
    constexpr TSU32 g_u32SampleEffectNoteMs = 150;

    bool WriteEffectSounds()
    {
        bool bDone = true;
        for (SSampleEffectSound const & Sound : g_arrSampleEffectSounds)
        {
            TSU32 const u32Ms = g_u32SampleEffectNoteMs * static_cast<TSU32>(Sound.m_arrFrequencies.size());
            bDone             = WriteSoundFile(
                                    bCString("#K4:/Data/compiled/sounds/") + Sound.m_pcName + "._xsnd",
                                    MakeToneWav(Sound.m_arrFrequencies, Sound.m_arrFrequencies.size(), g_u32SampleEffectNoteMs),
                                    u32Ms) &&
                    bDone;
        }
        return bDone;
    }

    // The menu's music: an explore and a fight track of four bars of 500 ms
    // each (the fight track higher and busier), with a link at every bar so
    // that a theme change waits at most a bar, and a short rising sting the
    // transition plays once. 2D sounds (flag 1), as music plays unplaced.
    struct SSampleMusicSound
    {
        char const *        m_pcName;
        std::vector<double> m_arrFrequencies;
        TSU32               m_u32NoteMs;
    };
    SSampleMusicSound const g_arrSampleMusicSounds[] = {
        {"Music_Menue_Explore", {262.0, 330.0, 294.0, 247.0}, 500},
        {"Music_Menue_Fight", {392.0, 440.0, 494.0, 440.0, 392.0, 440.0, 523.0, 440.0}, 250},
        {"Music_Menue_Sting", {330.0, 440.0, 660.0}, 120},
    };

    bool WriteMusicSounds()
    {
        bool bDone = true;
        for (SSampleMusicSound const & Sound : g_arrSampleMusicSounds)
        {
            TSU32 const        u32Ms = Sound.m_u32NoteMs * static_cast<TSU32>(Sound.m_arrFrequencies.size());
            std::vector<TSU32> arrLinks;
            for (TSU32 u32At = 500; u32At < u32Ms; u32At += 500)
                arrLinks.push_back(u32At);
            bDone =
                WriteSoundFile(bCString("#K4:/Data/compiled/sounds/") + Sound.m_pcName + "._xsnd",
                               MakeToneWav(Sound.m_arrFrequencies, Sound.m_arrFrequencies.size(), Sound.m_u32NoteMs),
                               u32Ms, 1, arrLinks) &&
                bDone;
        }
        return bDone;
    }

    // The story's spoken lines: a sound of each line's name (its key without
    // the table), syllables of a voice of our own, the elder's lower than
    // the courier's.
    constexpr TSU32        g_u32SampleSyllableMs   = 200;
    SSampleVoiceLine const g_arrSampleVoiceLines[] = {
        {"INFO_Sample_Elder_Greeting", {150.0, 175.0, 140.0, 165.0}, 7},
        {"INFO_Sample_Elder_Letter", {160.0, 140.0, 180.0, 150.0, 170.0}, 11},
        {"INFO_Sample_Courier_Letter", {240.0, 270.0, 225.0, 255.0}, 8},
    };

    bool WriteVoiceSounds()
    {
        // The greeting the elder's voice effect plays: its resource is the
        // sample's name with his voice in place, lower-cased.
        bool bDone = WriteSoundFile(bCString("#K4:/Data/compiled/sounds/") +
                                        gCEffectCommandPlayVoice::MakeSampleName(bCString(g_pcSampleGreetingSample),
                                                                                 bCString(g_pcSampleElderVoice)) +
                                        "._xsnd",
                                    MakeToneWav({170.0, 150.0}, 2, g_u32SampleSyllableMs), 2 * g_u32SampleSyllableMs);
        return g_SampleWriteVoiceLines(g_arrSampleVoiceLines) && bDone;
    }

    // --- the animated walker ---------------------------------------------------------------

    // A pelvis, a spine and a head 50 and 40 cm above it (and a slot for a
    // cast ball on the spine, unskinned), skinning a box of
    // 40 x 90 x 20 cm (its lower half on the pelvis, its upper half shared by
    // spine and head), drawn with a material made from its layers, with a
    // blink target.
    bool WriteWalkerActor()
    {
        AnimKit::Actor Actor;
        Actor.SetName(g_pcSampleWalkerName);
        Actor.AddNode("Bone_Pelvis", -1, AnimKit::Vec3(0.0f, 0.0f, 0.0f));
        Actor.AddNode("Bone_Spine", 0, AnimKit::Vec3(0.0f, 50.0f, 0.0f));
        Actor.AddNode("Bone_Head", 1, AnimKit::Vec3(0.0f, 40.0f, 0.0f));
        // Where a cast ball leaves the hand: before the chest, on the right.
        Actor.AddNode("Slot_Ammo", 1, AnimKit::Vec3(15.0f, 20.0f, 15.0f));
        auto * pMesh               = AnimKit::New<AnimKit::Mesh>(AnimKit::MemoryCategory_Default);
        pMesh->m_u32NumOrgVertices = 8;
        for (std::uint32_t v = 0; v < 8; ++v)
        {
            AnimKit::Vec3 const Corner((v & 1) ? 20.0f : -20.0f, (v & 2) ? 90.0f : 0.0f, (v & 4) ? 10.0f : -10.0f);
            pMesh->m_arrPositions.push_back(Corner);
            pMesh->m_arrNormals.push_back(AnimKit::Normalized(Corner - AnimKit::Vec3(0.0f, 45.0f, 0.0f)));
            pMesh->m_arrUVs.push_back((v & 1) ? 1.0f : 0.0f);
            pMesh->m_arrUVs.push_back((v & 2) ? 0.0f : 1.0f);
            pMesh->m_arrOrgVertices.push_back(v);
            if (v & 2)
            {
                AnimKit::SkinInfluence const aUpper[] = {{0.5f, 1}, {0.5f, 2}};
                pMesh->AddInfluences(aUpper, 2);
            }
            else
            {
                AnimKit::SkinInfluence const Lower = {1.0f, 0};
                pMesh->AddInfluences(&Lower, 1);
            }
        }
        // Two triangles per face of the box, outward.
        std::uint32_t const aFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                            {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (auto const & Face : aFaces)
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                pMesh->m_arrIndices.push_back(Face[i]);
        AnimKit::SubMesh Sub;
        Sub.m_u32NumVertices = 8;
        Sub.m_u32NumIndices  = static_cast<std::uint32_t>(pMesh->m_arrIndices.size());
        Sub.m_arrBones       = {0, 1, 2};
        pMesh->m_arrSubMeshes.push_back(Sub);
        // The same box as the body's collision mesh: outside the editor a
        // projectile's trace tests that mesh, so an arrow or a spell's ball
        // hits a character of this actor, the player too.
        AnimKit::CollisionMesh & Collision = Actor.AccessCollisionMesh(0);
        Collision.m_iNode                  = 0;
        Collision.m_arrPositions           = pMesh->m_arrPositions;
        Collision.m_arrIndices             = pMesh->m_arrIndices;
        if (!Actor.SetMesh(0, 0, pMesh))
        {
            AnimKit::Delete(pMesh);
            return false;
        }
        // No compiled material has its name: the game makes a skinned one
        // from its layers, the stone as colour map and again as second colour
        // map on the second coordinate set.
        AnimKit::Material Material;
        Material.m_u32Type   = 1;
        Material.m_strName   = "Sample_Walker_Skin";
        Material.m_arrLayers = {AnimKit::MaterialLayer{2, "Sample_Stone._ximg"},
                                AnimKit::MaterialLayer{6, "Sample_Stone._ximg"}};
        Actor.AccessMaterials().push_back(Material);
        AnimKit::MorphTarget Blink;
        Blink.m_strName = "BS_Blink";
        Blink.m_fMin    = -2.0f;
        Blink.m_fMax    = 2.0f;
        AnimKit::MorphDelta Delta;
        Delta.m_u32Vertex       = 6;
        Delta.m_au16Position[0] = Delta.m_au16Position[2] = 32768;
        Delta.m_au16Position[1]                           = 0;
        Delta.m_au8Normal[0] = Delta.m_au8Normal[1] = Delta.m_au8Normal[2] = 128;
        Blink.m_arrDeltas.push_back(Delta);
        Actor.AccessMorphTargets().push_back(Blink);
        if (!Actor.Finalize())
            return false;
        AnimKit::ByteArray arrBytes;
        AnimKit::WriteActor(Actor, arrBytes);
        eCMotionActorResource2 Resource;
        bCBox                  Box(bCVector(-20.0f, 0.0f, -10.0f), bCVector(20.0f, 90.0f, 10.0f));
        Resource.AccessBoundary() = Box;
        bCMemoryStream Block;
        eCMotionActorResource2::WriteDataBlock(arrBytes.data(), static_cast<TSU32>(arrBytes.size()), nullptr, 0,
                                               bTObjArray<eAnimShared::eSLookAtConstraintData>(), Block);
        return SaveResourceFile(bCString(g_pcMeshes) + "/" + g_pcSampleWalkerName +
                                    eCMotionActorResource2::GetClassCompiledExt(),
                                Resource, eCMotionActorResource2::GetClassDataRevision(), Block);
    }

    // The motion as a compiled motion resource of its name in the animations
    // folder.
    bool SaveWalkerMotion(AnimKit::SkeletalMotion & a_Motion)
    {
        std::string const strFile = a_Motion.GetName();
        if (!a_Motion.Finalize())
            return false;
        AnimKit::ByteArray arrBytes;
        AnimKit::WriteSkeletalMotion(a_Motion, arrBytes);
        eCMotionResource2 Resource;
        bCMemoryStream    Block;
        eCMotionResource2::WriteDataBlock(AnimKit::Motion::Type_Skeletal, arrBytes.data(),
                                          static_cast<TSU32>(arrBytes.size()), Block);
        return SaveResourceFile(bCString(g_pcAnimations) + "/" + strFile.c_str() +
                                    eCMotionResource2::GetClassCompiledExt(),
                                Resource, eCMotionResource2::GetClassDataRevision(), Block);
    }

    // A motion that turns the node about the axis from 0 to the angle and back over the length.
    bool WriteWalkerMotion(char const * a_pcName, char const * a_pcNode, AnimKit::Vec3 const & a_Axis, float a_fAngle,
                           float a_fLength)
    {
        AnimKit::SkeletalMotion Motion;
        Motion.SetName(a_pcName);
        AnimKit::SkeletalSubMotion & Sub = Motion.AddSubMotion(a_pcNode);
        for (int k = 0; k <= 2; ++k)
            Sub.m_arrRotKeys.push_back(AnimKit::RotationKey{a_fLength * 0.5f * static_cast<float>(k),
                                                            AnimKit::FromAxisAngle(a_Axis, k == 1 ? a_fAngle : 0.0f)});
        return SaveWalkerMotion(Motion);
    }

    // A motion that moves the pelvis (and with it the whole box) from one
    // pose to another over the length: a position and a rotation key at
    // each end.
    struct SWalkerPose
    {
        AnimKit::Vec3 m_Position;
        AnimKit::Quat m_Rotation;
    };

    bool WriteWalkerPelvisMotion(char const * a_pcName, SWalkerPose const & a_From, SWalkerPose const & a_To,
                                 float a_fLength)
    {
        AnimKit::SkeletalMotion Motion;
        Motion.SetName(a_pcName);
        AnimKit::SkeletalSubMotion & Sub = Motion.AddSubMotion("Bone_Pelvis");
        Sub.m_arrPosKeys.push_back(AnimKit::PositionKey{0.0f, a_From.m_Position});
        Sub.m_arrPosKeys.push_back(AnimKit::PositionKey{a_fLength, a_To.m_Position});
        Sub.m_arrRotKeys.push_back(AnimKit::RotationKey{0.0f, a_From.m_Rotation});
        Sub.m_arrRotKeys.push_back(AnimKit::RotationKey{a_fLength, a_To.m_Rotation});
        return SaveWalkerMotion(Motion);
    }

    // Lying down in a bed and getting up again. The sleep scripts take up
    // the bed's animation state from standing and, once he leaves, standing
    // from the bed's state: each plays the begin phase of the state's
    // action, named as the script library's GetAni spells it out, its
    // parts joined by '_' as in every motion file's name (action
    // SleepBed or Stand, phase Begin, both hands empty, direction 0, no
    // flag, pose 0, the state he had: Stand 2 or SleepBed 11, no babe).
    // The begin phase's last frame is kept, so he lies until he stands up.
    //
    // Lying, the box is on its back on the bed before him (75 cm ahead of
    // his feet, 50 cm high, 90 deep, its length across his way): its height
    // runs to his right along the bed, its width along his way, its depth
    // up, the pelvis 45 cm to his left of the bed's middle and 10 cm above
    // its top.
    bool WriteWalkerBedMotions()
    {
        // The turn about (1, 1, 1) by -120 degrees takes x to z, y to x and z to y.
        SWalkerPose const Standing{AnimKit::Vec3(0.0f, 0.0f, 0.0f), AnimKit::Quat()};
        SWalkerPose const Lying{
            AnimKit::Vec3(-45.0f, 60.0f, 120.0f),
            AnimKit::FromAxisAngle(AnimKit::Normalized(AnimKit::Vec3(1.0f, 1.0f, 1.0f)), -2.0f * 3.14159265f / 3.0f)};
        return WriteWalkerPelvisMotion("Ani_SleepBed_Begin_L0_R0_D0_F0_P0_S2_B0", Standing, Lying, 1.5f) &&
               WriteWalkerPelvisMotion("Ani_Stand_Begin_L0_R0_D0_F0_P0_S11_B0", Lying, Standing, 1.5f);
    }

    // Drowning in deep water (the begin phase of the action Drowning, as
    // the deep water's state asks for it: no state): the body sinks half a
    // metre and rises again over two seconds, which the state loops until
    // its callback ends it.
    bool WriteWalkerDrowningMotion()
    {
        AnimKit::SkeletalMotion Motion;
        Motion.SetName("Ani_Drowning_Begin_L0_R0_D0_F0_P0_S0_B0");
        AnimKit::SkeletalSubMotion & Sub = Motion.AddSubMotion("Bone_Pelvis");
        for (int k = 0; k <= 2; ++k)
            Sub.m_arrPosKeys.push_back(
                AnimKit::PositionKey{static_cast<float>(k), AnimKit::Vec3(0.0f, k == 1 ? -50.0f : 0.0f, 0.0f)});
        return SaveWalkerMotion(Motion);
    }

    // The import tool's sample actor for its morph import
    // ("data/raw/import/blink.xac"): a lid of four vertices in one sub-mesh
    // whose one morph target closes it, drawn with the stone as its map.
    // The game loads no file of this kind; only the import tool reads it.
    bool WriteBlinkActor()
    {
        AnimKit::Actor Actor;
        Actor.SetName("blink");
        Actor.AddNode("root", -1, AnimKit::Vec3(0.0f, 0.0f, 0.0f));
        Actor.AddNode("lid", 0, AnimKit::Vec3(0.0f, 0.0f, 0.0f));
        auto * pMesh               = AnimKit::New<AnimKit::Mesh>(AnimKit::MemoryCategory_Default);
        pMesh->m_u32NumOrgVertices = 4;
        for (std::uint32_t v = 0; v < 4; ++v)
        {
            pMesh->m_arrPositions.push_back(AnimKit::Vec3((v & 1) ? 4.0f : -4.0f, (v & 2) ? 2.0f : 0.0f, 0.0f));
            pMesh->m_arrNormals.push_back(AnimKit::Vec3(0.0f, 0.0f, -1.0f));
            pMesh->m_arrUVs.push_back((v & 1) ? 1.0f : 0.0f);
            pMesh->m_arrUVs.push_back((v & 2) ? 0.0f : 1.0f);
            pMesh->m_arrOrgVertices.push_back(v);
        }
        pMesh->m_arrIndices = {0, 2, 3, 0, 3, 1};
        AnimKit::SubMesh Sub;
        Sub.m_u32NumVertices = 4;
        Sub.m_u32NumIndices  = 6;
        pMesh->m_arrSubMeshes.push_back(Sub);
        if (!Actor.SetMesh(0, 1, pMesh))
        {
            AnimKit::Delete(pMesh);
            return false;
        }
        AnimKit::Material Material;
        Material.m_u32Type   = 1;
        Material.m_strName   = "Sample_Blink";
        Material.m_arrLayers = {AnimKit::MaterialLayer{2, "Sample_Stone"}};
        Actor.AccessMaterials().push_back(Material);
        // The upper edge comes down to the lower one.
        AnimKit::MorphTarget Close;
        Close.m_strName = "BS_Close";
        Close.m_fMin    = -2.0f;
        Close.m_fMax    = 2.0f;
        for (std::uint32_t v : {2u, 3u})
        {
            AnimKit::MorphDelta Delta;
            Delta.m_u32Vertex       = v;
            Delta.m_au16Position[0] = Delta.m_au16Position[2] = 32768;
            Delta.m_au16Position[1]                           = 16384;
            Delta.m_au8Normal[0] = Delta.m_au8Normal[1] = Delta.m_au8Normal[2] = 128;
            Close.m_arrDeltas.push_back(Delta);
        }
        Actor.AccessMorphTargets().push_back(Close);
        if (!Actor.Finalize())
            return false;
        AnimKit::ByteArray arrBytes;
        AnimKit::WriteActor(Actor, arrBytes);
        return WriteBytesFile(bCString("#K4:/data/raw/import/blink.xac"), arrBytes.data(),
                              static_cast<TSU32>(arrBytes.size()));
    }

    // The player's turning into a creature and back (the actions
    // TransformBeast and TransformNautilus as the transformation's use and
    // its end states ask for them: the begin phase in direction 1 and state
    // 30, the end phase in none): he crouches 40 cm into the change, and
    // rises from it again.
    bool WriteWalkerTransformMotions()
    {
        SWalkerPose const Standing{AnimKit::Vec3(0.0f, 0.0f, 0.0f), AnimKit::Quat()};
        SWalkerPose const Crouched{AnimKit::Vec3(0.0f, -40.0f, 0.0f), AnimKit::Quat()};
        bool              bDone = true;
        for (char const * pcAction : {"TransformBeast", "TransformNautilus"})
        {
            std::string const strAction(pcAction);
            bDone = WriteWalkerPelvisMotion(("Ani_" + strAction + "_Begin_L0_R0_D1_F0_P0_S30_B0").c_str(), Standing,
                                            Crouched, 0.5f) &&
                    WriteWalkerPelvisMotion(("Ani_" + strAction + "_End_L0_R0_D0_F0_P0_S0_B0").c_str(), Crouched,
                                            Standing, 0.5f) &&
                    bDone;
        }
        return bDone;
    }

    bool WriteWalker()
    {
        return WriteWalkerActor() && WriteBlinkActor() &&
               WriteWalkerMotion("Sample_Walker_Sway", "Bone_Spine", AnimKit::Vec3(0.0f, 0.0f, 1.0f), 0.2f, 2.0f) &&
               WriteWalkerMotion("Sample_Walker_Nod", "Bone_Head", AnimKit::Vec3(1.0f, 0.0f, 0.0f), 0.3f, 1.0f) &&
               WriteWalkerBedMotions() && WriteWalkerDrowningMotion() && WriteWalkerTransformMotions();
    }

    // A template of one entity as the look-ups by name expect it: a helper
    // parent (the file's root, which Save names after the file) holding the
    // one child that carries the name and the property sets. Returns the
    // child; the caller releases the root (GetRoot) when it is done.
    eCTemplateEntity * CreateSingleTemplate(bCString const & a_strName)
    {
        eCTemplateEntity * pRoot = eCTemplateEntity::CreateNewEntity();
        if (!pRoot)
            return nullptr;
        pRoot->SetAsHelperParent();
        eCTemplateEntity * pChild = eCTemplateEntity::CreateNewEntity();
        if (!pChild || !pRoot->AttachChild(pChild))
        {
            if (pChild)
                pChild->ReleaseReference();
            pRoot->ReleaseReference();
            return nullptr;
        }
        pChild->ReleaseReference(); // the root holds it
        pChild->SetName(a_strName);
        return pChild;
    }

    void ReleaseSingleTemplate(eCTemplateEntity * a_pChild)
    {
        if (a_pChild)
            a_pChild->GetRoot()->ReleaseReference();
    }

    // The sample's item templates: gold and a sword, with identifiers made
    // from their names (the item the stacks name, and its file's root), so
    // that every generation writes the same bytes.
    struct SSampleItem
    {
        char const *   m_pcName;
        gEItemCategory m_enuCategory;
        gEItemUseType  m_enuUseType;
        TSI32          m_iGoldValue;
        char const *   m_pcEffectMaterial = ""; // the material in the names of its effects
    };
    SSampleItem const g_arrSampleItems[] = {
        {"It_Gold", gEItemCategory_Misc, gEItemUseType_None, 1},
        {"It_Sword", gEItemCategory_Weapon, gEItemUseType_1H, 50, "metal"},
        // The story's two items: the elder's key to the shed and the letter
        // the courier hands over.
        {"It_Sample_ShedKey", gEItemCategory_Misc, gEItemUseType_None, 5},
        {"It_Sample_Letter", gEItemCategory_Written, gEItemUseType_None, 2, "paper"},
        // What the arena's skeleton always leaves in its body.
        {"It_Bone", gEItemCategory_Misc, gEItemUseType_None, 3},
        // The trader's lantern, which the player buys.
        {"It_Sample_Lantern", gEItemCategory_Misc, gEItemUseType_None, 8, "metal"},
    };
    constexpr size_t   g_uSwordItem                                          = 1;
    constexpr size_t   g_uShedKeyItem                                        = 2;
    constexpr size_t   g_uLetterItem                                         = 3;
    eCTemplateEntity * g_arrSampleItemTemplates[std::size(g_arrSampleItems)] = {};

    void AddInteractionUse(eCEntity & a_Entity, gEInteractionUseType a_enuUseType,
                           std::initializer_list<gEInteractionType> a_Types);

    bool WriteItemTemplates()
    {
        bool bDone = true;
        for (size_t i = 0; i < std::size(g_arrSampleItems); ++i)
        {
            SSampleItem const & Item      = g_arrSampleItems[i];
            bCString const      strFile   = bCString(Item.m_pcName) + eCTemplateEntity::GetFileExt();
            eCTemplateEntity *  pTemplate = CreateSingleTemplate(bCString(Item.m_pcName));
            if (!pTemplate)
                return false;
            bCPropertyID ID;
            ID.CreateFromString(bCString(Item.m_pcName));
            pTemplate->SetID(ID);
            bCPropertyID RootID;
            RootID.CreateFromString(strFile);
            pTemplate->GetRoot()->QueryTemplateEntity()->SetID(RootID);
            auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
            pItem->SetCategory(Item.m_enuCategory);
            pItem->SetUseType(Item.m_enuUseType);
            pItem->SetGoldValue(Item.m_iGoldValue);
            pItem->SetEffectMaterial(bCString(Item.m_pcEffectMaterial));
            pItem->SetIconImage(eCGuiBitmapProxy2(bCString(g_SampleItemIcon(Item.m_pcName))));
            bDone = pTemplate->AddPropertySet(pItem) && bDone;
            pItem->ReleaseReference();
            // The sword strikes: its damage and script, and the item use an
            // item held in a hand needs to be spawned there, whose quick use
            // draws it from any slot of the quick bar as from the melee one.
            if (i == g_uSwordItem)
            {
                auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
                pDamage->PostInitializeProperties();
                pDamage->AccessDamageAmount() = 20;
                pDamage->AccessDamageScript() = eCScriptProxyScript(bCString("DoSwordDamage"));
                bDone                         = pTemplate->AddPropertySet(pDamage) && bDone;
                pDamage->ReleaseReference();
                AddInteractionUse(*pTemplate, gEInteractionUseType_Item, {gEInteractionType_QuickUse_Player});
                if (auto * pUse =
                        static_cast<gCInteraction_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Interaction)))
                    pUse->GetInteractionAt(0)->SetInteractScript(
                        gCScriptProxyAIFunction(bCString("QuickUse_Player_MeleeWeapon")));
            }
            bDone = pTemplate->Save(bCString(g_pcTemplates) + "/" + strFile) == bEResult_Ok && bDone;
            g_arrSampleItemTemplates[i] = pTemplate;
        }
        return bDone;
    }

    // The key's sparks: an emitter that gives birth only when triggered
    // (twelve sparks rising and fading over three seconds). It is spawned
    // temporary, so it would end with its last spark; the key's effect
    // kills it before that.
    eCTemplateEntity * g_pSampleSparkleTemplate = nullptr;

    bool WriteSparkleTemplate()
    {
        bCString const     strFile   = bCString(g_pcSampleSparkleName) + eCTemplateEntity::GetFileExt();
        eCTemplateEntity * pTemplate = CreateSingleTemplate(bCString(g_pcSampleSparkleName));
        if (!pTemplate)
            return false;
        bCPropertyID ID;
        ID.CreateFromString(bCString(g_pcSampleSparkleName));
        pTemplate->SetID(ID);
        bCPropertyID RootID;
        RootID.CreateFromString(strFile);
        pTemplate->GetRoot()->QueryTemplateEntity()->SetID(RootID);
        auto * pSparks                        = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
        pSparks->AccessMaxNumParticles()      = 12;
        pSparks->AccessParticlesPerSecond()   = 0.0f;
        pSparks->AccessRespawnDeadParticles() = false;
        pSparks->AccessTriggerNumParticles().SetMinMax(12.0f, 12.0f);
        pSparks->AccessStartLocationShape() = eELocationShape_Sphere;
        pSparks->AccessStartSphereRadius().SetMinMax(20.0f, 20.0f);
        pSparks->AccessStartVelocity().SetMinMax(bCVector(-10.0f, 20.0f, -10.0f), bCVector(10.0f, 40.0f, 10.0f));
        pSparks->AccessLifetime().SetMinMax(3.0f, 3.0f);
        pSparks->AccessStartSize().SetMinMax(bCVector(3.0f, 3.0f, 3.0f), bCVector(5.0f, 5.0f, 5.0f));
        pSparks->AccessUniformSize()      = true;
        pSparks->AccessFadeOut()          = true;
        pSparks->AccessFadeOutStartTime() = 2.0f;
        bool bDone                        = pTemplate->AddPropertySet(pSparks);
        pSparks->ReleaseReference();
        bDone                    = pTemplate->Save(bCString(g_pcTemplates) + "/" + strFile) == bEResult_Ok && bDone;
        g_pSampleSparkleTemplate = pTemplate;
        return bDone;
    }

    // The ring on the water around a wading character: an emitter that the
    // water's scripts start (five rings a second) and fade out; each ring
    // spreads flat over a second and a half.
    eCTemplateEntity * g_pSampleWaterRingTemplate = nullptr;

    bool WriteWaterRingTemplate()
    {
        bCString const     strFile   = bCString(g_pcSampleWaterRingName) + eCTemplateEntity::GetFileExt();
        eCTemplateEntity * pTemplate = CreateSingleTemplate(bCString(g_pcSampleWaterRingName));
        if (!pTemplate)
            return false;
        bCPropertyID ID;
        ID.CreateFromString(bCString(g_pcSampleWaterRingName));
        pTemplate->SetID(ID);
        bCPropertyID RootID;
        RootID.CreateFromString(strFile);
        pTemplate->GetRoot()->QueryTemplateEntity()->SetID(RootID);
        auto * pRings                        = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
        pRings->AccessMaxNumParticles()      = 10;
        pRings->AccessParticlesPerSecond()   = 0.0f;
        pRings->AccessRespawnDeadParticles() = true;
        pRings->AccessLifetime().SetMinMax(1.5f, 1.5f);
        pRings->AccessStartSize().SetMinMax(bCVector(10.0f, 10.0f, 10.0f), bCVector(12.0f, 12.0f, 12.0f));
        pRings->AccessUniformSize()      = true;
        pRings->AccessFadeOut()          = true;
        pRings->AccessFadeOutStartTime() = 0.5f;
        bool bDone                       = pTemplate->AddPropertySet(pRings);
        pRings->ReleaseReference();
        bDone                      = pTemplate->Save(bCString(g_pcTemplates) + "/" + strFile) == bEResult_Ok && bDone;
        g_pSampleWaterRingTemplate = pTemplate;
        return bDone;
    }

    // The hero's bow and his arrows. The bow's damage is what an arrow it
    // shoots deals; an arrow flies straight (no gravity: the shot aims at
    // the point of impact along the camera's view) and, braked by the air,
    // comes to rest on its own when it hits nothing. It passes its
    // shooter and items by, and stops where it hits anything else. Both are
    // interactive objects of use type Item, as every item that is held.
    eCTemplateEntity * g_pSampleBowTemplate   = nullptr;
    eCTemplateEntity * g_pSampleArrowTemplate = nullptr;

    void ReleaseItemTemplates()
    {
        g_ReleaseSampleLootTemplates();
        g_ReleaseSampleLockpickTemplates();
        g_ReleaseSampleCraftTemplates();
        g_ReleaseSampleMechanismTemplates();
        g_ReleaseSampleTravelTemplates();
        g_ReleaseSampleTreasureTemplates();
        g_ReleaseSampleThievingTemplates();
        g_ReleaseSampleAmbientTemplates();
        g_ReleaseSampleShrineTemplates();
        g_ReleaseSampleTombTemplates();
        g_ReleaseSampleSmithyTemplates();
        ReleaseSingleTemplate(g_pSampleBowTemplate);
        ReleaseSingleTemplate(g_pSampleArrowTemplate);
        g_pSampleBowTemplate   = nullptr;
        g_pSampleArrowTemplate = nullptr;
        ReleaseSingleTemplate(g_pSampleSparkleTemplate);
        g_pSampleSparkleTemplate = nullptr;
        ReleaseSingleTemplate(g_pSampleWaterRingTemplate);
        g_pSampleWaterRingTemplate = nullptr;
        for (eCTemplateEntity *& pTemplate : g_arrSampleItemTemplates)
        {
            ReleaseSingleTemplate(pTemplate);
            pTemplate = nullptr;
        }
    }

    // An inventory carrying that much gold and a sword.
    bool AddCarriedItems(eCEntity & a_Entity, TSU32 a_u32Gold)
    {
        auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        bool   bDone      = g_arrSampleItemTemplates[0] && g_arrSampleItemTemplates[1] &&
                     pInventory->CreateItems(g_arrSampleItemTemplates[0], a_u32Gold, gEStackType_Normal) >= 0 &&
                     pInventory->CreateItems(g_arrSampleItemTemplates[1], 1, gEStackType_Normal) >= 0;
        bDone = a_Entity.AddPropertySet(pInventory) && bDone;
        pInventory->ReleaseReference();
        return bDone;
    }

    // The walker stands beside the fountain with its animated actor.
    void AddWalker(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, g_pcSampleWalkerName, bCVector(200.0f, 0.0f, 1200.0f));
        if (!pEntity)
            return;
        auto * pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
        pAnimation->PostInitializeProperties();
        pAnimation->SetResourceFilePath(bCString(g_pcSampleWalkerName));
        pEntity->AddPropertySet(pAnimation);
        pAnimation->ReleaseReference(); // the entity holds its own reference
        // It sways for ever: a mover whose default animation ("Sway") plays
        // the sway motion on the walker's own actor.
        auto * pMover = static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
        if (pEntity->AddPropertySet(pMover))
        {
            pMover->SetDefaultAnimation(bCString("Sway"));
            auto * pSway = static_cast<eCMoverAnimationSkeletal *>(eCMoverAnimationSkeletal::CreateObject());
            pSway->PostInitializeProperties();
            pSway->AccessName()      = "Sway";
            pSway->AccessLoopCount() = -1;
            pSway->SetAnimationFileName(bCString("Sample_Walker_Sway"));
            pMover->AddAnimation(pSway);
            pSway->ReleaseReference();
        }
        pMover->ReleaseReference(); // the entity holds its own reference
        // It carries a little gold and a sword.
        AddCarriedItems(*pEntity, 12);
    }

    // The entity is drawn with a_pcMesh (the first of its level-of-detail
    // series when its title ends in "L01"; the finer level up to
    // a_fNearRange, when one is given).
    eCMesh_PS * AddMesh(eCDynamicEntity & a_Entity, char const * a_pcMesh, TSF32 a_fNearRange = 0.0f)
    {
        eCMesh_PS * pMesh = new eCMesh_PS;
        pMesh->PostInitializeProperties();
        pMesh->SetMeshFileName(bCString(a_pcMesh));
        if (a_fNearRange > 0.0f)
            pMesh->SetLoDRange(0, a_fNearRange);
        a_Entity.AddPropertySet(pMesh);
        pMesh->ReleaseReference(); // the entity holds its own reference
        // The mesh takes part in lighting; its illumination is computed
        // from the static lights around it while the game runs (there is
        // no baked lighting to read).
        if (!a_Entity.GetPropertySet(eEPropertySetType_Illuminated))
        {
            auto * pIlluminated                     = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
            pIlluminated->AccessStaticIlluminated() = eEStaticIlluminated_Dynamic;
            a_Entity.AddPropertySet(pIlluminated);
            pIlluminated->ReleaseReference();
        }
        return pMesh;
    }

    void AddWellMesh(eCDynamicEntity & a_Entity)
    {
        AddMesh(a_Entity, g_pcWellMesh);
    }

    // A stone behind the fountain that turns once every eight seconds for
    // ever: a mover whose default animation ("Spin") turns it about the
    // vertical axis; its second animation ("Rise", a rise and fall of 20 cm
    // added on top) plays when the game starts it.
    void AddTurner(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, g_pcSampleTurnerName, bCVector(-300.0f, 0.0f, 1600.0f));
        if (!pEntity)
            return;
        AddWellMesh(*pEntity);
        auto * pMover = static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
        if (!pEntity->AddPropertySet(pMover))
        {
            pMover->ReleaseReference();
            return;
        }
        pMover->ReleaseReference(); // the entity holds its own reference
        pMover->SetDefaultAnimation(bCString("Spin"));
        auto * pSpin = static_cast<eCMoverAnimationRotate *>(eCMoverAnimationRotate::CreateObject());
        pSpin->PostInitializeProperties();
        pSpin->AccessName()      = "Spin";
        pSpin->AccessLoopCount() = -1;
        pSpin->AccessLength()    = 8.0f;
        // Yaw and pitch of the axis (0, 1, 0): pitch -90 degrees.
        pSpin->AccessAxis().SetEulerAngles(0.0f, -1.5707964f, 0.0f);
        pMover->AddAnimation(pSpin);
        pSpin->ReleaseReference();
        auto * pRise = static_cast<eCMoverAnimationHermit *>(eCMoverAnimationHermit::CreateObject());
        pRise->PostInitializeProperties();
        pRise->AccessName()          = "Rise";
        pRise->AccessLoopCount()     = -1;
        pRise->AccessBlendAdditive() = true;
        pRise->AccessPlayBackMode()  = eEMoverPlayBackMode_PingPong;
        pRise->AccessPosition().SetKey(0.0f, bCVector(0.0f, 0.0f, 0.0f));
        pRise->AccessPosition().SetKey(2.0f, bCVector(0.0f, 20.0f, 0.0f));
        pMover->AddAnimation(pRise);
        pRise->ReleaseReference();
    }

    void FillVillage(gCDynamicLayer & a_Layer)
    {
        for (int i = 0; i < g_iSampleEntityCount; ++i)
        {
            eCDynamicEntity * pEntity = g_SamplePlaceAt(
                a_Layer, g_arrSampleEntityNames[i], bCVector(static_cast<TSF32>(i) * 300.0f - 450.0f, 0.0f, 1200.0f));
            if (!pEntity)
                return;
            if (i == 0)
                AddWellMesh(*pEntity);
            else if (i == 1)
                AddMesh(*pEntity, g_pcHedgeMesh, g_fHedgeNearRange);
        }
    }

    // The ground the player stands and walks on: a static box whose top is
    // the plane y 0, 100 m square around the origin, 1 m deep; it is seen
    // as the grass slab of the same square.
    void AddGround(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = a_Layer.CreateDynamicEntity();
        if (!pEntity)
            return;
        pEntity->SetName(bCString(g_pcSampleGroundName));
        bCMatrix matWorld;
        matWorld.SetIdentity();
        pEntity->SetLocalMatrix(matWorld);
        auto * pShapes         = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        pShapes->AccessGroup() = eECollisionGroup_Static;
        // In the physics scene from the load on, wherever the camera is.
        pShapes->AccessRange() = eEPhysicRangeType_World;
        pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(0.0f, -50.0f, 0.0f),
                          bCVector(g_fSampleGroundHalfSize, 50.0f, g_fSampleGroundHalfSize));
        pEntity->AddPropertySet(pShapes);
        pShapes->ReleaseReference(); // the entity holds its own reference
        AddMesh(*pEntity, g_pcGroundMesh);
    }

    // The world's light: three static ambient lights high up, two behind
    // the start (west and east) and one far beyond the village (north), so
    // that every side of an object faces one of them: the strongest ones
    // take the objects' two light slots and the rest reaches the shaders
    // as the harmonics' fill, and a face turned from the start (the well's,
    // as the loaded game's player sees it at its end) is lit as well as the
    // ones facing it. They are a faint fill that stays the same at every
    // hour: the weather's sun and sky light the village by day and leave it
    // dark at night. Each light stands on an entity of its own (an entity
    // holds one component of a type). The objects' records reach the
    // shaders only with a light set.
    void AddWorldLights(gCDynamicLayer & a_Layer, eCDynamicEntity & a_World)
    {
        struct SLight
        {
            char const * pcName;
            bCVector     vecPosition;
        };
        SLight const arrLights[] = {
            {"Sample_Light_West", bCVector(-4000.0f, 3000.0f, -2000.0f)},
            {"Sample_Light_East", bCVector(4000.0f, 3000.0f, -2000.0f)},
            {"Sample_Light_North", bCVector(0.0f, 3000.0f, 7000.0f)},
        };
        for (SLight const & Light : arrLights)
        {
            eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, Light.pcName, Light.vecPosition);
            if (!pEntity)
                return;
            auto * pAmbient         = static_cast<eCStaticAmbientLight_PS *>(eCStaticAmbientLight_PS::CreateObject());
            pAmbient->AccessColor() = bCFloatColor(1.0f, 0.98f, 0.95f);
            pAmbient->AccessIntensity() = 0.03f;
            pAmbient->AccessRange()     = 15000.0f;
            pEntity->AddPropertySet(pAmbient);
            pAmbient->ReleaseReference(); // the entity holds its own reference
        }
        // The sun and the sky's hemisphere light: both reach every
        // illuminated object (so each gets a light set), the weather sets
        // their colours each frame, and the sun drives the shadow maps.
        auto * pSun = static_cast<eCDirectionalLight_PS *>(eCDirectionalLight_PS::CreateObject());
        a_World.AddPropertySet(pSun);
        pSun->ReleaseReference();
        auto * pSky = static_cast<eCHemisphere_PS *>(eCHemisphere_PS::CreateObject());
        a_World.AddPropertySet(pSky);
        pSky->ReleaseReference();
    }

    // The world's own entity with its clock: a new game begins on the
    // evening of day 1, a few minutes before the hour at which the humans'
    // routine time turns from the day's work to the evening (20:00), so
    // that a run of the story sees the day turn. Its sky dome names the
    // sample's cloud layers (the weather sets their thickness and colour
    // every frame). The game adds the world's other components on
    // activation.
    void AddWorldClock(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = a_Layer.CreateDynamicEntity();
        if (!pEntity)
            return;
        pEntity->SetName(bCString(gCWorld::ms_pcWorldEntityName));
        bCPropertyID ID;
        ID.CreateFromString(bCString("World") + gCWorld::ms_pcWorldEntityName);
        pEntity->SetID(ID);
        bCMatrix matWorld;
        matWorld.SetIdentity();
        pEntity->SetLocalMatrix(matWorld);
        auto * pClock = static_cast<gCClock_PS *>(gCClock_PS::CreateObject());
        pClock->SetDay(g_u32SampleStartDay);
        pClock->SetHour(g_u32SampleStartHour);
        pClock->SetMinute(g_u32SampleStartMinute);
        pEntity->AddPropertySet(pClock);
        pClock->ReleaseReference(); // the entity holds its own reference
        auto * pSky                 = static_cast<eCSkydome_PS *>(eCSkydome_PS::CreateObject());
        pSky->AccessCloudTexture1() = bCString(g_pcSampleCloudsImage1);
        pSky->AccessCloudTexture2() = bCString(g_pcSampleCloudsImage2);
        // The layers' sizes in the dome's cloud coordinates, which run from
        // 0 straight up through about 1 at 45 degrees to 10 at the horizon:
        // the smaller clouds repeat a few times between the zenith and the
        // horizon, the broad banks about once.
        pSky->AccessCloudSize1() = 2.5f;
        pSky->AccessCloudSize2() = 6.0f;
        pEntity->AddPropertySet(pSky);
        pSky->ReleaseReference();
        AddWorldLights(a_Layer, *pEntity);
    }

    // "World", where a new game starts, shows the well's mesh in front of
    // the player's start in its system layer, on the ground.
    // The camera entity: the camera admin writes the player camera's pose
    // into it every frame.
    void AddCameraEntity(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = a_Layer.CreateDynamicEntity();
        if (!pEntity)
            return;
        pEntity->SetName(bCString("PC_Camera"));
        bCMatrix matWorld;
        matWorld.SetIdentity();
        pEntity->SetLocalMatrix(matWorld);
    }

    // A lightmapped wall far behind the player's start (out of the first
    // view, out of the stone's light), with a static point light in front
    // of it: what the lightmap baker works on, and a static point light
    // whose shadow cells the point-light shadows take in play.
    void AddLitWall(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pWall = g_SamplePlaceAt(a_Layer, g_pcSampleLitWallName, bCVector(2500.0f, 0.0f, 4000.0f));
        if (!pWall)
            return;
        eCMesh_PS * const pMesh = AddMesh(*pWall, g_pcSampleLitWallMesh);
        pMesh->SetLightmaped(TSTrue);
        pMesh->SetUnitsPerLightmapTexel(10.0f);
        eCDynamicEntity * pLamp =
            g_SamplePlaceAt(a_Layer, g_pcSampleLitWallLightName, bCVector(2500.0f, 150.0f, 3850.0f));
        if (!pLamp)
            return;
        auto * pLight             = static_cast<eCStaticPointLight_PS *>(eCStaticPointLight_PS::CreateObject());
        pLight->AccessColor()     = bCFloatColor(1.0f, 0.8f, 0.55f);
        pLight->AccessIntensity() = 1.0f;
        pLight->AccessRange()     = 600.0f;
        pLight->AccessCastDynamicShadows() = TSTrue;
        pLamp->AddPropertySet(pLight);
        pLight->ReleaseReference(); // the entity holds its own reference
    }

    // The scorch decal: an entity 5 cm above the ground, turned upside
    // down so that the decal's facing direction (the entity's Y axis)
    // looks down at the ground's top.
    void AddScorchDecal(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = a_Layer.CreateDynamicEntity();
        if (!pEntity)
            return;
        pEntity->SetName(bCString(g_pcDecalName));
        bCMatrix matWorld;
        matWorld.SetIdentity();
        matWorld.AccessYAxis()       = bCVector(0.0f, -1.0f, 0.0f);
        matWorld.AccessZAxis()       = bCVector(0.0f, 0.0f, -1.0f);
        matWorld.AccessTranslation() = bCVector(0.0f, 5.0f, 600.0f);
        pEntity->SetLocalMatrix(matWorld);
        auto * pDecal = static_cast<eCDecal_PS *>(eCDecal_PS::CreateObject());
        pDecal->PostInitializeProperties();
        pDecal->AccessImageOrMaterial() = bCString(g_pcDecalImage);
        pDecal->AccessSize()            = bCVector(200.0f, 200.0f, 100.0f);
        pEntity->AddPropertySet(pDecal);
        pDecal->ReleaseReference(); // the entity holds its own reference
    }

    // The light-streak component's own block for the pane: its outlines
    // (each face of the box its own quad, so every face gives a loop) and
    // the pane's box widened by the longest streak. The generator runs
    // without the graphics module, so the component cannot read the mesh
    // file's buffers: the outlines are taken from the same box here.
    bool ReadStreakPaneOutlines(eCLightStreaks_PS & a_Streaks)
    {
        bCBox const           Box = StreakPaneBox();
        std::vector<bCVector> arrPositions;
        std::vector<TSU32>    arrIndices;
        for (TSI32 iAxis = 0; iAxis < 3; ++iAxis)
            for (TSF32 fSide : {0.0f, 1.0f})
            {
                TSI32 const iU = (iAxis + 1) % 3, iV = (iAxis + 2) % 3;
                TSU32 const v = static_cast<TSU32>(arrPositions.size());
                for (TSI32 c : {0, 1, 3, 2})
                {
                    bCVector vecCorner;
                    vecCorner[iAxis] = fSide > 0.0f ? Box.GetMax()[iAxis] : Box.GetMin()[iAxis];
                    vecCorner[iU]    = (c & 1) ? Box.GetMax()[iU] : Box.GetMin()[iU];
                    vecCorner[iV]    = (c & 2) ? Box.GetMax()[iV] : Box.GetMin()[iV];
                    arrPositions.push_back(vecCorner);
                }
                arrIndices.insert(arrIndices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
            }
        bTObjArray<eSLightStreakPoly> arrPolys;
        if (!eCLightStreaks_PS::ExtractLightStreakPolys(arrPositions, {}, arrIndices, arrPolys))
            return false;
        auto const PutVector = [](bCMemoryStream & a_Out, bCVector const & a_vec)
        {
            for (TSI32 k = 0; k < 3; ++k)
                a_Out.Write(a_vec[k]);
        };
        bCMemoryStream Block;
        Block.Write(static_cast<TSU16>(1));
        Block.Write(static_cast<TSU32>(arrPolys.GetCount()));
        for (TSI32 i = 0; i < arrPolys.GetCount(); ++i)
        {
            PutVector(Block, arrPolys[i].m_vecNormal);
            PutVector(Block, arrPolys[i].m_vecCenter);
            Block.Write(static_cast<TSU8>(1));
            Block.Write(static_cast<TSU32>(arrPolys[i].m_arrPoints.GetCount()));
            for (TSI32 k = 0; k < arrPolys[i].m_arrPoints.GetCount(); ++k)
                PutVector(Block, arrPolys[i].m_arrPoints[k]);
        }
        bCBox Boundary = Box;
        Boundary.Widen(bCVector(a_Streaks.GetMaxLenght()));
        PutVector(Block, Boundary.GetMin());
        PutVector(Block, Boundary.GetMax());
        Block.Seek(0, bEStreamSeekMode_Begin);
        return a_Streaks.OnRead(Block) && a_Streaks.GetLightStreakPolys().GetCount() == arrPolys.GetCount();
    }

    // The light streaks: an entity 1 m above the ground beside the scorch
    // mark, lit as a dynamic object.
    void AddLightStreaks(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, g_pcStreakName, bCVector(250.0f, 100.0f, 700.0f));
        if (!pEntity)
            return;
        auto * pStreaks = static_cast<eCLightStreaks_PS *>(eCLightStreaks_PS::CreateObject());
        pStreaks->PostInitializeProperties();
        pStreaks->AccessMesh()             = bCMeshResourceString(g_pcStreakMesh);
        pStreaks->AccessMaterialResource() = bCString(g_pcStreakMaterial);
        if (!ReadStreakPaneOutlines(*pStreaks))
            std::fprintf(stderr, "kalder_sampleworld: the light streaks have no outlines\n");
        pEntity->AddPropertySet(pStreaks);
        pStreaks->ReleaseReference(); // the entity holds its own reference
        auto * pIlluminated                     = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
        pIlluminated->AccessStaticIlluminated() = eEStaticIlluminated_Dynamic;
        pEntity->AddPropertySet(pIlluminated);
        pIlluminated->ReleaseReference();
    }

    // A few camera-facing quads of the checker image above the stone,
    // drawn through the billboard module's queue every frame.
    void AddMarkerBillboards(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, "Sample_Billboards", bCVector(0.0f, 0.0f, 1500.0f));
        if (!pEntity)
            return;
        auto * pBillboards = static_cast<eCBillboard_PS *>(eCBillboard_PS::CreateObject());
        pBillboards->PostInitializeProperties();
        pBillboards->AccessImageOrMaterial() = bCString(g_pcDecalImage);
        pBillboards->AccessBillboardCount()  = 4;
        pBillboards->AccessSize()            = bCVector2(20.0f, 20.0f);
        pBillboards->AccessOffset()          = bCVector(0.0f, 260.0f, 0.0f);
        pBillboards->AccessOffsetVariation() = bCVector(60.0f, 20.0f, 60.0f);
        pEntity->AddPropertySet(pBillboards);
        pBillboards->ReleaseReference(); // the entity holds its own reference
    }

    void FillWorldSystem(gCDynamicLayer & a_Layer)
    {
        AddWorldClock(a_Layer);
        AddGround(a_Layer);
        AddCameraEntity(a_Layer);
        AddLitWall(a_Layer);
        AddScorchDecal(a_Layer);
        AddMarkerBillboards(a_Layer);
        AddLightStreaks(a_Layer);
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, "Sample_Stone", bCVector(0.0f, 0.0f, 1500.0f));
        if (!pEntity)
            return;
        AddWellMesh(*pEntity);
        // Characters walk round the stone: one circle about its middle.
        auto * pCircle = static_cast<gCCollisionCircle_PS *>(gCCollisionCircle_PS::CreateObject());
        if (!pEntity->AddPropertySet(pCircle))
        {
            pCircle->ReleaseReference();
            return;
        }
        pCircle->ReleaseReference(); // the entity holds its own reference
        bTValArray<bCVector> arrOffset;
        arrOffset.Add(bCVector(0.0f, 0.0f, 0.0f));
        bTValArray<TSF32> arrRadius;
        arrRadius.Add(80.0f);
        pCircle->SetOffset(arrOffset);
        pCircle->SetRadius(arrRadius);
    }

    // A component of stakes (local coordinates), added to the entity first so
    // that the stake update finds the entity's matrices.
    template <typename ZONE> ZONE * AddStakes(eCDynamicEntity & a_Entity, std::vector<bCVector> const & a_arrStakes)
    {
        auto * pZone = new ZONE;
        pZone->PostInitializeProperties();
        if (!a_Entity.AddPropertySet(pZone))
        {
            delete pZone;
            return nullptr;
        }
        pZone->ReleaseReference(); // the entity holds its own reference
        bTValArray<bCVector> arrStakes;
        for (bCVector const & vecStake : a_arrStakes)
            arrStakes.Add(vecStake);
        pZone->SetPoint(arrStakes);
        pZone->OnStakesChanged();
        return pZone;
    }

    // An interactive object of the use type, with one interaction for each
    // of the kinds given.
    void AddInteractionUse(eCEntity & a_Entity, gEInteractionUseType a_enuUseType,
                           std::initializer_list<gEInteractionType> a_Types)
    {
        auto * pUse           = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
        pUse->AccessUseType() = a_enuUseType;
        // The sample's script library has no processing-range or focus
        // scripts: the sample's objects name none.
        pUse->AccessEnterROIScript().Clear();
        pUse->AccessExitROIScript().Clear();
        pUse->AccessFocusPriorityScript().Clear();
        for (gEInteractionType enuType : a_Types)
        {
            auto * pInteraction        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
            pInteraction->AccessType() = enuType;
            pUse->AddInteraction(pInteraction);
            pInteraction->ReleaseReference();
        }
        a_Entity.AddPropertySet(pUse);
        pUse->ReleaseReference(); // the entity holds its own reference
    }

    // The fountain is an interactive object: characters and the player use
    // it (one interaction each way), and it is listed as a fountain while
    // it is in the processing range.
    void AddFountainUse(eCDynamicEntity & a_Entity)
    {
        AddInteractionUse(a_Entity, gEInteractionUseType_Fountain,
                          {gEInteractionType_Interact_NPC, gEInteractionType_Interact_Player});
    }

    // Two villagers west of the start: humans of the plain daily routine
    // ("ContinueRoutine") whose day and evening lead to different places.
    // By day each studies at a bookstand of its own (the study state, which
    // hands back to the routine after a few points, so that the routine
    // looks at the hour again); from 20:00 the evening's routine point is
    // its smalltalk point, whose task is the loitering state, which takes
    // one of the seats and standing places round them or starts a smalltalk
    // between them.
    void AddVillagers(gCDynamicLayer & a_Layer)
    {
        gCNavigation_PS * arrNavigations[g_iSampleVillagerCount] = {};
        for (int i = 0; i < g_iSampleVillagerCount; ++i)
        {
            eCDynamicEntity * pEntity = g_SamplePlaceAt(
                a_Layer, g_arrSampleVillagerNames[i], bCVector(-550.0f + 150.0f * static_cast<TSF32>(i), 0.0f, 700.0f));
            if (!pEntity)
                return;
            auto *                      pNpc      = new gCNPC_PS;
            eCEntityPropertySet * const arrSets[] = {new gCCharacterMovement_PS, pNpc, new gCSkills_PS,
                                                     new gCScriptRoutine_PS, new gCNavigation_PS};
            for (eCEntityPropertySet * pSet : arrSets)
            {
                pSet->PostInitializeProperties();
                if (pSet == pNpc)
                    pNpc->AccessSpecies() = gESpecies_Human;
                pEntity->AddPropertySet(pSet);
                pSet->ReleaseReference(); // the entity holds its own reference
            }
            arrNavigations[i] = static_cast<gCNavigation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Navigation));
            // A character's own interaction component: it is the user of
            // the points it takes.
            AddInteractionUse(*pEntity, gEInteractionUseType_NPC, {});
            AddCarriedItems(*pEntity, 5);
            // What the camera sees of them: a figure in cloth.
            AddMesh(*pEntity, g_pcVillagerMesh);
        }
        // The places round them, each a use for characters: a stool, a
        // bench, a standing place, the two smalltalk points of their
        // evening (whose task is loitering) and the two bookstands of their
        // day (whose task is study).
        struct SPlace
        {
            char const *         m_pcName;
            gEInteractionUseType m_enuUseType;
            TSF32                m_fX;
            TSF32                m_fZ;
            char const *         m_pcRoutineTask;
        };
        SPlace const arrPlaces[] = {
            {"Sample_Stool", gEInteractionUseType_Stool, -700.0f, 900.0f, nullptr},
            {"Sample_Bench", gEInteractionUseType_Bench, -450.0f, 950.0f, nullptr},
            {"Sample_Stand", gEInteractionUseType_Stand, -250.0f, 850.0f, nullptr},
            {"Sample_Smalltalk_A", gEInteractionUseType_Smalltalk, -550.0f, 700.0f, "ZS_HangAround"},
            {"Sample_Smalltalk_B", gEInteractionUseType_Smalltalk, -400.0f, 700.0f, "ZS_HangAround"},
            {"Sample_Bookstand_A", gEInteractionUseType_Bookstand, -800.0f, 450.0f, "ZS_Study"},
            {"Sample_Bookstand_B", gEInteractionUseType_Bookstand, -650.0f, 400.0f, "ZS_Study"}};
        eCDynamicEntity * arrPoints[std::size(arrPlaces)] = {};
        for (size_t u = 0; u < std::size(arrPlaces); ++u)
        {
            SPlace const &    Place = arrPlaces[u];
            eCDynamicEntity * pEntity =
                g_SamplePlaceAt(a_Layer, Place.m_pcName, bCVector(Place.m_fX, 0.0f, Place.m_fZ));
            if (!pEntity)
                return;
            AddInteractionUse(*pEntity, Place.m_enuUseType, {gEInteractionType_Interact_NPC});
            if (Place.m_pcRoutineTask)
                if (auto * pUse =
                        static_cast<gCInteraction_PS *>(pEntity->GetPropertySet(eEPropertySetType_Interaction)))
                    pUse->AccessRoutineTask() = gCScriptProxyAIState(bCString(Place.m_pcRoutineTask));
            arrPoints[u] = pEntity;
        }
        // Villager i works at bookstand i and spends the evening at
        // smalltalk point i.
        static_assert(g_iSampleVillagerCount == 2, "a bookstand and a smalltalk point for each villager");
        for (int i = 0; i < g_iSampleVillagerCount; ++i)
        {
            if (!arrNavigations[i])
                continue;
            // The routine the component starts with, its points filled in.
            bTObjArray<gCNavigation_PS::gSRoutine> & arrRoutines = arrNavigations[i]->AccessRoutines();
            if (arrRoutines.IsEmpty())
                arrRoutines.Add(gCNavigation_PS::gSRoutine());
            arrRoutines[0].m_WorkingPoint.SetEntity(arrPoints[5 + static_cast<size_t>(i)]);
            arrRoutines[0].m_RelaxingPoint.SetEntity(arrPoints[3 + static_cast<size_t>(i)]);
            arrNavigations[i]->AccessCurrentRoutine() = 0;
        }
    }

    // A trader at his stall far east of the village, out of the villagers'
    // reach: a human with no routine, so that he neither walks into their
    // evening talk nor draws on the random numbers their choices take. The
    // game start stocks his trade stacks (an empty inventory here).
    void AddTrader(gCDynamicLayer & a_Layer)
    {
        bCVector const    vecAt(1600.0f, 0.0f, 600.0f);
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, g_pcSampleTraderName, vecAt);
        if (!pEntity)
            return;
        bCMatrix matWorld;
        matWorld.SetToRotationAxisY(3.14159265f);
        matWorld.AccessTranslation() = vecAt;
        pEntity->SetLocalMatrix(matWorld);
        auto * pNpc = new gCNPC_PS;
        pNpc->PostInitializeProperties();
        pNpc->AccessSpecies() = gESpecies_Human;
        pEntity->AddPropertySet(pNpc);
        pNpc->ReleaseReference(); // the entity holds its own reference
        AddMesh(*pEntity, g_pcVillagerMesh);
        auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        pEntity->AddPropertySet(pInventory);
        pInventory->ReleaseReference();
    }

    // A woodcutter south-west of the villagers: a human of the plain daily
    // routine whose working and relaxing point is a saw log without a
    // routine task of its own, so that the routine starts the interaction
    // frame there ("ZS_Interact"), and the log's characters' use runs the
    // work place's pre-interaction and its sawing.
    void AddWoodcutter(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pLog = g_SamplePlaceAt(a_Layer, "Sample_SawLog", bCVector(-900.0f, 0.0f, 200.0f));
        if (!pLog)
            return;
        AddInteractionUse(*pLog, gEInteractionUseType_SawLog, {gEInteractionType_Interact_NPC});
        auto * pUse = static_cast<gCInteraction_PS *>(pLog->GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 1)
            return;
        gCInteraction * pInteraction = pUse->GetInteractionAt(0);
        pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString("PreInteract_NPC")));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_NPC_SawLog")));

        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, "Sample_Woodcutter", bCVector(-850.0f, 0.0f, 300.0f));
        if (!pEntity)
            return;
        auto *                      pNpc      = new gCNPC_PS;
        eCEntityPropertySet * const arrSets[] = {new gCCharacterMovement_PS, pNpc, new gCSkills_PS,
                                                 new gCScriptRoutine_PS, new gCNavigation_PS};
        for (eCEntityPropertySet * pSet : arrSets)
        {
            pSet->PostInitializeProperties();
            if (pSet == pNpc)
                pNpc->AccessSpecies() = gESpecies_Human;
            pEntity->AddPropertySet(pSet);
            pSet->ReleaseReference(); // the entity holds its own reference
        }
        AddInteractionUse(*pEntity, gEInteractionUseType_NPC, {});
        auto * pNavigation = static_cast<gCNavigation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Navigation));
        if (!pNavigation)
            return;
        bTObjArray<gCNavigation_PS::gSRoutine> & arrRoutines = pNavigation->AccessRoutines();
        if (arrRoutines.IsEmpty())
            arrRoutines.Add(gCNavigation_PS::gSRoutine());
        arrRoutines[0].m_WorkingPoint.SetEntity(pLog);
        arrRoutines[0].m_RelaxingPoint.SetEntity(pLog);
        pNavigation->AccessCurrentRoutine() = 0;
    }

    // Three more people of the plain daily routine south-west of the
    // woodcutter, each with a routine point that is a place of the
    // interaction frame (no routine task of its own): a resting man on a
    // bench (he sits down, eats or drinks, idles), a guard at his post (he
    // stands up, walks there and keeps watch) and a smith at his forge (he
    // heats the steel he carries).
    void AddWorkAndRestPlaces(gCDynamicLayer & a_Layer)
    {
        struct SWorkPlace
        {
            char const *         m_pcPlace;
            gEInteractionUseType m_enuUseType;
            char const *         m_pcPreInteract;
            char const *         m_pcInteract;
            char const *         m_pcWorker;
            TSF32                m_fX;
            TSF32                m_fZ;
        };
        SWorkPlace const arrPlaces[] = {
            {"Sample_RestBench", gEInteractionUseType_Bench, "PreInteract_NPC", "Interact_NPC_Bench", "Sample_Resting",
             -1100.0f, 100.0f},
            {"Sample_GuardPost", gEInteractionUseType_Guard, "PreInteract_NPC_Guard", "Interact_NPC_Guard",
             "Sample_Guard", -1250.0f, 250.0f},
            {"Sample_Forge", gEInteractionUseType_Forge, "PreInteract_NPC", "Interact_NPC_Forge", "Sample_Smith",
             -1100.0f, 400.0f},
        };
        for (SWorkPlace const & Place : arrPlaces)
        {
            eCDynamicEntity * pPlace =
                g_SamplePlaceAt(a_Layer, Place.m_pcPlace, bCVector(Place.m_fX, 0.0f, Place.m_fZ));
            if (!pPlace)
                return;
            AddInteractionUse(*pPlace, Place.m_enuUseType, {gEInteractionType_Interact_NPC});
            auto * pUse = static_cast<gCInteraction_PS *>(pPlace->GetPropertySet(eEPropertySetType_Interaction));
            if (!pUse || pUse->GetInteractionCount() < 1)
                return;
            gCInteraction * pInteraction = pUse->GetInteractionAt(0);
            pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString(Place.m_pcPreInteract)));
            pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString(Place.m_pcInteract)));

            eCDynamicEntity * pEntity =
                g_SamplePlaceAt(a_Layer, Place.m_pcWorker, bCVector(Place.m_fX + 100.0f, 0.0f, Place.m_fZ + 50.0f));
            if (!pEntity)
                return;
            auto *                      pNpc      = new gCNPC_PS;
            eCEntityPropertySet * const arrSets[] = {new gCCharacterMovement_PS, pNpc, new gCSkills_PS,
                                                     new gCScriptRoutine_PS, new gCNavigation_PS};
            for (eCEntityPropertySet * pSet : arrSets)
            {
                pSet->PostInitializeProperties();
                if (pSet == pNpc)
                    pNpc->AccessSpecies() = gESpecies_Human;
                pEntity->AddPropertySet(pSet);
                pSet->ReleaseReference(); // the entity holds its own reference
            }
            AddInteractionUse(*pEntity, gEInteractionUseType_NPC, {});
            AddMesh(*pEntity, g_pcVillagerMesh);
            auto * pNavigation = static_cast<gCNavigation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Navigation));
            if (!pNavigation)
                return;
            bTObjArray<gCNavigation_PS::gSRoutine> & arrRoutines = pNavigation->AccessRoutines();
            if (arrRoutines.IsEmpty())
                arrRoutines.Add(gCNavigation_PS::gSRoutine());
            arrRoutines[0].m_WorkingPoint.SetEntity(pPlace);
            arrRoutines[0].m_RelaxingPoint.SetEntity(pPlace);
            pNavigation->AccessCurrentRoutine() = 0;
        }
    }

    void FillStory(gCDynamicLayer & a_Layer);
    void AddStateGraphLever(gCDynamicLayer & a_Layer);
    void AddLitLamp(eCDynamicEntity & a_Lamp, gCStateGraphState * a_pLit);

    // Beside the fountain, a brazier whose effect component loops its
    // ambient effect from its first processed frame; its Enabled flag is in
    // the save.
    void AddBrazier(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, g_pcSampleBrazierName, bCVector(-300.0f, 0.0f, 1200.0f));
        if (!pEntity)
            return;
        auto * pEffect = static_cast<gCEffect_PS *>(gCEffect_PS::CreateObject());
        pEffect->SetEffect(bCString(g_pcSampleAmbientEffectName));
        pEffect->AccessLoopMode().SetValue(gEEffectLoopMode_Loop);
        pEntity->AddPropertySet(pEffect);
        pEffect->ReleaseReference();
    }

    // The world a new game plays: its fountain, ahead of the start position,
    // in walkable ground from the start to beyond the stone, with a hole
    // round the fountain.
    // The fountain's spray: a circle of the weather about it (full within
    // 4 m, gone at 8 m) whose fog ends at half the distance and whose haze
    // is a little bluer.
    void AddWeatherZone(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, "Sample_FountainSpray", bCVector(0.0f, 0.0f, 1200.0f));
        if (!pEntity)
            return;
        auto * pZone                      = static_cast<eCWeatherZone_PS *>(eCWeatherZone_PS::CreateObject());
        pZone->AccessShape()              = eEWeatherZoneShape_2D_Circle;
        pZone->AccessInnerRadius()        = 400.0f;
        pZone->AccessOuterRadius()        = 800.0f;
        pZone->AccessFogEndrOverwrite()   = eEWeatherZoneOverwrite_Modulate;
        pZone->AccessFogEnd()             = 0.5f;
        pZone->AccessHazeColorOverwrite() = eEWeatherZoneOverwrite_Add;
        pZone->AccessHazeColor()          = bCFloatColor(0.0f, 0.05f, 0.1f);
        pEntity->AddPropertySet(pZone);
        pZone->ReleaseReference(); // the entity holds its own reference
    }

    // The meadow: one vegetation component with one plant kind and a few
    // hundred tufts scattered (by a fixed sequence, so the world's files
    // are the same on every run) over a patch west of the well.
    void AddMeadow(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, g_pcSampleMeadowName, bCVector(0.0f, 0.0f, 0.0f));
        if (!pEntity)
            return;
        auto *              pMeadow = static_cast<eCVegetation_PS *>(eCVegetation_PS::CreateObject());
        eCVegetation_Mesh * pTuft   = pMeadow->CreateMesh();
        if (pTuft)
        {
            pTuft->SetMeshFilePath(bCMeshResourceString(g_pcMeadowMesh));
            pTuft->SetMinSpacing(8.0f);
            TSU32      u32Seed = 12345u;
            auto const Next    = [&u32Seed]()
            {
                u32Seed = u32Seed * 1664525u + 1013904223u;
                return static_cast<TSF32>(u32Seed >> 8) / static_cast<TSF32>(1u << 24);
            };
            for (int i = 0; i < g_iMeadowTufts; ++i)
            {
                eSVegetationNodeEntry Tuft;
                Tuft.m_MeshID         = pTuft->GetMeshID();
                Tuft.m_arrPosition[0] = -650.0f + 450.0f * Next();
                Tuft.m_arrPosition[1] = 0.0f;
                Tuft.m_arrPosition[2] = 1250.0f + 500.0f * Next();
                TSF32 const fTurn     = 3.14159265f * Next();
                Tuft.m_arrRotation[0] = 0.0f;
                Tuft.m_arrRotation[1] = std::sin(fTurn);
                Tuft.m_arrRotation[2] = 0.0f;
                Tuft.m_arrRotation[3] = std::cos(fTurn);
                Tuft.m_arrScale[0]    = 0.7f + 0.6f * Next();
                Tuft.m_arrScale[1]    = 0.6f + 0.8f * Next();
                Tuft.m_u32Color       = 0xFF80C040u;
                pMeadow->GetGrid()->InsertEntryCheckSpacing(Tuft, TSFalse, TSFalse);
            }
        }
        pEntity->AddPropertySet(pMeadow);
        pMeadow->UpdateBounds();
        pMeadow->ReleaseReference(); // the entity holds its own reference
    }

    // The two sample trees beyond the well, on either side of the view
    // the loaded run ends with, each lit like the meshes round it.
    void AddTrees(gCDynamicLayer & a_Layer)
    {
        bCVector const arrAt[] = {bCVector(-700.0f, 0.0f, 600.0f), bCVector(-1200.0f, 0.0f, 1100.0f)};
        for (int i = 0; i < g_iSampleTreeCount; ++i)
        {
            eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, g_arrSampleTreeNames[i], arrAt[i]);
            if (!pEntity)
                return;
            auto * pTree = static_cast<eCSpeedTree_PS *>(eCSpeedTree_PS::CreateObject());
            pTree->SetResourceFilePath(bCString(g_pcSampleTreeResource));
            pEntity->AddPropertySet(pTree);
            pTree->ReleaseReference(); // the entity holds its own reference
            auto * pIlluminated                     = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
            pIlluminated->AccessStaticIlluminated() = eEStaticIlluminated_Dynamic;
            pEntity->AddPropertySet(pIlluminated);
            pIlluminated->ReleaseReference();
        }
    }

    // The crate the import tool compiles from the sample scene export
    // (tools/make-sampleworld.sh imports it before it writes the project):
    // an entity drawn with the compiled mesh, left out where that mesh is
    // not there (a data tree without the import, as the tests write).
    void AddImportedCrate(gCDynamicLayer & a_Layer)
    {
        if (!eCArchiveManager::GetInstance().GetFile(bCString(g_pcSampleCrateMesh)).IsValid())
            return;
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, g_pcSampleCrateName, bCVector(-700.0f, 0.0f, 1900.0f));
        if (pEntity)
            AddMesh(*pEntity, g_pcSampleCrateMesh);
    }

    void FillFountain(gCDynamicLayer & a_Layer)
    {
        AddTrees(a_Layer);
        AddImportedCrate(a_Layer);
        g_AddSampleTreeBillboards(a_Layer);
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, g_pcSampleFountainName, bCVector(0.0f, 0.0f, 1200.0f));
        if (!pEntity)
            return;
        AddFountainSound(*pEntity);
        AddFountainSpray(*pEntity);
        AddFountainUse(*pEntity);
        AddBrazier(a_Layer);

        eCDynamicEntity * pZoneEntity = a_Layer.CreateDynamicEntity();
        if (!pZoneEntity)
            return;
        pZoneEntity->SetName(bCString(g_pcSampleNavZoneName));
        // The village's ground, and in its south-west corner the yard of the
        // resting man's bench, the guard's post and the smith's forge
        // (AddWorkAndRestPlaces), so that each can walk to his place: a place
        // outside every zone is never reached.
        AddStakes<gCNavZone_PS>(*pZoneEntity, {bCVector(-1400.0f, 0.0f, 0.0f), bCVector(1000.0f, 0.0f, 0.0f),
                                               bCVector(1000.0f, 0.0f, 2000.0f), bCVector(-1000.0f, 0.0f, 2000.0f),
                                               bCVector(-1000.0f, 0.0f, 600.0f), bCVector(-1400.0f, 0.0f, 600.0f)});

        // The hole in the walkable zone stands where the fountain stands.
        eCDynamicEntity * pHoleEntity = g_SamplePlaceAt(a_Layer, g_pcSampleNegZoneName, bCVector(0.0f, 0.0f, 1200.0f));
        if (!pHoleEntity)
            return;
        gCNegZone_PS * pHole =
            AddStakes<gCNegZone_PS>(*pHoleEntity, {bCVector(-150.0f, 0.0f, -150.0f), bCVector(150.0f, 0.0f, -150.0f),
                                                   bCVector(150.0f, 0.0f, 150.0f), bCVector(-150.0f, 0.0f, 150.0f)});
        if (pHole)
        {
            eCEntityProxy Zone;
            Zone.SetEntity(pZoneEntity);
            pHole->SetZoneEntityProxy(Zone);
        }
        AddWeatherZone(a_Layer);
        AddWalker(a_Layer);
        AddTurner(a_Layer);
        AddVillagers(a_Layer);
        AddStateGraphLever(a_Layer);
        AddMeadow(a_Layer);
        FillStory(a_Layer);
        AddWoodcutter(a_Layer);
        AddWorkAndRestPlaces(a_Layer);
        AddTrader(a_Layer);
        g_AddSampleArena(a_Layer);
        g_WriteSampleLootTemplates();
        g_AddSampleLoot(a_Layer);
        g_WriteSampleLockpickTemplates();
        g_AddSampleLockedChest(a_Layer);
        g_WriteSampleCraftTemplates();
        g_AddSampleCrafts(a_Layer);
        g_WriteSampleMechanismTemplates();
        g_AddSampleMechanisms(a_Layer);
        g_WriteSampleTreasureTemplates();
        g_WriteSampleTravelTemplates();
        g_AddSampleTravel(a_Layer);
        g_AddSampleTreasure(a_Layer);
        g_AddSampleTrapHatch(a_Layer);
        g_AddSampleNight(a_Layer);
        g_AddSampleWorkGround(a_Layer);
        g_AddSampleReading(a_Layer);
        g_WriteSampleThievingTemplates();
        g_AddSampleThieving(a_Layer);
        g_WriteSampleAmbientTemplates();
        g_AddSampleAmbient(a_Layer);
        g_WriteSampleShrineTemplates();
        g_AddSampleShrine(a_Layer);
        g_WriteSampleTombTemplates();
        g_AddSampleTomb(a_Layer);
        g_WriteSampleSmithyTemplates();
        g_AddSampleSmithy(a_Layer);
        g_AddSampleAutoSaveRequestZones(a_Layer);
        g_AddSampleAntimagicRing(a_Layer);
        g_WriteSampleEquipmentTemplates();
    }

    // A state graph of its own: the entity's default state, and the two
    // states with a transition each way.
    gCStateGraph_PS * AddSampleStateGraph(eCEntity & a_Entity, char const * a_pcFirst, char const * a_pcSecond)
    {
        auto *              pGraph  = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
        gCStateGraphState * pFirst  = pGraph->InsertNewState(bCString(a_pcFirst));
        gCStateGraphState * pSecond = a_pcSecond ? pGraph->InsertNewState(bCString(a_pcSecond)) : nullptr;
        if (pSecond)
        {
            pFirst->AddTransition(pSecond);
            pSecond->AddTransition(pFirst);
        }
        pGraph->AccessDefaultState() = a_pcFirst;
        a_Entity.AddPropertySet(pGraph);
        pGraph->ReleaseReference(); // the entity holds its own reference
        return pGraph;
    }

    template <typename T> T * AddSampleAction(gCStateGraphState * a_pState)
    {
        auto * pAction = static_cast<T *>(T::CreateObject());
        a_pState->AddAction(pAction);
        pAction->ReleaseReference();
        return pAction;
    }

    // A lever west of the path with the states "Off" and "On": a trigger
    // throws it to "On", which triggers the lamp beside it. Its puller
    // triggers it once, a quarter of a second into the game.
    void AddStateGraphLever(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pLever  = g_SamplePlaceAt(a_Layer, "Sample_Lever", bCVector(-600.0f, 0.0f, 1200.0f));
        eCDynamicEntity * pLamp   = g_SamplePlaceAt(a_Layer, "Sample_LeverLamp", bCVector(-650.0f, 0.0f, 1200.0f));
        eCDynamicEntity * pPuller = g_SamplePlaceAt(a_Layer, "Sample_LeverPuller", bCVector(-600.0f, 0.0f, 1150.0f));
        if (!pLever || !pLamp || !pPuller)
            return;
        // A box of their own: an entity without one never comes into the
        // processing range, and its graph would never run.
        for (eCDynamicEntity * pEntity : {pLever, pLamp, pPuller})
            pEntity->SetLocalNodeBoundary(bCBox(bCVector(-20.0f, 0.0f, -20.0f), bCVector(20.0f, 100.0f, 20.0f)));
        gCStateGraph_PS * pLeverGraph = AddSampleStateGraph(*pLever, "Off", "On");
        auto * pThrow = AddSampleAction<gCStateGraphActionFollowState>(pLeverGraph->GetStateByName(bCString("Off")));
        pThrow->AccessEventType()            = gEStateGraphEventType_Trigger;
        pThrow->AccessInteruptCurrentState() = TSTrue;
        pThrow->AccessFollowStateName()      = "On";
        AddSampleAction<gCStateGraphActionTrigger>(pLeverGraph->GetStateByName(bCString("On")));
        pLeverGraph->AccessTriggerTargets().Add(eCEntityProxy(pLamp));

        gCStateGraph_PS * pLampGraph = AddSampleStateGraph(*pLamp, "Dark", "Lit");
        auto * pLight = AddSampleAction<gCStateGraphActionFollowState>(pLampGraph->GetStateByName(bCString("Dark")));
        pLight->AccessEventType()            = gEStateGraphEventType_Trigger;
        pLight->AccessInteruptCurrentState() = TSTrue;
        pLight->AccessFollowStateName()      = "Lit";
        AddLitLamp(*pLamp, pLampGraph->GetStateByName(bCString("Lit")));

        gCStateGraph_PS * pPullerGraph = AddSampleStateGraph(*pPuller, "Wait", nullptr);
        auto * pPull = AddSampleAction<gCStateGraphActionTrigger>(pPullerGraph->GetStateByName(bCString("Wait")));
        pPull->AccessTimeOffset()      = 0.25f;
        pPull->AccessUnTriggerOnExit() = TSFalse;
        pPullerGraph->AccessTriggerTargets().Add(eCEntityProxy(pLever));
    }

    // The lit lamp crackles like the brazier (its ambient effect, started
    // once and running on), swings once on its mover ("Swing", a turn about
    // the vertical axis in a second, which the state waits for), fades to
    // half its alpha over a second and settles for two seconds.
    void AddLitLamp(eCDynamicEntity & a_Lamp, gCStateGraphState * a_pLit)
    {
        if (!a_pLit)
            return;
        auto * pMover = static_cast<eCMover_PS *>(eCMover_PS::CreateObject());
        if (a_Lamp.AddPropertySet(pMover))
        {
            auto * pSwing = static_cast<eCMoverAnimationRotate *>(eCMoverAnimationRotate::CreateObject());
            pSwing->PostInitializeProperties();
            pSwing->AccessName()   = "Swing";
            pSwing->AccessLength() = 1.0f;
            pSwing->AccessAxis().SetEulerAngles(0.0f, -1.5707964f, 0.0f);
            pMover->AddAnimation(pSwing);
            pSwing->ReleaseReference();
        }
        pMover->ReleaseReference(); // the entity holds its own reference
        AddSampleAction<gCStateGraphActionStartEffect>(a_pLit)->AccessEffect() = "eff_sample_brazier_ambient_01";
        auto * pSwingAction             = AddSampleAction<gCStateGraphActionPlayAni>(a_pLit);
        pSwingAction->AccessAnimation() = "Swing";
        pSwingAction->AccessWait()      = TSTrue;
        auto * pFade                    = AddSampleAction<gCStateGraphActionVisibility>(a_pLit);
        pFade->AccessAlpha()            = 0.5f;
        pFade->AccessFadeTime()         = 1.0f;
        AddSampleAction<gCStateGraphActionWait>(a_pLit)->AccessWaitTime() = 2.0f;
    }

    // A story character: a human of the plain daily routine with its
    // dialogue component, carrying one item it hands over in its talk, seen
    // as the villagers' figure.
    void AddStoryCharacter(gCDynamicLayer & a_Layer, char const * a_pcName, bCVector const & a_vecAt, size_t a_uCarried,
                           char const * a_pcVoice = "")
    {
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, a_pcName, a_vecAt);
        if (!pEntity)
            return;
        // Facing the start, where the player comes from.
        bCMatrix matWorld;
        matWorld.SetToRotationAxisY(3.14159265f);
        matWorld.AccessTranslation() = a_vecAt;
        pEntity->SetLocalMatrix(matWorld);
        auto *                      pNpc      = new gCNPC_PS;
        eCEntityPropertySet * const arrSets[] = {
            new gCCharacterMovement_PS, pNpc,           new gCSkills_PS, new gCScriptRoutine_PS,
            new gCNavigation_PS,        new gCDialog_PS};
        for (eCEntityPropertySet * pSet : arrSets)
        {
            pSet->PostInitializeProperties();
            if (pSet == pNpc)
            {
                pNpc->AccessSpecies() = gESpecies_Human;
                pNpc->AccessVoice()   = a_pcVoice;
            }
            pEntity->AddPropertySet(pSet);
            pSet->ReleaseReference(); // the entity holds its own reference
        }
        AddInteractionUse(*pEntity, gEInteractionUseType_NPC, {});
        g_SampleAddTalkUse(*pEntity);
        AddMesh(*pEntity, g_pcVillagerMesh);
        auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        if (g_arrSampleItemTemplates[a_uCarried])
            pInventory->CreateItems(g_arrSampleItemTemplates[a_uCarried], 1, gEStackType_Normal);
        pEntity->AddPropertySet(pInventory);
        pInventory->ReleaseReference();
    }

    // The shed's door east of the path, locked; the elder's key opens it.
    void AddShedDoor(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, g_pcSampleDoorName, bCVector(700.0f, 0.0f, 1500.0f));
        if (!pEntity)
            return;
        AddInteractionUse(*pEntity, gEInteractionUseType_Door, {gEInteractionType_Interact_Player});
        auto * pDoor = static_cast<gCDoor_PS *>(gCDoor_PS::CreateObject());
        pEntity->AddPropertySet(pDoor);
        pDoor->ReleaseReference();
        auto * pLock          = static_cast<gCLock_PS *>(gCLock_PS::CreateObject());
        pLock->AccessStatus() = gELockStatus_Locked;
        if (g_arrSampleItemTemplates[g_uShedKeyItem])
            pLock->AccessKey() = eCTemplateEntityProxy(g_arrSampleItemTemplates[g_uShedKeyItem]);
        pEntity->AddPropertySet(pLock);
        pLock->ReleaseReference();
        g_AddSampleShedDoorFrame(a_Layer, *pEntity);
    }

    // The smithy's anvil beside the shed: the player's smithing station
    // (its test, its walk and page, its work), which a red-hot raw blade
    // carried there skips the page of.
    void AddAnvil(gCDynamicLayer & a_Layer)
    {
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, "Sample_Anvil", bCVector(900.0f, 0.0f, 1300.0f));
        if (!pEntity)
            return;
        AddInteractionUse(*pEntity, gEInteractionUseType_Anvil, {gEInteractionType_Interact_Player});
        auto * pUse = static_cast<gCInteraction_PS *>(pEntity->GetPropertySet(eEPropertySetType_Interaction));
        if (!pUse || pUse->GetInteractionCount() < 1)
            return;
        gCInteraction * pInteraction = pUse->GetInteractionAt(0);
        pInteraction->SetCanInteractScript(eCScriptProxyScript(bCString("CanInteract_Player_Anvil")));
        pInteraction->SetPreInteractScript(gCScriptProxyAIFunction(bCString("PreInteract_Player_Anvil")));
        pInteraction->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_Player_Anvil")));
    }

    // Behind the start, away from the story's way: a shallow pond, its
    // surface 30 cm above the ground over a square of 4 m, where a
    // character wades and the ring follows him.
    void AddPond(gCDynamicLayer & a_Layer)
    {
        bCVector const    vecCentre(0.0f, 0.0f, -450.0f);
        eCDynamicEntity * pEntity = g_SamplePlaceAt(a_Layer, g_pcSamplePondName, vecCentre);
        if (!pEntity)
            return;
        auto * pWater = static_cast<gCWaterZone_PS *>(gCWaterZone_PS::CreateObject());
        pWater->PostInitializeProperties();
        g_SampleSetSquareWater(*pWater, vecCentre, 200.0f, 30.0f);
        pEntity->AddPropertySet(pWater);
        pWater->ReleaseReference();
    }

    void FillStory(gCDynamicLayer & a_Layer)
    {
        AddPond(a_Layer);
        g_AddSampleAutoSaveZone(a_Layer);
        AddStoryCharacter(a_Layer, g_pcSampleElderName, bCVector(100.0f, 0.0f, 1000.0f), g_uShedKeyItem,
                          g_pcSampleElderVoice);
        AddStoryCharacter(a_Layer, g_pcSampleCourierName, bCVector(330.0f, 0.0f, 2000.0f), g_uLetterItem);
        AddShedDoor(a_Layer);
        AddAnvil(a_Layer);
        g_AddSampleChores(a_Layer);
        g_AddSampleBed(a_Layer);
    }

    bool MakeRawFolder(bCString const & a_strFolder)
    {
        bCString strPath = a_strFolder;
        if (!eCVirtualFileSystem::GetInstance().MakeAbsPhysicalPath(strPath))
            return false;
        std::string strFolder(strPath.GetText());
        for (char & c : strFolder)
            if (c == '\\')
                c = '/';
        std::error_code Error;
        std::filesystem::create_directories(strFolder, Error);
        return !Error;
    }

    // The story's quest: bring the courier's letter; its success gives
    // experience. And the quest the opening scene of a new game runs.
    bool WriteQuests()
    {
        if (!MakeRawFolder(gCQuest::GetClassRawPath()))
            return false;
        bool bDone = true;
        {
            auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
            pQuest->SetType(bTPropertyContainer<gEQuestType>(gEQuestType_HasItems));
            pQuest->SetLogTopic(gCQuestLocString(bCString("quest:QUEST_Sample_Letter")));
            pQuest->SetExperiencePoints(g_u32SampleQuestExperience);
            bTObjArray<gCQuest::gSDeliveryEntity> arrItems;
            gCQuest::gSDeliveryEntity             Letter;
            Letter.m_strEntity = g_arrSampleItems[g_uLetterItem].m_pcName;
            Letter.m_u32Amount = 1;
            arrItems.Add(Letter);
            pQuest->SetDeliveryEntities(arrItems);
            // The watched inventory is found by its entity's name: the
            // player's, not the keyword.
            pQuest->SetDestinationEntity(bCString("PC_Hero"));
            bDone = pQuest->SaveRawAs(bCString(g_pcSampleQuestName), gCQuest::GetClassRawPath()) && bDone;
            pQuest->ReleaseReference();
        }
        {
            auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
            pQuest->SetType(bTPropertyContainer<gEQuestType>(gEQuestType_Report));
            pQuest->SetLogTopic(gCQuestLocString(bCString("quest:QUEST_Sample_Survivors")));
            bDone = pQuest->SaveRawAs(bCString("Player_LookForSurvivers"), gCQuest::GetClassRawPath()) && bDone;
            pQuest->ReleaseReference();
        }
        return bDone;
    }

    gCInfoCommandSay * AddSay(gCInfo & a_Info, char const * a_pcSpeaker, bCString const & a_strKey)
    {
        // Inserted, a line takes the speaker of the line before: the
        // speaker is set after.
        auto * pSay = static_cast<gCInfoCommandSay *>(gCInfoCommandSay::CreateObject());
        a_Info.InsertComSeqItem(pSay);
        pSay->SetSpeaker(bCString(a_pcSpeaker));
        pSay->SetListener(bCString(a_pcSpeaker) == bCString("player") ? bCString("npc") : bCString("player"));
        pSay->SetText(gCInfoLocString(a_strKey));
        pSay->ReleaseReference();
        return pSay;
    }

    void AddGive(gCInfo & a_Info, size_t a_uItem)
    {
        auto * pGive = static_cast<gCInfoCommandGive *>(gCInfoCommandGive::CreateObject());
        pGive->SetEntity1(bCString("npc"));
        pGive->SetEntity2(bCString("player"));
        if (g_arrSampleItemTemplates[a_uItem])
            pGive->SetItem(eCTemplateEntityProxy(g_arrSampleItemTemplates[a_uItem]));
        pGive->SetAmount(1);
        a_Info.InsertComSeqItem(pGive);
        pGive->ReleaseReference();
    }

    // The sample's effect library: effects of spawn commands that show a
    // sample item for a moment (an item template is not killed by itself,
    // so each spawnee is taken away in the step that makes it), under the
    // names the game asks for: the elder's key as he hands it over, the
    // sword's draw and sheathing, the letter read. Written as raw documents,
    // then compiled by the effect system's own read, which writes the
    // library when the raw documents are newer.
    // Each effect also plays its sound at the item, following its target.
    struct SSampleEffect
    {
        char const * m_pcName;
        size_t       m_uItem;
        TSF32        m_fSecondOffset; // the second spawn's time
        TSF32        m_fHeight;       // above the target's origin
        char const * m_pcSound;       // none when empty
    };
    SSampleEffect const g_arrSampleEffects[] = {
        {g_pcSampleKeyEffectName, g_uShedKeyItem, 1.5f, 150.0f, "Sample_Key_Chime"},
        {"eff_ani_human_fight_drawweapon_metal_01", g_uSwordItem, 0.5f, 100.0f, "Sample_Sword_Draw"},
        {"eff_ani_human_fight_undrawweapon_metal_01", g_uSwordItem, 0.5f, 100.0f, "Sample_Sword_Sheathe"},
        {"eff_item_paper_use_01", g_uLetterItem, 1.0f, 120.0f, ""},
    };

    // The water's splashes the pond's waders ask for (its effect material
    // "water", the small size: the ground under the pond is its floor).
    char const * const g_arrSampleSplashEffects[] = {"eff_water_enter_small", "eff_water_leave_small"};

    gCEffectCommandPlaySound * CreateSound(char const * a_pcSample, TSF32 a_fHeight)
    {
        auto * pSound = static_cast<gCEffectCommandPlaySound *>(gCEffectCommandPlaySound::CreateObject());
        pSound->PostInitializeProperties();
        pSound->SetVolume(1.0f);
        pSound->SetMinDistance(200.0f);
        pSound->SetMaxDistance(4000.0f);
        pSound->AccessCoordinateSystem() = gEEffectLink_TargetEntity;
        pSound->SetOffset(bCVector(0.0f, a_fHeight, 0.0f));
        gSEffectCommandPlaySoundItem Item;
        Item.m_strSample      = a_pcSample;
        Item.m_fProbability   = 1.0f;
        Item.m_fRunningWeight = 1.0f;
        pSound->AccessItems().Add(Item);
        return pSound;
    }

    gCEffectCommandSpawnEntity * CreateSpawn(eCTemplateEntity * a_pTemplate, TSI32 a_iIndex, TSF32 a_fOffset,
                                             TSF32 a_fHeight)
    {
        auto * pSpawn = static_cast<gCEffectCommandSpawnEntity *>(gCEffectCommandSpawnEntity::CreateObject());
        pSpawn->SetTimeOffset(a_fOffset);
        pSpawn->SetEntityIndex(a_iIndex);
        pSpawn->SetTemplateEntity(eCTemplateEntityProxy(a_pTemplate));
        pSpawn->AccessCoordinateSystem() = gEEffectLink_Independent;
        bCMotion Offset;
        Offset.Clear();
        Offset.AccessPosition() = bCVector(0.0f, a_fHeight, 0.0f);
        pSpawn->SetOffset(Offset);
        return pSpawn;
    }

    // The key's sparks: spawned under the elder's hand, set off a moment
    // later, and killed (decaying) before the effect's second key shows.
    bool AddKeySparks(gCEffectCommandSequence2 & a_Sequence)
    {
        if (!g_pSampleSparkleTemplate)
            return false;
        constexpr TSI32              iSparks = 2; // after the two keys' indices
        gCEffectCommandSpawnEntity * pSpawn  = CreateSpawn(g_pSampleSparkleTemplate, iSparks, 0.0f, 120.0f);
        a_Sequence.InsertItem(pSpawn);
        pSpawn->ReleaseReference();
        auto * pTrigger = static_cast<gCEffectCommandTriggerEntity *>(gCEffectCommandTriggerEntity::CreateObject());
        pTrigger->SetTimeOffset(0.1f);
        pTrigger->SetEntityIndex(iSparks);
        a_Sequence.InsertItem(pTrigger);
        pTrigger->ReleaseReference();
        auto * pKill = static_cast<gCEffectCommandKillEntity *>(gCEffectCommandKillEntity::CreateObject());
        pKill->SetTimeOffset(1.2f);
        pKill->SetEntityIndex(iSparks);
        pKill->SetDecay(TSTrue);
        a_Sequence.InsertItem(pKill);
        pKill->ReleaseReference();
        return true;
    }

    // The elder's greeting call, in his voice, as a line of the talk.
    bool WriteGreetingEffect(bCString const & a_strFolder)
    {
        auto * pSequence = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
        auto * pVoice    = static_cast<gCEffectCommandPlayVoice *>(gCEffectCommandPlayVoice::CreateObject());
        pVoice->PostInitializeProperties();
        pVoice->SetSample(bCString(g_pcSampleGreetingSample));
        pVoice->SetMaxDistance(4000.0f);
        pVoice->SetInDialog(TSTrue);
        pSequence->InsertItem(pVoice);
        pVoice->ReleaseReference();
        bool const bDone = pSequence->SaveRawAs(bCString(g_pcSampleGreetingEffectName), a_strFolder);
        pSequence->ReleaseReference();
        return bDone;
    }

    bool WriteEffects()
    {
        gCEffectModule * pModule   = gCEffectModule::GetInstance();
        gCEffectSystem * pSystem   = pModule ? pModule->GetSystem() : nullptr;
        bCString const   strFolder = gCEffectCommandSequence2::GetClassRawPath();
        if (!pSystem || !MakeRawFolder(strFolder))
            return false;
        bool bDone = true;
        for (SSampleEffect const & Effect : g_arrSampleEffects)
        {
            eCTemplateEntity * pTemplate = g_arrSampleItemTemplates[Effect.m_uItem];
            if (!pTemplate)
                return false;
            auto * pSequence = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
            for (TSI32 i = 0; i < 2; ++i)
            {
                gCEffectCommandSpawnEntity * pSpawn =
                    CreateSpawn(pTemplate, i, i == 0 ? 0.0f : Effect.m_fSecondOffset, Effect.m_fHeight);
                pSequence->InsertItem(pSpawn);
                pSpawn->ReleaseReference();
            }
            if (*Effect.m_pcSound)
            {
                gCEffectCommandPlaySound * pSound = CreateSound(Effect.m_pcSound, Effect.m_fHeight);
                pSequence->InsertItem(pSound);
                pSound->ReleaseReference();
            }
            if (std::strcmp(Effect.m_pcName, g_pcSampleKeyEffectName) == 0 && !AddKeySparks(*pSequence))
                bDone = false;
            bDone = pSequence->SaveRawAs(bCString(Effect.m_pcName), strFolder) && bDone;
            pSequence->ReleaseReference();
        }
        {
            auto * pAmbient = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
            gCEffectCommandPlaySound * pCrackle = CreateSound("Sample_Brazier_Crackle", 50.0f);
            pCrackle->SetLoopSound(TSTrue);
            pCrackle->SetVolume(0.4f);
            pAmbient->InsertItem(pCrackle);
            pCrackle->ReleaseReference();
            bDone = pAmbient->SaveRawAs(bCString(g_pcSampleAmbientEffectName), strFolder) && bDone;
            pAmbient->ReleaseReference();
        }
        // The small splashes of one who wades into the pond and out of it
        // again: the water's sound, once.
        for (char const * pcSplash : g_arrSampleSplashEffects)
        {
            auto * pSplash = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
            gCEffectCommandPlaySound * pSound = CreateSound(g_pcSampleSoundName, 0.0f);
            pSound->SetVolume(0.6f);
            pSplash->InsertItem(pSound);
            pSound->ReleaseReference();
            bDone = pSplash->SaveRawAs(bCString(pcSplash), strFolder) && bDone;
            pSplash->ReleaseReference();
        }
        bDone = WriteGreetingEffect(strFolder) && bDone;
        // The compiled library from the raw documents just written; the
        // file map learns of a folder made in this run only when asked.
        CFXVirtualFileSystem::GetInstance().SyncCache(strFolder);
        return pSystem->ReadEffects() &&
               pSystem->GetItems().GetCount() ==
                   std::ssize(g_arrSampleEffects) + std::ssize(g_arrSampleSplashEffects) + 2 &&
               bDone;
    }

    // Saves a focus mode of the named collectors and indicators (the name
    // and highlight indicators, or those named; none: no indicator). The
    // names are read as the mode stores them and resolve once the library
    // loads; without a focus module they would not resolve (and be lost), so
    // a name left empty fails it.
    bool SaveFocusModeOf(char const * a_pcMode, std::initializer_list<char const *> a_Collectors,
                         std::initializer_list<char const *> a_Indicators, bCString const & a_strFolder)
    {
        auto const ReadNames = [](auto & a_Names, std::initializer_list<char const *> a_List)
        {
            bCMemoryStream Names;
            Names.Write(static_cast<TSU8>(1));
            Names.Write(static_cast<TSU32>(a_List.size()));
            for (char const * pcName : a_List)
                Names.Write(bCString(pcName));
            Names.Seek(0, bEStreamSeekMode_Begin);
            bool bRead = a_Names.Read(Names) && a_Names.GetCount() == static_cast<TSI32>(a_List.size());
            for (TSI32 i = 0; bRead && i < a_Names.GetCount(); ++i)
                bRead = !a_Names[i].GetName().IsEmpty();
            return bRead;
        };
        auto * pMode = static_cast<gCFocusMode2 *>(gCFocusMode2::CreateObject());
        bool   bDone = ReadNames(pMode->GetCollectors(), a_Collectors);
        if (a_Indicators.size() > 0)
            bDone = ReadNames(pMode->GetIndicators(), a_Indicators) && bDone;
        bDone = pMode->SaveRawAs(bCString(a_pcMode), a_strFolder) && bDone;
        pMode->ReleaseReference();
        return bDone;
    }

    bool SaveFocusMode(char const * a_pcMode, std::initializer_list<char const *> a_Collectors, bool a_bIndicators,
                       bCString const & a_strFolder)
    {
        if (!a_bIndicators)
            return SaveFocusModeOf(a_pcMode, a_Collectors, {}, a_strFolder);
        return SaveFocusModeOf(a_pcMode, a_Collectors, {"name", "highlight"}, a_strFolder);
    }

    // A collector of the three rating filters, saved as a raw document:
    // the distance filter's reach (0: the filter's own), the angle either
    // side of the player's heading, the script that widens both by each
    // candidate's radius (none when empty) and the priority script.
    struct SRatedCollector
    {
        char const * m_pcName;
        TSF32        m_fReach;
        TSF32        m_fAngle;
        char const * m_pcRadius;
        char const * m_pcPriority;
    };

    bool SaveRatedCollector(SRatedCollector const & a_Rated, bCString const & a_strFolder)
    {
        auto * pCollector = static_cast<gCFocusInteractCollector2 *>(gCFocusInteractCollector2::CreateObject());
        auto * pDistance =
            static_cast<gCFocusInteractDistanceFilter2 *>(gCFocusInteractDistanceFilter2::CreateObject());
        auto * pAngle    = static_cast<gCFocusInteractAngleFilter2 *>(gCFocusInteractAngleFilter2::CreateObject());
        auto * pPriority = static_cast<gCFocusInteractGlobalScriptPriorityFilter2 *>(
            gCFocusInteractGlobalScriptPriorityFilter2::CreateObject());
        gCFocusInteractFilter2 * arrFilters[] = {pDistance, pAngle, pPriority};
        for (gCFocusInteractFilter2 * pFilter : arrFilters)
            pFilter->PostInitializeProperties();
        if (a_Rated.m_fReach > 0.0f)
            pDistance->SetDistance(0.0f, a_Rated.m_fReach);
        pAngle->SetAngleRange(-a_Rated.m_fAngle, a_Rated.m_fAngle);
        if (*a_Rated.m_pcRadius)
        {
            pDistance->AccessGetRadiusScript() = eCScriptProxyScript(bCString(a_Rated.m_pcRadius));
            pAngle->AccessGetRadiusScript()    = eCScriptProxyScript(bCString(a_Rated.m_pcRadius));
        }
        pPriority->AccessPriorityScript() = eCScriptProxyScript(bCString(a_Rated.m_pcPriority));
        for (gCFocusInteractFilter2 * pFilter : arrFilters)
        {
            pCollector->AccessFilters().Add(pFilter);
            pFilter->ReleaseReference();
        }
        bool const bDone = pCollector->SaveRawAs(bCString(a_Rated.m_pcName), a_strFolder);
        pCollector->ReleaseReference();
        return bDone;
    }

    // The modes of the spells cast at an object or a character (a spell
    // names its mode): each with a collector of its own, which finds within
    // 10 m ahead of the player only what the spell works on, as the mode's
    // priority script rates it (telekinesis: a loose item or a lever; the
    // open-lock spell: a lock; the joke spell: a human who sees him; a
    // barrier's spell: a barrier of its colour).
    bool WriteObjectSpellFocusModes(bCString const & a_strFolder)
    {
        struct SSpellMode
        {
            char const * m_pcMode;
            char const * m_pcCollector;
            char const * m_pcPriority;
        };
        SSpellMode const arrModes[] = {
            {"Telekinesis", "telekinesis_objects", "OnGetTelekinesisFocusPriority"},
            {"MagicOpen", "magicopen_locks", "OnGetMagicOpenFocusPriority"},
            {"Joke", "joke_humans", "OnGetJokeFocusPriority"},
            {"RedBarrier", "redbarrier_barriers", "OnGetRedBarrierFocusPriority"},
            {"BlueBarrier", "bluebarrier_barriers", "OnGetBlueBarrierFocusPriority"},
        };
        bool bDone = true;
        for (SSpellMode const & Mode : arrModes)
        {
            // Rated from the player: 10 m at most (the distance filter's
            // own reach), 45 degrees either side of his heading (an object
            // on the ground near him lies well below his eyes).
            bDone = SaveRatedCollector({Mode.m_pcCollector, 0.0f, 45.0f, "", Mode.m_pcPriority}, a_strFolder) && bDone;
            bDone = SaveFocusMode(Mode.m_pcMode, {Mode.m_pcCollector}, true, a_strFolder) && bDone;
        }
        return bDone;
    }

    // The fighting states' modes, each with a collector of its own beside
    // the look-at collector (the point the camera aims at stays the
    // target): "melee", drawn with a weapon or the fists, finds within 3 m
    // ahead of the player, widened by each candidate's hit radius, the
    // characters the melee priority script rates (who attacks him first,
    // then the hostile and angry, the neutral, the friendly; the frozen and
    // one down that he may finish); "ranged", the crossbow's, finds within
    // 30 m and 30 degrees either side of his heading the characters the
    // ranged priority script rates (anyone up and about, the frozen), and
    // "ranged_crossbow_aim", the crossbow's sniper mode, the same with its
    // crosshair.
    char const * const g_pcSampleCrossHairMesh = "Sample_CrossHair._xmsh";

    bool WriteFightFocusModes(bCString const & a_strFolder)
    {
        struct SFightMode
        {
            char const * m_pcMode;
            char const * m_pcCollector;
            TSF32        m_fReach;
            TSF32        m_fAngle;
            char const * m_pcRadius;
            char const * m_pcPriority;
        };
        SFightMode const arrModes[] = {
            {"Melee", "melee_targets", 300.0f, 60.0f, "OnGetMeleeFocusRadius", "OnGetMeleeFocusPriority"},
            {"Ranged", "ranged_targets", 3000.0f, 30.0f, "", "OnGetRangedFocusPriority"},
        };
        bool bDone = true;
        for (SFightMode const & Mode : arrModes)
        {
            bDone = SaveRatedCollector(
                        {Mode.m_pcCollector, Mode.m_fReach, Mode.m_fAngle, Mode.m_pcRadius, Mode.m_pcPriority},
                        a_strFolder) &&
                    bDone;
            bDone = SaveFocusMode(Mode.m_pcMode, {Mode.m_pcCollector, "lookat"}, true, a_strFolder) && bDone;
        }
        // The crossbow's aim (its sniper mode): the ranged targets and the
        // crosshair over the point aimed at, a small flat box the crossbow's
        // fade script keeps in view.
        auto * pCrossHair = static_cast<gCFocusCrossHairIndicator2 *>(gCFocusCrossHairIndicator2::CreateObject());
        pCrossHair->PostInitializeProperties();
        pCrossHair->AccessOnCalcFadeFactor() = eCScriptProxyScript(bCString("OnCalcCrossBowCrossHairFade"));
        pCrossHair->SetMeshName(bCString(g_pcSampleCrossHairMesh));
        bDone = pCrossHair->SaveRawAs(bCString("crossbow_crosshair"), a_strFolder) && bDone;
        pCrossHair->ReleaseReference();
        bDone = g_SampleWriteBoxMesh(g_pcSampleCrossHairMesh,
                                     bCBox(bCVector(-10.0f, -10.0f, -1.0f), bCVector(10.0f, 10.0f, 1.0f))) &&
                bDone;
        return SaveFocusModeOf("Ranged_Crossbow_Aim", {"ranged_targets", "lookat"},
                               {"name", "highlight", "crossbow_crosshair"}, a_strFolder) &&
               bDone;
    }

    // The ordinary state's mode, "interact" (the player's state names it
    // each time he comes back to it, after a talk, a fight or a cast): the
    // default mode's reach (3 m in front of him) and the point the camera
    // aims at, with the candidates rated by the ordinary state's priority
    // script (characters and dropped items first; nothing in another's use,
    // no open door, no dead body without loot).
    bool WriteInteractFocusMode(bCString const & a_strFolder)
    {
        auto * pCollector = static_cast<gCFocusInteractCollector2 *>(gCFocusInteractCollector2::CreateObject());
        auto * pDistance =
            static_cast<gCFocusInteractDistanceFilter2 *>(gCFocusInteractDistanceFilter2::CreateObject());
        auto * pAngle    = static_cast<gCFocusInteractAngleFilter2 *>(gCFocusInteractAngleFilter2::CreateObject());
        auto * pPriority = static_cast<gCFocusInteractGlobalScriptPriorityFilter2 *>(
            gCFocusInteractGlobalScriptPriorityFilter2::CreateObject());
        pDistance->SetDistance(0.0f, 300.0f);
        pPriority->AccessPriorityScript()     = eCScriptProxyScript(bCString("OnGetNormalFocusPriority"));
        gCFocusInteractFilter2 * arrFilters[] = {pDistance, pAngle, pPriority};
        for (gCFocusInteractFilter2 * pFilter : arrFilters)
        {
            pCollector->AccessFilters().Add(pFilter);
            pFilter->ReleaseReference();
        }
        bool bDone = pCollector->SaveRawAs(bCString("interact_normal"), a_strFolder);
        pCollector->ReleaseReference();
        return SaveFocusMode("Interact", {"interact_normal", "lookat"}, true, a_strFolder) && bDone;
    }

    // The focus library's raw documents: the default mode (the scripts make
    // it current at the game's start) with the interact collector, which
    // finds the player's focus (the nearest interactive object within 3 m in
    // front of the player), and the look-at collector, which finds the point
    // the camera aims at; its indicators show the focus entity's name and
    // highlight it.
    bool WriteFocusLibrary()
    {
        bCString const strFolder(c_pcFocusRawPath);
        if (!MakeRawFolder(strFolder))
            return false;
        auto * pInteract = static_cast<gCFocusInteractCollector2 *>(gCFocusInteractCollector2::CreateObject());
        auto * pDistance =
            static_cast<gCFocusInteractDistanceFilter2 *>(gCFocusInteractDistanceFilter2::CreateObject());
        pDistance->SetDistance(0.0f, 300.0f);
        pInteract->AccessFilters().Add(pDistance);
        pDistance->ReleaseReference();
        gCFocusInteractFilter2 * arrFilters[] = {
            static_cast<gCFocusInteractFilter2 *>(gCFocusInteractAngleFilter2::CreateObject()),
            static_cast<gCFocusInteractFilter2 *>(gCFocusInteractPriorityFilter2::CreateObject())};
        for (gCFocusInteractFilter2 * pFilter : arrFilters)
        {
            pInteract->AccessFilters().Add(pFilter);
            pFilter->ReleaseReference();
        }
        bool bDone = pInteract->SaveRawAs(bCString("Interact"), strFolder);
        pInteract->ReleaseReference();
        auto * pName = static_cast<gCFocusNameIndicator2 *>(gCFocusNameIndicator2::CreateObject());
        bDone        = pName->SaveRawAs(bCString("Name"), strFolder) && bDone;
        pName->ReleaseReference();
        auto * pHighlight = static_cast<gCFocusHighlightIndicator2 *>(gCFocusHighlightIndicator2::CreateObject());
        bDone             = pHighlight->SaveRawAs(bCString("Highlight"), strFolder) && bDone;
        pHighlight->ReleaseReference();
        auto * pLookAt = static_cast<gCFocusLookAtCollector2 *>(gCFocusLookAtCollector2::CreateObject());
        bDone          = pLookAt->SaveRawAs(bCString("LookAt"), strFolder) && bDone;
        pLookAt->ReleaseReference();
        bDone = SaveFocusMode("Default", {"interact", "lookat"}, true, strFolder) && bDone;
        bDone = WriteInteractFocusMode(strFolder) && bDone;
        // The mode of the states where nothing is to be focused (the
        // inventory page, a levitation, the end of a summoning, death):
        // no collector, no indicator.
        auto * pNone = static_cast<gCFocusMode2 *>(gCFocusMode2::CreateObject());
        bDone        = pNone->SaveRawAs(bCString("None"), strFolder) && bDone;
        pNone->ReleaseReference();
        // The summoning's mode (a summoning spell names it): the ground
        // collector finds the walkable ground the camera aims at, with room
        // above it, where the creature appears. The magic rating takes the
        // ground inside an area that holds no magic from the aim: nothing
        // is conjured there.
        auto * pGround                = static_cast<gCFocusGroundCollector2 *>(gCFocusGroundCollector2::CreateObject());
        pGround->AccessOnRateTarget() = bCString("OnRateMagicTarget");
        bDone                         = pGround->SaveRawAs(bCString("Ground"), strFolder) && bDone;
        pGround->ReleaseReference();
        bDone = SaveFocusMode("Summon", {"ground"}, false, strFolder) && bDone;
        bDone = WriteObjectSpellFocusModes(strFolder) && bDone;
        bDone = WriteFightFocusModes(strFolder) && bDone;
        return bDone;
    }

    // The elder's important info (open quest: it activates it) and the
    // courier's (while it runs), each told when the player comes near.
    bool WriteInfos()
    {
        if (!MakeRawFolder(gCInfo::GetClassRawPath()))
            return false;
        bool bDone = true;
        {
            auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
            pInfo->SetOwner(bCString(g_pcSampleElderName));
            pInfo->SetType(gEInfoType_Important);
            pInfo->SetConditionType(gEInfoCondType_Activator);
            pInfo->SetQuest(bCString(g_pcSampleQuestName));
            pInfo->SetSortID(1);
            // He calls out as the talk begins, then greets the player.
            auto * pCall = static_cast<gCInfoCommandStartEffect *>(gCInfoCommandStartEffect::CreateObject());
            pCall->SetEntity1(bCString("npc"));
            pCall->SetEffectName(bCString(g_pcSampleGreetingEffectName));
            pInfo->InsertComSeqItem(pCall);
            pCall->ReleaseReference();
            AddSay(*pInfo, "npc", bCString("info:") + bCString(g_arrSampleVoiceLines[0].m_pcKey));
            AddSay(*pInfo, "npc", bCString("info:") + bCString(g_arrSampleVoiceLines[1].m_pcKey));
            AddGive(*pInfo, g_uShedKeyItem);
            // The key shows itself as it changes hands.
            auto * pEffect = static_cast<gCInfoCommandStartEffect *>(gCInfoCommandStartEffect::CreateObject());
            pEffect->SetEntity1(bCString("npc"));
            pEffect->SetEffectName(bCString(g_pcSampleKeyEffectName));
            pInfo->InsertComSeqItem(pEffect);
            pEffect->ReleaseReference();
            auto * pLog = static_cast<gCInfoCommandAddLogText *>(gCInfoCommandAddLogText::CreateObject());
            pLog->SetText(gCInfoLocString(bCString("info:INFO_Sample_Log_Letter")));
            pLog->SetQuestName(bCString(g_pcSampleQuestName));
            pInfo->InsertComSeqItem(pLog);
            pLog->ReleaseReference();
            bDone = pInfo->SaveRawAs(bCString(g_pcSampleElderInfoName), gCInfo::GetClassRawPath()) && bDone;
            pInfo->ReleaseReference();
        }
        {
            auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
            pInfo->SetOwner(bCString(g_pcSampleCourierName));
            pInfo->SetType(gEInfoType_Important);
            pInfo->SetConditionType(gEInfoCondType_Running);
            pInfo->SetQuest(bCString(g_pcSampleQuestName));
            pInfo->SetSortID(2);
            AddSay(*pInfo, "npc", bCString("info:") + bCString(g_arrSampleVoiceLines[2].m_pcKey));
            AddGive(*pInfo, g_uLetterItem);
            bDone = pInfo->SaveRawAs(bCString(g_pcSampleCourierInfoName), gCInfo::GetClassRawPath()) && bDone;
            pInfo->ReleaseReference();
        }
        return bDone;
    }

    bool WriteSector(bCString const & a_strDir, bCString const & a_strName, bool a_bSystem, bCString const & a_strLayer,
                     void (*a_pfnFill)(gCDynamicLayer &))
    {
        gCSector * pSector = new gCSector;
        pSector->SetSysSector(a_bSystem ? TSTrue : TSFalse);
        pSector->AddLayerName(a_strLayer);
        bool const bDone = CreateElement(*pSector, a_strDir, a_strName) && WriteLayer(a_strDir, a_strLayer, a_pfnFill);
        pSector->ReleaseData();
        pSector->ReleaseReference();
        return bDone;
    }

    // Ini files are written at their physical path: the file system makes
    // no new file through a virtual one.
    bool WriteIniFile(CFXIniFile const & a_Ini, bCString const & a_strPath)
    {
        bCString strPath = a_strPath;
        return eCVirtualFileSystem::GetInstance().MakeAbsPhysicalPath(strPath) && a_Ini.Write(strPath);
    }

    bool WriteIni(bCString const & a_strPath, void (*a_pfnFill)(CFXIniFile &))
    {
        CFXIniFile Ini;
        a_pfnFill(Ini);
        return WriteIniFile(Ini, a_strPath);
    }

    // A world with its system sector and, with a fill, the sector
    // "<world>_Village" whose layer the fill makes.
    bool WriteWorld(char const * a_pcWorld, void (*a_pfnSystem)(gCDynamicLayer &),
                    void (*a_pfnVillage)(gCDynamicLayer &))
    {
        bCString const strDir = WorldDir(a_pcWorld);
        bCString const strWorld(a_pcWorld);
        gCWorld *      pWorld = new gCWorld;
        bool           bDone  = CreateElement(*pWorld, strDir, strWorld);
        pWorld->ReleaseData();
        pWorld->ReleaseReference();

        CFXIniFile Sectors;
        Sectors.SetValue(bCString("SystemSectors"), strWorld + "_System", true);
        if (a_pfnVillage)
            Sectors.SetValue(bCString("Sectors"), strWorld + "_Village", true);
        bDone = bDone && WriteIniFile(Sectors, strDir + "/" + strWorld + "_sectors.ini");
        bDone = bDone && WriteIni(strDir + "/" + strWorld + "_local.ini",
                                  [](CFXIniFile & a_Ini)
                                  {
                                      a_Ini.SetValue(bCString("Start"), bCString("PositionX"), 0.0f);
                                      a_Ini.SetValue(bCString("Start"), bCString("PositionY"), 0.0f);
                                      a_Ini.SetValue(bCString("Start"), bCString("PositionZ"), 300.0f);
                                      a_Ini.SetValue(bCString("Start"), bCString("Yaw"), 0.0f);
                                  });
        bDone = bDone && WriteIni(strDir + "/" + strWorld + "_editor.ini",
                                  [](CFXIniFile & a_Ini)
                                  {
                                      a_Ini.SetValue(bCString("Camera"), bCString("PositionX"), 0.0f);
                                      a_Ini.SetValue(bCString("Camera"), bCString("PositionY"), 500.0f);
                                      a_Ini.SetValue(bCString("Camera"), bCString("PositionZ"), -500.0f);
                                  });
        bDone = bDone && WriteSector(strDir, strWorld + "_System", true, strWorld + "_SystemLayer", a_pfnSystem);
        if (a_pfnVillage)
            bDone =
                bDone && WriteSector(strDir, strWorld + "_Village", false, strWorld + "_Village_Dynamic", a_pfnVillage);
        return bDone;
    }

    // The terms of the player's camera: the view angles, the distances to
    // the target and to the wanted camera, the free space around the camera
    // and the target's visibility. When no search finds a pose it takes the
    // wanted camera, its fall-back.
    gCCameraTypeBase * NewPlayerCameraSolver()
    {
        auto * pSolver = static_cast<gCCameraTypeConstSolver *>(gCCameraTypeConstSolver::CreateObject());
        pSolver->SetUseWantedCameraAsFallback(true);
        auto const AddTerm = [&](TSF32 a_fWeight, bool a_bCorrection, gCCSConstraintBase * a_pConstraint)
        {
            auto * pAddend = static_cast<gCCSWeightedAddend *>(gCCSWeightedAddend::CreateObject());
            pAddend->SetSolutionWeight(a_fWeight);
            pAddend->SetTargetCorrectionEnabled(a_bCorrection);
            pAddend->AccessCSConstraints().Add(a_pConstraint);
            a_pConstraint->ReleaseReference();
            pSolver->AccessCSWeightedAddends().Add(pAddend);
            pAddend->ReleaseReference();
        };
        auto * pAngles = static_cast<gCCSConstraintCameraAngles *>(gCCSConstraintCameraAngles::CreateObject());
        pAngles->SetCameraMinYaw(0.0f);
        pAngles->SetCameraBestMinYaw(0.0f);
        pAngles->SetCameraBestMaxYaw(180.0f);
        pAngles->SetCameraMaxYaw(180.0f);
        pAngles->SetCameraMinPitch(-80.0f);
        pAngles->SetCameraBestMinPitch(-45.0f);
        pAngles->SetCameraBestMaxPitch(10.0f);
        pAngles->SetCameraMaxPitch(60.0f);
        AddTerm(0.5f, false, pAngles);
        auto * pDistance =
            static_cast<gCCSConstraintDistanceToTarget *>(gCCSConstraintDistanceToTarget::CreateObject());
        pDistance->SetMinTargetDistance(50.0f);
        pDistance->SetBestMinTargetDistance(200.0f);
        pDistance->SetBestMaxTargetDistance(500.0f);
        pDistance->SetMaxTargetDistance(800.0f);
        AddTerm(1.0f, false, pDistance);
        auto * pWanted =
            static_cast<gCCSConstraintDistanceToWantedCam *>(gCCSConstraintDistanceToWantedCam::CreateObject());
        pWanted->SetMinWantedCamDistance(0.0f);
        pWanted->SetBestMinWantedCamDistance(0.0f);
        pWanted->SetBestMaxWantedCamDistance(20.0f);
        pWanted->SetMaxWantedCamDistance(600.0f);
        AddTerm(2.0f, false, pWanted);
        auto * pCollision = static_cast<gCCSConstraintCameraCollision *>(gCCSConstraintCameraCollision::CreateObject());
        pCollision->SetStaticShapeCollision(true);
        pCollision->SetFarMinBadCollisionDistance(20.0f);
        pCollision->SetFarMaxBadCollisionDistance(40.0f);
        pCollision->SetNearMinBadCollisionDistance(10.0f);
        pCollision->SetNearMaxBadCollisionDistance(20.0f);
        pCollision->SetNearAreaBlendMin(100.0f);
        pCollision->SetNearAreaBlendMax(200.0f);
        AddTerm(4.0f, true, pCollision);
        auto * pOcclusion = static_cast<gCCSConstraintTargetOcclusion *>(gCCSConstraintTargetOcclusion::CreateObject());
        pOcclusion->SetStaticShapeOcclusion(true);
        pOcclusion->SetTestDirectionSpreading(5.0f);
        pOcclusion->SetTestDirectionJitter(0.5f);
        pOcclusion->SetTargetOcclusionCenterHeight(40.0f);
        pOcclusion->SetTargetOcclusionCenterWidth(25.0f);
        pOcclusion->SetTargetOcclusionCenterShiftY(1.0f);
        pOcclusion->SetMinBadTargetOcclusionForCorrection(0.5f);
        pOcclusion->SetMinBadTargetOcclusion(0.3f);
        pOcclusion->SetMaxBadTargetOcclusion(0.7f);
        AddTerm(3.0f, true, pOcclusion);
        return pSolver;
    }

    // The player's camera as it runs: those terms and a soft wish for room
    // behind the target, searched each frame by a sliding octree about the
    // camera and after a reset along the segment behind the target.
    gCCameraTypeBase * NewSearchingCameraSolver()
    {
        auto *     pSolver = static_cast<gCCameraTypeConstSolver *>(NewPlayerCameraSolver());
        auto const AddTerm = [&](TSF32 a_fWeight, bool a_bCorrection, gCCSConstraintBase * a_pConstraint)
        {
            auto * pAddend = static_cast<gCCSWeightedAddend *>(gCCSWeightedAddend::CreateObject());
            pAddend->SetSolutionWeight(a_fWeight);
            pAddend->SetTargetCorrectionEnabled(a_bCorrection);
            pAddend->AccessCSConstraints().Add(a_pConstraint);
            a_pConstraint->ReleaseReference();
            pSolver->AccessCSWeightedAddends().Add(pAddend);
            pAddend->ReleaseReference();
        };
        // Room behind the target: the distance band's value turned round
        // (far is cheap), softened at both ends; light enough that the
        // wanted camera's distance still decides, also after a reset.
        auto * pRoom = static_cast<gCCSConstraintDistanceToTarget *>(gCCSConstraintDistanceToTarget::CreateObject());
        pRoom->SetMinTargetDistance(50.0f);
        pRoom->SetBestMinTargetDistance(50.0f);
        pRoom->SetBestMaxTargetDistance(50.0f);
        pRoom->SetMaxTargetDistance(800.0f);
        AddTerm(0.05f, false, pRoom);
        gCCSWeightedAddend * const pRoomTerm =
            pSolver->AccessCSWeightedAddends()[pSolver->AccessCSWeightedAddends().GetCount() - 1];
        auto * pInverse = static_cast<gCCSTransformationInverse *>(gCCSTransformationInverse::CreateObject());
        pRoomTerm->AccessCSTransformations().Add(pInverse);
        pInverse->ReleaseReference();
        auto * pSigmoid = static_cast<gCCSTransformationSigmoid *>(gCCSTransformationSigmoid::CreateObject());
        pSigmoid->SetParameter(4.0f);
        pRoomTerm->AccessCSTransformations().Add(pSigmoid);
        pSigmoid->ReleaseReference();

        auto * pOctree = static_cast<gCCSSearchSpaceSlidingOctree *>(gCCSSearchSpaceSlidingOctree::CreateObject());
        pOctree->SetActive(true);
        pOctree->SetIterationCount(3);
        pOctree->SetStartExtend(40.0f);
        pOctree->SetExtendBasedOnFramerate25(true);
        pOctree->SetIterationExtendFactor(0.5f);
        pOctree->SetIterationOffsetFactor(1.0f);
        pOctree->SetCameraSpaceOrientedXZ(true);
        pOctree->SetCameraSpaceOrientedY(false);
        pOctree->SetUseAxisDirectionTests(true);
        pOctree->SetUseOctreeDirectionTests(true);
        pOctree->SetUseCenterTest(true);
        pSolver->AccessCSSearchSpaces().Add(pOctree);
        pOctree->ReleaseReference();
        auto * pLine = static_cast<gCCSSearchSpaceTargetLine *>(gCCSSearchSpaceTargetLine::CreateObject());
        pLine->SetActive(true);
        pLine->SetMinTargetDistance(200.0f);
        pLine->SetMaxTargetDistance(500.0f);
        pLine->SetIterationCount(4);
        pSolver->AccessCSResetSpaces().Add(pLine);
        pLine->ReleaseReference();
        return pSolver;
    }

    // The camera library: the player's camera "cam_normal" (behind and above
    // the player, turned and zoomed by the player, the character moving in
    // its own space, searching its pose) and "cam_normal_fix", the same
    // camera that the scripts take up again with a jump when a scene has
    // moved the player or the camera away (a teleport, a talk's end, a
    // night's sleep, a chest closed): without it the player's camera would
    // slide after him at its search's pace, across the world after a
    // teleport; the fixed camera "cam_cinema", the dialogue's start-up shot
    // and a small earthquake's shake.
    bool WriteCameraLibrary()
    {
        bCString const strFolder("#K4:/data/raw/library/camera/");
        if (!MakeRawFolder(strFolder))
            return false;
        bool       bDone = true;
        auto const Write =
            [&](char const * a_pcName, void (*a_pfnFill)(gCCameraTypeBase &), gCCameraTypeBase * a_pType = nullptr)
        {
            auto * pType = a_pType ? a_pType : static_cast<gCCameraTypeBase *>(gCCameraTypeBase::CreateObject());
            pType->SetCamControl_AxisX(true);
            pType->SetCamControl_AxisY(true);
            pType->SetCamControl_AxisZ(true);
            pType->SetCharacterControlMove(true);
            pType->SetCharacterControlRotation(true);
            pType->SetCamFOV(75.0f);
            pType->SetCamFOVChangeSpeedMax(100.0f);
            pType->SetCamMoveSpeedMax(2000.0f);
            pType->SetCamMoveAcceleration(4000.0f);
            pType->SetCamMoveDecceleration(4000.0f);
            pType->SetCamRotationSpeedMax(360.0f);
            pType->SetCamRotationAcceleration(720.0f);
            pType->SetCamRotationDecceleration(720.0f);
            pType->SetCamTargetMinDistance(200.0f);
            pType->SetCamTargetMaxDistance(500.0f);
            pType->SetCamTargetDistanceSpeedMax(500.0f);
            pType->SetCamTargetDistanceAcceleration(1000.0f);
            pType->SetCamTargetDistanceDecceleration(1000.0f);
            pType->SetCamTargetCorrectionSpeedMax(1000.0f);
            pType->SetCamTargetCorrectionAcceleration(2000.0f);
            pType->SetCamTargetCorrectionDecceleration(2000.0f);
            pType->SetCamJumpOnDistance(1500.0f);
            pType->SetCamMoveDirectionChangeSmoothing(0.5f);
            if (a_pfnFill)
                a_pfnFill(*pType);
            bDone = pType->SaveRawAs(bCString(a_pcName), strFolder) && bDone;
            pType->ReleaseReference();
        };
        Write("cam_normal", nullptr, NewSearchingCameraSolver());
        Write("cam_normal_fix", nullptr, NewSearchingCameraSolver());
        Write("cam_cinema",
              [](gCCameraTypeBase & a_Type)
              {
                  a_Type.SetCamControl_AxisX(false);
                  a_Type.SetCamControl_AxisY(false);
                  a_Type.SetCamControl_AxisZ(false);
                  a_Type.SetCharacterControlMove(false);
                  a_Type.SetFixTargetRotation(true);
              });
        Write("cam_dialog_startup",
              [](gCCameraTypeBase & a_Type)
              {
                  a_Type.SetCamControl_AxisX(false);
                  a_Type.SetCamControl_AxisY(false);
                  a_Type.SetCamControl_AxisZ(false);
                  a_Type.SetCamJumpOnStart(true);
                  a_Type.SetCamTargetMinDistance(150.0f);
                  a_Type.SetCamTargetMaxDistance(250.0f);
              });
        // A small earthquake's shake: a slow sway and a quick tremble that
        // fades in late and out early, strongest within 5 m of its origin.
        auto * pQuake = static_cast<gCCameraEffectSeismicArray *>(gCCameraEffectSeismicArray::CreateObject());
        pQuake->SetActive(true);
        pQuake->SetUpdateCameraData(false);
        pQuake->SetDuration(2.0f);
        pQuake->SetWarmUpTime(0.3f);
        pQuake->SetCoolDownTime(0.6f);
        pQuake->SetInnerRadius(500.0f);
        pQuake->SetOuterRadius(3000.0f);
        pQuake->SetLookAtDistance(1000.0f);
        pQuake->SetLookAtDistorsion(0.5f);
        struct SQuakeSource
        {
            bCVector vecAmplitude;
            TSF32    fFrequency, fWarmUp, fCoolDown;
        } const arrSources[] = {{bCVector(4.0f, 6.0f, 0.0f), 2.0f, 0.0f, 0.0f},
                                {bCVector(1.5f, 2.5f, 1.5f), 11.0f, 0.4f, 0.4f}};
        for (SQuakeSource const & Source : arrSources)
        {
            auto * pSource = static_cast<gCCameraEffectSeismicSource *>(gCCameraEffectSeismicSource::CreateObject());
            pSource->SetAmplitude(Source.vecAmplitude);
            pSource->SetFrequency(Source.fFrequency);
            pSource->SetAdditionalWarmUpTime(Source.fWarmUp);
            pSource->SetAdditionalCoolDownTime(Source.fCoolDown);
            pQuake->AccessSeismicSources().Add(pSource);
            pSource->ReleaseReference();
        }
        bDone = pQuake->SaveRawAs(bCString("Quake_Small"), strFolder) && bDone;
        pQuake->ReleaseReference();
        CFXVirtualFileSystem::GetInstance().SyncCache(strFolder);
        return bDone;
    }

    // The human's fists, the combat species' fist items: the melee state
    // holds them (hidden stacks) when no weapon is drawn, and they hurt
    // what they hit by the fist damage script (which makes a victim still
    // standing stumble). As every item that is held, each is an
    // interactive object of use type Item.
    char const * const g_arrSampleFistNames[] = {"It_LeftFist", "It_RightFist"};

    bool WriteFistTemplates()
    {
        bool bDone = true;
        for (char const * pcName : g_arrSampleFistNames)
        {
            bCString const     strFile   = bCString(pcName) + eCTemplateEntity::GetFileExt();
            eCTemplateEntity * pTemplate = CreateSingleTemplate(bCString(pcName));
            if (!pTemplate)
                return false;
            bCPropertyID ID;
            ID.CreateFromString(bCString(pcName));
            pTemplate->SetID(ID);
            bCPropertyID RootID;
            RootID.CreateFromString(strFile);
            pTemplate->GetRoot()->QueryTemplateEntity()->SetID(RootID);
            auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
            pItem->SetCategory(gEItemCategory_Weapon);
            pItem->SetUseType(gEItemUseType_Fist);
            pItem->SetEffectMaterial(bCString("flesh"));
            bDone = pTemplate->AddPropertySet(pItem) && bDone;
            pItem->ReleaseReference();
            auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
            pDamage->PostInitializeProperties();
            pDamage->AccessDamageAmount() = 5;
            pDamage->AccessDamageScript() = eCScriptProxyScript(bCString("DoFistDamage"));
            bDone                         = pTemplate->AddPropertySet(pDamage) && bDone;
            pDamage->ReleaseReference();
            AddInteractionUse(*pTemplate, gEInteractionUseType_Item, {});
            bDone = pTemplate->Save(bCString(g_pcTemplates) + "/" + strFile) == bEResult_Ok && bDone;
            ReleaseSingleTemplate(pTemplate);
        }
        return bDone;
    }

    eCTemplateEntity * WriteRangedItem(char const * a_pcName, gEItemUseType a_enuUseType, TSI32 a_iDamage,
                                       gCProjectile2_PS * a_pFlight, bool & a_bDone)
    {
        bCString const     strFile   = bCString(a_pcName) + eCTemplateEntity::GetFileExt();
        eCTemplateEntity * pTemplate = CreateSingleTemplate(bCString(a_pcName));
        if (!pTemplate)
        {
            a_bDone = false;
            return nullptr;
        }
        bCPropertyID ID;
        ID.CreateFromString(bCString(a_pcName));
        pTemplate->SetID(ID);
        bCPropertyID RootID;
        RootID.CreateFromString(strFile);
        pTemplate->GetRoot()->QueryTemplateEntity()->SetID(RootID);
        auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
        pItem->SetCategory(gEItemCategory_Weapon);
        pItem->SetUseType(a_enuUseType);
        pItem->SetGoldValue(a_pFlight ? 1 : 40);
        pItem->SetEffectMaterial(bCString("wood"));
        pItem->SetIconImage(eCGuiBitmapProxy2(bCString(g_SampleItemIcon(a_pcName))));
        a_bDone = pTemplate->AddPropertySet(pItem) && a_bDone;
        pItem->ReleaseReference();
        auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
        pDamage->PostInitializeProperties();
        pDamage->AccessDamageAmount() = a_iDamage;
        a_bDone                       = pTemplate->AddPropertySet(pDamage) && a_bDone;
        pDamage->ReleaseReference();
        if (a_pFlight)
            a_bDone = pTemplate->AddPropertySet(a_pFlight) && a_bDone;
        AddInteractionUse(*pTemplate, gEInteractionUseType_Item, {});
        a_bDone = pTemplate->Save(bCString(g_pcTemplates) + "/" + strFile) == bEResult_Ok && a_bDone;
        return pTemplate;
    }

    bool WriteRangedTemplates()
    {
        bool bDone           = true;
        g_pSampleBowTemplate = WriteRangedItem("It_Bow", gEItemUseType_Bow, 20, nullptr, bDone);
        auto * pFlight       = static_cast<gCProjectile2_PS *>(gCProjectile2_PS::CreateObject());
        pFlight->PostInitializeProperties();
        pFlight->SetStartVelocity(30.0f);
        gCFlightPathBallistic & Path      = pFlight->AccessFlightPathBallistic();
        Path.AccessGravity()              = 0.0f;
        Path.AccessVelocityLoss()         = 2.0f;
        Path.AccessDeactivationVelocity() = 1.0f;
        pFlight->SetShootScript(eCScriptProxyScript(bCString("OnShoot_Base")));
        pFlight->SetOnIntersectScript(eCScriptProxyScript(bCString("OnIntersect_Arrow")));
        g_pSampleArrowTemplate = WriteRangedItem("It_Arrow", gEItemUseType_Arrow, 0, pFlight, bDone);
        pFlight->ReleaseReference();
        return bDone;
    }

    // A sparring partner a play script spawns in front of the player: a
    // human who fights as a "Human" of the combat library (moving the
    // walker's actor), with the villagers' components (his own interaction
    // component an NPC's) and plenty of hit points: a blow that hurts him
    // leaves him standing. His empty inventory takes the species' fists when
    // he fights back, with the fist style's fight AI.
    bool WriteSparringTemplate()
    {
        eCTemplateEntity * pTemplate = CreateSingleTemplate(bCString("Sample_Sparring"));
        if (!pTemplate)
            return false;
        bCPropertyID ID;
        ID.CreateFromString(bCString("Sample_Sparring"));
        pTemplate->SetID(ID);
        bCPropertyID RootID;
        RootID.CreateFromString(bCString("Sample_Sparring") + eCTemplateEntity::GetFileExt());
        pTemplate->GetRoot()->QueryTemplateEntity()->SetID(RootID);
        auto *                      pCombat    = new gCCombatSystem_PS;
        auto *                      pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
        auto *                      pNpc       = new gCNPC_PS;
        auto *                      pSkills    = new gCSkills_PS;
        eCEntityPropertySet * const arrSets[]  = {
             new gCCharacterMovement_PS, pNpc,    pSkills,    new gCScriptRoutine_PS,
             new gCNavigation_PS,        pCombat, pAnimation, new gCInventory_PS};
        bool bAdded = true;
        for (eCEntityPropertySet * pSet : arrSets)
        {
            pSet->PostInitializeProperties();
            if (pSet == pCombat)
                pCombat->SetCombatSpecies(bCString("Human"));
            if (pSet == pAnimation)
                pAnimation->SetResourceFilePath(bCString(g_pcSampleWalkerName));
            if (pSet == pNpc)
                pNpc->AccessSpecies() = gESpecies_Human;
            if (pSet == pSkills)
            {
                pSkills->SetSkillBaseValue(gESkill_Atrib_HP, 1000);
                pSkills->SetSkillValue(gESkill_Atrib_HP, 1000);
            }
            bAdded = bAdded && pTemplate->AddPropertySet(pSet);
            pSet->ReleaseReference();
        }
        AddInteractionUse(*pTemplate, gEInteractionUseType_NPC, {});
        bool const bDone = bAdded && pTemplate->Save(bCString(g_pcTemplates) + "/Sample_Sparring" +
                                                     eCTemplateEntity::GetFileExt()) == bEResult_Ok;
        ReleaseSingleTemplate(pTemplate);
        return bDone;
    }

    // A bow in the ranged weapon's slot and the arrows in the ammunition's.
    bool AddRangedItems(eCEntity & a_Entity, TSI32 a_iArrows)
    {
        auto * pInventory = static_cast<gCInventory_PS *>(a_Entity.GetPropertySet(eEPropertySetType_Inventory));
        if (!pInventory || !g_pSampleBowTemplate || !g_pSampleArrowTemplate)
            return false;
        TSI32 const iBow    = pInventory->CreateItems(g_pSampleBowTemplate, 1, gEStackType_Normal);
        TSI32 const iArrows = pInventory->CreateItems(g_pSampleArrowTemplate, a_iArrows, gEStackType_Normal);
        return iBow >= 0 && iArrows >= 0 && pInventory->EquipStackToSlot(iBow, gEEquipSlot_RangedWeapon) &&
               pInventory->EquipStackToSlot(iArrows, gEEquipSlot_RangedAmmo);
    }

    bool WritePlayerTemplate()
    {
        eCTemplateEntity * pTemplate = CreateSingleTemplate(bCString("PC_Hero"));
        if (!pTemplate)
            return false;
        // The player walks by its movement component and, as every
        // character, has a character component, its skills, a routine
        // ("Rtn_Player") and a navigation component (its routines and its
        // place on the map). It fights as a "Human" of the combat library.
        auto * pCombat = new gCCombatSystem_PS;
        pCombat->SetCombatSpecies(bCString("Human"));
        // He moves the walker's actor, so his moves have motions to play.
        auto * pAnimation  = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
        auto * pRoutine    = new gCScriptRoutine_PS;
        auto * pNpc        = new gCNPC_PS;
        auto * pSkills     = new gCSkills_PS;
        auto * pNavigation = new gCNavigation_PS;
        // He leads the party of what he summons.
        eCEntityPropertySet * const arrSets[] = {
            new gCCharacterMovement_PS, pNpc, pSkills, pRoutine, pNavigation, pCombat, pAnimation, new gCParty_PS};
        // And the player starts with 30 gold and a sword, and with a bow
        // and ten arrows, both equipped: his ranged quick slot draws the
        // bow.
        bool bAdded = AddCarriedItems(*pTemplate, 30) && AddRangedItems(*pTemplate, 10);
        for (eCEntityPropertySet * pSet : arrSets)
        {
            pSet->PostInitializeProperties();
            if (pSet == pRoutine)
                pRoutine->SetRoutine(eCScriptProxyScript(bCString("Rtn_Player")));
            if (pSet == pAnimation)
                pAnimation->SetResourceFilePath(bCString(g_pcSampleWalkerName));
            // In water he splashes, and the ring on the surface follows him.
            if (pSet == pNavigation)
            {
                pNavigation->SetOnEnterWater(eCScriptProxyScript(bCString("OnEnterWater_Player")));
                pNavigation->SetOnWater(eCScriptProxyScript(bCString("OnWater_Player")));
                pNavigation->SetOnLeaveWater(eCScriptProxyScript(bCString("OnLeaveWater_Player")));
            }
            // A human, whom the villagers talk to.
            if (pSet == pNpc)
                pNpc->AccessSpecies() = gESpecies_Human;
            // His hit points fill half his table's maximum: a blow that
            // hurts him leaves him standing.
            if (pSet == pSkills)
            {
                pSkills->SetSkillBaseValue(gESkill_Atrib_HP, 1000);
                pSkills->SetSkillValue(gESkill_Atrib_HP, 1000);
                g_SetSampleLockpickSkill(*pSkills);
                g_SetSampleMagicSkills(*pSkills);
            }
            bAdded = bAdded && pTemplate->AddPropertySet(pSet);
            pSet->ReleaseReference();
        }
        // A fighter's blow finds him among the characters (by his NPC
        // interaction use).
        AddInteractionUse(*pTemplate, gEInteractionUseType_NPC, {});
        bAdded = bAdded && g_AddSamplePlayerBody(*pTemplate);
        // His two lock picks (with his lock-pick skill, set above, what the
        // locked chest's lock asks for).
        bAdded           = bAdded && g_AddSampleLockpicking(*pTemplate);
        bool const bDone = bAdded && pTemplate->Save(bCString(g_pcTemplates) + "/PC_Hero" +
                                                     eCTemplateEntity::GetFileExt()) == bEResult_Ok;
        ReleaseSingleTemplate(pTemplate);
        return bDone;
    }
} // namespace

bool g_WriteSampleWorld()
{
    return WriteSample(false);
}

bool g_WriteSampleWorldWithStory()
{
    return WriteSample(true);
}

namespace
{
    bool WriteSample(bool a_bStoryDocuments)
    {
        gCProject * pProject = new gCProject;
        pProject->AddWorldName(bCString("World"));
        pProject->AddWorldName(bCString("K4_Startup"));
        // The meshes first: the entities that name them look them up.
        // The items first: the player and the walker carry them.
        bool bDone = WriteItemTemplates();
        bDone      = WriteRangedTemplates() && bDone;
        bDone      = WriteSparkleTemplate() && bDone;
        bDone      = WriteWaterRingTemplate() && bDone;
        bDone      = WriteSampleImages() && bDone;
        bDone      = WriteSampleMaterials() && bDone;
        bDone      = WriteWellMesh() && bDone;
        bDone      = WriteStreakMesh() && bDone;
        bDone      = WriteLitWallMesh() && bDone;
        bDone      = WriteGroundAndVillagerMeshes() && bDone;
        bDone      = WriteHedgeMeshes() && bDone;
        bDone      = WriteMeadowMesh() && bDone;
        bDone      = g_WriteSampleBedMesh() && bDone;
        bDone      = g_WriteSampleCraftMeshes() && bDone;
        bDone      = g_WriteSampleMechanismMeshes() && bDone;
        bDone      = g_WriteSampleReadingMeshes() && bDone;
        bDone      = g_WriteSampleThievingMeshes() && bDone;
        bDone      = g_WriteSampleAmbientMeshes() && bDone;
        bDone      = g_WriteSampleShrineMeshes() && bDone;
        bDone      = g_WriteSampleTombMeshes() && bDone;
        bDone      = g_WriteSampleSmithyMeshes() && bDone;
        bDone      = WriteSampleTree() && bDone;
        bDone      = WriteWalker() && bDone;
        bDone      = CreateElement(*pProject, bCString(g_pcProjects), bCString("Projects")) && bDone;
        pProject->ReleaseData();
        pProject->ReleaseReference();
        bDone = WriteWorld("World", &FillWorldSystem, &FillFountain) && bDone;
        bDone = WriteWorld("K4_Startup", nullptr, &FillVillage) && bDone;
        bDone = WritePlayerTemplate() && bDone;
        bDone = WriteSparringTemplate() && bDone;
        bDone = WriteFistTemplates() && bDone;
        bDone = WriteFountainSound() && bDone;
        bDone = WriteVoiceSounds() && bDone;
        bDone = WriteWeatherStates() && bDone;
        bDone = WriteEffectSounds() && bDone;
        bDone = WriteMusicSounds() && bDone;
        if (a_bStoryDocuments)
        {
            bDone = WriteFocusLibrary() && bDone;
            bDone = WriteCameraLibrary() && bDone;
            bDone = WriteEffects() && bDone;
            bDone = WriteQuests() && bDone;
            bDone = WriteInfos() && bDone;
            bDone = g_WriteSampleLocalisation() && bDone;
            bDone = g_WriteSampleTalkDocuments() && bDone;
            bDone = g_WriteSampleTradeDocuments() && bDone;
            bDone = g_WriteSampleMagicDocuments() && bDone;
            bDone = g_WriteSampleTutorialEvents() && bDone;
            bDone = g_WriteSampleBedInfos() && bDone;
            bDone = g_WriteSampleItemIconList() && bDone;
            bDone = g_WriteSampleLockpickMarkList() && bDone;
            bDone = g_WriteSampleCraftDocuments() && bDone;
            bDone = g_WriteSampleSmithyDocuments() && bDone;
            bDone = g_WriteSampleReadingDocuments() && bDone;
            bDone = g_WriteSampleChapterDocuments() && bDone;
            bDone = g_WriteSampleBrawlTemplates() && bDone;
            bDone = g_WriteSampleFaunaTemplates() && bDone;
            bDone = g_WriteSampleBarrierTemplates() && bDone;
            bDone = g_WriteSampleDungeonTemplates() && bDone;
            bDone = g_WriteSampleShallowsTemplates() && bDone;
            bDone = g_WriteSampleFormTemplates() && bDone;
        }
        ReleaseItemTemplates();
        return bDone;
    }
} // namespace

// The writer's own tools for the story's further parts (ts_sample_*.cpp).
void g_SampleAddInteractionUse(eCEntity & a_Entity, gEInteractionUseType a_enuUseType,
                               std::initializer_list<gEInteractionType> a_Types)
{
    AddInteractionUse(a_Entity, a_enuUseType, a_Types);
}

bool g_SampleWriteVoiceLine(SSampleVoiceLine const & a_Line)
{
    return WriteSoundFile(bCString("#K4:/Data/compiled/sounds/") + a_Line.m_pcKey + "._xsnd",
                          MakeToneWav(a_Line.m_arrFrequencies, a_Line.m_uSyllables, g_u32SampleSyllableMs),
                          g_u32SampleSyllableMs * static_cast<TSU32>(a_Line.m_uSyllables));
}

bool g_SampleMakeRawFolder(bCString const & a_strFolder)
{
    return MakeRawFolder(a_strFolder);
}

gCInfoCommandSay * g_SampleAddSay(gCInfo & a_Info, char const * a_pcSpeaker, bCString const & a_strKey)
{
    return AddSay(a_Info, a_pcSpeaker, a_strKey);
}

eCTemplateEntity * g_SampleCreateTemplate(char const * a_pcName)
{
    eCTemplateEntity * pTemplate = CreateSingleTemplate(bCString(a_pcName));
    if (!pTemplate)
        return nullptr;
    bCPropertyID ID;
    ID.CreateFromString(bCString(a_pcName));
    pTemplate->SetID(ID);
    bCPropertyID RootID;
    RootID.CreateFromString(bCString(a_pcName) + eCTemplateEntity::GetFileExt());
    pTemplate->GetRoot()->QueryTemplateEntity()->SetID(RootID);
    return pTemplate;
}

bool g_SampleSaveAndReleaseTemplate(eCTemplateEntity * a_pTemplate, char const * a_pcName)
{
    bool const bDone = a_pTemplate && a_pTemplate->Save(bCString(g_pcTemplates) + "/" + a_pcName +
                                                        eCTemplateEntity::GetFileExt()) == bEResult_Ok;
    ReleaseSingleTemplate(a_pTemplate);
    return bDone;
}

bool g_SampleWriteBoxMesh(char const * a_pcName, bCBox const & a_Box)
{
    return WriteBoxMesh(a_pcName, a_Box, g_pcSampleMaterial);
}

bool g_SampleWriteRoomHullMesh(char const * a_pcName, bCBox const & a_Box)
{
    bCMemoryStream Block;
    TSU32          u32Vertices = 0;
    TSU32          u32Indices  = 0;
    WriteBoxBlock(Block, a_Box, u32Vertices, u32Indices, 1.0f, false, true);
    eCMeshResource2 Mesh;
    Mesh.PostInitializeProperties();
    eCSubMesh & SubMesh = Mesh.AccessSubMeshes().AddNew();
    SubMesh.PostInitializeProperties();
    SubMesh.SetExtends(a_Box);
    SubMesh.SetIndexCount(u32Indices);
    SubMesh.SetVertexCount(u32Vertices);
    SubMesh.SetMaterialName(bCString(g_pcSampleMaterial));
    Mesh.AccessBoundary() = a_Box;
    return SaveResourceFile(bCString(g_pcMeshes) + "/" + a_pcName, Mesh, eCMeshResource2::GetClassDataRevision(),
                            Block);
}

void g_SampleAddMesh(eCDynamicEntity & a_Entity, char const * a_pcMesh)
{
    AddMesh(a_Entity, a_pcMesh);
}

eCTemplateEntity * g_SampleWaterRingTemplate()
{
    return g_pSampleWaterRingTemplate;
}

void g_SampleSetSquareWater(gCWaterZone_PS & a_Water, bCVector const & a_vecCentre, TSF32 a_fHalfSide, TSF32 a_fHeight)
{
    bTValArray<bCVector> arrCorners;
    for (bCVector const & vecCorner :
         {bCVector(-a_fHalfSide, a_fHeight, -a_fHalfSide), bCVector(a_fHalfSide, a_fHeight, -a_fHalfSide),
          bCVector(a_fHalfSide, a_fHeight, a_fHalfSide), bCVector(-a_fHalfSide, a_fHeight, a_fHalfSide)})
        arrCorners.Add(a_vecCentre + vecCorner);
    gCWaterSubZone_PS Surface;
    Surface.FillProperties(arrCorners);
    bTObjArray<gCWaterSubZone_PS> arrSurfaces;
    arrSurfaces.Add(Surface);
    a_Water.SetSubZones(arrSurfaces);
    if (g_pSampleWaterRingTemplate)
        a_Water.SetEmitterTemplate(eCTemplateEntityProxy(g_pSampleWaterRingTemplate));
}

bool g_SampleAddNavZone(eCDynamicEntity & a_Entity, std::vector<bCVector> const & a_arrStakes)
{
    return AddStakes<gCNavZone_PS>(a_Entity, a_arrStakes) != nullptr;
}

char const * g_SampleWalkerActor()
{
    return g_pcSampleWalkerName;
}

eCTemplateEntity * g_SampleItemTemplate(char const * a_pcName)
{
    for (size_t i = 0; i < std::size(g_arrSampleItems); ++i)
        if (bCString(g_arrSampleItems[i].m_pcName) == a_pcName)
            return g_arrSampleItemTemplates[i];
    return nullptr;
}
