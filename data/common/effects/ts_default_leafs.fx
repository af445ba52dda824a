// The leaf material: the default material's surface with light shining
// through from behind, its colour and view factor in g_ShaderData[0] (pixel
// register 6, which the leaf material keeps for them). The engine compiles
// it with XFX_ definitions that the material, its inputs and the pass
// choose; this file fixes only what those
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

#ifndef XFX_PNTLIGHTCOUNT
#define XFX_PNTLIGHTCOUNT 0
#endif

struct VS_INPUT
{
    float4 vPosition : POSITION;
    float3 vNormal : NORMAL;
    float2 vTexCoord : TEXCOORD0;
};

struct VS_OUTPUT
{
    float4 vPosition : POSITION;
    float3 vNormal : TEXCOORD0;
    float2 vTexCoord : TEXCOORD1;
    float4 vData : TEXCOORD2;
    float3 vWorldPos : TEXCOORD3;
    // The clip-space position again, for the radiosity pass's depth peel.
    float4 vClip : TEXCOORD4;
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

float3 PointLight(float3 vPosition, float3 vNormal, int iLight)
{
    float3 vToLight = g_vPointLights[iLight * 4].xyz - vPosition;
    float  fFalloff = saturate(1.0f - dot(vToLight, vToLight) * g_vPointLights[iLight * 4].w);
    return g_vPointLights[iLight * 4 + 1].xyz * fFalloff * saturate(dot(vNormal, normalize(vToLight)));
}

// The ambient light a surface of unit normal n receives: the harmonics of
// the ambient block evaluated per channel (constants 0-2 linear terms and
// constant term, 3-5 the quadratic terms, 6 the nx^2 - ny^2 term).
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
    float4 vWorld = WorldPosition(In.vPosition);
    Out.vPosition = mul(vWorld, g_matViewProj);
    Out.vNormal = In.vNormal;
    Out.vTexCoord = In.vTexCoord;
    Out.vData = g_vInstanceData[0];
    Out.vWorldPos = vWorld.xyz;
    Out.vClip = Out.vPosition;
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
    vLight += g_vDirLightDiffuse.xyz * saturate(dot(vNormal, g_vDirLightVector.xyz));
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
    // Back lighting: the directional light seen through the leaf.
    float fBehind = saturate(dot(vNormal, -g_vDirLightVector.xyz));
    vLight += g_ShaderData[0].xyz * fBehind * g_ShaderData[0].w;
#ifdef XFX_DISABLELIGHTING
    vLight = float3(1.0f, 1.0f, 1.0f);
#endif
    return float4(vColor * vLight, In.vData.w);
}

VS_ZOUTPUT VS_DefaultZPass(VS_INPUT In)
{
    VS_ZOUTPUT Out;
    Out.vPosition = mul(WorldPosition(In.vPosition), g_matViewProj);
    Out.vDepth = Out.vPosition;
    return Out;
}

// As the default material's: the scene's depth pass keeps the view depth
// over the far clip, the shadow maps the projected depth.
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
