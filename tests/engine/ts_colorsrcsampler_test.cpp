// Texture samplers: the image list a file name resolves to (single images,
// animated and switched sequences, the probe's cap), the sampler record they
// write, animation and switching, images set from code, file-name clean-up,
// dependencies, prefetch, preview size, the shader texts in the default
// material (two samplers on one coordinate set share an interpolator) and
// the stream form. The image look-up is a small table installed as the
// slots' image hooks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstantpool.h"
#include "engine/components/shadermaterial/admin/ts_shadersamplerpool.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccubesampler.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermacrolist.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcscale.h"

namespace
{
    // Builds texture samplers on a table of fake images and checks what they leave behind: the
    // image list, the record in a pool slot, and the strings handed to the shader compiler. A test
    // gives the table its images, creates a sampler through the fixture and sets a path, which
    // runs the look-ups at once. A pool update then hands the sampler a slot; until that has
    // happened, setters, time and switch values have no slot to write to. Declarations must be
    // asked for before implementations, because the interpolator number chosen in the first
    // appears in the second. The image hooks are shared by the whole process, so the table puts
    // the former ones back when it goes.
    typedef bTObjArray<eSShaderMaterialDeclaration> CSamplerDeclarations;

    // Images by file name (any case of the title finds it, as the caches do
    // not), a log of the names asked for and of the prefetched images.
    class CSamplerImageTable
    {
    public:
        // The pointer is set before the hooks are installed because the hook functions go through
        // it without a null test. The braces fill the hook record by position, so the five
        // functions must keep this order.
        CSamplerImageTable()
        {
            m_Saved   = eSShaderSampler::GetImageHooks();
            ms_pTable = this;
            eSShaderSampler::SetImageHooks({&Find, &Exists, &FileName, &Size, &Prefetch});
        }
        // Undoes the constructor in the order that keeps the hooks usable: the former hooks come
        // back first, and then the pointer they no longer need is cleared.
        ~CSamplerImageTable()
        {
            eSShaderSampler::SetImageHooks(m_Saved);
            ms_pTable = nullptr;
        }

        // Returns the address of the stored image, which stays good for the life of the table.
        // Adding a name a second time points the name at the newer image, while the older one can
        // still be found by its address. A size left at 0 x 0 cannot enlarge a preview.
        eCImageResource2 * Add(std::string const & a_strName, bool a_bExists = true, TSI32 a_iWidth = 0,
                               TSI32 a_iHeight = 0)
        {
            SImage & Image                  = m_arrImages.emplace_back();
            Image.m_strName                 = a_strName;
            Image.m_bExists                 = a_bExists;
            Image.m_iWidth                  = a_iWidth;
            Image.m_iHeight                 = a_iHeight;
            m_mapByName[a_strName]          = &Image;
            m_mapByImage[&Image.m_Resource] = &Image;
            return &Image.m_Resource;
        }
        // Turns a pointer back into a name for readable comparisons. Null gives "(none)" and a
        // pointer the table does not own gives "?", so a stray image cannot pass for an empty one.
        std::string NameOf(eCImageResource2 const * a_pImage) const
        {
            auto const it = m_mapByImage.find(a_pImage);
            return it == m_mapByImage.end() ? std::string(a_pImage ? "?" : "(none)") : it->second->m_strName;
        }

        // Names in the order asked for, misses included. Tests clear it just before the step they
        // measure and then compare the whole list, so an extra or repeated look-up fails them.
        std::vector<std::string> m_arrAsked;
        std::vector<std::string> m_arrPrefetched;
        // Every name finds an existing image (the runaway sequence).
        bool m_bEverything = false;

    private:
        struct SImage
        {
            eCImageResource2 m_Resource;
            std::string      m_strName;
            bool             m_bExists = true;
            TSI32            m_iWidth  = 0;
            TSI32            m_iHeight = 0;
        };

        // Logs the name before searching, so that a miss is counted too. With m_bEverything set, a
        // miss creates the image on the spot, and a sequence probe meets no gap.
        static eCImageResource2 * Find(bCString const & a_strFile)
        {
            std::string const strName(a_strFile.GetText());
            ms_pTable->m_arrAsked.push_back(strName);
            auto const it = ms_pTable->m_mapByName.find(strName);
            if (it != ms_pTable->m_mapByName.end())
                return &it->second->m_Resource;
            return ms_pTable->m_bEverything ? ms_pTable->Add(strName) : nullptr;
        }
        // The at() call throws for null or an unknown image, so a sampler that asks about an empty
        // entry fails its test instead of getting an answer.
        static bool     Exists(eCImageResource2 * a_pImage) { return ms_pTable->m_mapByImage.at(a_pImage)->m_bExists; }
        static bCString FileName(eCImageResource2 * a_pImage)
        {
            // Swaps the extension: "textures/decal.tga" becomes "textures/decal._ximg". The
            // difference lets a test tell a name taken from the image from the path that was set.
            // Without a dot, rfind gives npos and the ending is appended to the whole name.
            std::string strName = ms_pTable->m_mapByImage.at(a_pImage)->m_strName;
            strName             = strName.substr(0, strName.rfind('.')) + "._ximg";
            return bCString(strName.c_str());
        }
        static void Size(eCImageResource2 * a_pImage, TSI32 & a_iWidth, TSI32 & a_iHeight)
        {
            a_iWidth  = ms_pTable->m_mapByImage.at(a_pImage)->m_iWidth;
            a_iHeight = ms_pTable->m_mapByImage.at(a_pImage)->m_iHeight;
        }
        static void Prefetch(eCImageResource2 * a_pImage)
        {
            ms_pTable->m_arrPrefetched.push_back(ms_pTable->NameOf(a_pImage));
        }

        // The hooks are static functions without a context argument and reach their table through
        // this pointer, so one table can be live at a time.
        static inline CSamplerImageTable * ms_pTable = nullptr;

        eSShaderSampler::SImageHooks                 m_Saved;
        // A list, because both maps and the samplers keep addresses into it; a vector would move
        // its elements as it grows, for instance while a probe is still adding images.
        std::list<SImage>                            m_arrImages;
        std::map<std::string, SImage *>              m_mapByName;
        std::map<eCImageResource2 const *, SImage *> m_mapByImage;
    };

