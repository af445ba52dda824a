// Reads arbitrary bytes as a TGA file. Bad input must be refused with a
// reason, never crash, hang or allocate without bound; an accepted file's
// pictures must convert.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ts_imagefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    d3d9::image::SFile File;
    std::string        strError;
    if (!d3d9::image::ReadTGA(a_pData, a_Size, File, strError))
    {
        if (strError.empty())
            std::abort();
        return 0;
    }
    fuzz::ExerciseImage(File, a_pData, a_Size);
    return 0;
}
