/*
 * Tests the resource module from its static table of kinds up to the static access functions of
 * eCResource2. The table tests need no module. The ResourceModule fixture owns one on a test
 * folder, and its caches can be given StartTestRead, so a read stays open until FinishRead ends
 * it. ResourceStatics adds an application and uses the module that eCResourceModule2::GetInstance
 * returns, since the static functions take no module argument. Configuration keys, the immediate
 * mode flag and the list of reads outlive a single module, so the fixtures reset them around each
 * test.
 */
#include "engine/components/imagefilter/ts_imageeffectparamsemantic.h"
#include "engine/components/imagefilter/ts_imagefilterimage.h"
#include "engine/components/resource/ts_resourcemodule2.h"

#include "archivist/ts_fileaccess.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/components/resource/ts_speedtreeresource2.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "ts_enginetesting.h"
#include "ts_resourcetesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // Puts one space between the texts and none at the ends, so a whole list compares as one
    // string; an empty array gives an empty string.
    std::string Joined(bTObjArray<bCString> const & a_arrTexts)
    {
        std::string strJoined;
        for (TSI32 i = 0; i < a_arrTexts.GetCount(); ++i)
            strJoined.append(i ? " " : "").append(a_arrTexts[i].GetText());
        return strJoined;
    }

    // Writes each bundle as its path filter, an arrow and its path, with a bar between bundles.
    // Their order is thus part of the comparison, and a bundle without a filter shows as a leading
    // " -> ".
    std::string Bundles(eSResourceCache const & a_Description)
    {
        std::string strBundles;
        for (TSI32 i = 0; i < a_Description.m_arrBundles.GetCount(); ++i)
            strBundles += std::string(i ? " | " : "") + a_Description.m_arrBundles[i].m_strPathFilter.GetText() +
                          " -> " + a_Description.m_arrBundles[i].m_strBundlePath.GetText();
        return strBundles;
    }

    // Sets just the virtual path of each mount, which is what the speech folder tests vary, and
    // keeps the order of the given paths.
    bTObjArray<eSMount> Mounts(std::vector<char const *> const & a_arrPaths)
    {
        bTObjArray<eSMount> arrMounts;
        for (char const * pcPath : a_arrPaths)
            arrMounts.AddNew().m_strVirtualPath = pcPath;
        return arrMounts;
    }
} // namespace

TEST(ResourceModuleTable, EveryKindHasItsClassExtensionsLimitsAndGeneralBundle)
{
    struct SRow
    {
        eEResourceType             enuType;
        char const *               pcKind;
        bCPropertyObjectTypeBase * pClass;
        char const *               pcCompiled;
        char const *               pcRevision;
        TSU32                      u32Soft;
        TSU32                      u32Hard;
        char const *               pcRaw;
        char const *               pcBundle;
    };
    // Limits are in bytes, and the soft one lies below the hard one in each row: for images
    // 205520896 is 196 MiB and 268435456 is 256 MiB.
    SRow const arrRows[] = {
        {eEResourceType_Image, "Image", &eCImageResource2::GetThisType(), "._ximg", "IM04", 205520896, 268435456,
         ".dds .tga .jpg .bmp .png", "#K4:/data/compiled/images/compiled_images.bin"},
        {eEResourceType_Material, "Material", &eCMaterialResource2::GetThisType(), "._xmat", "SM01", 1048576, 2097152,
         ".xshmat", "#K4:/data/compiled/materials/compiled_materials.bin"},
        {eEResourceType_Mesh, "Mesh", &eCMeshResource2::GetThisType(), "._xmsh", "MS02", 100663296, 134217728, ".xmsh",
         "#K4:/data/common/meshes/compiled_meshes.bin"},
        {eEResourceType_Motion, "Motion", &eCMotionResource2::GetThisType(), "._xmot", "MO01", 41943040, 52428800,
         ".xsm .xpm", "#K4:/data/compiled/animations/compiled_motions.bin"},
        {eEResourceType_MotionActor, "MotionActor", &eCMotionActorResource2::GetThisType(), "._xmac", "MA02", 2097152,
         4194304, ".xac", "#K4:/data/compiled/animations/compiled_motion_actors.bin"},
        {eEResourceType_Sound, "Sound", &eCSoundResource2::GetThisType(), "._xsnd", "SN04", 20971520, 31457280,
         ".mp3 .xma .wav", "#K4:/data/compiled/sounds/compiled_sounds.bin"},
        {eEResourceType_SpeedTree, "SpeedTree", &eCSpeedTreeResource2::GetThisType(), "._xspt", "ST01", 20971520,
         31457280, ".spt", "#K4:/data/compiled/speedtrees/compiled_speedtrees.bin"},
        {eEResourceType_CollisionMesh, "CollisionMesh", &eCCollisionMeshResource2::GetThisType(), "._xcom", "CM00",
         20971520, 31457280, ".xnvmsh", "#K4:/data/common/physics/compiled_collision_meshes.bin"},
    };
    bTObjArray<eCResourceModule2::SSpeechFolder> const arrNoSpeech;
    for (SRow const & Row : arrRows)
    {
        SCOPED_TRACE(Row.pcKind);
        eSResourceCache Description;
        ASSERT_TRUE(eCResourceModule2::GetCacheDescription(Row.enuType, arrNoSpeech, Description));
        EXPECT_STREQ(Row.pcKind, Description.m_strKindName.GetText());
        EXPECT_EQ(Row.pClass, Description.m_pClass);
        EXPECT_STREQ(Row.pcCompiled, Description.m_strCompiledExt.GetText());
        // Reads the number's bytes straight from memory, which spells the revision on a
        // little-endian machine. The length of 4 is needed because no NUL follows the four
        // characters.
        EXPECT_EQ(std::string(Row.pcRevision),
                  std::string(reinterpret_cast<char const *>(&Description.m_u32DataRevision), 4));
        EXPECT_EQ(Row.u32Soft, Description.m_u32SoftLimit);
        EXPECT_EQ(Row.u32Hard, Description.m_u32HardLimit);
        EXPECT_EQ(Row.pcRaw, Joined(Description.m_arrRawExts));
        // Without speech folders a kind has a single bundle, and its empty filter leaves nothing
        // in front of the arrow.
        EXPECT_EQ(std::string(" -> ") + Row.pcBundle, Bundles(Description));
    }
    // A type out of range, above or below, returns false and must not write to the description, so
    // the name set here has to survive both calls.
    eSResourceCache Untouched;
    Untouched.m_strKindName = "kept";
    EXPECT_FALSE(eCResourceModule2::GetCacheDescription(eEResourceType_Count, arrNoSpeech, Untouched));
    EXPECT_FALSE(eCResourceModule2::GetCacheDescription(static_cast<eEResourceType>(-1), arrNoSpeech, Untouched));
    EXPECT_STREQ("kept", Untouched.m_strKindName.GetText());
}

