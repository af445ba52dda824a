/*
 * Turns a physics scene description, held as XML text or as a compact binary form, into a
 * collection of plain structs, makes live PhysX objects from it, and writes collections back out
 * in the binary form. Both loaders build the collection, check that its indices point at
 * something, and hand it to the caller or return null with a report. Instantiation walks meshes,
 * then actors, then joints, because each later kind refers to earlier ones by index. While doing
 * so it records in shared tables what every object was made from, and the add functions copy from
 * those tables, so they work only for objects of the latest instantiation. The error reporter is
 * shared by the loaders and the instantiation and may be absent.
 */
#include "platform/physx/ts_nxu.h"

#include <expat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>

#include "platform/physx/ts_physxinternal.h"
#include "platform/physx/ts_physxmemorystream.h"

namespace NXU
{
    namespace
    {
        // Caps each list of a collection on its own: parameters, meshes, actors and joints may
        // hold up to 4096 entries each. Both loaders apply it, and addActor and addJoint refuse to
        // grow past it, so that what they build still passes the count checks when it is loaded
        // again.
        constexpr std::size_t g_MaxObjects = 4096;
        constexpr std::size_t g_MaxShapes  = 64;
        // Points per mesh. Triangle indices are capped at three times this number, 196608, in both
        // loaders. The text loader reads indices as floats first, which is exact here because a
        // float holds every whole number up to 16777216.
        constexpr std::size_t g_MaxPoints  = 65536;
        // Written by saveCollection right after the four leading bytes and compared for equality
        // in LoadBinary. A change to the binary layout has to change this number too, or old bytes
        // would be read with the new field order.
        constexpr NxU32       g_u32Version = 1;

        // Not owned. It stays set until the next setErrorReport call, so the object behind it has
        // to live as long as collections are loaded or instantiated.
        NXU_errorReport * g_pReport = nullptr;

        // Drops the text when no reporter is set. The pointer handed over belongs to a string that
        // often lives only for this call, so a reporter that keeps the message has to copy it.
        void Report(std::string const & a_strText)
        {
            if (g_pReport)
                g_pReport->NXU_errorMessage(true, a_strText.c_str());
        }

        // The descriptions the last instantiation made its objects from,
        // after the notify object's changes: what addActor and addJoint save.
        std::map<NxActor const *, NxuActor> g_mapMadeActors;
        // Both maps are keyed by the object's address and filled only by instantiateCollection,
        // which empties them first. An object made directly through the scene has no entry, and
        // addActor or addJoint then returns false for it.
        std::map<NxJoint const *, NxuJoint> g_mapMadeJoints;
        // The meshes of the last instantiation as they were cooked, by their index there.
        std::vector<NxuMesh> g_arrMadeMeshes;

        // --- text form ------------------------------------------------------------------

        bool ParseNumbers(char const * a_pcText, NxReal * a_pOut, std::size_t a_Count)
        {
            char const * p = a_pcText;
            for (std::size_t i = 0; i < a_Count; ++i)
            {
                // strtof skips leading white space itself and leaves pEnd at the start when it
                // finds no number, which is how a short text is noticed. A value too large for a
                // float comes back as infinity and is refused together with a written "inf" or
                // "nan".
                char *      pEnd   = nullptr;
                float const fValue = std::strtof(p, &pEnd);
                if (pEnd == p || !std::isfinite(fValue))
                    return false;
                a_pOut[i] = fValue;
                p         = pEnd;
            }
            // strtof stops right behind the last digit, so trailing blanks have to be skipped by
            // hand before the end of the text can be tested.
            while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
                ++p;
            return *p == 0;
        }

        // Every number of the text; false for one that is not a finite number or past the cap.
        bool ParseList(char const * a_pcText, std::vector<NxReal> & a_arrOut, std::size_t a_Max)
        {
            char const * p = a_pcText;
            for (;;)
            {
                // Skipping the blanks first tells a clean end of text from a bad number. An empty
                // or blank text therefore succeeds and adds nothing to the list.
                while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
                    ++p;
                if (!*p)
                    return true;
                char *      pEnd   = nullptr;
                float const fValue = std::strtof(p, &pEnd);
                // The cap is tested before the push, so a list of exactly a_Max numbers passes and
                // the next number makes the call fail.
                if (pEnd == p || !std::isfinite(fValue) || a_arrOut.size() >= a_Max)
                    return false;
                a_arrOut.push_back(fValue);
                p = pEnd;
            }
        }

        // The state that expat carries from one element callback to the next. The depth is 1
        // inside the root, 2 inside a top level element and 3 inside a child of an actor. Once
        // m_bFailed is set it stays set, and LoadText throws the collection away at the end.
        struct SParser
        {
            NxuPhysicsCollection * m_pCollection = nullptr;
            bool                   m_bFailed     = false;
            bool                   m_bInActor    = false;
            int                    m_iDepth      = 0;
            std::string            m_strError;
        };

        // Expat passes attributes as one array of alternating names and values that ends with a
        // null pointer, hence the step of two. Null means that the attribute was not written,
        // which the readers below treat as "keep the default".
        char const * Attribute(char const ** a_ppAttributes, char const * a_pcName)
        {
            for (char const ** p = a_ppAttributes; *p; p += 2)
                if (std::strcmp(p[0], a_pcName) == 0)
                    return p[1];
            return nullptr;
        }

        // Keeps the first reason only. Later failures are often mere consequences of the first,
        // and the report should name the cause.
        void Fail(SParser & a_Parser, std::string const & a_strWhy)
        {
            if (!a_Parser.m_bFailed)
                a_Parser.m_strError = a_strWhy;
            a_Parser.m_bFailed = true;
        }

        // A missing attribute counts as success and leaves a_fOut as it was, so the defaults of
        // the structs stay in force. False is returned only for text that is present and bad, and
        // the parser is then already marked as failed, which is why most callers ignore the
        // result.
        bool Number(SParser & a_Parser, char const ** a_ppAttributes, char const * a_pcName, NxReal & a_fOut)
        {
            char const * pcValue = Attribute(a_ppAttributes, a_pcName);
            if (!pcValue)
                return true;
            if (!ParseNumbers(pcValue, &a_fOut, 1))
            {
                Fail(a_Parser, std::string("the attribute ") + a_pcName + " is no number");
                return false;
            }
            return true;
        }

        // Reads a whole number through a float and then narrows it to the field's type. The upper
        // bound a_Max is inclusive. With a_Max 31 on an unsigned field, "31" passes, while "32",
        // "2.5" and "-1" are out of range.
        template <typename T>
        bool Whole(SParser & a_Parser, char const ** a_ppAttributes, char const * a_pcName, T & a_Out, T a_Max)
        {
            // Starts from the field's present value, so a missing attribute passes through the
            // range check and writes the same value back.
            NxReal fValue = static_cast<NxReal>(a_Out);
            if (!Number(a_Parser, a_ppAttributes, a_pcName, fValue))
                return false;
            // -1 is the "none" of the signed fields (an actor or mesh index);
            // an unsigned field has no such value and starts at 0.
            NxReal const fMin = std::is_signed<T>::value ? -1.0f : 0.0f;
            // The range is checked before the cast below, because casting a float that the target
            // type cannot hold is undefined behaviour.
            if (fValue < fMin || fValue > static_cast<NxReal>(a_Max) || fValue != std::floor(fValue))
            {
                Fail(a_Parser, std::string("the attribute ") + a_pcName + " is out of range");
                return false;
            }
            a_Out = static_cast<T>(fValue);
            return true;
        }

        // Like Number, for three components. The result goes through a local array, so a_Out
        // changes only when all three were read.
        bool Vector(SParser & a_Parser, char const ** a_ppAttributes, char const * a_pcName, NxVec3 & a_Out)
        {
            char const * pcValue = Attribute(a_ppAttributes, a_pcName);
            if (!pcValue)
                return true;
            NxReal af[3];
            if (!ParseNumbers(pcValue, af, 3))
            {
                Fail(a_Parser, std::string("the attribute ") + a_pcName + " needs three numbers");
                return false;
            }
            a_Out = NxVec3(af[0], af[1], af[2]);
            return true;
        }

