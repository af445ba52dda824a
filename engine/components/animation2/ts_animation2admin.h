#ifndef TS_ANIMATION2ADMIN_H_INCLUDED
#define TS_ANIMATION2ADMIN_H_INCLUDED

// eCAnimation2Admin: the engine component (level 20) that owns the
// animation kit. Initialize starts the kit over the memory admin's
// functions and installs the engine's actor update callback (memory
// category 603), the kit's actor-manager support object (604) and the
// motion-event handler (308); Shutdown stops it. Every frame (processor
// priority 96, mask 16) it hands the callback the camera frustum, resets
// its counters and lets the kit update every actor instance with the frame
// time. PostInitialize fills the motion cache: every motion file of the raw
// animation folder (".xsm") when that folder holds anything, else of the
// compiled one, recursively (at most 64 folders deep), by name in lower
// case cut before the first '%', sorted byte-wise, with the variation count
// from the twelfth '_'-separated word of the file name. A look-up reads a
// '|' of the name it is given as '_': the script library's animation names
// ("Ani|SleepBed|Begin|...") are found as the files named with '_' there,
// since no file name may hold a '|'.
//
// The cache's look-ups take any index: an index outside the cache answers
// null, 0 or -1, and a variation count from a file name never reaches
// past the items that share the base name.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/animation2/ts_animationactorfactory.h"
#include "engine/components/resource/ts_resourcetypes.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"
#include "engine_export.h"

class eCMotionResource2;
class TSActorUpdateCallBack;

class ENGINE_EXPORT eCAnimation2Admin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCAnimation2Admin, eCEngineComponentBase)

public:
    static constexpr TSU8  ms_u8ProcessingPriority = 96;
    static constexpr TSU32 ms_u32ProcessingMask    = 16;

    // Where the motion cache looks: the application installs the query of
    // its raw (a_bRaw) and compiled animation folders; without one the cache stays empty.
    using eFAnimationFolderQuery = bCString (*)(TSBool a_bRaw);
    static void SetAnimationFolderQuery(eFAnimationFolderQuery a_pfnQuery);

    // Null before the application is initialised; else the component registered as "eCAnimation2Admin".
    static eCAnimation2Admin * GetInstance();

    eCAnimation2Admin();
    ~eCAnimation2Admin() override;

public:
    TSU16         GetVersion() const override; // 1
    bEResult      Create() override;
    void          Destroy() override;
    bEResult      Initialize() override;
    bEResult      PostInitialize() override;
    bEResult      Shutdown() override;
    void          Process() override;
    eCStatistic * CreateStatistics() override;

    eCAnimationActorFactory * GetActorFactory() { return &m_ActorFactory; }
    TSU16                     GetNbProcessorsUsed() const { return m_u16ProcessorsUsed; }
    TSU32                     GetFrameSync() const { return m_u32FrameSync; }
    // The callback this module installed, while the kit still holds it.
    TSActorUpdateCallBack * GetActorUpdateCallBack() const;

    TSF32 GetStandardAniFadeTime() const { return m_fStandardFadeTime; }
    void  SetStandardAniFadeTime(TSF32 a_fTime) { m_fStandardFadeTime = a_fTime; }
    // Both the standard fade time, whatever the name.
    TSF32 GetAniIntroBlending(bCString & a_strMotionName);
    TSF32 GetAniExtroBlending(bCString & a_strMotionName);

    // --- the motion cache ----------------------------------------------------------------
    TSI32               GetMotionCount() const;
    eCMotionResource2 * GetMotionAt(TSI32 a_iIndex) const;
    // -1 when no item has the (lower-cased) name.
    TSI32               FindMotionIndex(bCString const & a_strName) const;
    eCMotionResource2 * FindMotion(bCString const & a_strName) const;
    // The lowest index at or after the start whose name starts with the lower-cased prefix; -1 when none.
    TSI32 FindFirstMotionIndex(bCString const & a_strPrefix) const;
    TSI32 FindNextMotionIndex(TSI32 a_iStart, bCString const & a_strPrefix) const;
    // Appends the motions whose names start with the prefix (any case), in cache order; the new count of the array.
    TSI32 FindAllMotions(bCString const & a_strPrefix, bTValArray<eCMotionResource2 *> & a_arrOut) const;
    TSU8  GetMotionVariationCount(TSI32 a_iIndex) const;
    // The item at index + min(variation, v), or + a draw in [0, v] for a
    // negative variation; v the item's count, clamped to the items of its base name.
    eCMotionResource2 * GetMotionVariationAt(TSI32 a_iIndex, TSI32 a_iVariation) const;
    // Drops the extension, sets the variation digits (third- and second-last
    // characters) of the base, picks the variation (drawn when negative,
    // avoiding the previous one) and writes it back into the name; the
    // item's index, or -1 for an unknown base or a name under three characters.
    TSI32               MakeMotionVariation(bCString & a_strName, TSI32 a_iVariation, TSI32 a_iPrevious) const;
    eCMotionResource2 * FindMotionVariation(bCString const & a_strName, TSI32 a_iUnused) const;
    // The cached motion of the path's file title (lower case, cut before its
    // last '%') with its data requested in the mode; null when there is none or it failed.
    eCMotionResource2 * QueryMotionDataEntity(bCString const & a_strPath, eEResourceLoadMode a_enuMode);

protected:
    void AddToCache(bCString const & a_strFolder, bCString const & a_strExtension, TSI32 a_iDepth = 0);
    // One item (its name as given; AddToCache lower-cases and cuts it), and the byte-wise sort of all.
    void AddCacheItem(eCMotionResource2 * a_pMotion, bCString const & a_strName, TSU8 a_u8Variations);
    void SortCache();

private:
    struct eSCache;
    // Items at or after the index that share its base name, at most its variation count.
    TSI32 GetClampedVariationCount(TSI32 a_iIndex) const;

    eTOwnedProcessible<eCAnimation2Admin> m_Processor{ms_u8ProcessingPriority, ms_u32ProcessingMask};
    TSU16                                 m_u16ProcessorsUsed = 1;
    eCAnimationActorFactory               m_ActorFactory;
    TSF32                                 m_fStandardFadeTime = 0.2f;
    TSU32                                 m_u32FrameSync      = 0;
    eSCache *                             m_pCache            = nullptr;
    TSActorUpdateCallBack *               m_pCallBack         = nullptr;
};

#endif