TEST(ResourceModuleTable, SpeechFoldersComeFromMountsInMountOrder)
{
    struct SCase
    {
        char const * pcMount;
        char const * pcBase; // null: no speech folder
    };
    // The filter keeps the mount's spelling, while the folder part of the base is in lower case
    // and loses a trailing slash. The file name comes from the speech folder itself in its
    // original case: Speech_German gives compiled_Speech_German. For a mount deeper down,
    // speech_x/voices, the bundle lies in voices but is still named after speech_x. A speech
    // folder that is not under compiled does not count.
    SCase const arrCases[] = {
        {"#K4:/data/compiled/speech_english", "#k4:/data/compiled/speech_english/compiled_speech_english"},
        {"#K4:/Data/Compiled/Speech_German/", "#k4:/data/compiled/speech_german/compiled_Speech_German"},
        {"#K4:/data/compiled/speech_x/voices", "#k4:/data/compiled/speech_x/voices/compiled_speech_x"},
        {"#K4:/data/compiled/images", nullptr},
        {"#K4:/data/speech_english", nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.pcMount);
        bTObjArray<eCResourceModule2::SSpeechFolder> arrFolders;
        eCResourceModule2::GetSpeechFolders(Mounts({Case.pcMount}), arrFolders);
        if (!Case.pcBase)
        {
            EXPECT_EQ(0, arrFolders.GetCount());
            continue;
        }
        ASSERT_EQ(1, arrFolders.GetCount());
        EXPECT_STREQ(Case.pcMount, arrFolders[0].m_strPathFilter.GetText());
        EXPECT_STREQ(Case.pcBase, arrFolders[0].m_strBundleBase.GetText());
    }
}

TEST(ResourceModuleTable, MotionsAndSoundsGetOneBundlePerSpeechFolderBeforeTheGeneralOne)
{
    bTObjArray<eCResourceModule2::SSpeechFolder> arrFolders;
    // The images mount stands between the two speech mounts to show that it is passed over without
    // disturbing their order.
    eCResourceModule2::GetSpeechFolders(
        Mounts({"#K4:/data/compiled/speech_english", "#K4:/data/compiled/images", "#K4:/data/compiled/speech_german"}),
        arrFolders);
    ASSERT_EQ(2, arrFolders.GetCount());
    eSResourceCache Motion, Sound, Image;
    ASSERT_TRUE(eCResourceModule2::GetCacheDescription(eEResourceType_Motion, arrFolders, Motion));
    ASSERT_TRUE(eCResourceModule2::GetCacheDescription(eEResourceType_Sound, arrFolders, Sound));
    ASSERT_TRUE(eCResourceModule2::GetCacheDescription(eEResourceType_Image, arrFolders, Image));
    // The kind's suffix, _motions.bin or _sounds.bin, is added to each folder's base. The general
    // bundle comes last; its empty filter names no folder, so the more specific bundles stand
    // ahead of it.
    EXPECT_EQ("#K4:/data/compiled/speech_english -> "
              "#k4:/data/compiled/speech_english/compiled_speech_english_motions.bin | "
              "#K4:/data/compiled/speech_german -> "
              "#k4:/data/compiled/speech_german/compiled_speech_german_motions.bin | "
              " -> #K4:/data/compiled/animations/compiled_motions.bin",
              Bundles(Motion));
    EXPECT_EQ("#K4:/data/compiled/speech_english -> "
              "#k4:/data/compiled/speech_english/compiled_speech_english_sounds.bin | "
              "#K4:/data/compiled/speech_german -> "
              "#k4:/data/compiled/speech_german/compiled_speech_german_sounds.bin | "
              " -> #K4:/data/compiled/sounds/compiled_sounds.bin",
              Bundles(Sound));
    // Images take no part in the speech folders, so the same two folders leave them with the
    // general bundle alone.
    EXPECT_EQ(" -> #K4:/data/compiled/images/compiled_images.bin", Bundles(Image));
}

// --- a module of its own, on #K4:/data ------------------------------------------------------

namespace
{
    // The synchronous stand-in for the read thread: reads wait until the
    // test finishes them (as unreadable: the data is not wanted here).
    struct SStartedRead
    {
        bCString            strFile;
        SRKAsynFileReadDesc Desc;
        // Keeps a read from being completed twice, and tells TearDown which reads are still open.
        bool                bFinished = false;
    };
    // Filled by StartTestRead, which is a plain function without a fixture to write to. SetUp
    // clears it, so an index counts the reads of the current test from 0.
    std::vector<SStartedRead> s_arrReads;

    // Returning true reports the read as started, so the resource stays Pending until the test
    // calls FinishRead.
    bool StartTestRead(bCString const & a_strFile, SRKAsynFileReadDesc const & a_Desc)
    {
        s_arrReads.push_back({a_strFile, a_Desc});
        return true;
    }
    // Completes one read through the callback the cache supplied, with a null first argument and
    // an empty string in place of a result. A failed ASSERT here leaves this helper only; the
    // calling test runs on.
    void FinishRead(std::size_t a_uRead)
    {
        ASSERT_LT(a_uRead, s_arrReads.size());
        ASSERT_FALSE(s_arrReads[a_uRead].bFinished);
        // Marked before the callback runs, and the entry is not used after it: a callback that
        // starts another read appends to the vector, which can move its elements.
        s_arrReads[a_uRead].bFinished = true;
        s_arrReads[a_uRead].Desc.ReadCallback(nullptr, s_arrReads[a_uRead].Desc.UserData, bCString());
    }

