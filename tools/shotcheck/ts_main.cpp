// kalder_shotcheck: checks a picture the program wrote of its last frame
// (KALDER_SCREENSHOT) against the scene it must show, with the projection
// computed here from the camera and the object's box:
//
//   kalder_shotcheck <file.png> <eye x y z> <target x y z> <fov degrees> <box min x y z> <box max x y z>
//   kalder_shotcheck <file.png> --camera <file> <box min x y z> <box max x y z>
//
// The camera looks from the eye at the target with the world's y up and
// the given vertical field of view over the picture's height; with
// --camera they come from the file the program writes beside the picture
// (<file.png>.camera: lines "eye x y z", "target x y z", "fov degrees" and
// "aspect width/height", the last optional; lines starting with # are
// skipped), the camera that drew the frame. The picture
// must hold more than one colour; every pixel above the horizon (the row
// where a level line of sight meets the screen, less a row) must be the
// sky, not the black the frame is cleared to (a channel of 16 or more),
// and in the upper half of those rows the open sky's blue (blue the
// largest channel; nearer the horizon the haze or the sunset may redden
// it), where the horizon is in the picture (a camera looking down so far that the ground
// fills the picture leaves nothing to check there); inside
// the box's projection (its middle half in both directions) nearly every
// pixel must be a stone tone (greys and browns: red >= green >= blue, red
// 60 or more, as the evening's light still leaves it, and at most 60 above
// blue, or at most three tenths of itself above blue where the sun lights
// the stone brightly and warmly); and the
// picture's bottom row
// must show the grass (green above red and blue) in at least three of its
// four quarters' worth of pixels: the hero the camera follows may stand in
// front of it. It prints one line of
// what it found and answers 0, or names the first check that failed and
// answers 1 (2 for bad arguments, a camera file it cannot read or a picture
// it cannot read).
//
//   kalder_shotcheck <file.png> --region <x> <y> <w> <h> [--colours <n>] [--ink <RRGGBB> <n>] [--differs <other.png>]
//                    [--darker-than <other.png>]
//
// checks a rectangle of the picture where a HUD page draws: that it holds
// at least n colours; that at least n of its pixels are the ink (each of
// red, green and blue within 24 of it: the page's text colour); that at
// least a twentieth of its pixels differ from the same rectangle of the
// other picture (the frame without the page); that its mean brightness (the
// mean of red, green and blue over its pixels) lies at least 4 levels of
// 255 below that of the same rectangle of the other picture (the same frame
// with a light, a shadow or a filter changed). It answers as above.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <png.h>

namespace
{
    struct SVec
    {
        double x = 0.0, y = 0.0, z = 0.0;
    };

    SVec Sub(SVec const & a_A, SVec const & a_B)
    {
        return {a_A.x - a_B.x, a_A.y - a_B.y, a_A.z - a_B.z};
    }
    double Dot(SVec const & a_A, SVec const & a_B)
    {
        return a_A.x * a_B.x + a_A.y * a_B.y + a_A.z * a_B.z;
    }
    SVec Cross(SVec const & a_A, SVec const & a_B)
    {
        return {a_A.y * a_B.z - a_A.z * a_B.y, a_A.z * a_B.x - a_A.x * a_B.z, a_A.x * a_B.y - a_A.y * a_B.x};
    }
    SVec Unit(SVec const & a_A)
    {
        double const fLength = std::sqrt(Dot(a_A, a_A));
        return {a_A.x / fLength, a_A.y / fLength, a_A.z / fLength};
    }

    struct SPicture
    {
        unsigned                   m_uWidth  = 0;
        unsigned                   m_uHeight = 0;
        std::vector<unsigned char> m_arrRGB;

        unsigned Colour(unsigned a_uX, unsigned a_uY) const
        {
            unsigned char const * p = &m_arrRGB[(static_cast<std::size_t>(a_uY) * m_uWidth + a_uX) * 3];
            return (static_cast<unsigned>(p[0]) << 16) | (static_cast<unsigned>(p[1]) << 8) | p[2];
        }
    };

