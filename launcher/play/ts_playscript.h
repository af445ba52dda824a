#ifndef TS_PLAYSCRIPT_H_INCLUDED
#define TS_PLAYSCRIPT_H_INCLUDED

// aCPlayScript: the steps a headless run plays (KALDER_PLAY=<file>), one a
// line: "<frame> <action> [arguments]", blank lines and lines starting with
// "#" skipped. A step runs at the start of its frame (frame 0 before the
// first), the lines of one frame in their order; the frames of the lines
// never run backwards. The actions:
//   press <action>, release <action>, tap <action>
//       the key bound to the game's action ("MoveForward", or "Forward" for
//       the movement actions without "Move") goes down, up, or down and up,
//       through the window system's input queue;
//   turn <amount>   a mouse move of that many counts to the right (negative:
//                   left), through the queue as raw input;
//   wait            nothing (a frame to look at);
//   save <name>     the game saved as "#K4:/save/<name>.save";
//   spray <entity>  the particle emitter of the entity of that name is
//                   triggered (its other components are not); an entity
//                   without an emitter ends the run with exit code 1;
//   weather <state> every weather environment begins again from the weather
//                   state of that name (a run that has to see it);
//   spawn <template> <distance>
//                   an entity of the template that far ahead of the
//                   player, facing him (a sparring partner for a fight),
//                   kept in the world and its saves as a placed one is (a
//                   body keeps its record of the fight); no player or a
//                   spawn that fails
//                   ends the run with exit code 1;
//   expect quest <name> <status>          open, running, success, failed,
//                                         obsolete, cancelled, lost or won;
//   expect item <template> <count>        the player's amount of the item;
//   expect info <name> told|untold        whether the info was given;
//   expect position <x> <y> <z> <within> [<entity>]
//                                         the player (or the entity named,
//                                         looked for then) within that
//                                         distance;
//   expect clock <day> <hh:mm> [<within>] the world clock, within that many
//                                         minutes (0 unless given);
//   expect experience <points>            the player's experience points;
//   expect effects <started> <running>    the effects the game's effect
//                                         system has started and those
//                                         still running;
//   expect task <character> <task>        the AI state the character's
//                                         routine runs as its task (the
//                                         character is looked for then:
//                                         the world loads after frame 0);
//   expect sky <primitives>               the world's sky dome drew that
//                                         many primitives in the last frame;
//   expect rain <particles>               the world's precipitation holds
//                                         at least that many live
//                                         particles and gave some to its
//                                         billboards;
//   expect shadows <passes>               the last frame drew that many
//                                         split passes of the sun's
//                                         cascade and handed the materials
//                                         its shadow mask (one, not null);
//   expect imageeffect <name>|none        the image effect the frames are
//                                         drawn through (none: no effect),
//                                         whose scene filter drew the last
//                                         frame;
//   expect trees <instances> <uploads>    the tree module drew that many
//                                         tree instances and sent the wind
//                                         that many times in the last frame;
//   expect projectiles <shooter> <flying> <resting>
//                                         the live projectiles the shooter
//                                         shot still in flight, and those
//                                         that came to rest;
//   expect flight <shooter> <speed>       the shooter's one projectile in
//                                         flight moved since the frame
//                                         before along its velocity, by its
//                                         speed over that frame (within a
//                                         fifth), and flies at least that
//                                         fast (metres a second);
//   expect decals <entity> <count>        the entity's decal component
//                                         holds that many decals, and the
//                                         decal admin drew some of them;
//   expect trade <character> <template> <count>
//                                         the amount of the item the
//                                         character's trade stacks offer
//                                         (his own stacks not counted);
//   expect billboards <batches>           the billboard module drew the
//                                         sets queued in the last frame in
//                                         that many batches (with a draw
//                                         call, unless none);
//   console <words>                       the line typed into the console's
//                                         input line and Return pressed
//                                         there (its command's answer is
//                                         printed to the console);
//   page <name>                           the HUD page of that name
//                                         ("Menu_Credits") opened; a name
//                                         the HUD has no page for ends the
//                                         run with exit code 1;
//   expect cheat god|invisible on|off     the session's cheat switch;
//   expect credits <offset> <queued>      a shown credits roll scrolled at
//                                         least that many pixels, and its
//                                         play list holds that many tracks
//                                         not yet started;
//   expect loadlist <rows> <name>         the load page opened after the
//                                         save list was read anew: its
//                                         save-game list holds that many
//                                         rows, the first the save of that
//                                         name with a thumbnail laid out
//                                         as a 128 x 128 icon;
//   expect option <key> <text>            the configuration's value of the
//                                         key (with its layer:
//                                         "options:/Engine/...") reads as
//                                         that text.
//   expect music <track>|none             the sound of the music track the
//                                         music system plays now: the
//                                         sequencer's theme, its fight
//                                         track from a situation of one
//                                         half on, else its explore track
//                                         (none: no theme plays);
//   expect health <character> <points>    the character's hit points (0:
//                                         dead or down);
//   expect fights <won>                   the characters the player's side
//                                         has defeated or killed (each
//                                         character's record of it, kept
//                                         in its saved state);
//   expect tutorial <event>               the tutorial event of that name
//                                         runs ("none": none runs).
//   expect achievement <name> done|<count>
//                                         the achievement of that name is
//                                         achieved, or the whole-number
//                                         counter of that name holds the
//                                         count (the achievement admin's,
//                                         kept in the user's progress
//                                         file).,
//                                         runs ("none": none runs);
//   expect light <which> <r> <g> <b> <d>  a light the weather sets for the
//                                         hour (sun: the world's
//                                         hemisphere sun light; ambient:
//                                         its general ambient; sky: the
//                                         sky colour of the blended
//                                         weather state), each part within
//                                         d.
//   slide <page> <n> <position>
//                   the HUD page of that name is opened and its n-th
//                   slider (1 the first, in document order) moved to the
//                   position as a player's drag moves it; a page that is not
//                   there or has no such slider ends the run with exit code
//                   1.
//   shot <name>     the picture of this frame, as drawn, is written as
//                   <name>.png into the folder KALDER_SHOTS names (else the
//                   folder of KALDER_SCREENSHOT); a name is letters, digits,
//                   '_' and '-' only, so it names a file in that folder and
//                   nowhere else.
//   click <page> <control>
//                   the control of the open HUD page of that name (or of
//                   the dialog of that name whose answer is awaited: a
//                   confirmation "MOD_ACTIONACCEPT") clicked as a player's
//                   click reaches it, through the GUI's queue; the control
//                   is the text it shows ("New game", the words to the
//                   line's end) or its number among the page's windows (1
//                   the first, in document order); a page that is not open,
//                   a page behind a dialog, or a control that is not there,
//                   hidden or disabled ends the run with exit code 1.
//   expect listrows <page> <rows>
//                   the first inventory list of the HUD page of that name
//                   (open, bound to its character, drawn since) shows that
//                   many rows.
//   choose <n>      the n-th row (1 the first) of the choice list on the
//                   HUD's dialogue page selected and activated, as a
//                   player's double click activates it; no open dialogue
//                   page or no such row ends the run with exit code 1;
//   activate <page> <list> <row> <column>
//                   the cell (row and column, 1 the first) of the n-th
//                   list (1 the first, in document order) of the open HUD
//                   page double-clicked as a player's double click reaches
//                   it, through the GUI's queue: the list activates it
//                   within the frame (a key's column of "Menu_Input" asks
//                   for a new key with the dialog "MOD_ACTIONKEY"); a page
//                   that is not open or stands behind a dialog, no such
//                   list, a disabled list or a cell that is not shown ends
//                   the run with exit code 1;
//   drop <page> <list> <row> <page> <list>
//                   the row (1 the first) of the n-th inventory list of the
//                   first open HUD page dragged onto the n-th inventory
//                   list of the second (the same page or another), as the
//                   GUI's drag hands the row's stack to the list under the
//                   pointer: the target list's transfer rule and scripts
//                   take it or refuse it, and either is an outcome the
//                   expectations check; a page that is not open or stands
//                   behind a dialog, no such list or row, or a list that
//                   lets nothing be dragged ends the run with exit code 1;
//   expect skill <skill> <value>          the player's value of the skill
//                                         ("Combat_Sword": the skill's
//                                         name without "gESkill_");
//   expect questlog <quest> <lines>       the quest's log holds that many
//                                         lines;
//   expect dialog <rows>|none             the dialogue page is open and its
//                                         choice list holds that many rows
//                                         (none: the page is closed and no
//                                         dialogue runs).
//   equip <template> the player's stack of the item dropped on his melee
//                   quick slot (or his ranged one, for a ranged weapon or
//                   ammunition) as the quick bar's drop hands it to the game
//                   ("OnPlayerAssignStackKey"), which equips it; a player
//                   without the item, or a drop the game refuses, ends the
//                   run with exit code 1.
//   use <template>  the player's stack of the item clicked in the list of
//                   the open Inventory page as a player's click on its row
//                   hands it to the game (the list's click script: a book
//                   or letter is read); no open Inventory page, no such list
//                   or row, or a player without the item ends the run with
//                   exit code 1.
//   expect inventory <entity> <items>     the entity's inventory holds that
//                                         many items, all its stacks
//                                         counted (0: it is empty);
//   expect written <template>|none        a written view of an open HUD
//                                         page shows the document of that
//                                         item template (visible, its
//                                         header found in the string
//                                         tables) and no other view shows
//                                         one (none: no view shows one).
// Parsing checks the form of every line, Resolve the names against the
// started game (bound keys, quests, items, infos, the templates of spawns
// and the AI states of tasks), both before the first
// frame; a failed step ends the run: a save, a weather state the module
// does not hold or a spawn with exit code 1, an expectation with 3. A
// script that goes on past its failed expectations (SetGoingOn, the
// program's KALDER_PLAY_GO_ON) prints each as it fails and plays on, and
// its run ends with 3 all the same; a failed step of any other action
// still ends it. Main thread only.
//
// The runner lives by concern in this folder: the parser (ts_playparse),
// the actions with their table (ts_playactions), the kinds of expectation
// with their table (ts_playexpect, the kinds by subject in ts_expect_*),
// the finders of entities and HUD windows (ts_playfinders) and the summary
// (ts_playsummary). docs/running.md says how to add an action or a kind.

