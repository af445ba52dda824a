/*
 * Runs the animation kit for the engine and keeps a cache of motions sorted by name. Initialize
 * starts the kit on the engine's memory and installs the callback, Process has the kit update its
 * actors with the camera's frustum, and Shutdown stops the kit. PostInitialize fills the cache
 * from a folder and sorts it; the lookups by name are binary searches and rely on that order.
 * Variations are expected right behind their base motion, so a variation is an index offset from
 * the base.
 */
#include "engine/components/animation2/ts_animation2admin.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/animation2/ts_actorupdatecallback.h"
#include "engine/components/animation2/ts_animationoptions.h"
#include "engine/components/animation2/ts_motioneventhandler.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_statistic.h"
#include "engine/core/ts_timer.h"
#include "platform/emfx/ts_emfx.h"
#include "winframe/ts_virtualfile.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCAnimation2Admin, eCEngineComponentBase)

namespace
{
    // Folder recursion ends here, so a link cycle in a physical mount cannot recurse without end.
    constexpr TSI32 g_iMaxFolderDepth = 64;

    // Shared by the whole process and read in PostInitialize, so it has to be set before that;
    // while it is null the cache stays empty.
    eCAnimation2Admin::eFAnimationFolderQuery g_pfnFolderQuery = nullptr;

    // The kit's memory functions, forwarded to the memory admin without source information.
    void * KitAllocate(std::size_t a_Size)
    {
        // Malloc takes 32 bits: without the test a request of 0x100000010 bytes would be cut to
        // 0x10 and succeed with a block far too small.
        return a_Size > 0xFFFFFFFFu ? nullptr : bCMemoryAdmin::GetInstance().Malloc(static_cast<TSU32>(a_Size));
    }
    void * KitReallocate(void * a_pBlock, std::size_t a_Size)
    {
        // A refused size leaves the old block untouched, and it still belongs to the caller.
        return a_Size > 0xFFFFFFFFu ? nullptr
                                    : bCMemoryAdmin::GetInstance().Realloc(a_pBlock, static_cast<TSU32>(a_Size));
    }
    void KitFree(void * a_pBlock)
    {
        bCMemoryAdmin::GetInstance().Free(a_pBlock);
    }

    // A kit object made through the kit's allocator with a category and an alignment of 4.
    template <typename T> T * MakeKitObject(std::uint32_t a_u32Category)
    {
        // The kit takes these objects over, so they must come from its own allocator; this works
        // only after CoreStart. Null when no memory is left.
        void * pBlock = AnimKit::Allocate(sizeof(T), a_u32Category, 4);
        return pBlock ? new (pBlock) T() : nullptr;
    }

    // The name with its variation digits (third- and second-last characters) set to "00".
    bCString BaseName(bCString const & a_strName)
    {
        // "hit_12x" becomes "hit_00x": the last character is kept, so names that differ there have
        // different bases. Names under three characters come back unchanged.
        bCString    strBase = a_strName;
        TSI32 const iLength = strBase.GetLength();
        if (iLength >= 3)
        {
            strBase.SetAt(iLength - 3, '0');
            strBase.SetAt(iLength - 2, '0');
        }
        return strBase;
    }

    // Asks the admin for the callback at each Update instead of keeping it, because the kit may
    // have replaced or freed it; the page then shows zeros. The admin must outlive this object.
    class eCStatisticAnimationAdmin : public eCStatisticText
    {
    public:
        explicit eCStatisticAnimationAdmin(eCAnimation2Admin & a_Admin)
            : eCStatisticText(bCString("Animation Actors")), m_Admin(a_Admin)
        {
        }