    // The images first, so that the pools release their references before
    // the images go.
    struct SamplerTest : ::testing::Test
    {
        // The name given here is the one that turns up in the lookups, as in "tex2D(
        // g_SamplerData[0], ... )". Tests that need a full pool take seven slots first.
        SamplerTest() { m_Samplers.Create(bCString("g_SamplerData"), 9, 7); }

        // Creates a source the way the property system does, including the initialisation step
        // after construction, and notes it for TearDown. The fixture owns the reference, so a test
        // must not release the result itself.
        template <typename T> T * New()
        {
            T * pSource = static_cast<T *>(T::CreateObject());
            pSource->PostInitializeProperties();
            m_arrSources.push_back(pSource);
            return pSource;
        }
        // Runs before the fixture's members are destroyed, so the sources go while the pools and
        // images they refer to still exist.
        void TearDown() override
        {
            for (eCShaderEllementBase * pSource : m_arrSources)
                pSource->ReleaseReference();
        }
        // Starts a fresh allocation round and takes a_iTaken slots before the source asks for one.
        // With 0 the source gets slot 0, the default of Shown; with 7 none is left for it.
        void Update(eCShaderEllementBase & a_Source, TSI32 a_iTaken = 0)
        {
            m_Samplers.ResetAllocation();
            for (TSI32 i = 0; i < a_iTaken; ++i)
                m_Samplers.AllocSampler();
            a_Source.UpdateShaderConstants(m_Vertex, m_Pixel, m_Samplers);
        }
        // An empty entry appears as "(none)", which keeps a list holding one missing image apart
        // from a list with no entries.
        std::vector<std::string> Names(eCColorSrcSampler const & a_Sampler) const
        {
            std::vector<std::string> arrNames;
            for (TSI32 i = 0; i < a_Sampler.GetImages().GetCount(); ++i)
                arrNames.push_back(m_Images.NameOf(a_Sampler.GetImages()[i]));
            return arrNames;
        }
        // Reads the texture in the slot itself, not the sampler's idea of it. The cast is needed
        // because this method is const, and nothing is changed through it.
        std::string Shown(TSI32 a_iSlot = 0) const
        {
            return m_Images.NameOf(const_cast<eCShaderSamplerPool &>(m_Samplers).GetSampler(a_iSlot).GetResource());
        }

        CSamplerImageTable                  m_Images;
        // Neither constant pool gets registers here. The test with a linked scale calls Create on
        // m_Vertex itself, since that source needs a constant to name in its expression.
        eCShaderConstantPool                m_Vertex{eCShaderConstantRegisters::EKind_Vertex};
        eCShaderConstantPool                m_Pixel{eCShaderConstantRegisters::EKind_Pixel};
        eCShaderSamplerPool                 m_Samplers;
        std::vector<eCShaderEllementBase *> m_arrSources;
    };

    // Numbers start at 1 and have no leading zeros: "lava_a" with 3 adds lava_a1.tga to
    // lava_a3.tga. The missing number 4 is the gap that ends the sequence.
    void AddSequence(CSamplerImageTable & a_Images, std::string const & a_strStem, TSI32 a_iCount)
    {
        for (TSI32 i = 1; i <= a_iCount; ++i)
            a_Images.Add(a_strStem + std::to_string(i) + ".tga");
    }
} // namespace

// A title ending in _a1 or _s1 starts a probe that counts upward until a look-up misses or finds
// an image that does not exist. Two or more images make a sequence; one alone stays a single
// image, whatever its name says.
TEST_F(SamplerTest, AFileNameResolvesToASingleImageOrANumberedSequenceUpToItsFirstGap)
{
    m_Images.Add("rock.tga");
    AddSequence(m_Images, "lava_a", 3);
    // The capital S checks that the marker is recognised in either case, while the probed names
    // keep the spelling they were given.
    AddSequence(m_Images, "door_S", 3);
    m_Images.Add("ice_a1.tga");
    // A title of two characters, shorter than the _a1 ending, so the test for the marker has to
    // cope with too little text.
    m_Images.Add("ab.tga");
    // An image can be known and still not exist. As the first image it stays in the list, as
    // gone.tga does; as a later one it ends the sequence, as mud_s2.tga does.
    m_Images.Add("gone.tga", false);
    m_Images.Add("mud_s1.tga");
    m_Images.Add("mud_s2.tga", false);
    struct SCase
    {
        char const *             m_pcPath;
        eEColorSrcSamplerType    m_enuType;
        std::vector<std::string> m_arrImages;
        std::vector<std::string> m_arrAsked;
    };
    // The look-ups show where a probe stops. lava_a1.tga finds three images and asks a fourth
    // time, for lava_a4.tga, to meet the gap. missing_a1.tga misses at once, so nothing further is
    // asked and one empty entry remains. An empty path asks for nothing and leaves no entry at
    // all.
    SCase const arrCases[] = {
        {"rock.tga", eEColorSrcSamplerType_Single, {"rock.tga"}, {"rock.tga"}},
        {"lava_a1.tga",
         eEColorSrcSamplerType_Animated,
         {"lava_a1.tga", "lava_a2.tga", "lava_a3.tga"},
         {"lava_a1.tga", "lava_a2.tga", "lava_a3.tga", "lava_a4.tga"}},
        {"door_S1.tga",
         eEColorSrcSamplerType_Switched,
         {"door_S1.tga", "door_S2.tga", "door_S3.tga"},
         {"door_S1.tga", "door_S2.tga", "door_S3.tga", "door_S4.tga"}},
        {"ice_a1.tga", eEColorSrcSamplerType_Single, {"ice_a1.tga"}, {"ice_a1.tga", "ice_a2.tga"}},
        {"ab.tga", eEColorSrcSamplerType_Single, {"ab.tga"}, {"ab.tga"}},
        {"missing_a1.tga", eEColorSrcSamplerType_Single, {"(none)"}, {"missing_a1.tga"}},
        {"gone.tga", eEColorSrcSamplerType_Single, {"gone.tga"}, {"gone.tga"}},
        {"mud_s1.tga", eEColorSrcSamplerType_Single, {"mud_s1.tga"}, {"mud_s1.tga", "mud_s2.tga"}},
        {"", eEColorSrcSamplerType_Single, {}, {}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcPath);
        eCColorSrcSampler * pSampler = New<eCColorSrcSampler>();
        pSampler->SetImageFilePath(bCString("x_a1.tga")); // a type to replace
        // Drops the look-up made for the first path, so the comparison covers the path of the case
        // alone.
        m_Images.m_arrAsked.clear();
        pSampler->SetImageFilePath(bCString(Case.m_pcPath));
        EXPECT_EQ(pSampler->GetSamplerType(), Case.m_enuType);
        EXPECT_EQ(Names(*pSampler), Case.m_arrImages);
        EXPECT_EQ(m_Images.m_arrAsked, Case.m_arrAsked);
        EXPECT_EQ(pSampler->IsTimed(), Case.m_enuType == eEColorSrcSamplerType_Animated);
        EXPECT_EQ(pSampler->IsSwitch(), Case.m_enuType == eEColorSrcSamplerType_Switched);
        // The test for an empty list guards GetImages()[0] below, which has no element to give for
        // the empty path. For missing_a1.tga that element is itself null, so both branches agree.
        bool const bSingle = Case.m_enuType == eEColorSrcSamplerType_Single && !Case.m_arrImages.empty();
        EXPECT_EQ(pSampler->GetImageResource(), bSingle ? pSampler->GetImages()[0] : nullptr)
            << "a sequence shows no single image";
    }
}