#include <cstddef>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_types.h"

struct aSPlayExpectKind;

// What the frames before a check saw, for the checks that compare with them
// (RunFrame keeps it).
struct aSPlayFrame
{
    // A projectile in flight as a frame left it: its entity (compared
    // only), its position (centimetres) and its velocity (metres a second).
    struct SFlightSeen
    {
        void const * m_pEntity        = nullptr;
        TSF32        m_arrPosition[3] = {};
        TSF32        m_arrVelocity[3] = {};
    };

    // The scene filter's frames before the last frame and after it.
    TSU32 m_u32SceneDrawsBefore = 0;
    TSU32 m_u32SceneDrawsNow    = 0;
    // The flights of the shooters named by the flight expectations of the
    // next frame, as this frame found them, and those the frame before
    // found for this frame's.
    std::vector<SFlightSeen> m_arrFlightsNext;
    std::vector<SFlightSeen> m_arrFlightsBefore;
};

class aCPlayScript
{
public:
    enum EAction : TSI32
    {
        EAction_Press,
        EAction_Release,
        EAction_Tap,
        EAction_Turn,
        EAction_Wait,
        EAction_Save,
        EAction_Expect,
        EAction_Spray,
        EAction_Weather,
        EAction_Spawn,
        EAction_Console,
        EAction_Page,
        EAction_Slide,
        EAction_Shot,
        EAction_Click,
        EAction_Choose,
        EAction_Equip,
        EAction_Use,
        EAction_Pick,
        EAction_Activate,
        EAction_QuickSlot,
        EAction_Drop
    };