        void Update() override
        {
            RemoveAllItems();
            TSActorUpdateCallBack const * pCallBack   = m_Admin.GetActorUpdateCallBack();
            TSU32 const                   u32Roots    = pCallBack ? pCallBack->GetProcessedRootActors() : 0;
            TSU32 const                   u32Attached = pCallBack ? pCallBack->GetProcessedAttachments() : 0;
            TSU32 const                   u32VisRoots = pCallBack ? pCallBack->GetVisibleRootActors() : 0;
            TSU32 const                   u32VisAtt   = pCallBack ? pCallBack->GetVisibleAttachments() : 0;
            AddItem(bCString("Number of processed animation actors:"), 0xFFFFFFFF, 0);
            AddItem(bCString::GetFormattedString("Root actors (skeletons / monsters): %u", u32Roots), 0xFFFFFF00, 20);
            AddItem(bCString::GetFormattedString("Attachments (heads / bodys): %u", u32Attached), 0xFFFFFF00, 20);
            AddItem(bCString("Number of visible animation actors:"), 0xFFFFFFFF, 0);
            AddItem(bCString::GetFormattedString("Root actors (skeletons / monsters): %u", u32VisRoots), 0xFFFFFF00,
                    20);
            AddItem(bCString::GetFormattedString("Attachments (heads / bodys): %u", u32VisAtt), 0xFFFFFF00, 20);
        }

    private:
        eCAnimation2Admin & m_Admin;
    };
} // namespace

// The motions with their lower-case names and the variation counts read from the file names.
// LowerBound holds only while the items are sorted.
struct eCAnimation2Admin::eSCache
{
    struct eSItem
    {
        eCMotionResource2 * m_pMotion = nullptr;
        bCString            m_strName;
        TSU8                m_u8Variations = 0;
    };
    std::vector<eSItem> m_arrItems;

    // The first item at or after the start whose name is not below the key
    // (byte-wise, as bCString::Compare and strcmp order).
    TSI32 LowerBound(TSI32 a_iStart, char const * a_pcKey) const
    {
        // The start must lie between 0 and the item count; the callers see to that. The result
        // counts from the beginning of the array, not from the start, and equals the item count
        // when every name is below the key.
        auto Where = std::lower_bound(m_arrItems.begin() + a_iStart, m_arrItems.end(), a_pcKey,
                                      [](eSItem const & a_Item, char const * a_pcName)
                                      { return std::strcmp(a_Item.m_strName.GetText(), a_pcName) < 0; });
        return static_cast<TSI32>(Where - m_arrItems.begin());
    }
};

namespace
{
    // A name in lower case, on the stack for the usual lengths, with '_' for
    // every '|': the script library's animation names separate their parts
    // by '|', which no file name may hold, so their motion files carry '_'
    // there.
    class CLowerName
    {
    public:
        explicit CLowerName(bCString const & a_strName)
        {
            char const * pcText  = a_strName.GetText();
            std::size_t  uLength = std::strlen(pcText);
            m_strLong.clear();
            char * pcOut = m_acShort;
            // The terminator needs a place too: 127 characters still fit the array, 128 go to the
            // string.
            if (uLength >= sizeof(m_acShort))
            {
                m_strLong.resize(uLength);
                pcOut = m_strLong.data();
            }
            for (std::size_t i = 0; i < uLength; ++i)
            {
                char const c = pcText[i];
                // Changes only the ASCII letters A to Z, independent of the locale; other bytes
                // pass as they are.
                pcOut[i]     = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : (c == '|' ? '_' : c);
            }
            pcOut[uLength] = '\0';
            m_pcText       = pcOut;
            m_uLength      = uLength;
        }
        char const * GetText() const { return m_pcText; }
        std::size_t  GetLength() const { return m_uLength; }

    private:
        char         m_acShort[128];
        std::string  m_strLong;
        // Points into this object's own buffer, so the object is used in place as a local and not
        // copied.
        char const * m_pcText  = nullptr;
        std::size_t  m_uLength = 0;
    };
} // namespace

void eCAnimation2Admin::SetAnimationFolderQuery(eFAnimationFolderQuery a_pfnQuery)
{
    g_pfnFolderQuery = a_pfnQuery;
}

eCAnimation2Admin * eCAnimation2Admin::GetInstance()
{
    static eTModuleAccessor<eCAnimation2Admin> s_Accessor("eCAnimation2Admin");
    return s_Accessor.Get();
}

eCAnimation2Admin::eCAnimation2Admin() : m_pCache(new eSCache)
{
    g_RegisterEngineComponent(*this, "eCAnimation2Admin");
    m_Processor.SetOwner(this);
}

eCAnimation2Admin::~eCAnimation2Admin()
{
    // The processor holds this object as its owner, so it is unregistered before the object goes
    // away.
    eCProcessor::GetInstance().Unregister(&m_Processor);
    delete m_pCache;
}

TSU16 eCAnimation2Admin::GetVersion() const
{
    return 1;
}