TEST_F(SamplerTest, ASequenceThatNeverEndsStopsAtTheProbesCap)
{
    // From here a miss is answered with a new image, and the cap is the one thing left to stop the
    // probe.
    m_Images.m_bEverything       = true;
    eCColorSrcSampler * pSampler = New<eCColorSrcSampler>();
    pSampler->SetImageFilePath(bCString("noise_a1.dds"));
    EXPECT_EQ(pSampler->GetSamplerType(), eEColorSrcSamplerType_Animated);
    ASSERT_EQ(pSampler->GetImages().GetCount(), eCColorSrcSampler::ms_iMaxSequenceImages);
    // Numbering starts at 1, so index 1023 holds number 1024. The count of look-ups equals the
    // count of images: the probe stops on the cap without the extra miss that ends a finite
    // sequence.
    EXPECT_EQ(m_Images.NameOf(pSampler->GetImages()[1023]), "noise_a1024.dds");
    EXPECT_EQ(m_Images.m_arrAsked.size(), 1024u) << "no probe beyond the cap";
}

TEST_F(SamplerTest, TheSamplerRecordIsWrittenOnEachUpdateAndAgainOnAnyPropertyChange)
{
    m_Images.Add("rock.tga");
    eCColorSrcSampler * pSampler = New<eCColorSrcSampler>();
    pSampler->SetImageFilePath(bCString("rock.tga"));
    pSampler->SetTexRepeatU(eEColorSrcSampleTexRepeat_Clamp);
    pSampler->SetTexRepeatV(eEColorSrcSampleTexRepeat_Mirror);
    pSampler->SetSRGBRead(true);
    // The sampler has no slot before its first update, so the four setters above have changed its
    // own properties and left the pool alone.
    EXPECT_EQ(m_Samplers.GetSampler(0).GetResource(), nullptr) << "nothing written without a sampler";
    Update(*pSampler);
    ASSERT_TRUE(pSampler->GetSamplerHandle().IsValid());
    // Points straight at the slot, so later changes can be read, and spoiled by hand, through the
    // same pointer.
    eSShaderSampler * pRecord = m_Samplers.AccessSampler(0);
    // The filters and the LOD bias are expected to be the same after each change; address modes
    // and the sRGB flag are what varies. In the address modes Wrap is written as 1, Mirror as 2
    // and Clamp as 3.
    auto const        Expect  = [&](TSU32 a_u32U, TSU32 a_u32V, bool a_bSRGB, char const * a_pcWhen)
    {
        EXPECT_EQ(pRecord->m_u32AddressU, a_u32U) << a_pcWhen;
        EXPECT_EQ(pRecord->m_u32AddressV, a_u32V) << a_pcWhen;
        EXPECT_EQ(pRecord->m_u32MagFilter, 2u) << a_pcWhen;
        EXPECT_EQ(pRecord->m_u32MinFilter, 0xABABABABu) << a_pcWhen;
        EXPECT_EQ(pRecord->m_u32MipFilter, 2u) << a_pcWhen;
        EXPECT_EQ(pRecord->m_u32MipLODBias, 0u) << a_pcWhen;
        EXPECT_EQ(pRecord->m_bSRGB, a_bSRGB) << a_pcWhen;
        EXPECT_EQ(Shown(), "rock.tga") << a_pcWhen;
    };
    Expect(3, 2, true, "after the update");
    // Spoil the record; a change of an unrelated property writes it whole.
    *pRecord                = eSShaderSampler();
    // Differs from the value the sampler writes here, so the next check shows that this field is
    // rewritten along with the rest.
    pRecord->m_u32MinFilter = 7;
    pSampler->SetAnimationSpeed(5.0f);
    Expect(3, 2, true, "after AnimationSpeed");
    pSampler->SetTexRepeatU(eEColorSrcSampleTexRepeat_Wrap);
    pSampler->SetSRGBRead(false);
    Expect(1, 2, false, "after TexRepeatU and SRGBRead");
    // A stored repeat outside the table leaves that address mode alone.
    pSampler->SetTexRepeatV(static_cast<eEColorSrcSampleTexRepeat>(7));
    Expect(1, 2, false, "after a repeat outside the table");
    // Changed by hand to tell "left alone" from "written again with the old value": the next
    // property change rewrites the record, yet V stays 3 and does not go back to 2.
    pRecord->m_u32AddressV = 3;
    pSampler->SetSwitchBegin(1);
    Expect(1, 3, false, "the unknown repeat still leaves it");
}

