// The default material: a lit surface drawn in one base pass and additive
// light passes. The engine compiles it with XFX_ definitions that the
// material, its inputs and the pass choose; this file fixes only what those
// definitions need: the global registers, the pools and the entries
// VS_Default and PS_Default.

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

// Lighting of the pass (c14-c37).
float4 g_vAmbientSH[7] : register(c15);
float4 g_vDirLightDiffuse : register(c22);
float4 g_vDirLightVector : register(c24);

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
};

VS_OUTPUT VS_Default(VS_INPUT In)
{
    VS_OUTPUT Out;
    float4 vWorld;
    vWorld.x = dot(In.vPosition, g_vInstanceData[1]);
    vWorld.y = dot(In.vPosition, g_vInstanceData[2]);
    vWorld.z = dot(In.vPosition, g_vInstanceData[3]);
    vWorld.w = 1.0f;
    Out.vPosition = mul(vWorld, g_matViewProj);
    Out.vNormal = In.vNormal;
    Out.vTexCoord = In.vTexCoord;
    Out.vData = g_vInstanceData[0];
    return Out;
}

float4 PS_Default(VS_OUTPUT In) : COLOR
{
    float3 vNormal = normalize(In.vNormal);
    float3 vColor = float3(0.5f, 0.5f, 0.5f);
#ifdef XFX_PS_DIFFUSE
    vColor = XFX_PS_DIFFUSE;
#endif
    float3 vLight = g_vAmbientSH[0].xyz;
#ifdef XFX_DIRLIGHT
    vLight += g_vDirLightDiffuse.xyz * saturate(dot(vNormal, -g_vDirLightVector.xyz));
#endif
#ifdef XFX_DISABLELIGHTING
    vLight = float3(1.0f, 1.0f, 1.0f);
#endif
    return float4(vColor * vLight, In.vData.w);
}