        // Twelve numbers: the rotation matrix row by row, then the translation. "1 0 0 0 1 0 0 0 1
        // 5 0 0" is an unrotated pose at (5, 0, 0). The binary form keeps the same order.
        bool Pose(SParser & a_Parser, char const ** a_ppAttributes, char const * a_pcName, NxMat34 & a_Out)
        {
            char const * pcValue = Attribute(a_ppAttributes, a_pcName);
            if (!pcValue)
                return true;
            NxReal af[12];
            if (!ParseNumbers(pcValue, af, 12))
            {
                Fail(a_Parser, std::string("the attribute ") + a_pcName + " needs twelve numbers");
                return false;
            }
            // setRowMajor takes the first nine entries; the last three, at 9 to 11, are the
            // translation.
            a_Out.M.setRowMajor(af);
            a_Out.t = NxVec3(af[9], af[10], af[11]);
            return true;
        }

        // The three numbers stand in the order value, spring, damping, which is also the member
        // order the brace initialisation relies on and the order of CWriter::Limit.
        bool Limit(SParser & a_Parser, char const ** a_ppAttributes, char const * a_pcName, NxuLimit & a_Out)
        {
            char const * pcValue = Attribute(a_ppAttributes, a_pcName);
            if (!pcValue)
                return true;
            NxReal af[3];
            if (!ParseNumbers(pcValue, af, 3))
            {
                Fail(a_Parser, std::string("the attribute ") + a_pcName + " needs value, spring and damping");
                return false;
            }
            a_Out = NxuLimit{af[0], af[1], af[2]};
            return true;
        }

        // Reads one shape element of any kind. All the size attributes are tried whatever the type
        // is; which of them matter is decided later by the switch in instantiateCollection. Bad
        // attributes do not stop the function, since the failure is kept in the parser and the
        // whole collection is dropped for it.
        void ReadShape(SParser & a_Parser, NxuActor & a_Actor, NxShapeType a_enuType, char const ** a_ppAttributes)
        {
            if (a_Actor.shapes.size() >= g_MaxShapes)
                return Fail(a_Parser, "an actor has too many shapes");
            NxuShape Shape;
            Shape.type = a_enuType;
            Pose(a_Parser, a_ppAttributes, "pose", Shape.localPose);
            Whole(a_Parser, a_ppAttributes, "group", Shape.group, NxCollisionGroup(31));
            Whole(a_Parser, a_ppAttributes, "material", Shape.material, NxMaterialIndex(0xFFFF));
            Number(a_Parser, a_ppAttributes, "density", Shape.density);
            Number(a_Parser, a_ppAttributes, "skinwidth", Shape.skinWidth);
            Vector(a_Parser, a_ppAttributes, "dimensions", Shape.dimensions);
            Number(a_Parser, a_ppAttributes, "radius", Shape.radius);
            Number(a_Parser, a_ppAttributes, "height", Shape.height);
            if (a_enuType == NX_SHAPE_MESH)
            {
                // Whole lets -1 through for a signed field, so a mesh shape without a real index
                // is caught by the test after it. Whether the index exists can be judged only once
                // all elements are read, and CheckReferences does that.
                Whole(a_Parser, a_ppAttributes, "mesh", Shape.mesh, NxI32(g_MaxObjects));
                if (Shape.mesh < 0)
                    return Fail(a_Parser, "a mesh shape names no mesh");
            }
            a_Actor.shapes.push_back(std::move(Shape));
        }

        // Maps the written number to a motion: 0 or less is locked, anything between 0 and 2 is
        // limited, 2 or more is free. So 0, 1 and 2 are the plain choices, and 0.5 also gives
        // limited.
        NxD6JointMotion MotionOf(NxReal a_fValue)
        {
            return a_fValue <= 0.0f ? NX_D6JOINT_MOTION_LOCKED
                                    : (a_fValue < 2.0f ? NX_D6JOINT_MOTION_LIMITED : NX_D6JOINT_MOTION_FREE);
        }