// The index is speed times seconds, cut to an integer and taken modulo the image count. A negative
// remainder is moved up by the count, so running backwards stays inside the list.
TEST_F(SamplerTest, AnAnimatedSequenceShowsTheImageOfTheTimeTruncatedAndWrappedIntoTheList)
{
    AddSequence(m_Images, "lava_a", 3);
    eCColorSrcSampler * pSampler = New<eCColorSrcSampler>();
    pSampler->SetImageFilePath(bCString("lava_a1.tga"));
    pSampler->SetAnimationSpeed(2.0f);
    pSampler->SetTime(2.0f);
    EXPECT_EQ(Shown(), "(none)") << "no sampler held: nothing written";
    // Gives the sampler slot 0; from here on SetTime has somewhere to put its image.
    Update(*pSampler);
    struct SCase
    {
        TSF32        m_fSpeed;
        TSF32        m_fSeconds;
        char const * m_pcShown;
    };
    TSF32 const fNaN       = std::numeric_limits<TSF32>::quiet_NaN();
    // In the first row 2 x 1.6 is 3.2, cut to 3, and 3 mod 3 is 0, the first image. In the row
    // with -4 the remainder is -1, and adding 3 gives index 2, the third image. For the last three
    // rows -2^31 leaves the remainder -2, which becomes index 1, hence lava_a2.tga.
    SCase const arrCases[] = {
        {2.0f, 1.6f, "lava_a1.tga"},   // 3 mod 3
        {2.0f, 2.0f, "lava_a2.tga"},   // 4 mod 3
        {2.0f, 0.4f, "lava_a1.tga"},   // 0
        {2.0f, 1.4f, "lava_a3.tga"},   // 2
        {-1.0f, 1.0f, "lava_a3.tga"},  // -1 wraps to the last image
        {-2.0f, 2.0f, "lava_a3.tga"},  // -4
        {fNaN, 1.0f, "lava_a2.tga"},   // the integer indefinite value, -2^31 mod 3
        {1e30f, 1.0f, "lava_a2.tga"},  // beyond the 32-bit range: the same
        {-1e30f, 1.0f, "lava_a2.tga"}, // and below it
    };
    for (SCase const & Case : arrCases)
    {
        // Writes the field directly. The setter would count as a property change and rewrite the
        // whole record, and the image seen below has to come from SetTime.
        pSampler->AccessAnimationSpeed() = Case.m_fSpeed;
        pSampler->SetTime(Case.m_fSeconds);
        EXPECT_EQ(Shown(), Case.m_pcShown) << Case.m_fSpeed << " x " << Case.m_fSeconds;
    }
    // Animating is a switch of the held texture, never of the states.
    m_Samplers.AccessSampler(0)->m_u32AddressU = 3;
    // The speed is still -1e30 from the last case, so the image stays lava_a2.tga, the name
    // expected after the switch call below.
    pSampler->SetTime(2.0f);
    EXPECT_EQ(m_Samplers.GetSampler(0).m_u32AddressU, 3u);
    // A switched sampler ignores time, an animated one switch values.
    pSampler->SetSwitch(2);
    EXPECT_EQ(Shown(), "lava_a2.tga");
    EXPECT_EQ(pSampler->GetSwitchImage(2), nullptr);
}

// A value up to SwitchBegin shows the first image. Above it, the distance from SwitchBegin is the
// step, which the repeat mode folds into the list. With five images and SwitchBegin 2, the value 9
// is step 7.
TEST_F(SamplerTest, SwitchValuesFromSwitchBeginOnPickTheImageByTheRepeatMode)
{
    AddSequence(m_Images, "flag_s", 5);
    eCColorSrcSampler * pSampler = New<eCColorSrcSampler>();
    pSampler->SetImageFilePath(bCString("flag_s1.tga"));
    pSampler->SetSwitchBegin(2);
    ASSERT_EQ(pSampler->GetSamplerType(), eEColorSrcSamplerType_Switched);
    // Turns the shown image into a zero-based index: in "flag_s4.tga" the character at position 6
    // is '4', which gives 3. "(none)" is too short to pass the length test and gives -1, so a
    // missing image cannot look like the first one.
    auto const Index = [&](TSI32 a_iValue)
    {
        std::string const strName = m_Images.NameOf(pSampler->GetSwitchImage(a_iValue));
        return strName.size() > 7 ? strName[6] - '1' : -1;
    };
    // The smallest integer is here because taking SwitchBegin from it does not fit 32 bits; the
    // result must still be the first image, not one from a wrapped difference.
    for (TSI32 iValue : {0, 1, 2, -5, std::numeric_limits<TSI32>::min()})
        for (TSI32 iRepeat = 0; iRepeat < 3; ++iRepeat)
        {
            pSampler->SetSwitchRepeat(static_cast<eEColorSrcSwitchRepeat>(iRepeat));
            EXPECT_EQ(Index(iValue), 0) << "value " << iValue << ", repeat " << iRepeat;
        }
    pSampler->SetSwitchRepeat(eEColorSrcSwitchRepeat_Repeat);
    // Step 7 modulo 5 images is 2.
    EXPECT_EQ(Index(9), 2);
    pSampler->SetSwitchRepeat(eEColorSrcSwitchRepeat_Clamp);
    // Step 7 lies beyond the last index and is held at 4, as is the step from the largest integer.
    EXPECT_EQ(Index(9), 4);
    EXPECT_EQ(Index(std::numeric_limits<TSI32>::max()), 4);
    pSampler->SetSwitchRepeat(eEColorSrcSwitchRepeat_PingPong);
    std::vector<TSI32> arrPingPong;
    // Eleven values cover more than one full swing. With five images the swing is 8 steps long:
    // steps 0 to 4 climb, step 5 gives 8 - 5 = 3, step 8 is back at 0. The end images are shown
    // once per turn, not twice.
    for (TSI32 iValue = 2; iValue <= 12; ++iValue)
        arrPingPong.push_back(Index(iValue));
    EXPECT_EQ(arrPingPong, (std::vector<TSI32>{0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2}));
    // A stored mode outside the table shows the switch value itself, kept
    // inside the list.
    pSampler->SetSwitchRepeat(static_cast<eEColorSrcSwitchRepeat>(9));
    // A known mode would take SwitchBegin off first and give 3 - 2 = 1. Here 3 is used as the
    // index, 40 is held at 4 and -3 at 0.
    EXPECT_EQ(Index(3), 3) << "without SwitchBegin";
    EXPECT_EQ(Index(40), 4);
    EXPECT_EQ(Index(-3), 0);
    // SetSwitch puts the image into the held sampler only.
    pSampler->SetSwitch(3);
    EXPECT_EQ(Shown(), "(none)");
    Update(*pSampler);
    EXPECT_EQ(Shown(), "flag_s1.tga") << "the update shows the first image";
    pSampler->SetSwitch(3);
    // The mode is still the one outside the table, so the value 3 is index 3, the fourth image.
    EXPECT_EQ(Shown(), "flag_s4.tga");
    pSampler->SetTime(10.0f);
    EXPECT_EQ(Shown(), "flag_s4.tga") << "time does not move a switched sampler";
}

