#ifndef TS_SAMPLE_MECHANISMS_H_INCLUDED
#define TS_SAMPLE_MECHANISMS_H_INCLUDED

// The sample's workshop yard, west and north of the crafts' vein and lever
// inside their navigation zone:
// - a cupboard "Sample_Cupboard" of the player's cupboard scripts (it has
//   no lock; its use walks him to it, opens it and the HUD's loot page)
//   holding the key "It_Sample_GateKey";
// - a keyhole "Sample_Keyhole" of the player's keyhole scripts (their test
//   asks that it stands "Locked" and that he carries the key of its lock;
//   the use walks him to it, reaches in and turns the key: "Unlocked", its
//   lock open);
// - a winch "Sample_Winch" of the player's winch scripts, spun from
//   "Released" to "Spun", which raises the portcullis "Sample_Portcullis"
//   from "Closed" to "Opened", and let go again, which lets it down; and a
//   jammed winch "Sample_JammedWinch" that stays "Released" when he tries
//   it;
// - a button "Sample_Button" of the player's button scripts (his push
//   triggers it from "Out" to "In", which opens the hatch "Sample_Hatch")
//   and a secret ring "Sample_SecretRing" of his ring scripts (his pull
//   triggers it from "Up" to "Pulled", which opens the panel
//   "Sample_SecretPanel");
// - a mallet "It_Sample_Mallet" lying loose on the ground
//   ("Sample_LooseMallet"), which the player's take scripts put into his
//   inventory.
// Each but the portcullis, the hatch and the panel has a marker before it
// ("<name>Step", facing north, towards it) where a console "goto" puts the
// player; a use walks him on to where one stands to work it (the mallet
// he takes from the marker).

#include <initializer_list>

#include "bedrock/kernel/ts_types.h"

class eCDynamicEntity;
class eCEntity;
class gCDynamicLayer;
enum gEInteractionUseType : TSI32;

extern char const * const g_pcSampleCupboardName;
extern char const * const g_pcSampleKeyholeName;
extern char const * const g_pcSampleWinchName;
extern char const * const g_pcSampleJammedWinchName;
extern char const * const g_pcSampleButtonName;
extern char const * const g_pcSamplePortcullisName;
extern char const * const g_pcSampleHatchName;
extern char const * const g_pcSampleSecretRingName;
extern char const * const g_pcSampleSecretPanelName;
extern char const * const g_pcSampleLooseMalletName;
extern char const * const g_pcSampleGateKeyName;
extern char const * const g_pcSampleMalletName;

// The key's and the mallet's templates; true when each was saved. They are
// kept until g_ReleaseSampleMechanismTemplates.
bool g_WriteSampleMechanismTemplates();
void g_ReleaseSampleMechanismTemplates();
// The objects' meshes in the meshes' folder; false when one is not
// written.
bool g_WriteSampleMechanismMeshes();
// The objects and their markers, new entities of the layer (after the
// templates are written); false when one is missing.
bool g_AddSampleMechanisms(gCDynamicLayer & a_Layer);

// An object the player works, new in the layer at (x, z): its mesh (the box
// the focus finds it by and the processing range takes it in by), where one
// stands to work it (80 cm before it, facing it) and its marker
// "<name>Step" 1.5 m south of it; null when one is missing. The ambient
// corner's objects are placed the same way.
eCDynamicEntity * g_SamplePlaceWorkedObject(gCDynamicLayer & a_Layer, char const * a_pcName, char const * a_pcMesh,
                                            TSF32 a_fX, TSF32 a_fZ);

struct SSamplePlayerUse
{
    char const * m_pcCan;
    char const * m_pcPre; // none: the use begins where he stands
    char const * m_pcInteract;
};

// The player's interactions of the object, in their order (the first whose
// test agrees is the one begun); false when they are not all there.
bool g_SampleAddPlayerUses(eCEntity & a_Object, gEInteractionUseType a_enuUseType,
                           std::initializer_list<SSamplePlayerUse> a_Uses);

#endif