        // Called by expat for each opening tag. The depth decides what a tag may mean: the root
        // has to be a collection, depth 2 holds the top level elements, and depth 3 is allowed
        // only inside an actor. Expat itself is not stopped after a failure, so later tags still
        // arrive here.
        void XMLCALL StartElement(void * a_pUser, XML_Char const * a_pcName, XML_Char const ** a_ppAttributes)
        {
            SParser & Parser = *static_cast<SParser *>(a_pUser);
            // Counted before the failure test, because EndElement lowers the depth for every
            // closing tag, failed or not.
            ++Parser.m_iDepth;
            if (Parser.m_bFailed)
                return;
            NxuPhysicsCollection & C      = *Parser.m_pCollection;
            std::string const      strTag = a_pcName;
            if (Parser.m_iDepth == 1)
            {
                if (strTag != "collection")
                    return Fail(Parser, "the root element is not a collection");
                if (char const * pcId = Attribute(a_ppAttributes, "id"))
                    C.id = pcId;
                return;
            }
            if (Parser.m_iDepth == 3 && Parser.m_bInActor)
            {
                // The open actor is the last one in the list: it was pushed when its own tag
                // opened, and another actor can start only after this one has closed.
                NxuActor & Actor = C.actors.back();
                if (strTag == "body")
                {
                    // The presence of the element alone makes the flag true, even with no
                    // attributes. The values are read straight into the actor's body, so a second
                    // body element in the same actor changes just the attributes it names.
                    Actor.hasBody  = true;
                    NxuBody & Body = Actor.body;
                    Number(Parser, a_ppAttributes, "mass", Body.mass);
                    Vector(Parser, a_ppAttributes, "inertia", Body.massSpaceInertia);
                    Pose(Parser, a_ppAttributes, "masspose", Body.massLocalPose);
                    Whole(Parser, a_ppAttributes, "flags", Body.flags, NxU32(0xFFFF));
                    Number(Parser, a_ppAttributes, "lineardamping", Body.linearDamping);
                    Number(Parser, a_ppAttributes, "angulardamping", Body.angularDamping);
                    Number(Parser, a_ppAttributes, "sleeplinear", Body.sleepLinearVelocity);
                    Number(Parser, a_ppAttributes, "sleepangular", Body.sleepAngularVelocity);
                    Whole(Parser, a_ppAttributes, "solver", Body.solverIterationCount, NxU32(255));
                    Number(Parser, a_ppAttributes, "sleepdamping", Body.sleepDamping);
                }
                else if (strTag == "box")
                    ReadShape(Parser, Actor, NX_SHAPE_BOX, a_ppAttributes);
                else if (strTag == "sphere")
                    ReadShape(Parser, Actor, NX_SHAPE_SPHERE, a_ppAttributes);
                else if (strTag == "capsule")
                    ReadShape(Parser, Actor, NX_SHAPE_CAPSULE, a_ppAttributes);
                else if (strTag == "meshshape")
                    ReadShape(Parser, Actor, NX_SHAPE_MESH, a_ppAttributes);
                else
                    Fail(Parser, "an actor holds an unknown element " + strTag);
                return;
            }
            // Reached for a child of anything but an actor, such as an element inside a mesh, and
            // for nesting deeper than three levels.
            if (Parser.m_iDepth != 2)
                return Fail(Parser, "the element " + strTag + " is nested where it cannot be");
            if (strTag == "parameter")
            {
                // A parameter without an index stands for index 0, and one without a value for 0.
                // The highest index accepted is NX_PARAMS_NUM_VALUES - 1, so it can always be used
                // as an NxParameter. The same index may appear more than once; each is kept as an
                // entry of its own.
                NxU32  u32Index = 0;
                NxReal fValue   = 0.0f;
                if (Whole(Parser, a_ppAttributes, "index", u32Index, NxU32(NX_PARAMS_NUM_VALUES - 1)) &&
                    Number(Parser, a_ppAttributes, "value", fValue))
                {
                    if (C.parameters.size() >= g_MaxObjects)
                        return Fail(Parser, "too many parameters");
                    C.parameters.emplace_back(u32Index, fValue);
                }
            }
            else if (strTag == "scene")
            {
                C.hasScene = true;
                Vector(Parser, a_ppAttributes, "gravity", C.gravity);
            }
            else if (strTag == "mesh")
            {
                if (C.meshes.size() >= g_MaxObjects)
                    return Fail(Parser, "too many meshes");
                // Both attributes must be present, but either may be blank and then gives an empty
                // list. The counts must divide by three: 12 point numbers are 4 points, while 13
                // refuse the mesh.
                std::vector<NxReal> arrPoints, arrTriangles;
                char const *        pcPoints    = Attribute(a_ppAttributes, "points");
                char const *        pcTriangles = Attribute(a_ppAttributes, "triangles");
                if (!pcPoints || !pcTriangles || !ParseList(pcPoints, arrPoints, 3 * g_MaxPoints) ||
                    !ParseList(pcTriangles, arrTriangles, 3 * g_MaxPoints) || arrPoints.size() % 3 != 0 ||
                    arrTriangles.size() % 3 != 0)
                    return Fail(Parser, "a mesh's points or triangles are damaged");
                NxuMesh Mesh;
                for (std::size_t i = 0; i + 2 < arrPoints.size(); i += 3)
                    Mesh.points.push_back(NxVec3(arrPoints[i], arrPoints[i + 1], arrPoints[i + 2]));
                for (NxReal fIndex : arrTriangles)
                {
                    // Tested before the cast, since a negative float cannot be turned into an
                    // unsigned number. With 4 points, the indices 0 to 3 pass and 4 is refused, so
                    // later code can index the points without checking.
                    if (fIndex < 0.0f || fIndex != std::floor(fIndex) ||
                        fIndex >= static_cast<NxReal>(Mesh.points.size()))
                        return Fail(Parser, "a mesh's triangle names a point it does not have");
                    Mesh.triangles.push_back(static_cast<NxU32>(fIndex));
                }
                C.meshes.push_back(std::move(Mesh));
            }
            else if (strTag == "actor")
            {
                if (C.actors.size() >= g_MaxObjects)
                    return Fail(Parser, "too many actors");
                NxuActor Actor;
                if (char const * pcName = Attribute(a_ppAttributes, "name"))
                    Actor.name = pcName;
                Number(Parser, a_ppAttributes, "density", Actor.density);
                Whole(Parser, a_ppAttributes, "group", Actor.group, NxActorGroup(0x7FFF));
                Whole(Parser, a_ppAttributes, "flags", Actor.flags, NxU32(0xFFFF));
                Pose(Parser, a_ppAttributes, "pose", Actor.globalPose);
                // The actor has to be in the list before its children are read, because the body
                // and shape elements that follow look for it at the back.
                C.actors.push_back(std::move(Actor));
                Parser.m_bInActor = true;
            }
            else if (strTag == "joint")
            {
                if (C.joints.size() >= g_MaxObjects)
                    return Fail(Parser, "too many joints");
                NxuJoint Joint;
                if (char const * pcName = Attribute(a_ppAttributes, "name"))
                    Joint.name = pcName;
                // A joint without a type is a d6 joint. The mapping after this also gives d6 for
                // an unknown word, so the test behind it is what refuses a misspelt type.
                std::string const strType =
                    Attribute(a_ppAttributes, "type") ? Attribute(a_ppAttributes, "type") : "d6";
                Joint.type = strType == "spherical"  ? NX_JOINT_SPHERICAL
                             : strType == "revolute" ? NX_JOINT_REVOLUTE
                                                     : (strType == "fixed" ? NX_JOINT_FIXED : NX_JOINT_D6);
                if (strType != "d6" && strType != "spherical" && strType != "revolute" && strType != "fixed")
                    return Fail(Parser, "a joint of the unknown type " + strType);
                // An index of -1 means that this side of the joint has no actor. A joint may stand
                // before its actors in the text, since the upper bound is checked against the
                // actor list only after the whole document is read.
                Whole(Parser, a_ppAttributes, "actor0", Joint.actor[0], NxI32(g_MaxObjects));
                Whole(Parser, a_ppAttributes, "actor1", Joint.actor[1], NxI32(g_MaxObjects));
                // Builds the attribute names for both sides: anchor0, axis0 and normal0 for the
                // first actor, anchor1, axis1 and normal1 for the second.
                for (int i = 0; i < 2; ++i)
                {
                    std::string const strIndex = std::to_string(i);
                    Vector(Parser, a_ppAttributes, ("anchor" + strIndex).c_str(), Joint.anchor[i]);
                    Vector(Parser, a_ppAttributes, ("axis" + strIndex).c_str(), Joint.axis[i]);
                    Vector(Parser, a_ppAttributes, ("normal" + strIndex).c_str(), Joint.normal[i]);
                }
                if (char const * pcMotion = Attribute(a_ppAttributes, "motion"))
                {
                    // The six numbers stand for x, y, z, swing1, swing2 and twist, the order in
                    // which instantiateCollection hands them out. "0 0 0 1 1 2" locks the
                    // position, limits both swings and frees the twist.
                    NxReal af[6];
                    if (!ParseNumbers(pcMotion, af, 6))
                        return Fail(Parser, "a joint's motion needs six numbers");
                    for (int i = 0; i < 6; ++i)
                        Joint.motion[i] = MotionOf(af[i]);
                }
                Limit(Parser, a_ppAttributes, "swing1", Joint.swing1);
                Limit(Parser, a_ppAttributes, "swing2", Joint.swing2);
                Limit(Parser, a_ppAttributes, "twistlow", Joint.twistLow);
                Limit(Parser, a_ppAttributes, "twisthigh", Joint.twistHigh);
                // Starts at 0, so a joint without the attribute gets mode 0. The limit of 2 keeps
                // the cast below within three modes, as the remainder by 3 does in the binary
                // loader.
                NxU32 u32Projection = 0;
                Whole(Parser, a_ppAttributes, "projection", u32Projection, NxU32(2));
                Joint.projection = static_cast<NxJointProjectionMode>(u32Projection);
                Number(Parser, a_ppAttributes, "projectiondistance", Joint.projectionDistance);
                C.joints.push_back(std::move(Joint));
            }
            else
                Fail(Parser, "the unknown element " + strTag);
        }

        void XMLCALL EndElement(void * a_pUser, XML_Char const *)
        {
            SParser & Parser = *static_cast<SParser *>(a_pUser);
            // Closing a tag at depth 2 ends a top level element, the only place where an actor can
            // end. The depth still counts the closing element here, so the test has to come before
            // the decrement.
            if (Parser.m_iDepth == 2)
                Parser.m_bInActor = false;
            --Parser.m_iDepth;
        }

        // A document may not declare entities: nothing outside the bytes is ever read.
        void XMLCALL RefuseEntities(void * a_pUser, XML_Char const *, int, XML_Char const *, int, XML_Char const *,
                                    XML_Char const *, XML_Char const *, XML_Char const *)
        {
            // Marking the parser as failed is enough: StartElement does nothing from then on, and
            // LoadText returns null however the rest of the text parses.
            Fail(*static_cast<SParser *>(a_pUser), "the collection declares an entity");
        }

        // Checks the links between the lists, which neither loader can do entry by entry because
        // the target list may still be growing. The two kinds differ for negative numbers: a mesh
        // shape must have a mesh, while a joint side below 0 simply has no actor.
        bool CheckReferences(NxuPhysicsCollection const & a_C, std::string & a_strWhy)
        {
            for (NxuActor const & Actor : a_C.actors)
                for (NxuShape const & Shape : Actor.shapes)
                    if (Shape.type == NX_SHAPE_MESH &&
                        (Shape.mesh < 0 || static_cast<std::size_t>(Shape.mesh) >= a_C.meshes.size()))
                    {
                        a_strWhy = "a mesh shape names a mesh the collection does not have";
                        return false;
                    }
            for (NxuJoint const & Joint : a_C.joints)
                for (NxI32 iActor : Joint.actor)
                    if (iActor >= static_cast<NxI32>(a_C.actors.size()))
                    {
                        a_strWhy = "a joint names an actor the collection does not have";
                        return false;
                    }
            return true;
        }

        // Parses the whole text in one go and returns a collection that the caller owns, or null.
        // The collection is held by a unique_ptr until the end, so every failing path frees it.
        NxuPhysicsCollection * LoadText(void const * a_pData, std::size_t a_Size)
        {
            auto    pCollection = std::make_unique<NxuPhysicsCollection>();
            SParser Parser;
            Parser.m_pCollection = pCollection.get();
            XML_Parser pXML      = XML_ParserCreate(nullptr);
            if (!pXML)
                return nullptr;
            // The callbacks get the address of the local Parser. That is enough because XML_Parse
            // calls them before it returns, and the parser is freed in this function.
            XML_SetUserData(pXML, &Parser);
            XML_SetElementHandler(pXML, &StartElement, &EndElement);
            XML_SetEntityDeclHandler(pXML, &RefuseEntities);
            bool const bParsed = a_Size <= 0x7FFFFFFF && XML_Parse(pXML, static_cast<char const *>(a_pData),
                                                                   static_cast<int>(a_Size), 1) == XML_STATUS_OK;
            if (!bParsed && !Parser.m_bFailed)
                Fail(Parser,
                     std::string("the text is no well-formed document: ") + XML_ErrorString(XML_GetErrorCode(pXML)));
            XML_ParserFree(pXML);
            std::string strWhy;
            // The links are checked only for a document that was read in full, as a failed one
            // leaves a half filled collection behind.
            if (!Parser.m_bFailed && !CheckReferences(*pCollection, strWhy))
                Fail(Parser, strWhy);
            if (Parser.m_bFailed)
            {
                Report("loadCollection: " + Parser.m_strError);
                return nullptr;
            }
            return pCollection.release();
        }

