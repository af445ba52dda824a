// The default material: a lit surface drawn in one base pass and additive
// light passes. The engine compiles it with XFX_ definitions that the
// material, its inputs and the pass choose; this file fixes only what those
// definitions need: the global registers, the pools and the entries
// VS_Default and PS_Default, VS_DefaultZPass and PS_DefaultZPass (depth and
// shadow-map passes) and PS_DefaultRadiosityPass.

// Globals of the shader admin (vertex c0-c30, pixel c0-c5).
float4x4 g_matViewProj : register(c0);
float4x4 g_matInvProj : register(c4);
float4x3 g_matInvView : register(c8);
float4 g_vCameraPosition : register(c11);
float4 g_vWindData : register(c12);
float4 g_vFogParams : register(c30);

float4 g_vPixelCamera : register(c0);
float4 g_vViewport : register(c1);
float4 g_vFogColor : register(c3);
float4 g_vPixelFog : register(c4);
float4 g_CamObstacleDistances : register(c5);

// Per object (the default materials' shared set, c31-c231): instance i has
// its data in c32 + 4i and its world matrix, three rows, in c33 + 4i.
float4 g_vInstanceData[200] : register(c32);

// The material's pools.
float4 g_vShaderData[20] : register(c232);
float4 g_ShaderData[8] : register(c6);
sampler2D g_SamplerData[7] : register(s9);

// Lighting of the pass (c14-c37): ambient colour, ambient block,
// directional light, then three point lights of four registers each
// ((position, 1 / range squared), diffuse, specular, shadow mask).
float4 g_vAmbientColor : register(c14);
float4 g_vAmbientSH[7] : register(c15);
float4 g_vDirLightDiffuse : register(c22);
float4 g_vDirLightSpecular : register(c23);
float4 g_vDirLightVector : register(c24);
float4 g_vPointLights[12] : register(c25);

// The frame's screen-space shadow mask (the material admin's sampler 0),
// read at the pixel's own place on the screen. The sun's passes multiply
// every colour channel of it, a point light's shadow cell only the channel
// of its light, so the brightest channel is the sun's light: a cell leaves
// it alone, and so does the error image bound when a frame has no mask
// (opaque magenta, red and blue at full). A frame without the sun's shadow
// maps clears the mask to white, which leaves the light as it is.
sampler2D g_ShadowMask : register(s0);

#ifndef XFX_DIRLIGHTSHADOWS
#define XFX_DIRLIGHTSHADOWS true
#endif

#ifndef XFX_PNTLIGHTCOUNT
#define XFX_PNTLIGHTCOUNT 0
#endif

// Tree geometry (branches and fronds, leaf cards, leaf meshes) is drawn in
// batches: each vertex names its instance's slot (TEXCOORD4 of stream 1:
// the copy number, or the hardware instance number), whose data and world
// matrix it takes.
#if defined(XFX_ST_BRANCH) || defined(XFX_ST_LEAFCARDS) || defined(XFX_ST_LEAFMESH)
#define XFX_ST_TREE
#endif

// A mesh's vertex brings two texture coordinate sets; a skinned vertex
// (XFX_SKINNED) holds only the first.
struct VS_INPUT
{
    float4 vPosition : POSITION;
#ifdef XFX_SKINNED
    float4 vBlendWeights : BLENDWEIGHT;
    float4 vBlendIndices : BLENDINDICES;
#endif
    float3 vNormal : NORMAL;
    // A material that reads the vertex colour (XFX_PS_VERTEXCOLOR) draws
    // meshes that carry one; the others never read it.
    float4 vColor : COLOR0;
    float2 vTexCoord : TEXCOORD0;
#ifndef XFX_SKINNED
    float2 vTexCoord1 : TEXCOORD1;
#endif
#ifdef XFX_ST_TREE
    // The wind weight and the wind matrix, then the instance's slot.
    float fWindWeight : BLENDWEIGHT0;
    float4 vWindMatrix : BLENDINDICES0;
    float fTreeSlot : TEXCOORD4;
#endif
#ifdef XFX_ST_LEAFCARDS
    // (corner, width x 100, height x 100, map), then the corner's place on
    // the card (x, y) and the card's two angle offsets.
    float4 vLeafCorner : BLENDWEIGHT2;
    float4 vLeafPivot : BLENDWEIGHT1;
#endif
#ifdef XFX_ST_LEAFMESH
    // The mesh vertex x 100 and the map, then x and z of the leaf's frame.
    float4 vLeafOffset : BLENDWEIGHT2;
    float3 vLeafFrameX : NORMAL1;
    float3 vLeafFrameZ : NORMAL2;
#endif
#ifdef XFX_VEGETATION
    // One plant of the instance stream (stream 1): position and wind flag,
    // orientation, then width, height and shading.
    float4 vPlantPosition : BLENDWEIGHT0;
    float4 vPlantRotation : BLENDWEIGHT1;
    float3 vPlantScale : BLENDWEIGHT2;
#endif
};

