// The report lines and report files of gCNavigationMapCompiler, and the
// admin's report of critical characters and doors.
//
// Entity and sector names are appended as plain text, never read as format
// directives. A report is written in pieces of at most 65,535 bytes (the
// longest string an archive file takes), each cut at a line's end, into a
// file composed in memory that then replaces the old one.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navigationmap_compiler.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_world.h"
#include "winframe/ts_memorystream.h"

namespace
{
    // Only a prefix: the trailing underscore runs straight into the world's base name, so a world
    // named "Foo" gives "Data/Compiled/Navigation/_Foo_NavZoneClusters.txt".
    char const *    g_pcNavReportFolder   = "Data/Compiled/Navigation/_";
    constexpr TSI32 g_iNavReportPieceSize = 65535;
    // Starts with a line break and ends without one, like every text block of the reports.
    // Whatever is appended next has to bring its own line break.
    char const *    g_pcNavReportDashes   = "\n-------------------------------------------------";

    // Sections of the report files: heading, hint, lines.
    void NavReportSection(bCString & a_strText, char const * a_pcHeading, char const * a_pcHint,
                          bTObjArray<bCString> const & a_arrLines)
    {
        // Heading, hint and lines are joined with no separator added, so each has to begin with
        // its own line break. A line without one would run into the line before it and would also
        // take away a place where NavReportWritePieces can cut.
        a_strText += a_pcHeading;
        a_strText += a_pcHint;
        a_strText += "\nLIST ENTRIES:";
        // An empty list still gets its heading, followed by "None", so a reader can tell a section
        // without findings from one that was left out.
        if (a_arrLines.GetCount() == 0)
            a_strText += "\n  None";
        for (TSI32 i = 0; i < a_arrLines.GetCount(); ++i)
            a_strText += a_arrLines[i];
    }

    // Writes the pieces of the text; each piece ends at a line's end (a
    // line starts with its line break) unless one line alone is longer.
    void NavReportWritePieces(eCArchiveFile & a_File, bCString const & a_strText)
    {
        // For 100,000 bytes with the last usable line break at 65,500, the first pass writes bytes
        // 0 to 65,499 and the second writes the remaining 34,500, beginning with that line break.
        // An empty text writes nothing at all.
        char const * const pcText  = a_strText.GetText();
        TSI32 const        iLength = a_strText.GetLength();
        TSI32              iStart  = 0;
        while (iStart < iLength)
        {
            TSI32 iEnd = iLength;
            if (iEnd - iStart > g_iNavReportPieceSize)
            {
                // The full piece size is the fallback end. Reading pcText[iCut] at this position
                // stays inside the text, because this branch runs only when more than a full piece
                // is left.
                iEnd       = iStart + g_iNavReportPieceSize;
                TSI32 iCut = iEnd;
                // The search stops before iStart because the line break found there is the one
                // that opens this piece. Cutting at it would give an empty piece, and iStart would
                // never advance.
                while (iCut > iStart + 1 && pcText[iCut] != '\n')
                    --iCut;
                // If the search ran down to its lower bound, no usable line break was found. iEnd
                // then keeps the full piece size and the long line is split in its middle.
                if (iCut > iStart + 1)
                    iEnd = iCut;
            }
            // Built from pointer and length, since a piece in the middle of the text has no
            // terminator at its end.
            a_File.Write(bCString(pcText + iStart, iEnd - iStart));
            iStart = iEnd;
        }
    }

    // The report file of the suffix, composed in memory by the writer given.
    template <typename F> TSBool NavReportSave(char const * a_pcSuffix, F const & a_Write)
    {
        // Without a current world the base name is empty and the report is still written, under
        // the prefix and suffix alone.
        gCWorld const * const pWorld = gCWorld::GetCurrentWorld();
        bCString const        strPath =
            bCString(g_pcNavReportFolder) + (pWorld ? pWorld->GetFileBaseName() : bCString()) + a_pcSuffix;
        // Declared before File so that it is destroyed after it: the archive file writes into this
        // stream and must not outlive it.
        CFXMemoryStream Content;
        eCArchiveFile   File(strPath);
        // Leaving here means the writer never runs and SaveFile is not reached, so a report
        // already on disk stays as it was.
        if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Write))
            return TSFalse;
        a_Write(File);
        // The order matters: the stream's data and size are read only after Close has succeeded.
        // If Close fails, the && skips SaveFile and the old report is kept.
        return File.Close() && eCArchiveManager::GetInstance().SaveFile(strPath, Content.GetData(), Content.GetSize());
    }
} // namespace

