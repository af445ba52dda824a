/*
 * Checks the reverb and roll-off presets of the audio engine from class data through raw documents
 * to the values that the running module hands out. Tests on the AudioPresets fixture save presets
 * as raw documents in a sandboxed data folder and only then start the module, whose library picks
 * them up by name. Roll-off values come back through GetRollOffPreset, while reverb values are
 * read from the FMOD reverb after the camera has been moved into a room. The first two tests need
 * no sandbox and look at the property lists, paths and defaults alone. The last one feeds broken
 * files in, both as raw documents and as a compiled library.
 */
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/audio/presets/ts_audiopresetlibrary.h"
#include "engine/components/audio/presets/ts_audioreverbpreset.h"
#include "engine/components/audio/presets/ts_audiorolloffpreset.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "ts_audiotesting.h"
#include "ts_filesandbox.h"
#include "ts_portaltesting.h"

namespace
{
    // The trailing slash matters, because WriteRaw appends the file name directly to this text.
    char const * const g_pcRawFolder = "#K4:/data/raw/library/audio/";

    // The audio tests with a mounted data folder holding the raw audio
    // library's folder and the compiled library's.
    class AudioPresets : public AudioTest
    {
    protected:
        // The module is not started here: a test saves its documents first and then calls
        // StartModule, so that the library finds them. A failed mount is fatal, and the test body
        // is then skipped.
        void SetUp() override
        {
            AudioTest::SetUp();
            m_Sandbox.MakeFolder("data/raw/library/audio");
            m_Sandbox.MakeFolder("data/compiled/library");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
        }

        // The rooms give up their references before the base class takes its own part down.
        void TearDown() override
        {
            for (eCPortalRoom_PS * pRoom : m_arrRooms)
                pRoom->ReleaseReference();
            AudioTest::TearDown();
        }

        // The caller owns the reference that CreateObject hands out and must release it, either
        // directly or by passing the object to Save.
        template <typename T> static T * New() { return static_cast<T *>(T::CreateObject()); }

        // Saves the preset as a raw document and releases it.
        static void Save(eCDocObject * a_pPreset, char const * a_pcTitle, char const * a_pcFolder = g_pcRawFolder)
        {
            // The title gets the extension of the preset's class, so a roll-off preset saved as
            // "Far" is later loaded as "Far.xaudroll". The check is non-fatal on purpose of the
            // release below it: a fatal one would return first and leak the preset. Callers must
            // not touch the pointer after this.
            EXPECT_TRUE(a_pPreset->SaveRawAs(bCString(a_pcTitle), bCString(a_pcFolder)));
            a_pPreset->ReleaseReference();
        }