    bool Read(char const * a_pcPath, SPicture & a_Picture)
    {
        png_image Image = {};
        Image.version   = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&Image, a_pcPath))
            return false;
        Image.format = PNG_FORMAT_RGB;
        a_Picture.m_arrRGB.resize(PNG_IMAGE_SIZE(Image));
        if (!png_image_finish_read(&Image, nullptr, a_Picture.m_arrRGB.data(), 0, nullptr))
            return false;
        a_Picture.m_uWidth  = Image.width;
        a_Picture.m_uHeight = Image.height;
        return Image.width > 0 && Image.height > 0;
    }

    bool IsStone(unsigned a_uColour)
    {
        int const r = static_cast<int>(a_uColour >> 16), g = static_cast<int>((a_uColour >> 8) & 0xFF),
                  b = static_cast<int>(a_uColour & 0xFF);
        return r >= g && g >= b && r >= 60 && (r - b <= 60 || (r - b) * 10 <= r * 3);
    }

    bool IsGrass(unsigned a_uColour)
    {
        int const r = static_cast<int>(a_uColour >> 16), g = static_cast<int>((a_uColour >> 8) & 0xFF),
                  b = static_cast<int>(a_uColour & 0xFF);
        return g > r && g > b;
    }

    // Anything but the black the frame is cleared to.
    bool IsLit(unsigned a_uColour)
    {
        return (a_uColour >> 16) >= 16 || ((a_uColour >> 8) & 0xFF) >= 16 || (a_uColour & 0xFF) >= 16;
    }

    // The open sky, away from the haze over the horizon: blue the largest
    // channel.
    bool IsSkyBlue(unsigned a_uColour)
    {
        int const r = static_cast<int>(a_uColour >> 16), g = static_cast<int>((a_uColour >> 8) & 0xFF),
                  b = static_cast<int>(a_uColour & 0xFF);
        return b > r && b > g;
    }

    struct SCamera
    {
        double m_arrEye[3]    = {};
        double m_arrTarget[3] = {};
        double m_fFov         = 0.0;
        double m_fAspect      = 0.0; // width over height; 0: the picture's
    };

    // The program's camera file; an empty answer when it holds the eye, the
    // target and the field of view, else what is wrong.
    std::string ReadCamera(char const * a_pcPath, SCamera & a_Camera)
    {
        std::FILE * pFile = std::fopen(a_pcPath, "r");
        if (!pFile)
            return "cannot be read";
        bool        bEye = false, bTarget = false, bFov = false;
        std::string strWrong;
        char        acLine[256];
        for (int iLine = 1; strWrong.empty() && std::fgets(acLine, sizeof acLine, pFile); ++iLine)
        {
            char acKey[16] = {};
            int  iUsed     = 0;
            if (acLine[0] == '#' || std::sscanf(acLine, "%15s%n", acKey, &iUsed) != 1)
                continue;
            char const * pcRest = acLine + iUsed;
            char         cExtra = 0;
            bool         bRead  = false;
            if (!std::strcmp(acKey, "eye"))
                bRead = bEye = std::sscanf(pcRest, "%lf %lf %lf %c", &a_Camera.m_arrEye[0], &a_Camera.m_arrEye[1],
                                           &a_Camera.m_arrEye[2], &cExtra) == 3;
            else if (!std::strcmp(acKey, "target"))
                bRead = bTarget = std::sscanf(pcRest, "%lf %lf %lf %c", &a_Camera.m_arrTarget[0],
                                              &a_Camera.m_arrTarget[1], &a_Camera.m_arrTarget[2], &cExtra) == 3;
            else if (!std::strcmp(acKey, "fov"))
                bRead = bFov = std::sscanf(pcRest, "%lf %c", &a_Camera.m_fFov, &cExtra) == 1 && a_Camera.m_fFov > 0.0 &&
                               a_Camera.m_fFov < 180.0;
            else if (!std::strcmp(acKey, "aspect"))
                bRead = std::sscanf(pcRest, "%lf %c", &a_Camera.m_fAspect, &cExtra) == 1 && a_Camera.m_fAspect > 0.0;
            if (!bRead)
                strWrong = "line " + std::to_string(iLine) + " is no eye, target, fov or aspect line";
        }
        std::fclose(pFile);
        if (strWrong.empty() && !(bEye && bTarget && bFov))
            strWrong = "lacks the eye, the target or the field of view";
        if (strWrong.empty() && a_Camera.m_arrEye[0] == a_Camera.m_arrTarget[0] &&
            a_Camera.m_arrEye[1] == a_Camera.m_arrTarget[1] && a_Camera.m_arrEye[2] == a_Camera.m_arrTarget[2])
            strWrong = "has its target at the eye";
        return strWrong;
    }

    int Fail(char const * a_pcPath, std::string const & a_strWhy)
    {
        std::printf("kalder_shotcheck: %s: %s\n", a_pcPath, a_strWhy.c_str());
        return 1;
    }
} // namespace