    // Every key the module may have added, for the kinds and the presets the tests use.
    void RemoveCacheKeys()
    {
        // Only the global layer is cleared. A test that uses a preset other than High or Low has
        // to add it to the list below, or its keys are not removed here.
        eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
        Admin.RemoveValue(eECfgLayer_Global, bCString("/Engine/Cache/"));
        for (char const * pcKind : g_ppszResourceTypes)
            for (char const * pcPreset : {"High", "Low"})
                Admin.RemoveValue(eECfgLayer_Global,
                                  bCString::GetFormattedString("/Engine/Cache/Presets/%s/%s/", pcKind, pcPreset));
    }

    class ResourceModule : public CResourceFolderTest
    {
    protected:
        // The base prepares the folder first. An ASSERT that fails in there returns from the
        // base's SetUp alone, so SetUpStopped has to be asked before going on. The global layer is
        // created before keys are removed from it.
        void SetUp() override
        {
            CResourceFolderTest::SetUp();
            if (SetUpStopped())
                return;
            s_arrReads.clear();
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
            RemoveCacheKeys();
        }
        // Shutdown comes first so that the open reads find their caches gone. The configuration
        // layers are dropped last, after the module and the late callbacks have finished with
        // them.
        void TearDown() override
        {
            m_Module.Shutdown();
            // The flag is shared by the caches of different modules, as
            // eCResourceCache2::GetImmediateMode shows, so leaving it set would turn lazy requests
            // in later tests into direct loads.
            m_Module.SetImmediateMode(false);
            // Reads still out arrive after their cache is gone, as the read thread's would.
            for (std::size_t i = 0; i < s_arrReads.size(); ++i)
                if (!s_arrReads[i].bFinished)
                    FinishRead(i);
            eCConfigAdmin::GetInstance().DropLayers();
        }
        // A compiled file of the kind with a data block of the given size.
        template <typename TKind> bool WriteKind(char const * a_pcFile, std::size_t a_uSize)
        {
            // The kind's own class does the saving, so the file gets the header of that kind. The
            // block holds nothing but the letter x: its size matters to the queue counts, its
            // content does not. The result is that of Save, and callers assert it before they rely
            // on the file.
            TKind                   Resource;
            eCResourceOutputStream2 Data;
            std::string const       strBytes(a_uSize, 'x');
            Data.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
            return eCResource2TestAccess::Save(Resource, bCString("#K4:/data/") + a_pcFile, "", SRKFileTime{}, Data);
        }
        // Gives "<missing>" for an absent key, so a test can tell it apart from a key that holds
        // an empty value.
        static bCString Value(char const * a_pcKey)
        {
            bCString strValue;
            if (!eCConfigAdmin::GetInstance().GetValue(bCString(a_pcKey), strValue, bCString("<missing>")))
                return bCString("<missing>");
            return strValue;
        }

        // Built with the fixture but left uninitialised, so a test can write files and
        // configuration keys before it calls Initialize.
        eCResourceModule2 m_Module;
    };
} // namespace

TEST_F(ResourceModule, InitializeBuildsTheEightCachesAndMapsEveryExtensionInLowerCase)
{
    ASSERT_EQ(bEResult_Ok, m_Module.Initialize());
    ASSERT_EQ(eEResourceType_Count, m_Module.GetCacheCount());
    for (TSI32 i = 0; i < eEResourceType_Count; ++i)
    {
        eCResourceCache2 * pCache = m_Module.GetCache(static_cast<eEResourceType>(i));
        ASSERT_NE(nullptr, pCache);
        EXPECT_STREQ(g_ppszResourceTypes[i], pCache->GetKindName().GetText());
        // The lookup has to lead back to the same cache from the compiled extension and from each
        // raw one, so no two kinds may share an extension.
        EXPECT_EQ(pCache, m_Module.GetCacheForExtension(pCache->GetCompiledExt()));
        for (TSI32 j = 0; j < pCache->GetRawExts().GetCount(); ++j)
            EXPECT_EQ(pCache, m_Module.GetCacheForExtension(pCache->GetRawExts()[j]));
    }
    // eEResourceType_Count is one past the last kind and gives null rather than a cache.
    EXPECT_EQ(nullptr, m_Module.GetCache(eEResourceType_Count));
    EXPECT_EQ(nullptr, m_Module.GetCacheForExtension(bCString(".DDS"))); // the map holds lower case only
    EXPECT_EQ(nullptr, m_Module.GetCacheForExtension(bCString(".txt")));

    // Shutdown drops the extension map together with the caches; an entry left behind would point
    // to a destroyed cache.
    ASSERT_EQ(bEResult_Ok, m_Module.Shutdown());
    EXPECT_EQ(0, m_Module.GetCacheCount());
    EXPECT_EQ(nullptr, m_Module.GetCacheForExtension(bCString(".dds")));
}

TEST_F(ResourceModule, GetResourceFindsTheCacheByTheFilesExtension)
{
    ASSERT_EQ(bEResult_Ok, m_Module.Initialize());
    struct SCase
    {
        char const *   pcFile;
        eEResourceType enuType; // eEResourceType_Count: none
        char const *   pcName;
    };
    // The extension is matched without regard to case and trailing spaces are ignored, although
    // the map itself holds lower case, so GetResource has to normalise the text before the lookup.
    // The title keeps its case, as Walk shows, and the %_2d part stays in the name. No extension,
    // an unknown one or an empty name gives null.
    SCase const arrCases[] = {
        {"stone.dds", eEResourceType_Image, "stone"},
        {"stone.DDS", eEResourceType_Image, "stone"},
        {"#K4:/data/images/stone._XIMG", eEResourceType_Image, "stone"},
        {"stone.dds  ", eEResourceType_Image, "stone"},
        {"oak%_2d.xmsh", eEResourceType_Mesh, "oak%_2d"},
        {"oak._xmsh", eEResourceType_Mesh, "oak"},
        {"Walk.XSM", eEResourceType_Motion, "Walk"},
        {"hit.wav", eEResourceType_Sound, "hit"},
        {"rock.xnvmsh", eEResourceType_CollisionMesh, "rock"},
        {"stone", eEResourceType_Count, nullptr},
        {"stone.xyz", eEResourceType_Count, nullptr},
        {"", eEResourceType_Count, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.pcFile);
        eCResource2 * pResource = m_Module.GetResource(bCString(Case.pcFile));
        if (Case.enuType == eEResourceType_Count)
        {
            EXPECT_EQ(nullptr, pResource);
            continue;
        }
        ASSERT_NE(nullptr, pResource);
        // The resource has to belong to the cache of the expected kind, not merely exist.
        EXPECT_EQ(m_Module.GetCache(Case.enuType), pResource->GetCache());
        EXPECT_STREQ(Case.pcName, pResource->GetFileTitleA().GetText());
    }
    // Raw and compiled names, with folder or without, are one resource;
    // the passive part makes another.
    EXPECT_EQ(m_Module.GetResource(bCString("stone.dds")), m_Module.GetResource(bCString("x/stone._ximg")));
    EXPECT_NE(m_Module.GetResource(bCString("oak.xmsh")), m_Module.GetResource(bCString("oak%_2d.xmsh")));
    // By kind, the extension is dropped whatever it is.
    EXPECT_EQ(m_Module.GetResource(bCString("oak.xmsh")),
              m_Module.GetResource(eEResourceType_Mesh, bCString("#K4:/data/oak.dds")));
    // Both calls pass a type outside the eight kinds, whose values run from 0 to 7, and get null.
    EXPECT_EQ(nullptr, m_Module.GetResource(eEResourceType_Count, bCString("oak.xmsh")));
    EXPECT_EQ(nullptr, m_Module.CreateResource(static_cast<eEResourceType>(8)));
}

