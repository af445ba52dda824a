/*
 * Turns a scene held in memory into SCE text and builds two scenes to feed it. The text grows in a
 * single string: Write puts down the header line, the optional flag lines and then the zones and
 * paths, and the block writers append to that same string. Which lines a block holds depends on
 * its kind string, so a scene must have its kinds and shapes set before it is written. Nothing is
 * checked on the way, and names go between the quotes as they are, without escaping.
 */
#include "ts_scewriter.h"

#include <cmath>
#include <cstdio>

namespace scewriter
{
    namespace
    {
        std::string Number(float a_f)
        {
            // The longest finite float takes 45 characters here (sign, 39 digits, point, 4
            // decimals), so 64 is enough.
            char acText[64];
            std::snprintf(acText, sizeof(acText), "%.4f", static_cast<double>(a_f));
            return acText;
        }
        std::string Point(Vec3 const & a_vec)
        {
            // Three numbers of up to 45 characters plus brackets and semicolons come to 139, below
            // the 160 reserved.
            char acText[160];
            std::snprintf(acText, sizeof(acText), "(%.4f;%.4f;%.4f)", static_cast<double>(a_vec[0]),
                          static_cast<double>(a_vec[1]), static_cast<double>(a_vec[2]));
            return acText;
        }
        void WriteZone(std::string & a_strText, SZone const & a_Zone)
        {
            a_strText += "*ZONE \"" + a_Zone.m_strName + "\" " + a_Zone.m_strKind + "\n";
            // A prefix test: rfind from position 0 can match only at the start, so "ZONE_NEGATIVE"
            // counts as negative.
            bool const bNegative = a_Zone.m_strKind.rfind("ZONE_NEG", 0) == 0;
            if (bNegative)
            {
                a_strText += "\tparent = \"" + a_Zone.m_strParent + "\"\n";
                a_strText += "\tgeoType = " + a_Zone.m_strShape + "\n";
            }
            a_strText += "\tlocation = " + Point(a_Zone.m_vecLocation) + "\n";
            a_strText += "\tradius = " + Number(a_Zone.m_fRadius) + "\n";
            // A cylinder is complete with its centre and radius, so its block ends here and any
            // points in the zone are ignored.
            if (bNegative && a_Zone.m_strShape == "*CYLINDER")
                return;
            if (bNegative && a_Zone.m_strShape == "*NCYLINDER")
            {
                // The second centre goes out without a key; only its place after the first radius
                // tells what it is.
                a_strText += "\t" + Point(a_Zone.m_vecSecondCentre) + "\n";
                a_strText += "\tradius = " + Number(a_Zone.m_fSecondRadius) + "\n";
                return;
            }
            // Reached by zones that are not negative and by negative ones of any other shape. The
            // points are written as stored, without adding the location.
            a_strText += "\tclockwise = " + std::to_string(a_Zone.m_iClockwise) + "\n";
            a_strText += "\tnumVertices = " + std::to_string(a_Zone.m_arrPoints.size()) + "\n";
            for (Vec3 const & vec : a_Zone.m_arrPoints)
                a_strText += "\t\t" + Point(vec) + "\n";
        }
        void WritePath(std::string & a_strText, SPath const & a_Path)
        {
            a_strText += "*PATH \"" + a_Path.m_strName + "\" " + a_Path.m_strKind + "\n";
            a_strText += "\tfromZone = \"" + a_Path.m_strFromZone + "\"\n";
            // Only kinds starting with "PATH_STA" name a target zone; for others m_strToZone is
            // dropped.
            bool const bStandard = a_Path.m_strKind.rfind("PATH_STA", 0) == 0;
            if (bStandard)
                a_strText += "\ttoZone = \"" + a_Path.m_strToZone + "\"\n";
            a_strText += "\tnumVertices = " + std::to_string(a_Path.m_arrPoints.size()) + "\n";
            for (size_t i = 0; i < a_Path.m_arrPoints.size(); ++i)
            {
                // The radius list may be shorter than the point list: 3 points with the single
                // radius 80 give 80, 50 and 50. Surplus radii are ignored.
                float const fRadius = i < a_Path.m_arrRadii.size() ? a_Path.m_arrRadii[i] : 50.0f;
                a_strText +=
                    "\t\t" + Point(a_Path.m_arrPoints[i]) + " radius = " + Number(fRadius) + " weight = 1.0000\n";
            }
        }
    } // namespace