TEST_F(SamplerTest, AnImageSetFromCodeNamesItselfWithoutAnnouncementAndNullClearsTheName)
{
    AddSequence(m_Images, "lava_a", 2);
    eCImageResource2 *  pDecal   = m_Images.Add("textures/decal.tga");
    eCColorSrcSampler * pSampler = New<eCColorSrcSampler>();
    // Begins as an animated sequence, to show that setting one image from code also ends the timed
    // state.
    pSampler->SetImageFilePath(bCString("lava_a1.tga"));
    ASSERT_TRUE(pSampler->IsTimed());
    Update(*pSampler);
    m_Images.m_arrAsked.clear();
    // The path is taken from the image through the file name hook, hence the "._ximg" ending. The
    // table has no image of that name, so looking it up would lose the image just set.
    pSampler->SetImageResource(pDecal);
    EXPECT_EQ(std::string(pSampler->GetImageFilePath().GetText()), "textures/decal._ximg");
    EXPECT_TRUE(m_Images.m_arrAsked.empty()) << "the name is stored, not looked up";
    EXPECT_EQ(pSampler->GetImageResource(), pDecal);
    EXPECT_FALSE(pSampler->IsTimed());
    EXPECT_EQ(Shown(), "textures/decal.tga");
    bTObjArray<bCString>              arrNames, arrOther;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    pSampler->GetDependencies(arrNames, arrOther, arrTemplates);
    ASSERT_EQ(arrNames.GetCount(), 1);
    EXPECT_EQ(std::string(arrNames[0].GetText()), "textures/decal._ximg");

    // Null empties both the path and the list. With no image to write, the slot keeps the decal
    // until something else is written there.
    pSampler->SetImageResource(nullptr);
    EXPECT_TRUE(pSampler->GetImageFilePath().IsEmpty());
    EXPECT_EQ(pSampler->GetImages().GetCount(), 0);
    EXPECT_EQ(Shown(), "textures/decal.tga") << "an empty list leaves the held texture";
    // Emptied so that the count below belongs to the second call alone.
    arrNames.RemoveAll();
    pSampler->GetDependencies(arrNames, arrOther, arrTemplates);
    ASSERT_EQ(arrNames.GetCount(), 1) << "an empty list names the path as it stands";
    EXPECT_TRUE(arrNames[0].IsEmpty());
}

// The three queries treat the list differently. Dependencies name the file of each image present;
// prefetch takes a whole animation but just the selected image of a switched sequence; the preview
// grows to fit a single image that exists.
TEST_F(SamplerTest, DependenciesPrefetchAndPreviewFollowTheImageList)
{
    AddSequence(m_Images, "lava_a", 3);
    AddSequence(m_Images, "door_s", 3);
    m_Images.Add("big.tga", true, 512, 64);
    m_Images.Add("gone.tga", false, 2048, 2048);
    struct SCase
    {
        char const *             m_pcPath;
        std::vector<std::string> m_arrFiles;
        std::vector<std::string> m_arrPrefetched; // with switch value 1
        TSI32                    m_iWidth, m_iHeight;
    };
    // Switch value 1 selects door_s2.tga, so that one is prefetched. big.tga is 512 x 64, and each
    // axis takes the larger of image and given size: 512 x 100. gone.tga is named and prefetched,
    // but its 2048 x 2048 is ignored because the image does not exist. nothing.tga leaves one
    // empty entry, which adds no file.
    SCase const arrCases[] = {
        {"lava_a1.tga",
         {"lava_a1._ximg", "lava_a2._ximg", "lava_a3._ximg"},
         {"lava_a1.tga", "lava_a2.tga", "lava_a3.tga"},
         100,
         100},
        {"door_s1.tga", {"door_s1._ximg", "door_s2._ximg", "door_s3._ximg"}, {"door_s2.tga"}, 100, 100},
        {"big.tga", {"big._ximg"}, {"big.tga"}, 512, 100},
        {"gone.tga", {"gone._ximg"}, {"gone.tga"}, 100, 100},
        {"nothing.tga", {}, {}, 100, 100},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcPath);
        eCColorSrcSampler * pSampler = New<eCColorSrcSampler>();
        pSampler->SetImageFilePath(bCString(Case.m_pcPath));
        bTObjArray<bCString>              arrNames, arrOther;
        bTObjArray<eCTemplateEntityProxy> arrTemplates;
        pSampler->GetDependencies(arrNames, arrOther, arrTemplates);
        std::vector<std::string> arrFiles;
        for (TSI32 i = 0; i < arrNames.GetCount(); ++i)
            arrFiles.push_back(arrNames[i].GetText());
        EXPECT_EQ(arrFiles, Case.m_arrFiles) << "an empty entry is passed over";
        m_Images.m_arrPrefetched.clear();
        // The result is true even for nothing.tga: having no image to load does not count as a
        // failure.
        EXPECT_TRUE(pSampler->Prefetch(false, 1));
        EXPECT_EQ(m_Images.m_arrPrefetched, Case.m_arrPrefetched);
        bCPoint const ptSize = pSampler->GetPreviewSize(bCPoint(100, 100));
        EXPECT_EQ(ptSize.GetX(), Case.m_iWidth);
        EXPECT_EQ(ptSize.GetY(), Case.m_iHeight);
    }
}

// Both slashes count as separators, and the later of the two decides: "textures/stone\wall.tga" is
// cut at the backslash.
TEST_F(SamplerTest, CleaningTheFileNameKeepsThePartAfterTheLastSeparatorAndLooksItUpAgain)
{
    m_Images.Add("wall.tga");
    struct SCase
    {
        char const * m_pcPath;
        char const * m_pcCleaned;
        TSI32        m_iImages;
    };
    SCase const arrCases[] = {
        {"textures\\stone\\wall.tga", "wall.tga", 1},
        {"textures/stone\\wall.tga", "wall.tga", 1},
        {"wall.tga", "wall.tga", 1},
        {"textures/", "", 0},
        {"", "", 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcPath);
        eCColorSrcSampler * pSampler = New<eCColorSrcSampler>();
        // The table matches names exactly, so a path with a folder misses here. The image found
        // after cleaning therefore comes from the second look-up.
        pSampler->SetImageFilePath(bCString(Case.m_pcPath));
        m_Images.m_arrAsked.clear();
        pSampler->CleanupFileNames();
        EXPECT_EQ(std::string(pSampler->GetImageFilePath().GetText()), Case.m_pcCleaned);
        EXPECT_EQ(pSampler->GetImages().GetCount(), Case.m_iImages);
        // A look-up is expected just when cleaning changed the name and left something of it.
        // "wall.tga" is unchanged and keeps its image without asking; "textures/" becomes empty
        // and has nothing to ask for.
        bool const bChanged = std::string(Case.m_pcPath) != Case.m_pcCleaned;
        EXPECT_EQ(m_Images.m_arrAsked.size(), bChanged && *Case.m_pcCleaned ? 1u : 0u);
        if (Case.m_iImages)
        {
            EXPECT_EQ(m_Images.NameOf(pSampler->GetImages()[0]), "wall.tga");
        }

        // The cube sampler cleans its path by the same rule but holds one image instead of a list,
        // so a cleaned-away name shows as a null cube.
        eCColorSrcCubeSampler * pCube = New<eCColorSrcCubeSampler>();
        pCube->SetImageFilePath(bCString(Case.m_pcPath));
        pCube->CleanupFileNames();
        EXPECT_EQ(std::string(pCube->GetImageFilePath().GetText()), Case.m_pcCleaned);
        EXPECT_EQ(m_Images.NameOf(pCube->GetCubeImage()), Case.m_iImages ? "wall.tga" : "(none)");
    }
}

