#ifndef TS_GAMESCRIPTS_H_INCLUDED
#define TS_GAMESCRIPTS_H_INCLUDED

// The autosave countdown of the game-life scripts: 480 seconds at load;
// OnGameProcess lowers it by each frame's time and asks for an autosave
// every frame once it is below 0, until the story's autosave sets it back.

inline constexpr float g_fAutoSaveInterval = 480.0f;

void  ResetAutoSaveTimer();
float GetAutoSaveTimer();

#endif