    std::string Write(SScene const & a_Scene)
    {
        std::string strText = "*SCE_EXPORT 1.0\n";
        if (a_Scene.m_bFlags)
        {
            strText += "startFlag = " + Point(a_Scene.m_vecStart) + "\n";
            strText += "startVector = " + Point(a_Scene.m_vecStartDir) + "\n";
            strText += "destinationFlag = " + Point(a_Scene.m_vecDestination) + "\n";
            strText += "destinationVector = " + Point(a_Scene.m_vecDestinationDir) + "\n";
        }
        // The paths come out once, before or after the zones. When first, they name zones that the
        // text has not yet introduced.
        if (a_Scene.m_bPathsFirst)
            for (SPath const & Path : a_Scene.m_arrPaths)
                WritePath(strText, Path);
        for (SZone const & Zone : a_Scene.m_arrZones)
            WriteZone(strText, Zone);
        if (!a_Scene.m_bPathsFirst)
            for (SPath const & Path : a_Scene.m_arrPaths)
                WritePath(strText, Path);
        return strText;
    }

    SScene MakeNavTestScene()
    {
        SScene Scene;
        Scene.m_vecStart          = {-800, -100, 0};
        Scene.m_vecStartDir       = {1, 0, 0};
        Scene.m_vecDestination    = {800, 100, 0};
        Scene.m_vecDestinationDir = {-1, 0, 0};
        SZone West;
        West.m_strName     = "Zone_West";
        West.m_vecLocation = {-800, 0, 0};
        West.m_fRadius     = 400.0f;
        West.m_arrPoints   = {{-300, -300, 0}, {300, -300, 0}, {300, 300, 0}, {-300, 300, 0}};
        // Copied only after West is filled in, so East takes over its radius and square of points;
        // name, location and clockwise value are then replaced.
        SZone East         = West;
        East.m_strName     = "Zone_East";
        East.m_vecLocation = {800, 0, 0};
        East.m_iClockwise  = 0;
        SZone Rock;
        Rock.m_strName     = "Rock_West";
        Rock.m_strKind     = "ZONE_NEGATIVE";
        Rock.m_strParent   = "Zone_West";
        Rock.m_strShape    = "*CYLINDER";
        // This lies 100 units from West's location in both x and y.
        Rock.m_vecLocation = {-700, 100, 0};
        Rock.m_fRadius     = 60.0f;
        Scene.m_arrZones   = {West, East, Rock};
        SPath Road;
        Road.m_strName     = "Path_WestEast";
        Road.m_strFromZone = "Zone_West";
        Road.m_strToZone   = "Zone_East";
        // The ends sit at the facing sides of the two squares: -800 + 300 = -500 and 800 - 300 =
        // 500.
        Road.m_arrPoints   = {{-500, 0, 0}, {-150, 50, 0}, {150, -50, 0}, {500, 0, 0}};
        Road.m_arrRadii    = {80, 60, 60, 80};
        SPath Shortcut;
        Shortcut.m_strName     = "Preferred_Bridge";
        Shortcut.m_strKind     = "PATH_PREFERRED";
        // No target zone is set, as this kind gets no toZone line.
        Shortcut.m_strFromZone = "Zone_West";
        Shortcut.m_arrPoints   = {{-400, 0, 0}, {0, 0, 0}, {400, 0, 0}};
        Shortcut.m_arrRadii    = {40, 40, 40};
        Scene.m_arrPaths       = {Road, Shortcut};
        return Scene;
    }

    SScene MakeZoneField(int a_iZones, int a_iPoints)
    {
        SScene Scene;
        for (int z = 0; z < a_iZones; ++z)
        {
            SZone Zone;
            Zone.m_strName     = "Zone_" + std::to_string(z);
            // Rows of 100 zones, 1000 units apart: zone 250 lands at x 50000, y 2000. With rings
            // of radius 300, neighbours stay 400 units apart.
            Zone.m_vecLocation = {static_cast<float>(z % 100) * 1000.0f, static_cast<float>(z / 100) * 1000.0f, 0.0f};
            for (int p = 0; p < a_iPoints; ++p)
            {
                // The angle stops one step short of the full turn, so the first point is not
                // repeated; 4 points start at (300, 0) and go on to about (0, 300). With a count
                // of 0 the loop body, and so the division, never runs.
                float const fAngle = 6.2831853f * static_cast<float>(p) / static_cast<float>(a_iPoints);
                Zone.m_arrPoints.push_back({300.0f * std::cos(fAngle), 300.0f * std::sin(fAngle), 0.0f});
            }
            Scene.m_arrZones.push_back(std::move(Zone));
        }
        return Scene;
    }
} // namespace scewriter