bEResult eCAnimation2Admin::Create()
{
    return eCEngineComponentBase::Create();
}

void eCAnimation2Admin::Destroy()
{
    m_fStandardFadeTime = 0.2f;
    m_u16ProcessorsUsed = 1;
    // Only forgotten, not deleted, since the kit owns it.
    m_pCallBack         = nullptr;
    eCEngineComponentBase::Destroy();
}

bEResult eCAnimation2Admin::Initialize()
{
    m_fStandardFadeTime = eSAnimationOptions::GetInstance().m_DefaultFadeTime.Get();
    // The core comes first because it brings the memory functions that everything after it
    // allocates with. If the system then fails to start, the core is shut down again, so a failed
    // Initialize leaves nothing running.
    if (!AnimKit::CoreStart(&KitAllocate, &KitReallocate, &KitFree))
        return bEResult_False;
    if (!AnimKit::SystemStart())
    {
        AnimKit::CoreShutdown();
        return bEResult_False;
    }
    AnimKit::ActorManager & Manager = *AnimKit::GetActorManager();
    // May be null when memory runs out; Process and GetActorUpdateCallBack both cope with that.
    m_pCallBack                     = MakeKitObject<TSActorUpdateCallBack>(AnimKit::MemoryCategory_UpdateCallBack);
    Manager.SetCallBack(m_pCallBack);
    Manager.SetSupport(MakeKitObject<AnimKit::ActorManagerSupport>(AnimKit::MemoryCategory_ManagerSupport));
    m_u16ProcessorsUsed = 1;
    AnimKit::GetEventManager()->SetHandler(MakeKitObject<TSMotionEventHandler>(AnimKit::MemoryCategory_EventHandler));
    return bEResult_Ok;
}

bEResult eCAnimation2Admin::Shutdown()
{
    // The reverse of the start order. The callback pointer is dead afterwards and is therefore
    // cleared.
    AnimKit::SystemShutdown();
    AnimKit::CoreShutdown();
    m_pCallBack = nullptr;
    return bEResult_Ok;
}

void eCAnimation2Admin::Process()
{
    // The frustum lives only until the kit's update has returned.
    bCFrustum               Frustum;
    eCRuntimeState *        pRuntime = eCRuntimeState::GetInstance();
    eCCameraBase *          pCamera  = pRuntime ? pRuntime->GetCurrentCamera() : nullptr;
    AnimKit::ActorManager * pManager = AnimKit::GetActorManager();
    // The kit owns the callback: one installed in its place since is not ours to touch.
    if (!pManager || pManager->GetCallBack() != m_pCallBack)
        m_pCallBack = nullptr;
    if (m_pCallBack)
    {
        // Without a camera the frustum is null, and the callback then leaves the animation
        // components unprocessed for this frame.
        if (pCamera)
        {
            bCMatrix matViewProjection;
            matViewProjection.SetToProduct(pCamera->GetProjectionMatrix(), pCamera->GetViewMatrix());
            Frustum.SetFrustum(matViewProjection);
            m_pCallBack->SetFrustum(&Frustum);
        }
        else
            m_pCallBack->SetFrustum(nullptr);
        // Reset right before the update, so the counters describe one frame and stay readable
        // until the next Process.
        m_pCallBack->ResetStatistics();
    }
    // Runs without our callback too; only the frustum and the counters depend on it.
    if (pManager)
        pManager->UpdateAll(eCTimer::GetInstance().GetFrameTimeInSeconds());
    if (m_pCallBack)
        m_pCallBack->SetFrustum(nullptr);
    m_u32FrameSync = eCTimer::GetInstance().GetMasterFrameCounter();
}

eCStatistic * eCAnimation2Admin::CreateStatistics()
{
    return new eCStatisticAnimationAdmin(*this);
}

TSActorUpdateCallBack * eCAnimation2Admin::GetActorUpdateCallBack() const
{
    AnimKit::ActorManager const * pManager = AnimKit::GetActorManager();
    // Compares addresses without touching the object, so a callback that the kit has since
    // replaced is not handed out.
    return pManager && m_pCallBack && pManager->GetCallBack() == m_pCallBack ? m_pCallBack : nullptr;
}

TSF32 eCAnimation2Admin::GetAniIntroBlending(bCString &)
{
    return m_fStandardFadeTime;
}