namespace
{
    struct SLoadListener : eIResourceLoadListener
    {
        // Keeps titles rather than pointers, so the expected result can be written as plain text.
        std::vector<std::string> arrNames;
        void                     OnResourceLoaded(eCResource2 * a_pResource) override
        {
            arrNames.push_back(a_pResource->GetFileTitleA().GetText());
        }
    };
} // namespace

TEST_F(ResourceModule, LoadResourcesRequestsEveryFileOfTheKindsExtensions)
{
    // One compiled image, one raw image with an upper-case extension, one raw mesh and a text
    // file: a request for images has to pick exactly the first two.
    ASSERT_TRUE(WriteKind<eCImageResource2>("stone._ximg", 10));
    WriteRaw("raw/grass.TGA", "raw image");
    WriteRaw("raw/hero.xmsh", "raw mesh");
    WriteRaw("notes.txt", "text");
    ASSERT_EQ(bEResult_Ok, m_Module.Initialize());

    SLoadListener Listener;
    m_Module.LoadResources(eEResourceType_Image, &Listener);
    // Sorted because the order in which the files are found is not part of what is tested.
    std::sort(Listener.arrNames.begin(), Listener.arrNames.end());
    EXPECT_EQ((std::vector<std::string>{"grass", "stone"}), Listener.arrNames);
    eCResourceCache2 * pImages = m_Module.GetCache(eEResourceType_Image);
    EXPECT_EQ(2u, pImages->GetHashedCount());
    // Requesting creates the resource in its cache but loads no data, so stone is still Unloaded
    // although the listener was told about it.
    EXPECT_EQ(eEResourceState_Unloaded, m_Module.GetResource(bCString("stone.dds"))->GetResourceState());
    EXPECT_EQ(0u, m_Module.GetCache(eEResourceType_Mesh)->GetHashedCount());

    // Without a listener the files are still requested; a type out of range does nothing.
    m_Module.LoadResources(eEResourceType_Mesh, nullptr);
    // The one mesh is hero.xmsh, which the image request above left alone.
    EXPECT_EQ(1u, m_Module.GetCache(eEResourceType_Mesh)->GetHashedCount());
    m_Module.LoadResources(eEResourceType_Count, &Listener);
    // Still the two names from the image request, as the call with an invalid type reported
    // nothing.
    EXPECT_EQ(2u, Listener.arrNames.size());
}

TEST_F(ResourceModule, MissingPresetAndLimitKeysAreAddedWithTheTableLimits)
{
    ASSERT_EQ(bEResult_Ok, m_Module.Initialize());
    // SetUp removed the keys, so these values were written by Initialize itself: the preset name
    // first, then both limits of each kind below that preset.
    EXPECT_STREQ("High", Value("global:/Engine/Cache/Preset").GetText());
    EXPECT_STREQ("205520896", Value("global:/Engine/Cache/Presets/Image/High/SoftLimit").GetText());
    EXPECT_STREQ("268435456", Value("global:/Engine/Cache/Presets/Image/High/HardLimit").GetText());
    EXPECT_STREQ("20971520", Value("global:/Engine/Cache/Presets/CollisionMesh/High/SoftLimit").GetText());
    EXPECT_STREQ("1048576", Value("global:/Engine/Cache/Presets/Material/High/SoftLimit").GetText());
    EXPECT_EQ(205520896, m_Module.GetCache(eEResourceType_Image)->GetSoftLimit());
}

TEST_F(ResourceModule, ThePresetsKeysSetTheLimitsAndAMissingOneKeepsTheCurrentLimit)
{
    eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
    // The keys have to be in place before Initialize, which applies them to the new caches.
    ASSERT_TRUE(Admin.SetValue(bCString("global:/Engine/Cache/Preset"), bCString("Low")));
    ASSERT_TRUE(Admin.SetValue(bCString("global:/Engine/Cache/Presets/Image/Low/SoftLimit"), TSU32(1000)));
    ASSERT_TRUE(Admin.SetValue(bCString("global:/Engine/Cache/Presets/Mesh/Low/SoftLimit"), TSU32(5000)));
    ASSERT_TRUE(Admin.SetValue(bCString("global:/Engine/Cache/Presets/Mesh/Low/HardLimit"), TSU32(4000)));
    ASSERT_EQ(bEResult_Ok, m_Module.Initialize());

    eCResourceCache2 * pImage = m_Module.GetCache(eEResourceType_Image);
    // Just the soft limit was configured for images. The hard limit keeps its table value, and
    // that value is also written back as the missing key.
    EXPECT_EQ(1000, pImage->GetSoftLimit());
    EXPECT_EQ(268435456, pImage->GetHardLimit());
    EXPECT_STREQ("268435456", Value("global:/Engine/Cache/Presets/Image/Low/HardLimit").GetText());
    // A hard limit below the soft one is raised to it, so the queue's budget is 0.
    EXPECT_EQ(5000, m_Module.GetCache(eEResourceType_Mesh)->GetSoftLimit());
    EXPECT_EQ(5000, m_Module.GetCache(eEResourceType_Mesh)->GetHardLimit());
    // Keys are added for the chosen preset alone, so High stays absent while Low is active.
    EXPECT_STREQ("<missing>", Value("global:/Engine/Cache/Presets/Image/High/SoftLimit").GetText());

    // Applied again, a kind's current limits are the defaults of keys gone missing.
    ASSERT_TRUE(Admin.RemoveValue(bCString("global:/Engine/Cache/Presets/Image/Low/SoftLimit")));
    ASSERT_TRUE(Admin.SetValue(bCString("global:/Engine/Cache/Presets/Image/Low/HardLimit"), TSU32(3000)));
    m_Module.ApplyConfiguration();
    EXPECT_EQ(1000, pImage->GetSoftLimit());
    EXPECT_EQ(3000, pImage->GetHardLimit());
    EXPECT_STREQ("1000", Value("global:/Engine/Cache/Presets/Image/Low/SoftLimit").GetText());
}