// The inputs' texture coordinates: XFX_VS_TEX<i> is the vertex expression
// of interpolator i (over the vertex's coordinate sets XFX_VS_INPUT_TEX<n>),
// XFX_PS_TEX<i> what the pixel shader reads of it. A skinned vertex reads
// its one set for the second set too.
#define XFX_VS_INPUT_TEX0 In.vTexCoord
#ifdef XFX_SKINNED
#define XFX_VS_INPUT_TEX1 In.vTexCoord
#else
#define XFX_VS_INPUT_TEX1 In.vTexCoord1
#endif

struct VS_OUTPUT
{
    float4 vPosition : POSITION;
    float3 vNormal : TEXCOORD0;
    float2 vTexCoord : TEXCOORD1;
    float4 vData : TEXCOORD2;
    float3 vWorldPos : TEXCOORD3;
    float4 vColor : COLOR0;
    // The clip-space position again, for the radiosity pass's depth peel.
    float4 vClip : TEXCOORD6;
#define XFX_PS_VERTEXCOLOR In.vColor
#ifdef XFX_VS_TEX0
    float2 vTex0 : TEXCOORD4;
#define XFX_PS_TEX0 In.vTex0
#endif
#ifdef XFX_VS_TEX1
    float2 vTex1 : TEXCOORD5;
#define XFX_PS_TEX1 In.vTex1
#endif
};

struct VS_ZOUTPUT
{
    float4 vPosition : POSITION;
    float4 vDepth : TEXCOORD0;
};

float4 WorldPosition(float4 vPosition)
{
    float4 vWorld;
    vWorld.x = dot(vPosition, g_vInstanceData[1]);
    vWorld.y = dot(vPosition, g_vInstanceData[2]);
    vWorld.z = dot(vPosition, g_vInstanceData[3]);
    vWorld.w = 1.0f;
    return vWorld;
}

#ifdef XFX_ST_TREE
int TreeSlot(VS_INPUT In)
{
    return (int)(In.fTreeSlot + 0.5f);
}

// A point of the tree through its instance's world matrix.
float4 TreeWorld(VS_INPUT In, float3 vLocal)
{
    int iSlot = TreeSlot(In);
    float4 vPoint = float4(vLocal, 1.0f);
    return float4(dot(vPoint, g_vInstanceData[4 * iSlot + 1]), dot(vPoint, g_vInstanceData[4 * iSlot + 2]),
                  dot(vPoint, g_vInstanceData[4 * iSlot + 3]), 1.0f);
}

// Branches and fronds stand as built; a leaf card's corner lies in the
// camera plane around the leaf's centre, a leaf mesh's vertex in the leaf's
// frame around it.
float4 TreePosition(VS_INPUT In)
{
#ifdef XFX_ST_LEAFCARDS
    float4 vCentre = TreeWorld(In, In.vPosition.xyz);
    float3 vRight = g_matInvView[0];
    float3 vUp = g_matInvView[1];
    return float4(vCentre.xyz + vRight * (In.vLeafPivot.x * In.vLeafCorner.y * 0.01f) +
                      vUp * (In.vLeafPivot.y * In.vLeafCorner.z * 0.01f),
                  1.0f);
#else
#ifdef XFX_ST_LEAFMESH
    float3 vFrameY = cross(In.vLeafFrameZ, In.vLeafFrameX);
    float3 vOffset = (In.vLeafFrameX * In.vLeafOffset.x + vFrameY * In.vLeafOffset.y + In.vLeafFrameZ * In.vLeafOffset.z) * 0.01f;
    return TreeWorld(In, In.vPosition.xyz + vOffset);
#else
    return TreeWorld(In, In.vPosition.xyz);
#endif
#endif
}
#endif

#ifdef XFX_SKINNED
// A skinned draw's bone palette: bone b in the three registers from c33 + 3b
// (each matrix carries the entity's place). A vertex is the weighted sum
// over its four influences; an index of 255 (a node the palette lacks)
// adds nothing.
float3 BoneProduct(float4 vValue, float fBone)
{
    int iBone = (int)fBone;
    if (iBone >= 66)
        return float3(0.0f, 0.0f, 0.0f);
    return float3(dot(vValue, g_vInstanceData[1 + 3 * iBone]), dot(vValue, g_vInstanceData[2 + 3 * iBone]),
                  dot(vValue, g_vInstanceData[3 + 3 * iBone]));
}