        // Puts text into the raw folder without going through a document object, which is how a
        // test gets malformed documents there. The fatal check ends only this helper, not the test
        // that called it.
        static void WriteRaw(char const * a_pcName, std::string const & a_strText)
        {
            std::string const strPath = std::string(g_pcRawFolder) + a_pcName;
            ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString(strPath.c_str()), a_strText.data(),
                                                                 static_cast<TSU32>(a_strText.size())));
        }

        // Builds a room in the shape of the box and ties it to a preset by name. The mesh is
        // registered under a_pcName before the room is given that file name, and OnPostRead comes
        // last, when both mesh and preset name are set. The fixture keeps the reference and drops
        // it in TearDown, so callers must not release the returned room.
        eCPortalRoom_PS * Room(char const * a_pcName, bCBox const & a_Box, char const * a_pcPreset)
        {
            STestMesh Mesh;
            Mesh.AddBox(a_Box);
            m_Meshes.Add(a_pcName, Mesh);
            eCPortalRoom_PS * pRoom = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
            pRoom->SetMeshFileName(bCString(a_pcName));
            pRoom->SetReverbPreset(bCString(a_pcPreset));
            pRoom->OnPostRead();
            m_arrRooms.push_back(pRoom);
            return pRoom;
        }

        // Starts out with marker values that no case in these tests expects back. A lookup that
        // leaves its output arguments alone can thus be told from one that writes zeros or
        // defaults.
        struct SRollOff
        {
            TSBool                bFound     = TSFalse;
            TSF32                 fVolume    = -7.0f;
            TSF32                 fMin       = -7.0f;
            TSF32                 fMax       = -7.0f;
            eEAudioChannelFallOff enuFallOff = static_cast<eEAudioChannelFallOff>(9);
        };
        // Needs a started module, since it goes through m_pModule.
        SRollOff RollOff(char const * a_pcName) const
        {
            SRollOff Out;
            Out.bFound =
                m_pModule->GetRollOffPreset(bCString(a_pcName), Out.fVolume, Out.fMin, Out.fMax, Out.enuFallOff);
            return Out;
        }

        CEngineFileSandbox             m_Sandbox;
        // Holds one reference for each room made by Room.
        std::vector<eCPortalRoom_PS *> m_arrRooms;
        // Lives until the fixture is destroyed, which is after TearDown has released the rooms
        // that use its meshes.
        eCTestMeshSource               m_Meshes;
    };

    // One expected property; its place in the list is the place the property must have in the
    // type.
    struct SPropertyRow
    {
        char const * pcName;
        char const * pcDescription;
    };

    void ExpectProperties(bCPropertyObjectTypeBase const & a_Type, std::vector<SPropertyRow> const & a_arrRows)
    {
        // Fatal, because the loop indexes a_arrRows by the type's own count and would run past its
        // end if the type had more properties than rows.
        ASSERT_EQ(a_Type.GetPropertyTypeCount(), static_cast<TSI32>(a_arrRows.size()));
        for (TSI32 i = 0; i < a_Type.GetPropertyTypeCount(); ++i)
        {
            bCPropertyTypeBase const & Property = a_Type.GetPropertyType(i);
            // The streamed index names the row that differs, since the helper is shared by both
            // preset classes.
            EXPECT_STREQ(Property.GetPropertyName().GetText(), a_arrRows[i].pcName) << i;
            EXPECT_STREQ(Property.GetPropertyDescription().GetText(), a_arrRows[i].pcDescription) << i;
            EXPECT_STREQ(Property.GetPropertyCategory().GetText(), "") << i;
        }
    }
} // namespace

// The comparison is exact, so a blank at the end of a description counts: RoomLF has one and
// RoomHF has none. Tidying these strings in either place makes the test fail.
TEST(AudioPresetClasses, ThePropertiesStandInOrderWithTheirDescriptionsTrailingBlanksIncluded)
{
    ExpectProperties(
        eCAudioReverbPreset::GetThisType(),
        {{"Environment", "(-1, 25) sets all listener properties. -1 = OFF."},
         {"EnvSize", "(1.0, 100.0) environment size in meters"},
         {"EnvDiffusion", "(0.0, 1.0) environment diffusion"},
         {"Room", "(-10000, 0) room effect level (at mid frequencies)"},
         {"RoomHF", "(-10000, 0) relative room effect level at high frequencies"},
         {"RoomLF", "(-10000, 0) relative room effect level at low frequencies "},
         {"DecayTime", "(0.1, 20.0) reverberation decay time at mid frequencies "},
         {"DecayHFRatio", "(0.1, 2.0) high-frequency to mid-frequency decay time ratio "},
         {"DecayLFRatio", "(0.1, 2.0) low-frequency to mid-frequency decay time ratio "},
         {"Reflections", "(-10000, 1000) early reflections level relative to room effect "},
         {"ReflectionsDelay", "(0.0, 0.3) initial reflection delay time "},
         {"ReflectionsPan", "early reflections panning vector "},
         {"Reverb", "(-10000, 2000) late reverberation level relative to room effect "},
         {"ReverbDelay", "(0.0, 0.1) late reverberation delay time relative to initial reflection "},
         {"ReverbPan", "late reverberation panning vector "},
         {"EchoTime", "(.075, 0.25) echo time "},
         {"EchoDepth", "(0.0, 1.0) echo depth "},
         {"ModulationTime", "(0.04, 4.0) modulation time "},
         {"ModulationDepth", "(0.0, 1.0) modulation depth "},
         {"AirAbsorptionHF", "(-100, 0.0) change in level per meter at high frequencies "},
         {"HFReference", "(1000.0, 20000) reference high frequency (hz) "},
         {"LFReference", "(20.0, 1000.0) reference low frequency (hz) "},
         {"RoomRolloffFactor", "(0.0, 10.0) like rolloffscale but for reverb room size effect"},
         {"Diffusion", "(0.0, 100.0) Value that controls the echo density in the late reverberation decay. "},
         {"Density", "(0.0, 100.0) Value that controls the modal density in the late reverberation decay "}});
    ExpectProperties(eCAudioRollOffPreset::GetThisType(), {{"FallOff", "Roll off type"},
                                                           {"Distance", "Min and max distance [in game units]"},
                                                           {"Volume", "Volume [0..1]"}});
    // Both classes keep their raw documents in the same folder, so the extension is what sets
    // their files apart there.
    EXPECT_STREQ(eCAudioReverbPreset::GetClassRawExt().GetText(), ".xaudrev");
    EXPECT_STREQ(eCAudioRollOffPreset::GetClassRawExt().GetText(), ".xaudroll");
    EXPECT_STREQ(eCAudioReverbPreset::GetClassRawPath().GetText(), "#K4:/data/raw/library/audio/");
    EXPECT_STREQ(eCAudioRollOffPreset::GetClassRawPath().GetText(), "#K4:/data/raw/library/audio/");

    eSDocArchiveConfig const Config = eCAudioPresetLibrary::GetDefaultConfig();
    EXPECT_STREQ(Config.GetCompiledPath().GetText(), "#K4:/data/compiled/library/compiled_audio.bin");
    EXPECT_STREQ(Config.m_strRawFolder.GetText(), "#K4:/data/raw/library/audio/");
    // Fatal, so that the two indexed reads below stay within the array.
    ASSERT_EQ(Config.m_arrRawExts.GetCount(), 2);
    EXPECT_STREQ(Config.m_arrRawExts[0].GetText(), ".xaudrev");
    EXPECT_STREQ(Config.m_arrRawExts[1].GetText(), ".xaudroll");
}