TEST_F(ResourceModule, LoadingStateEndsOnceNoCacheHasAReadQueued)
{
    ASSERT_TRUE(WriteKind<eCImageResource2>("stone._ximg", 100));
    ASSERT_TRUE(WriteKind<eCMeshResource2>("hero._xmsh", 300));
    // The files were written directly to the folder, so it is scanned again before the resources
    // are looked up.
    Rescan();
    ASSERT_EQ(bEResult_Ok, m_Module.Initialize());
    // The caches exist only after Initialize, and the starter has to be in place before the first
    // request, or that request would not reach s_arrReads.
    m_Module.GetCache(eEResourceType_Image)->SetReadStarter(&StartTestRead);
    m_Module.GetCache(eEResourceType_Mesh)->SetReadStarter(&StartTestRead);
    eCResource2 * pStone = m_Module.GetResource(bCString("stone.dds"));
    eCResource2 * pHero  = m_Module.GetResource(bCString("hero.xmsh"));
    ASSERT_EQ(eEResourceState_Pending, pStone->RequestData(eEResourceLoadMode_Lazy));
    ASSERT_EQ(eEResourceState_Pending, pHero->RequestData(eEResourceLoadMode_Lazy));
    // The queue counts the data blocks, 100 + 300 bytes, without the headers in front of them.
    EXPECT_EQ(400u, m_Module.GetTotalNumQueuedBytes());
    EXPECT_STREQ("400 bytes", m_Module.FormatTotalNumQueuedBytes().GetText());

    eCTestApplication Application;
    Application.SetAppState(2);
    // The requested state is set to the current one, so a request made by Process shows up as a
    // change from 2 to 16.
    Application.RequestAppState(2);
    m_Module.Process();
    EXPECT_EQ(2u, Application.GetRequestedAppState());

    // One read arrives (unreadable): its bytes leave the queue, the other's stay.
    ASSERT_EQ(2u, s_arrReads.size());
    FinishRead(0);
    m_Module.Process();
    EXPECT_EQ(2u, Application.GetRequestedAppState());
    EXPECT_EQ(300u, m_Module.GetTotalNumQueuedBytes());

    FinishRead(1);
    m_Module.Process();
    EXPECT_EQ(0u, m_Module.GetTotalNumQueuedBytes());
    // The last 300 bytes have left the queue, so this Process call is the first to request state
    // 16.
    EXPECT_EQ(16u, Application.GetRequestedAppState());

    // Outside the loading state nothing is requested.
    Application.SetAppState(1);
    Application.RequestAppState(1);
    m_Module.Process();
    EXPECT_EQ(1u, Application.GetRequestedAppState());
}

TEST_F(ResourceModule, ImmediateModeTurnsALazyRequestIntoADirectLoad)
{
    ASSERT_TRUE(WriteKind<eCImageResource2>("stone._ximg", 100));
    Rescan();
    ASSERT_EQ(bEResult_Ok, m_Module.Initialize());
    // The starter is set so that a queued read would be recorded; the empty list at the end then
    // proves that none was started.
    m_Module.GetCache(eEResourceType_Image)->SetReadStarter(&StartTestRead);
    EXPECT_FALSE(m_Module.GetImmediateMode());
    m_Module.SetImmediateMode(true);
    EXPECT_TRUE(m_Module.GetImmediateMode());
    EXPECT_TRUE(eCResourceCache2::GetImmediateMode());

    eCResource2 * pStone = m_Module.GetResource(bCString("stone.dds"));
    // The state is checked first so that the failure below comes from the load and not from the
    // lookup of the file.
    ASSERT_EQ(eEResourceState_Unloaded, pStone->GetResourceState());
    // The image kind cannot build data yet, so the direct load fails; what
    // counts is that it happened at once, without a read.
    EXPECT_EQ(eEResourceState_Failed, pStone->RequestData(eEResourceLoadMode_Lazy));
    EXPECT_TRUE(s_arrReads.empty());
    EXPECT_EQ(0u, m_Module.GetTotalNumQueuedBytes());
}

TEST_F(ResourceModule, ProcessibleRunsAtPriority48InEveryStateAndLeavesWithTheModule)
{
    eCProcessor & Processor = eCProcessor::GetInstance();
    // The fixture's own m_Module is already registered at this priority, so the test compares with
    // the count taken here instead of expecting 0 or 1.
    TSI32 const   iBefore   = Processor.GetCount(eCResourceModule2::ms_u8ProcessingPriority);
    {
        eCResourceModule2 Module;
        // The constructor alone registers the module for processing; Initialize has not been
        // called.
        EXPECT_EQ(iBefore + 1, Processor.GetCount(48));
        // The head may be the entry of the fixture's module rather than that of the new one. The
        // priority and mask checked here are the same for both.
        eCProcessible * pProcessible = Processor.FindHead(48);
        ASSERT_NE(nullptr, pProcessible);
        EXPECT_EQ(48, pProcessible->GetProcessingPriority());
        // With every bit of the mask set, no application state excludes the module from
        // processing.
        EXPECT_EQ(0xFFFFFFFFu, pProcessible->GetProcessingMask());
        EXPECT_EQ(bCGuid(bCString("{899E7A00-00AB-40be-B91D-C2A2CD71EAE4}")),
                  eCModuleAdmin::GetInstance().GetGuid(&Module));
        EXPECT_EQ(22, Module.GetModuleLevel());
    }
    // Leaving the block destroyed the module, which has to take its entry out of the processor;
    // otherwise the processor would go on calling a dead object.
    EXPECT_EQ(iBefore, Processor.GetCount(48));
}

