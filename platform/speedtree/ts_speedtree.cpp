#include "platform/speedtree/ts_speedtree.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace TreeKit
{
    namespace
    {
        std::uint32_t const g_u32TreeMagic   = 0x5453584Bu; // "KXST"
        std::uint32_t const g_u32TreeVersion = 1;
        std::uint32_t const g_u32MaxMaps     = 16;
        std::uint32_t const g_u32MaxName     = 1024;

        struct TreeReader
        {
            unsigned char const * m_pData;
            std::size_t           m_Size;
            std::size_t           m_At = 0;

            bool Take(void * a_pOut, std::size_t a_Count)
            {
                if (a_Count > m_Size - m_At)
                    return false;
                std::memcpy(a_pOut, m_pData + m_At, a_Count);
                m_At += a_Count;
                return true;
            }
        };

        bool ReadMaps(TreeReader & a_In, std::vector<std::string> & a_arrMaps, std::string & a_strError)
        {
            std::uint32_t u32Count = 0;
            if (!a_In.Take(&u32Count, 4) || u32Count > g_u32MaxMaps)
            {
                a_strError = "a map count is missing or above 16";
                return false;
            }
            for (std::uint32_t i = 0; i < u32Count; ++i)
            {
                std::uint16_t u16Length = 0;
                if (!a_In.Take(&u16Length, 2) || u16Length > g_u32MaxName || u16Length > a_In.m_Size - a_In.m_At)
                {
                    a_strError = "a map name is cut short or longer than 1,024 bytes";
                    return false;
                }
                a_arrMaps.emplace_back(reinterpret_cast<char const *>(a_In.m_pData + a_In.m_At), u16Length);
                a_In.m_At += u16Length;
            }
            return true;
        }

        void PutU32(std::vector<unsigned char> & a_Out, std::uint32_t a_u32)
        {
            for (int i = 0; i < 4; ++i)
                a_Out.push_back(static_cast<unsigned char>(a_u32 >> (8 * i)));
        }

        void PutMaps(std::vector<unsigned char> & a_Out, std::vector<std::string> const & a_arrMaps)
        {
            PutU32(a_Out, static_cast<std::uint32_t>(a_arrMaps.size()));
            for (std::string const & strName : a_arrMaps)
            {
                std::uint16_t const u16Length = static_cast<std::uint16_t>(strName.size());
                a_Out.push_back(static_cast<unsigned char>(u16Length));
                a_Out.push_back(static_cast<unsigned char>(u16Length >> 8));
                a_Out.insert(a_Out.end(), strName.begin(), strName.begin() + u16Length);
            }
        }
    } // namespace

    bool SpeedTreeRT::LoadTree(void const * a_pData, std::size_t a_Size, std::string * a_pError)
    {
        *this = SpeedTreeRT();
        std::string   strError;
        TreeReader    In{static_cast<unsigned char const *>(a_pData), a_pData ? a_Size : 0};
        std::uint32_t au32Head[2] = {};
        MapBank       Maps;
        float         afBox[6] = {};
        if (!In.Take(au32Head, 8) || au32Head[0] != g_u32TreeMagic || au32Head[1] != g_u32TreeVersion)
            strError = "no tree file of version 1";
        else if (!In.Take(afBox, sizeof(afBox)))
            strError = "the bounding box is cut short";
        for (int i = 0; i < 6 && strError.empty(); ++i)
            if (!std::isfinite(afBox[i]))
                strError = "the bounding box holds a number that is not finite";
        bool const bMaps = strError.empty() && ReadMaps(In, Maps.m_arrBranchMaps, strError) &&
                           ReadMaps(In, Maps.m_arrCompositeMaps, strError) &&
                           ReadMaps(In, Maps.m_arrFrondMaps, strError) && ReadMaps(In, Maps.m_arrLeafMaps, strError);
        if (bMaps && In.m_At != In.m_Size)
            strError = "bytes follow the last map";
        if (!strError.empty())
        {
            if (a_pError)
                *a_pError = strError;
            return false;
        }
        m_Maps = Maps;
        std::memcpy(m_afBox, afBox, sizeof(afBox));
        m_bLoaded = true;
        return true;
    }

    bool SpeedTreeRT::Compute(float a_fScale)
    {
        if (!m_bLoaded)
            return false;
        for (float & f : m_afBox)
            f *= a_fScale;
        return true;
    }

    void SpeedTreeRT::GetBoundingBox(float (&a_afBox)[6]) const
    {
        std::memcpy(a_afBox, m_afBox, sizeof(m_afBox));
    }

    void SpeedTreeRT::WriteTree(float const (&a_afBox)[6], MapBank const & a_Maps, std::vector<unsigned char> & a_Out)
    {
        a_Out.clear();
        PutU32(a_Out, g_u32TreeMagic);
        PutU32(a_Out, g_u32TreeVersion);
        for (float f : a_afBox)
        {
            std::uint32_t u32 = 0;
            std::memcpy(&u32, &f, 4);
            PutU32(a_Out, u32);
        }
        PutMaps(a_Out, a_Maps.m_arrBranchMaps);
        PutMaps(a_Out, a_Maps.m_arrCompositeMaps);
        PutMaps(a_Out, a_Maps.m_arrFrondMaps);
        PutMaps(a_Out, a_Maps.m_arrLeafMaps);
    }
} // namespace TreeKit
