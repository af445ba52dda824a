/*
 * Turns one node of an actor instance towards a goal in world space, blended in by a weight that
 * fades over time. Activate and Deactivate set a target weight and a rate, and UpdateWeight steps
 * the weight along. LookAtController::Update takes the node's world matrix, smooths its own
 * rotation towards the goal, limits it if asked, and writes the blend back to the instance. It
 * reads the weight but does not advance it, so a fade needs UpdateWeight calls as well.
 */
#include <algorithm>
#include <cmath>

#include "platform/emfx/ts_emfx.h"

namespace AnimKit
{
    WorldSpaceController::WorldSpaceController(ActorInstance * a_pInstance, std::uint32_t a_u32Node)
        : m_pInstance(a_pInstance), m_u32Node(a_u32Node)
    {
        std::uint32_t const u32Nodes = a_pInstance ? a_pInstance->GetNumNodes() : 0;
        // A null instance gives an empty mask, and a node out of range leaves all entries 0.
        m_arrNodeMask.assign(u32Nodes, 0);
        if (a_u32Node < u32Nodes)
            m_arrNodeMask[a_u32Node] = 1;
    }

    WorldSpaceController::~WorldSpaceController() = default;

    void WorldSpaceController::Activate(float a_fFadeTime)
    {
        m_fTargetWeight = 1.0f;
        // The rate covers only the distance left: from weight 0.25 with a fade of 2 it is 0.375
        // per unit of time.
        m_fWeightRate   = a_fFadeTime > 0.0f ? std::fabs(1.0f - m_fWeight) / a_fFadeTime : 0.0f;
        // Written as a negation so that a NaN fade time also jumps straight to the end.
        if (!(a_fFadeTime > 0.0f))
            m_fWeight = 1.0f;
    }

    void WorldSpaceController::Deactivate(float a_fFadeTime)
    {
        m_fTargetWeight = 0.0f;
        m_fWeightRate   = a_fFadeTime > 0.0f ? m_fWeight / a_fFadeTime : 0.0f;
        if (!(a_fFadeTime > 0.0f))
            m_fWeight = 0.0f;
    }

    void WorldSpaceController::UpdateWeight(float a_fDelta)
    {
        if (m_fWeight == m_fTargetWeight)
            return;
        float const fMove = m_fWeightRate * a_fDelta;
        // The clamp lands exactly on the target, which lets the equality test above end the fade.
        if (m_fWeight < m_fTargetWeight)
            m_fWeight = std::min(m_fTargetWeight, m_fWeight + fMove);
        else
            m_fWeight = std::max(m_fTargetWeight, m_fWeight - fMove);
    }

    namespace
    {
        // The shortest rotation that turns a onto b (both of unit length).
        Quat FromTo(Vec3 const & a, Vec3 const & b)
        {
            float const fDot = Dot(a, b);
            // For nearly opposite vectors both the cross product and 1 + dot approach zero, so a
            // half turn about a perpendicular axis is used instead.
            if (fDot < -0.99999f)
            {
                Vec3 Axis = Cross(Vec3(1, 0, 0), a);
                // The X axis gives no usable cross product when a lies along it, so Y takes over.
                if (Dot(Axis, Axis) < 1e-6f)
                    Axis = Cross(Vec3(0, 1, 0), a);
                return FromAxisAngle(Axis, 3.14159265f);
            }
            Vec3 const Axis = Cross(a, b);
            // Adding 1 to the dot product halves the angle: at 90 degrees the axis length and w
            // are both 1, which normalizes to the 45 degree half angle.
            return Normalized(Quat(Axis.x, Axis.y, Axis.z, 1.0f + fDot));
        }

        float Clamp(float a_fValue, float a_fMin, float a_fMax)
        {
            return a_fValue < a_fMin ? a_fMin : (a_fValue > a_fMax ? a_fMax : a_fValue);
        }
    } // namespace

    LookAtController::LookAtController(ActorInstance * a_pInstance, std::uint32_t a_u32Node)
        : WorldSpaceController(a_pInstance, a_u32Node)
    {
        // Starting at the node's present rotation keeps the first updates from swinging in from an
        // unrelated one.
        if (a_pInstance && a_u32Node < a_pInstance->GetNumNodes())
            m_CurrentRotation = QuatFromMatrix(a_pInstance->GetWorldMatrices()[a_u32Node]);
    }

