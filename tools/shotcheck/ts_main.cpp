// kalder_shotcheck: checks a picture the program wrote of its last frame
// (KALDER_SCREENSHOT) against the scene it must show, with the projection
// computed here from the camera and the object's box:
//
//   kalder_shotcheck <file.png> <eye x y z> <target x y z> <fov degrees> <box min x y z> <box max x y z>
//
// The camera looks from the eye at the target with the world's y up and
// the given vertical field of view over the picture's height. The picture
// must hold more than one colour; every pixel above the horizon (the row
// where a level line of sight meets the screen, less a row) must be the
// clear colour of the sky (black: the sample world draws no sky); inside
// the box's projection (its middle half in both directions) nearly every
// pixel must be a stone tone (greys and browns: red >= green >= blue, red
// at most 60 above blue, red 100 or more); and the picture's bottom row
// must show the grass (green above red and blue). It prints one line of
// what it found and answers 0, or names the first check that failed and
// answers 1 (2 for bad arguments or a picture it cannot read).

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
        return r >= g && g >= b && r - b <= 60 && r >= 100;
    }

    bool IsGrass(unsigned a_uColour)
    {
        int const r = static_cast<int>(a_uColour >> 16), g = static_cast<int>((a_uColour >> 8) & 0xFF),
                  b = static_cast<int>(a_uColour & 0xFF);
        return g > r && g > b;
    }

    int Fail(char const * a_pcPath, std::string const & a_strWhy)
    {
        std::printf("kalder_shotcheck: %s: %s\n", a_pcPath, a_strWhy.c_str());
        return 1;
    }
} // namespace

int main(int a_iArgs, char ** a_ppArgs)
{
    if (a_iArgs != 15)
    {
        std::fprintf(stderr, "usage: kalder_shotcheck <file.png> <eye x y z> <target x y z> <fov degrees> "
                             "<box min x y z> <box max x y z>\n");
        return 2;
    }
    double arrValues[13];
    for (int i = 0; i < 13; ++i)
    {
        char * pcEnd = nullptr;
        arrValues[i] = std::strtod(a_ppArgs[i + 2], &pcEnd);
        if (pcEnd == a_ppArgs[i + 2] || *pcEnd)
        {
            std::fprintf(stderr, "kalder_shotcheck: \"%s\" is no number\n", a_ppArgs[i + 2]);
            return 2;
        }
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
    SVec const   Ahead   = Unit(Sub(Target, Eye));
    SVec const   Right   = Unit(Cross(SVec{0.0, 1.0, 0.0}, Ahead));
    SVec const   Up      = Cross(Ahead, Right);
    double const fFocal  = fHeight * 0.5 / std::tan(fFov * 0.5);
    auto const   Project = [&](SVec const & a_Point, double & a_fX, double & a_fY)
    {
        SVec const   Offset = Sub(a_Point, Eye);
        double const fDepth = Dot(Offset, Ahead);
        a_fX                = fWidth * 0.5 + Dot(Offset, Right) / fDepth * fFocal;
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

    // The sky above the horizon: a level line of sight straight ahead.
    SVec const   Level = Unit(SVec{Ahead.x, 0.0, Ahead.z});
    double const fHorizon =
        fHeight * 0.5 - Dot(Level, Up) / Dot(Level, Ahead) * fFocal; // the row of a point infinitely far
    int const iSkyRows = static_cast<int>(std::floor(fHorizon)) - 1;
    if (iSkyRows < 1)
        return Fail(pcPath, "the camera shows no sky above the horizon");
    for (unsigned y = 0; y < static_cast<unsigned>(iSkyRows) && y < Picture.m_uHeight; ++y)
        for (unsigned x = 0; x < Picture.m_uWidth; ++x)
            if (Picture.Colour(x, y) != 0)
            {
                char acWhy[160];
                std::snprintf(acWhy, sizeof acWhy, "pixel (%u, %u) above the horizon (row %.1f) is %06X, not the sky",
                              x, y, fHorizon, Picture.Colour(x, y));
                return Fail(pcPath, acWhy);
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
    if (uGrass != Picture.m_uWidth)
        return Fail(pcPath, "the bottom row is not all grass");

    std::printf("kalder_shotcheck: %s: %u x %u, sky above row %d, the box's %u stone pixels in %u..%u x %u..%u, "
                "grass below\n",
                pcPath, Picture.m_uWidth, Picture.m_uHeight, iSkyRows, uStone, uX0, uX1, uY0, uY1);
    return 0;
}