TEST_F(SamplerTest, InTheDefaultMaterialTheSamplersGiveTheirDeclarationAndLookups)
{
    eCColorSrcSampler *     pSampler = New<eCColorSrcSampler>();
    eCColorSrcCubeSampler * pCube    = New<eCColorSrcCubeSampler>();
    // Reset once and then updated in turn, so the two samplers get slots 0 and 1. The fixture's
    // Update resets before each source and would give both of them slot 0.
    m_Samplers.ResetAllocation();
    pSampler->UpdateShaderConstants(m_Vertex, m_Pixel, m_Samplers);
    pCube->UpdateShaderConstants(m_Vertex, m_Pixel, m_Samplers);
    CSamplerDeclarations arrDeclarations;
    TSI32                iCounter = 0;
    // Takes the number in iCounter for its interpolator and raises the counter to 1. The second
    // call finds the number already taken and succeeds without adding anything; the cube sampler
    // looks up by reflection and declares nothing.
    EXPECT_TRUE(pSampler->GetDeclarations(arrDeclarations, iCounter, false));
    EXPECT_TRUE(pSampler->GetDeclarations(arrDeclarations, iCounter, false)) << "one interpolator a compilation";
    EXPECT_TRUE(pCube->GetDeclarations(arrDeclarations, iCounter, false));
    ASSERT_EQ(arrDeclarations.GetCount(), 1);
    EXPECT_EQ(std::string(arrDeclarations[0].m_strName.GetText()), "XFX_VS_TEX0");
    EXPECT_EQ(std::string(arrDeclarations[0].m_strValue.GetText()), "XFX_VS_INPUT_TEX0");
    EXPECT_EQ(iCounter, 1);
    bCString strCode;
    EXPECT_TRUE(pSampler->GetImplementation(arrDeclarations, strCode, false));
    // The vertex side declares XFX_VS_TEX0 and the pixel side reads the same number as
    // XFX_PS_TEX0, so both texts must come from the one stored interpolator.
    EXPECT_EQ(std::string(strCode.GetText()), "tex2D( g_SamplerData[0], XFX_PS_TEX0 )");
    strCode.Clear();
    EXPECT_TRUE(pCube->GetImplementation(arrDeclarations, strCode, false));
    EXPECT_EQ(std::string(strCode.GetText()), "texCUBE( g_SamplerData[1], XFX_PS_REFLECT )");

    // A full pool: the 2D sampler declines, the cube sampler's lookup names
    // no sampler and so fails to compile; neither writes a state.
    Update(*pSampler, 7);
    Update(*pCube, 7);
    EXPECT_EQ(pSampler->GetInterpolator(), -1) << "the update starts the compilation afresh";
    // Leftover text would show up in the exact comparisons below.
    strCode = bCString("stale");
    EXPECT_FALSE(pSampler->GetImplementation(arrDeclarations, strCode, false));
    EXPECT_TRUE(pCube->GetImplementation(arrDeclarations, strCode, false));
    EXPECT_EQ(std::string(strCode.GetText()), "texCUBE( , XFX_PS_REFLECT )");
    // The sky dome sampler shares the cube lookup's form, down to the gap where the sampler name
    // would stand.
    eCColorSrcSkydomeSampler * pSky = New<eCColorSrcSkydomeSampler>();
    Update(*pSky, 7);
    EXPECT_TRUE(pSky->GetImplementation(arrDeclarations, strCode, false));
    EXPECT_EQ(std::string(strCode.GetText()), "texCUBE( , XFX_PS_REFLECT )");
}

// Chains sampler, scale and vertex coordinate set 1. The sampler is the one called here, so the
// scale can reach its constant and its expression only through the sampler passing the calls on.
TEST_F(SamplerTest, ALinkedCoordinateSourceGivesTheDeclarationItsExpression)
{
    eCColorSrcSampler *  pSampler = New<eCColorSrcSampler>();
    eCTexCoordSrcScale * pScale   = New<eCTexCoordSrcScale>();
    pSampler->GetTexCoordSrc().SetShaderEllement(pScale);
    pScale->GetTexCoordSrc().SetVertexTexCoord(1);
    m_Samplers.ResetAllocation();
    // The scale needs a register of this pool; its name and index appear in the expression as
    // g_vShaderData[0].
    m_Vertex.Create(bCString("g_vShaderData"), 232, 20, 0);
    pScale->SetConstantsPending(true);
    pSampler->UpdateShaderConstants(m_Vertex, m_Pixel, m_Samplers);
    CSamplerDeclarations arrDeclarations;
    // Starts at 3 to show that the number comes from the caller's counter: the names end in TEX3,
    // not TEX0.
    TSI32                iCounter = 3;
    EXPECT_TRUE(pSampler->GetDeclarations(arrDeclarations, iCounter, true));
    ASSERT_EQ(arrDeclarations.GetCount(), 1);
    EXPECT_EQ(std::string(arrDeclarations[0].m_strName.GetText()), "XFX_VS_TEX3");
    EXPECT_EQ(std::string(arrDeclarations[0].m_strValue.GetText()), "( XFX_VS_INPUT_TEX1 * g_vShaderData[0].xy )");
    bCString strCode;
    EXPECT_TRUE(pSampler->GetImplementation(arrDeclarations, strCode, true));
    EXPECT_EQ(std::string(strCode.GetText()), "tex2D( g_SamplerData[0], XFX_PS_TEX3 )");
}

