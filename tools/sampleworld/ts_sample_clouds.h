#ifndef TS_SAMPLE_CLOUDS_H_INCLUDED
#define TS_SAMPLE_CLOUDS_H_INCLUDED

// The sample sky's two cloud layers, painted here: tiled value noise summed
// over a few octaves and cut so that clear sky lies between the clouds.
// Each texel is grey, its cloud density in red, green and blue alike (the
// dome takes the density from red and green, the clouds' absorption from
// red) and opaque. Both pictures wrap at their edges, so that the dome's
// repeating coordinates show no seam. The first layer (the one the sky
// scrolls) holds smaller, denser clouds; the second, drawn far larger, a
// few broad banks. Beside each, its absorption image: the sky only reads
// it, so the generator writes it with the clouds.

#include <vector>

#include "bedrock/kernel/ts_types.h"

// The images' file names in the common images, and their side in pixels.
extern char const * const g_pcSampleCloudsImage1;
extern char const * const g_pcSampleCloudsImage2;
extern char const * const g_pcSampleCloudsAbsorption1;
extern char const * const g_pcSampleCloudsAbsorption2;
extern TSU32 const        g_u32SampleCloudsSide;

// The layer's pixels (layer 1 or 2; any other is layer 2), A8R8G8B8 words
// row by row from the top.
std::vector<TSU32> g_DrawSampleClouds(TSI32 a_iLayer);
// The layer's absorption image (the sky dome's own build of it from the
// layer's pixels), in the same form; empty when it cannot be built.
std::vector<TSU32> g_DrawSampleCloudsAbsorption(TSI32 a_iLayer);

#endif