    struct SStep
    {
        TSI32   m_iLine     = 0; // 0 for the steps of KALDER_WALK
        TSU32   m_u32Frame  = 0;
        EAction m_enuAction = EAction_Wait;
        // Expect: the kind of expectation (ts_playexpect.h).
        aSPlayExpectKind const * m_pExpect = nullptr;
        // The action, save, quest, item, info or character name.
        std::string m_strName;
        // Task: the AI state's name. Trade: the item template.
        std::string m_strValue;
        // Press, release, tap: the key code bound to the action. Turn: the
        // amount. Quest: the status. Item: the count. Info: 1 told, 0 not.
        // Clock: the day. Experience: the points. Weather: the states.
        TSI32 m_iValue = 0;
        // Light: which light (0 the sun, 1 the general ambient, 2 the sky).
        // Spawn: the distance ahead of the player in [0].
        // Position: x, y, z and the distance. Clock: the minute of the day
        // and the minutes of tolerance. Weather: the environments and the
        // zones (-1: not asked). Camera: the nearest and farthest distance
        // from the player. Light: red, green, blue and the tolerance of
        // each.
        TSF32 m_arrValues[4] = {};
    };

public:
    // The text of a script file; false with the reason ("line <n>: ...")
    // for the first bad line, the steps then empty. Going on (SetGoingOn
    // before), the reasons of every bad line, one a line.
    TSBool Parse(std::string const & a_strText, std::string & a_strError);
    // Reads and parses the file; false with the reason.
    TSBool Load(std::string const & a_strPath, std::string & a_strError);
    // The forward key down before frame 0 and up at that frame (KALDER_WALK).
    void AddWalk(TSU32 a_u32Frames);
    // The names against the game that was created: every key action bound,
    // every quest, item template, info and AI state there; false with the
    // reason (going on, of every such line, one a line).
    TSBool Resolve(std::string & a_strError);
    // The steps of the frame; false when one failed, with the reason and the
    // exit code (1 or 3). After a failure nothing runs any more. Going on, a
    // failed expectation is printed to standard error ("kalder: play script
    // line <n>: ...") and counted instead, and the frame's steps go on.
    TSBool              RunFrame(TSU32 a_u32Frame, void * a_pWindow);
    TSBool              HasFailed() const { return m_bFailed; }
    std::string const & GetFailure() const { return m_strFailure; }
    int                 GetFailureExitCode() const { return m_iExitCode; }
    void                SetGoingOn(TSBool a_bOn) { m_bGoingOn = a_bOn; }
    // The expectations that failed and were gone past.
    TSI32                      GetExpectationsGonePast() const { return m_iGonePast; }
    std::vector<SStep> const & GetSteps() const { return m_arrSteps; }
    // The names of the pictures the frame's steps asked for, handed over
    // once (the caller writes them after the frame is drawn).
    std::vector<std::string> TakeShots();

    // Saves the game under the name now (thumbnail of the last frame); the
    // size written, or false.
    static TSBool SaveGame(std::string const & a_strName, TSU64 & a_u64Size);
    // What the game has come to, for the summary line: ", infos told <n>,
    // quests <n> succeeded, <n> running[, <n> <status> ...], player items
    // <n>, level <n>, fights <n> won, day <d> <hh:mm>" (the parts without
    // their system left out).
    static std::string DescribeGame();
    // The fights the player's side has won: the characters of the world it
    // has defeated or killed (each counted once, by its own record).
    static TSI32 CountFightsWon();

private:
    std::vector<SStep>       m_arrSteps;
    std::size_t              m_uNext     = 0;
    TSBool                   m_bFailed   = TSFalse;
    TSBool                   m_bGoingOn  = TSFalse;
    TSI32                    m_iGonePast = 0;
    int                      m_iExitCode = 0;
    std::string              m_strFailure;
    std::vector<std::string> m_arrShots;
    aSPlayFrame              m_Frame;
};

#endif