        // --- binary form ----------------------------------------------------------------

        class CWriter
        {
        public:
            explicit CWriter(std::vector<unsigned char> & a_Out) : m_Out(a_Out) {}
            void U32(NxU32 a_u32Value)
            {
                // Lowest byte first, whatever the byte order of the machine: 0x01020304 becomes 04
                // 03 02 01. CReader::U32 puts the bytes together in the same order.
                for (int i = 0; i < 4; ++i)
                    m_Out.push_back(static_cast<unsigned char>(a_u32Value >> (8 * i)));
            }
            void F32(NxReal a_fValue)
            {
                // Stores the bit pattern instead of a rounded text, so a float comes back exactly
                // as it was. memcpy is the defined way to look at the bits of a float.
                NxU32 u32;
                std::memcpy(&u32, &a_fValue, 4);
                U32(u32);
            }
            void Vec(NxVec3 const & a_Value) { F32(a_Value.x), F32(a_Value.y), F32(a_Value.z); }
            void Pose(NxMat34 const & a_Pose)
            {
                // Nine rotation values row by row and three for the translation make 48 bytes,
                // matching CReader::Pose.
                NxF32 af[9];
                a_Pose.M.getRowMajor(af);
                for (NxF32 f : af)
                    F32(f);
                Vec(a_Pose.t);
            }
            void Text(std::string const & a_strText)
            {
                // The length takes two bytes, so a longer text is cut to its first 65535 bytes
                // instead of storing a length that does not fit. "box" becomes 03 00 and the three
                // letters, with no closing zero.
                std::size_t const Length = a_strText.size() < 0xFFFF ? a_strText.size() : 0xFFFF;
                m_Out.push_back(static_cast<unsigned char>(Length));
                m_Out.push_back(static_cast<unsigned char>(Length >> 8));
                m_Out.insert(m_Out.end(), a_strText.begin(), a_strText.begin() + static_cast<std::ptrdiff_t>(Length));
            }
            void Limit(NxuLimit const & a_Limit) { F32(a_Limit.value), F32(a_Limit.spring), F32(a_Limit.damping); }

        private:
            std::vector<unsigned char> & m_Out;
        };

        // Walks over a byte range it does not own. A failure is sticky: a read past the end sets
        // the flag and gives zero or an empty text, so LoadBinary can read a run of fields and ask
        // Failed just in its loops and at the end. m_Pos moves only after Left has been checked,
        // so it never passes m_Size and Left cannot wrap around.
        class CReader
        {
        public:
            CReader(unsigned char const * a_pData, std::size_t a_Size) : m_pData(a_pData), m_Size(a_Size) {}
            bool        Failed() const { return m_bFailed; }
            void        Fail() { m_bFailed = true; }
            std::size_t Left() const { return m_Size - m_Pos; }
            NxU32       U32()
            {
                if (Left() < 4)
                {
                    m_bFailed = true;
                    return 0;
                }
                NxU32 u32 = 0;
                for (int i = 0; i < 4; ++i)
                    u32 |= NxU32(m_pData[m_Pos + i]) << (8 * i);
                m_Pos += 4;
                return u32;
            }
            NxReal F32()
            {
                NxU32 const u32 = U32();
                NxReal      f;
                std::memcpy(&f, &u32, 4);
                // Infinities and NaNs count as damage, as they do in the text form. The value is
                // still returned, so the caller must look at Failed before trusting it.
                if (!std::isfinite(f))
                    m_bFailed = true;
                return f;
            }
            NxVec3 Vec()
            {
                // Three separate declarations, read from left to right. Calling F32 three times as
                // constructor arguments would leave the order to the compiler and could swap the
                // components.
                NxReal const x = F32(), y = F32(), z = F32();
                return NxVec3(x, y, z);
            }
            NxMat34 Pose()
            {
                NxF32 af[9];
                for (NxF32 & f : af)
                    f = F32();
                NxMat34 Result;
                Result.M.setRowMajor(af);
                Result.t = Vec();
                return Result;
            }
            std::string Text()
            {
                if (Left() < 2)
                {
                    m_bFailed = true;
                    return std::string();
                }
                // Two length bytes, low one first, then that many characters. The length is
                // checked against the bytes left before the string is built from them.
                std::size_t const Length = m_pData[m_Pos] | (std::size_t(m_pData[m_Pos + 1]) << 8);
                m_Pos += 2;
                if (Left() < Length)
                {
                    m_bFailed = true;
                    return std::string();
                }
                std::string strText(reinterpret_cast<char const *>(m_pData + m_Pos), Length);
                m_Pos += Length;
                return strText;
            }
            NxuLimit Limit()
            {
                NxuLimit Result;
                Result.value   = F32();
                Result.spring  = F32();
                Result.damping = F32();
                return Result;
            }
            // A count that the bytes left can hold with a_MinBytes per entry, and no more than the cap.
            std::size_t Count(std::size_t a_Max, std::size_t a_MinBytes)
            {
                // The cap is tested first, which also keeps the product small. A count of 100 with
                // 12 bytes per entry needs 1200 bytes to be left; with fewer it fails at once,
                // before a loop starts filling a list. a_MinBytes may be lower than the real size
                // of an entry, but never higher, or good data would be refused.
                NxU32 const u32 = U32();
                if (m_bFailed || u32 > a_Max || static_cast<std::size_t>(u32) * a_MinBytes > Left())
                {
                    m_bFailed = true;
                    return 0;
                }
                return u32;
            }

        private:
            unsigned char const * m_pData;
            std::size_t           m_Size;
            std::size_t           m_Pos     = 0;
            bool                  m_bFailed = false;
        };

