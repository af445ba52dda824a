#ifndef TS_INTERACTIONADMIN_H_INCLUDED
#define TS_INTERACTIONADMIN_H_INCLUDED

// gCInteractionAdmin: the running interactions (a character using an object).
// Only what the front end's new game calls is declared so far, and the game
// has no interaction module yet: GetInstance answers null, and a new game
// then has no interaction to end. The interactions' own work replaces this
// declaration.

#include "game_export.h"

class GAME_EXPORT gCInteractionAdmin
{
public:
    // Null while the game has no interaction module.
    static gCInteractionAdmin * GetInstance();

    virtual ~gCInteractionAdmin();

public:
    // Drops every interaction.
    virtual void Invalidate() = 0;

    // A walk over the registered interactions: a fresh one is valid when any
    // interaction is registered.
    class GAME_EXPORT gCIterator
    {
    public:
        explicit gCIterator(gCInteractionAdmin const & a_Admin) : m_Admin(a_Admin) {}
        bool IsValid() const;

    private:
        gCInteractionAdmin const & m_Admin;
    };

protected:
    virtual int GetInteractionCount() const = 0;
};

#endif