// Builds one line from the start text, position, sector, optional name and ID. The start text has
// to carry the leading line break that the report writers rely on, since none is added here. A set
// without entity and geometry still gives a full line: "X=0, Y=0, Z=0; sector name: N/A;
// Entity-ID: " with nothing after the last label.
bCString gCNavigationMapCompiler::ReportLine(char const * a_pcStart, eCEntityPropertySet const & a_Set,
                                             TSBool a_bWithName)
{
    eCEntity const * const         pEntity     = a_Set.GetEntity();
    eCGeometryEntity const * const pGeometry   = a_Set.GetGeometryEntity();
    // A set without a geometry entity reports the origin, so zeros in a line can mean "no
    // position" as well as a real place.
    bCVector const                 vecPosition = pGeometry ? pGeometry->GetWorldPosition() : bCVector(0.0f, 0.0f, 0.0f);
    bCString                       strLine(a_pcStart);
    strLine +=
        bCString::GetFormattedString(" -> position: X=%d, Y=%d, Z=%d; sector name: ", g_TruncToI32(vecPosition.GetX()),
                                     g_TruncToI32(vecPosition.GetY()), g_TruncToI32(vecPosition.GetZ()));
    strLine += SectorName(pEntity);
    if (a_bWithName)
    {
        // The label is written even when there is no entity, which keeps the layout of the lines
        // the same.
        strLine += "; name: ";
        if (pEntity)
            strLine += pEntity->GetName();
    }
    strLine += "; Entity-ID: ";
    if (pEntity)
        strLine += pEntity->GetID().GetText();
    return strLine;
}

bCString gCNavigationMapCompiler::SectorName(eCEntity const * a_pEntity)
{
    gCWorld const * const  pWorld  = gCWorld::GetCurrentWorld();
    // The condition groups as (pWorld && a_pEntity), so the world is asked only when both exist.
    // ReportLine passes its entity on unchecked and depends on this. No world, no entity and no
    // sector found all end as "N/A".
    gCSector const * const pSector = pWorld && a_pEntity ? pWorld->GetSectorForEntity(a_pEntity) : nullptr;
    return pSector ? pSector->GetFileBaseName() : bCString("N/A");
}