TEST_F(ResourceModule, DumpCachesWritesEveryCachesReportInTypeOrder)
{
    ASSERT_EQ(bEResult_Ok, m_Module.Initialize());
    eCArchiveFile File;
    ASSERT_TRUE(eCArchiveManager::GetInstance().CreateFileA(bCString("#K4:/data/caches.txt"), File));
    m_Module.DumpCaches(File);
    // DumpCaches closes the file it was given, so the caller cannot write to it afterwards and the
    // text can be read back at once.
    EXPECT_FALSE(File.IsOpen());
    std::string const strDump = ReadFile("caches.txt");
    std::size_t       uAt     = 0;
    for (char const * pcKind :
         {"IMAGE", "MATERIAL", "MESH", "MOTION", "MOTIONACTOR", "SOUND", "SPEEDTREE", "COLLISIONMESH"})
    {
        // Each search starts where the previous heading was found, so a report out of order is not
        // found. The word CACHE right after the kind keeps MOTION from matching the MOTIONACTOR
        // heading.
        std::size_t const uFound = strDump.find(std::string("| >>>>>>>>>  ") + pcKind + " CACHE", uAt);
        ASSERT_NE(std::string::npos, uFound) << pcKind;
        uAt = uFound;
    }
    EXPECT_EQ(std::string::npos, strDump.find("TESSLFLE")); // no archive header
}

// --- the resource base's static access ---------------------------------------------------------

namespace
{
    // Adds what the static functions of eCResource2 need: an application marked as initialised and
    // an initialised module behind GetInstance. The inherited m_Module stays uninitialised here,
    // and tests reach the caches through m_pModule.
    class ResourceStatics : public ResourceModule
    {
    protected:
        void SetUp() override
        {
            ResourceModule::SetUp();
            if (SetUpStopped())
                return;
            m_pApplication = std::make_unique<eCTestApplication>();
            // The static functions give null or Failed until this flag is set, so it is set before
            // the module is fetched and initialised.
            eCTestApplication::SetInitialised(TSTrue);
            m_pModule = eCResourceModule2::GetInstance();
            ASSERT_NE(nullptr, m_pModule);
            ASSERT_EQ(bEResult_Ok, m_pModule->Initialize());
        }
        // The module is shut down while the application still exists. The base's TearDown comes
        // last: it finishes the open reads, whose caches are gone by then, and drops the
        // configuration. The pointer is null when SetUp stopped early.
        void TearDown() override
        {
            if (m_pModule)
                m_pModule->Shutdown();
            m_pApplication.reset();
            ResourceModule::TearDown();
        }

        std::unique_ptr<eCTestApplication> m_pApplication;
        eCResourceModule2 *                m_pModule = nullptr;
    };

    std::vector<TSI32> s_arrPrefetched;
    // Matches the callback type of PrefetchResource and stores the number that was passed along
    // with the request.
    void               RecordPrefetch(eCResource2 *, TSI32 a_iParam)
    {
        s_arrPrefetched.push_back(a_iParam);
    }
} // namespace

TEST(ResourceStaticsWithoutModule, AnswerNullOrFailedBeforeTheApplicationIsInitialised)
{
    // Uses no fixture, because the fixture would set the flag. The answers below depend on it
    // being unset, so the test stops here if it is not.
    ASSERT_FALSE(eCApplication::IsInitialised());
    EXPECT_EQ(nullptr, eCResource2::GetResource(bCString("stone.dds")));
    EXPECT_EQ(nullptr, eCResource2::GetImage(bCString("stone")));
    EXPECT_EQ(nullptr, eCResource2::CreateMesh());
    EXPECT_EQ(nullptr, eCResource2::LoadSound(bCString("hit"), eEResourceLoadMode_Direct));
    EXPECT_EQ(nullptr, eCResource2::ReloadResource(bCString("stone.dds")));
    // A prefetch returns a state instead of a pointer, so the absence of a module is reported as
    // Failed.
    EXPECT_EQ(eEResourceState_Failed,
              eCResource2::PrefetchResource(bCString("stone.dds"), 1, eEResourceLoadMode_Lazy, nullptr));
}

// The image filter holds its image resource as a plain pointer: the cache
// keeps the object through evictions and flushes (only its data goes), so
// the pointer stays good until the cache itself is destroyed.
TEST_F(ResourceStatics, AnImageFiltersImageSurvivesTheCachesTrims)
{
    auto * pFilter = static_cast<eCImageFilterImage *>(eCImageFilterImage::CreateObject());
    // Neither folder nor extension matters to the identity: this path and the bare title stone
    // lead to one image object.
    pFilter->SetImageFileName(bCString("#K4:/data/x/stone.tga"));
    eCImageResource2 * const pImage = pFilter->GetImage();
    ASSERT_NE(nullptr, pImage);
    EXPECT_EQ(pImage, eCResource2::GetImage(bCString("stone")));
    eCResourceCache2 * const pImages = m_pModule->GetCache(eEResourceType_Image);
    // The limits are saved because the test sets both to 0, which leaves no room for any data, and
    // puts them back afterwards.
    TSI32 const              iSoft   = pImages->GetSoftLimit();
    TSI32 const              iHard   = pImages->GetHardLimit();
    pImages->SetLimits(0, 0);
    pImages->Flush();
    pImages->Process();
    EXPECT_EQ(pImage, eCResource2::GetImage(bCString("stone"))) << "the same object after the trim";
    EXPECT_EQ(pFilter->GetImage(), pImage);
    EXPECT_EQ(pFilter->GetImageFileName(), pImage->GetFileName());
    eCImageFilterBase::eSOutput Output;
    // The filter has a single output, so index 0 succeeds and index 1 is refused.
    EXPECT_TRUE(pFilter->GetOutputAt(0, Output));
    EXPECT_FALSE(pFilter->GetOutputAt(1, Output));
    pImages->SetLimits(static_cast<TSU32>(iSoft), static_cast<TSU32>(iHard));
    // An empty name drops the pointer to the image, and the file name reads back as empty.
    pFilter->SetImageFileName(bCString(""));
    EXPECT_EQ(pFilter->GetImage(), nullptr);
    EXPECT_TRUE(pFilter->GetImageFileName().IsEmpty());
    // Gives up the reference that came with CreateObject; the pointer must not be used after this.
    pFilter->ReleaseReference();
}