    void LookAtController::SetEulerLimits(Vec3 const & a_Min, Vec3 const & a_Max)
    {
        // Limits of -0.2 and 0.6 become middle 0.2 and half range 0.4. Swapped limits give the
        // same result here and for the twist.
        m_SwingMiddle = Vec3((a_Min.x + a_Max.x) * 0.5f, (a_Min.y + a_Max.y) * 0.5f, 0.0f);
        m_SwingHalf   = Vec3(std::fabs(a_Max.x - a_Min.x) * 0.5f, std::fabs(a_Max.y - a_Min.y) * 0.5f, 0.0f);
        m_fTwistMin   = std::min(a_Min.z, a_Max.z);
        m_fTwistMax   = std::max(a_Min.z, a_Max.z);
    }

    void LookAtController::Update(float a_fDelta)
    {
        ActorInstance * pInstance = m_pInstance;
        if (!pInstance || m_u32Node >= pInstance->GetNumNodes())
            return;
        Mat44 const &      World   = pInstance->GetWorldMatrices()[m_u32Node];
        Node const &       Current = pInstance->GetActor()->GetNode(m_u32Node);
        std::int32_t const iParent = Current.GetParentIndex();
        Quat const         ParentRot =
            QuatFromMatrix(iParent >= 0 ? pInstance->GetWorldMatrices()[static_cast<std::uint32_t>(iParent)]
                                        : pInstance->GetGlobalMatrix());
        Vec3 const Position = Translation(World);
        Quat const Original = QuatFromMatrix(World);

        // The aimed rotation: the node's +Z axis onto the goal direction, after the post-rotation.
        Quat       Target    = m_CurrentRotation;
        Vec3 const Direction = Normalized(m_Goal - Position);
        // With the goal on the node itself there is no direction, and the target stays the current
        // rotation.
        if (Dot(Direction, Direction) > 0.0f)
        {
            Target = Mul(FromTo(Vec3(0, 0, 1), Direction), m_PostRotation);
            if (m_enuLimitType == LimitType_Euler)
            {
                // Limits act on the rotation relative to the node's bind rotation under its parent.
                Quat const Local    = Mul(Conjugate(ParentRot), Target);
                Quat const Relative = Mul(Conjugate(Current.m_BindRotation), Local);
                Vec3       Angles   = ToEuler(Relative);
                Angles.x            = Clamp(Angles.x, m_SwingMiddle.x - m_SwingHalf.x, m_SwingMiddle.x + m_SwingHalf.x);
                Angles.y            = Clamp(Angles.y, m_SwingMiddle.y - m_SwingHalf.y, m_SwingMiddle.y + m_SwingHalf.y);
                Angles.z            = Clamp(Angles.z, m_fTwistMin, m_fTwistMax);
                // Undoes the two conjugate steps in reverse order, back to world space.
                Target              = Mul(ParentRot, Mul(Current.m_BindRotation, FromEuler(Angles)));
            }
        }
        // The step is a share of the remaining turn: speed 1 and a delta of 1/60 give 0.1. The cap
        // of 1 prevents overshoot in long frames.
        float const fStep = Clamp(m_fSpeed * a_fDelta * 6.0f, 0.0f, 1.0f);
        m_CurrentRotation = Slerp(m_CurrentRotation, Target, fStep);

        Quat const Final = Slerp(Original, m_CurrentRotation, Clamp(m_fWeight, 0.0f, 1.0f));
        // A quaternion carries no scale, so it is recovered from the row lengths.
        Vec3 const Scale(Length(Vec3(World.m[0][0], World.m[0][1], World.m[0][2])),
                         Length(Vec3(World.m[1][0], World.m[1][1], World.m[1][2])),
                         Length(Vec3(World.m[2][0], World.m[2][1], World.m[2][2])));
        pInstance->SetWorldMatrix(m_u32Node, FromTRS(Position, Final, Scale));
    }
} // namespace AnimKit