// Writes two files, one after the other; the circles and touched paths go only into the second.
// All ten lists have the same type and the sections are not in parameter order, so the compiler
// will not notice two swapped arguments. The unnamed first parameter is not used.
bEResult gCNavigationMapCompiler::WriteCriticalNavObjects(
    bCString &, bTObjArray<bCString> & a_arrCriticalPaths, bTObjArray<bCString> & a_arrIllegalPaths,
    bTObjArray<bCString> & a_arrCriticalNegZones, bTObjArray<bCString> & a_arrIllegalNegZones,
    bTObjArray<bCString> & a_arrCriticalPrefPaths, bTObjArray<bCString> & a_arrIllegalPrefPaths,
    bTObjArray<bCString> & a_arrCriticalFreePoints, bTObjArray<bCString> & a_arrCriticalCircles,
    bTObjArray<bCString> & a_arrTouchedPaths, bTObjArray<bCString> & a_arrIllegalZones)
{
    bCString strText("\nLIST OF ALL CRITICAL / ILLEGAL NAVIGATION OBJECTS");
    strText += g_pcNavReportDashes;
    NavReportSection(strText, "\n\n\nCRITICAL NAVIGATION PATHS",
                     "\n(Es gibt mindestens ein NavPath-Ende zu dem keine NavZone ermittelt werden konnte.\n "
                     "Typische Baufehler:\n + Der NavPath ist zu kurz geraten.)",
                     a_arrCriticalPaths);
    NavReportSection(strText, "\n\n\nCRITICAL NEGATIVE ZONES",
                     "\n(Es wurde keine NavZone gefunden, der die NegZone zugeordnet werden konnte.\n Typische "
                     "Baufehler:\n + Die NavZone zu der die NegZone eigentlich geh\xF6ren sollte hat keine "
                     "ausreichende Ausdehnung in der H\xF6he.)",
                     a_arrCriticalNegZones);
    NavReportSection(strText, "\n\n\nCRITICAL PREFERRED PATHS",
                     "\n(Es wurde keine NavZone gefunden, der der PrefPath zugeordnet werden konnte.\n Typische "
                     "Baufehler:\n + Die NavZone zu der der PrefPath eigentlich geh\xF6ren sollte hat keine "
                     "ausreichende Ausdehnung in der H\xF6he.)",
                     a_arrCriticalPrefPaths);
    // The legend only explains the marks. They have to be in the lines already, because nothing
    // here checks a freepoint or adds a mark.
    NavReportSection(strText,
                     "\n\n\nCRITICAL FREEPOINTS\n(---: In NegZone; *: In CollisionCircle; **: In CollisionCircle "
                     "with Interact_PS)",
                     "\n(Es wurde keine NavZone/NavPath gefunden, der der Freepoint zugeordnet werden konnte bzw. "
                     "Freepoint steht in einem CollisionCircle oder in einer NegZone.\n Typische Baufehler:\n + Der "
                     "Freepoint steht neben einem NavPath.\n + Die NavZone zu der der PrefPath eigentlich "
                     "geh\xF6ren sollte hat keine ausreichende Ausdehnung in der H\xF6he.)",
                     a_arrCriticalFreePoints);
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
    // and the "b" of the next word is one. In "geh\xF6ren" the "r" ends the escape by itself, so
    // no split is needed there.
    NavReportSection(strText, "\n\n\nILLEGAL NAVIGATION ZONES",
                     "\n(Interner Fehler in der NavZone.\n Typische Baufehler:\n + Zonen-Begrenzungen "
                     "\xFC"
                     "berschneiden sich oder die Zone besteht nur aus einem Eckpfahl.)",
                     a_arrIllegalZones);
    NavReportSection(strText, "\n\n\nILLEGAL NEGATIVE ZONES",
                     "\n(Interner Fehler in der NegZone.\n Typische Baufehler:\n + Zonen-Begrenzungen "
                     "\xFC"
                     "berschneiden sich oder die Zone besteht nur aus einem Eckpfahl.)",
                     a_arrIllegalNegZones);
    NavReportSection(strText, "\n\n\nILLEGAL NAVIGATION PATHS",
                     "\n(Interner Fehler im NavPath.\n Typische Baufehler:\n + Pfad besteht nur aus einem "
                     "Pfadpunkt.)",
                     a_arrIllegalPaths);
    NavReportSection(strText, "\n\n\nILLEGAL PREFERRED PATHS",
                     "\n(Interner Fehler im PrefPath.\n Typische Baufehler:\n + Pfad besteht nur aus einem "
                     "Pfadpunkt.)",
                     a_arrIllegalPrefPaths);
    strText += "\n\n\nEND OF LIST";
    // The text is captured by reference, which holds because the writer is called before
    // NavReportSave returns. A failure here also means that the circle report is not attempted.
    if (!NavReportSave("_CriticalNavObjects.txt",
                       [&](eCArchiveFile & a_File) { NavReportWritePieces(a_File, strText); }))
        return bEResult_False;

    // The circle report is written after every 100th line of a section.
    auto const WriteCircles = [&](eCArchiveFile & a_File)
    {
        // One buffer shared by both sections: what the first leaves unwritten goes out together
        // with the start of the second.
        bCString strPiece("\nLIST OF ALL CRITICAL COLLISION CIRCLES");
        strPiece += g_pcNavReportDashes;
        auto const Section =
            [&](char const * a_pcHeading, char const * a_pcHint, bTObjArray<bCString> const & a_arrLines)
        {
            strPiece += a_pcHeading;
            strPiece += a_pcHint;
            strPiece += "\nLIST ENTRIES:";
            if (a_arrLines.GetCount() == 0)
                strPiece += "\n  None";
            for (TSI32 i = 0; i < a_arrLines.GetCount(); ++i)
            {
                strPiece += a_arrLines[i];
                // The count starts anew in each section. With 250 lines, writes happen after i =
                // 99 and i = 199, and the last 50 lines stay in strPiece for a later write.
                if ((i + 1) % 100 == 0)
                {
                    NavReportWritePieces(a_File, strPiece);
                    // Replaces the text just written, so nothing goes out twice. The leading line
                    // break keeps the next write starting on a new line.
                    strPiece = "\n--Next 100 entries:";
                }
            }
        };
        Section("\n\n\nCRITICAL COLLISIONCIRCLES",
                "\n(Es wurde ein NavPath gefunden, dem der CollisionCircle zugeordnet werden konnte.\n Typische "
                "Baufehler:\n + CollisionCircles d\xFCrfen nicht in Pfade hineinragen, da Pfade hindernissfrei "
                "sein m\xFCssen.)",
                a_arrCriticalCircles);
        Section("\n\n\nCRITICAL NAVIGATION PATHS",
                "\n(Es wurde mindestens ein CollisionCircle gefunden, der dem NavPath zugeordnet werden konnte.\n "
                "Typische Baufehler:\n + CollisionCircles d\xFCrfen nicht in Pfade hineinragen, da Pfade "
                "hindernissfrei sein m\xFCssen.)",
                a_arrTouchedPaths);
        // Writes what has gathered since the last full hundred; without it a report with short
        // lists would be empty.
        NavReportWritePieces(a_File, strPiece);
    };
    // On failure here the first report has already been saved and stays on disk, although the
    // result is bEResult_False.
    if (!NavReportSave("_CriticalCollisionCircles.txt", WriteCircles))
        return bEResult_False;
    return bEResult_Ok;
}