// Follows sharing through its two stages: declarations are first made one per sampler, and setting
// up the macros then merges those with equal values and renumbers the rest.
TEST_F(SamplerTest, TwoSamplersOnTheSameCoordinatesShareOneInterpolatorAfterTheMacrosAreSetUp)
{
    eCShaderDefault * pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
    pShader->PostInitializeProperties();
    pShader->Create();
    m_arrSources.push_back(pShader);
    eCColorSrcSampler * pDiffuse = New<eCColorSrcSampler>();
    eCColorSrcSampler * pOpacity = New<eCColorSrcSampler>();
    eCColorSrcSampler * pOther   = New<eCColorSrcSampler>();
    // Moves this one to set 1; the other two keep the default set 0, which is what makes them
    // mergeable.
    pOther->GetTexCoordSrc().SetVertexTexCoord(1);
    for (eCColorSrcSampler * pSampler : {pDiffuse, pOpacity, pOther})
        pShader->AddEllement(pSampler);
    pShader->AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(pDiffuse);
    pShader->AccessInput(eCShaderDefault::EInput_Opacity)->SetShaderEllement(pOpacity);
    pShader->AccessInput(eCShaderDefault::EInput_SelfIllumination)->SetShaderEllement(pOther);
    // The shader's own update takes no pools and covers the linked samplers in one go, giving them
    // the three slots seen in the texts below.
    pShader->UpdateShaderConstants();
    CSamplerDeclarations arrDeclarations;
    TSI32                iCounter = 0;
    ASSERT_TRUE(pShader->GetDeclarations(arrDeclarations, iCounter, false));
    EXPECT_EQ(iCounter, 3) << "each sampler declared its own interpolator";
    eCShaderMacroList List;
    // Changes arrDeclarations in place, so the loop below reads the merged and renumbered names.
    pShader->SetupShaderMacros(List, arrDeclarations, true);
    std::map<std::string, std::string> mapValues;
    // Counted over the array, because the map keeps one entry per name and would hide a duplicate
    // left by the merge.
    TSI32                              iVertexTex = 0;
    for (TSI32 i = 0; i < arrDeclarations.GetCount(); ++i)
    {
        std::string const strName = arrDeclarations[i].m_strName.GetText();
        mapValues[strName]        = arrDeclarations[i].m_strValue.GetText();
        iVertexTex += strName.rfind("XFX_VS_TEX", 0) == 0;
    }
    EXPECT_EQ(iVertexTex, 2) << "set 0 twice and set 1 once";
    // Renumbered from the last declaration up: set 1 comes first.
    EXPECT_EQ(mapValues["XFX_VS_TEX0"], "XFX_VS_INPUT_TEX1");
    EXPECT_EQ(mapValues["XFX_VS_TEX1"], "XFX_VS_INPUT_TEX0");
    // Diffuse and opacity now both read XFX_PS_TEX1 but keep samplers 0 and 1: the coordinates are
    // shared, the textures are not. The numbers inside these texts must follow the renumbering, or
    // the pixel side would read the wrong set.
    EXPECT_EQ(mapValues["XFX_PS_DIFFUSE"], "(tex2D( g_SamplerData[0], XFX_PS_TEX1 ))");
    EXPECT_EQ(mapValues["XFX_PS_OPACITY"], "(tex2D( g_SamplerData[1], XFX_PS_TEX1 ))");
    EXPECT_EQ(mapValues["XFX_PS_SELFILLUMINATION"], "(tex2D( g_SamplerData[2], XFX_PS_TEX0 ))");
}

// The images themselves are not expected in the stream; the copy finds them again from the path,
// so the table must still hold the sequence when it is read.
TEST_F(SamplerTest, ASamplerRecordRebuildsItsImagesWhileItsPropertiesAreRead)
{
    AddSequence(m_Images, "lava_a", 3);
    eCColorSrcSampler * pSampler = New<eCColorSrcSampler>();
    pSampler->SetImageFilePath(bCString("lava_a1.tga"));
    pSampler->SetAnimationSpeed(4.0f);
    pSampler->SetSwitchBegin(-3);
    pSampler->SetTexRepeatV(eEColorSrcSampleTexRepeat_Clamp);
    pSampler->GetTexCoordSrc().SetVertexTexCoord(2);
    Update(*pSampler);
    // A start other than 0 makes the stored number easy to tell from a fresh one. The declarations
    // must come after the update, which sets the interpolator back to -1.
    TSI32                iCounter = 5;
    CSamplerDeclarations arrDeclarations;
    pSampler->GetDeclarations(arrDeclarations, iCounter, false);
    ASSERT_EQ(pSampler->GetInterpolator(), 5);

    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pSampler);
    // Writing leaves the position at the end, so reading has to start with a seek to the
    // beginning.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_TRUE(pRead && pRead->IsKindOf(&eCColorSrcSampler::GetThisType()));
    eCColorSrcSampler * pCopy = static_cast<eCColorSrcSampler *>(pRead);
    // The object that was read carries its own reference and is handed to TearDown like the
    // others.
    m_arrSources.push_back(pCopy);
    EXPECT_EQ(Names(*pCopy), (std::vector<std::string>{"lava_a1.tga", "lava_a2.tga", "lava_a3.tga"}));
    EXPECT_TRUE(pCopy->IsTimed());
    EXPECT_EQ(pCopy->GetAnimationSpeed(), 4.0f);
    EXPECT_EQ(pCopy->GetSwitchBegin(), -3);
    EXPECT_EQ(static_cast<TSI32>(pCopy->GetTexRepeatV()), eEColorSrcSampleTexRepeat_Clamp);
    EXPECT_EQ(pCopy->GetTexCoordSrc().GetVertexTexCoord(), 2);
    EXPECT_EQ(pCopy->GetInterpolator(), 5) << "the stored number is kept";
    EXPECT_FALSE(pCopy->GetSamplerHandle().IsValid()) << "the sampler comes at the next update";

    // The native part alone: u16 1, the link (u32 set, 20-byte token), the
    // interpolator number, then the colour form.
    bCMemoryStream Native;
    // Writes the sampler's own part without the object header and properties, so fixed offsets can
    // be checked: 2 bytes of version, 4 of set and 20 of token put the interpolator at byte 26.
    pSampler->OnWrite(Native);
    Native.Seek(0, bEStreamSeekMode_Begin);
    TSU16 u16Version = 0;
    TSU32 u32Set     = 0;
    Native.Read(u16Version);
    Native.Read(u32Set);
    Native.Seek(20, bEStreamSeekMode_Current);
    TSI32 iInterpolator = 0;
    Native.Read(iInterpolator);
    EXPECT_EQ(u16Version, 1);
    EXPECT_EQ(u32Set, 2u);
    EXPECT_EQ(iInterpolator, 5);
}