TSF32 eCAnimation2Admin::GetAniExtroBlending(bCString &)
{
    return m_fStandardFadeTime;
}

// --- the motion cache ------------------------------------------------------------------------

bEResult eCAnimation2Admin::PostInitialize()
{
    // Makes a repeated call rebuild the cache instead of doubling it.
    m_pCache->m_arrItems.clear();
    if (g_pfnFolderQuery)
    {
        bCString const     strRaw = g_pfnFolderQuery(TSTrue);
        CFXVirtualFileFind Probe;
        // The probe asks for any entry, not for .xsm files: a raw folder in which it finds
        // something wins, and the compiled folder is not consulted even if no raw motion turns up.
        if (!strRaw.IsEmpty() && Probe.FindFile(strRaw, bCString("*.*")))
        {
            Probe.Close();
            AddToCache(strRaw, bCString(".xsm"));
        }
        else
        {
            bCString const strCompiled = g_pfnFolderQuery(TSFalse);
            if (!strCompiled.IsEmpty())
                AddToCache(strCompiled, eCMotionResource2::GetClassCompiledExt());
        }
    }
    // The folder walk appends in the order of the finds, so no lookup by name may run before this.
    SortCache();
    return bEResult_Ok;
}

void eCAnimation2Admin::AddCacheItem(eCMotionResource2 * a_pMotion, bCString const & a_strName, TSU8 a_u8Variations)
{
    eSCache::eSItem Item;
    Item.m_pMotion      = a_pMotion;
    Item.m_strName      = a_strName;
    Item.m_u8Variations = a_u8Variations;
    // Appends without regard to order; SortCache has to follow before the next search by name.
    m_pCache->m_arrItems.push_back(Item);
}

void eCAnimation2Admin::SortCache()
{
    // Stable, so motions of the same name keep the order in which they were added and a search
    // finds the first of them. The comparison must order names as the strcmp in LowerBound does.
    std::stable_sort(m_pCache->m_arrItems.begin(), m_pCache->m_arrItems.end(),
                     [](eSCache::eSItem const & a, eSCache::eSItem const & b)
                     { return a.m_strName.Compare(b.m_strName) < 0; });
}

void eCAnimation2Admin::AddToCache(bCString const & a_strFolder, bCString const & a_strExtension, TSI32 a_iDepth)
{
    if (a_iDepth >= g_iMaxFolderDepth)
        return;
    CFXVirtualFileFind Find;
    TSBool             bMore = Find.FindFile(a_strFolder, bCString("*.*"));
    while (bMore)
    {
        // Steps to the entry that the rest of the loop reads. The answer tells whether another one
        // follows, so the last entry is still handled when it is false.
        bMore = Find.FindNext();
        if (Find.IsDots() || Find.IsDeleted())
            continue;
        if (Find.IsDirectory())
        {
            // The name is joined without a separator, so the folder passed in must end with one;
            // the recursion adds its own.
            AddToCache(a_strFolder + Find.GetFileNameA() + "/", a_strExtension, a_iDepth + 1);
            continue;
        }
        if (Find.GetFileExtensionA().CompareNoCase(a_strExtension) != 0)
            continue;
        // Asked for by file name alone, without the folder.
        eCMotionResource2 * pMotion = eCResource2::GetMotion(Find.GetFileNameA());
        if (!pMotion)
            continue;
        // The search keys are lower case, so the stored name must be as well. Everything from the
        // first '%' is cut: the title "Run_A%2" is stored as "run_a".
        bCString strName = Find.GetFileTitleA();
        strName.ToLower();
        TSI32 const iPercent = strName.Find('%');
        if (iPercent >= 0)
            strName = strName.Left(iPercent);
        TSU8     u8Variations = 0;
        bCString strWord;
        if (Find.GetFileNameA().GetWord(11, bCString("_"), strWord) >= 0)
        {
            // Clamped to fit the byte: 300 becomes 255 and -1 becomes 0. A file name without this
            // word has 0 variations.
            TSI32 const iCount = strWord.GetInteger();
            u8Variations       = static_cast<TSU8>(iCount < 0 ? 0 : (iCount > 255 ? 255 : iCount));
        }
        AddCacheItem(pMotion, strName, u8Variations);
    }
}