// These defaults matter beyond a new object: the range of 0 to 1000000 and the volume of 1 are
// also what the module falls back on for NaN values in a later test.
TEST(AudioPresetClasses, ANewPresetCarriesTheDefaults)
{
    eCAudioRollOffPreset * pRollOff = static_cast<eCAudioRollOffPreset *>(eCAudioRollOffPreset::CreateObject());
    EXPECT_EQ(pRollOff->GetFallOff().GetValue(), eEAudioChannelFallOff_Logarithmic);
    EXPECT_EQ(pRollOff->GetDistance().GetMin(), 0.0f);
    EXPECT_EQ(pRollOff->GetDistance().GetMax(), 1000000.0f);
    EXPECT_EQ(pRollOff->GetVolume(), 1.0f);
    // The copy carries the values it was made from.
    pRollOff->AccessVolume() = 0.25f;
    // The changed volume of 0.25 differs from the default of 1, so a copy that merely started from
    // defaults would not pass. The copy lives on the stack and is not released, unlike the object
    // from CreateObject.
    eCAudioRollOffPreset Copy(*pRollOff);
    EXPECT_EQ(Copy.GetVolume(), 0.25f);
    pRollOff->ReleaseReference();

    eCAudioReverbPreset * pReverb = static_cast<eCAudioReverbPreset *>(eCAudioReverbPreset::CreateObject());
    EXPECT_EQ(pReverb->GetEnvironment(), -1);
    EXPECT_EQ(pReverb->GetEnvSize(), 7.5f);
    EXPECT_EQ(pReverb->GetRoom(), -1000);
    EXPECT_EQ(pReverb->GetReflections(), -2602);
    EXPECT_EQ(pReverb->GetReflectionsDelay(), 0.007f);
    EXPECT_EQ(pReverb->GetEchoTime(), 0.25f);
    EXPECT_EQ(pReverb->GetAirAbsorptionHF(), -5.0f);
    EXPECT_EQ(pReverb->GetDensity(), 100.0f);
    pReverb->ReleaseReference();
}