// An effect's image record binds an image resource by file name: its
// stream and XML forms carry the name, the editor edits it as text, an
// unknown or empty name unbinds, and its value is the resource pointer.
TEST_F(ResourceStatics, AnEffectsImageRecordBindsItsImageByFileName)
{
    // The name serves below as the XML attribute and as the property name shown by the editor.
    eSGfxParameterDesc Desc;
    Desc.m_strName     = "Overlay";
    Desc.m_strSemantic = "IMAGE";
    // The null argument means the record belongs to no effect, which is why SetParam and GetParam
    // fail at the end.
    eSImageEffectParamImage Record(Desc, nullptr);
    Record.SetImageFileName(bCString("#K4:/data/x/stone.tga"));
    eCImageResource2 * const pStone = Record.m_pImage;
    ASSERT_NE(pStone, nullptr);
    bCString const strFile = Record.GetImageFileName();
    ASSERT_FALSE(strFile.IsEmpty());

    // The stream: a 16-bit length and the name; reading it binds the image.
    bCMemoryStream Stream;
    ASSERT_TRUE(Record.Write(Stream));
    EXPECT_EQ(Stream.GetSize(), 2u + static_cast<TSU32>(strFile.GetLength()));
    eSImageEffectParamImage Copy(Desc, nullptr);
    // Writing left the position at the end of the stream, so it has to go back to the start before
    // the copy can read.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_TRUE(Copy.Read(Stream));
    EXPECT_EQ(Copy.m_pImage, pStone);
    bCMemoryStream Short;
    // One byte is less than the 16-bit length at the start, so the read fails before there is a
    // name to look up.
    Short.Write(TSU8(5));
    Short.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_FALSE(Copy.Read(Short)) << "a cut name";
    EXPECT_EQ(Copy.m_pImage, pStone) << "a failed read keeps the image";

    // The XML form, and the editor's text.
    bCXMLParserNode Node;
    ASSERT_TRUE(Record.Serialize(&Node));
    bCString strAttribute;
    ASSERT_TRUE(Node.GetAttribute(bCString("Overlay"), strAttribute));
    EXPECT_EQ(strAttribute, strFile);
    // The converter is taken from Copy, so setting text through it changes the image of Copy while
    // Record keeps its own.
    bCPropertyConverterPtr Converter = Copy.GetPropertyConverter();
    ASSERT_TRUE(Converter.IsValid());
    EXPECT_STREQ(Converter->GetPropertyName().GetText(), "Overlay");
    bCString strText;
    Converter->GetPropertyCategory(strText);
    EXPECT_STREQ(strText.GetText(), "Parameter");
    ASSERT_TRUE(Converter->GetValueAsString(strText));
    EXPECT_EQ(strText, strFile);
    EXPECT_TRUE(Converter->SetValueFromString(bCString("")));
    EXPECT_EQ(Copy.m_pImage, nullptr) << "an empty name unbinds";
    ASSERT_TRUE(Copy.Deserialize(&Node));
    EXPECT_EQ(Copy.m_pImage, pStone);
    bCXMLParserNode Empty;
    // Deserialize succeeds without the attribute and unbinds the image, unlike the cut stream
    // above, which fails and keeps it.
    ASSERT_TRUE(Copy.Deserialize(&Empty));
    EXPECT_EQ(Copy.m_pImage, nullptr) << "a missing attribute counts as no name";

    // The value is the resource pointer, at the pointer's size only; without
    // an effect nothing is attached.
    eCImageResource2 * pOut = nullptr;
    // A size one byte too small is refused, so a caller cannot receive part of a pointer.
    EXPECT_FALSE(Record.GetData(&pOut, g_u32EffectImagePointerSize - 1));
    ASSERT_TRUE(Record.GetData(&pOut, g_u32EffectImagePointerSize));
    EXPECT_EQ(pOut, pStone);
    EXPECT_TRUE(Copy.SetData(&pOut, g_u32EffectImagePointerSize));
    EXPECT_EQ(Copy.m_pImage, pStone);
    EXPECT_FALSE(Record.SetParam());
    EXPECT_FALSE(Record.GetParam());
}