TSI32 eCAnimation2Admin::GetMotionCount() const
{
    return static_cast<TSI32>(m_pCache->m_arrItems.size());
}

eCMotionResource2 * eCAnimation2Admin::GetMotionAt(TSI32 a_iIndex) const
{
    // The range test lets callers pass on the -1 of a failed search and get null.
    return a_iIndex >= 0 && a_iIndex < GetMotionCount() ? m_pCache->m_arrItems[a_iIndex].m_pMotion : nullptr;
}

TSI32 eCAnimation2Admin::FindMotionIndex(bCString const & a_strName) const
{
    CLowerName const Key(a_strName);
    TSI32 const      iIndex = m_pCache->LowerBound(0, Key.GetText());
    // The lower bound may be just the next greater name, hence the test for equality.
    return iIndex < GetMotionCount() &&
                   std::strcmp(m_pCache->m_arrItems[iIndex].m_strName.GetText(), Key.GetText()) == 0
               ? iIndex
               : -1;
}

eCMotionResource2 * eCAnimation2Admin::FindMotion(bCString const & a_strName) const
{
    return GetMotionAt(FindMotionIndex(a_strName));
}

TSI32 eCAnimation2Admin::FindFirstMotionIndex(bCString const & a_strPrefix) const
{
    return FindNextMotionIndex(0, a_strPrefix);
}

TSI32 eCAnimation2Admin::FindNextMotionIndex(TSI32 a_iStart, bCString const & a_strPrefix) const
{
    // The start itself is included, so a caller continues with the last hit + 1. For "run" in
    // "jump", "run_a", "run_b", "walk" the start 0 gives 1, 2 gives 2, and 3 gives -1.
    if (a_iStart < 0 || a_iStart >= GetMotionCount())
        return -1;
    CLowerName const Prefix(a_strPrefix);
    // The names with the prefix follow one another, from the first name not below the prefix.
    TSI32 const iIndex = m_pCache->LowerBound(a_iStart, Prefix.GetText());
    return iIndex < GetMotionCount() && std::strncmp(m_pCache->m_arrItems[iIndex].m_strName.GetText(), Prefix.GetText(),
                                                     Prefix.GetLength()) == 0
               ? iIndex
               : -1;
}

TSI32 eCAnimation2Admin::FindAllMotions(bCString const & a_strPrefix, bTValArray<eCMotionResource2 *> & a_arrOut) const
{
    CLowerName const Prefix(a_strPrefix);
    // Goes through all items and so does not need the sorted order. Stored names are normalised
    // too, so one added with capitals or '|' matches here.
    for (eSCache::eSItem const & Item : m_pCache->m_arrItems)
    {
        CLowerName const Name(Item.m_strName);
        if (Name.GetLength() >= Prefix.GetLength() &&
            std::strncmp(Name.GetText(), Prefix.GetText(), Prefix.GetLength()) == 0)
            a_arrOut.Add(Item.m_pMotion);
    }
    // Counts what the array held before the call as well, since the hits are appended.
    return a_arrOut.GetCount();
}

TSU8 eCAnimation2Admin::GetMotionVariationCount(TSI32 a_iIndex) const
{
    // The number from the file name, not checked against the motions present;
    // GetClampedVariationCount does that.
    return a_iIndex >= 0 && a_iIndex < GetMotionCount() ? m_pCache->m_arrItems[a_iIndex].m_u8Variations : 0;
}

TSI32 eCAnimation2Admin::GetClampedVariationCount(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= GetMotionCount())
        return 0;
    eSCache::eSItem const & Base    = m_pCache->m_arrItems[a_iIndex];
    bCString const          strBase = BaseName(Base.m_strName);
    TSI32                   iCount  = 0;
    // Counts the items behind the base that differ from it only in the two digits. If "hit_00x"
    // announces 3 and is followed by "hit_01x", "hit_02x" and "jump_00x", the result is 2. The
    // base itself is not counted, so it is also the highest valid offset.
    for (TSI32 j = a_iIndex + 1; j < GetMotionCount() && iCount < Base.m_u8Variations; ++j)
    {
        bCString const & strName = m_pCache->m_arrItems[j].m_strName;
        if (strName.GetLength() != Base.m_strName.GetLength() || BaseName(strName).Compare(strBase) != 0)
            break;
        ++iCount;
    }
    return iCount;
}