        // Reads the fields in exactly the order in which saveCollection writes them; a change to
        // one needs the same change in the other. Nothing is handed out until the last check has
        // passed, and the unique_ptr frees a half read collection.
        NxuPhysicsCollection * LoadBinary(void const * a_pData, std::size_t a_Size)
        {
            auto const * pBytes = static_cast<unsigned char const *>(a_pData);
            // Eight bytes cover the leading mark and the version. The size is tested first, so
            // memcmp never reads beyond a short input.
            if (a_Size < 8 || std::memcmp(pBytes, "KXPC", 4) != 0)
            {
                Report("loadCollection: the bytes are no binary collection");
                return nullptr;
            }
            CReader R(pBytes + 4, a_Size - 4);
            if (R.U32() != g_u32Version)
            {
                Report("loadCollection: the binary collection has another version");
                return nullptr;
            }
            auto                   pCollection = std::make_unique<NxuPhysicsCollection>();
            NxuPhysicsCollection & C           = *pCollection;
            C.id                               = R.Text();
            std::size_t const Parameters       = R.Count(g_MaxObjects, 8);
            // Each loop in this function also stops on a failure, so damaged bytes do not fill a
            // list with zero entries up to its count.
            for (std::size_t i = 0; i < Parameters && !R.Failed(); ++i)
            {
                NxU32 const  u32Index = R.U32();
                NxReal const fValue   = R.F32();
                C.parameters.emplace_back(u32Index, fValue);
            }
            // Any value but zero counts as true. The gravity follows in either case, so the layout
            // does not depend on the flag.
            C.hasScene               = R.U32() != 0;
            C.gravity                = R.Vec();
            std::size_t const Meshes = R.Count(g_MaxObjects, 8);
            for (std::size_t m = 0; m < Meshes && !R.Failed(); ++m)
            {
                NxuMesh           Mesh;
                // A point takes 12 bytes and an index 4. The minimum of 8 for a mesh above is just
                // its two counts, the size of an empty mesh.
                std::size_t const Points = R.Count(g_MaxPoints, 12);
                for (std::size_t i = 0; i < Points && !R.Failed(); ++i)
                    Mesh.points.push_back(R.Vec());
                std::size_t const Indices = R.Count(3 * g_MaxPoints, 4);
                for (std::size_t i = 0; i < Indices && !R.Failed(); ++i)
                {
                    NxU32 const u32Index = R.U32();
                    // The points are read before the indices, so every index can be checked on the
                    // spot. An index count that does not divide by three, say 7, fails at the
                    // first index.
                    if (u32Index >= Mesh.points.size() || Indices % 3 != 0)
                        R.Fail();
                    Mesh.triangles.push_back(u32Index);
                }
                C.meshes.push_back(std::move(Mesh));
            }
            // The 60 is a lower bound for one actor: a name of length zero, the pose, density,
            // group, flags, body flag and shape count already take 70 bytes.
            std::size_t const Actors = R.Count(g_MaxObjects, 60);
            for (std::size_t a = 0; a < Actors && !R.Failed(); ++a)
            {
                NxuActor Actor;
                Actor.name       = R.Text();
                Actor.globalPose = R.Pose();
                Actor.density    = R.F32();
                Actor.group      = static_cast<NxActorGroup>(R.U32());
                Actor.flags      = R.U32();
                Actor.hasBody    = R.U32() != 0;
                // The body fields are in the data only when the flag is set. Reading them
                // regardless would shift everything behind them.
                if (Actor.hasBody)
                {
                    NxuBody & B            = Actor.body;
                    B.massLocalPose        = R.Pose();
                    B.massSpaceInertia     = R.Vec();
                    B.mass                 = R.F32();
                    B.linearDamping        = R.F32();
                    B.angularDamping       = R.F32();
                    B.flags                = R.U32();
                    B.sleepLinearVelocity  = R.F32();
                    B.sleepAngularVelocity = R.F32();
                    B.solverIterationCount = R.U32();
                    B.sleepDamping         = R.F32();
                }
                std::size_t const Shapes = R.Count(g_MaxShapes, 76);
                for (std::size_t s = 0; s < Shapes && !R.Failed(); ++s)
                {
                    NxuShape Shape;
                    Shape.type                  = static_cast<NxShapeType>(R.U32());
                    Shape.localPose             = R.Pose();
                    // Keeps the low five bits, so the group is always 0 to 31: a stored 33 becomes
                    // 1. The text form refuses such a number instead.
                    Shape.group                 = static_cast<NxCollisionGroup>(R.U32() & 31);
                    Shape.material              = static_cast<NxMaterialIndex>(R.U32());
                    Shape.density               = R.F32();
                    Shape.skinWidth             = R.F32();
                    Shape.dimensions            = R.Vec();
                    Shape.radius                = R.F32();
                    Shape.height                = R.F32();
                    // A stored 0xFFFFFFFF turns back into the -1 that saveCollection wrote for a
                    // shape without a mesh.
                    Shape.mesh                  = static_cast<NxI32>(R.U32());
                    std::size_t const CCDPoints = R.Count(256, 12);
                    for (std::size_t i = 0; i < CCDPoints && !R.Failed(); ++i)
                        Shape.ccdPoints.push_back(R.Vec());
                    std::size_t const CCDIndices = R.Count(3 * 256, 4);
                    for (std::size_t i = 0; i < CCDIndices && !R.Failed(); ++i)
                        Shape.ccdTriangles.push_back(R.U32());
                    // The number was cast to the enum unchecked above. Other types have to be
                    // refused here, because the switch in instantiateCollection leaves out shapes
                    // it does not know without a word.
                    if (Shape.type != NX_SHAPE_BOX && Shape.type != NX_SHAPE_SPHERE && Shape.type != NX_SHAPE_CAPSULE &&
                        Shape.type != NX_SHAPE_MESH)
                        R.Fail();
                    Actor.shapes.push_back(std::move(Shape));
                }
                C.actors.push_back(std::move(Actor));
            }
            std::size_t const Joints = R.Count(g_MaxObjects, 40);
            for (std::size_t j = 0; j < Joints && !R.Failed(); ++j)
            {
                NxuJoint Joint;
                Joint.name     = R.Text();
                Joint.type     = static_cast<NxJointType>(R.U32());
                Joint.actor[0] = static_cast<NxI32>(R.U32());
                Joint.actor[1] = static_cast<NxI32>(R.U32());
                for (int i = 0; i < 2; ++i)
                {
                    Joint.anchor[i] = R.Vec();
                    Joint.axis[i]   = R.Vec();
                    Joint.normal[i] = R.Vec();
                }
                // The remainder keeps the cast within the three motions 0 to 2, so a stored 4
                // becomes 1. The projection mode below is treated the same way.
                for (NxD6JointMotion & enuMotion : Joint.motion)
                    enuMotion = static_cast<NxD6JointMotion>(R.U32() % 3);
                Joint.swing1             = R.Limit();
                Joint.swing2             = R.Limit();
                Joint.twistLow           = R.Limit();
                Joint.twistHigh          = R.Limit();
                Joint.projection         = static_cast<NxJointProjectionMode>(R.U32() % 3);
                Joint.projectionDistance = R.F32();
                if (Joint.type != NX_JOINT_D6 && Joint.type != NX_JOINT_SPHERICAL && Joint.type != NX_JOINT_REVOLUTE &&
                    Joint.type != NX_JOINT_FIXED)
                    R.Fail();
                C.joints.push_back(std::move(Joint));
            }
            std::string strWhy;
            // Goes over all triangle indices once more with the lists complete. For the ccd
            // triangles this is the only check against their points, as they are taken as they
            // come while reading.
            bool        bTriangles = true;
            for (NxuMesh const & Mesh : C.meshes)
                for (NxU32 u32Index : Mesh.triangles)
                    bTriangles = bTriangles && u32Index < Mesh.points.size() && Mesh.triangles.size() % 3 == 0;
            for (NxuActor const & Actor : C.actors)
                for (NxuShape const & Shape : Actor.shapes)
                    for (NxU32 u32Index : Shape.ccdTriangles)
                        bTriangles = bTriangles && u32Index < Shape.ccdPoints.size();
            // Bytes left over after the last joint are damage as well, since a well formed
            // collection ends exactly there. CheckReferences comes last, and its reason is not
            // passed on: every case gives the same message.
            if (R.Failed() || R.Left() != 0 || !bTriangles || !CheckReferences(C, strWhy))
            {
                Report("loadCollection: the binary collection is damaged");
                return nullptr;
            }
            return pCollection.release();
        }

        // --- descriptions ---------------------------------------------------------------

        struct SMadeDescs
        {
            NxBodyDesc                                Body;
            std::vector<std::unique_ptr<NxShapeDesc>> arrShapes;
        };

        // The way back from a PhysX shape descriptor to the collection's own struct.
        // instantiateCollection uses it after the notify object has had its turn, so the changes
        // made there are part of the result. a_mapMeshes leads from a live mesh to its index in
        // the collection being instantiated.
        NxuShape ShapeFrom(NxShapeDesc const & a_Desc, std::map<NxTriangleMesh const *, NxI32> const & a_mapMeshes)
        {
            NxuShape Shape;
            Shape.type      = a_Desc.type();
            Shape.localPose = a_Desc.localPose;
            Shape.group     = a_Desc.group;
            Shape.material  = a_Desc.materialIndex;
            Shape.density   = a_Desc.density;
            Shape.skinWidth = a_Desc.skinWidth;
            // type() names the actual descriptor class, which is what makes the static_casts below
            // valid. Sizes that a type does not have keep their defaults.
            switch (a_Desc.type())
            {
            case NX_SHAPE_BOX:
                Shape.dimensions = static_cast<NxBoxShapeDesc const &>(a_Desc).dimensions;
                break;
            case NX_SHAPE_SPHERE:
                Shape.radius = static_cast<NxSphereShapeDesc const &>(a_Desc).radius;
                break;
            case NX_SHAPE_CAPSULE:
                Shape.radius = static_cast<NxCapsuleShapeDesc const &>(a_Desc).radius;
                Shape.height = static_cast<NxCapsuleShapeDesc const &>(a_Desc).height;
                break;
            case NX_SHAPE_MESH:
            {
                // A mesh that is not in the map, because the notify object put in one of its own
                // or because there is none, becomes -1.
                auto const Found = a_mapMeshes.find(static_cast<NxTriangleMeshShapeDesc const &>(a_Desc).meshData);
                Shape.mesh       = Found == a_mapMeshes.end() ? -1 : Found->second;
                break;
            }
            default:
                break;
            }
            // The cast gives null when the shape has no skeleton, and the two lists then stay
            // empty.
            if (auto const * pSkeleton = dynamic_cast<physx_impl::CCCDSkeleton const *>(a_Desc.ccdSkeleton))
            {
                Shape.ccdPoints    = pSkeleton->m_arrPoints;
                Shape.ccdTriangles = pSkeleton->m_arrTriangles;
            }
            return Shape;
        }
    } // namespace