TEST_F(ResourceStatics, TypedAccessGoesToTheKindsCache)
{
    eCImageResource2 * pImage = eCResource2::GetImage(bCString("#K4:/data/x/stone.tga"));
    ASSERT_NE(nullptr, pImage);
    // The raw name with its folder and the bare compiled name have to meet in one object, whether
    // the kind is given by the function or by the extension.
    EXPECT_EQ(pImage, eCResource2::GetResource(bCString("stone._ximg")));
    EXPECT_EQ(m_pModule->GetCache(eEResourceType_Image), pImage->GetCache());
    // No file named m was written, yet each kind returns an object: asking for a resource does not
    // require that its data exists.
    EXPECT_NE(nullptr, eCResource2::GetMaterial(bCString("m")));
    EXPECT_NE(nullptr, eCResource2::GetMesh(bCString("m")));
    EXPECT_NE(nullptr, eCResource2::GetMotion(bCString("m")));
    EXPECT_NE(nullptr, eCResource2::GetMotionActor(bCString("m")));
    EXPECT_NE(nullptr, eCResource2::GetSound(bCString("m")));
    EXPECT_NE(nullptr, eCResource2::GetSpeedTree(bCString("m")));
    EXPECT_NE(nullptr, eCResource2::GetCollisionMesh(bCString("m")));
    // One name, eight kinds: eight resources.
    EXPECT_NE(static_cast<eCResource2 *>(eCResource2::GetMesh(bCString("m"))),
              static_cast<eCResource2 *>(eCResource2::GetMaterial(bCString("m"))));

    // Created resources are Static and released through their cache.
    eCSoundResource2 * pSound = eCResource2::CreateSound();
    ASSERT_NE(nullptr, pSound);
    EXPECT_TRUE(pSound->IsStatic());
    eCResourceCache2 * pSounds = m_pModule->GetCache(eEResourceType_Sound);
    // A created resource is counted apart from those found by name, and releasing it brings the
    // count back to 0.
    EXPECT_EQ(1, pSounds->GetStaticCount());
    eCResource2::ReleaseResource(pImage); // not Static: left alone
    EXPECT_EQ(pImage, eCResource2::GetImage(bCString("stone")));
    eCResource2::ReleaseResource(pSound);
    EXPECT_EQ(0, pSounds->GetStaticCount());
    // The casts give the list one element type. Sound is left out because it was created and
    // released above.
    for (auto * pCreated : {static_cast<eCResource2 *>(eCResource2::CreateImage()),
                            static_cast<eCResource2 *>(eCResource2::CreateMaterial()),
                            static_cast<eCResource2 *>(eCResource2::CreateMesh()),
                            static_cast<eCResource2 *>(eCResource2::CreateMotion()),
                            static_cast<eCResource2 *>(eCResource2::CreateMotionActor()),
                            static_cast<eCResource2 *>(eCResource2::CreateSpeedTree()),
                            static_cast<eCResource2 *>(eCResource2::CreateCollisionMesh())})
    {
        ASSERT_NE(nullptr, pCreated);
        EXPECT_TRUE(pCreated->IsStatic());
        eCResource2::ReleaseResource(pCreated);
    }
}

TEST_F(ResourceStatics, LoadReloadAndPrefetchRequestDataOfTheFilesResource)
{
    ASSERT_TRUE(WriteKind<eCMeshResource2>("hero._xmsh", 100));
    Rescan();
    m_pModule->GetCache(eEResourceType_Mesh)->SetReadStarter(&StartTestRead);
    // The function fixes the kind, so the title alone is enough; the read that follows asks for
    // the compiled file hero._xmsh.
    eCMeshResource2 * pHero = eCResource2::LoadMesh(bCString("hero"), eEResourceLoadMode_Lazy);
    ASSERT_NE(nullptr, pHero);
    EXPECT_EQ(eEResourceState_Pending, pHero->GetResourceState());
    ASSERT_EQ(1u, s_arrReads.size());
    EXPECT_STREQ("hero._xmsh", s_arrReads[0].strFile.GetText());

    s_arrPrefetched.clear();
    // The mesh is already Pending from LoadMesh. The prefetch reports that state and is counted in
    // the cache, and the upper-case extension still finds the mesh.
    EXPECT_EQ(eEResourceState_Pending,
              eCResource2::PrefetchResource(bCString("hero.XMSH"), 7, eEResourceLoadMode_Lazy, &RecordPrefetch));
    EXPECT_EQ(1, pHero->GetCache()->GetPrefetchCount());
    // An extension that belongs to no cache gives Failed, and no request is left waiting.
    EXPECT_EQ(eEResourceState_Failed,
              eCResource2::PrefetchResource(bCString("hero.unknown"), 7, eEResourceLoadMode_Lazy, &RecordPrefetch));

    // Reloading reads the header again; the read in flight is dropped when it arrives.
    EXPECT_EQ(pHero, eCResource2::ReloadResource(bCString("#K4:/data/hero._xmsh")));
    // The resource is back to Unloaded while its first read is still open, so the result of that
    // read must no longer count when FinishRead delivers it.
    EXPECT_EQ(eEResourceState_Unloaded, pHero->GetResourceState());
    FinishRead(0);
    m_pModule->Process();
    // The prefetch request still waiting queued it again.
    EXPECT_EQ(eEResourceState_Pending, pHero->GetResourceState());
    // The first entry is the dropped read and the second is the one started again for the waiting
    // prefetch.
    ASSERT_EQ(2u, s_arrReads.size());
    // ReloadResource finds the cache by the extension, so a bare title gives null, unlike
    // LoadMesh, which accepts it.
    EXPECT_EQ(nullptr, eCResource2::ReloadResource(bCString("hero")));
    // A file without compiled file is a Failed resource, and stays one.
    eCImageResource2 * pMissing = eCResource2::LoadImageA(bCString("#K4:/data/missing.dds"), eEResourceLoadMode_Direct);
    ASSERT_NE(nullptr, pMissing);
    EXPECT_EQ(eEResourceState_Failed, pMissing->GetResourceState());
}

TEST_F(ResourceStatics, AMeshsLightmapNameFindsItsTwoImagesAndAnEmptyNameClearsThem)
{
    // Just the first of the two lightmap files is written, so one slot has an existing image and
    // the other does not.
    ASSERT_TRUE(WriteKind<eCImageResource2>("Hero_1._ximg", 100));
    Rescan();
    eCMeshResource2 Mesh;
    // The slot number plus one is appended to the name: slot 0 looks for Hero_1 and slot 1 for
    // Hero_2.
    Mesh.SetLightmapName(bCString("Hero"));
    eCImageResource2 * pFirst  = Mesh.GetLightmap(0);
    eCImageResource2 * pSecond = Mesh.GetLightmap(1);
    ASSERT_NE(nullptr, pFirst);
    // The second slot gets an image object although its file is missing, so a slot that is not
    // null does not mean there is data to bind.
    ASSERT_NE(nullptr, pSecond);
    EXPECT_EQ(pFirst, eCResource2::GetImage(bCString("Hero_1.dds")));
    EXPECT_TRUE(pFirst->Exists());
    EXPECT_EQ(bCString("Hero_2"), pSecond->GetFileTitleA());
    EXPECT_FALSE(pSecond->Exists()); // no compiled Hero_2: a Failed resource
    // Binding skips the Failed slot and binds nothing while slot 0 has no image.
    EXPECT_EQ(0, Mesh.BindLightmaps(eEResourceLoadMode_Lazy));

    // An empty name clears both slots instead of looking for images called _1 and _2.
    Mesh.SetLightmapName(bCString());
    EXPECT_EQ(nullptr, Mesh.GetLightmap(0));
    EXPECT_EQ(nullptr, Mesh.GetLightmap(1));
}