float3 Skinned(VS_INPUT In, float4 vValue)
{
    return In.vBlendWeights.x * BoneProduct(vValue, In.vBlendIndices.x) +
           In.vBlendWeights.y * BoneProduct(vValue, In.vBlendIndices.y) +
           In.vBlendWeights.z * BoneProduct(vValue, In.vBlendIndices.z) +
           In.vBlendWeights.w * BoneProduct(vValue, In.vBlendIndices.w);
}
#endif

#ifdef XFX_VEGETATION
// A vector turned by the plant's quaternion.
float3 PlantRotate(float4 vRotation, float3 vValue)
{
    float3 vTwice = 2.0f * cross(vRotation.xyz, vValue);
    return vValue + vRotation.w * vTwice + cross(vRotation.xyz, vTwice);
}

// The plant's vertex: scaled (width on x and z, height on y), turned and
// placed; a plant in the wind sways along x, the more the higher the
// vertex, by the wind constant (time, strength, bend weight, wave speed).
float4 PlantPosition(VS_INPUT In)
{
    float3 vLocal = In.vPosition.xyz * float3(In.vPlantScale.x, In.vPlantScale.y, In.vPlantScale.x);
    float3 vWorld = PlantRotate(In.vPlantRotation, vLocal) + In.vPlantPosition.xyz;
    float  fWave  = sin(g_vWindData.x * g_vWindData.w + In.vPlantPosition.x * 0.01f + In.vPlantPosition.z * 0.01f);
    vWorld.x += In.vPlantPosition.w * g_vWindData.y * g_vWindData.z * vLocal.y * vLocal.y * fWave;
    return float4(vWorld, 1.0f);
}
#endif

// The vertex in the world: through the instance's world matrix, its bones,
// or the plant record of the instance stream.
float4 VertexPosition(VS_INPUT In)
{
#ifdef XFX_SKINNED
    return float4(Skinned(In, float4(In.vPosition.xyz, 1.0f)), 1.0f);
#else
#ifdef XFX_VEGETATION
    return PlantPosition(In);
#else
#ifdef XFX_ST_TREE
    return TreePosition(In);
#else
    return WorldPosition(In.vPosition);
#endif
#endif
#endif
}

float3 VertexNormal(VS_INPUT In)
{
#ifdef XFX_SKINNED
    return Skinned(In, float4(In.vNormal, 0.0f));
#else
#ifdef XFX_VEGETATION
    return PlantRotate(In.vPlantRotation, In.vNormal);
#else
    return In.vNormal;
#endif
#endif
}

float3 PointLight(float3 vPosition, float3 vNormal, int iLight)
{
    float3 vToLight = g_vPointLights[iLight * 4].xyz - vPosition;
    float  fFalloff = saturate(1.0f - dot(vToLight, vToLight) * g_vPointLights[iLight * 4].w);
    return g_vPointLights[iLight * 4 + 1].xyz * fFalloff * saturate(dot(vNormal, normalize(vToLight)));
}

// The ambient light a surface of unit normal n receives: the harmonics of
// the ambient block evaluated per channel (constants 0-2 linear terms and
// constant term, 3-5 the quadratic terms, 6 the nx^2 - ny^2 term), so a
// face turned from every light still gets the sky's and the static lights'
// fill from its own direction.
float3 AmbientSH(float3 n)
{
    float4 vLinear = float4(n, 1.0f);
    float4 vQuadratic = n.xyzz * n.yzzx;
    float3 vResult;
    vResult.x = dot(g_vAmbientSH[0], vLinear) + dot(g_vAmbientSH[3], vQuadratic);
    vResult.y = dot(g_vAmbientSH[1], vLinear) + dot(g_vAmbientSH[4], vQuadratic);
    vResult.z = dot(g_vAmbientSH[2], vLinear) + dot(g_vAmbientSH[5], vQuadratic);
    vResult += g_vAmbientSH[6].xyz * (n.x * n.x - n.y * n.y);
    return max(vResult, float3(0.0f, 0.0f, 0.0f));
}

float3 BaseColor(VS_OUTPUT In)
{
    float3 vColor = float3(0.5f, 0.5f, 0.5f);
#ifdef XFX_PS_DIFFUSE
    vColor = XFX_PS_DIFFUSE;
#endif
    return vColor;
}

VS_OUTPUT VS_Default(VS_INPUT In)
{
    VS_OUTPUT Out;
    float4 vWorld = VertexPosition(In);
    Out.vPosition = mul(vWorld, g_matViewProj);
    Out.vNormal = VertexNormal(In);
    Out.vTexCoord = In.vTexCoord;
#ifdef XFX_ST_TREE
    Out.vData = g_vInstanceData[4 * TreeSlot(In)];
#else
    Out.vData = g_vInstanceData[0];
#endif
    Out.vWorldPos = vWorld.xyz;
    Out.vColor = In.vColor;
    Out.vClip = Out.vPosition;
#ifdef XFX_VS_TEX0
    Out.vTex0 = XFX_VS_TEX0;
#endif
#ifdef XFX_VS_TEX1
    Out.vTex1 = XFX_VS_TEX1;
#endif
    return Out;
}