    NXU_userNotify::~NXU_userNotify() = default;
    // The base class accepts everything and changes nothing. An override may edit the descriptor,
    // which is passed by reference before the object is made, or return false to leave the object
    // out.
    bool NXU_userNotify::NXU_preNotifyActor(NxActorDesc &, char const *)
    {
        return true;
    }
    void NXU_userNotify::NXU_notifyActor(NxActor *, char const *) {}
    bool NXU_userNotify::NXU_preNotifyJoint(NxJointDesc &, char const *)
    {
        return true;
    }
    void NXU_userNotify::NXU_notifyJoint(NxJoint *, char const *) {}
    // Leaving out a mesh does not leave out the shapes that use it: instantiateCollection goes on
    // and gives them a null mesh pointer.
    bool NXU_userNotify::NXU_preNotifyTriangleMesh(NxTriangleMeshDesc &, char const *)
    {
        return true;
    }

    NXU_errorReport::~NXU_errorReport() = default;

    // Replaces the reporter for all later calls; null turns reporting off.
    void setErrorReport(NXU_errorReport * a_pReport)
    {
        g_pReport = a_pReport;
    }

    // The first argument is ignored. FT_BINARY picks the binary loader and every other type the
    // text loader. The caller owns the result and gives it back through releaseCollection.
    NxuPhysicsCollection * loadCollection(char const *, NXU_FileType a_enuType, void const * a_pData,
                                          std::size_t a_Size)
    {
        if (!a_pData && a_Size != 0)
            return nullptr;
        // Lets an empty input with a null pointer go through the normal path with a readable
        // address. With size 0 both loaders refuse it with a report: the binary one needs eight
        // bytes, and the text one a root element.
        static char const s_cNothing = 0;
        void const *      pData      = a_pData ? a_pData : &s_cNothing;
        return a_enuType == FT_BINARY ? LoadBinary(pData, a_Size) : LoadText(pData, a_Size);
    }

    // The new collection belongs to the caller, who frees it with releaseCollection. A null id
    // becomes an empty one, as a std::string must not be built from null.
    NxuPhysicsCollection * createCollection(char const * a_pcId, char const *)
    {
        auto * pCollection = new NxuPhysicsCollection;
        pCollection->id    = a_pcId ? a_pcId : "";
        return pCollection;
    }

    // Null is allowed, as delete does nothing with it.
    void releaseCollection(NxuPhysicsCollection * a_pCollection)
    {
        delete a_pCollection;
    }

