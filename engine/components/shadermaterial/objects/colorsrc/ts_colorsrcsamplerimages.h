#ifndef TS_COLORSRCSAMPLERIMAGES_H_INCLUDED
#define TS_COLORSRCSAMPLERIMAGES_H_INCLUDED

// What the texture samplers do alike with the images they name, through the
// image hooks of the sampler slot: the look-up of a file name (a single
// image or a numbered sequence), the image an animation time shows, the
// prefetch, the bare file name and the preview size.

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine_export.h"

class bCPoint;
class eCImageResource2;

struct ENGINE_EXPORT eSColorSrcSamplerImages
{
    struct SSequence
    {
        eEColorSrcSamplerType           m_enuType = eEColorSrcSamplerType_Single;
        std::vector<eCImageResource2 *> m_arrImages;
    };

    // The image of a name, or null (no hooks, no resource).
    static eCImageResource2 * Find(bCString const & a_strFile);
    static bool               Exists(eCImageResource2 * a_pImage);
    // An empty name gives no image; a name that finds no existing image
    // gives its one (possibly empty) entry; a title ending in "_a1" or "_s1"
    // (any case) continues with "_a2", "_a3", ... in the case written, up to
    // the first missing image or a_iMaxImages images. A sequence of fewer
    // than two images is a single image.
    static void Resolve(bCString const & a_strFile, TSI32 a_iMaxImages, SSequence & a_Sequence);
    // The index the product of speed and time shows among a_iCount (above 0)
    // images: truncated towards zero and taken modulo the count, never
    // negative; a product that is no number or leaves the 32-bit range shows
    // what the integer indefinite value gives.
    static TSI32 AnimationIndex(TSF32 a_fProduct, TSI32 a_iCount);
    // Queues a load of the image's data (loads it at once while loading
    // directly); null is passed over.
    static void Prefetch(eCImageResource2 * a_pImage);
    // While on, Prefetch loads each image before it returns: the offline
    // radiosity and final-gather draws, which draw a material once, turn it
    // on around their prefetch. Main thread only.
    static void SetLoadingDirectly(bool a_bOn);
    static bool IsLoadingDirectly();
    // The part after the last "\" or "/"; false (and nothing written) for an
    // empty name or one without either character.
    static bool BareFileName(bCString const & a_strFile, bCString & a_strBare);
    // a_ptSize grown to an existing image's width and height.
    static bCPoint PreviewSize(eCImageResource2 * a_pImage, bCPoint const & a_ptSize);
};

#endif