float4 PS_Default(VS_OUTPUT In) : COLOR
{
    float3 vNormal = normalize(In.vNormal);
    float3 vColor = BaseColor(In);
    float3 vLight = float3(0.0f, 0.0f, 0.0f);
#ifdef XFX_AMBIENTLIGHT
    vLight = AmbientSH(vNormal);
#endif
#ifdef XFX_DIRLIGHT
    float fSun = saturate(dot(vNormal, g_vDirLightVector.xyz));
    if (XFX_DIRLIGHTSHADOWS)
    {
        float2 vScreen = In.vClip.xy / In.vClip.w * g_vViewport.xy + g_vViewport.zw;
        float3 vMask = tex2D(g_ShadowMask, vScreen).xyz;
        fSun *= max(max(vMask.x, vMask.y), vMask.z);
    }
    vLight += g_vDirLightDiffuse.xyz * fSun;
#endif
#if XFX_PNTLIGHTCOUNT > 0
    vLight += PointLight(In.vWorldPos, vNormal, 0);
#endif
#if XFX_PNTLIGHTCOUNT > 1
    vLight += PointLight(In.vWorldPos, vNormal, 1);
#endif
#if XFX_PNTLIGHTCOUNT > 2
    vLight += PointLight(In.vWorldPos, vNormal, 2);
#endif
#ifdef XFX_DISABLELIGHTING
    vLight = float3(1.0f, 1.0f, 1.0f);
#endif
    float3 vSelf = float3(0.0f, 0.0f, 0.0f);
#ifdef XFX_PS_SELFILLUMINATION
    vSelf = XFX_PS_SELFILLUMINATION;
#endif
    return float4(vColor * vLight + vSelf, In.vData.w);
}

VS_ZOUTPUT VS_DefaultZPass(VS_INPUT In)
{
    VS_ZOUTPUT Out;
    Out.vPosition = mul(VertexPosition(In), g_matViewProj);
    Out.vDepth = Out.vPosition;
    return Out;
}

// The scene's depth pass keeps the view depth over the far clip (the
// camera register's w), from which the shadow mask finds each pixel's point
// in the world; the shadow maps keep the projected depth their own tests
// compare with.
float4 PS_DefaultZPass(VS_ZOUTPUT In) : COLOR
{
    float fDepth = In.vDepth.z / In.vDepth.w;
#ifdef XFX_ZPASS
    if (g_vPixelCamera.w > 0.0f)
        fDepth = In.vDepth.w / g_vPixelCamera.w;
#endif
#ifdef XFX_VARIANCESHADOWMAP
    return float4(fDepth, fDepth * fDepth, 0.0f, 1.0f);
#else
    return float4(fDepth, fDepth, fDepth, 1.0f);
#endif
}

// The depth layer a radiosity sample peeled last (the shader admin's depth
// map), in the sample's own view.
sampler2D g_RadiosityPeelDepth : register(s2);

struct PS_RADIOSITYOUTPUT
{
    float4 vDepth : COLOR0;
    float4 vColor : COLOR1;
};

#ifdef XFX_RADIOSITY_FINALGATHER
// The colour a surface gives a final gather: lit by its own ambient light
// (the drawn object's harmonics, from its normal).
float4 PS_DefaultRadiosityPass(VS_OUTPUT In) : COLOR
{
    return float4(BaseColor(In) * AmbientSH(normalize(In.vNormal)), 1.0f);
}
#else
// A radiosity sample peels the surfaces along its view one depth layer at
// a time: what lies at or behind the layer peeled last is dropped, the
// depth test keeps the farthest of the rest; the layer's depth goes to
// target 0, its colour to target 1.
PS_RADIOSITYOUTPUT PS_DefaultRadiosityPass(VS_OUTPUT In)
{
    PS_RADIOSITYOUTPUT Out;
    float fDepth = In.vClip.z / In.vClip.w;
    float2 vScreen = In.vClip.xy / In.vClip.w * float2(0.5f, -0.5f) + 0.5f;
    clip(tex2D(g_RadiosityPeelDepth, vScreen).x - fDepth - 0.00001f);
    Out.vDepth = float4(fDepth, fDepth, fDepth, 1.0f);
    Out.vColor = float4(BaseColor(In), 1.0f);
    return Out;
}
#endif