    // Makes meshes, actors and joints in that order and skips those that cannot be made or that
    // the notify object turns down. False is returned only for a null collection or scene, so true
    // does not mean that every object exists; failures show up in the reports. The collection's
    // parameters and gravity are not applied here.
    bool instantiateCollection(NxuPhysicsCollection * a_pCollection, NxPhysicsSDK & a_SDK, NxScene * a_pScene,
                               NxMat34 const * a_pRootNode, NXU_userNotify * a_pNotify)
    {
        if (!a_pCollection || !a_pScene)
            return false;
        // From here on, objects of an earlier instantiation can no longer be added to a
        // collection, even if they are still alive in their scene.
        g_mapMadeActors.clear();
        g_mapMadeJoints.clear();
        // One empty slot per mesh, so that an index in a shape fits both this list and arrMeshes
        // even when some meshes are skipped.
        g_arrMadeMeshes.assign(a_pCollection->meshes.size(), NxuMesh());
        NXU_userNotify                          DefaultNotify;
        NXU_userNotify &                        Notify = a_pNotify ? *a_pNotify : DefaultNotify;
        NxuPhysicsCollection const &            C      = *a_pCollection;
        std::vector<NxTriangleMesh *>           arrMeshes(C.meshes.size(), nullptr);
        std::map<NxTriangleMesh const *, NxI32> mapMeshes;
        for (std::size_t m = 0; m < C.meshes.size(); ++m)
        {
            // Desc points at this copy, and the same copy is kept in g_arrMadeMeshes. A notify
            // object that alters the points in place thus changes the cooked and the remembered
            // mesh, but not the caller's collection.
            std::vector<NxVec3> arrPoints = C.meshes[m].points;
            NxTriangleMeshDesc  Desc;
            Desc.numVertices         = NxU32(arrPoints.size());
            // Three indices make one triangle, so 12 indices give 4. The strides say that points
            // and index triples lie without gaps.
            Desc.numTriangles        = NxU32(C.meshes[m].triangles.size() / 3);
            Desc.pointStrideBytes    = sizeof(NxVec3);
            Desc.triangleStrideBytes = 3 * sizeof(NxU32);
            Desc.points              = arrPoints.data();
            Desc.triangles           = C.meshes[m].triangles.data();
            if (!Notify.NXU_preNotifyTriangleMesh(Desc, ""))
                continue;
            // Cooking writes the mesh in PhysX's own format into memory, and createTriangleMesh
            // reads it back from the same stream.
            PhysXMemoryStream Stream;
            if (!NxCookTriangleMesh(Desc, Stream))
            {
                Report("instantiateCollection: a collision mesh could not be made");
                continue;
            }
            arrMeshes[m] = a_SDK.createTriangleMesh(Stream);
            if (arrMeshes[m])
            {
                // Lets ShapeFrom turn the mesh pointer in a descriptor back into an index.
                mapMeshes[arrMeshes[m]] = static_cast<NxI32>(m);
                g_arrMadeMeshes[m]      = NxuMesh{arrPoints, C.meshes[m].triangles};
            }
        }
        // Keeps each actor at its index in the collection, with null for one that was not made.
        // The joints below look up their actors here by that index.
        std::vector<NxActor *> arrActors(C.actors.size(), nullptr);
        for (std::size_t a = 0; a < C.actors.size(); ++a)
        {
            NxuActor const & Source = C.actors[a];
            // Declared inside the loop, so each actor has its own body and shapes, and before
            // Desc, so they outlive the descriptor that points at them.
            SMadeDescs       Made;
            NxActorDesc      Desc;
            // The root node goes on the left, which makes the stored pose relative to it: with an
            // unrotated root at (10, 0, 0), an actor at (1, 0, 0) ends up at (11, 0, 0).
            Desc.globalPose = a_pRootNode ? *a_pRootNode * Source.globalPose : Source.globalPose;
            Desc.density    = Source.density;
            Desc.group      = Source.group;
            Desc.flags      = Source.flags;
            Desc.name       = Source.name.c_str();
            // Without a body the descriptor's pointer is not set here, and PhysX then makes a
            // static actor.
            if (Source.hasBody)
            {
                NxuBody const & B              = Source.body;
                Made.Body.massLocalPose        = B.massLocalPose;
                Made.Body.massSpaceInertia     = B.massSpaceInertia;
                Made.Body.mass                 = B.mass;
                Made.Body.linearDamping        = B.linearDamping;
                Made.Body.angularDamping       = B.angularDamping;
                Made.Body.flags                = B.flags;
                Made.Body.sleepLinearVelocity  = B.sleepLinearVelocity;
                Made.Body.sleepAngularVelocity = B.sleepAngularVelocity;
                Made.Body.solverIterationCount = B.solverIterationCount;
                Made.Body.sleepDamping         = B.sleepDamping;
                Desc.body                      = &Made.Body;
            }
            for (NxuShape const & Shape : Source.shapes)
            {
                std::unique_ptr<NxShapeDesc> pShape;
                switch (Shape.type)
                {
                case NX_SHAPE_BOX:
                {
                    auto pBox        = std::make_unique<NxBoxShapeDesc>();
                    pBox->dimensions = Shape.dimensions;
                    pShape           = std::move(pBox);
                    break;
                }
                case NX_SHAPE_SPHERE:
                {
                    auto pSphere    = std::make_unique<NxSphereShapeDesc>();
                    pSphere->radius = Shape.radius;
                    pShape          = std::move(pSphere);
                    break;
                }
                case NX_SHAPE_CAPSULE:
                {
                    auto pCapsule    = std::make_unique<NxCapsuleShapeDesc>();
                    pCapsule->radius = Shape.radius;
                    pCapsule->height = Shape.height;
                    pShape           = std::move(pCapsule);
                    break;
                }
                case NX_SHAPE_MESH:
                {
                    auto pMesh      = std::make_unique<NxTriangleMeshShapeDesc>();
                    // The slot may be null when the mesh was refused or could not be cooked. The
                    // index itself was checked against the mesh list when the collection was
                    // loaded.
                    pMesh->meshData = Shape.mesh >= 0 ? arrMeshes[static_cast<std::size_t>(Shape.mesh)] : nullptr;
                    pShape          = std::move(pMesh);
                    break;
                }
                default:
                    // Goes on with the next shape, not just past the switch, so pShape is never
                    // null in the lines below.
                    continue;
                }
                pShape->localPose     = Shape.localPose;
                pShape->group         = Shape.group;
                pShape->materialIndex = Shape.material;
                pShape->density       = Shape.density;
                pShape->skinWidth     = Shape.skinWidth;
                // A skeleton is made only for shapes that have points. As with the meshes, three
                // indices are one triangle.
                if (!Shape.ccdPoints.empty())
                {
                    NxSimpleTriangleMesh Skeleton;
                    Skeleton.numVertices         = NxU32(Shape.ccdPoints.size());
                    Skeleton.numTriangles        = NxU32(Shape.ccdTriangles.size() / 3);
                    Skeleton.pointStrideBytes    = sizeof(NxVec3);
                    Skeleton.triangleStrideBytes = 3 * sizeof(NxU32);
                    Skeleton.points              = Shape.ccdPoints.data();
                    Skeleton.triangles           = Shape.ccdTriangles.data();
                    pShape->ccdSkeleton          = a_SDK.createCCDSkeleton(Skeleton);
                }
                // The descriptor gets the raw pointer first, and then Made takes over the
                // ownership. Moving a unique_ptr does not move the object, so the pointer stays
                // good; in the other order pShape would already be null.
                Desc.pushShape(pShape.get());
                Made.arrShapes.push_back(std::move(pShape));
            }
            // An actor turned down here leaves a null in arrActors, and the joints that name it
            // are skipped later.
            if (!Notify.NXU_preNotifyActor(Desc, ""))
                continue;
            NxActor * pActor = a_pScene->createActor(Desc);
            if (!pActor)
            {
                Report("instantiateCollection: the actor " + Source.name + " could not be made");
                continue;
            }
            arrActors[a] = pActor;
            // What the actor was made from, for addActor.
            NxuActor Saved;
            // Everything from here on is taken from Desc and not from Source, so the saved
            // description includes the root node's pose and whatever the notify object changed.
            Saved.name       = Desc.name ? Desc.name : "";
            Saved.globalPose = Desc.globalPose;
            Saved.density    = Desc.density;
            Saved.group      = Desc.group;
            Saved.flags      = Desc.flags;
            Saved.hasBody    = Desc.body != nullptr;
            if (Desc.body)
            {
                NxBodyDesc const & B            = *Desc.body;
                Saved.body.massLocalPose        = B.massLocalPose;
                Saved.body.massSpaceInertia     = B.massSpaceInertia;
                Saved.body.mass                 = B.mass;
                Saved.body.linearDamping        = B.linearDamping;
                Saved.body.angularDamping       = B.angularDamping;
                Saved.body.flags                = B.flags;
                Saved.body.sleepLinearVelocity  = B.sleepLinearVelocity;
                Saved.body.sleepAngularVelocity = B.sleepAngularVelocity;
                Saved.body.solverIterationCount = B.solverIterationCount;
                Saved.body.sleepDamping         = B.sleepDamping;
            }
            for (NxU32 s = 0; s < Desc.shapeCount; ++s)
                Saved.shapes.push_back(ShapeFrom(*Desc.shapes[s], mapMeshes));
            // Stored before the notification, so a notify object can already pass the new actor to
            // addActor from within its callback.
            g_mapMadeActors[pActor] = std::move(Saved);
            Notify.NXU_notifyActor(pActor, "");
        }
        for (NxuJoint const & Source : C.joints)
        {
            std::unique_ptr<NxJointDesc> pDesc;
            // pDesc is a pointer to the base class and does not reach the limits. This second
            // pointer is set only for a d6 joint and also tells the saving code below which kind
            // it has.
            NxD6JointDesc *              pD6 = nullptr;
            switch (Source.type)
            {
            case NX_JOINT_SPHERICAL:
                pDesc = std::make_unique<NxSphericalJointDesc>();
                break;
            case NX_JOINT_REVOLUTE:
                pDesc = std::make_unique<NxRevoluteJointDesc>();
                break;
            case NX_JOINT_FIXED:
                pDesc = std::make_unique<NxFixedJointDesc>();
                break;
            default:
            {
                // Only this kind uses the motions, limits and projection of the source; the other
                // three are described by their anchors, axes and normals alone.
                auto p                     = std::make_unique<NxD6JointDesc>();
                pD6                        = p.get();
                p->xMotion                 = Source.motion[0];
                p->yMotion                 = Source.motion[1];
                p->zMotion                 = Source.motion[2];
                p->swing1Motion            = Source.motion[3];
                p->swing2Motion            = Source.motion[4];
                p->twistMotion             = Source.motion[5];
                p->swing1Limit             = NxJointLimitSoftDesc();
                p->swing1Limit.value       = Source.swing1.value;
                p->swing1Limit.spring      = Source.swing1.spring;
                p->swing1Limit.damping     = Source.swing1.damping;
                p->swing2Limit.value       = Source.swing2.value;
                p->swing2Limit.spring      = Source.swing2.spring;
                p->swing2Limit.damping     = Source.swing2.damping;
                p->twistLimit.low.value    = Source.twistLow.value;
                p->twistLimit.low.spring   = Source.twistLow.spring;
                p->twistLimit.low.damping  = Source.twistLow.damping;
                p->twistLimit.high.value   = Source.twistHigh.value;
                p->twistLimit.high.spring  = Source.twistHigh.spring;
                p->twistLimit.high.damping = Source.twistHigh.damping;
                p->projectionMode          = Source.projection;
                p->projectionDistance      = Source.projectionDistance;
                // Hands the object over without moving it, so pD6 still points at it afterwards.
                pDesc                      = std::move(p);
                break;
            }
            }
            for (int i = 0; i < 2; ++i)
            {
                // Null can mean two things here: the side has no actor by design, or its actor was
                // not made. The test further down therefore looks at the source index as well and
                // skips the joint only in the second case.
                pDesc->actor[i] = Source.actor[i] >= 0 ? arrActors[static_cast<std::size_t>(Source.actor[i])] : nullptr;
                pDesc->localAnchor[i] = Source.anchor[i];
                pDesc->localAxis[i]   = Source.axis[i];
                pDesc->localNormal[i] = Source.normal[i];
            }
            pDesc->name = Source.name.c_str();
            // A joint whose actor was not made joins nothing.
            if ((Source.actor[0] >= 0 && !pDesc->actor[0]) || (Source.actor[1] >= 0 && !pDesc->actor[1]))
                continue;
            if (!Notify.NXU_preNotifyJoint(*pDesc, ""))
                continue;
            NxJoint * pJoint = a_pScene->createJoint(*pDesc);
            if (!pJoint)
            {
                Report("instantiateCollection: the joint " + Source.name + " could not be made");
                continue;
            }
            // Begins as a copy of the source, which keeps the type and the actor indices, and then
            // overwrites the name, frames and limits with those in the descriptor the notify
            // object has seen.
            NxuJoint Saved = Source;
            Saved.name     = pDesc->name ? pDesc->name : "";
            for (int i = 0; i < 2; ++i)
            {
                Saved.anchor[i] = pDesc->localAnchor[i];
                Saved.axis[i]   = pDesc->localAxis[i];
                Saved.normal[i] = pDesc->localNormal[i];
            }
            if (pD6)
            {
                Saved.swing1 = NxuLimit{pD6->swing1Limit.value, pD6->swing1Limit.spring, pD6->swing1Limit.damping};
                Saved.swing2 = NxuLimit{pD6->swing2Limit.value, pD6->swing2Limit.spring, pD6->swing2Limit.damping};
                Saved.twistLow =
                    NxuLimit{pD6->twistLimit.low.value, pD6->twistLimit.low.spring, pD6->twistLimit.low.damping};
                Saved.twistHigh =
                    NxuLimit{pD6->twistLimit.high.value, pD6->twistLimit.high.spring, pD6->twistLimit.high.damping};
                Saved.projection         = pD6->projectionMode;
                Saved.projectionDistance = pD6->projectionDistance;
            }
            g_mapMadeJoints[pJoint] = std::move(Saved);
            Notify.NXU_notifyJoint(pJoint, "");
        }
        return true;
    }

