float4x4 world; float4 lights[4] : register(c8); sampler2D s;
struct V { float4 p : POSITION; float2 uv : TEXCOORD0; };
V main(V v) { V o = v; o.p = mul(v.p, world) + lights[2] + tex2Dlod(s, float4(v.uv, 0, 0)); return o; }