eCMotionResource2 * eCAnimation2Admin::GetMotionVariationAt(TSI32 a_iIndex, TSI32 a_iVariation) const
{
    if (a_iIndex < 0 || a_iIndex >= GetMotionCount())
        return nullptr;
    TSI32 const iCount  = GetClampedVariationCount(a_iIndex);
    // Offset 0 is the base. With a count of 2, asking for variation 5 gives offset 2; a negative
    // variation asks for a random one.
    TSI32 const iOffset = a_iVariation >= 0 ? std::min(a_iVariation, iCount)
                                            : bCMersenneTwister::GetInstance().Rand(static_cast<TSI32>(iCount));
    return GetMotionAt(a_iIndex + iOffset);
}

TSI32 eCAnimation2Admin::MakeMotionVariation(bCString & a_strName, TSI32 a_iVariation, TSI32 a_iPrevious) const
{
    // Works on a copy, so the caller's name is unchanged when -1 is returned. On success it comes
    // back without its extension but with its own capitals and '|', since only the search key is
    // normalised.
    bCString    strName = a_strName;
    TSI32 const iDot    = strName.ReverseFind('.');
    if (iDot >= 0)
        strName = strName.Left(iDot);
    TSI32 const iLength = strName.GetLength();
    if (iLength < 3)
        return -1;
    strName.SetAt(iLength - 3, '0');
    strName.SetAt(iLength - 2, '0');
    TSI32 const iBase = FindMotionIndex(strName);
    if (iBase < 0)
        return -1;
    TSI32 const iCount = GetClampedVariationCount(iBase);
    TSI32       iChosen;
    if (a_iVariation < 0)
    {
        iChosen = bCMersenneTwister::GetInstance().Rand(static_cast<TSI32>(iCount));
        // Avoids the same variation twice in a row: with a count of 2, a previous 2 and a draw of
        // 2, the step to 3 wraps to 0. With a count of 0 it wraps back to the base, which then
        // repeats.
        if (iChosen == a_iPrevious)
        {
            ++iChosen;
            if (iChosen > iCount)
                iChosen = 0;
        }
    }
    else
        iChosen = std::min(a_iVariation, iCount);
    // Variation 2 of "hit_07x.xsm" yields "hit_02x", and the index returned is that of "hit_00x"
    // plus 2.
    strName.SetAt(iLength - 3, static_cast<char>('0' + iChosen / 10 % 10));
    strName.SetAt(iLength - 2, static_cast<char>('0' + iChosen % 10));
    a_strName = strName;
    return iBase + iChosen;
}

eCMotionResource2 * eCAnimation2Admin::FindMotionVariation(bCString const & a_strName, TSI32) const
{
    // The copy takes the rewritten name, which is not needed here. No previous variation is given,
    // and a failed search ends as null in GetMotionAt.
    bCString strName = a_strName;
    return GetMotionAt(MakeMotionVariation(strName, -1, -1));
}

eCMotionResource2 * eCAnimation2Admin::QueryMotionDataEntity(bCString const & a_strPath, eEResourceLoadMode a_enuMode)
{
    bCString    strTitle = a_strPath;
    // Accepts both separators and takes the later one. The folder must go before the extension: in
    // "v1.2/run" the last dot belongs to the folder, and cutting there first would leave "v1".
    TSI32 const iSlash   = std::max(strTitle.ReverseFind('/'), strTitle.ReverseFind('\\'));
    if (iSlash >= 0)
        strTitle = strTitle.Right(strTitle.GetLength() - iSlash - 1);
    TSI32 const iDot = strTitle.ReverseFind('.');
    if (iDot >= 0)
        strTitle = strTitle.Left(iDot);
    strTitle.ToLower();
    TSI32 const iPercent = strTitle.ReverseFind('%');
    if (iPercent >= 0)
        strTitle = strTitle.Left(iPercent);
    eCMotionResource2 * pMotion = FindMotion(strTitle);
    // A motion that has failed is not requested again.
    if (!pMotion || pMotion->GetResourceState() == eEResourceState_Failed)
        return nullptr;
    // Nothing is checked afterwards, so a non-null result says that the motion is known, not that
    // its data is loaded.
    pMotion->RequestData(a_enuMode);
    return pMotion;
}