    // Replaces the whole list, so that afterwards entry i holds the value of parameter i. It
    // always returns true.
    bool addSDKParameters(NxuPhysicsCollection & a_Collection, NxPhysicsSDK & a_SDK)
    {
        a_Collection.parameters.clear();
        for (NxU32 i = 0; i < NX_PARAMS_NUM_VALUES; ++i)
            a_Collection.parameters.emplace_back(i, a_SDK.getParameter(static_cast<NxParameter>(i)));
        return true;
    }

    // Takes only the gravity from the scene and overwrites the one the collection had.
    bool addSceneDesc(NxuPhysicsCollection & a_Collection, NxScene & a_Scene)
    {
        a_Collection.hasScene = true;
        a_Scene.getGravity(a_Collection.gravity);
        return true;
    }

    // Adds an actor as it was made, but with its present pose, so a scene that has moved on is
    // saved where it now stands. Other changes made to the live actor since then are not picked
    // up. False means that the list is full or that the actor does not come from the latest
    // instantiation.
    bool addActor(NxuPhysicsCollection & a_Collection, NxActor & a_Actor)
    {
        if (a_Collection.actors.size() >= g_MaxObjects)
            return false;
        auto const Found = g_mapMadeActors.find(&a_Actor);
        if (Found == g_mapMadeActors.end())
            return false;
        NxuActor Saved   = Found->second;
        Saved.globalPose = a_Actor.getGlobalPose();
        // A mesh shape brings its mesh along.
        for (NxuShape & Shape : Saved.shapes)
            if (Shape.mesh >= 0 && static_cast<std::size_t>(Shape.mesh) < g_arrMadeMeshes.size() &&
                a_Collection.meshes.size() < g_MaxObjects)
            {
                // The index counted within the instantiated collection and has to be rewritten for
                // this one: a shape that used mesh 2 gets index 5 when the target already holds 5
                // meshes. Each use adds its own copy, so two shapes with the same mesh bring it
                // along twice.
                a_Collection.meshes.push_back(g_arrMadeMeshes[static_cast<std::size_t>(Shape.mesh)]);
                Shape.mesh = static_cast<NxI32>(a_Collection.meshes.size() - 1);
            }
            else
                Shape.mesh = -1;
        a_Collection.actors.push_back(std::move(Saved));
        return true;
    }

    // The joint's actors have to be added before the joint, because they are looked up in the
    // collection as it is now. A side whose actor is not found there is saved as -1, which reads
    // as no actor.
    bool addJoint(NxuPhysicsCollection & a_Collection, NxJoint & a_Joint)
    {
        auto const Found = g_mapMadeJoints.find(&a_Joint);
        if (Found == g_mapMadeJoints.end() || a_Collection.joints.size() >= g_MaxObjects)
            return false;
        NxuJoint Saved = Found->second;
        // The actors by their place among the collection's actors (same names).
        NxActor * apActors[2] = {nullptr, nullptr};
        // Asks the live joint, since the indices in Saved count within the instantiated collection
        // and mean nothing in this one.
        a_Joint.getActors(&apActors[0], &apActors[1]);
        for (int i = 0; i < 2; ++i)
        {
            Saved.actor[i] = -1;
            // A side without an actor skips the search. The search ends at the first match, so if
            // actors 1 and 4 share a name, 1 is taken; an actor without a name matches the first
            // one with an empty name.
            for (std::size_t a = 0; apActors[i] && a < a_Collection.actors.size(); ++a)
                if (a_Collection.actors[a].name == (apActors[i]->getName() ? apActors[i]->getName() : ""))
                {
                    Saved.actor[i] = static_cast<NxI32>(a);
                    break;
                }
        }
        a_Collection.joints.push_back(std::move(Saved));
        return true;
    }

    // Writes the binary form only, in the order LoadBinary reads it. The old contents of a_Out are
    // dropped. Each list is preceded by its count, so a collection with an empty id and empty
    // lists takes 42 bytes: 8 for mark and version, 2 for the id, 16 for the scene flag and
    // gravity, and 16 for the four counts.
    void saveCollection(NxuPhysicsCollection const & a_C, std::vector<unsigned char> & a_Out)
    {
        a_Out.clear();
        a_Out.insert(a_Out.end(), {'K', 'X', 'P', 'C'});
        CWriter W(a_Out);
        W.U32(g_u32Version);
        W.Text(a_C.id);
        W.U32(NxU32(a_C.parameters.size()));
        for (auto const & Parameter : a_C.parameters)
            W.U32(Parameter.first), W.F32(Parameter.second);
        // The gravity is written even when the flag is 0, because the loader reads it without
        // looking at the flag.
        W.U32(a_C.hasScene ? 1 : 0);
        W.Vec(a_C.gravity);
        W.U32(NxU32(a_C.meshes.size()));
        for (NxuMesh const & Mesh : a_C.meshes)
        {
            W.U32(NxU32(Mesh.points.size()));
            for (NxVec3 const & Point : Mesh.points)
                W.Vec(Point);
            W.U32(NxU32(Mesh.triangles.size()));
            for (NxU32 u32Index : Mesh.triangles)
                W.U32(u32Index);
        }
        W.U32(NxU32(a_C.actors.size()));
        for (NxuActor const & Actor : a_C.actors)
        {
            W.Text(Actor.name);
            W.Pose(Actor.globalPose);
            W.F32(Actor.density);
            W.U32(Actor.group);
            W.U32(Actor.flags);
            // Tells the loader whether the 92 bytes of body values follow. An actor without a body
            // goes straight on to its shape count.
            W.U32(Actor.hasBody ? 1 : 0);
            if (Actor.hasBody)
            {
                NxuBody const & B = Actor.body;
                W.Pose(B.massLocalPose);
                W.Vec(B.massSpaceInertia);
                W.F32(B.mass);
                W.F32(B.linearDamping);
                W.F32(B.angularDamping);
                W.U32(B.flags);
                W.F32(B.sleepLinearVelocity);
                W.F32(B.sleepAngularVelocity);
                W.U32(B.solverIterationCount);
                W.F32(B.sleepDamping);
            }
            W.U32(NxU32(Actor.shapes.size()));
            for (NxuShape const & Shape : Actor.shapes)
            {
                W.U32(Shape.type);
                W.Pose(Shape.localPose);
                W.U32(Shape.group);
                W.U32(Shape.material);
                W.F32(Shape.density);
                W.F32(Shape.skinWidth);
                W.Vec(Shape.dimensions);
                W.F32(Shape.radius);
                W.F32(Shape.height);
                // A mesh index of -1 is written as 0xFFFFFFFF and turns back into -1 when loaded.
                // The actor indices of the joints work the same way.
                W.U32(static_cast<NxU32>(Shape.mesh));
                W.U32(NxU32(Shape.ccdPoints.size()));
                for (NxVec3 const & Point : Shape.ccdPoints)
                    W.Vec(Point);
                W.U32(NxU32(Shape.ccdTriangles.size()));
                for (NxU32 u32Index : Shape.ccdTriangles)
                    W.U32(u32Index);
            }
        }
        W.U32(NxU32(a_C.joints.size()));
        for (NxuJoint const & Joint : a_C.joints)
        {
            W.Text(Joint.name);
            W.U32(Joint.type);
            W.U32(static_cast<NxU32>(Joint.actor[0]));
            W.U32(static_cast<NxU32>(Joint.actor[1]));
            // The comma operator runs from left to right, so the order is anchor, axis, normal for
            // one side and then for the other, 36 bytes each.
            for (int i = 0; i < 2; ++i)
                W.Vec(Joint.anchor[i]), W.Vec(Joint.axis[i]), W.Vec(Joint.normal[i]);
            for (NxD6JointMotion enuMotion : Joint.motion)
                W.U32(enuMotion);
            W.Limit(Joint.swing1);
            W.Limit(Joint.swing2);
            W.Limit(Joint.twistLow);
            W.Limit(Joint.twistHigh);
            W.U32(Joint.projection);
            W.F32(Joint.projectionDistance);
        }
    }
} // namespace NXU