// Saves one preset of each class and then asks each class for the other's file. A refusal comes
// back as a null pointer, the same answer as for a file that does not exist, so a caller cannot
// tell the two apart by the result.
TEST_F(AudioPresets, LoadRawAndLoadBinaryRefuseADocumentOfTheOtherClass)
{
    eCAudioRollOffPreset * pRollOff = New<eCAudioRollOffPreset>();
    // The range of 10 to 20 and the linear fall-off both differ from the defaults, so finding them
    // again shows that the document was really read.
    pRollOff->AccessDistance().SetMinMax(10.0f, 20.0f);
    pRollOff->SetFallOff(bTPropertyContainer<eEAudioChannelFallOff>(eEAudioChannelFallOff_Linear));
    Save(pRollOff, "Far");
    Save(New<eCAudioReverbPreset>(), "Cave");

    eCAudioRollOffPreset * pLoaded = eCAudioRollOffPreset::LoadRaw(bCString("Far.xaudroll"));
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetDistance().GetMin(), 10.0f);
    EXPECT_EQ(pLoaded->GetDistance().GetMax(), 20.0f);
    EXPECT_EQ(pLoaded->GetFallOff().GetValue(), eEAudioChannelFallOff_Linear);
    pLoaded->ReleaseReference();
    EXPECT_EQ(eCAudioReverbPreset::LoadRaw(bCString("Far.xaudroll")), nullptr);
    EXPECT_EQ(eCAudioRollOffPreset::LoadRaw(bCString("Cave.xaudrev")), nullptr);
    EXPECT_EQ(eCAudioRollOffPreset::LoadRaw(bCString("Missing.xaudroll")), nullptr);

    // The object-record form: the right class loads, the other is refused.
    eCAudioRollOffPreset * pRecord = New<eCAudioRollOffPreset>();
    pRecord->AccessVolume()        = 0.5f;
    // Each pass writes the record into a fresh stream, so the second read does not depend on how
    // far the first one got.
    for (TSBool bAsRollOff : {TSTrue, TSFalse})
    {
        bCMemoryStream Stream;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(pRecord)).Write(Stream);
        // Writing leaves the position behind the record; without going back to the start, the read
        // would find nothing there.
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        if (bAsRollOff)
        {
            eCAudioRollOffPreset * pBack = eCAudioRollOffPreset::LoadBinary(Stream);
            ASSERT_NE(pBack, nullptr);
            EXPECT_EQ(pBack->GetVolume(), 0.5f);
            pBack->ReleaseReference();
        }
        else
            EXPECT_EQ(eCAudioReverbPreset::LoadBinary(Stream), nullptr);
    }
    pRecord->ReleaseReference();
}