namespace
{
    bool ParseCount(char const * a_pcArg, std::int64_t & a_lOut)
    {
        char * pcEnd = nullptr;
        a_lOut       = std::strtoll(a_pcArg, &pcEnd, 10);
        return pcEnd != a_pcArg && !*pcEnd && a_lOut >= 0 && a_lOut <= 100000000;
    }

    bool IsNear(unsigned a_uColour, unsigned a_uInk)
    {
        for (int iShift = 0; iShift <= 16; iShift += 8)
        {
            int const a = static_cast<int>((a_uColour >> iShift) & 0xFF),
                      b = static_cast<int>((a_uInk >> iShift) & 0xFF);
            if (std::abs(a - b) > 24)
                return false;
        }
        return true;
    }

    int RegionUsage()
    {
        std::fprintf(stderr, "usage: kalder_shotcheck <file.png> --region <x> <y> <w> <h> [--colours <n>] "
                             "[--ink <RRGGBB> <n>] [--differs <other.png>] [--darker-than <other.png>]\n");
        return 2;
    }

    // The region checks (see the head of this file).
    int CheckRegion(int a_iArgs, char ** a_ppArgs)
    {
        if (a_iArgs < 7)
            return RegionUsage();
        std::int64_t arrBox[4] = {};
        for (int i = 0; i < 4; ++i)
            if (!ParseCount(a_ppArgs[3 + i], arrBox[i]))
            {
                std::fprintf(stderr, "kalder_shotcheck: \"%s\" is no pixel count\n", a_ppArgs[3 + i]);
                return 2;
            }
        std::int64_t lColours = -1, lInkCount = -1;
        unsigned     uInk       = 0;
        char const * pcOther    = nullptr;
        char const * pcBrighter = nullptr;
        for (int i = 7; i < a_iArgs; ++i)
        {
            if (!std::strcmp(a_ppArgs[i], "--colours") && i + 1 < a_iArgs && ParseCount(a_ppArgs[i + 1], lColours))
                ++i;
            else if (!std::strcmp(a_ppArgs[i], "--ink") && i + 2 < a_iArgs && std::strlen(a_ppArgs[i + 1]) == 6 &&
                     std::strspn(a_ppArgs[i + 1], "0123456789abcdefABCDEF") == 6 &&
                     ParseCount(a_ppArgs[i + 2], lInkCount))
            {
                uInk = static_cast<unsigned>(std::strtoul(a_ppArgs[i + 1], nullptr, 16));
                i += 2;
            }
            else if (!std::strcmp(a_ppArgs[i], "--differs") && i + 1 < a_iArgs)
                pcOther = a_ppArgs[++i];
            else if (!std::strcmp(a_ppArgs[i], "--darker-than") && i + 1 < a_iArgs)
                pcBrighter = a_ppArgs[++i];
            else
                return RegionUsage();
        }
        char const * pcPath = a_ppArgs[1];
        SPicture     Picture;
        if (!Read(pcPath, Picture))
        {
            std::fprintf(stderr, "kalder_shotcheck: %s is no PNG picture it can read\n", pcPath);
            return 2;
        }
        unsigned const uX0 = static_cast<unsigned>(arrBox[0]), uY0 = static_cast<unsigned>(arrBox[1]);
        unsigned const uW = static_cast<unsigned>(arrBox[2]), uH = static_cast<unsigned>(arrBox[3]);
        if (uW == 0 || uH == 0 || uX0 + uW > Picture.m_uWidth || uY0 + uH > Picture.m_uHeight)
        {
            std::fprintf(stderr, "kalder_shotcheck: the region %u %u %u %u is empty or leaves the %u x %u picture\n",
                         uX0, uY0, uW, uH, Picture.m_uWidth, Picture.m_uHeight);
            return 2;
        }
        SPicture Other;
        if (pcOther &&
            (!Read(pcOther, Other) || Other.m_uWidth != Picture.m_uWidth || Other.m_uHeight != Picture.m_uHeight))
        {
            std::fprintf(stderr, "kalder_shotcheck: %s is no PNG picture of the same size it can read\n", pcOther);
            return 2;
        }
        SPicture Brighter;
        if (pcBrighter && (!Read(pcBrighter, Brighter) || Brighter.m_uWidth != Picture.m_uWidth ||
                           Brighter.m_uHeight != Picture.m_uHeight))
        {
            std::fprintf(stderr, "kalder_shotcheck: %s is no PNG picture of the same size it can read\n", pcBrighter);
            return 2;
        }
        // Sums of the three channels over the region, of this picture and of
        // the one it must be darker than.
        std::uint64_t ulLight = 0, ulBrighterLight = 0;
        auto const    Light = [](unsigned a_uColour)
        { return (a_uColour & 0xFFu) + ((a_uColour >> 8) & 0xFFu) + ((a_uColour >> 16) & 0xFFu); };
        std::set<unsigned> Colours;
        std::uint64_t      ulInk = 0, ulDiffer = 0;
        for (unsigned y = uY0; y < uY0 + uH; ++y)
            for (unsigned x = uX0; x < uX0 + uW; ++x)
            {
                unsigned const uColour = Picture.Colour(x, y);
                Colours.insert(uColour);
                ulInk += IsNear(uColour, uInk) ? 1u : 0u;
                ulDiffer += pcOther && Other.Colour(x, y) != uColour ? 1u : 0u;
                ulLight += Light(uColour);
                ulBrighterLight += pcBrighter ? Light(Brighter.Colour(x, y)) : 0u;
            }
        std::uint64_t const ulAll = static_cast<std::uint64_t>(uW) * uH;
        char                acInk[8];
        std::snprintf(acInk, sizeof acInk, "%06X", uInk);
        std::string const strRegion = "the region " + std::to_string(uX0) + " " + std::to_string(uY0) + " " +
                                      std::to_string(uW) + " " + std::to_string(uH);
        if (lColours >= 0 && Colours.size() < static_cast<std::size_t>(lColours))
            return Fail(pcPath, strRegion + " holds " + std::to_string(Colours.size()) + " colours, fewer than " +
                                    std::to_string(lColours));
        if (lInkCount >= 0 && ulInk < static_cast<std::uint64_t>(lInkCount))
            return Fail(pcPath, strRegion + " holds " + std::to_string(ulInk) + " pixels of the ink " + acInk +
                                    ", fewer than " + std::to_string(lInkCount));
        if (pcOther && ulDiffer * 20 < ulAll)
            return Fail(pcPath, strRegion + " differs from " + pcOther + " in " + std::to_string(ulDiffer) +
                                    " of its " + std::to_string(ulAll) + " pixels");
        // Mean brightness in levels of 255 (three channels a pixel).
        double const fMean         = static_cast<double>(ulLight) / (3.0 * static_cast<double>(ulAll));
        double const fBrighterMean = static_cast<double>(ulBrighterLight) / (3.0 * static_cast<double>(ulAll));
        if (pcBrighter && !(fMean + 4.0 <= fBrighterMean))
        {
            char acMeans[96];
            std::snprintf(acMeans, sizeof acMeans, "a mean brightness of %.1f against %.1f", fMean, fBrighterMean);
            return Fail(pcPath, strRegion + " is not darker than in " + pcBrighter + ": " + acMeans);
        }
        if (pcBrighter)
            std::printf("kalder_shotcheck: %s: %s has a mean brightness of %.1f, %s one of %.1f\n", pcPath,
                        strRegion.c_str(), fMean, pcBrighter, fBrighterMean);
        std::printf("kalder_shotcheck: %s: %s holds %s colours, %s pixels of the ink %s, %s of %s pixels differing\n",
                    pcPath, strRegion.c_str(), std::to_string(Colours.size()).c_str(), std::to_string(ulInk).c_str(),
                    acInk, std::to_string(ulDiffer).c_str(), std::to_string(ulAll).c_str());
        return 0;
    }
} // namespace

