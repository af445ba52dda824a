#ifndef TS_IMAGEFUZZ_H_INCLUDED
#define TS_IMAGEFUZZ_H_INCLUDED

// What every image-reader fuzz target does with a file its reader accepted:
// the header alone must agree with the whole read, and every picture must
// convert to floating RGBA and back (DXT pictures through the block codec)
// without reading past its bytes.

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/d3d9/ts_d3dximage.h"

namespace fuzz
{
    inline void ExerciseImage(d3d9::image::SFile const & a_File, void const * a_pData, std::size_t a_Size)
    {
        using namespace d3d9::image;
        SInfo       Info;
        std::string strError;
        if (!ReadInfo(a_pData, a_Size, Info, strError) || Info.m_u32Width != a_File.m_Info.m_u32Width ||
            Info.m_u32Height != a_File.m_Info.m_u32Height)
            std::abort();
        for (SPicture const & Picture : a_File.m_arrPictures)
        {
            if (!Picture.m_pView && Picture.m_arrOwn.empty())
                continue; // a level that was skipped
            std::vector<TSF32> arrRGBA;
            if (!ToFloat(Picture, arrRGBA))
                continue; // a format without a conversion
            SPicture Copy;
            Copy.m_enuFormat = Picture.m_enuFormat;
            Copy.m_u32Width  = Picture.m_u32Width;
            Copy.m_u32Height = Picture.m_u32Height;
            Copy.m_u32Depth  = Picture.m_u32Depth;
            if (!FromFloat(arrRGBA.data(), Copy))
                std::abort();
        }
    }
} // namespace fuzz

#endif