// Each case is saved, found again by its name in capitals, and compared with the mended values.
// Mending happens on the way out of the module: a range of 3000 to 200 comes back as 200 to 3000,
// a minimum of -50 as 0, a NaN volume as 1 and a NaN range as 0 to 1000000.
TEST_F(AudioPresets, TheModuleFindsPresetsByNameWithoutRegardToCaseAndMendsBadValuesWhenUsed)
{
    // The first three numbers go into the preset and the fWant ones are expected from the module.
    // The fall-off has no wanted counterpart because it must come back as it went in.
    struct SCase
    {
        char const *          pcTitle;
        TSF32                 fMin, fMax, fVolume;
        eEAudioChannelFallOff enuFallOff;
        TSF32                 fWantMin, fWantMax, fWantVolume;
    } const arrCases[] = {
        {"Plain", 100.0f, 2000.0f, 0.5f, eEAudioChannelFallOff_Linear, 100.0f, 2000.0f, 0.5f},
        {"Inverted", 3000.0f, 200.0f, 0.75f, eEAudioChannelFallOff_Logarithmic, 200.0f, 3000.0f, 0.75f},
        {"NegativeMin", -50.0f, 400.0f, 1.0f, eEAudioChannelFallOff_Logarithmic, 0.0f, 400.0f, 1.0f},
        {"NaNVolume", 1.0f, 2.0f, std::numeric_limits<TSF32>::quiet_NaN(), eEAudioChannelFallOff_Linear, 1.0f, 2.0f,
         1.0f},
        {"NaNRange", std::numeric_limits<TSF32>::quiet_NaN(), std::numeric_limits<TSF32>::quiet_NaN(), 0.5f,
         eEAudioChannelFallOff_Linear, 0.0f, 1000000.0f, 0.5f},
    };
    for (SCase const & Case : arrCases)
    {
        eCAudioRollOffPreset * pPreset = New<eCAudioRollOffPreset>();
        // NaN inputs are saved as ordinary numbers and put in later, once the library is loaded.
        // The self-comparison is false only for NaN, so NaNRange is written as 1 to 2. NaNVolume
        // is written with 0.5, which differs from the wanted 1, so the check cannot pass on the
        // saved value.
        pPreset->AccessDistance().SetMinMax(std::isnan(Case.fMin) ? 1.0f : Case.fMin,
                                            Case.fMax == Case.fMax ? Case.fMax : 2.0f);
        pPreset->AccessVolume() = std::isnan(Case.fVolume) ? 0.5f : Case.fVolume;
        pPreset->SetFallOff(bTPropertyContainer<eEAudioChannelFallOff>(Case.enuFallOff));
        Save(pPreset, Case.pcTitle);
    }
    // Comes after all five documents are saved, since the library is filled when the module
    // starts. The start also writes the compiled library, which is checked below.
    ASSERT_EQ(StartModule(), bEResult_Ok);
    eCAudioPresetLibrary * pLibrary = m_pModule->GetPresetLibrary();
    ASSERT_NE(pLibrary, nullptr);
    EXPECT_EQ(pLibrary->GetRollOffPresetCount(), 5);
    EXPECT_TRUE(m_Sandbox.Exists("data/compiled/library/compiled_audio.bin"));
    // Values no document can hold as text are put in place in memory.
    pLibrary->FindRollOffPreset(bCString("nanvolume"))->AccessVolume() = std::numeric_limits<TSF32>::quiet_NaN();
    // The lookup returns the library's own object, so the change is what the module sees at its
    // next query, with no reload between.
    pLibrary->FindRollOffPreset(bCString("nanrange"))
        ->AccessDistance()
        .SetMinMax(std::numeric_limits<TSF32>::quiet_NaN(), std::numeric_limits<TSF32>::quiet_NaN());

    for (SCase const & Case : arrCases)
    {
        std::string strUpper = Case.pcTitle;
        // Turns "Plain" into "PLAIN", a spelling that no document was saved under. The cast to
        // unsigned char is needed because toupper is undefined for negative values other than EOF.
        for (char & c : strUpper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        SRollOff const Got = RollOff(strUpper.c_str());
        ASSERT_TRUE(Got.bFound) << Case.pcTitle;
        // NaN equals nothing, itself included, so a NaN that slipped through would fail these
        // comparisons as well.
        EXPECT_EQ(Got.fMin, Case.fWantMin) << Case.pcTitle;
        EXPECT_EQ(Got.fMax, Case.fWantMax) << Case.pcTitle;
        EXPECT_EQ(Got.fVolume, Case.fWantVolume) << Case.pcTitle;
        EXPECT_EQ(Got.enuFallOff, Case.enuFallOff) << Case.pcTitle;
    }
    // The preset keeps what its document says.
    EXPECT_EQ(pLibrary->FindRollOffPreset(bCString("inverted"))->GetDistance().GetMin(), 3000.0f);

    // An absent preset writes nothing.
    SRollOff const Missing = RollOff("NoSuchPreset");
    // The marker values from SRollOff must still be there, which lets callers fill in their own
    // defaults before asking.
    EXPECT_FALSE(Missing.bFound);
    EXPECT_EQ(Missing.fVolume, -7.0f);
    EXPECT_EQ(Missing.fMin, -7.0f);
    EXPECT_EQ(Missing.fMax, -7.0f);
    EXPECT_EQ(static_cast<TSI32>(Missing.enuFallOff), 9);
}

// Three documents are saved under two keys, and two rooms name them in odd case. Moving the camera
// from one room to the other then shows which values arrive at the FMOD reverb.
TEST_F(AudioPresets, ARoomsReverbPresetReachesTheLibraryUnchangedAndTheLaterOfTwoEqualKeysWins)
{
    Save(New<eCAudioReverbPreset>(), "Plain");
    eCAudioReverbPreset * pCave = New<eCAudioReverbPreset>();
    pCave->SetEnvironment(7);
    pCave->SetReverbPan(bCVector(1.0f, 2.0f, 3.0f));
    pCave->SetDecayTime(50.0f); // beyond its documented range: kept
    Save(pCave, "Cave");
    // The same key in a folder below: one of the two wins, the later one.
    m_Sandbox.MakeFolder("data/raw/library/audio/sub");
    // Environment 3 and the default decay time of 1.49 set this document apart from the first one
    // with its 7 and 50. "CAVE" and "Cave" both give the key "cave".
    eCAudioReverbPreset * pOther = New<eCAudioReverbPreset>();
    pOther->SetEnvironment(3);
    Save(pOther, "CAVE", "#K4:/data/raw/library/audio/sub/");

    ASSERT_EQ(StartModule(), bEResult_Ok);
    eCAudioPresetLibrary * pLibrary = m_pModule->GetPresetLibrary();
    ASSERT_NE(pLibrary, nullptr);
    // Counts keys rather than files: "plain" and the one "cave" that won.
    EXPECT_EQ(pLibrary->GetReverbPresetCount(), 2);
    // The expected winner is taken from the library's own document order, by keeping the last
    // match. The test therefore does not rely on the order in which folders are scanned.
    eCDocObject * pLast = nullptr;
    for (eCDocObject * pDoc : pLibrary->GetDocuments())
        if (pDoc->GetFileKey() == bCString("cave"))
            pLast = pDoc;
    ASSERT_NE(pLast, nullptr);
    EXPECT_EQ(pLibrary->FindReverbPreset(bCString("cave")), pLast);

    // The two boxes meet at x = 100, so x = 50 lies in the middle of the first and x = 150 in the
    // middle of the second.
    Room("plain", bCBox(bCVector(0, 0, 0), bCVector(100, 100, 100)), "PLAIN");
    Room("cave", bCBox(bCVector(100, 0, 0), bCVector(200, 100, 100)), "cAvE");
    // Created outside the block and released after it, so the camera outlives the application
    // object that is given a pointer to it.
    eCCameraBase * pCamera = new eCCameraBase;
    {
        eCTestApplication App;
        App.SetCurrentCamera(pCamera);
        eCTestApplication::SetInitialised(TSTrue);
        FMOD::Reverb * pReverb = m_pModule->GetReverb();
        ASSERT_NE(pReverb, nullptr);
        // Moves the listener and the reverb position together and runs one Process call, after
        // which the new room's preset must already be in force.
        auto Step = [&](TSF32 a_fX)
        {
            bCMatrix matSpace;
            matSpace.SetIdentity();
            matSpace.AccessTranslation() = bCVector(a_fX, 50, 50);
            pCamera->SetAudioListenerSpace(matSpace);
            pCamera->SetAudioReverbSpace(matSpace);
            m_pModule->Process();
        };
        Step(50);
        FMOD_REVERB_PROPERTIES Got{};
        pReverb->getProperties(&Got);
        // The room asked for "PLAIN", yet the name reported is in lower case, like the file keys.
        EXPECT_STREQ(m_pModule->GetCurrentReverbPreset().GetText(), "plain");
        // The defaults of a new preset, field by field.
        EXPECT_EQ(Got.Environment, -1);
        // Exact float comparison is intended: the values must pass through with no scaling or
        // rounding.
        EXPECT_EQ(Got.EnvSize, 7.5f);
        EXPECT_EQ(Got.EnvDiffusion, 1.0f);
        EXPECT_EQ(Got.Room, -1000);
        EXPECT_EQ(Got.RoomHF, -100);
        EXPECT_EQ(Got.RoomLF, 0);
        EXPECT_EQ(Got.DecayTime, 1.49f);
        EXPECT_EQ(Got.DecayHFRatio, 0.83f);
        EXPECT_EQ(Got.DecayLFRatio, 1.0f);
        EXPECT_EQ(Got.Reflections, -2602);
        EXPECT_EQ(Got.ReflectionsDelay, 0.007f);
        EXPECT_EQ(Got.ReflectionsPan[0], 0.0f);
        EXPECT_EQ(Got.Reverb, 200);
        EXPECT_EQ(Got.ReverbDelay, 0.011f);
        EXPECT_EQ(Got.ReverbPan[2], 0.0f);
        EXPECT_EQ(Got.EchoTime, 0.25f);
        EXPECT_EQ(Got.EchoDepth, 0.0f);
        EXPECT_EQ(Got.ModulationTime, 0.25f);
        EXPECT_EQ(Got.ModulationDepth, 0.0f);
        EXPECT_EQ(Got.AirAbsorptionHF, -5.0f);
        EXPECT_EQ(Got.HFReference, 5000.0f);
        EXPECT_EQ(Got.LFReference, 250.0f);
        EXPECT_EQ(Got.RoomRolloffFactor, 0.0f);
        EXPECT_EQ(Got.Diffusion, 100.0f);
        EXPECT_EQ(Got.Density, 100.0f);
        // Flags is not among the 25 properties of the preset class, so no document sets it, but it
        // must still reach the reverb with exactly this value.
        EXPECT_EQ(Got.Flags, 0x33Fu);

        Step(150);
        pReverb->getProperties(&Got);
        EXPECT_STREQ(m_pModule->GetCurrentReverbPreset().GetText(), "cave");
        // Compares with the winner's own getters, as either "cave" document may have won. If it is
        // the one with a decay time of 50, that value must arrive unclamped although its
        // description ends the range at 20.
        eCAudioReverbPreset const * pWinner = static_cast<eCAudioReverbPreset const *>(pLast);
        EXPECT_EQ(Got.Environment, pWinner->GetEnvironment());
        EXPECT_EQ(Got.DecayTime, pWinner->GetDecayTime());
        EXPECT_EQ(Got.ReverbPan[1], pWinner->GetReverbPan()[1]);
    }
    pCamera->ReleaseReference();
}

// Covers two kinds of damage: single raw documents, which must not keep the good ones from
// loading, and the compiled library as a whole, which fails as a whole.
TEST_F(AudioPresets, ABrokenRawDocumentIsReportedAndLeftOutAndABrokenLibraryLeavesTheSetsEmpty)
{
    eCAudioRollOffPreset * pGood = New<eCAudioRollOffPreset>();
    Save(pGood, "Good");
    // The text breaks off in the middle of an attribute, so it is not valid XML. The next document
    // is well-formed but names a class that does not exist.
    WriteRaw("broken.xaudroll", "<Document ClassName=\"eCAudioRollOffPreset\" Volume=");
    WriteRaw("stranger.xaudrev", "<Document ClassName=\"eCNoSuchPreset\"/>");
    {
        // Catches the reports for the length of the block only. The start itself must still
        // succeed, with the bad file named in the report.
        FaultCapture Faults;
        ASSERT_EQ(StartModule(), bEResult_Ok);
        EXPECT_TRUE(Faults.Reported("stranger.xaudrev")) << g_strReport;
    }
    eCAudioPresetLibrary * pLibrary = m_pModule->GetPresetLibrary();
    ASSERT_NE(pLibrary, nullptr);
    // A count of 1 means that broken.xaudroll was left out while Good was kept.
    EXPECT_EQ(pLibrary->GetRollOffPresetCount(), 1);
    EXPECT_EQ(pLibrary->GetReverbPresetCount(), 0);
    EXPECT_TRUE(RollOff("good").bFound);
    // The module's library must not be used from here on, and neither must RollOff, which goes
    // through the cleared pointer. The rest of the test works on a library object of its own.
    m_pModule->Shutdown();
    m_pModule = nullptr;

    // Without raw documents the compiled library is read; a damaged one
    // does not load and no preset is found.
    eCArchiveManager & Manager = eCArchiveManager::GetInstance();
    std::string const  strJunk = "V001 this is no library";
    // With the raw folder in place, Good would still be there to load; removing it leaves the
    // compiled file as the only source.
    std::filesystem::remove_all(m_Sandbox.Path("data/raw/library/audio"));
    ASSERT_TRUE(Manager.SaveFile(bCString("#K4:/data/compiled/library/compiled_audio.bin"), strJunk.data(),
                                 static_cast<TSU32>(strJunk.size())));
    // Create hands over the paths and extensions that Load works with, so it has to come first.
    eCAudioPresetLibrary Library;
    Library.Create(eCAudioPresetLibrary::GetDefaultConfig());
    {
        FaultCapture Faults;
        // The failure shows twice, as the return value and as a report.
        EXPECT_FALSE(Library.Load());
        EXPECT_NE(g_strReport, "");
    }
    // After a failed load the library can still be queried: it counts as empty, and a lookup gives
    // null.
    EXPECT_EQ(Library.GetRollOffPresetCount(), 0);
    EXPECT_EQ(Library.GetReverbPresetCount(), 0);
    EXPECT_EQ(Library.FindRollOffPreset(bCString("good")), nullptr);
}