int main(int a_iArgs, char ** a_ppArgs)
{
    if (a_iArgs >= 3 && !std::strcmp(a_ppArgs[2], "--region"))
        return CheckRegion(a_iArgs, a_ppArgs);
    bool const bCameraFile = a_iArgs == 10 && !std::strcmp(a_ppArgs[2], "--camera");
    if (a_iArgs != 15 && !bCameraFile)
    {
        std::fprintf(stderr, "usage: kalder_shotcheck <file.png> <eye x y z> <target x y z> <fov degrees> "
                             "<box min x y z> <box max x y z>\n"
                             "       kalder_shotcheck <file.png> --camera <file> <box min x y z> <box max x y z>\n");
        return 2;
    }
    // The numbers: the camera's seven (unless a file gives them), then the
    // box's six.
    double    arrValues[13] = {};
    int const iFirst        = bCameraFile ? 7 : 0;
    int const iArg          = bCameraFile ? 4 : 2;
    for (int i = iFirst; i < 13; ++i)
    {
        char *       pcEnd = nullptr;
        char const * pcArg = a_ppArgs[i - iFirst + iArg];
        arrValues[i]       = std::strtod(pcArg, &pcEnd);
        if (pcEnd == pcArg || *pcEnd)
        {
            std::fprintf(stderr, "kalder_shotcheck: \"%s\" is no number\n", pcArg);
            return 2;
        }
    }
    double fAspect = 0.0;
    if (bCameraFile)
    {
        SCamera           Camera;
        std::string const strWrong = ReadCamera(a_ppArgs[3], Camera);
        if (!strWrong.empty())
        {
            std::fprintf(stderr, "kalder_shotcheck: the camera file %s %s\n", a_ppArgs[3], strWrong.c_str());
            return 2;
        }
        for (int i = 0; i < 3; ++i)
        {
            arrValues[i]     = Camera.m_arrEye[i];
            arrValues[i + 3] = Camera.m_arrTarget[i];
        }
        arrValues[6] = Camera.m_fFov;
        fAspect      = Camera.m_fAspect;
    }
    char const * pcPath = a_ppArgs[1];
    SPicture     Picture;
    if (!Read(pcPath, Picture))
    {
        std::fprintf(stderr, "kalder_shotcheck: %s is no PNG picture it can read\n", pcPath);
        return 2;
    }
    SVec const   Eye{arrValues[0], arrValues[1], arrValues[2]};
    SVec const   Target{arrValues[3], arrValues[4], arrValues[5]};
    double const fFov = arrValues[6] * 3.14159265358979 / 180.0;
    SVec const   BoxMin{arrValues[7], arrValues[8], arrValues[9]};
    SVec const   BoxMax{arrValues[10], arrValues[11], arrValues[12]};
    double const fWidth = Picture.m_uWidth, fHeight = Picture.m_uHeight;

    // A left-handed look-at: x to the right, y up, z ahead; the same focal
    // length in pixels across and down.
    SVec const   Ahead  = Unit(Sub(Target, Eye));
    SVec const   Right  = Unit(Cross(SVec{0.0, 1.0, 0.0}, Ahead));
    SVec const   Up     = Cross(Ahead, Right);
    double const fFocal = fHeight * 0.5 / std::tan(fFov * 0.5);
    // A view narrower or wider than the picture stretches it across.
    double const fFocalAcross = fAspect > 0.0 ? fFocal * (fWidth / fHeight) / fAspect : fFocal;
    auto const   Project      = [&](SVec const & a_Point, double & a_fX, double & a_fY)
    {
        SVec const   Offset = Sub(a_Point, Eye);
        double const fDepth = Dot(Offset, Ahead);
        a_fX                = fWidth * 0.5 + Dot(Offset, Right) / fDepth * fFocalAcross;
        a_fY                = fHeight * 0.5 - Dot(Offset, Up) / fDepth * fFocal;
        return fDepth > 0.0;
    };

    // More than one colour.
    std::set<unsigned> Colours;
    for (unsigned y = 0; y < Picture.m_uHeight && Colours.size() < 2; ++y)
        for (unsigned x = 0; x < Picture.m_uWidth && Colours.size() < 2; ++x)
            Colours.insert(Picture.Colour(x, y));
    if (Colours.size() < 2)
        return Fail(pcPath, "the picture is one colour");

    // The sky above the horizon: a level line of sight straight ahead. A
    // camera that looks down so far that the horizon lies above the
    // picture's top (or straight down) shows no sky to check.
    double const fLevel   = std::sqrt(Ahead.x * Ahead.x + Ahead.z * Ahead.z);
    double       fHorizon = -1.0;
    int          iSkyRows = 0;
    if (fLevel > 1e-6)
    {
        SVec const Level = {Ahead.x / fLevel, 0.0, Ahead.z / fLevel};
        fHorizon = fHeight * 0.5 - Dot(Level, Up) / Dot(Level, Ahead) * fFocal; // the row of a point infinitely far
        iSkyRows = static_cast<int>(std::floor(fHorizon)) - 1;
    }
    // The sky is drawn there, never the clear colour; its upper half is
    // the open sky's blue, the lower may be the haze's or the sunset's.
    for (unsigned y = 0; iSkyRows > 0 && y < static_cast<unsigned>(iSkyRows) && y < Picture.m_uHeight; ++y)
        for (unsigned x = 0; x < Picture.m_uWidth; ++x)
        {
            unsigned const uColour = Picture.Colour(x, y);
            bool const     bUpper  = y < static_cast<unsigned>(iSkyRows) / 2;
            if (!IsLit(uColour) || (bUpper && !IsSkyBlue(uColour)))
            {
                char acWhy[160];
                std::snprintf(acWhy, sizeof acWhy, "pixel (%u, %u) above the horizon (row %.1f) is %06X, not the sky%s",
                              x, y, fHorizon, uColour, bUpper ? "'s blue" : "");
                return Fail(pcPath, acWhy);
            }
        }

    // The box's pixels: the rectangle round its eight corners' projections.
    double fLeft = 1e30, fTop = 1e30, fRight = -1e30, fBottom = -1e30;
    for (int c = 0; c < 8; ++c)
    {
        SVec const Corner{(c & 1) ? BoxMax.x : BoxMin.x, (c & 2) ? BoxMax.y : BoxMin.y, (c & 4) ? BoxMax.z : BoxMin.z};
        double     fX = 0.0, fY = 0.0;
        if (!Project(Corner, fX, fY))
            return Fail(pcPath, "the box is not in front of the camera");
        fLeft   = std::fmin(fLeft, fX);
        fRight  = std::fmax(fRight, fX);
        fTop    = std::fmin(fTop, fY);
        fBottom = std::fmax(fBottom, fY);
    }
    if (fLeft < 0.0 || fTop < 0.0 || fRight > fWidth || fBottom > fHeight || fRight - fLeft < 4.0 ||
        fBottom - fTop < 4.0)
        return Fail(pcPath, "the box does not project whole into the picture, or to fewer than 4 pixels");
    // Its middle half, where the box covers the rectangle whatever the
    // view's angle.
    unsigned const uX0    = static_cast<unsigned>(fLeft + (fRight - fLeft) * 0.25 + 0.5);
    unsigned const uX1    = static_cast<unsigned>(fRight - (fRight - fLeft) * 0.25 + 0.5);
    unsigned const uY0    = static_cast<unsigned>(fTop + (fBottom - fTop) * 0.25 + 0.5);
    unsigned const uY1    = static_cast<unsigned>(fBottom - (fBottom - fTop) * 0.25 + 0.5);
    unsigned       uStone = 0, uAll = 0;
    for (unsigned y = uY0; y < uY1; ++y)
        for (unsigned x = uX0; x < uX1; ++x)
        {
            ++uAll;
            uStone += IsStone(Picture.Colour(x, y)) ? 1u : 0u;
        }
    if (uAll == 0 || uStone * 100 < uAll * 95)
    {
        char acWhy[160];
        std::snprintf(acWhy, sizeof acWhy, "%u of the %u pixels inside the box's projection (%u..%u, %u..%u) are stone",
                      uStone, uAll, uX0, uX1, uY0, uY1);
        return Fail(pcPath, acWhy);
    }

    // The ground under the camera.
    unsigned uGrass = 0;
    for (unsigned x = 0; x < Picture.m_uWidth; ++x)
        uGrass += IsGrass(Picture.Colour(x, Picture.m_uHeight - 1)) ? 1u : 0u;
    if (uGrass * 4 < Picture.m_uWidth * 3)
        return Fail(pcPath, "the bottom row is not mostly grass");

    std::string const strSky =
        iSkyRows > 0 ? "sky above row " + std::to_string(iSkyRows) : std::string("no horizon in the picture");
    std::printf("kalder_shotcheck: %s: %u x %u, %s, the box's %u stone pixels in %u..%u x %u..%u, grass below\n",
                pcPath, Picture.m_uWidth, Picture.m_uHeight, strSky.c_str(), uStone, uX0, uX1, uY0, uY1);
    return 0;
}