// Unlike the 2D sampler, these two leave address modes and filters in the slot as they find them
// and replace just the texture.
TEST_F(SamplerTest, CubeAndSkyDomeSamplersWriteOnlyTheTextureOfTheirSampler)
{
    eCImageResource2 *      pSkyImage = m_Images.Add("sky.dds");
    eCColorSrcCubeSampler * pCube     = New<eCColorSrcCubeSampler>();
    EXPECT_EQ(std::string(pCube->GetEllementTypeName().GetText()), "Texture CubeSampler");
    // An empty path: the update leaves the texture empty, the lookup stays.
    Update(*pCube);
    EXPECT_EQ(Shown(), "(none)");
    bCString             strCode;
    CSamplerDeclarations arrDeclarations;
    // A missing image does not stop the lookup from being written: the sampler holds slot 0, and
    // the text depends on the slot, not on the texture.
    EXPECT_TRUE(pCube->GetImplementation(arrDeclarations, strCode, false));
    EXPECT_EQ(std::string(strCode.GetText()), "texCUBE( g_SamplerData[0], XFX_PS_REFLECT )");
    // A hand-made mark that the next path change and the next update must both leave standing.
    m_Samplers.AccessSampler(0)->m_u32AddressU = 3;
    pCube->SetImageFilePath(bCString("sky.dds"));
    EXPECT_EQ(Shown(), "sky.dds") << "a held sampler takes the new cube at once";
    Update(*pCube);
    EXPECT_EQ(m_Samplers.GetSampler(0).m_u32AddressU, 3u) << "states stay as the pool holds them";
    EXPECT_EQ(m_Samplers.GetSampler(0).m_u32MinFilter, 2u);
    // A failed look-up takes effect at once as well: the held slot is emptied and does not keep
    // the former sky.
    pCube->SetImageFilePath(bCString("missing.dds"));
    EXPECT_EQ(Shown(), "(none)");

    // The sky dome's image comes from the illumination system; none without.
    eCColorSrcSkydomeSampler * pSky = New<eCColorSrcSkydomeSampler>();
    EXPECT_EQ(std::string(pSky->GetEllementTypeName().GetText()), "Skydome Sampler");
    // Succeeds with no image source set, as there is nothing to load.
    EXPECT_TRUE(pSky->Prefetch());
    Update(*pSky);
    EXPECT_EQ(Shown(), "(none)");
    // Static so that the lambda below can read it without a capture, which a lambda must do
    // without to convert to a plain function pointer.
    static eCImageResource2 * s_pSky = nullptr;
    s_pSky                           = pSkyImage;
    eCColorSrcSkydomeSampler::SetSkydomeImageSource([]() { return s_pSky; });
    Update(*pSky);
    // The source is shared by the process, so it is taken away before the checks; the slot already
    // holds the image and still shows it.
    eCColorSrcSkydomeSampler::SetSkydomeImageSource(nullptr);
    EXPECT_EQ(Shown(), "sky.dds");
}

// An animated sampler has to be told the time and a switched one the switch value, so a new path
// must move it between the two lists and take it out of both for a single or empty one.
TEST_F(SamplerTest, TheSequenceTypeEntersAndLeavesTheTimedListAndTheMaterialsSwitchList)
{
    AddSequence(m_Images, "lava_a", 2);
    AddSequence(m_Images, "door_s", 2);
    m_Images.Add("rock.tga");
    // Static for the same reason as the sky image pointer: the registry callback has no capture.
    // It outlives a run of the test, hence the clear that follows.
    static std::vector<std::pair<eCShaderEllementBase *, bool>> s_arrTimed;
    s_arrTimed.clear();
    eCShaderEllementBase::SetTimedRegistry([](eCShaderEllementBase * a_pEllement, bool a_bAdd)
                                           { s_arrTimed.emplace_back(a_pEllement, a_bAdd); });
    eCShaderDefault * pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
    m_arrSources.push_back(pShader);
    eCColorSrcSampler * pSampler = New<eCColorSrcSampler>();
    // The switch list belongs to the material, so the sampler must be added to it before a path
    // can enter it there.
    pShader->AddEllement(pSampler);
    struct SCase
    {
        char const * m_pcPath;
        bool         m_bTimed;
        TSI32        m_iSwitchList;
    };
    // The order matters, since each path is set on the same sampler and starts from the state the
    // one before left. door_s1.tga comes twice to show that a second switched path does not list
    // the sampler again.
    SCase const arrCases[] = {{"lava_a1.tga", true, 0}, {"door_s1.tga", false, 1}, {"door_s1.tga", false, 1},
                              {"rock.tga", false, 0},   {"lava_a1.tga", true, 0},  {"", false, 0}};
    bool        bTimed     = false;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcPath);
        s_arrTimed.clear();
        pSampler->SetImageFilePath(bCString(Case.m_pcPath));
        EXPECT_EQ(pShader->GetSwitchEllementCount(), Case.m_iSwitchList) << "listed once at most";
        std::vector<std::pair<eCShaderEllementBase *, bool>> arrExpected;
        // The registry should hear of changes alone: from lava_a1.tga to door_s1.tga it gets one
        // removal, and from there to rock.tga nothing.
        if (Case.m_bTimed != bTimed)
            arrExpected.emplace_back(pSampler, Case.m_bTimed);
        EXPECT_EQ(s_arrTimed, arrExpected);
        bTimed = Case.m_bTimed;
    }
    pSampler->SetImageFilePath(bCString("lava_a1.tga"));
    s_arrTimed.clear();
    // Clearing the image from code has to leave the timed list just as an empty path does;
    // otherwise the sampler would go on receiving the time with no images to show.
    pSampler->SetImageResource(nullptr);
    EXPECT_EQ(s_arrTimed, (std::vector<std::pair<eCShaderEllementBase *, bool>>{{pSampler, false}}));
    // The callback is shared by the process and is removed here, so the releases in TearDown no
    // longer reach this test's log.
    eCShaderEllementBase::SetTimedRegistry(nullptr);
}