// A single section whose lines come ready-made from the caller. The result tells whether the file
// was saved.
bEResult gCNavigationMapCompiler::WriteNavZoneObjects(bCString &, bTObjArray<bCString> & a_arrClusters)
{
    bCString strText("\nLIST OF ALL NAVZONE-CLUSTERS");
    strText += g_pcNavReportDashes;
    NavReportSection(strText, "\n\n\nCLUSTERS",
                     "\n(Zu jedem Cluster ist der NetIndex, die Anzahl der beteiligten Zonen und die Position "
                     "einer Zone des Clusters angegeben.)",
                     a_arrClusters);
    strText += "\n\n\nEND OF LIST";
    if (!NavReportSave("_NavZoneClusters.txt", [&](eCArchiveFile & a_File) { NavReportWritePieces(a_File, strText); }))
        return bEResult_False;
    return bEResult_Ok;
}

// Uses the same helpers as the compiler's reports, so the lines passed in must also begin with a
// line break. The unnamed first parameter is not used.
bEResult gCNavigationAdmin::WriteCriticalNPCs(bCString &, bTObjArray<bCString> & a_arrNpcLines,
                                              bTObjArray<bCString> & a_arrDoorLines)
{
    bCString strText("\nLIST OF ALL CRITICAL NPCS AND DOORS");
    strText += g_pcNavReportDashes;
    NavReportSection(strText, "\n\n\nCRITICAL NPCS",
                     "\n(Zu diesen NPCs konnte keine NavZone bzw. NavPath ermittelt werden.\n Typische Baufehler:\n "
                     "+ Der NPC steht ausserhalb des Nav-Bereichs.\n + Der NPC steht nicht innerhalb der "
                     "H\xF6hentoleranz einer NavZone.)",
                     a_arrNpcLines);
    NavReportSection(strText, "\n\n\nCRITICAL DOORS",
                     "\n(Zu diesen Doors konnte kein NavPath ermittelt werden.\n Typische Baufehler:\n + Die "
                     "T\xFCr steht neben einem NavPath.)",
                     a_arrDoorLines);
    strText += "\n\n\nEND OF LIST";
    // A report that cannot be written is skipped, as the compiler's are.
    NavReportSave("_CriticalNPCs.txt", [&](eCArchiveFile & a_File) { NavReportWritePieces(a_File, strText); });
    // The result of the save is dropped, so a caller cannot tell from bEResult_Ok that the file
    // was written.
    return bEResult_Ok;
}
